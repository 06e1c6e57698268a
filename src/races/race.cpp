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
#include "core/state.h"
#include "core/text.h"
#include "core/windows.h"
#include "races/govtype.h"
#include "races/logon.h"
#include "core/media.h"

namespace vt {

namespace {

std::function<int32_t()>& homeSystemGenerator() {
    static std::function<int32_t()> f;
    return f;
}
std::function<std::string(int32_t)>& designPhilosophyRoller() {
    static std::function<std::string(int32_t)> f;
    return f;
}

int checkValue(const Variant& v) { return v.toLongOr(0) != 0 ? 1 : 0; }

// The survey rows of a home system that a new race starts with: full knowledge of the system,
// and every warp point charted unless its type is closed.
void addNewHomeSurvey(int32_t raceID, const FillItem& home) {
    Database& db = dbVeltrane();
    db.execute(
        "insert into RaceSysSurvey (RaceID, SystemID, Name, RoughPoints, DetailedPoints, HWPoints, NHWPoints, "
        "AstPoints, CHWPoints, CNHWPoints, CAstPoints) values (?, ?, ?, 200, 200, 50, 50, 50, 50, 50, 50)",
        {Variant(raceID), Variant(home.itemData), Variant(home.text)});
    // A closed warp point type stays uncharted.
    std::string sql = "select w.WarpPointID, t.Closed from WarpPoint w inner join WarpPointType t "
                      "on w.WarpPointType = t.WarpPointType where w.SystemID = ? order by w.WarpPointID";
    auto rs = db.openRecordset(sql, {Variant(home.itemData)}, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        int charted = rs["Closed"].toLongOr(0) != 0 ? 0 : 1;
        db.execute("insert into RaceWPSurvey (RaceID, WarpPointID, Charted) values (?, ?, ?)",
                   {Variant(raceID), rs["WarpPointID"], Variant(charted)});
    }
}

// Warp points of a system with a known type, in key order.
std::vector<int32_t> warpPointsOf(int32_t systemID) {
    auto rs = dbVeltrane().openRecordset(
        "select w.WarpPointID from WarpPoint w inner join WarpPointType t on w.WarpPointType = t.WarpPointType "
        "where w.SystemID = ? order by w.WarpPointID",
        {Variant(systemID)}, RecordsetType::Snapshot);
    std::vector<int32_t> ids;
    for (; !rs.eof(); rs.moveNext()) ids.push_back(rs["WarpPointID"].toLong());
    return ids;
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

// ---- Lists ----------------------------------------------------------------------------------

std::vector<FillItem> raceListItems() {
    return trap("PopulateRaceList", [&] {
        std::vector<FillItem> items;
        auto rs = dbVeltrane().openRecordset(
            "select RaceID, RaceTitle from Race where GameID = ? and \"Default\" = 0 order by RaceID",
            {Variant(game().nGameID)}, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) items.push_back({rs["RaceTitle"].toTextOr(""), rs["RaceID"].toLong()});
        return items;
    });
}

std::vector<FillItem> homeSystemItems() {
    return trap("PopulateSystemList", [&] {
        std::vector<FillItem> items;
        auto rs = dbVeltrane().openRecordset(
            "select SystemID, SystemNumber from System where GameID = ? order by SystemNumber",
            {Variant(game().nGameID)}, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            items.push_back({"System " + rs["SystemNumber"].toText(), rs["SystemID"].toLong()});
        return items;
    });
}

// ---- Showing --------------------------------------------------------------------------------

std::optional<RaceRecord> findRaceByTitle(const std::string& title) {
    return trap("cboRace", [&]() -> std::optional<RaceRecord> {
        auto rs = dbVeltrane().openRecordset(
            "select r.*, g.ICN as GovICN from Race r inner join GovType g on r.GovTypeID = g.GovTypeID "
            "where r.GameID = ? and r.RaceTitle = ? order by r.RaceID",
            {Variant(game().nGameID), Variant(title)}, RecordsetType::Snapshot);
        if (rs.eof()) return std::nullopt;
        RaceRecord r;
        r.RaceID = rs["RaceID"].toLong();
        r.Militancy = rs["Militancy"].toLongOr(0);
        r.Determination = rs["Determination"].toLongOr(0);
        r.Chauvanism = rs["Chauvanism"].toLongOr(0);
        r.Outlook = rs["Outlook"].toLongOr(0);
        r.TechLevel = rs["TechLevel"].toLongOr(0);
        r.Contacts = rs["Contacts"].toLongOr(0);
        r.RaceName = rs["RaceName"].toTextOr("");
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
        for (int i = 0; i < 11; ++i) r.HI[i] = checkValue(rs["HI" + std::to_string(i)]);
        r.ICN = rs["GovICN"].toDoubleOr(0);
        r.SystemID = rs["SystemID"].toLongOr(0);
        r.GovTypeID = rs["GovTypeID"].toLongOr(0);
        r.ThemeID = rs["ThemeID"].toLongOr(0);
        r.BaseGradeID = rs["BaseGradeID"].toLongOr(0);
        r.NPRexpID = rs["NPRexpID"].toLongOr(0);
        r.Red = rs["Red"].toLongOr(0);
        r.Green = rs["Green"].toLongOr(0);
        r.Blue = rs["Blue"].toLongOr(0);
        return r;
    });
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

void setHomeSystemGenerator(std::function<int32_t()> generate) { homeSystemGenerator() = std::move(generate); }
void setDesignPhilosophyRoller(std::function<std::string(int32_t)> roll) {
    designPhilosophyRoller() = std::move(roll);
}
bool homeSystemGeneratorInstalled() { return static_cast<bool>(homeSystemGenerator()); }
bool designPhilosophyRollerInstalled() { return static_cast<bool>(designPhilosophyRoller()); }

NewRaceResult createRace(const NewRaceInput& in) {
    return trap("cmdNew", [&] {
        NewRaceResult out;
        auto& l = logon();
        Database& db = dbVeltrane();

        // An existing system as home system needs the Space Master.
        bool confirmed = false;
        if (in.homeSystem) {
            if (dialogs().yesNo("Do you wish to have " + in.homeSystem->text + " as the Home System")) {
                if (l.bSM || askSpaceMasterPassword()) confirmed = true;
                else dialogs().message(kNoSMForNewHomeSystem);
            }
        }
        out.homeSystemKept = confirmed;

        const int mil = RollDice(100);
        const int det = RollDice(100);
        const int cha = RollDice(100);
        const int outlook = (mil + det + cha) / 3;
        const int red = RollDice(256) - 1;
        const int green = RollDice(256) - 1;
        const int blue = RollDice(256) - 1;
        const int32_t systemID = confirmed ? in.homeSystem->itemData : 0;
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

        std::string racePic;
        for (int tries = 0; tries < 101 && racePic.empty(); ++tries) {
            std::string candidate = racePictureName(RollDice(999));
            if (findMediaFile(MediaKind::RacePicture, candidate)) racePic = candidate;
        }
        std::string flagPic = flagFileName(RollDice(182) - 1);
        if (!findMediaFile(MediaKind::Flag, flagPic)) flagPic.clear();

        auto rs = db.openRecordset("select * from Race where RaceID = 0");
        rs.addNew();
        rs.set("Militancy", mil);
        rs.set("Determination", det);
        rs.set("Chauvanism", cha);
        rs.set("Outlook", outlook);
        rs.set("TechLevel", 1);
        rs.set("RaceTitle", kRaceTitlePlaceholder);
        rs.set("RaceName", kRaceNamePlaceholder);
        rs.set("GameID", Variant(game().nGameID));
        rs.set("Contacts", 0);
        rs.set("RaceHistory", "Race history started on turn " + std::to_string(game().nGameTurn) + "\r\n");
        rs.set("Red", red);
        rs.set("Green", green);
        rs.set("Blue", blue);
        rs.set("SystemID", Variant(systemID));
        rs.set("ThemeID", Variant(out.ThemeID));
        if (player) {
            rs.set("GovTypeID", 1);
        } else {
            if (gov) {
                rs.set("GovTypeID", Variant(gov->GovTypeID));
                rs.set("BaseGradeID", Variant(gov->BaseGradeID));
            }
            rs.set("NPRexpID", Variant(nprExp));
        }
        rs.set("RacePic", racePic);
        rs.set("FlagPic", flagPic);
        out.RaceID = rs["RaceID"].toLong();
        rs.update();
        rs.close();
        out.SystemID = systemID;

        const Variant id(out.RaceID);
        db.execute("insert into RaceMapDisplay (RaceID) values (?)", {id});
        db.execute("insert into RaceMessages (RaceID) values (?)", {id});
        db.execute("insert into EconomicTurns (RaceID, StartingTurn) values (?, 1)", {id});

        // A new system as home system, through the system window once it is part of the program.
        if (out.SystemID == 0 && homeSystemGeneratorInstalled() && dialogs().yesNo(kGenerateHomeQuestion)) {
            l.nDefaultRaceID = out.RaceID;
            l.sDefaultRaceTitle = kRaceTitlePlaceholder;
            handover().bNewRaceHomeSystem = true;
            dialogs().message(kGenerateHomeNotice);
            int32_t generated = 0;
            try {
                // The system window saves on its own; the race stays stored whatever it does.
                outsideAction([&] { generated = homeSystemGenerator()(); });
            } catch (...) {
                handover().bNewRaceHomeSystem = false;
                throw;
            }
            if (generated > 0) {
                db.execute("update Race set SystemID = ? where RaceID = ?", {Variant(generated), id});
                out.SystemID = generated;
                out.systemGenerated = true;
            }
            handover().bNewRaceHomeSystem = false;
            SetMDICaption();
        }

        if (confirmed) addNewHomeSurvey(out.RaceID, *in.homeSystem);

        if (designPhilosophyRollerInstalled() && dialogs().yesNo(kDesignPhilQuestion)) {
            std::string text = designPhilosophyRoller()(out.RaceID);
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
        const int32_t raceID = rs["RaceID"].toLong();
        out.RaceID = raceID;
        if (!ensureRaceAccess(raceID, grantedRaceID)) {
            out.outcome = SaveResult::Outcome::Refused;
            return out;
        }

        if (Utf8Length(e.title) > static_cast<size_t>(kMaxRaceTitleLength)) dialogs().message(raceTitleTooLongMessage());

        rs.edit();
        rs.set("TechLevel", Variant(wholeValue(e.techLevel)));
        rs.set("RaceTitle", title);
        rs.set("RaceName", e.name);
        rs.set("Contacts", Variant(wholeValue(e.contacts)));
        if (!e.password.empty()) rs.set("Password", HashPassword(e.password));
        rs.set("Militancy", Variant(wholeValue(e.militancy)));
        rs.set("Chauvanism", Variant(wholeValue(e.chauvinism)));
        rs.set("Determination", Variant(wholeValue(e.determination)));
        rs.set("Outlook", Variant(wholeValue(e.outlook)));
        if (e.baseGradeID) rs.set("BaseGradeID", Variant(*e.baseGradeID));
        rs.set("AtWar", e.atWar ? 1 : 0);
        rs.set("InvertText", e.invertText ? 1 : 0);
        rs.set("SystemSummary", e.systemSummary ? 1 : 0);
        rs.set("ChartShow", e.chartShow ? 1 : 0);
        rs.set("MaxSystem", Variant(wholeValue(e.maxSystem)));
        rs.set("MinSystem", Variant(wholeValue(e.minSystem)));
        rs.set("MapSize", Variant(wholeValue(e.mapSize)));

        // Ships' crews advance by the war footing of their race, unless on a fixed track (3 up).
        if (warChanged) {
            db.execute("update Ship set CrewGradeAdvanceID = ? where RaceID = ? and CrewGradeAdvanceID < 3",
                       {Variant(e.atWar ? 2 : 1), Variant(raceID)});
            warChanged = false;
        }

        for (int i = 0; i < 11; ++i) rs.set("HI" + std::to_string(i), e.hi[i] ? 1 : 0);
        rs.set("GovTypeID", Variant(e.govTypeID));
        rs.set("ThemeID", Variant(e.themeID));

        const bool noSystemNames =
            db.scalar("select count(*) from RaceSystemName where RaceID = ?", {Variant(raceID)}).toLong() == 0;
        if (noSystemNames) {
            fillNamePools(raceID, e.themeID);
        } else if (e.themeIndex != shownThemeIndex) {
            db.execute("delete from RaceSystemName where RaceID = ?", {Variant(raceID)});
            db.execute("delete from RaceClassName where RaceID = ?", {Variant(raceID)});
            fillNamePools(raceID, e.themeID);
        }

        rs.set("Red", Variant(storedColour(e.red)));
        rs.set("Green", Variant(storedColour(e.green)));
        rs.set("Blue", Variant(storedColour(e.blue)));
        rs.set("NPRexpID", Variant(e.nprExpID));

        if (!e.homeSystem) {
            rs.set("SystemID", 0);
        } else if (e.homeSystem->itemData != rs["SystemID"].toLongOr(0)) {
            auto& l = logon();
            bool allowed = l.bSM;
            if (!allowed) {
                dialogs().message(kSMForHomeSystem);
                allowed = askSpaceMasterPassword();
                if (!allowed) dialogs().message(kNoSMForHomeSystem);
            }
            if (allowed) {
                const int32_t s = e.homeSystem->itemData;
                rs.set("SystemID", Variant(s));
                const bool known = db.scalar("select count(*) from RaceSysSurvey where RaceID = ? and SystemID = ?",
                                             {Variant(raceID), Variant(s)})
                                       .toLong() > 0;
                if (!known)
                    db.execute(
                        "insert into RaceSysSurvey (RaceID, SystemID, Name, RoughPoints, DetailedPoints, HWPoints, "
                        "NHWPoints, AstPoints, CHWPoints, CNHWPoints, CAstPoints) values (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, "
                        "0)",
                        {Variant(raceID), Variant(s), Variant(e.homeSystem->text)});
                for (int32_t wp : warpPointsOf(s)) {
                    const bool has = known && db.scalar("select count(*) from RaceWPSurvey where RaceID = ? and "
                                                        "WarpPointID = ?",
                                                        {Variant(raceID), Variant(wp)})
                                                      .toLong() > 0;
                    if (!has)
                        db.execute("insert into RaceWPSurvey (RaceID, WarpPointID, Charted) values (?, ?, 0)",
                                   {Variant(raceID), Variant(wp)});
                }
            }
        }
        rs.update();
        rs.close();

        out.savedTitle = title;
        if (raceID == logon().nDefaultRaceID) logon().sDefaultRaceTitle = title;
        out.outcome = SaveResult::Outcome::Saved;
        return out;
    });
}

// ---- Delete ---------------------------------------------------------------------------------

void deleteRaceRows(int32_t raceID) {
    Database& db = dbVeltrane();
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
        db.execute(std::string("update ") + s.table + " set " + set + " where " + s.column + " = ?", {id});
    }
    db.execute("delete from RaceClassName where RaceID = ?", {id});
    db.execute("delete from RaceMessages where RaceID = ?", {id});
    db.execute("delete from Race where RaceID = ?", {id});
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
