#include "fleets/fleetdata.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "core/databases.h"
#include "core/natural.h"
#include "core/db/rows.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/natural.h"
#include "core/rules/catalogue.h"
#include "core/rules/expendabletech.h"
#include "core/textlog.h"
#include "row/Commander.h"
#include "core/lookups.h"
#include "row/CrewGrade.h"
#include "row/Datagroups.h"
#include "row/Fleet.h"
#include "row/HullType.h"
#include "row/ReadinessState.h"
#include "row/Race.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "economy/monthsteps.h"
#include "supply/controlsheet.h"
#include "supply/network.h"

namespace vt::fleets {

void fleetPlace(NamedRows& rows, FleetId fleetID, SystemId place) {
    const bool standsThere = place.real() && fleetID.real() &&
                             dbVeltrane().scalar("SELECT SystemID FROM Fleet WHERE FleetID = ?", {fleetID}).toLongOr(0) == place.value();
    if (standsThere) rows.named(place);
    else rows.known(place);
}

namespace {

// A list line: its text and the id it stands for, selected AS text and AS id.
struct EntryRow {
    std::string text;
    int32_t id{};
    VT_COLUMNS(EntryRow, text, id)
};

std::vector<ListEntry> entries(std::string_view sql, const Params& ps) {
    std::vector<ListEntry> out;
    for (const EntryRow& e : rows::query<EntryRow>(dbVeltrane(), sql, ps)) out.push_back({e.text, e.id});
    return out;
}

struct NamedRow {
    std::string text;
    int32_t id{};
    int32_t unnamed{};
    VT_COLUMNS(NamedRow, text, id, unnamed)
};

// The rows (text, id, and whether the name is missing) in the order of "ORDER BY name COLLATE
// NATURALSORT, id": sorted here, since the database's sorter calling the collation took longer
// than reading the rows for a race's thousand fleets or systems.
std::vector<ListEntry> naturallySorted(std::string_view sql, const Params& ps) {
    auto rows = rows::query<NamedRow>(dbVeltrane(), sql, ps);
    std::vector<NamedRow*> order;
    order.reserve(rows.size());
    for (NamedRow& r : rows) order.push_back(&r);
    std::sort(order.begin(), order.end(), [](const NamedRow* a, const NamedRow* b) {
        if (a->unnamed != b->unnamed) return a->unnamed > b->unnamed;  // missing names first, as NULLs sort
        if (const int c = naturalCompare(a->text, b->text); c != 0) return c < 0;
        return a->id < b->id;
    });
    std::vector<ListEntry> out;
    out.reserve(rows.size());
    for (NamedRow* r : order) out.push_back({std::move(r->text), r->id});
    return out;
}

}  // namespace

std::vector<ListEntry> raceEntries(GameId gameID) {
    return entries("SELECT RaceTitle AS text, RaceID AS id FROM Race WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceTitle COLLATE NATURALSORT", {gameID});
}

ImportanceFilter readImportanceFilter(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    ImportanceFilter f;
    const auto race = rows::find<row::Race>(dbVeltrane(), raceID);
    if (!race) {
        f.type = -1;
        return f;
    }
    f.type = race->FleetSortType;
    f.value = race->FleetSortValue;
    return f;
}

std::vector<ListEntry> fleetEntries(const RaceAccess& access, RaceId raceID, bool* raceFound) {
    access.require(raceID);
    ImportanceFilter f = readImportanceFilter(access, raceID);
    if (raceFound) *raceFound = f.type != -1;
    if (f.type == -1) return {};
    // The filter value counts as a whole number, halves to the even neighbour.
    const double v = std::nearbyint(f.value);
    std::string cond;
    switch (f.type) {
        case 1: cond = " AND Importance <= ?"; break;
        case 2: cond = " AND Importance = ?"; break;
        case 3: cond = " AND Importance >= ?"; break;
        default: break;
    }
    Params ps{raceID};
    if (!cond.empty()) ps.push_back(v);
    return naturallySorted("SELECT FleetName AS text, FleetID AS id, FleetName IS NULL AS unnamed FROM Fleet WHERE RaceID = ?" + cond, ps);
}

std::vector<ListEntry> readinessEntries() {
    std::vector<ListEntry> out;
    for (const row::ReadinessState& r : *rules<row::ReadinessState>()) out.push_back({r.ReadinessState_, r.ReadinessID.value()});
    return out;
}

std::vector<ListEntry> systemEntries(const RaceAccess& access, GameId gameID, RaceId raceID) {
    access.require(raceID);
    return naturallySorted(
        "SELECT r.Name AS text, s.SystemID AS id, r.Name IS NULL AS unnamed FROM System s JOIN RaceSysSurvey r ON r.SystemID = s.SystemID"
        " WHERE s.GameID = ? AND r.RaceID = ?",
        {gameID, raceID});
}

std::vector<ListEntry> adminCommandEntries(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    return entries("SELECT ACDescription AS text, AdminCommandID AS id FROM AdminCommand WHERE RaceID = ? ORDER BY ACDescription, AdminCommandID",
                   {raceID});
}

std::string filterCaption(int type) {
    switch (type) {
        case 1: return "=<";
        case 2: return "=";
        case 3: return "=>";
        default: return {};
    }
}

std::string filterTooltip(int type, bool onRaceChoice) {
    const char* relation = type == 1 ? "less than or equal to" : type == 2 ? "equal to" : type == 3 ? "greater than or equal to" : nullptr;
    if (!relation) return {};
    if (onRaceChoice) return std::string("Importance ") + relation + " number to the right of this button";
    return std::string("Display fleets with an Importance Level number ") + relation + " the number to the right of this button";
}

int nextFilterType(const std::string& caption) {
    if (caption == "=<") return 2;
    if (caption == "=") return 3;
    return 1;
}

FleetRow loadFleet(FleetId fleetID) {
    if (auto f = rows::find<row::Fleet>(dbVeltrane(), fleetID)) {
        f->History = loggedText(dbVeltrane(), TextLog::FleetHistory, fleetID.value(), f->History);
        return *f;
    }
    FleetRow none;
    none.FleetName.clear();
    none.Orders.clear();
    none.ReadinessID = ReadinessId();
    return none;
}

FleetCommander fleetCommander(FleetId fleetID) {
    FleetCommander c;
    const auto row = rows::first<row::Commander>(dbVeltrane(), "WHERE FleetID = ? AND DatagroupID = 0 ORDER BY CommanderID",
                                                 {fleetID});
    if (row) {
        c.CommanderID = row->CommanderID;
        c.GradeID = row->GradeID;
        c.Name = row->Name;
    }
    return c;
}

std::string shipyardStatus(ShipId shipID) {
    Variant t = dbVeltrane().scalar("SELECT TaskTypeID FROM ShipyardTask WHERE ShipID = ? ORDER BY TaskID LIMIT 1", {shipID});
    switch (t.toLongOr(0)) {
        case 4: return " - under repair";
        case 5:
        case 6: return " - assembly underway";
        case 7: return " - refitting";
        case 8: return " - reactivating";
        default: return {};
    }
}

FleetShips readFleetShips(FleetId fleetID) {
    return rows::join<row::Ship, row::ShipClass>(
        dbVeltrane(),
        "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID WHERE Ship.FleetID = ?"
        " ORDER BY ShipClass.HullSpaces DESC, ShipClass.ShipClassID DESC, Ship.ShipName COLLATE NATURALSORT, Ship.ShipID",
        {fleetID});
}

namespace {

// The flagship marks of a fleet's ships: ship -> fleet or datagroup name of the first commander
// of the race (by id) that has it as flagship. A datagroup whose row is gone gives no mark. Only
// the commanders of the fleet's ships are read, not every commander of the race.
std::map<long, std::string> flagshipMarks(RaceId raceID, FleetId fleetID) {
    std::map<long, std::string> marks;
    std::set<long> seen;
    for (const auto& [c, fleet, group] : rows::join<row::Commander, row::Fleet, row::Datagroups>(
             dbVeltrane(),
             "Commander JOIN Fleet ON Fleet.FleetID = Commander.FleetID"
             " LEFT JOIN Datagroups ON Datagroups.DatagroupID = Commander.DatagroupID"
             " WHERE Commander.RaceID = ? AND Commander.FlagshipID IN (SELECT ShipID FROM Ship WHERE FleetID = ?)"
             " ORDER BY Commander.CommanderID",
             {raceID, fleetID})) {
        const long ship = c.FlagshipID;
        if (!seen.insert(ship).second) continue;
        if (!c.DatagroupID)
            marks[ship] = fleet.FleetName;
        else if (group.DatagroupID)
            marks[ship] = group.DatagroupName;
    }
    return marks;
}


std::string hullAbbr(HullTypeId hull) {
    const row::HullType* h = rules<row::HullType>()->find(hull);
    return h ? h->HullAbbr : std::string();
}

std::string crewGrade(CrewGradeId grade) { return GetGradeFromGradeID(grade); }

bool damaged(const row::Ship& s, const row::ShipClass& c) { return supply::sheetShowsDamage(s.CurrentControl, c.DesignCode); }

void listFleet(RaceId raceID, FleetId fleetID, const FleetShips& ships, bool own, long commanderGradeID, const ShipListOptions& o,
               ShipListing& out) {
    const auto marks = flagshipMarks(raceID, fleetID);
    for (const auto& [s, c] : ships) {
        const long id = s.ShipID.value();
        std::string line = hullAbbr(c.HullTypeID) + " " + s.ShipName + "  (" + c.ClassName;
        line += o.showGrade ? " class) - " + crewGrade(s.CrewGradeID) : std::string(" class) ");
        if (s.Destroyed)
            line += " - Destroyed";
        else if (damaged(s, c))
            line += " - Damaged";
        if (auto m = marks.find(id); m != marks.end()) line += " - Flagship of " + m->second;
        if (s.Transit) line += " - In Transit";
        if (s.Shakedown) line += " - On Shakedown";
        const std::string yard = shipyardStatus(s.ShipID);
        if (own && !yard.empty()) out.shipyard.push_back({s.ShipID, line + yard, false});
        if (o.showShipyard) line += yard;
        out.ships.push_back({s.ShipID, line, false});
        if (own && s.CrewGradeID.value() < commanderGradeID - 1)
            out.drill.push_back({s.ShipID, line, s.CrewGradeAdvanceID.value() == 3});
        if (!s.Destroyed) {
            out.maintenance += c.MaintenanceCost;
            if (c.SurveyCapable > 0) {
                out.wpSurvey += c.SurveyCapable;
                out.bodySurvey += c.BodySurveyCapable;
            }
        }
    }
}

void listBelow(RaceId raceID, FleetId fleetID, long commanderGradeID, const ShipListOptions& o, std::set<FleetId>& visited,
               ShipListing& out) {
    std::vector<FleetId> below;
    for (const row::Fleet& f : rows::select<row::Fleet>(dbVeltrane(), "WHERE HigherFleetID = ? AND HigherFleetID <> 0 ORDER BY FleetID",
                                                        {fleetID}))
        below.push_back(f.FleetID);
    for (FleetId f : below) {
        if (!visited.insert(f).second) {
            out.cycleMessage = "The fleet hierarchy loops back on itself; fleets already listed are not listed again";
            continue;
        }
        listFleet(raceID, f, readFleetShips(f), false, commanderGradeID, o, out);
        listBelow(raceID, f, commanderGradeID, o, visited, out);
    }
}

}  // namespace

ShipListing listShips(const RaceAccess& access, RaceId raceID, FleetId fleetID, long commanderGradeID, const ShipListOptions& o) {
    access.require(raceID);
    ShipListing out;
    out.own = readFleetShips(fleetID);
    listFleet(raceID, fleetID, out.own, true, commanderGradeID, o, out);
    if (o.subordinates) {
        std::set<FleetId> visited{fleetID};
        listBelow(raceID, fleetID, commanderGradeID, o, visited, out);
    }
    return out;
}

std::vector<ShipLine> listOtherShips(FleetId fleetID, const ShipListOptions& o) {
    std::vector<ShipLine> out;
    for (const auto& [s, c] : readFleetShips(fleetID)) {
        std::string line = s.ShipName + "  (" + c.ClassName;
        line += o.showGrade ? " class) - " + crewGrade(s.CrewGradeID) : std::string(" class) ");
        if (damaged(s, c)) line += " - Damaged";
        if (s.Transit) line += " - In Transit";
        if (s.Shakedown) line += " - On Shakedown";
        if (o.showShipyard) line += shipyardStatus(s.ShipID);
        out.push_back({s.ShipID, line, false});
    }
    return out;
}

double fleetMaintenance(double shipSum, ReadinessId readinessID) {
    return economy::shownFleetMaintenance(shipSum, readinessID.value());
}

SupplyBox systemSupplyBox(const RaceAccess& access, RaceId raceID, SystemId systemID, double maintenance, bool supplyRules) {
    access.require(raceID);
    SupplyBox box;
    box.text = FixedText(supply::GetSystemSupplyStatus(raceID, systemID), 1);
    double shown = 0;
    parseNumber(box.text, shown);
    box.shortfall = supplyRules && shown < maintenance;
    return box;
}

std::string organisationText(FleetId fleetID) {
    static const char* kOrgFrom =
        "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID JOIN ShipDesign ON ShipDesign.ShipDesignID = ShipClass.DesignID";
    const auto hulls = rules<row::HullType>();
    std::string out;
    auto shipLines = [&](std::string_view where, const Params& ps, const char* heading) {
        // Largest hulls first, then by name; a ship whose hull type has no row is left out.
        std::vector<std::pair<const row::HullType*, row::Ship>> lines;
        for (auto& [ship, design] : rows::join<row::Ship, row::ShipDesign>(dbVeltrane(), std::string(kOrgFrom) + std::string(where), ps))
            if (const row::HullType* hull = hulls->find(design.HullTypeID)) lines.emplace_back(hull, std::move(ship));
        std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
            if (a.first->HullSpaces != b.first->HullSpaces) return a.first->HullSpaces > b.first->HullSpaces;
            if (const int c = naturalCompare(a.second.ShipName, b.second.ShipName)) return c < 0;
            return a.second.ShipID < b.second.ShipID;
        });
        std::string block;
        int n = 0;
        for (const auto& [hull, ship] : lines) {
            block += hull->HullAbbr + " " + ship.ShipName + "\r\n";
            ++n;
        }
        if (heading && n > 0) out += std::string(heading) + "\r\n";
        out += block;
    };
    for (const row::Datagroups& g :
         rows::select<row::Datagroups>(dbVeltrane(), "WHERE FleetID = ? ORDER BY DatagroupName COLLATE NATURALSORT, DatagroupID", {fleetID})) {
        out += g.DatagroupName + "\r\n";
        shipLines(" WHERE Ship.DatagroupID = ? AND Ship.DatagroupID <> 0", {g.DatagroupID}, nullptr);
        out += "\r\n";
    }
    shipLines(" WHERE Ship.FleetID = ? AND Ship.DatagroupID = 0", {fleetID}, kNoDatagroup);
    return out;
}

}  // namespace vt::fleets

namespace vt::fleets {

namespace {

struct CarriedRow {
    ShipId ShipID;
    int32_t N{};
    ExpendId ExpendID;
    VT_COLUMNS(CarriedRow, ShipID, N, ExpendID)
};

struct ExpendOnly {
    ExpendId ExpendID;
    VT_COLUMNS(ExpendOnly, ExpendID)
};

struct SummaryRow {
    int32_t n{};
    ExpendId ExpendID;
    VT_COLUMNS(SummaryRow, n, ExpendID)
};

}  // namespace

TreeNode fleetTree(FleetId fleetID) {
    const FleetRow f = loadFleet(fleetID);
    if (!f.FleetID) return {};
    return fleetTree(f, readFleetShips(fleetID));
}

TreeNode fleetTree(const FleetRow& f, const FleetShips& ships) {
    TreeNode root;
    if (!f.FleetID) return root;
    const FleetId fleetID = f.FleetID;
    root.text = f.FleetName + (f.ReadinessID == ReadinessId(1) ? " -  M/B" : "");
    root.tag = "F" + std::to_string(f.FleetID.value());
    // What the fleet's ships carry, read once for the whole fleet.
    // What each ship carries, by the name of its tech system; an item without its rules rows is
    // left out. Small craft are in name order, cargo in the order it was loaded.
    const ExpendableTech tech;
    auto readCarried = [&](const char* sql, bool byName) {
        std::vector<std::pair<CarriedRow, const std::string*>> found;
        for (const CarriedRow& c : rows::query<CarriedRow>(dbVeltrane(), sql, {fleetID}))
            if (const row::TechSystem* t = tech.find(c.ExpendID)) found.emplace_back(c, &t->Name);
        if (byName)
            std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
                if (a.first.ShipID != b.first.ShipID) return a.first.ShipID < b.first.ShipID;
                return naturalCompare(*a.second, *b.second) < 0;
            });
        std::map<long, std::vector<TreeNode>> out;
        for (const auto& [c, name] : found)
            out[c.ShipID.value()].push_back({std::to_string(c.N) + "x " + *name, "X" + std::to_string(c.ShipID.value()), {}});
        return out;
    };
    auto craft = readCarried(
        "SELECT sc.ShipID, sc.Number AS N, sc.ExpendID FROM ShipSC sc"
        " WHERE sc.ShipID IN (SELECT ShipID FROM Ship WHERE FleetID = ?) ORDER BY sc.ShipID, sc.ShipSCID", true);
    auto cargo = readCarried(
        "SELECT i.ShipID, i.NumExpend AS N, i.ExpendID FROM ShipItem i"
        " WHERE i.ShipID IN (SELECT ShipID FROM Ship WHERE FleetID = ?) ORDER BY i.ShipID, i.ShipItemID", false);
    TreeNode* cls = nullptr;
    std::string className;
    long count = 0;
    auto closeClass = [&] {
        if (cls) cls->text = std::to_string(count) + "x " + className;
    };
    for (const auto& [s, c] : ships) {
        // Ships of one class name in a row share a node, tagged with the first class.
        if (!cls || c.ClassName != className) {
            closeClass();
            className = c.ClassName;
            count = 0;
            root.children.push_back({className, "C" + std::to_string(c.ShipClassID.value()), {}});
            cls = &root.children.back();
        }
        const long id = s.ShipID.value();
        TreeNode ship{s.ShipName + " - " + crewGrade(s.CrewGradeID) + (s.Transit ? " - In Transit" : ""), "S" + std::to_string(id), {}};
        const bool carriesCraft = c.XOG || c.HangarBays > 0 || c.BoatBayPoints > 0;
        if (carriesCraft)
            if (auto carried = craft.find(id); carried != craft.end()) ship.children = carried->second;
        if (c.AvailableHolds > 0)
            if (auto carried = cargo.find(id); carried != cargo.end())
                ship.children.insert(ship.children.end(), carried->second.begin(), carried->second.end());
        cls->children.push_back(std::move(ship));
        ++count;
    }
    closeClass();
    return root;
}

std::map<ShipId, int> shipSpeeds(const std::vector<ShipId>& shipIDs) {
    std::map<ShipId, int> out;
    for (const auto& [ship, speed] : supply::shipSpeeds(shipIDs)) out[ship] = speed;
    return out;
}

int speedBoxValue(const std::string& text) {
    double v = 0;
    if (!ReadLeadingNumber(text, v) || !std::isfinite(v)) return 0;
    v = std::nearbyint(std::clamp(v, -1e9, 1e9));
    return static_cast<int>(v);
}

bool speedMatches(int compare, int speed, int wanted) {
    switch (compare) {
        case 0: return speed > wanted;
        case 1: return speed == wanted;
        case 2: return speed < wanted;
        default: return false;
    }
}

namespace {

// One section of the fleet summary: a line per expendable with its count summed; the last line
// ends with `ending` and is left out when its count is 0.
std::string summarySection(const char* table, const char* count, FleetId fleetID, const char* heading, const char* none,
                           const char* ending) {
    const ExpendableTech tech;
    std::vector<std::pair<long, std::string>> kinds;
    for (const SummaryRow& k : rows::query<SummaryRow>(
             dbVeltrane(),
             std::string("SELECT SUM(x.") + count + ") AS n, x.ExpendID FROM Ship s JOIN " + table +
                 " x ON x.ShipID = s.ShipID WHERE s.FleetID = ? GROUP BY x.ExpendID ORDER BY x.ExpendID",
             {fleetID}))
        if (const row::TechSystem* t = tech.find(k.ExpendID)) kinds.emplace_back(k.n, t->Name);
    if (kinds.empty()) return none;
    std::string out = std::string(heading) + "\r\n";
    for (size_t i = 0; i + 1 < kinds.size(); ++i) out += std::to_string(kinds[i].first) + "x " + kinds[i].second + "\r\n";
    if (kinds.back().first > 0) out += std::to_string(kinds.back().first) + "x " + kinds.back().second + ending;
    return out;
}

}  // namespace

std::string ShowFleetSC(FleetId fleetID) {
    return summarySection("ShipSC", "Number", fleetID, "Small Craft", "No Small Craft\r\n\r\n", "\r\n\r\n") +
           summarySection("ShipItem", "NumExpend", fleetID, "Cargo", "No Cargo\r\n", "\r\n");
}

std::vector<ListEntry> ListFleetSC(FleetId fleetID) {
    const ExpendableTech tech;
    std::vector<ListEntry> out;
    for (const ExpendOnly& x : rows::query<ExpendOnly>(
             dbVeltrane(), "SELECT DISTINCT x.ExpendID FROM Ship s JOIN ShipSC x ON x.ShipID = s.ShipID WHERE s.FleetID = ? ORDER BY x.ExpendID",
             {fleetID}))
        if (const row::TechSystem* t = tech.find(x.ExpendID)) out.push_back({t->Name, x.ExpendID.value()});
    return out;
}

}  // namespace vt::fleets
