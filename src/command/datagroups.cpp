#include "command/datagroups.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "fleets/organise.h"
#include "row/Commander.h"
#include "row/CrewGrade.h"
#include "row/DamagedComponent.h"
#include "row/Datagroups.h"
#include "row/DesignCompOrder.h"
#include "row/Fleet.h"
#include "row/NumOrder.h"
#include "row/Ranks.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/TechSystem.h"

namespace vt::command {

namespace {

using vt::shorthand::db;

// The tech systems that carry datalink and command datalink.
constexpr int32_t kDatalinks[] = {48, 462, 467};
constexpr int32_t kCommandDatalinks[] = {140, 141, 465, 466};
constexpr int32_t kWeaponTypeCounted = 6;

std::string shipText(const row::Ship& s, const row::ShipClass& c, bool withGrade, const std::string& grade) {
    return s.ShipName + "  (" + c.ClassName + (withGrade ? " class) - " + grade : std::string(" class) "));
}

std::vector<Entry> shipEntries(const std::string& where, const Params& ps, bool withGrade) {
    auto grades = rules<row::CrewGrade>();
    std::vector<Entry> out;
    for (const auto& [s, c] :
         rows::join<row::Ship, row::ShipClass>(db(), "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID " + where, ps)) {
        const row::CrewGrade* g = grades->find(s.CrewGradeID);
        if (!g) continue;  // a ship without its grade row is in neither list
        out.push_back({shipText(s, c, withGrade, g->CrewGrade_), s.ShipID.value()});
    }
    return out;
}

// Relieves every commander of the datagroups the select names: they leave the fleet as well.
void relieveCommandersOf(const std::string& datagroupSelect, const Params& ps) {
    db().execute("UPDATE Commander SET FleetID = 0, DatagroupID = 0 WHERE DatagroupID <> 0 AND DatagroupID IN (" +
                     datagroupSelect + ")",
                 ps);
}

// Frees the datagroups' ships (whatever their fleet) and removes the datagroups.
void removeDatagroups(const std::string& datagroupSelect, const Params& ps) {
    relieveCommandersOf(datagroupSelect, ps);
    removal::removeOrRaise(db(), "Datagroups", datagroupSelect, ps, "these datagroups");
}

}  // namespace

std::vector<Entry> datagroupFleets(const RaceAccess& access, RaceId raceID) {
    requireRace(access, raceID);
    std::vector<Entry> out;
    for (const row::Fleet& f : rows::select<row::Fleet>(db(), "WHERE RaceID = ? ORDER BY FleetName COLLATE NATURALSORT, FleetID", {raceID}))
        out.push_back({f.FleetName, f.FleetID.value()});
    return out;
}

std::vector<Entry> fleetDatagroups(const RaceAccess& access, FleetId fleetID) {
    requireOwner(access, fleetID);
    std::vector<Entry> out;
    for (const row::Datagroups& d : rows::select<row::Datagroups>(db(), "WHERE FleetID = ? ORDER BY DatagroupID", {fleetID}))
        out.push_back({d.DatagroupName, d.DatagroupID.value()});
    return out;
}

std::string datagroupShortName(const RaceAccess& access, DatagroupId datagroupID) {
    requireOwner(access, datagroupID);
    auto d = rows::find<row::Datagroups>(db(), datagroupID);
    return d ? d->ShortName : std::string();
}

std::vector<Entry> unassignedShips(const RaceAccess& access, FleetId fleetID, bool withGrade) {
    requireOwner(access, fleetID);
    if (fleetID.value() <= 0) return {};
    auto out = shipEntries("WHERE Ship.FleetID = ? AND Ship.DatagroupID = 0 AND Ship.Destroyed = 0", {fleetID}, withGrade);
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.text < b.text; });
    return out;
}

std::vector<Entry> datagroupShips(const RaceAccess& access, DatagroupId datagroupID, bool withGrade) {
    requireOwner(access, datagroupID);
    if (datagroupID.value() <= 0) return {};
    return shipEntries("WHERE Ship.DatagroupID = ? AND Ship.DatagroupID <> 0 AND Ship.Destroyed = 0 ORDER BY Ship.ShipID", {datagroupID}, withGrade);
}

std::optional<Entry> datagroupCommander(const RaceAccess& access, DatagroupId datagroupID) {
    requireOwner(access, datagroupID);
    if (datagroupID.value() <= 0) return std::nullopt;
    auto ordinals = rules<row::NumOrder>();
    auto grades = rules<row::CrewGrade>();
    for (const auto& [c, r] : rows::join<row::Commander, row::Ranks>(
             db(), "Commander JOIN Ranks ON Ranks.RankID = Commander.RankID WHERE Commander.DatagroupID = ? AND Commander.DatagroupID <> 0"
                   " ORDER BY Commander.CommanderID",
             {datagroupID})) {
        const row::NumOrder* n = ordinals->find(c.Seniority);
        const row::CrewGrade* g = grades->find(CrewGradeId(c.GradeID));
        if (!n || !g) continue;
        return Entry{n->Full + " " + r.RankName + " " + c.Name + " (" + g->CrewGrade_ + ")", c.CommanderID.value()};
    }
    return std::nullopt;
}

int32_t fleetDatagroupCount(FleetId fleetID) {
    auto f = rows::find<row::Fleet>(db(), fleetID);
    return f ? f->TotalDatagroups : 0;
}

std::string numberedLongName(int n) { return n <= 9 ? "Datagroup 0" + std::to_string(n) : "Datagroup " + std::to_string(n); }
std::string numberedShortName(int n) { return n <= 9 ? "DG 0" + std::to_string(n) : "DG " + std::to_string(n); }

int32_t addDatagroup(FleetId fleetID, const std::string& name, int32_t hullSize) {
    auto f = rows::find<row::Fleet>(db(), fleetID);
    if (!f || fleetID.value() <= 0) return 0;  // a datagroup belongs to a fleet that exists
    const int n = ++f->TotalDatagroups;
    rows::update(db(), *f, &row::Fleet::TotalDatagroups);
    row::Datagroups d;
    d.FleetID = fleetID;
    d.HullSize = hullSize;
    d.DatagroupName = name.empty() ? numberedLongName(n) : name;
    d.ShortName = numberedShortName(n);
    rows::insert(db(), d);
    return d.DatagroupID.value();
}

void NewDatagroup::apply() { added = DatagroupId(addDatagroup(fleetID, name, 0)); }

void SaveDatagroupNames::apply() {
    auto d = rows::get<row::Datagroups>(db(), datagroupID);
    d.DatagroupName = longName;
    d.ShortName = shortName.substr(0, 12);
    rows::update(db(), d, &row::Datagroups::DatagroupName, &row::Datagroups::ShortName);
}

void DeleteDatagroup::apply() { removeDatagroups("SELECT DatagroupID FROM Datagroups WHERE DatagroupID = ?", {datagroupID}); }

void DeleteAllDatagroups::apply() {
    db().execute("UPDATE Fleet SET TotalDatagroups = 0 WHERE FleetID = ?", {fleetID});
    removeDatagroups("SELECT DatagroupID FROM Datagroups WHERE FleetID = ?", {fleetID});
}

void EmptyDatagroups::apply() {
    db().execute("UPDATE Ship SET DatagroupID = 0 WHERE DatagroupID <> 0 AND DatagroupID IN"
                 " (SELECT DatagroupID FROM Datagroups WHERE FleetID = ?)",
                 {fleetID});
}

CommandRefusal SetShipsDatagroup::check() const {
    if (shipIDs.empty()) return std::string("Please select the ships to move");
    for (ShipId s : shipIDs)
        if (!s) return std::string("Ship not found");
    return std::nullopt;
}

void SetShipsDatagroup::apply() {
    for (ShipId s : shipIDs) db().execute("UPDATE Ship SET DatagroupID = ? WHERE ShipID = ?", {datagroupID, s});
}

Datalink CheckForIndividualDatalink(ShipId shipID) {
    Datalink out;
    auto ship = rows::find<row::Ship>(db(), shipID);
    if (!ship) return out;
    auto cls = rows::find<row::ShipClass>(db(), ship->ShipClassID);
    if (!cls) return out;
    std::map<int32_t, int32_t> mounted;
    for (const row::DesignCompOrder& o :
         rows::select<row::DesignCompOrder>(db(), "WHERE ShipDesignID = ? ORDER BY DesignCompOrderID", {cls->DesignID}))
        mounted[o.TechSystemID.value()] += o.NumberOfSystems;
    std::map<int32_t, int32_t> damaged;  // the first damage row of each system counts
    for (const row::DamagedComponent& d : rows::select<row::DamagedComponent>(db(), "WHERE ShipID = ?", {shipID}))
        damaged.emplace(d.ComponentID, d.Number);
    auto working = [&](int32_t tech) {
        auto m = mounted.find(tech);
        if (m == mounted.end()) return false;
        auto d = damaged.find(tech);
        return d == damaged.end() || m->second > d->second;
    };
    for (int32_t t : kDatalinks) out.datalink = out.datalink || working(t);
    for (int32_t t : kCommandDatalinks) out.commandDatalink = out.commandDatalink || working(t);
    auto tech = rules<row::TechSystem>();
    for (const auto& [t, n] : mounted) {
        const row::TechSystem* ts = tech->find(TechSystemId(t));
        if (!ts || ts->WeaponType != kWeaponTypeCounted) continue;
        auto d = damaged.find(t);
        const int32_t sound = n - (d == damaged.end() ? 0 : d->second);
        if (sound > 0) out.weaponCount += sound;
    }
    return out;
}

GroupSpace CheckDGForSpace(DatagroupId datagroupID) {
    GroupSpace g;
    for (const row::Ship& s : rows::select<row::Ship>(db(), "WHERE DatagroupID = ? AND DatagroupID <> 0", {datagroupID})) {
        ++g.ships;
        const Datalink l = CheckForIndividualDatalink(ShipId(s.ShipID.value()));
        if (!l.datalink) g.allDatalink = false;
        if (!l.commandDatalink) g.allCommandDatalink = false;
    }
    return g;
}

namespace {

// One run of Auto Assign over the fleet, inside the caller's action.
class AutoAssign {
public:
    explicit AutoAssign(int32_t fleet) : fleet_(fleet) {}

    int32_t run() {
        db().execute("UPDATE Fleet SET TotalDatagroups = 0 WHERE FleetID = ?", {fleet_});
        removeDatagroups("SELECT DatagroupID FROM Datagroups WHERE FleetID = ?", {fleet_});
        for (const auto& [s, c] : rows::join<row::Ship, row::ShipClass>(
                 db(), "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID WHERE Ship.FleetID = ?"
                       " AND Ship.Destroyed = 0 ORDER BY ShipClass.CommandClassID DESC, ShipClass.HullSpaces DESC,"
                       " ShipClass.ShipClassID DESC, Ship.CrewGradeID DESC, Ship.ShipID",
                 {fleet_})) {
            ships_.push_back({s.ShipID.value(), c.ShipClassID.value(), c.CommandClassID.value(), c.HullSpaces, c.ClassName});
            group_[s.ShipID.value()] = s.DatagroupID.value();
        }
        byClass();
        fit();
        various();
        return last_;
    }

private:
    struct S {
        int32_t id, cls, commandClass, hull;
        std::string className;
    };

    const Datalink& link(int32_t ship) {
        auto it = links_.find(ship);
        if (it == links_.end()) it = links_.emplace(ship, CheckForIndividualDatalink(ShipId(ship))).first;
        return it->second;
    }
    void put(int32_t ship, int32_t dg) {
        db().execute("UPDATE Ship SET DatagroupID = ? WHERE ShipID = ?", {dg, ship});
        group_[ship] = dg;
    }
    int32_t make(const std::string& name, int32_t hull) {
        last_ = addDatagroup(FleetId(fleet_), name, hull);
        return last_;
    }
    // Unassigned ships, largest hulls first.
    std::vector<const S*> loose() const {
        std::vector<const S*> out;
        for (const S& s : ships_)
            if (group_.at(s.id) == 0) out.push_back(&s);
        std::stable_sort(out.begin(), out.end(), [](const S* a, const S* b) { return a->hull > b->hull; });
        return out;
    }

    void byClass() {
        const std::size_t n = ships_.size();
        std::size_t pos = 0;
        int32_t lastClass = 0;
        int counter = 0;
        Datalink flags;
        while (pos < n) {
            const S& cur = ships_[pos];
            if (cur.cls != lastClass) {
                flags = link(cur.id);
                lastClass = cur.cls;
                counter = 0;
            }
            if (!flags.datalink && !flags.commandDatalink) {
                while (pos < n && ships_[pos].cls == lastClass) ++pos;
                continue;
            }
            std::size_t ahead = 0;
            for (std::size_t i = pos; i < n && ships_[i].cls == lastClass; ++i)
                if (group_[ships_[i].id] == 0) ++ahead;
            int32_t commandShip = 0;
            if (cur.commandClass > 0) {
                std::vector<int32_t> candidates;
                for (const S& s : ships_)
                    if (s.cls == cur.commandClass && group_[s.id] == 0) candidates.push_back(s.id);
                if (!candidates.empty()) commandShip = *std::min_element(candidates.begin(), candidates.end());
            }
            if (ahead > 1 || commandShip) {
                ++counter;
                const int32_t dg = make("DG " + cur.className + (counter <= 9 ? " 0" : " ") + std::to_string(counter), cur.hull);
                if (commandShip) put(commandShip, dg);
                const std::size_t limit = (flags.commandDatalink ? 6 : 3) - (commandShip ? 1 : 0);
                std::size_t placed = 0;
                while (pos < n && placed < limit) {
                    if (group_[ships_[pos].id] == 0) {
                        put(ships_[pos].id, dg);
                        ++placed;
                    }
                    ++pos;
                    if (placed == ahead) break;
                }
                continue;
            }
            ++pos;
        }
    }

    void fit() {
        for (bool hullFirst : {true, false})
            for (const S* s : loose()) {
                const Datalink& l = link(s->id);
                if (!l.datalink && !l.commandDatalink) continue;
                for (const row::Datagroups& d :
                     rows::select<row::Datagroups>(db(), "WHERE FleetID = ? ORDER BY DatagroupID", {fleet_})) {
                    if (hullFirst && d.HullSize != s->hull) continue;
                    const GroupSpace g = space(d.DatagroupID.value());
                    if ((g.allCommandDatalink && l.commandDatalink && g.ships < 6) ||
                        (g.allDatalink && l.datalink && g.ships < 3)) {
                        put(s->id, d.DatagroupID.value());
                        break;
                    }
                }
            }
    }

    // CheckDGForSpace over the run's own view of the ships.
    GroupSpace space(int32_t dg) {
        GroupSpace g;
        for (const auto& [ship, in] : group_)
            if (in == dg) {
                ++g.ships;
                const Datalink& l = link(ship);
                g.allDatalink = g.allDatalink && l.datalink;
                g.allCommandDatalink = g.allCommandDatalink && l.commandDatalink;
            }
        return g;
    }

    void various() {
        int counter = 0;
        for (;;) {
            const S* first = nullptr;
            for (const S* s : loose()) {
                const Datalink& l = link(s->id);
                if (l.datalink || l.commandDatalink) {
                    first = s;
                    break;
                }
            }
            if (!first) return;
            ++counter;
            put(first->id, make("DG Various 0" + std::to_string(counter), first->hull));
            fit();
        }
    }

    int32_t fleet_;
    std::vector<S> ships_;
    std::map<int32_t, int32_t> group_;
    std::unordered_map<int32_t, Datalink> links_;
    int32_t last_ = 0;
};

}  // namespace

std::optional<std::string> autoAssignQuestion(const RaceAccess& access, FleetId fleetID) {
    requireOwner(access, fleetID);
    if (rows::select<row::Datagroups>(db(), "WHERE FleetID = ? LIMIT 1", {fleetID}).empty()) return std::nullopt;
    return std::string("Auto Assign replaces every datagroup of this fleet. Do you wish to go on?");
}

void AutoAssignDatagroups::apply() { last = DatagroupId(AutoAssign(fleetID.value()).run()); }

std::vector<Entry> availableCommanders(const RaceAccess& access, RaceId raceID) {
    requireRace(access, raceID);
    std::vector<Entry> out;
    for (const fleets::ListEntry& e : fleets::unassignedCommanders(access, raceID)) out.push_back({e.text, static_cast<int32_t>(e.value)});
    return out;
}

CommandRefusal SelectDatagroupCommander::check() const {
    if (!fleetID) return std::string(kFleetNotFound);
    if (rows::get<row::Datagroups>(db(), datagroupID).FleetID != fleetID) return std::string(kChooseDatagroup);
    return std::nullopt;
}

void SelectDatagroupCommander::apply() {
    relieveCommandersOf("SELECT ?", {datagroupID});
    if (auto c = rows::find<row::Commander>(db(), commanderID)) {
        c->FleetID = fleetID;
        c->DatagroupID = datagroupID;
        c->Notes += "\r\nAssigned to " + datagroupName + " (" + fleetName + ") on Turn " + std::to_string(currentGameTurn());
        rows::update(db(), *c, &row::Commander::FleetID, &row::Commander::DatagroupID, &row::Commander::Notes);
    }
}

void RelieveDatagroupCommander::apply() {
    if (auto c = rows::first<row::Commander>(db(), "WHERE DatagroupID = ? AND DatagroupID <> 0 ORDER BY CommanderID", {datagroupID})) {
        c->FleetID = FleetId(0);
        c->DatagroupID = DatagroupId(0);
        rows::update(db(), *c, &row::Commander::FleetID, &row::Commander::DatagroupID);
    }
}

}  // namespace vt::command
