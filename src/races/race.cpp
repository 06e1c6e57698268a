#include "races/race.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/action.h"
#include "core/context.h"
#include "core/db/recordset.h"
#include "core/db/variant.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/removal.h"
#include "core/state.h"
#include "core/text.h"
#include "core/windows.h"
#include "races/govtype.h"
#include "races/logon.h"
#include "core/media.h"
#include "core/startup.h"
#include "core/switches.h"
#include "core/textlog.h"

namespace fs = std::filesystem;

namespace vt {

namespace {

int checkValue(const Variant& v) { return v.toLongOr(0) != 0 ? 1 : 0; }

const char* hiColumn(int i) {
    static const char* names[] = {"HI0", "HI1", "HI2", "HI3", "HI4", "HI5", "HI6", "HI7", "HI8", "HI9", "HI10"};
    return names[i];
}

void fillNamePools(int32_t raceID, int32_t themeID) {
    Database& db = dbVeltrane();
    db.execute("insert into RaceSystemName (RaceID, RaceSystemName) select ?, SystemName from ThemeSystem "
               "where ThemeID = ?",
               {Variant(raceID), Variant(themeID)});
    db.execute("insert into RaceClassName (RaceID, RaceClassName) select ?, ClassName from ThemeClass "
               "where ThemeID = ?",
               {Variant(raceID), Variant(themeID)});
}

}  // namespace

std::string raceTitleTooLongMessage() {
    return "Maximum length of race name is  " + std::to_string(kMaxRaceTitleLength) + " characters";
}

int32_t wholeValue(const std::string& text) {
    double v = roundHalfEven(LeadingNumber(text));
    if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()))
        throw VtError(err::Overflow, kProgramSource, "Overflow");
    return static_cast<int32_t>(v);
}

// ---- Records --------------------------------------------------------------------------------

RaceRecord readRaceRecord(const Recordset& rs) {
    RaceRecord r;
    r.RaceID = rs["RaceID"].toLong();
    r.GameID = rs["GameID"].toLongOr(0);
    r.RaceTitle = rs["RaceTitle"].toTextOr("");
    r.RaceName = rs["RaceName"].toTextOr("");
    r.RaceHistory = loggedText(dbVeltrane(), TextLog::RaceHistory, r.RaceID, rs["RaceHistory"].toTextOr(""));
    r.Militancy = rs["Militancy"].toLongOr(0);
    r.Determination = rs["Determination"].toLongOr(0);
    r.Chauvanism = rs["Chauvanism"].toLongOr(0);
    r.Outlook = rs["Outlook"].toLongOr(0);
    r.TechLevel = rs["TechLevel"].toLongOr(0);
    r.Contacts = rs["Contacts"].toLongOr(0);
    r.MaxSystem = rs["MaxSystem"].toLongOr(0);
    r.MinSystem = rs["MinSystem"].toLongOr(0);
    r.MapSize = rs["MapSize"].toLongOr(0);
    r.AtWar = checkValue(rs["AtWar"]);
    r.InvertText = checkValue(rs["InvertText"]);
    r.SystemSummary = checkValue(rs["SystemSummary"]);
    r.ChartShow = checkValue(rs["ChartShow"]);
    r.SelectRace = checkValue(rs["SelectRace"]);
    r.RacePic = rs["RacePic"].toTextOr("");
    r.FlagPic = rs["FlagPic"].toTextOr("");
    r.HullPic = rs["HullPic"].toTextOr("");
    for (int i = 0; i < 11; ++i) r.HI[i] = checkValue(rs[hiColumn(i)]);
    r.SystemID = rs["SystemID"].toLongOr(0);
    r.GovTypeID = rs["GovTypeID"].toLongOr(0);
    r.ThemeID = rs["ThemeID"].toLongOr(0);
    r.BaseGradeID = rs["BaseGradeID"].toLongOr(0);
    r.NPRexpID = rs["NPRexpID"].toLongOr(0);
    r.Red = rs["Red"].toLongOr(0);
    r.Green = rs["Green"].toLongOr(0);
    r.Blue = rs["Blue"].toLongOr(0);
    return r;
}

void writeRaceRecord(Recordset& rs, const RaceRecord& r) {
    rs.set("GameID", Variant(r.GameID));
    rs.set("RaceTitle", r.RaceTitle);
    rs.set("RaceName", r.RaceName);
    rs.set("RaceHistory", r.RaceHistory);
    rs.set("Militancy", Variant(r.Militancy));
    rs.set("Determination", Variant(r.Determination));
    rs.set("Chauvanism", Variant(r.Chauvanism));
    rs.set("Outlook", Variant(r.Outlook));
    rs.set("TechLevel", Variant(r.TechLevel));
    rs.set("Contacts", Variant(r.Contacts));
    rs.set("MaxSystem", Variant(r.MaxSystem));
    rs.set("MinSystem", Variant(r.MinSystem));
    rs.set("MapSize", Variant(r.MapSize));
    rs.set("AtWar", r.AtWar ? 1 : 0);
    rs.set("InvertText", r.InvertText ? 1 : 0);
    rs.set("SystemSummary", r.SystemSummary ? 1 : 0);
    rs.set("ChartShow", r.ChartShow ? 1 : 0);
    rs.set("SelectRace", r.SelectRace ? 1 : 0);
    rs.set("RacePic", r.RacePic);
    rs.set("FlagPic", r.FlagPic);
    rs.set("HullPic", r.HullPic);
    for (int i = 0; i < 11; ++i) rs.set(hiColumn(i), r.HI[i] ? 1 : 0);
    rs.set("SystemID", Variant(r.SystemID));
    rs.set("GovTypeID", Variant(r.GovTypeID));
    rs.set("ThemeID", Variant(r.ThemeID));
    rs.set("BaseGradeID", Variant(r.BaseGradeID));
    rs.set("NPRexpID", Variant(r.NPRexpID));
    rs.set("Red", Variant(r.Red));
    rs.set("Green", Variant(r.Green));
    rs.set("Blue", Variant(r.Blue));
}

FillItem readRaceListItem(const Recordset& rs) { return {rs["RaceTitle"].toTextOr(""), rs["RaceID"].toLong()}; }

FillItem readHomeSystemItem(const Recordset& rs) {
    return {"System " + rs["SystemNumber"].toTextOr(""), rs["SystemID"].toLong()};
}

// ---- Lists ----------------------------------------------------------------------------------

std::vector<FillItem> raceListItems() {
    return trap("PopulateRaceList", [&] {
        std::vector<FillItem> items;
        if (game().nGameID == 0) return items;  // races under no game are none of the user's
        auto rs = dbVeltrane().openRecordset(
            "select RaceID, RaceTitle from Race where GameID = ? and \"Default\" = 0 order by RaceID",
            {Variant(game().nGameID)}, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) items.push_back(readRaceListItem(rs));
        return items;
    });
}

std::vector<FillItem> homeSystemItems() {
    return trap("PopulateSystemList", [&] {
        std::vector<FillItem> items;
        auto rs = dbVeltrane().openRecordset(
            "select SystemID, SystemNumber from System where GameID = ? order by SystemNumber",
            {Variant(game().nGameID)}, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) items.push_back(readHomeSystemItem(rs));
        return items;
    });
}

int32_t preselectedRaceID(bool reselecting) {
    const long def = logon().nDefaultRaceID;
    return def > 0 && !reselecting ? static_cast<int32_t>(def) : 0;
}

// ---- Showing --------------------------------------------------------------------------------

std::optional<ShownRace> findRaceByTitle(const std::string& title) {
    return trap("cboRace", [&]() -> std::optional<ShownRace> {
        auto rs = dbVeltrane().openRecordset(
            "select r.*, g.ICN as GovICN from Race r inner join GovType g on r.GovTypeID = g.GovTypeID "
            "where r.GameID = ? and r.RaceTitle = ? order by r.RaceID",
            {Variant(game().nGameID), Variant(title)}, RecordsetType::Snapshot);
        if (rs.eof()) return std::nullopt;
        return ShownRace{readRaceRecord(rs), rs["GovICN"].toDoubleOr(0)};
    });
}

bool raceWindowAccess(int32_t RaceID, bool reselecting) {
    auto& l = logon();
    if (RaceID == l.nDefaultRaceID || l.bSM || reselecting) {
        l.bCorrectPassword = true;
        return true;
    }
    try {
        return CheckRacePassword(RaceID);
    } catch (...) {
        try {
            rethrowIn("cboRace");
        } catch (const VtError& e) {
            showErrorBox(e);
        }
        return false;
    }
}

RacePictureFiles findRacePictures(const std::string& title, const RaceRecord& r) {
    RacePictureFiles out;
    auto find = [&](MediaKind kind, const std::string& stored,
                    std::string (*missing)(const std::string&, const std::string&)) -> std::optional<fs::path> {
        if (game().bNoFlags && kind != MediaKind::Hull) return std::nullopt;
        if (stored.empty()) return std::nullopt;
        auto file = findMediaFile(kind, stored);
        if (!file) dialogs().message(missing(title, stored));
        return file;
    };
    out.racePic = find(MediaKind::RacePicture, r.RacePic, &missingRacePictureMessage);
    out.flag = find(MediaKind::Flag, r.FlagPic, &missingFlagMessage);
    out.hull = find(MediaKind::Hull, r.HullPic, &missingHullMessage);
    return out;
}

std::optional<std::string> chooseRaceMedia(MediaKind kind, int32_t raceID, int32_t grantedRaceID,
                                           const fs::path& workingFolder) {
    if (game().bNoFlags && kind == MediaKind::RacePicture) {
        dialogs().message("Racial Pictures are currently disabled. This can be changed on the Game window");
        return std::nullopt;
    }
    if (game().bNoFlags && kind == MediaKind::Flag) {
        dialogs().message("Racial Flags are currently disabled. This can be changed on the Game window");
        return std::nullopt;
    }
    if (raceID == 0) {
        dialogs().message("Please select a race");
        return std::nullopt;
    }
    // Only for a race the user may act for, whatever state the window's buttons are in.
    if (!ensureRaceAccess(raceID, grantedRaceID)) return std::nullopt;

    const char* filter = kind == MediaKind::RacePicture ? "Race Pictures (Race***.bmp)"
                         : kind == MediaKind::Flag      ? "Flags (flag***.jpg)"
                         : kind == MediaKind::Hull      ? "Hull Designs (*.gif)"
                                                        : "Theme Tunes (*.mp3)";
    auto chosen = dialogs().chooseFile({}, filter, (workingFolder / mediaFolder(kind)).string());
    if (!chosen) return std::nullopt;
    if (!storeRaceMedia(raceID, kind, *chosen)) return std::nullopt;
    if (kind == MediaKind::Tune) {
        if (!switches().bMusicOn) setSwitchOn(SwitchKind::MusicOn);
        if (MusicPlayer* player = musicPlayer()) player->play(*chosen);
    }
    return chosen;
}

std::string initialContactNumberText(double icn, int32_t chauvanism) {
    if (icn > 1) {
        if (icn == std::floor(icn)) return std::to_string(static_cast<long long>(icn));
        std::string s = FixedText(icn, 6);
        s.erase(s.find_last_not_of('0') + 1);
        return s;
    }
    double v = icn * chauvanism;
    return std::to_string(static_cast<long long>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)));
}

std::string missingRacePictureMessage(const std::string& title, const std::string& stored) {
    return "Cannot find the race picture for the " + title + ". The last known name for this file was " + stored +
           ". Please try reselecting it";
}
std::string missingFlagMessage(const std::string& title, const std::string& stored) {
    return "Cannot find the flag picture for the " + title + ". The last known name for this file was " + stored +
           ". Please try reselecting it";
}
std::string missingHullMessage(const std::string& title, const std::string& stored) {
    return "Cannot find the hull design for the " + title + ". The last known name for this file was " + stored +
           ". Please try reselecting it";
}

// ---- Editing aids ---------------------------------------------------------------------------

std::optional<std::string> colourBoxCorrection(const std::string& text) {
    double v = LeadingNumber(text);
    if (v > 255) return std::string("255");
    if (v < 0) return std::string("0");
    return std::nullopt;
}

int colourComponent(const std::string& text) {
    double v = roundHalfEven(LeadingNumber(text));
    return static_cast<int>(std::clamp(v, 0.0, 255.0));
}

std::string outlookText(const std::string& militancy, const std::string& determination,
                        const std::string& chauvinism) {
    double mean = (LeadingNumber(militancy) + LeadingNumber(chauvinism) + LeadingNumber(determination)) / 3;
    return std::to_string(static_cast<long long>(std::floor(mean)));
}

namespace {
std::string numberText(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::string s = FixedText(v, 6);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

ExplorationBounds afterMinimumLeft(ExplorationBounds b) {
    if (LeadingNumber(b.minimum) < 0) b.minimum = "1";
    if (LeadingNumber(b.minimum) == 0) b.maximum = "0";
    if (LeadingNumber(b.minimum) > LeadingNumber(b.maximum)) b.maximum = b.minimum;
    return b;
}

ExplorationBounds afterMaximumLeft(ExplorationBounds b, long numberOfSystems) {
    if (LeadingNumber(b.maximum) > numberOfSystems) b.maximum = numberText(static_cast<double>(numberOfSystems));
    if (LeadingNumber(b.maximum) < LeadingNumber(b.minimum)) b.minimum = b.maximum;
    return b;
}

// ---- New ------------------------------------------------------------------------------------


void addHomeSystemSurvey(int32_t raceID, const FillItem& home, HomeSurvey kind) {
    Database& db = dbVeltrane();
    const Variant race(raceID), sys(home.itemData);
    const bool full = kind == HomeSurvey::NewRace;
    const char* rough = full ? "200" : "0";
    const char* other = full ? "50" : "0";
    db.execute(std::string("insert into RaceSysSurvey (RaceID, SystemID, Name, RoughPoints, DetailedPoints, HWPoints, "
                           "NHWPoints, AstPoints, CHWPoints, CNHWPoints, CAstPoints) select ?, ?, ?, ") +
                   rough + ", " + rough + ", " + other + ", " + other + ", " + other + ", " + other + ", " + other +
                   ", " + other +
                   " where not exists (select 1 from RaceSysSurvey where RaceID = ? and SystemID = ?)",
               {race, sys, Variant(home.text), race, sys});
    // A new race knows every warp point of its home whose type is not closed.
    const char* charted = full ? "case when t.Closed <> 0 then 0 else 1 end" : "0";
    db.execute(std::string("insert into RaceWPSurvey (RaceID, WarpPointID, Charted) select ?, w.WarpPointID, ") +
                   charted +
                   " from WarpPoint w inner join WarpPointType t on w.WarpPointType = t.WarpPointType "
                   "where w.SystemID = ? and not exists (select 1 from RaceWPSurvey s where s.RaceID = ? and "
                   "s.WarpPointID = w.WarpPointID) order by w.WarpPointID",
               {race, sys, race});
}

NewRaceResult createRace(const NewRaceInput& in) {
    return trap("cmdNew", [&] {
        NewRaceResult out;
        if (game().nGameID == 0) {
            // A race belongs to a game: without one nothing is created.
            dialogs().message(kNoGameSelected);
            return out;
        }
        auto& l = logon();
        Database& db = dbVeltrane();

        // An existing system as home system needs the Space Master. Another race's home system is
        // never offered: the list still shows the home system of the race shown before New.
        bool confirmed = false;
        const bool othersHome =
            in.homeSystem && !db.scalar("select 1 from Race where GameID = ? and SystemID = ?",
                                        {Variant(static_cast<long>(game().nGameID)), Variant(in.homeSystem->itemData)})
                                  .isEmpty();
        if (in.homeSystem && !othersHome) {
            if (dialogs().yesNo("Do you wish to have " + in.homeSystem->text + " as the Home System")) {
                if (l.bSM || askSpaceMasterPassword()) confirmed = true;
                else dialogs().message(kNoSMForNewHomeSystem);
            }
        }
        out.homeSystemKept = confirmed;

        const int mil = RollDice(100);
        const int det = RollDice(100);
        const int cha = RollDice(100);
        const int red = RollDice(256) - 1;
        const int green = RollDice(256) - 1;
        const int blue = RollDice(256) - 1;
        out.ThemeID = in.useThemes ? 1 + RollDice(in.themeEntries - 1) : 0;

        std::optional<GovChoice> gov;
        int32_t nprExp = 0;
        const bool player = dialogs().yesNo(kPlayerRaceQuestion);
        if (player) {
            out.GovTypeID = 1;
        } else {
            gov = SelectGovType(static_cast<int16_t>(mil), static_cast<int16_t>(cha), static_cast<int16_t>(det));
            if (gov) out.GovTypeID = gov->GovTypeID;
            nprExp = SelectNPRExploration(static_cast<int16_t>(cha), PercentRounding::WholePart);
        }

        // Asked before anything is written, so no question is open over unsaved rows.
        const bool generateHome =
            !confirmed && services().generateHomeSystem && dialogs().yesNo(kGenerateHomeQuestion);

        std::string racePic;
        for (int tries = 0; tries < 101 && racePic.empty(); ++tries) {
            std::string candidate = racePictureName(RollDice(999));
            if (findMediaFile(MediaKind::RacePicture, candidate)) racePic = candidate;
        }
        std::string flagPic = flagFileName(RollDice(182) - 1);
        if (!findMediaFile(MediaKind::Flag, flagPic)) flagPic.clear();

        const bool wantPhilosophy = services().rollDesignPhilosophy && dialogs().yesNo(kDesignPhilQuestion);

        // The new row starts from the table's defaults; only New's own columns are set.
        auto rs = db.openRecordset("select * from Race where RaceID = 0");
        rs.addNew();
        RaceRecord r = readRaceRecord(rs);
        r.Militancy = mil;
        r.Determination = det;
        r.Chauvanism = cha;
        r.Outlook = (mil + det + cha) / 3;
        r.TechLevel = 1;
        r.RaceTitle = kRaceTitlePlaceholder;
        r.RaceName = kRaceNamePlaceholder;
        r.GameID = static_cast<int32_t>(game().nGameID);
        r.Contacts = 0;
        r.RaceHistory = "Race history started on turn " + std::to_string(game().nGameTurn) + "\r\n";
        r.Red = red;
        r.Green = green;
        r.Blue = blue;
        r.SystemID = confirmed ? in.homeSystem->itemData : 0;
        r.ThemeID = out.ThemeID;
        if (player) {
            r.GovTypeID = 1;
        } else {
            if (gov) {
                r.GovTypeID = gov->GovTypeID;
                r.BaseGradeID = gov->BaseGradeID;
            }
            r.NPRexpID = nprExp;
        }
        r.RacePic = racePic;
        r.FlagPic = flagPic;
        writeRaceRecord(rs, r);
        out.RaceID = r.RaceID;
        rs.update();
        rs.close();
        out.SystemID = r.SystemID;

        const Variant id(out.RaceID);
        db.execute("insert into RaceMapDisplay (RaceID) values (?)", {id});
        db.execute("insert into RaceMessages (RaceID) values (?)", {id});
        db.execute("insert into EconomicTurns (RaceID, StartingTurn) values (?, 1)", {id});

        // A new system as home system, through the system window once it is part of the program.
        if (generateHome) {
            l.nDefaultRaceID = out.RaceID;
            l.sDefaultRaceTitle = kRaceTitlePlaceholder;
            windowValues().bNewRaceHomeSystem = true;
            dialogs().message(kGenerateHomeNotice);
            int32_t generated = 0;
            try {
                // The system window saves on its own; the race stays stored whatever it does.
                outsideAction([&] { generated = services().generateHomeSystem(); });
            } catch (...) {
                windowValues().bNewRaceHomeSystem = false;
                throw;
            }
            if (generated > 0) {
                db.execute("update Race set SystemID = ? where RaceID = ?", {Variant(generated), id});
                out.SystemID = generated;
                out.systemGenerated = true;
            }
            windowValues().bNewRaceHomeSystem = false;
            SetMDICaption();
        }

        if (confirmed) addHomeSystemSurvey(out.RaceID, *in.homeSystem, HomeSurvey::NewRace);

        if (wantPhilosophy) {
            std::string text = services().rollDesignPhilosophy(out.RaceID);
            db.execute("update Race set DesignPhilosophy = ? where RaceID = ?", {Variant(text), id});
        }
        return out;
    });
}

// ---- Save -----------------------------------------------------------------------------------

int32_t storedColour(const std::string& text) { return std::clamp(wholeValue(text), 0, 255); }

SaveResult saveRace(const std::string& shownTitle, const RaceEdits& e, int shownThemeIndex, bool& warChanged,
                    int32_t grantedRaceID) {
    return trap("cmdUpdate", [&] {
        SaveResult out;
        Database& db = dbVeltrane();
        auto refuse = [&](const char* text, RaceFocus focus) {
            dialogs().message(text);
            out.outcome = SaveResult::Outcome::Refused;
            out.focus = focus;
            return out;
        };

        // Checks: nothing is written when one fails. Placeholder comparisons are exact.
        if (e.title.empty() || e.title == kRaceTitlePlaceholder) return refuse(kUniqueRaceTitle, RaceFocus::Title);
        if (e.name.empty() || e.name == kRaceNamePlaceholder) return refuse(kUniqueRaceName, RaceFocus::Name);
        if (e.techLevel.empty()) return refuse(kEnterTechLevel, RaceFocus::TechLevel);
        const std::string title = Utf8Left(e.title, kMaxRaceTitleLength);
        {
            auto other = db.scalar(
                "select count(*) from Race where GameID = ? and RaceTitle = ? COLLATE NOCASE and RaceID not in "
                "(select RaceID from Race where GameID = ? and RaceTitle = ? order by RaceID limit 1)",
                {Variant(game().nGameID), Variant(title), Variant(game().nGameID), Variant(shownTitle)});
            if (other.toLong() > 0) return refuse(kUniqueRaceTitle, RaceFocus::Title);
        }
        // A race without a government type could never be shown again.
        if (e.govTypeID == 0) return refuse(kChooseGovType, RaceFocus::GovType);

        auto rs = db.openRecordset("select * from Race where GameID = ? and RaceTitle = ? order by RaceID",
                                   {Variant(game().nGameID), Variant(shownTitle)});
        if (rs.eof()) {
            dialogs().message("No Record of Race in cmdUpdate - contact " + ctx().settings.contactAddress);
            out.outcome = SaveResult::Outcome::NotFound;
            return out;
        }
        RaceRecord r = readRaceRecord(rs);
        const int32_t raceID = r.RaceID;
        out.RaceID = raceID;
        if (!ensureRaceAccess(raceID, grantedRaceID)) {
            out.outcome = SaveResult::Outcome::Refused;
            return out;
        }

        if (Utf8Length(e.title) > static_cast<size_t>(kMaxRaceTitleLength)) dialogs().message(raceTitleTooLongMessage());

        r.TechLevel = wholeValue(e.techLevel);
        r.RaceTitle = title;
        r.RaceName = e.name;
        r.Contacts = wholeValue(e.contacts);
        r.Militancy = wholeValue(e.militancy);
        r.Chauvanism = wholeValue(e.chauvinism);
        r.Determination = wholeValue(e.determination);
        r.Outlook = wholeValue(e.outlook);
        if (e.baseGradeID) r.BaseGradeID = *e.baseGradeID;
        r.AtWar = e.atWar ? 1 : 0;
        r.InvertText = e.invertText ? 1 : 0;
        r.SystemSummary = e.systemSummary ? 1 : 0;
        r.ChartShow = e.chartShow ? 1 : 0;
        r.MaxSystem = wholeValue(e.maxSystem);
        r.MinSystem = wholeValue(e.minSystem);
        r.MapSize = wholeValue(e.mapSize);

        // Ships' crews advance by the war footing of their race, unless on a fixed track (3 up).
        if (warChanged) {
            db.execute("update Ship set CrewGradeAdvanceID = ? where RaceID = ? and CrewGradeAdvanceID < 3",
                       {Variant(e.atWar ? 2 : 1), Variant(raceID)});
            warChanged = false;
        }

        for (int i = 0; i < 11; ++i) r.HI[i] = e.hi[i] ? 1 : 0;
        r.GovTypeID = e.govTypeID;
        r.ThemeID = e.themeID;

        const bool noSystemNames =
            db.scalar("select count(*) from RaceSystemName where RaceID = ?", {Variant(raceID)}).toLong() == 0;
        if (noSystemNames) {
            fillNamePools(raceID, e.themeID);
        } else if (e.themeIndex != shownThemeIndex) {
            db.execute("delete from RaceSystemName where RaceID = ?", {Variant(raceID)});
            db.execute("delete from RaceClassName where RaceID = ?", {Variant(raceID)});
            fillNamePools(raceID, e.themeID);
        }

        r.Red = storedColour(e.red);
        r.Green = storedColour(e.green);
        r.Blue = storedColour(e.blue);
        r.NPRexpID = e.nprExpID;

        if (!e.homeSystem) {
            r.SystemID = 0;
        } else if (e.homeSystem->itemData != r.SystemID) {
            auto& l = logon();
            bool allowed = l.bSM;
            if (!allowed) {
                dialogs().message(kSMForHomeSystem);
                allowed = askSpaceMasterPassword();
                if (!allowed) dialogs().message(kNoSMForHomeSystem);
            }
            if (allowed) {
                r.SystemID = e.homeSystem->itemData;
                addHomeSystemSurvey(raceID, *e.homeSystem, HomeSurvey::Changed);
            }
        }
        rs.edit();
        writeRaceRecord(rs, r);
        if (!e.password.empty()) rs.set("Password", HashPassword(e.password));
        rs.update();
        rs.close();
        // The column now holds the whole history, entries included.
        clearEntries(dbVeltrane(), TextLog::RaceHistory, raceID);

        out.savedTitle = title;
        if (raceID == logon().nDefaultRaceID) {
            logon().sDefaultRaceTitle = title;
            SetMDICaption();  // the main caption names the default race by its saved title
        }
        out.outcome = SaveResult::Outcome::Saved;
        return out;
    });
}

// ---- Delete ---------------------------------------------------------------------------------

void deleteRaceRows(int32_t raceID) {
    Database& db = dbVeltrane();
    Transaction tx(db);
    const Variant id(raceID);
    struct Slot {
        const char* table;
        const char* column;
        const char* population;  // also emptied, or nullptr
    };
    static const Slot slots[] = {
        {"Planet", "RaceID", "Population"},        {"Moon", "RaceID", "Population"},
        {"Planet", "RaceID2", "Population2"},      {"Moon", "RaceID2", "Population2"},
        {"Planet", "OccupyingRaceID", nullptr},    {"Planet", "OccupyingRaceID2", nullptr},
        {"Moon", "OccupyingRaceID", nullptr},      {"Moon", "OccupyingRaceID2", nullptr},
        {"Planet", "AmalgamatedRaceID", nullptr},  {"Planet", "AmalgamatedRaceID2", nullptr},
        {"Moon", "AmalgamatedRaceID", nullptr},    {"Moon", "AmalgamatedRaceID2", nullptr},
    };
    for (const Slot& s : slots) {
        std::string set = std::string(s.column) + " = 0";
        if (s.population) set = std::string(s.population) + " = 0, " + set;
        // The second test lets the partial index of a mostly-0 column serve.
        db.execute(std::string("update ") + s.table + " set " + set + " where " + s.column + " = ? and " + s.column + " <> 0", {id});
    }
    // The race with everything that is its own (fleets, designs, survey records, ...); other races'
    // records of it are cleared.
    removal::removeRecord(db, "Race", raceID);
    tx.commit();
}

DeleteOutcome deleteRace(const std::string& shownTitle, int32_t grantedRaceID,
                         const std::function<void()>& refill) {
    return trap("cmdDelete", [&] {
        if (!dialogs().yesNo(kDeleteQuestion1)) return DeleteOutcome::Declined;
        if (!dialogs().yesNo(kDeleteQuestion2)) return DeleteOutcome::Declined;
        Variant id = dbVeltrane().scalar("select RaceID from Race where GameID = ? and RaceTitle = ? order by RaceID",
                                         {Variant(game().nGameID), Variant(shownTitle)});
        if (id.isEmpty()) {
            dialogs().message(kRaceNotFoundOnDelete);
            return DeleteOutcome::NotFound;
        }
        const int32_t raceID = id.toLong();
        if (!ensureRaceAccess(raceID, grantedRaceID)) return DeleteOutcome::Refused;
        deleteRaceRows(raceID);
        if (refill) refill();
        auto& l = logon();
        l.nDefaultRaceID = 0;
        l.sDefaultRaceTitle.clear();
        SetMDICaption();
        return DeleteOutcome::Deleted;
    });
}

}  // namespace vt
