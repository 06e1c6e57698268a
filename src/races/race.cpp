#include "races/race.h"

#include <map>

#include <algorithm>
#include <array>
#include <tuple>
#include <type_traits>
#include <utility>
#include <cmath>
#include <limits>

#include "core/action.h"
#include "core/context.h"
#include "core/db/rows.h"
#include "core/db/variant.h"
#include "core/gamesettings.h"
#include "core/rules/catalogue.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/namelength.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/removal.h"
#include "core/session.h"
#include "core/state.h"
#include "core/text.h"
#include "core/windows.h"
#include "races/govtype.h"
#include "races/logon.h"
#include "core/media.h"
#include "core/startup.h"
#include "core/switches.h"
#include "core/textlog.h"
#include "row/GovType.h"
#include "row/Race.h"
#include "row/RaceClassName.h"
#include "row/RaceSystemName.h"
#include "row/RaceWPSurvey.h"
#include "row/ThemeClass.h"
#include "row/ThemeSystem.h"
#include "row/WarpPoint.h"
#include "row/WarpPointType.h"

namespace fs = std::filesystem;

namespace vt {

namespace {

struct RaceListRow {
    RaceId RaceID;
    std::string RaceTitle;
    VT_COLUMNS(RaceListRow, RaceID, RaceTitle)
};

struct HomeSystemRow {
    SystemId SystemID;
    int32_t SystemNumber{};
    VT_COLUMNS(HomeSystemRow, SystemID, SystemNumber)
};
struct SystemNameRow {
    SystemId SystemID;
    std::string Name;
    VT_COLUMNS(SystemNameRow, SystemID, Name)
};

void fillNamePools(RaceId raceID, int32_t themeID) {
    // The theme's names in their stored (shuffled) order.
    Database& db = dbVeltrane();
    const RaceId race(raceID);
    const ThemeId theme(themeID);
    for (const row::ThemeSystem& t : *rules<row::ThemeSystem>()) {
        if (t.ThemeID != theme) continue;
        row::RaceSystemName n;
        n.RaceID = race;
        n.RaceSystemName_ = t.SystemName;
        rows::insertAll(db, n);
    }
    for (const row::ThemeClass& t : *rules<row::ThemeClass>()) {
        if (t.ThemeID != theme) continue;
        row::RaceClassName n;
        n.RaceID = race;
        n.RaceClassName_ = t.ClassName;
        rows::insertAll(db, n);
    }
}

}  // namespace

std::string raceTitleTooLongMessage() {
    return "Maximum length of race name is  " + std::to_string(kMaxRaceTitleLength) + " characters";
}

std::string raceNameTooLongMessage() { return nameLengthMessage("race short", kMaxRaceNameLength); }

NumberField minSystemField(long numberOfSystems) { return {"Minimum", 0, static_cast<double>(std::max(0L, numberOfSystems)), true}; }
NumberField maxSystemField(long numberOfSystems) { return {"Maximum", 0, static_cast<double>(std::max(0L, numberOfSystems)), true}; }

const std::vector<RefereeRaceField>& refereeRaceFields() {
    using R = RaceRecord;
    static const std::vector<RefereeRaceField> fields{
        {"TechLevel", &R::TechLevel, "Tech Level"},     {"Militancy", &R::Militancy, "Militancy"},
        {"Determination", &R::Determination, "Determination"}, {"Chauvanism", &R::Chauvanism, "Chauvinism"},
        {"Outlook", &R::Outlook, "Outlook"},             {"AtWar", &R::AtWar, "Actively at War", true},
    };
    return fields;
}

// ---- Records --------------------------------------------------------------------------------

namespace {

using RaceRec = RaceRecord;
using RaceRow = row::Race;

// The record's columns and the row's, one list for reading, writing and updating: those copied as
// they are, the ticks (stored 0 or 1), the ids (a bare number in the record) and the eleven HI
// ticks. RaceHistory is read through its log, so it stands apart.
constexpr std::tuple kRaceCopiedColumns{
    std::pair{&RaceRec::RaceTitle, &RaceRow::RaceTitle}, std::pair{&RaceRec::RaceName, &RaceRow::RaceName},
    std::pair{&RaceRec::Militancy, &RaceRow::Militancy}, std::pair{&RaceRec::Determination, &RaceRow::Determination},
    std::pair{&RaceRec::Chauvanism, &RaceRow::Chauvanism}, std::pair{&RaceRec::Outlook, &RaceRow::Outlook},
    std::pair{&RaceRec::TechLevel, &RaceRow::TechLevel}, std::pair{&RaceRec::Contacts, &RaceRow::Contacts},
    std::pair{&RaceRec::MaxSystem, &RaceRow::MaxSystem}, std::pair{&RaceRec::MinSystem, &RaceRow::MinSystem},
    std::pair{&RaceRec::MapSize, &RaceRow::MapSize}, std::pair{&RaceRec::RacePic, &RaceRow::RacePic},
    std::pair{&RaceRec::FlagPic, &RaceRow::FlagPic}, std::pair{&RaceRec::HullPic, &RaceRow::HullPic},
    std::pair{&RaceRec::BaseGradeID, &RaceRow::BaseGradeID}, std::pair{&RaceRec::Red, &RaceRow::Red},
    std::pair{&RaceRec::Green, &RaceRow::Green}, std::pair{&RaceRec::Blue, &RaceRow::Blue}};
constexpr std::tuple kRaceTickColumns{
    std::pair{&RaceRec::AtWar, &RaceRow::AtWar}, std::pair{&RaceRec::InvertText, &RaceRow::InvertText},
    std::pair{&RaceRec::SystemSummary, &RaceRow::SystemSummary}, std::pair{&RaceRec::ChartShow, &RaceRow::ChartShow},
    std::pair{&RaceRec::SelectRace, &RaceRow::SelectRace}};
constexpr std::tuple kRaceIdColumns{
    std::pair{&RaceRec::GameID, &RaceRow::GameID}, std::pair{&RaceRec::SystemID, &RaceRow::SystemID},
    std::pair{&RaceRec::GovTypeID, &RaceRow::GovTypeID}, std::pair{&RaceRec::ThemeID, &RaceRow::ThemeID},
    std::pair{&RaceRec::NPRexpID, &RaceRow::NPRexpID}};
constexpr std::array kRaceHiColumns{&RaceRow::HI0, &RaceRow::HI1, &RaceRow::HI2, &RaceRow::HI3,
                                &RaceRow::HI4, &RaceRow::HI5, &RaceRow::HI6, &RaceRow::HI7,
                                &RaceRow::HI8, &RaceRow::HI9, &RaceRow::HI10};

int raceTick(int32_t v) { return v != 0 ? 1 : 0; }

template <class Columns, class F>
void eachRaceColumn(const Columns& columns, F f) {
    std::apply([&](const auto&... c) { (f(c.first, c.second), ...); }, columns);
}

// The row's side of a list of column pairs.
template <class Columns>
constexpr auto raceRowSide(const Columns& columns) {
    return std::apply([](const auto&... c) { return std::tuple{c.second...}; }, columns);
}

}  // namespace

RaceRecord readRaceRecord(const row::Race& row) {
    RaceRecord r;
    r.RaceID = row.RaceID.value();
    eachRaceColumn(kRaceIdColumns, [&](auto mine, auto stored) { r.*mine = (row.*stored).value(); });
    r.RaceHistory = loggedText(dbVeltrane(), TextLog::RaceHistory, r.RaceID, row.RaceHistory);
    eachRaceColumn(kRaceCopiedColumns, [&](auto mine, auto stored) { r.*mine = row.*stored; });
    eachRaceColumn(kRaceTickColumns, [&](auto mine, auto stored) { r.*mine = raceTick(row.*stored); });
    for (size_t i = 0; i < kRaceHiColumns.size(); ++i) r.HI[i] = raceTick(row.*kRaceHiColumns[i]);
    return r;
}

void writeRaceRecord(row::Race& row, const RaceRecord& r) {
    eachRaceColumn(kRaceIdColumns, [&](auto mine, auto stored) {
        row.*stored = std::remove_reference_t<decltype(row.*stored)>(r.*mine);
    });
    row.RaceHistory = r.RaceHistory;
    eachRaceColumn(kRaceCopiedColumns, [&](auto mine, auto stored) { row.*stored = r.*mine; });
    eachRaceColumn(kRaceTickColumns, [&](auto mine, auto stored) { row.*stored = raceTick(r.*mine); });
    for (size_t i = 0; i < kRaceHiColumns.size(); ++i) row.*kRaceHiColumns[i] = raceTick(r.HI[i]);
}

void updateRaceRecord(Database& db, const RaceRecord& r) {
    row::Race row;
    row.RaceID = RaceId(r.RaceID);
    writeRaceRecord(row, r);
    const auto written = std::tuple_cat(std::tuple{&RaceRow::RaceHistory}, raceRowSide(kRaceIdColumns),
                                        raceRowSide(kRaceCopiedColumns), raceRowSide(kRaceTickColumns), kRaceHiColumns);
    std::apply([&](auto... members) { rows::update(db, row, members...); }, written);
}

// ---- Lists ----------------------------------------------------------------------------------

std::vector<FillItem> raceListItems() {
    return trap("PopulateRaceList", [&] {
        std::vector<FillItem> items;
        if (!game().nGameID) return items;  // races under no game are none of the user's
        for (const RaceListRow& r :
             rows::query<RaceListRow>(dbVeltrane(),
                                      "select RaceID, RaceTitle from Race where GameID = ? and \"Default\" = 0 "
                                      "order by RaceID",
                                      {game().nGameID}))
            items.push_back({r.RaceTitle, r.RaceID.value()});
        return items;
    });
}

std::vector<FillItem> homeSystemItems(RaceId namedBy) {
    return trap("PopulateSystemList", [&] {
        std::map<int32_t, std::string> names;
        if (namedBy)
            for (const SystemNameRow& n : rows::query<SystemNameRow>(dbVeltrane(), "select SystemID, Name from RaceSysSurvey where RaceID = ?",
                                                                   {Variant(namedBy)}))
                if (!n.Name.empty()) names[n.SystemID.value()] = n.Name;
        std::vector<FillItem> items;
        for (const HomeSystemRow& r :
             rows::query<HomeSystemRow>(dbVeltrane(),
                                        "select SystemID, SystemNumber from System where GameID = ? "
                                        "order by SystemNumber",
                                        {game().nGameID})) {
            const auto name = names.find(r.SystemID.value());
            items.push_back({name != names.end() ? name->second : "System " + std::to_string(r.SystemNumber), r.SystemID.value()});
        }
        return items;
    });
}

RaceId preselectedRaceID(bool reselecting) {
    const RaceId def = logon().nDefaultRaceID;
    return def.value() > 0 && !reselecting ? def : RaceId();
}

// ---- Showing --------------------------------------------------------------------------------

std::optional<ShownRace> findRaceByTitle(const std::string& title) {
    return trap("cboRace", [&]() -> std::optional<ShownRace> {
        // The first race of that title whose government type is in the rules.
        auto govTypes = rules<row::GovType>();
        for (const row::Race& r : rows::select<row::Race>(dbVeltrane(), "WHERE GameID = ? AND RaceTitle = ? ORDER BY RaceID",
                                                          {game().nGameID, Variant(title)}))
            if (const row::GovType* g = govTypes->find(r.GovTypeID)) return ShownRace{readRaceRecord(r), g->ICN};
        return std::nullopt;
    });
}

RacePictureFiles findRacePictures(const std::string& title, const RaceRecord& r) {
    RacePictureFiles out;
    auto find = [&](MediaKind kind, const std::string& stored,
                    std::string (*missing)(const std::string&, const std::string&)) -> std::optional<fs::path> {
        if (game().bNoFlags && kind != MediaKind::Hull) return std::nullopt;
        if (stored.empty()) return std::nullopt;
        auto file = findMediaFile(kind, stored);
        if (!file) out.missing.push_back(missing(title, stored));
        return file;
    };
    out.racePic = find(MediaKind::RacePicture, r.RacePic, &missingRacePictureMessage);
    out.flag = find(MediaKind::Flag, r.FlagPic, &missingFlagMessage);
    out.hull = find(MediaKind::Hull, r.HullPic, &missingHullMessage);
    return out;
}

CommandRefusal StoreRaceMedia::check() const {
    if (game().bNoFlags && kind == MediaKind::RacePicture)
        return "Racial Pictures are currently disabled. This can be changed on the Game window";
    if (game().bNoFlags && kind == MediaKind::Flag)
        return "Racial Flags are currently disabled. This can be changed on the Game window";
    if (!raceOfTheGame(raceID)) return "Please select a race";
    return std::nullopt;
}

const char* raceMediaFilter(MediaKind kind) {
    return kind == MediaKind::RacePicture ? "Race Pictures (Race***.bmp)"
           : kind == MediaKind::Flag      ? "Flags (flag***.jpg)"
           : kind == MediaKind::Hull      ? "Hull Designs (*.gif)"
                                          : "Theme Tunes (*.mp3)";
}

void StoreRaceMedia::apply() {
    if (chosen.empty() || !storeRaceMedia(raceID, kind, chosen)) return;
    stored = true;
    if (kind == MediaKind::Tune) {
        if (!switches().bMusicOn) setSwitchOn(SwitchKind::MusicOn);
        if (MusicPlayer* player = musicPlayer()) player->play(chosen);
    }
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

namespace {
// Both bounds as numbers of their range, or nothing: a rule never replaces what Save refuses.
std::optional<std::pair<double, double>> bounds(const ExplorationBounds& b, long numberOfSystems) {
    const auto min = readNumberBox(b.minimum, minSystemField(numberOfSystems));
    const auto max = readNumberBox(b.maximum, maxSystemField(numberOfSystems));
    if (!min || !max) return std::nullopt;
    return std::pair{*min, *max};
}
}  // namespace

ExplorationBounds afterMinimumLeft(ExplorationBounds b, long numberOfSystems) {
    const auto v = bounds(b, numberOfSystems);
    if (!v) return b;
    if (v->first == 0) b.maximum = "0";
    else if (v->first > v->second) b.maximum = numberText(v->first);
    return b;
}

ExplorationBounds afterMaximumLeft(ExplorationBounds b, long numberOfSystems) {
    const auto v = bounds(b, numberOfSystems);
    if (v && v->second < v->first) b.minimum = numberText(v->second);
    return b;
}

// ---- New ------------------------------------------------------------------------------------


namespace {
// A race's first record of a system carries its number: the list may show another race's name for it.
std::string numberedName(const FillItem& home) {
    return "System " + dbVeltrane().scalar("select SystemNumber from System where SystemID = ?", {Variant(home.itemData)}).toTextOr("0");
}
}  // namespace

void addHomeSystemSurvey(RaceId raceID, const FillItem& home, HomeSurvey kind) {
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
               {race, sys, Variant(numberedName(home)), race, sys});
    // A new race knows every warp point of its home whose type is not closed.
    addWarpPointSurveys(raceID, SystemId(home.itemData), full);
}

void addWarpPointSurveys(RaceId raceID, SystemId systemID, bool chart) {
    Database& db = dbVeltrane();
    const auto types = rules<row::WarpPointType>();
    for (const row::WarpPoint& w : rows::select<row::WarpPoint>(
             db,
             "WHERE SystemID = ? AND NOT EXISTS (SELECT 1 FROM RaceWPSurvey s WHERE s.RaceID = ? AND "
             "s.WarpPointID = WarpPoint.WarpPointID) ORDER BY WarpPointID",
             {systemID, raceID})) {
        const row::WarpPointType* t = types->find(w.WarpPointType);
        if (!t) continue;
        row::RaceWPSurvey survey;
        survey.RaceID = raceID;
        survey.WarpPointID = w.WarpPointID;
        survey.Charted = chart && t->Closed == 0 ? 1 : 0;
        rows::insert(db, survey);
    }
}

namespace {
bool othersHome(const FillItem& home) {
    return !dbVeltrane()
                .scalar("select 1 from Race where GameID = ? and SystemID = ?", {game().nGameID, Variant(home.itemData)})
                .isEmpty();
}
}  // namespace

bool offersHomeSystem(const FillItem& home) { return !othersHome(home); }

std::string homeSystemQuestion(const FillItem& home) { return "Do you wish to have " + home.text + " as the Home System"; }

bool offersGeneratedHome() { return static_cast<bool>(services().generateHomeSystem); }

bool offersDesignPhilosophy() { return static_cast<bool>(services().rollDesignPhilosophy); }

bool raceOfTheGame(RaceId raceID) {
    return raceID.real() && rows::first<row::Race>(dbVeltrane(), "WHERE RaceID = ? AND GameID = ?", {raceID, game().nGameID});
}

CommandRefusal CreateRace::check() const {
    // A race belongs to a game: without one nothing is created.
    if (!game().nGameID) return kNoGameSelected;
    return std::nullopt;
}

void CreateRace::apply() {
    out = trap("cmdNew", [&] {
        NewRaceResult out;
        Database& db = dbVeltrane();

        // An existing system as home system is the referee's (the command is his).
        const bool confirmed = keepHome && homeSystem && !othersHome(*homeSystem);
        out.homeSystemKept = confirmed;

        const int mil = RollDice(100);
        const int det = RollDice(100);
        const int cha = RollDice(100);
        const int red = RollDice(256) - 1;
        const int green = RollDice(256) - 1;
        const int blue = RollDice(256) - 1;
        out.ThemeID = useThemes ? 1 + RollDice(themeEntries - 1) : 0;

        std::optional<GovChoice> gov;
        int32_t nprExp = 0;
        if (player) {
            out.GovTypeID = 1;
        } else {
            gov = SelectGovType(static_cast<int16_t>(mil), static_cast<int16_t>(cha), static_cast<int16_t>(det));
            if (gov) out.GovTypeID = gov->GovTypeID;
            nprExp = SelectNPRExploration(static_cast<int16_t>(cha), PercentRounding::WholePart);
        }

        const bool generate = !confirmed && generateHome && services().generateHomeSystem;

        std::string racePic;
        for (int tries = 0; tries < 101 && racePic.empty(); ++tries) {
            std::string candidate = racePictureName(RollDice(999));
            if (findMediaFile(MediaKind::RacePicture, candidate)) racePic = candidate;
        }
        std::string flagPic = flagFileName(RollDice(182) - 1);
        if (!findMediaFile(MediaKind::Flag, flagPic)) flagPic.clear();

        const bool wantPhilosophy = philosophy && services().rollDesignPhilosophy;
        // The new row starts from the table's defaults; only New's own columns are set.
        row::Race added;
        RaceRecord r = readRaceRecord(added);
        r.Militancy = mil;
        r.Determination = det;
        r.Chauvanism = cha;
        r.Outlook = (mil + det + cha) / 3;
        r.TechLevel = 1;
        r.RaceTitle = kRaceTitlePlaceholder;
        r.RaceName = kRaceNamePlaceholder;
        r.GameID = game().nGameID.value();
        r.Contacts = 0;
        r.RaceHistory = "Race history started on turn " + std::to_string(game().nGameTurn) + "\r\n";
        r.Red = red;
        r.Green = green;
        r.Blue = blue;
        r.SystemID = confirmed ? homeSystem->itemData : 0;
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
        // As the home-system notice says: a new race lives on type T worlds of index 5 until the
        // referee changes its tolerances.
        r.HI[5] = 1;
        writeRaceRecord(added, r);
        rows::insert(db, added);
        out.RaceID = added.RaceID.value();
        out.SystemID = r.SystemID;

        const Variant id(out.RaceID);
        db.execute("insert into RaceMapDisplay (RaceID) values (?)", {id});
        db.execute("insert into RaceMessages (RaceID) values (?)", {id});
        db.execute("insert into EconomicTurns (RaceID, StartingTurn) values (?, 1)", {id});

        // A generated home is made next, in the system window the window opens for it.
        out.homeToGenerate = generate;

        if (confirmed) addHomeSystemSurvey(RaceId(out.RaceID), *homeSystem, HomeSurvey::NewRace);

        if (wantPhilosophy) {
            std::string text = services().rollDesignPhilosophy(RaceId(out.RaceID));
            db.execute("update Race set DesignPhilosophy = ? where RaceID = ?", {Variant(text), id});
        }
        return out;
    });
}

// ---- Save -----------------------------------------------------------------------------------

namespace {
std::optional<row::Race> storedRace(const std::string& shownTitle) {
    return rows::first<row::Race>(dbVeltrane(), "WHERE GameID = ? AND RaceTitle = ? ORDER BY RaceID",
                                  {game().nGameID, Variant(shownTitle)});
}
}  // namespace

RaceFocus saveFocus(const std::string& refusal) {
    if (refusal == kUniqueRaceTitle) return RaceFocus::Title;
    if (refusal == kUniqueRaceName) return RaceFocus::Name;
    if (refusal == kEnterTechLevel) return RaceFocus::TechLevel;
    if (refusal == kChooseGovType) return RaceFocus::GovType;
    return RaceFocus::None;
}

std::vector<std::string> saveNotices(const RaceEdits& e) {
    std::vector<std::string> out;
    if (Utf8Length(e.title) > static_cast<size_t>(kMaxRaceTitleLength)) out.push_back(raceTitleTooLongMessage());
    if (Utf8Length(e.name) > static_cast<size_t>(kMaxRaceNameLength)) out.push_back(raceNameTooLongMessage());
    return out;
}

bool movesHomeSystem(const std::string& shownTitle, const std::optional<FillItem>& homeSystem) {
    if (!homeSystem) return false;
    const auto stored = storedRace(shownTitle);
    return stored && homeSystem->itemData != stored->SystemID.value();
}

namespace {

// The number boxes Save reads, each by its field.
struct NumberEdit {
    std::string RaceEdits::*text;
    int32_t RaceRecord::*member;
    NumberField field;
};
std::vector<NumberEdit> numberEdits() {
    using E = RaceEdits;
    using R = RaceRecord;
    const long systems = game().nNumberOfSystems;
    return {{&E::techLevel, &R::TechLevel, kTechLevelField},      {&E::contacts, &R::Contacts, kContactsField},
            {&E::militancy, &R::Militancy, kMilitancyField},      {&E::chauvinism, &R::Chauvanism, kChauvinismField},
            {&E::determination, &R::Determination, kDeterminationField}, {&E::outlook, &R::Outlook, kOutlookField},
            {&E::maxSystem, &R::MaxSystem, maxSystemField(systems)}, {&E::minSystem, &R::MinSystem, minSystemField(systems)},
            {&E::mapSize, &R::MapSize, kMapSizeField},            {&E::red, &R::Red, kRedField},
            {&E::green, &R::Green, kGreenField},                  {&E::blue, &R::Blue, kBlueField}};
}
// A box that still shows the value the window showed is no change of the user's: it needs no
// reading (a stored value outside today's range stands until it is changed).
bool unchanged(const std::string& text, const std::optional<RaceRecord>& shown, int32_t RaceRecord::*member) {
    return shown && text == std::to_string((*shown).*member);
}

// The record as Save makes it of `base` with the boxes' values (already read by check());
// `homeMoved` says whether the home system moved to another existing system (the referee's
// alone: without his access it stays).
RaceRecord withEdits(RaceRecord r, const SaveRace& save, bool* homeMoved) {
    const RaceEdits& e = save.edits;
    for (const NumberEdit& n : numberEdits()) {
        if (unchanged(e.*(n.text), save.shown, n.member)) continue;
        if (const auto v = readNumberBox(e.*(n.text), n.field)) r.*(n.member) = static_cast<int32_t>(*v);
    }
    r.RaceTitle = Utf8Left(e.title, kMaxRaceTitleLength);
    r.RaceName = Utf8Left(e.name, kMaxRaceNameLength);
    if (e.baseGradeID) r.BaseGradeID = e.baseGradeID->value();
    r.AtWar = e.atWar ? 1 : 0;
    r.InvertText = e.invertText ? 1 : 0;
    r.SystemSummary = e.systemSummary ? 1 : 0;
    r.ChartShow = e.chartShow ? 1 : 0;
    for (int i = 0; i < 11; ++i) r.HI[i] = e.hi[i] ? 1 : 0;
    r.GovTypeID = e.govTypeID.value();
    r.ThemeID = e.themeID.value();
    r.NPRexpID = e.nprExpID.value();
    if (homeMoved) *homeMoved = false;
    if (!e.homeSystem) {
        r.SystemID = 0;
    } else if (e.homeSystem->itemData != r.SystemID && (save.access.spaceMaster() || save.homeAccess.spaceMaster())) {
        r.SystemID = e.homeSystem->itemData;
        if (homeMoved) *homeMoved = true;
    }
    return r;
}

// Takes into `stored` each value that `edited` changed from what the window showed; false when
// one of them was changed elsewhere meanwhile to another value.
bool takeChanged(const RaceRecord& shown, const RaceRecord& edited, RaceRecord& stored) {
    bool clean = true;
    const auto take = [&](auto member) {
        if (edited.*member == shown.*member) return;
        if (!(stored.*member == shown.*member) && !(stored.*member == edited.*member)) clean = false;
        stored.*member = edited.*member;
    };
    using R = RaceRecord;
    take(&R::GameID), take(&R::RaceTitle), take(&R::RaceName), take(&R::RaceHistory), take(&R::Militancy);
    take(&R::Determination), take(&R::Chauvanism), take(&R::Outlook), take(&R::TechLevel), take(&R::Contacts);
    take(&R::MaxSystem), take(&R::MinSystem), take(&R::MapSize), take(&R::AtWar), take(&R::InvertText);
    take(&R::SystemSummary), take(&R::ChartShow), take(&R::SelectRace), take(&R::RacePic), take(&R::FlagPic);
    take(&R::HullPic), take(&R::HI), take(&R::SystemID), take(&R::GovTypeID), take(&R::ThemeID);
    take(&R::BaseGradeID), take(&R::NPRexpID), take(&R::Red), take(&R::Green), take(&R::Blue);
    return clean;
}

}  // namespace

NamedRows SaveRace::rows() const {
    const auto stored = storedRace(shownTitle);
    NamedRows r;
    r.subject(stored ? stored->RaceID : RaceId()).named(edits.govTypeID).named(edits.baseGradeID.value_or(CrewGradeId()));
    // The home it moves to: a home entry that is the stored one changes nothing.
    if (edits.homeSystem && (!stored || edits.homeSystem->itemData != stored->SystemID.value()))
        r.named(SystemId(static_cast<int32_t>(edits.homeSystem->itemData)));
    return r;
}

RefereeFields SaveRace::refereeFields() const {
    RefereeFields out;
    const auto stored = storedRace(shownTitle);
    if (!stored) return out;
    const RaceRecord rec = readRaceRecord(*stored);
    RaceRecord now = rec;
    if (shown) {
        if (!takeChanged(*shown, withEdits(*shown, *this, nullptr), now)) return out;
    } else {
        now = withEdits(rec, *this, nullptr);
    }
    for (const RefereeRaceField& f : refereeRaceFields()) {
        const int32_t v = now.*(f.member);
        out.field(stored->RaceID, f.column, f.flag ? Variant(v != 0) : Variant(v), f.label);
    }
    return out;
}

CommandRefusal SaveRace::check() const {
    // Nothing is written when one fails. Placeholder comparisons are exact.
    const RaceEdits& e = edits;
    if (e.title.empty() || e.title == kRaceTitlePlaceholder) return kUniqueRaceTitle;
    if (e.name.empty() || e.name == kRaceNamePlaceholder) return kUniqueRaceName;
    if (e.techLevel.empty()) return kEnterTechLevel;
    for (const NumberEdit& n : numberEdits()) {
        std::string refusal;
        if (!unchanged(e.*(n.text), shown, n.member) && !readNumberBox(e.*(n.text), n.field, &refusal)) return refusal;
    }
    const std::string title = Utf8Left(e.title, kMaxRaceTitleLength);
    const auto other = dbVeltrane().scalar(
        "select count(*) from Race where GameID = ? and RaceTitle = ? COLLATE NOCASE and RaceID not in "
        "(select RaceID from Race where GameID = ? and RaceTitle = ? order by RaceID limit 1)",
        {game().nGameID, Variant(title), game().nGameID, Variant(shownTitle)});
    if (other.toLong() > 0) return kUniqueRaceTitle;
    // A race without a government type could never be shown again.
    if (!e.govTypeID) return kChooseGovType;
    if (!storedRace(shownTitle)) return "No Record of Race in cmdUpdate - contact " + ctx().settings.contactAddress;
    // The list's entries are the game's systems: an entry naming none would move the home nowhere.
    if (edits.homeSystem && edits.homeSystem->itemData <= 0) return std::string(kNoSuchHomeSystem);
    const RaceRecord stored = readRaceRecord(*storedRace(shownTitle));
    RaceRecord now = stored;
    if (shown) {
        if (!takeChanged(*shown, withEdits(*shown, *this, nullptr), now)) return changedElsewhere("race");
    } else {
        now = withEdits(stored, *this, nullptr);
    }
    return std::nullopt;
}

void SaveRace::apply() {
    trap("cmdUpdate", [&] {
        Database& db = dbVeltrane();
        const RaceEdits& e = edits;
        auto stored = storedRace(shownTitle);
        const RaceRecord now = readRaceRecord(*stored);
        const int32_t raceID = now.RaceID;
        out.RaceID = raceID;
        // What the window showed with the user's changes over it; only those changes are written,
        // so what was stored elsewhere meanwhile (the month's tech level, contacts) stays.
        bool homeMoved = false;
        RaceRecord r = withEdits(shown ? *shown : now, *this, &homeMoved);
        if (shown) {
            RaceRecord merged = now;
            takeChanged(*shown, r, merged);
            r = merged;
        }
        const std::string title = r.RaceTitle;

        // Ships' crews advance by the war footing of their race, unless on a fixed track (3 up).
        if (warChanged) {
            db.execute("update Ship set CrewGradeAdvanceID = ? where RaceID = ? and CrewGradeAdvanceID < 3",
                       {Variant(e.atWar ? 2 : 1), Variant(raceID)});
        }

        const bool noSystemNames =
            db.scalar("select count(*) from RaceSystemName where RaceID = ?", {Variant(raceID)}).toLong() == 0;
        if (noSystemNames) {
            fillNamePools(RaceId(raceID), e.themeID.value());
        } else if (e.themeIndex != shownThemeIndex) {
            db.execute("delete from RaceSystemName where RaceID = ?", {Variant(raceID)});
            db.execute("delete from RaceClassName where RaceID = ?", {Variant(raceID)});
            fillNamePools(RaceId(raceID), e.themeID.value());
        }

        // Another existing system as home: the referee's alone.
        if (homeMoved) addHomeSystemSurvey(RaceId(raceID), *e.homeSystem, HomeSurvey::Changed);
        updateRaceRecord(db, r);
        if (!e.password.empty()) {
            stored->Password = HashPassword(e.password);
            rows::update(db, *stored, &row::Race::Password);
        }
        // The column now holds the whole history, entries included.
        clearEntries(dbVeltrane(), TextLog::RaceHistory, raceID);

        out.savedTitle = title;
        out.outcome = SaveResult::Outcome::Saved;
    });
}

// ---- Delete ---------------------------------------------------------------------------------

void deleteRaceRows(RaceId raceID) {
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
    removal::removeRecord(db, "Race", raceID.value());
    tx.commit();
}

CommandRefusal DeleteRace::check() const {
    if (!raceID) return kRaceNotFoundOnDelete;
    return std::nullopt;
}

void DeleteRace::apply() { deleteRaceRows(raceID); }

void clearDefaultRace() {
    auto& l = logon();
    l.nDefaultRaceID = {};
    l.sDefaultRaceTitle.clear();
    SetMDICaption();
}

}  // namespace vt
