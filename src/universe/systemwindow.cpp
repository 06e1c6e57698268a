// The system window's shared state and logic: the showing of a system, its lists, the side
// lists' stores, notes, print-out, location dots and the generation commands.
#include "universe/systemwindow.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/databases.h"
#include "core/dice.h"
#include "core/db/rows.h"
#include "core/loggedon.h"
#include "core/numbers.h"
#include "core/state.h"
#include "universe/habitability.h"
#include "universe/icn.h"
#include "universe/systemgrids.h"
#include "universe/warpgrid.h"
#include "core/shorthand.h"
#include "core/rules/catalogue.h"
#include "row/AdminCommand.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/Star.h"
#include "row/StarType.h"
#include "row/System.h"
#include "row/SystemType.h"

namespace vt {

namespace {

int32_t viewer() { return loggedOnRace().value(); }

using vt::shorthand::id;

using C = ControlProperty;
using S = SystemControl;

// A list line selected AS text and AS id.
struct ListLine {
    std::string text;
    int32_t id{};
    VT_COLUMNS(ListLine, text, id)
};

std::vector<ListEntry> listOf(const std::string& sql, const Params& params) {
    std::vector<ListEntry> out;
    for (const ListLine& l : rows::query<ListLine>(dbVeltrane(), sql, params)) out.push_back({l.text, l.id});
    return out;
}

}  // namespace

// ---- View modes --------------------------------------------------------------------------------

std::vector<ControlSetting> buttonView(int mode) {
    if (mode < 1 || mode > 4) return {};
    // -1 leaves the control as it is in that mode.
    struct Row {
        SystemControl control;
        ControlProperty p;
        int v[4];
    };
    static const Row rows[] = {
        {S::Close, C::Enabled, {0, 1, 1, -1}},
        {S::Delete, C::Visible, {1, 0, 0, -1}},
        {S::Save, C::Visible, {1, 0, 0, -1}},
        {S::Generate, C::Enabled, {0, 1, 1, -1}},
        {S::AsteroidColony, C::Enabled, {0, -1, -1, -1}},
        {S::Probe, C::Visible, {0, 1, 0, -1}},
        {S::ResetProbe, C::Visible, {0, -1, 0, -1}},
        {S::DeleteSystem, C::Enabled, {0, 1, 0, 1}},
        {S::Reveal, C::Enabled, {0, 1, 0, 1}},
        {S::Rename, C::Enabled, {0, 1, 0, 1}},
        {S::Notes, C::Enabled, {0, 1, 0, 1}},
        {S::SystemMap, C::Enabled, {0, 1, 0, 1}},
        {S::Timeline, C::Enabled, {0, 1, 0, 1}},
        {S::Print, C::Enabled, {0, 1, 0, 1}},
        {S::Items, C::Enabled, {0, 1, 0, 1}},
        {S::Location, C::Enabled, {0, 1, 0, 1}},
        {S::Galaxy, C::Enabled, {0, 1, 0, 1}},
        {S::SurveyOrders, C::Enabled, {0, 1, 0, 1}},
        {S::Survey, C::Enabled, {0, 1, 0, -1}},
        {S::SystemName, C::Visible, {1, 0, 0, -1}},
        {S::Systems, C::Visible, {0, 1, 1, -1}},
        {S::Explore, C::Visible, {0, -1, -1, -1}},
        {S::Enter, C::Visible, {0, -1, -1, -1}},
        {S::PrimaryPlanets, C::Visible, {-1, -1, 0, -1}},
        {S::CompanionPlanets, C::Visible, {-1, -1, 0, -1}},
        {S::WarpPoints, C::Visible, {-1, -1, 0, -1}},
        {S::Moons, C::Visible, {-1, -1, 0, -1}},
        {S::PrimaryType, C::Visible, {-1, -1, 0, -1}},
        {S::CompanionType, C::Visible, {-1, -1, 0, -1}},
        {S::CompanionRadian, C::Visible, {-1, -1, 0, -1}},
        {S::CompanionDistance, C::Visible, {-1, -1, 0, -1}},
        {S::DistanceLabel, C::Visible, {-1, -1, 0, -1}},
        {S::RadianLabel, C::Visible, {-1, -1, 0, -1}},
        {S::PrimaryLabel, C::Visible, {-1, -1, 0, -1}},
        {S::CompanionLabel, C::Visible, {-1, -1, 0, -1}},
        {S::WarpPointsLabel, C::Visible, {-1, -1, 0, -1}},
        {S::MoonsLabel, C::Visible, {-1, -1, 0, -1}},
        {S::OpenPlanet, C::Enabled, {0, 0, 0, 0}},
        {S::ICNChoice, C::Visible, {0, 1, 0, 1}},
        {S::Fleets, C::Visible, {0, 1, 0, 1}},
        {S::FleetsLabel, C::Visible, {0, 1, 0, 1}},
        {S::ICNLabel, C::Visible, {0, 1, 0, 1}},
        {S::PositionWarpPoint, C::Enabled, {0, 1, -1, 1}},
        {S::HideWarpPoint, C::Enabled, {0, 1, -1, 1}},
        {S::Depopulate, C::Enabled, {0, 1, -1, 1}},
        {S::OtherNames, C::Enabled, {0, 1, -1, 1}},
        {S::LocationPicture, C::Visible, {-1, 1, -1, -1}},
        {S::SystemInfo, C::Visible, {0, 1, 0, 1}},
    };
    std::vector<ControlSetting> out;
    for (const Row& r : rows)
        if (r.v[mode - 1] >= 0) out.push_back({r.control, r.p, r.v[mode - 1] == 1});
    return out;
}

std::vector<ControlSetting> controlVisibility(int starLayout, SystemLayout layout) {
    const int maxLayout = layout == SystemLayout::Small ? 2 : 3;
    if (starLayout < 0 || starLayout > maxLayout) return {};
    struct Row {
        SystemControl control;
        int v[4];
    };
    static const Row stars[] = {
        {S::PrimaryType, {0, 1, 1, 0}},   {S::CompanionType, {0, 0, 1, 0}},
        {S::CompanionDistance, {0, 0, 1, 0}},      {S::CompanionRadian, {0, 0, 1, 0}},
        {S::PrimaryPlanets, {0, 1, 1, 0}}, {S::CompanionPlanets, {0, 0, 1, 0}},
        {S::PrimaryLabel, {0, 1, 1, 0}},       {S::CompanionLabel, {0, 0, 1, 0}},
        {S::DistanceLabel, {0, 0, 1, 0}},      {S::RadianLabel, {0, 0, 1, 0}},
        {S::MoonsLabel, {0, 1, 1, 0}},         {S::Moons, {0, 1, 1, 0}},
    };
    static const Row system[] = {
        {S::PlanetPanel, {0, 1, 1, 0}},   {S::SystemInfo, {1, 1, 1, 0}}, {S::WarpPoints, {1, 1, 1, 0}},
        {S::WarpPointsLabel, {1, 1, 1, 0}},         {S::PositionWarpPoint, {1, 1, 1, 0}},     {S::LocationPicture, {1, 1, 1, 0}},
        {S::SystemType, {1, 1, 1, 0}}, {S::SystemID, {1, 1, 1, 0}},  {S::SystemIDLabel, {1, 1, 1, 0}},
        {S::DateDiscoveredLabel, {1, 1, 1, 0}},
    };
    std::vector<ControlSetting> out;
    for (const Row& r : stars) out.push_back({r.control, C::Visible, r.v[starLayout] == 1});
    if (layout == SystemLayout::Full)
        for (const Row& r : system) out.push_back({r.control, C::Visible, r.v[starLayout] == 1});
    return out;
}

std::vector<ControlSetting> allowUpdate() {
    return {{S::UpdatePlanet, C::Enabled, true}, {S::OpenPlanet, C::Enabled, true}, {S::PlanetNameLabel, C::Visible, true},
            {S::PopulationLabel, C::Visible, true},    {S::PlanetRaceLabel, C::Visible, true},   {S::PlanetPanel, C::Visible, true},
            {S::Population, C::Visible, true},    {S::PlanetName, C::Visible, true},   {S::PlanetRace, C::Visible, true}};
}

std::vector<ControlSetting> preventUpdate() {
    return {{S::PlanetNameLabel, C::Visible, false},    {S::PopulationLabel, C::Visible, false},    {S::PlanetRaceLabel, C::Visible, false},
            {S::PlanetPanel, C::Visible, false}, {S::Population, C::Visible, false},    {S::PlanetName, C::Visible, false},
            {S::PlanetRace, C::Visible, false},     {S::UpdatePlanet, C::Enabled, false}, {S::OpenPlanet, C::Enabled, false},
            {S::AsteroidColony, C::Enabled, false}};
}

// ---- Grids ----------------------------------------------------------------------------------------

const std::vector<std::string>& planetGridHeadings() {
    static const std::vector<std::string> h{"Name", "Environment", "Min Content", "Value", "Race", "Pop",
                                            "Type", "Dist",        "Rad",         "HI",    "Moons", "ID"};
    return h;
}

const std::vector<std::string>& moonGridHeadings() {
    static const std::vector<std::string> h{"Name", "Environment", "Min Content", "Value", "Race",
                                            "Population", "Type", "Dist", "Rad", "ID"};
    return h;
}

std::vector<std::string> warpPointGridHeadings(SystemLayout layout) {
    return {layout == SystemLayout::Full ? "Num" : "Name", "Type", "Cap", "Dist", "Rad", "Destination", "ID"};
}

const std::array<const char*, 6>& icnTexts() {
    static const std::array<const char*, 6> t{"No ICN",   "Partial - See Notes", "All WP to all WP",
                                              "Via Star", "WP-WP and via Star",  "DSB-com at all WPs (KZR)"};
    return t;
}

// ---- Openers' checks ------------------------------------------------------------------------------


SystemWindowLaunch prepareSystemWindowLaunch(SystemId systemID) {
    const int32_t race = viewer();
    if (race == 0) return {false, kSelectRaceFirst};
    if (!CheckForHI(RaceId(race))) return {false, kNoHomeworldInfo};
    SetRaceHIValues(RaceId(race));
    auto& w = windowValues();
    if (systemID.value() > 0) w.nLaunchSystemID = SystemId(systemID);
    const auto r = rows::find<row::Race>(dbVeltrane(), RaceId(race));
    if (!r) return {true, kRaceNotFoundLaunch};
    if (!w.nLaunchSystemID && r->SystemID.value() > 0) w.nLaunchSystemID = SystemId(r->SystemID.value());
    w.nRaceTechLevel = r->TechLevel;
    w.nRaceMaxSystem = r->MaxSystem;
    w.nRaceMinSystem = r->MinSystem;
    return {true, {}};
}

// ---- Location picture -----------------------------------------------------------------------------

std::vector<LocationDot> systemLocations(SystemId shownSystemID, double width, double height) {
    Database& db = dbVeltrane();
    const auto known = rows::select<row::RaceSysSurvey>(db, "WHERE RaceID = ? ORDER BY SystemID", {RaceId(viewer())});
    int32_t maxX = 0, maxY = 0;
    for (const row::RaceSysSurvey& k : known) {
        maxX = std::max(maxX, k.Xcor);
        maxY = std::max(maxY, k.Ycor);
    }
    // One scale serves both axes; an axis without extent leaves the other in charge, and with
    // neither there is no picture to draw.
    if (maxX <= 0 && maxY <= 0) return {};
    const double sx = maxX > 0 ? width * 0.92 / maxX : 0;
    const double sy = maxY > 0 ? height * 0.9 / maxY : 0;
    const double scale = sx > 0 && sy > 0 ? std::min(sx, sy) : std::max(sx, sy);
    const double offset = std::nearbyint(width * 0.04);
    std::vector<std::pair<RaceId, int32_t>> colours;
    for (const row::Race& r : rows::select<row::Race>(db, "WHERE GameID = ?", {currentGameId()}))
        colours.emplace_back(r.RaceID, r.Red + 256 * r.Green + 65536 * r.Blue);
    std::vector<LocationDot> dots;
    for (const row::RaceSysSurvey& k : known) {
        LocationDot d{k.SystemID, offset + scale * k.Xcor, scale * k.Ycor, -1, k.SystemID == shownSystemID};
        if (k.ControlRaceID.value() > 0)
            for (const auto& [race, colour] : colours)
                if (race == k.ControlRaceID) {
                    d.colour = colour;
                    break;
                }
        dots.push_back(d);
    }
    return dots;
}

// ---- The model ------------------------------------------------------------------------------------

SystemWindowModel::SystemWindowModel(SystemLayout layout) : gen(layout), shownRace(loggedOnRace()) {}

std::string SystemWindowModel::caption(const std::string& designed) const {
    std::string c = designed + ":    ";
    c += newRaceHome ? std::string("New Race") : loggedOnRaceTitle();
    c += "    Tolerances: ";
    const auto& hi = habitability().RaceHI;
    bool typeT = false;
    for (int i = 1; i <= 10; ++i) typeT = typeT || hi[i] == 1;
    if (typeT) {
        c += "Type T (Hab Indexes ";
        for (int i = 1; i <= 10; ++i)
            if (hi[i] == 1) c += std::to_string(i) + " ";
        c += ")";
    }
    if (hi[0] == 1) c += typeT ? " and ST Worlds" : " ST Worlds only";
    if (spaceMasterMode()) c += "      Spacemaster Viewing";
    return c;
}

void SystemWindowModel::setNewRaceTolerances(RaceId raceID) {
    if (raceID.real() && CheckForHI(raceID)) {
        SetRaceHIValues(raceID);
        return;
    }
    auto& h = habitability();
    for (int i = 0; i <= 10; ++i) h.RaceHI[i] = i >= 3 && i <= 7 ? 1 : 0;
    h.nHIMode = 1;
}

std::vector<ListEntry> SystemWindowModel::systemList() const {
    return listOf("SELECT s.SystemID AS id, r.Name AS text FROM System s JOIN RaceSysSurvey r ON r.SystemID = s.SystemID "
                  "WHERE s.GameID = ? AND r.RaceID = ? ORDER BY r.Name COLLATE NATURALSORT, s.SystemID",
                  {currentGameId(), shownRace});
}

int SystemWindowModel::takeSelectPosition(const std::vector<ListEntry>& systems) {
    int pos = -1;
    if (!state.sSelectSystemName.empty())
        for (size_t i = 0; i < systems.size(); ++i)
            if (systems[i].text == state.sSelectSystemName) pos = static_cast<int>(i);
    state.sSelectSystemName.clear();
    return pos;
}

SystemWindowModel::RaceLists SystemWindowModel::raceLists() const {
    RaceLists out;
    out.controlRaces.push_back({"No controlling race", 0});
    const bool full = layout() == SystemLayout::Full;
    for (const row::Race& r : rows::select<row::Race>(
             dbVeltrane(), std::string("WHERE GameID = ? AND \"Default\" = 0 ORDER BY ") + (full ? "RaceTitle" : "RaceName"),
             {currentGameId()}))
        out.controlRaces.push_back({r.RaceTitle, r.RaceID.value()});
    const auto names = listOf("SELECT RaceID AS id, RaceName AS text FROM Race WHERE GameID = ? AND \"Default\" = 0 "
                              "ORDER BY RaceName COLLATE NATURALSORT",
                              {currentGameId()});
    out.races.insert(out.races.end(), names.begin(), names.end());
    return out;
}

std::vector<ListEntry> SystemWindowModel::sectorList() const {
    std::vector<ListEntry> out{{"No Sector", 0}};
    const auto sectors = listOf("SELECT AdminCommandID AS id, ACDescription AS text FROM AdminCommand WHERE RaceID = ? "
                                "AND Sector <> 0 ORDER BY AdminCommandID",
                                {shownRace});
    out.insert(out.end(), sectors.begin(), sectors.end());
    return out;
}

int SystemWindowModel::storedICNStatus() const {
    Variant v = dbVeltrane().scalar("SELECT ICNStatus FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?",
                                    {shownRace, state.nSystemID});
    if (v.isEmpty() || v.isNull()) return -1;
    const int s = v.toLongOr(-1);
    return s >= 0 && s <= 5 ? s : -1;
}

SystemShown SystemWindowModel::show(SystemId systemID) {
    SystemShown out;
    Database& db = dbVeltrane();
    const auto sys = rows::first<row::System>(db, "WHERE SystemID = ? AND GameID = ?", {SystemId(systemID), currentGameId()});
    const row::SystemType* type = sys ? rules<row::SystemType>()->find(sys->SystemTypeID) : nullptr;
    if (!type) return out;
    out.SystemID = sys->SystemID;
    out.SystemNumber = sys->SystemNumber;
    out.SystemTypeName = type->SystemTypeName;
    out.StarsPossible = type->StarsPossible;
    auto& s = state;
    // An early exit leaves no system shown: commands must not act on the one shown before.
    auto refuse = [&](ShowOutcome why, const char* text) {
        s.nSystemID = {};
        s.nSystemNumber = 0;
        s.nSystemXcor = s.nSystemYcor = 0;
        s.bHWSurveyed = s.bNHWSurveyed = s.bAstSurveyed = false;
        s.bCHWSurveyed = s.bCNHWSurveyed = s.bCAstSurveyed = false;
        s.nWPSurveyLevel = 0;
        s.bProbed = false;
        s.bSystemListClick = false;
        s.bUpdatingDisplay = false;
        out.outcome = why;
        out.refusal = text;
        return out;
    };
    s.bSystemListClick = true;
    s.bUpdatingDisplay = true;
    const auto survey = rows::find<row::RaceSysSurvey>(db, shownRace, out.SystemID);
    if (!survey) return refuse(ShowOutcome::NoSurveyRecord, kNoSurveyRecord);
    const row::RaceSysSurvey& sv = *survey;
    out.notEntered = sv.NotEntered == 1;
    if (out.notEntered && !spaceMasterMode()) return refuse(ShowOutcome::NeverEntered, kNeverEntered);
    out.surveyFound = true;
    out.outcome = ShowOutcome::Shown;
    out.ICNStatus = sv.ICNStatus;
    out.SectorID = AdminCommandId(sv.SectorID);
    out.TurnDiscovered = sv.TurnDiscovered;
    out.ControlRaceID = sv.ControlRaceID;
    if (out.ControlRaceID.value() != 0) {
        Variant t = db.scalar("SELECT RaceTitle FROM Race WHERE RaceID = ?", {out.ControlRaceID});
        if (!t.isEmpty()) out.controlRaceTitle = t.toTextOr("");
    }
    s.bHWSurveyed = sv.HWPoints == 50;
    s.bNHWSurveyed = sv.NHWPoints == 50;
    s.bAstSurveyed = sv.AstPoints == 50;
    s.bCHWSurveyed = sv.CHWPoints == 50;
    s.bCNHWSurveyed = sv.CNHWPoints == 50;
    s.bCAstSurveyed = sv.CAstPoints == 50;
    if (sv.DetailedPoints == 200) {
        s.nWPSurveyLevel = 2;
        out.warpPointCaption = "Detailed warp point survey completed";
    } else if (sv.RoughPoints == 200) {
        s.nWPSurveyLevel = 1;
        out.warpPointCaption = "Rough warp point survey completed";
    } else {
        s.nWPSurveyLevel = 0;
        out.warpPointCaption = "No warp point survey";
    }
    s.bProbed = sv.Probe != 0;
    s.nSystemID = out.SystemID;
    s.nSystemNumber = out.SystemNumber;
    s.nSystemXcor = sv.Xcor;
    s.nSystemYcor = sv.Ycor;
    out.fleets = fleetList();
    out.warpPoints = warpPointRows(out.SystemID);
    s.nStarCount = out.StarsPossible == 1 || out.StarsPossible == 2 ? out.StarsPossible : 0;
    if (s.nStarCount > 0) {
        // The first stars (primary, then companion) of a type the rules know.
        const auto starTypes = rules<row::StarType>();
        for (const row::Star& st :
             rows::select<row::Star>(db, "WHERE SystemID = ? ORDER BY CompanionDist, StarID", {out.SystemID})) {
            const row::StarType* t = starTypes->find(st.StarTypeID);
            if (!t) continue;
            if (static_cast<int>(out.stars.size()) >= s.nStarCount) break;
            StarShown star;
            star.StarID = st.StarID;
            star.StarTypeName = t->StarTypeName;
            star.PlanetsPossible = t->PlanetsPossible == 1;
            star.CompanionDist = st.CompanionDist;
            star.CompanionRad = st.CompanionRad;
            out.stars.push_back(std::move(star));
        }
        for (size_t i = 0; i < out.stars.size(); ++i)
            if (out.stars[i].PlanetsPossible) planetRows(out.stars[i], i > 0);
    }
    s.bUpdatingDisplay = false;
    s.bSystemListClick = false;
    return out;
}

namespace {

// What a planet's or moon's row shows by: the star's (the companion's) surveys but the habitable
// one, which only planets show by.
BodyView bodyViewOf(const SystemWindowState& s, SystemLayout layout, bool companion) {
    BodyView v;
    v.layout = layout;
    v.companion = companion;
    v.probed = s.bProbed;
    v.nonHabitableSurveyed = companion ? s.bCNHWSurveyed : s.bNHWSurveyed;
    v.asteroidsSurveyed = companion ? s.bCAstSurveyed : s.bAstSurveyed;
    v.spaceMaster = spaceMasterMode();
    return v;
}

}  // namespace

void SystemWindowModel::planetRows(StarShown& star, bool companion) const {
    BodyView v = bodyViewOf(state, layout(), companion);
    v.habitableSurveyed = companion ? state.bCHWSurveyed : state.bHWSurveyed;
    v.actualPop = actualPop && layout() == SystemLayout::Full;
    const auto& hab = habitability();
    star.planets.clear();
    star.colours.clear();
    star.moonKeys.clear();
    for (const PlanetFacts& p : readPlanetFacts(star.StarID, shownRace)) {
        GridCells c = planetCells(p, v, hab.RaceHI, hab.nHIMode);
        star.planets.push_back(std::move(c.cells));
        star.colours.push_back(c.colour);
        star.moonKeys.push_back(moonListKey(p));
    }
}

MoonList SystemWindowModel::moonRows(PlanetId planetID, bool companion) const {
    BodyView v = bodyViewOf(state, layout(), companion);
    v.actualPop = actualPop;
    MoonList out;
    const bool rolls = layout() == SystemLayout::Full && !companion;
    for (const MoonFacts& m : readMoonFacts(planetID, shownRace)) {
        GridCells c = moonCells(m, v, rolls ? RollDice(1000) : 0);
        out.rows.push_back(std::move(c.cells));
        out.toolTips.push_back(std::move(c.toolTip));
    }
    return out;
}

std::vector<GridRow> SystemWindowModel::warpPointRows(SystemId systemID) const {
    std::vector<GridRow> rows;
    for (const WarpRow& w : warpRows(systemID, shownRace))
        rows.push_back({w.num, w.type, w.capacity, w.distance, w.radian, w.destination, NumberText(w.WarpPointID.value())});
    return rows;
}

std::vector<ListEntry> SystemWindowModel::fleetList() const {
    return listOf("SELECT FleetID AS id, FleetName AS text FROM Fleet WHERE RaceID = ? AND SystemID = ? "
                  "ORDER BY FleetName COLLATE NATURALSORT, FleetID",
                  {shownRace, state.nSystemID});
}

// ---- Side lists -----------------------------------------------------------------------------------

namespace {

bool hasSurveyRow(RaceId raceID, SystemId systemID) {
    return !dbVeltrane()
                .scalar("SELECT 1 FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {id(raceID.value()), id(systemID.value())})
                .isEmpty();
}

void storeColumn(const char* column, int32_t value, RaceId raceID, SystemId systemID) {
    // `column` comes from code only.
    dbVeltrane().execute(std::string("UPDATE RaceSysSurvey SET ") + column + " = ? WHERE RaceID = ? AND SystemID = ?",
                         {Variant(value), id(raceID.value()), id(systemID.value())});
}

}  // namespace

CommandRefusal SetControlRace::check() const {
    if (!hasSurveyRow(raceID, systemID)) return kNoSectorSurveyRow;
    return std::nullopt;
}

void SetControlRace::apply() { storeColumn("ControlRaceID", controlRaceID.value(), raceID, systemID); }

CommandRefusal SetSector::check() const {
    if (!hasSurveyRow(raceID, systemID)) return kNoSectorSurveyRow;
    return std::nullopt;
}

void SetSector::apply() { storeColumn("SectorID", sectorID.value(), raceID, systemID); }

CommandRefusal SetICNStatus::check() const {
    if (!hasSurveyRow(raceID, systemID)) return kNoSectorSurveyRow;
    return std::nullopt;
}

void SetICNStatus::apply() { storeColumn("ICNStatus", status, raceID, systemID); }

SystemWindowModel::ICNChoice SystemWindowModel::icnChoice(int status) const {
    ICNChoice out;
    const SystemId system = state.nSystemID;
    Database& db = dbVeltrane();
    auto held = [&](int expend) {
        return db.scalar("SELECT NumExpend FROM SystemItem WHERE RaceID = ? AND SystemID = ? AND ExpendID = ? "
                         "ORDER BY SystemItemID LIMIT 1",
                         {shownRace, system, Variant(expend)})
            .toLongOr(0);
    };
    const long dsbc = held(6), dsbncd = held(29);
    IcnFigures need;
    if (status >= 2 && status <= 4) {
        need = CalculateICN(SystemId(system), static_cast<IcnKind>(status - 1), shownRace);
        if (status == 2 && need.nICNCost == 0) {
            out.refusal = kOneWarpPointOnly;
            return out;
        }
    }
    if (dsbncd < need.nICNWarpPoints || dsbc < need.nICNBuoys) {
        std::string text = "There are insufficent communications buoys available in the system for this layout\r\n";
        text += "You require " + std::to_string(need.nICNBuoys) + " DSB-c and " + std::to_string(need.nICNWarpPoints) +
                " DSB-ncd.\r\n";
        text += "You have " + std::to_string(dsbc) + " DSB-c and " + std::to_string(dsbncd) + " DSB-ncd available.\r\n";
        if (layout() == SystemLayout::Full)
            text += "Cost of missing buoys: " +
                    std::to_string(missingBuoysCost(need.nICNBuoys, need.nICNWarpPoints, dsbc, dsbncd)) + " Mc\r\n";
        text += "Do you want to change the ICN status of the system anyway?";
        out.question = text;
    }
    return out;
}

// ---- Notes ----------------------------------------------------------------------------------------

std::string SystemWindowModel::openNotes(SystemId systemID) {
    std::string text;
    runAction("SystemNotes Form Load", [&] {
        Database& db = dbVeltrane();
        Variant v = db.scalar("SELECT Notes FROM SystemNotes WHERE RaceID = ? AND SystemID = ?",
                              {shownRace, id(systemID.value())});
        if (v.isEmpty())
            db.execute("INSERT INTO SystemNotes (RaceID, SystemID) VALUES (?, ?)", {shownRace, id(systemID.value())});
        else
            text = v.toTextOr("");
    });
    return text;
}

std::string SystemWindowModel::notesOf(SystemId systemID) {
    std::string text = "No notes";
    runAction("cboSystems_Click", [&] {
        Database& db = dbVeltrane();
        Variant v = db.scalar("SELECT Notes FROM SystemNotes WHERE RaceID = ? AND SystemID = ?",
                              {shownRace, id(systemID.value())});
        if (v.isEmpty())
            db.execute("INSERT INTO SystemNotes (RaceID, SystemID, Notes) VALUES (?, ?, 'No notes')",
                       {shownRace, id(systemID.value())});
        else
            text = v.toTextOr("");
    });
    return text;
}

CommandRefusal SaveSystemNotes::check() const {
    if (dbVeltrane().scalar("SELECT 1 FROM SystemNotes WHERE RaceID = ? AND SystemID = ?", {id(raceID.value()), id(systemID.value())}).isEmpty())
        return std::string(kNoSystemNotes);
    return std::nullopt;
}

void SaveSystemNotes::apply() {
    dbVeltrane().execute("UPDATE SystemNotes SET Notes = ? WHERE RaceID = ? AND SystemID = ?",
                         {Variant(text), id(raceID.value()), id(systemID.value())});
}

// ---- Print-out ------------------------------------------------------------------------------------

std::vector<PrintLine> SystemWindowModel::printOut(
    const PrintSource& src, bool withMoons, const std::function<std::vector<GridRow>(int row, bool companion)>& moons) {
    if (src.selectedSystem < 0) return {};
    const bool full = layout() == SystemLayout::Full;
    std::vector<PrintLine> out;
    auto empty = [&](bool bold) { out.push_back({bold, 12, 0, {}}); };
    out.push_back({true, 15, 1000,
                   {{1, src.systemName + "  (System " + src.systemNumber + ")    Viewed by " +
                            loggedOnRaceTitle()}}});
    empty(true);
    out.push_back({true, 12, 0, {{1, "Primary: " + src.primaryType}}});
    empty(true);
    auto table = [&](const std::vector<GridRow>& rows, bool companion) {
        PrintLine head{true, 12, 0, {{1, "Name"}}};
        // "Dist" and "Radian" stand over their own figures (at 90 and 99 the distances stood
        // under "Radian" and the radians had no heading).
        const std::vector<int> headTabs = full ? std::vector<int>{23, 38, 54, 65, 76, 97, 109}
                                               : std::vector<int>{23, 38, 53, 64, 78};
        const std::vector<std::string> headTexts{"Environment", "Min Content", "Value", "Race",
                                                 "Population",  "Dist",        "Radian"};
        for (size_t i = 0; i < headTabs.size(); ++i) head.cells.push_back({headTabs[i], headTexts[i]});
        out.push_back(head);
        const std::vector<int> cols = full ? std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8} : std::vector<int>{0, 1, 2, 3, 4, 5};
        const std::vector<int> tabs{1, 25, 42, 57, 69, 85, 97, 109};
        auto cell = [](const GridRow& r, int c) { return c < static_cast<int>(r.size()) ? r[c] : std::string(); };
        for (size_t i = 0; i < rows.size(); ++i) {
            const GridRow& r = rows[i];
            if (cell(r, 0).empty()) break;
            PrintLine line;
            for (size_t c = 0; c < cols.size(); ++c) line.cells.push_back({tabs[c], cell(r, cols[c])});
            out.push_back(line);
            const double count = LeadingNumber(cell(r, 10));
            if (!withMoons || count <= 0) continue;
            const std::vector<GridRow> ms = moons(static_cast<int>(i) + 1, companion);
            for (int m = 0; m < count && m < static_cast<int>(ms.size()); ++m) {
                if (cell(ms[m], 0).empty()) break;
                PrintLine ml;
                std::vector<int> mtabs{5, 25, 42, 57, 69, 85, 97, 109};
                for (size_t c = 0; c < cols.size(); ++c) ml.cells.push_back({mtabs[c], cell(ms[m], cols[c])});
                out.push_back(ml);
            }
        }
    };
    if (src.primaryGridVisible) table(src.primaryRows, false);
    empty(false);
    if (src.companionVisible) {
        out.push_back({true, 12, 0,
                       {{1, "Companion: " + src.companionType + "      Distance: " + src.companionDist +
                                "     Radian: " + src.companionRad}}});
        empty(false);
        if (src.companionGridVisible) table(src.companionRows, true);
    }
    empty(false);
    out.push_back({true, 12, 0, {{1, "Warp Points"}}});
    out.push_back({true, 12, 0, {{1, "Number"}, {12, "Type"}, {20, "Capacity"}, {30, "Distance"}, {41, "Radian"},
                                 {51, "Destination"}}});
    for (size_t i = 0; i < src.warpPoints.size(); ++i) {
        const GridRow& r = src.warpPoints[i];
        if (r.empty() || r[0].empty()) break;
        PrintLine line;
        const int tabs[] = {4, 14, 24, 36, 46, 56};
        for (int c = 0; c < 6; ++c) line.cells.push_back({tabs[c], c < static_cast<int>(r.size()) ? r[c] : ""});
        out.push_back(line);
    }
    return out;
}

// ---- Generation commands ---------------------------------------------------------------------------

void SystemWindowModel::prepareRun() {
    gen.shown = {state.nSystemID, state.nSystemNumber, state.nSystemXcor, state.nSystemYcor};
    gen.rulesLoaded = false;
}

}  // namespace vt
