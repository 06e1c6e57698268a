#include "maps/sidepanel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/shorthand.h"

namespace vt {

namespace {

using vt::shorthand::L;
Recordset snap(const std::string& sql, const Params& p) {
    return dbVeltrane().openRecordset(sql, p, RecordsetType::Snapshot);
}
std::string numText(double v) { return NumberText(v); }

}  // namespace

// ---------------------------------------------------------------- order of battle

namespace {

// The class, ship and carried-item nodes of one fleet.
void addShips(OOBNode& fleet, int32_t fleetID, bool own) {
    auto rs = snap("select S.ShipID, S.ShipName, S.Transit, C.ShipClassID, C.ClassName, C.BoatBayPoints, "
                   "C.HangarBays, C.XOG, C.AvailableHolds, G.CrewGrade from Ship S "
                   "join ShipClass C on C.ShipClassID = S.ShipClassID left join CrewGrade G on G.CrewGradeID = "
                   "S.CrewGradeID where S.FleetID = ? order by C.HullSpaces desc, C.ClassName COLLATE NATURALSORT, S.ShipName COLLATE NATURALSORT",
                   {L(fleetID)});
    OOBNode* cls = nullptr;
    std::string className;
    int count = 0;
    auto closeClass = [&] {
        if (cls) cls->text = numText(count) + "x " + cls->text;
    };
    for (; !rs.eof(); rs.moveNext()) {
        const std::string name = rs["ClassName"].toTextOr("");
        if (!cls || name != className) {
            closeClass();
            fleet.children.push_back(OOBNode{name, "C" + numText(rs["ShipClassID"].toLong()), false, {}});
            cls = &fleet.children.back();
            className = name;
            count = 0;
        }
        const int32_t shipID = rs["ShipID"].toLong();
        OOBNode ship{rs["ShipName"].toTextOr("") + " - " + rs["CrewGrade"].toTextOr(""), "S" + numText(shipID), false, {}};
        if (rs["Transit"].toBool()) ship.text += " - In Transit";
        const std::string carried = own ? "X" + numText(shipID) : std::string();
        if (rs["BoatBayPoints"].toDouble() > 0 || rs["HangarBays"].toDouble() > 0 || rs["XOG"].toBool())
            for (auto sc = snap("select X.Number, T.Name from ShipSC X join Expendables E on E.ExpendID = X.ExpendID "
                                "join TechSystem T on T.TechSystemID = E.TechSystemID where X.ShipID = ? order by T.Name",
                                {L(shipID)});
                 !sc.eof(); sc.moveNext())
                ship.children.push_back(OOBNode{numText(sc["Number"].toDouble()) + "x " + sc["Name"].toTextOr(""), carried, false, {}});
        if (rs["AvailableHolds"].toDouble() > 0)
            for (auto it = snap("select X.NumExpend, T.Name from ShipItem X join Expendables E on E.ExpendID = "
                                "X.ExpendID join TechSystem T on T.TechSystemID = E.TechSystemID where X.ShipID = ?",
                                {L(shipID)});
                 !it.eof(); it.moveNext())
                ship.children.push_back(OOBNode{numText(it["NumExpend"].toDouble()) + "x " + it["Name"].toTextOr(""), carried, false, {}});
        cls->children.push_back(std::move(ship));
        ++count;
    }
    closeClass();
}

}  // namespace

std::vector<OOBNode> orderOfBattle(int32_t raceID, int32_t systemID) {
    std::vector<OOBNode> tree;
    for (auto rs = snap("select FleetID, FleetName, ReadinessID from Fleet where RaceID = ? and SystemID = ? "
                        "order by FleetName COLLATE NATURALSORT",
                        {L(raceID), L(systemID)});
         !rs.eof(); rs.moveNext()) {
        OOBNode f{rs["FleetName"].toTextOr(""), "F" + numText(rs["FleetID"].toLong()), true, {}};
        if (rs["ReadinessID"].toLong() == 1) f.text += " -  M/B";
        addShips(f, rs["FleetID"].toLong(), true);
        tree.push_back(std::move(f));
    }
    for (auto rs = snap("select F.FleetID, F.FleetName, F.ReadinessID, R.RaceName from Fleet F join Race R on "
                        "R.RaceID = F.RaceID where F.SystemID = ? and F.Visible = 1 and F.RaceID <> ? and exists "
                        "(select 1 from Relationship X where X.RaceOneID = F.RaceID and X.RaceTwoID = ? and "
                        "X.PoliticalStateID > 6)",
                        {L(systemID), L(raceID), L(raceID)});
         !rs.eof(); rs.moveNext()) {
        OOBNode f{rs["FleetName"].toTextOr("") + " (" + rs["RaceName"].toTextOr("") + ")",
                  "F" + numText(rs["FleetID"].toLong()), true, {}};
        if (rs["ReadinessID"].toLong() == 1) f.text += " -  M/B";
        addShips(f, rs["FleetID"].toLong(), false);
        tree.push_back(std::move(f));
    }
    // System items: the race's groups, then what no group holds.
    std::map<int32_t, int64_t> grouped;
    bool groups = false;
    for (auto g = snap("select ItemGroupID, ItemGroupName, BodyName from ItemGroup where RaceID = ? and SystemID = ?",
                       {L(raceID), L(systemID)});
         !g.eof(); g.moveNext()) {
        groups = true;
        OOBNode node{g["ItemGroupName"].toTextOr("") + " (" + g["BodyName"].toTextOr("") + ")", "E", true, {}};
        for (auto it = snap("select G.ExpendID, G.Amount, T.Name from GroupItems G join Expendables E on E.ExpendID = "
                            "G.ExpendID join TechSystem T on T.TechSystemID = E.TechSystemID where G.ItemGroupID = ?",
                            {g["ItemGroupID"]});
             !it.eof(); it.moveNext()) {
            node.children.push_back(OOBNode{numText(it["Amount"].toDouble()) + "x " + it["Name"].toTextOr(""), "E", false, {}});
            grouped[it["ExpendID"].toLong()] += it["Amount"].toLong();
        }
        tree.push_back(std::move(node));
    }
    OOBNode loose{"Unassigned System Items", "E", true, {}};
    for (auto it = snap("select S.ExpendID, S.NumExpend, T.Name from SystemItem S join Expendables E on E.ExpendID = "
                        "S.ExpendID join TechSystem T on T.TechSystemID = E.TechSystemID where S.RaceID = ? and "
                        "S.SystemID = ? order by S.SystemItemID",
                        {L(raceID), L(systemID)});
         !it.eof(); it.moveNext()) {
        const int64_t n = it["NumExpend"].toLong() - grouped[it["ExpendID"].toLong()];
        if (groups && n == 0) continue;
        loose.children.push_back(OOBNode{numText(static_cast<double>(n)) + "x " + it["Name"].toTextOr(""), "E", false, {}});
    }
    if (groups || !loose.children.empty()) tree.push_back(std::move(loose));
    return tree;
}

// ---------------------------------------------------------------- planets

namespace {

constexpr uint32_t rgb(int r, int g, int b) { return static_cast<uint32_t>(r + 256 * g + 65536 * b); }
constexpr uint32_t kBenign = rgb(0, 120, 255), kHostile = rgb(0, 255, 255);

}  // namespace

PlanetsView planetsView(int32_t raceID, int32_t systemID) {
    PlanetsView v;
    auto survey = snap("select HWPoints, NHWPoints, AstPoints, CHWPoints, CNHWPoints, CAstPoints, Probe from "
                       "RaceSysSurvey where RaceID = ? and SystemID = ?",
                       {L(raceID), L(systemID)});
    if (survey.eof()) return v;
    v.surveyed = true;
    auto full = [&](const char* c) { return survey[c].toLong() == 50; };
    const bool hw[2] = {full("HWPoints"), full("CHWPoints")};
    const bool nhw[2] = {full("NHWPoints"), full("CNHWPoints")};
    const bool ast[2] = {full("AstPoints"), full("CAstPoints")};
    const bool probed = survey["Probe"].toBool();

    auto type = snap("select T.StarsPossible, T.SystemTypeName from System S join SystemType T on T.SystemTypeID = "
                     "S.SystemTypeID where S.SystemID = ?",
                     {L(systemID)});
    if (!type.eof()) {
        const long stars = type["StarsPossible"].toLong();
        auto starRows = snap("select T.StarTypeName from Star S join StarType T on T.StarTypeID = S.StarTypeID where "
                             "S.SystemID = ? order by S.CompanionDist",
                             {L(systemID)});
        std::vector<std::string> names;
        for (; !starRows.eof(); starRows.moveNext()) names.push_back(starRows["StarTypeName"].toTextOr(""));
        if (stars == 0) v.stars = type["SystemTypeName"].toTextOr(""), v.starsKnown = true;
        else if (stars == 1 && !names.empty()) v.stars = names[0] + " system", v.starsKnown = true;
        else if (stars == 2 && names.size() >= 2)
            v.stars = names[0] + " - " + names[1] + " binary system", v.starsKnown = true;
    }

    std::unordered_map<int32_t, std::string> own;
    for (auto n = snap("select PlanetID, PlanetName from PlanetName where RaceID = ?", {L(raceID)}); !n.eof();
         n.moveNext())
        own[n["PlanetID"].toLong()] = n["PlanetName"].toTextOr("");

    const Habitability& hab = habitability();
    const bool livesST = hab.nHIMode == 0 || hab.nHIMode == 2;
    const bool livesT = hab.nHIMode == 1 || hab.nHIMode == 2;
    v.rows.push_back({});  // row 1 stays blank
    bool primaryDone = false, companionDone = false;
    auto rs = snap("select P.PlanetID, P.Name, P.Type, P.HabIndex, P.Population, P.Population2, S.CompanionDist, "
                   "E.Abbrev as Env, M.Abbrev as Min from Planet P join Star S on S.StarID = P.StarID "
                   "join EnvValue E on E.EnvValueID = P.EnvValueID join MinContent M on M.MinContentID = P.MinContentID "
                   "where S.SystemID = ? order by S.CompanionDist, P.Distance",
                   {L(systemID)});
    for (; !rs.eof(); rs.moveNext()) {
        const int star = rs["CompanionDist"].toDouble() > 0 ? 1 : 0;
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
        const int32_t id = rs["PlanetID"].toLong();
        auto name = own.find(id);
        row.cells[0] = name != own.end() ? name->second : rs["Name"].toTextOr("");
        row.cells[1] = rs["Env"].toTextOr("");
        const std::string t = rs["Type"].toTextOr("");
        const std::string minAbbrev = rs["Min"].toTextOr("");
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
                const double hi = rs["HabIndex"].toDouble();
                const bool benign = hi >= 0 && hi <= 11 && hab.RaceHI[static_cast<int>(hi)] == 1;
                row.cells[1] = benign ? "Benign" : "Harsh";
            }
            row.colour = row.cells[1] == "Hostile" ? kHostile : kBenign;
        } else {
            row.cells[2] = "-";
        }
        const double pop = rs["Population"].toDouble(), pop2 = rs["Population2"].toDouble();
        if (!probed) row.cells[3] = "?";
        else if (pop == 0 && pop2 == 0) {
            const double moons =
                dbVeltrane().scalar("select coalesce(sum(Population + Population2), 0) from Moon where PlanetID = ?",
                                    {L(id)}).toDouble();
            row.cells[3] = moons > 0 ? "(" + FixedText(moons, 1) + ")" : "-";
        } else {
            row.cells[3] = numText(pop);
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

int32_t nextCycleSystem(SystemList& list, int32_t cycleType, int32_t afterID, bool noAliens, int32_t minBelts) {
    const System* best = nullptr;
    for (auto& p : list) {
        const System& s = *p;
        if (s.SystemID <= afterID || (best && s.SystemID >= best->SystemID)) continue;
        if (cycleType != 1 && cycleType != 7 && noAliens && s.ControlRaceID != 0 &&
            s.ControlRaceID != list.viewingRace())
            continue;
        if (meetsCycleCriterion(s, cycleType, minBelts)) best = &s;
    }
    return best ? best->SystemID : 0;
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
