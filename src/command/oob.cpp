#include "command/oob.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/numberbox.h"
#include "core/rules/catalogue.h"
#include "row/Commander.h"
#include "row/CrewGrade.h"
#include "row/Expendables.h"
#include "row/Fleet.h"
#include "row/NumOrder.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/Ranks.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipItem.h"
#include "row/ShipSC.h"
#include "row/AdminCommand.h"
#include "row/TechSystem.h"
#include "row/WarpPoint.h"

namespace vt::command {

namespace {

using vt::shorthand::db;

int64_t roundEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

std::string techName(int32_t expendID) {
    auto ex = rules<row::Expendables>();
    const row::Expendables* e = ex->find(ExpendId(expendID));
    if (!e) return {};
    auto tech = rules<row::TechSystem>();
    const row::TechSystem* t = tech->find(e->TechSystemID);
    return t ? t->Name : std::string();
}

}  // namespace

int Tree::add(int parent, std::string key, std::string text, std::string tag, bool expanded) {
    if (!key.empty() && !keys.insert(key).second) key.clear();
    nodes.push_back({parent, std::move(key), std::move(text), std::move(tag), expanded});
    return size();
}

std::vector<int> Tree::children(int number) const {
    std::vector<int> out;
    for (int i = 0; i < size(); ++i)
        if (nodes[i].parent == number) out.push_back(i + 1);
    return out;
}

Tag parseTag(const std::string& tag) {
    if (tag.size() < 2) return {};
    const char k = tag[0];
    if (k != 'F' && k != 'C' && k != 'S' && k != 'A') return {};
    int64_t v = 0;
    for (std::size_t i = 1; i < tag.size(); ++i) {
        if (tag[i] < '0' || tag[i] > '9') return {};
        v = v * 10 + (tag[i] - '0');
        if (v > INT32_MAX) return {};
    }
    return {k, static_cast<int32_t>(v)};
}

int32_t tagSystem(const std::string& tag) {
    int64_t v = 0;
    for (char c : tag) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        if (v > INT32_MAX) return 0;
    }
    return static_cast<int32_t>(v);
}

std::optional<SystemId> fleetSystem(FleetId fleetID) {
    auto f = rows::find<row::Fleet>(db(), fleetID);
    if (!f) return std::nullopt;
    return f->SystemID;
}

// ---- Settings --------------------------------------------------------------------------------

RaceId settingsRace(RaceId defaultRaceID, RaceId treeRaceID) { return defaultRaceID.real() ? defaultRaceID : treeRaceID; }

OobSettings loadOobSettings(const RaceAccess& access, RaceId raceID) {
    requireRace(access, raceID);
    OobSettings s;
    if (raceID.value() <= 0) return s;
    if (auto r = rows::find<row::Race>(db(), raceID)) {
        s.found = true;
        s.minImportance = r->FleetImportance;
        s.displayGrade = r->DisplayGrade;
    }
    return s;
}

int32_t importanceFilter(double typed) { return static_cast<int32_t>(roundEven(typed)); }

void SaveOobSettings::apply() {
    auto r = rows::get<row::Race>(db(), raceID);
    r.FleetImportance = filter();
    r.DisplayGrade = displayGrade;
    rows::update(db(), r, &row::Race::FleetImportance, &row::Race::DisplayGrade);
}

// ---- Fleets ----------------------------------------------------------------------------------

Tree fleetOrderOfBattle(const RaceAccess& access, RaceId raceID, int32_t minImportance, bool displayGrade) {
    requireRace(access, raceID);
    Tree t;
    const int root = t.add(0, "r", "Fleets", "", true);
    const Params fleetParams{raceID, minImportance};
    const std::string fleetsOf =
        "SELECT Fleet.FleetID FROM Fleet JOIN RaceSysSurvey ON RaceSysSurvey.RaceID = Fleet.RaceID"
        " AND RaceSysSurvey.SystemID = Fleet.SystemID WHERE Fleet.RaceID = ? AND Fleet.Importance <= ?";
    auto fleets = rows::join<row::Fleet, row::RaceSysSurvey>(
        db(),
        "Fleet JOIN RaceSysSurvey ON RaceSysSurvey.RaceID = Fleet.RaceID AND RaceSysSurvey.SystemID = Fleet.SystemID"
        " WHERE Fleet.RaceID = ? AND Fleet.Importance <= ? ORDER BY Fleet.FleetName COLLATE NATURALSORT, Fleet.FleetID",
        fleetParams);
    // Every ship of the listed fleets at once, in the order the tree shows them.
    auto ships = rows::join<row::Ship, row::ShipClass>(
        db(),
        "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID WHERE Ship.FleetID IN (" + fleetsOf +
            ") ORDER BY Ship.FleetID, ShipClass.HullSpaces DESC, ShipClass.ClassName COLLATE NATURALSORT, Ship.ShipName COLLATE NATURALSORT, Ship.ShipID",
        fleetParams);
    std::unordered_map<int32_t, std::vector<std::pair<int32_t, std::string>>> craft, cargo;
    const std::string shipsOf = "SELECT Ship.ShipID FROM Ship WHERE Ship.FleetID IN (" + fleetsOf + ")";
    for (const row::ShipSC& sc : rows::select<row::ShipSC>(db(), "WHERE ShipID IN (" + shipsOf + ")", fleetParams))
        craft[sc.ShipID.value()].push_back({sc.Number, techName(sc.ExpendID.value())});
    for (auto& [ship, list] : craft)
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const row::ShipItem& it : rows::select<row::ShipItem>(db(), "WHERE ShipID IN (" + shipsOf + ")", fleetParams))
        cargo[it.ShipID.value()].push_back({it.NumExpend, techName(it.ExpendID.value())});
    auto grades = rules<row::CrewGrade>();

    std::unordered_map<int32_t, std::vector<std::size_t>> byFleet;
    for (std::size_t i = 0; i < ships.size(); ++i) byFleet[std::get<0>(ships[i]).FleetID.value()].push_back(i);

    for (const auto& [fleet, survey] : fleets) {
        std::string text = fleet.FleetName + " (" + survey.Name + ")";
        if (fleet.ReadinessID.value() == 1) text += "  -  Mothballed";
        const int fleetNode = t.add(root, fleet.FleetName, text, "F" + std::to_string(fleet.FleetID.value()));
        auto it = byFleet.find(fleet.FleetID.value());
        if (it == byFleet.end()) continue;
        int classNode = 0, count = 0;
        std::string className;
        auto closeGroup = [&] {
            if (classNode) t.at(classNode).text = std::to_string(count) + "x " + t.at(classNode).text;
        };
        for (std::size_t i : it->second) {
            const auto& [ship, cls] = ships[i];
            std::string grade;
            if (displayGrade) {
                const row::CrewGrade* g = grades->find(ship.CrewGradeID);
                if (!g) continue;  // a ship without its grade row is not listed with grades shown
                grade = g->CrewGrade_;
            }
            if (!classNode || cls.ClassName != className) {
                closeGroup();
                classNode = t.add(fleetNode, "", cls.ClassName, "C" + std::to_string(cls.ShipClassID.value()));
                className = cls.ClassName;
                count = 0;
            }
            std::string shipText = ship.ShipName;
            if (displayGrade) shipText += " - " + grade;
            if (ship.Transit) shipText += " - In Transit";
            const int shipNode = t.add(classNode, "", shipText, "S" + std::to_string(ship.ShipID.value()));
            ++count;
            if (cls.BoatBayPoints > 0 || cls.HangarBays > 0 || cls.XOG)
                if (auto c = craft.find(ship.ShipID.value()); c != craft.end())
                    for (const auto& [n, name] : c->second) t.add(shipNode, "", std::to_string(n) + "x " + name, "");
            if (cls.AvailableHolds > 0)
                if (auto c = cargo.find(ship.ShipID.value()); c != cargo.end())
                    for (const auto& [n, name] : c->second) t.add(shipNode, "", std::to_string(n) + "x " + name, "");
        }
        closeGroup();
    }
    return t;
}

// ---- Command structure -----------------------------------------------------------------------

std::string commanderSuffix(int32_t id, int commandType) {
    const std::string where = commandType == 1 ? "WHERE ACID = ? AND DatagroupID = 0 ORDER BY CommanderID"
                                               : "WHERE FleetID = ? AND DatagroupID = 0 ORDER BY CommanderID";
    auto ranks = [](RankId r) { return rows::find<row::Ranks>(dbVeltrane(), r); };
    auto ordinals = rules<row::NumOrder>();
    for (const row::Commander& c : rows::select<row::Commander>(db(), where, {id})) {
        auto rank = ranks(c.RankID);
        const row::NumOrder* n = ordinals->find(c.Seniority);
        if (!rank || !n) continue;
        return "   - " + n->Full + " " + rank->RankName + " " + c.Name;
    }
    return "   - No commander assigned";
}

namespace {

struct CommandBuilder {
    Tree& t;
    bool names;
    std::string suffix(int32_t id, int type) const { return names ? commanderSuffix(id, type) : std::string(); }

    void fleets(int node, int32_t id, bool underCommand, int level) {
        const char* where = underCommand ? "WHERE HigherCommandID = ? AND HigherCommandID <> 0 ORDER BY FleetName COLLATE NATURALSORT, FleetID"
                                         : "WHERE HigherFleetID = ? AND HigherFleetID <> 0 ORDER BY FleetName COLLATE NATURALSORT, FleetID";
        for (const row::Fleet& f : rows::select<row::Fleet>(dbVeltrane(), where, {id})) {
            const int32_t fid = f.FleetID.value();
            const int n = t.add(node, "", f.FleetName + suffix(fid, 2), "F" + std::to_string(fid));
            if (level < 6) fleets(n, fid, false, level + 1);
        }
    }
    void command(int parent, const row::AdminCommand& ac, int level) {
        const int32_t id = ac.AdminCommandID.value();
        const int n = t.add(parent, level == 1 ? ac.ACDescription : std::string(), ac.ACDescription + suffix(id, 1),
                            "A" + std::to_string(id), level == 1);
        if (level < 6)
            for (const row::AdminCommand& sub :
                 rows::select<row::AdminCommand>(dbVeltrane(), "WHERE HigherCommandID = ? ORDER BY ACDescription, AdminCommandID", {id}))
                if (sub.AdminCommandID != ac.AdminCommandID) command(n, sub, level + 1);
        fleets(n, id, true, 1);
    }
};

}  // namespace

Tree commandStructure(const RaceAccess& access, RaceId raceID, bool withCommanders) {
    requireRace(access, raceID);
    Tree t;
    const int root = t.add(0, "r", "Command Structure", "", true);
    CommandBuilder b{t, withCommanders};
    for (const row::AdminCommand& ac : rows::select<row::AdminCommand>(
             db(), "WHERE HigherCommandID = 0 AND RaceID = ? ORDER BY ACDescription, AdminCommandID", {raceID}))
        b.command(root, ac, 1);
    for (const row::Fleet& f : rows::select<row::Fleet>(
             db(), "WHERE HigherCommandID = 0 AND HigherFleetID = 0 AND RaceID = ? ORDER BY FleetName COLLATE NATURALSORT, FleetID", {raceID})) {
        const int32_t fid = f.FleetID.value();
        const int n = t.add(root, f.FleetName, f.FleetName + b.suffix(fid, 2), "F" + std::to_string(fid));
        b.fleets(n, fid, false, 1);
    }
    return t;
}

// ---- Class deployments -----------------------------------------------------------------------

Tree classDeployments(const RaceAccess& access, RaceId raceID) {
    requireRace(access, raceID);
    Tree t;
    const int root = t.add(0, "r", "Classes", "", true);
    for (const row::ShipClass& cls :
         rows::select<row::ShipClass>(db(), "WHERE RaceID = ? ORDER BY ClassName COLLATE NATURALSORT, ShipClassID", {raceID})) {
        const int classNode = t.add(root, cls.ClassName, cls.ClassName, "C" + std::to_string(cls.ShipClassID.value()));
        auto ships = rows::join<row::Ship, row::Fleet, row::RaceSysSurvey>(
            db(),
            "Ship JOIN Fleet ON Fleet.FleetID = Ship.FleetID JOIN RaceSysSurvey ON RaceSysSurvey.SystemID = Fleet.SystemID"
            " AND RaceSysSurvey.RaceID = ? WHERE Ship.ShipClassID = ? ORDER BY Fleet.FleetName COLLATE NATURALSORT, Ship.ShipName COLLATE NATURALSORT, Ship.ShipID",
            {raceID, cls.ShipClassID});
        if (ships.empty()) {
            t.at(classNode).text += " (None in service)";
            continue;
        }
        int fleetNode = 0, count = 0;
        std::string fleetName;
        auto close = [&] {
            if (fleetNode) t.at(fleetNode).text = std::to_string(count) + " in " + t.at(fleetNode).text;
        };
        for (const auto& [ship, fleet, survey] : ships) {
            if (!fleetNode || fleet.FleetName != fleetName) {
                close();
                fleetNode = t.add(classNode, "", fleet.FleetName + " (" + survey.Name + ")",
                                  "F" + std::to_string(fleet.FleetID.value()));
                fleetName = fleet.FleetName;
                count = 0;
            }
            t.add(fleetNode, "", ship.ShipName, "S" + std::to_string(ship.ShipID.value()));
            ++count;
        }
        close();
    }
    return t;
}

// ---- System distances ------------------------------------------------------------------------

std::optional<double> CalculateDistance(int Dist1, int Rad1, int Dist2, int Rad2) {
    const double larger = std::max(Dist1, Dist2), smaller = std::min(Dist1, Dist2);
    switch (std::abs(Rad1 - Rad2)) {
        case 0: return larger - smaller;
        case 1:
        case 11: return (larger - smaller) + smaller / 2;
        case 2:
        case 10: return larger;
        case 3:
        case 9: return smaller * 1.5 + (larger - smaller);
        case 4:
        case 5:
        case 6:
        case 7:
        case 8: return larger + smaller;
        default: return std::nullopt;
    }
}

std::vector<DistanceNode> distanceStarts(const RaceAccess& access, RaceId raceID, SystemId launchSystemID) {
    requireRace(access, raceID);
    std::string rest =
        "RaceSysSurvey JOIN System ON System.SystemID = RaceSysSurvey.SystemID WHERE RaceSysSurvey.RaceID = ?";
    Params ps{raceID};
    if (launchSystemID.value() > 0) {
        rest += " AND RaceSysSurvey.SystemID = ?";
        ps.push_back(launchSystemID);
    }
    rest += " ORDER BY RaceSysSurvey.Name COLLATE NATURALSORT, RaceSysSurvey.SystemID";
    std::vector<DistanceNode> out;
    for (const auto& [survey] : rows::join<row::RaceSysSurvey>(db(), rest, ps)) {
        DistanceNode n;
        n.systemID = survey.SystemID.value();
        n.name = n.text = survey.Name;
        n.key = "N" + survey.Name;
        out.push_back(std::move(n));
    }
    return out;
}

std::vector<DistanceNode> distanceNeighbours(const RaceAccess& access, RaceId raceID, const DistanceNode& from) {
    requireRace(access, raceID);
    std::vector<DistanceNode> out;
    if (from.jump >= kMaxJumps) return out;
    std::string rest =
        "WarpPoint JOIN System ON System.SystemID = WarpPoint.SystemID JOIN RaceSysSurvey ON RaceSysSurvey.SystemID ="
        " WarpPoint.SystemID AND RaceSysSurvey.RaceID = ? WHERE WarpPoint.WarpPointID IN (SELECT x.WPLink FROM WarpPoint x"
        " JOIN RaceWPSurvey ON RaceWPSurvey.WarpPointID = x.WarpPointID AND RaceWPSurvey.RaceID = ? AND"
        " RaceWPSurvey.Explored = 1 WHERE x.SystemID = ?)";
    Params ps{raceID, raceID, from.systemID};
    if (from.jump >= 1) {
        rest += " AND WarpPoint.SystemID <> ?";
        ps.push_back(from.cameFrom);
    }
    rest += " ORDER BY RaceSysSurvey.Name COLLATE NATURALSORT, WarpPoint.WarpPointID";
    for (const auto& [far, survey] : rows::join<row::WarpPoint, row::RaceSysSurvey>(db(), rest, ps)) {
        auto departure = rows::first<row::WarpPoint>(db(), "WHERE WPLink = ? ORDER BY WarpPointID", {far.WarpPointID});
        if (!departure) continue;
        DistanceNode n;
        n.systemID = survey.SystemID.value();
        n.name = survey.Name;
        n.jump = from.jump + 1;
        n.cameFrom = from.systemID;
        if (from.jump == 0) {
            n.soFar = roundEven(departure->Distance);
        } else {
            const double leg = CalculateDistance(from.arrivalDist, from.arrivalRad, static_cast<int>(roundEven(departure->Distance)),
                                                 static_cast<int>(roundEven(departure->Radian)))
                                   .value_or(0);
            n.soFar = roundEven(static_cast<double>(from.soFar) + leg);
        }
        n.arrivalDist = static_cast<int32_t>(roundEven(far.Distance));
        n.arrivalRad = static_cast<int32_t>(roundEven(far.Radian));
        n.shown = roundEven(far.Distance + static_cast<double>(n.soFar));
        n.text = survey.Name + " (" + std::to_string(n.shown) + ")";
        out.push_back(std::move(n));
    }
    return out;
}

Tree systemDistanceTree(const RaceAccess& access, RaceId raceID, SystemId launchSystemID) {
    requireRace(access, raceID);
    Tree t;
    const int root = t.add(0, "r", kDistanceRoot, "", true);
    std::function<void(int, const DistanceNode&)> grow = [&](int node, const DistanceNode& n) {
        for (const DistanceNode& next : distanceNeighbours(access, raceID, n))
            grow(t.add(node, "", next.text, std::to_string(next.systemID)), next);
    };
    for (const DistanceNode& s : distanceStarts(access, raceID, launchSystemID))
        grow(t.add(root, s.key, s.text, std::to_string(s.systemID)), s);
    return t;
}

// ---- Travel times ----------------------------------------------------------------------------

std::string CalculateTime(int64_t minutes) {
    if (minutes < 0) minutes = 0;
    const int64_t days = minutes / 1440, rest = minutes % 1440;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(days), static_cast<long long>(rest / 60),
                  static_cast<long long>(rest % 60));
    return buf;
}

int64_t nodeDistance(const std::string& text) {
    if (text.empty() || text.back() != ')') return 0;
    const auto open = text.rfind('(');
    if (open == std::string::npos || open + 2 > text.size() - 1) return 0;
    int64_t v = 0;
    for (std::size_t i = open + 1; i + 1 < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        v = v * 10 + (text[i] - '0');
        if (v > (int64_t{1} << 40)) return 0;
    }
    return v;
}

TravelTimes travelTimes(int64_t distance, SpeedScale scale) {
    static const int standard[12] = {2, 3, 5, 7, 8, 10, 12, 13, 15, 17, 18, 20};
    TravelTimes out;
    const int64_t light = 12 * distance;
    out.light = CalculateTime(light);
    for (int s = 1; s <= 12; ++s) {
        int64_t num = 0, den = 1;
        switch (scale) {
            case SpeedScale::Standard: num = light * 100, den = standard[s - 1]; break;
            case SpeedScale::Linear: num = light * 60, den = s; break;
            case SpeedScale::Rulebook: num = light * 120, den = s; break;
        }
        out.speeds[s - 1] = CalculateTime(roundEven(static_cast<double>(num) / static_cast<double>(den)));
    }
    return out;
}

}  // namespace vt::command
