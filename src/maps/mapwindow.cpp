#include "maps/mapwindow.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <type_traits>

#include "core/currentgame.h"
#include "core/moneytext.h"
#include "core/databases.h"
#include "core/errors.h"
#include "core/db/rows.h"
#include "core/loggedon.h"
#include "core/lookups.h"
#include "core/action.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/ownfolder.h"
#include "maps/empire.h"
#include "maps/systemmap.h"
#include "row/AdminCommand.h"
#include "row/Race.h"
#include "row/RaceMapDisplay.h"
#include "row/RaceSysSurvey.h"
#include "row/SystemNotes.h"
#include "row/WarpPoint.h"
#include "universe/survey.h"

namespace vt {

MapLabel MapRunState::startingLabelTemplate() {
    MapLabel l;
    l.FontName = "Arial";
    l.FontSize = 15.75f;
    l.FontBold = true;
    l.FontItalic = true;
    l.Colour = 0x00FFFF;  // yellow, red in the low byte
    return l;
}

MapRunState& mapRunState() {
    static MapRunState state;
    return state;
}

namespace {


// An entry of a list: its record's id and its text.
struct ListEntry {
    int32_t id{};
    std::string text;
    VT_COLUMNS(ListEntry, id, text)
};

std::vector<std::pair<int32_t, std::string>> listEntries(const std::string& sql, const Params& params,
                                                         std::vector<std::pair<int32_t, std::string>> out = {}) {
    for (ListEntry& e : rows::query<ListEntry>(dbVeltrane(), sql, params)) out.emplace_back(e.id, std::move(e.text));
    return out;
}

// Visits the check-box columns of a display row by name.
template <class Row, class F>
void eachBox(Row& row, F&& f) {
    row::RaceMapDisplay::columns([&](const char* name, auto member, unsigned) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(row.*member)>, int32_t>)
            if (std::string_view(name) != "FleetImp") f(name, row.*member);
    });
}

}  // namespace

const std::vector<MapOptionColumn>& mapOptionColumns() {
    using D = row::RaceMapDisplay;
    static const std::vector<MapOptionColumn> cols{
        {&D::chkNames, "Display System Names", 'O', true, &MapOptions::nShowNames},
        {&D::chkFleetSupply, "Show Fleet Supply Indicators", 'F', false, &MapOptions::nShowFleetSupply},
        {&D::chkShowSupply, "Change to Supply Network View", 'L', false, &MapOptions::nSupplyView},
        {&D::chkSysNum, "Display System Numbers", 'O', false, &MapOptions::nShowSystemNumbers},
        {&D::chkControl, "Show Race Control (Flag / Colour)", 'O', false, &MapOptions::nShowControl},
        {&D::chkOldControl, "Show Previous Race Control", 'O', false, &MapOptions::nShowOldControl},
        {&D::chkFleet, "Show Fleet Locations", 'F', false, &MapOptions::nShowFleets},
        {&D::chkAlienFleet, "Show Alien Fleet Locations", 'F', false, &MapOptions::nShowAlienFleets},
        {&D::chkICN, "Show Presence of ICN", 'O', false, &MapOptions::nShowICN},
        {&D::chkICNCost, "ICN Cost (post-KZR)", 'O', false, &MapOptions::nShowICNCost},
        {&D::chkShipyard, "Show Location of Shipyard Complexes", 'O', false, &MapOptions::nShowShipyards},
        {&D::chkWP, "Display Unexplored Warp Points", 'S', false, &MapOptions::nShowUnexploredWP},
        {&D::chkWPSurvey, "Show Warp Point Survey Status", 'S', false, &MapOptions::nShowWPSurvey},
        {&D::chkBodySurvey, "Show Unsurveyed Habitables", 'S', false, &MapOptions::nShowBodySurvey},
        {&D::chkUnCol, "Show Surveyed Uncolonised Hab/Hostile", 'S', false, &MapOptions::nShowUncolonised},
        {&D::chkAlien, "Ignore alien territory for survey info display", 'S', false, &MapOptions::nIgnoreAlien},
        {&D::chkHidden, "Display Hidden WP Link Names", 'O', true, &MapOptions::chkHidden},
        {&D::chkSector, "Show Sectors (Colour / Text)", 'O', false, &MapOptions::nShowSectors},
        {&D::chkClosedWP, "Display Suspected Closed Warp Points", 'O', false, &MapOptions::nShowClosedWP},
        {&D::chkSectorName, "", 'O', false, &MapOptions::nShowSectorNames},
        {&D::chkPop400, "Display Systems with Single Pop > 400", 'O', false, &MapOptions::nShowPop400},
        {&D::chkAst, "Show Number of Asteroid Belts", 'S', false, &MapOptions::nShowAsteroids},
        {&D::chkAstUnCol, "Show Available Asteroids ", 'S', false, &MapOptions::nShowAvailableAsteroids},
        {&D::chkBH, "Display Possible Black Holes", 'O', false, &MapOptions::nShowBlackHoles},
        {&D::chkSN, "Show 'SN' within Starless Nexi", 'O', true, &MapOptions::nShowSN},
        {&D::chkTextProd, "Display Production Value as Text", 'O', false, &MapOptions::nShowProductionText},
        {&D::chkCap, "Display Warp Line Capacities", 'O', true, &MapOptions::nShowWarpCapacity},
        {&D::chkO2, "Show O2 planet/moon status", 'S', false, &MapOptions::nShowO2},
        {&D::chkLoadO2, "Load O2 Status Data", 'S', true, nullptr},
        {&D::chkCombatFleet, "Show Combat Fleets", 'F', false, &MapOptions::nShowCombatFleets},
        {&D::chkSurveyFleet, "Show Survey Fleets", 'F', false, &MapOptions::nShowSurveyFleets},
        {&D::chkPatrolFleet, "Show Patrol Fleets", 'F', false, &MapOptions::nShowPatrolFleets},
        {&D::chkDefenceFleet, "Show System Defence Forces", 'F', false, &MapOptions::nShowDefenceFleets},
        {&D::chkConstructionFleet, "Show Construction Fleets", 'F', false, &MapOptions::nShowConstructionFleets},
        {&D::chkShipyardFleet, "Show Shipyard Fleets", 'F', false, &MapOptions::nShowShipyardFleets},
        {&D::chkSupportFleet, "Show Support Fleets", 'F', false, &MapOptions::nShowSupportFleets},
        {&D::chkOtherFleet, "Show Other Fleets", 'F', false, &MapOptions::nShowOtherFleets},
        {&D::chkOccupied, "Occupied Pop Only", 'S', false, &MapOptions::nOccupiedOnly},
        {&D::chkOccupation, "Display Graphic Occupation Value", 'O', false, &MapOptions::nShowOccupation},
        {&D::chkCBU, "Controlled but Unpopulated Systems", 'S', false, &MapOptions::nShowCBU},
        {&D::chkProduction, "Display Graphic Production Value", 'O', false, &MapOptions::nShowProduction},
    };
    return cols;
}

const char* mapOptionName(const MapOptionColumn& c) {
    const char* out = "";
    row::RaceMapDisplay::columns([&](const char* name, auto member, unsigned) {
        if constexpr (std::is_same_v<decltype(member), int32_t row::RaceMapDisplay::*>)
            if (member == c.column) out = name;
    });
    return out;
}

std::optional<MapDisplayValues> readRaceMapDisplay(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    const auto row = rows::find<row::RaceMapDisplay>(dbVeltrane(), raceID);
    if (!row) return std::nullopt;
    MapDisplayValues v;
    for (const auto& c : mapOptionColumns()) v.boxes[mapOptionName(c)] = (*row).*(c.column) != 0 ? 1 : 0;
    v.FleetImp = row->FleetImp;
    return v;
}

CommandRefusal SaveMapDisplay::check() const { return std::nullopt; }

void SaveMapDisplay::apply() {
    auto& db = dbVeltrane();
    const bool stored = rows::find<row::RaceMapDisplay>(db, raceID).has_value();
    row::RaceMapDisplay row;
    row.RaceID = raceID;
    row.FleetImp = display.FleetImp;
    eachBox(row, [&](const char* name, int32_t& value) {
        auto it = display.boxes.find(name);
        value = it != display.boxes.end() && it->second != 0 ? 1 : 0;
    });
    if (stored) rows::update(db, row);
    else rows::insert(db, row);
}

int32_t fleetImportanceOf(const std::string& text) {
    double v = 0;
    if (!ReadLeadingNumber(text, v) || !std::isfinite(v)) return 0;
    if (v > 9) return 9;
    if (v < kMapFleetImpField.low) return static_cast<int32_t>(kMapFleetImpField.low);
    return static_cast<int32_t>(std::nearbyint(v));
}

namespace {
// The grid size as its text: the box shows what is stored.
struct RaceOnMap {
    SystemId SystemID;
    std::string HullPic, RaceGridSize;
    int32_t TechLevel{}, ReverseST{}, MapRed{}, MapGreen{}, MapBlue{}, RaceViewOption{};
    VT_COLUMNS(RaceOnMap, SystemID, HullPic, RaceGridSize, TechLevel, ReverseST, MapRed, MapGreen, MapBlue, RaceViewOption)
};
}  // namespace

std::optional<MapRaceRow> readMapRace(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    const auto found = rows::queryFirst<RaceOnMap>(
        dbVeltrane(),
        "select SystemID, HullPic, RaceGridSize, TechLevel, ReverseST, MapRed, MapGreen, MapBlue, RaceViewOption "
        "from Race where RaceID = ?",
        {raceID});
    if (!found) return std::nullopt;
    MapRaceRow r;
    r.SystemID = found->SystemID;
    r.HullPic = found->HullPic;
    r.RaceGridSize = found->RaceGridSize;
    r.TechLevel = found->TechLevel;
    r.ReverseST = found->ReverseST != 0 ? 1 : 0;
    r.MapRed = found->MapRed;
    r.MapGreen = found->MapGreen;
    r.MapBlue = found->MapBlue;
    r.RaceViewOption = found->RaceViewOption;
    return r;
}

CommandRefusal SaveViewOption::check() const {
    if (viewOption < 1 || viewOption > 3) return "Choose one of the three habitable world views";
    return std::nullopt;
}

void SaveViewOption::apply() {
    dbVeltrane().execute("update Race set RaceViewOption = ? where RaceID = ?", {viewOption, raceID});
}

CommandRefusal SaveReverseST::check() const {
    return std::nullopt;
}

void SaveReverseST::apply() {
    dbVeltrane().execute("update Race set ReverseST = ? where RaceID = ?", {reverse ? 1 : 0, raceID});
}

CommandRefusal SaveMapColour::check() const {
    return std::nullopt;
}

void SaveMapColour::apply() {
    dbVeltrane().execute("update Race set MapRed = ?, MapGreen = ?, MapBlue = ? where RaceID = ?",
                         {red.value(), green.value(), blue.value(), raceID});
}

int32_t colourValueOf(const std::string& text) {
    double v = 0;
    if (!ReadLeadingNumber(text, v) || !std::isfinite(v)) return 0;
    v = std::nearbyint(v);
    return v > 255 ? 255 : v < 0 ? 0 : static_cast<int32_t>(v);
}

std::optional<std::array<int32_t, 3>> readMapColour(const std::string& red, const std::string& green,
                                                    const std::string& blue, std::string& refusal) {
    std::array<int32_t, 3> out{};
    const std::pair<const std::string*, const NumberField*> boxes[] = {{&red, &kMapRedField}, {&green, &kMapGreenField}, {&blue, &kMapBlueField}};
    for (size_t i = 0; i < 3; ++i) {
        const auto v = readNumberBox(*boxes[i].first, *boxes[i].second, &refusal);
        if (!v) return std::nullopt;
        out[i] = static_cast<int32_t>(*v);
    }
    return out;
}

std::optional<double> giveItemsCount(const std::string& text) {
    return readNumberBox(text, kGiveItemsField);
}

std::string mapOpenRefusal(GameId game) {
    if (!loggedOnRace()) return "Please select a default race before viewing map";
    if (dbVeltrane().scalar("select count(*) from System where GameID = ?", {game}).toLong() == 0)
        return "No systems have been created for this game";
    return {};
}

std::string mapCaption(const RaceAccess& access, RaceId raceID, int32_t turn, const std::optional<std::string>& remainingFunds) {
    access.require(raceID);
    std::string s = GetRaceTitle(raceID) + ":  Turn " + std::to_string(turn);
    if (remainingFunds) s += "        Remaining Funds this Turn:  " + *remainingFunds + " MC";
    return s;
}

std::string systemNoteText(const RaceAccess& access, RaceId raceID, SystemId systemID) {
    access.require(raceID);
    const auto note = rows::first<row::SystemNotes>(dbVeltrane(), "WHERE RaceID = ? AND SystemID = ?",
                                                    {raceID, systemID});
    return note ? note->Notes : "No system note";
}

std::vector<WarpPointGridRow> warpPointGridRows(SystemList& list, SystemId systemID) {
    std::vector<WarpPointGridRow> out;
    const auto& wps = list.warpPoints();
    const RaceId race = list.viewingRace();
    int n = 0;
    for (size_t i = 0; i < wps.size(); ++i) {
        const auto& w = wps[i];
        if (w.SystemID != systemID) continue;
        WarpPointGridRow r;
        r.No = std::to_string(++n);
        r.Type = std::to_string(w.WarpPointType);
        r.Cap = std::to_string(w.LineCapacity);  // the link is rated at its weaker end
        r.Dist = NumberText(w.Distance);
        r.Rad = NumberText(w.Radian);
        r.dataIndex = static_cast<int32_t>(i);
        if (w.Explored != 0 && w.ExitSystemID) {
            const auto far = rows::find<row::RaceSysSurvey>(dbVeltrane(), race, w.ExitSystemID);
            r.Destination = far ? far->Name : "Sys not found";
        } else {
            r.Destination = "Unexplored";
        }
        out.push_back(std::move(r));
    }
    // Nearest first; the list keeps them in load order.
    std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
        return wps[a.dataIndex].Distance < wps[b.dataIndex].Distance;
    });
    for (size_t i = 0; i < out.size(); ++i) out[i].No = std::to_string(i + 1);
    return out;
}

std::vector<std::pair<int32_t, std::string>> gameRacesByTitle(GameId game) {
    return listEntries("select RaceID as id, RaceTitle as text from Race where GameID = ? order by RaceTitle COLLATE NATURALSORT",
                       {game});
}

std::vector<std::pair<int32_t, std::string>> raceSectorEntries(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    return listEntries("select AdminCommandID as id, ACDescription as text from AdminCommand where RaceID = ? and "
                       "Sector <> 0 order by ACDescription",
                       {raceID}, {{0, "No Sector"}});
}

std::vector<std::pair<int32_t, std::string>> raceFleetsIn(const RaceAccess& access, RaceId raceID, SystemId systemID) {
    access.require(raceID);
    return listEntries("select FleetID as id, FleetName as text from Fleet where RaceID = ? and SystemID = ? "
                       "order by FleetName COLLATE NATURALSORT",
                       {raceID, systemID});
}

namespace {
const char* knowledgeColumn(Knowledge k) {
    switch (k) {
        case Knowledge::ControlRace: return "ControlRaceID";
        case Knowledge::OldControl: return "OldControlID";
        case Knowledge::ForeignFleetRace: return "ForeignFleetRaceID";
        case Knowledge::Sector: return "SectorID";
        case Knowledge::BlackHole: return "BH";
        case Knowledge::ClosedWP: return "ClosedWP";
    }
    return "";
}
}  // namespace

namespace {
bool isMark(Knowledge column) { return column == Knowledge::BlackHole || column == Knowledge::ClosedWP; }
}  // namespace

SetSystemKnowledge SetSystemKnowledge::of(const RaceAccess& access, RaceId raceID, SystemId systemID, Knowledge column, int32_t value) {
    SetSystemKnowledge c{access, raceID, systemID, column};
    if (column == Knowledge::Sector) c.sector = AdminCommandId(value);
    else if (isMark(column)) c.mark = value;
    else c.race = RaceId(value);
    return c;
}

int32_t SetSystemKnowledge::value() const {
    if (column == Knowledge::Sector) return sector.value();
    if (isMark(column)) return mark;
    return race.value();
}

NamedRows SetSystemKnowledge::rows() const {
    NamedRows r = NamedRows().subject(raceID).known(systemID);
    if (column == Knowledge::Sector) r.own(sector);
    else if (!isMark(column)) r.named(race);
    return r;
}

CommandRefusal SetSystemKnowledge::check() const {
    if (!rows::find<row::RaceSysSurvey>(dbVeltrane(), raceID, systemID)) return kNoKnowledgeRecord;
    auto& db = dbVeltrane();
    switch (column) {
        case Knowledge::BlackHole:
        case Knowledge::ClosedWP:
            if (mark != 0 && mark != 1) return "A mark is either set or clear";
            break;
        case Knowledge::Sector:
            // Run refuses another race's command; a command that is no sector is the panel's refusal.
            if (sector && !rows::first<row::AdminCommand>(db, "WHERE AdminCommandID = ? AND Sector <> 0", {sector}))
                return "Choose one of the race's sectors, or No Sector";
            break;
        default:
            break;  // run refuses a race gone or of another game
    }
    return std::nullopt;
}

void SetSystemKnowledge::apply() {
    dbVeltrane().execute(std::string("update RaceSysSurvey set ") + knowledgeColumn(column) + " = ? where RaceID = ? and SystemID = ?",
                         {value(), raceID, systemID});
}

std::optional<SurveyPoints> parseSurveyPoints(const std::vector<std::string>& texts, std::string& error) {
    static const char* const kNames[] = {"Rough Survey",         "Detailed Survey",      "Primary Star Habitable Worlds",
                                         "Primary Star Non-habitable Worlds", "Primary Star Asteroid Belts",
                                         "Companion Star Habitable Worlds",   "Companion Star Non-habitable Worlds",
                                         "Companion Star Asteroid Belts"};
    SurveyPoints p;
    for (size_t i = 0; i < 8; ++i) {
        double v = 0;
        const std::string t = i < texts.size() ? texts[i] : std::string();
        if (!parseNumber(t, v) || !std::isfinite(v) || v != std::floor(v)) {
            error = std::string("Please enter a whole number of points for ") + kNames[i];
            return std::nullopt;
        }
        const double complete = i < 2 ? 200 : 50;
        p.values[i] = static_cast<int32_t>(v > complete ? complete : v < 0 ? 0 : v);
    }
    return p;
}

CommandRefusal SaveSurveyPoints::check() const {
    // The referee's access is cleared; a player's needs the game's leave (the window asks for the
    // Space Master's otherwise).
    if (!surveyChangeRefusal(access).empty()) return kSurveyNotCleared;
    if (!rows::find<row::RaceSysSurvey>(dbVeltrane(), raceID, systemID)) return kNoMapSurveyRecord;
    return std::nullopt;
}

void SaveSurveyPoints::apply() {
    auto& db = dbVeltrane();
    const auto& v = points.values;
    auto survey = rows::find<row::RaceSysSurvey>(db, raceID, systemID);
    const int32_t roughBefore = survey->RoughPoints, detailedBefore = survey->DetailedPoints;
    survey->RoughPoints = v[0];
    survey->DetailedPoints = v[1];
    survey->HWPoints = v[2];
    survey->NHWPoints = v[3];
    survey->AstPoints = v[4];
    survey->CHWPoints = v[5];
    survey->CNHWPoints = v[6];
    survey->CAstPoints = v[7];
    survey->LastSaved = currentGameTurn();
    using S = row::RaceSysSurvey;
    rows::update(db, *survey, &S::RoughPoints, &S::DetailedPoints, &S::HWPoints, &S::NHWPoints, &S::AstPoints,
                 &S::CHWPoints, &S::CNHWPoints, &S::CAstPoints, &S::LastSaved);
    int32_t limit = 0;
    if (v[1] == 200 && detailedBefore < 200) limit = 12;
    else if (v[0] == 200 && roughBefore < 200) limit = 7;
    if (limit == 0) return;
    const Params p{raceID, systemID, limit};
    for (const row::WarpPoint& w : rows::select<row::WarpPoint>(
             db,
             "WHERE SystemID = ? AND WarpPointType < ? AND NOT EXISTS (SELECT 1 FROM RaceWPSurvey S WHERE "
             "S.WarpPointID = WarpPoint.WarpPointID AND S.RaceID = ?)",
             {systemID, limit, raceID}))
        unrecorded.push_back(w.WarpPointID);
    db.execute("update RaceWPSurvey set Charted = 1 where RaceID = ? and WarpPointID in (select WarpPointID from "
               "WarpPoint where SystemID = ? and WarpPointType < ?)",
               p);
    charted = db.changes();
}

CommandRefusal SaveSystemNote::check() const {
    if (!systemID.real()) return "Choose a system on the map first";
    return std::nullopt;
}

void SaveSystemNote::apply() {
    auto& db = dbVeltrane();
    db.execute("update SystemNotes set Notes = ? where RaceID = ? and SystemID = ?",
               {Variant(text), raceID, systemID});
    if (db.changes() == 0)
        db.execute("insert into SystemNotes (RaceID, SystemID, Notes) values (?, ?, ?)",
                   {raceID, systemID, Variant(text)});
}

std::filesystem::path nextScreenshotPath(const std::filesystem::path& folder) {
    ownFolder(folder);
    for (int n = 1;; ++n) {
        auto p = folder / ("screenshot" + std::to_string(n) + ".png");
        std::error_code ec;
        if (!std::filesystem::exists(p, ec)) return p;
    }
}

std::string oneDecimal(double v) { return MoneyText(v, MoneyForm::OneDecimal); }

}  // namespace vt

namespace vt {
CommandRefusal SaveGridSize::check() const {
    return std::nullopt;
}

void SaveGridSize::apply() {
    dbVeltrane().execute("update Race set RaceGridSize = ? where RaceID = ?", {Variant(gridSize), raceID});
}
}  // namespace vt
