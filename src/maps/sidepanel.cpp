#include "maps/sidepanel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "core/databases.h"
#include "core/db/rows.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "core/state.h"
#include "core/text.h"
#include "row/GroupItems.h"
#include "row/ItemGroup.h"
#include "row/PlanetName.h"
#include "row/RaceSysSurvey.h"
#include "row/ShipItem.h"
#include "row/ShipSC.h"
#include "row/System.h"
#include "row/SystemItem.h"
#include "row/rules.h"

namespace vt {

namespace {

std::string numText(double v) { return NumberText(v); }

}  // namespace

// ---------------------------------------------------------------- order of battle

namespace {

// The tech system an item is, or null when the item or its tech system is not in the rules.
const row::TechSystem* itemTech(ExpendId item) {
    const row::Expendables* e = rules<row::Expendables>()->find(item);
    return e ? rules<row::TechSystem>()->find(e->TechSystemID) : nullptr;
}

struct FleetShip {
    ShipId ShipID;
    std::string ShipName;
    bool Transit{};
    ShipClassId ShipClassID;
    std::string ClassName;
    double BoatBayPoints{}, HangarBays{};
    bool XOG{};
    double AvailableHolds{};
    CrewGradeId CrewGradeID;
    VT_COLUMNS(FleetShip, ShipID, ShipName, Transit, ShipClassID, ClassName, BoatBayPoints, HangarBays, XOG,
               AvailableHolds, CrewGradeID)
};

// The class, ship and carried-item nodes of one fleet.
void addShips(OOBNode& fleet, FleetId fleetID, bool own) {
    Database& db = dbVeltrane();
    const auto grades = rules<row::CrewGrade>();
    const auto ships = rows::query<FleetShip>(
        db,
        "select S.ShipID, S.ShipName, S.Transit, C.ShipClassID, C.ClassName, C.BoatBayPoints, C.HangarBays, C.XOG, "
        "C.AvailableHolds, S.CrewGradeID from Ship S join ShipClass C on C.ShipClassID = S.ShipClassID "
        "where S.FleetID = ? order by C.HullSpaces desc, C.ClassName COLLATE NATURALSORT, S.ShipName COLLATE NATURALSORT",
        {fleetID});
    OOBNode* cls = nullptr;
    std::string className;
    int count = 0;
    auto closeClass = [&] {
        if (cls) cls->text = numText(count) + "x " + cls->text;
    };
    for (const FleetShip& s : ships) {
        if (!cls || s.ClassName != className) {
            closeClass();
            fleet.children.push_back(OOBNode{s.ClassName, "C" + numText(s.ShipClassID.value()), false, {}});
            cls = &fleet.children.back();
            className = s.ClassName;
            count = 0;
        }
        const row::CrewGrade* grade = grades->find(s.CrewGradeID);
        OOBNode ship{s.ShipName + " - " + (grade ? grade->CrewGrade_ : std::string()), "S" + numText(s.ShipID.value()),
                     false, {}};
        if (s.Transit) ship.text += " - In Transit";
        const std::string carried = own ? "X" + numText(s.ShipID.value()) : std::string();
        if (s.BoatBayPoints > 0 || s.HangarBays > 0 || s.XOG) {
            // Small craft by name, as the item names sort.
            std::vector<std::pair<std::string, int32_t>> craft;
            for (const row::ShipSC& sc : rows::select<row::ShipSC>(db, "WHERE ShipID = ?", {s.ShipID}))
                if (const row::TechSystem* t = itemTech(sc.ExpendID)) craft.emplace_back(t->Name, sc.Number);
            std::stable_sort(craft.begin(), craft.end(),
                             [](const auto& a, const auto& b) { return lessNoCase(a.first, b.first); });
            for (const auto& [name, number] : craft)
                ship.children.push_back(OOBNode{numText(number) + "x " + name, carried, false, {}});
        }
        if (s.AvailableHolds > 0)
            for (const row::ShipItem& it : rows::select<row::ShipItem>(db, "WHERE ShipID = ?", {s.ShipID}))
                if (const row::TechSystem* t = itemTech(it.ExpendID))
                    ship.children.push_back(OOBNode{numText(it.NumExpend) + "x " + t->Name, carried, false, {}});
        cls->children.push_back(std::move(ship));
        ++count;
    }
    closeClass();
}

struct FleetHere {
    FleetId FleetID;
    std::string FleetName;
    ReadinessId ReadinessID;
    std::string RaceName;
    VT_COLUMNS(FleetHere, FleetID, FleetName, ReadinessID, RaceName)
};

}  // namespace

std::vector<OOBNode> orderOfBattle(RaceId raceID, SystemId systemID) {
    Database& db = dbVeltrane();
    const RaceId race(raceID);
    const SystemId system(systemID);
    std::vector<OOBNode> tree;
    for (const FleetHere& f : rows::query<FleetHere>(
             db,
             "select FleetID, FleetName, ReadinessID, '' as RaceName from Fleet where RaceID = ? and SystemID = ? "
             "order by FleetName COLLATE NATURALSORT",
             {race, system})) {
        OOBNode node{f.FleetName, "F" + numText(f.FleetID.value()), true, {}};
        if (f.ReadinessID.value() == 1) node.text += " -  M/B";
        addShips(node, f.FleetID, true);
        tree.push_back(std::move(node));
    }
    for (const FleetHere& f : rows::query<FleetHere>(
             db,
             "select F.FleetID, F.FleetName, F.ReadinessID, R.RaceName from Fleet F join Race R on "
             "R.RaceID = F.RaceID where F.SystemID = ? and F.Visible = 1 and F.RaceID <> ? and exists "
             "(select 1 from Relationship X where X.RaceOneID = F.RaceID and X.RaceTwoID = ? and "
             "X.PoliticalStateID >= ?)",
             {system, race, race, politicalStateId(PoliticalKind::MilitaryAlliance)})) {
        OOBNode node{f.FleetName + " (" + f.RaceName + ")", "F" + numText(f.FleetID.value()), true, {}};
        if (f.ReadinessID.value() == 1) node.text += " -  M/B";
        addShips(node, f.FleetID, false);
        tree.push_back(std::move(node));
    }
    // System items: the race's groups, then what no group holds.
    std::map<ExpendId, int64_t> grouped;
    bool groups = false;
    for (const row::ItemGroup& g : rows::select<row::ItemGroup>(db, "WHERE RaceID = ? AND SystemID = ?", {race, system})) {
        groups = true;
        OOBNode node{g.ItemGroupName + " (" + g.BodyName + ")", "E", true, {}};
        for (const row::GroupItems& it : rows::select<row::GroupItems>(db, "WHERE ItemGroupID = ?", {g.ItemGroupID})) {
            const row::TechSystem* t = itemTech(it.ExpendID);
            if (!t) continue;
            node.children.push_back(OOBNode{numText(it.Amount) + "x " + t->Name, "E", false, {}});
            grouped[it.ExpendID] += it.Amount;
        }
        tree.push_back(std::move(node));
    }
    OOBNode loose{"Unassigned System Items", "E", true, {}};
    for (const row::SystemItem& it : rows::select<row::SystemItem>(
             db, "WHERE RaceID = ? AND SystemID = ? ORDER BY SystemItemID", {race, system})) {
        const row::TechSystem* t = itemTech(it.ExpendID);
        if (!t) continue;
        const int64_t n = it.NumExpend - grouped[it.ExpendID];
        if (groups && n == 0) continue;
        loose.children.push_back(OOBNode{numText(static_cast<double>(n)) + "x " + t->Name, "E", false, {}});
    }
    if (groups || !loose.children.empty()) tree.push_back(std::move(loose));
    return tree;
}

// ---------------------------------------------------------------- planets

namespace {

constexpr uint32_t rgb(int r, int g, int b) { return static_cast<uint32_t>(r + 256 * g + 65536 * b); }
constexpr uint32_t kBenign = rgb(0, 120, 255), kHostile = rgb(0, 255, 255);

}  // namespace

namespace {

struct StarTypeOfStar {
    StarTypeId StarTypeID;
    VT_COLUMNS(StarTypeOfStar, StarTypeID)
};

struct PlanetLine {
    PlanetId PlanetID;
    std::string Name, Type;
    double HabIndex{}, Population{}, Population2{}, CompanionDist{};
    EnvValueId EnvValueID;
    MinContentId MinContentID;
    VT_COLUMNS(PlanetLine, PlanetID, Name, Type, HabIndex, Population, Population2, CompanionDist, EnvValueID, MinContentID)
};

}  // namespace

PlanetsView planetsView(RaceId raceID, SystemId systemID) {
    PlanetsView v;
    Database& db = dbVeltrane();
    const auto survey = rows::find<row::RaceSysSurvey>(db, raceID, systemID);
    if (!survey) return v;
    v.surveyed = true;
    const bool hw[2] = {survey->HWPoints == 50, survey->CHWPoints == 50};
    const bool nhw[2] = {survey->NHWPoints == 50, survey->CNHWPoints == 50};
    const bool ast[2] = {survey->AstPoints == 50, survey->CAstPoints == 50};
    const bool probed = survey->Probe != 0;

    const auto sys = rows::find<row::System>(db, systemID);
    const row::SystemType* type = sys ? rules<row::SystemType>()->find(sys->SystemTypeID) : nullptr;
    if (type) {
        const long stars = type->StarsPossible;
        const auto starTypes = rules<row::StarType>();
        std::vector<std::string> names;
        for (const StarTypeOfStar& st : rows::query<StarTypeOfStar>(
                 db, "select StarTypeID from Star where SystemID = ? order by CompanionDist", {systemID}))
            if (const row::StarType* t = starTypes->find(st.StarTypeID)) names.push_back(t->StarTypeName);
        if (stars == 0) v.stars = type->SystemTypeName, v.starsKnown = true;
        else if (stars == 1 && !names.empty()) v.stars = names[0] + " system", v.starsKnown = true;
        else if (stars == 2 && names.size() >= 2)
            v.stars = names[0] + " - " + names[1] + " binary system", v.starsKnown = true;
    }

    std::unordered_map<int32_t, std::string> own;
    for (const row::PlanetName& n : rows::select<row::PlanetName>(db, "WHERE RaceID = ?", {raceID}))
        own[n.PlanetID.value()] = n.PlanetName_;

    const Habitability& hab = habitability();
    const bool livesST = hab.nHIMode == 0 || hab.nHIMode == 2;
    const bool livesT = hab.nHIMode == 1 || hab.nHIMode == 2;
    v.rows.push_back({});  // row 1 stays blank
    bool primaryDone = false, companionDone = false;
    const auto envs = rules<row::EnvValue>();
    const auto minerals = rules<row::MinContent>();
    for (const PlanetLine& p : rows::query<PlanetLine>(
             db,
             "select P.PlanetID, P.Name, P.Type, P.HabIndex, P.Population, P.Population2, S.CompanionDist, P.EnvValueID, "
             "P.MinContentID from Planet P join Star S on S.StarID = P.StarID "
             "where S.SystemID = ? order by S.CompanionDist, P.Distance",
             {systemID})) {
        // A body whose environment or mineral content is not in the rules is not listed.
        const row::EnvValue* env = envs->find(p.EnvValueID);
        const row::MinContent* mineral = minerals->find(p.MinContentID);
        if (!env || !mineral) continue;
        const int star = p.CompanionDist > 0 ? 1 : 0;
        if (star == 0 && !primaryDone) {
            v.rows.push_back(PlanetRow{{"Primary", "", "", ""}});
            primaryDone = true;
        }
        if (star == 1 && !companionDone) {
            if (primaryDone) v.rows.push_back({});
            v.rows.push_back(PlanetRow{{"Companion", "", "", ""}});
            companionDone = true;
        }
        PlanetRow row;
        auto name = own.find(p.PlanetID.value());
        row.cells[0] = name != own.end() ? name->second : p.Name;
        row.cells[1] = env->Abbrev;
        const std::string& t = p.Type;
        const std::string& minAbbrev = mineral->Abbrev;
        if (t == "O1" || t == "O2") {
            row.cells[2] = nhw[star] ? minAbbrev : "?";
            row.colour = t == "O1" ? rgb(220, 0, 220) : rgb(200, 200, 200);
        } else if (t == "Ast") {
            row.cells[2] = ast[star] ? minAbbrev : "?";
            row.colour = rgb(200, 200, 200);
        } else if (t == "G" || t == "I" || t == "V") {
            row.cells[2] = "--";
            row.colour = t == "G" ? rgb(0, 255, 0) : t == "I" ? rgb(0, 220, 220) : rgb(220, 0, 0);
        } else if (t == "T" || t == "ST") {
            row.cells[2] = hw[star] ? minAbbrev : "?";
            const bool lives = t == "ST" ? livesST : livesT;
            if (!lives) row.cells[1] = "Hostile";
            else if (!hw[star]) row.cells[1] = "Habit";
            else if (t == "ST") row.cells[1] = "Benign";
            else {
                const double hi = p.HabIndex;
                const bool benign = hi >= 0 && hi <= 11 && hab.RaceHI[static_cast<int>(hi)] == 1;
                row.cells[1] = benign ? "Benign" : "Harsh";
            }
            row.colour = row.cells[1] == "Hostile" ? kHostile : kBenign;
        } else {
            row.cells[2] = "-";
        }
        const double pop = p.Population, pop2 = p.Population2;
        if (!probed) row.cells[3] = "?";
        else if (pop == 0 && pop2 == 0) {
            const double moons =
                dbVeltrane().scalar("select coalesce(sum(Population + Population2), 0) from Moon where PlanetID = ?",
                                    {p.PlanetID}).toDouble();
            row.cells[3] = moons > 0 ? "(" + FixedText(moons, 1) + ")" : "-";
        } else {
            // Populations grow in single precision: tenths are all the figure holds.
            row.cells[3] = numText(std::round(pop * 10) / 10);
        }
        v.rows.push_back(std::move(row));
    }
    return v;
}

// ---------------------------------------------------------------- cycling

bool meetsCycleCriterion(const System& s, int32_t cycleType, int32_t minBelts) {
    switch (cycleType) {
        case 1: return s.Fleet == 1;
        case 2: return (s.PrimaryHab == 1 && s.HWPoints < 50) || (s.CompHab == 1 && s.CHWPoints < 50);
        case 3:
            return ((s.UncolonisedT > 0 || s.UncolonisedST > 0) && s.HWPoints == 50) ||
                   ((s.UnColonisedTComp > 0 || s.UnColonisedSTComp > 0) && s.CHWPoints == 50);
        case 4: return s.DetailedPoints <= 199;
        case 5: return s.UnexWP > 0;
        case 6: return s.UnColAstPrim > 0 && s.AsteroidBelts >= minBelts;
        case 7: return s.SupplyStatus < s.FleetMaint;
        default: return false;
    }
}

SystemId nextCycleSystem(SystemList& list, int32_t cycleType, SystemId afterID, bool noAliens, int32_t minBelts) {
    if (cycleType == 6) list.readMoons();
    const System* best = nullptr;
    for (auto& p : list) {
        const System& s = *p;
        if (s.SystemID <= afterID || (best && s.SystemID >= best->SystemID)) continue;
        if (cycleType != 1 && cycleType != 7 && noAliens && s.ControlRaceID &&
            s.ControlRaceID != list.viewingRace())
            continue;
        if (meetsCycleCriterion(s, cycleType, minBelts)) best = &s;
    }
    return best ? best->SystemID : SystemId();
}

}  // namespace vt

namespace vt {
std::optional<WarpDot> warpPointDot(double distance, double radian, int32_t warpPointType) {
    const int r = static_cast<int>(radian);
    if (r != radian || r < 1 || r > 12) return std::nullopt;
    const double d = distance * 44;
    const double angle = (r - 1) * 30 * 3.1415926 / 180;
    WarpDot dot;
    dot.x = 1750 + static_cast<int32_t>(roundHalfEven(d * std::sin(angle)));
    dot.y = 1325 - static_cast<int32_t>(roundHalfEven(d * std::cos(angle)));
    dot.red = warpPointType >= 12;
    return dot;
}
}  // namespace vt
