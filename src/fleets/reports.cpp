#include "fleets/reports.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/action.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/rules/expendabletech.h"
#include "core/text.h"
#include "row/CrewGrade.h"
#include "row/Datagroups.h"
#include "row/HullType.h"
#include "row/NumOrder.h"
#include "row/report/ReportDeploy.h"
#include "row/report/ReportFleet.h"
#include "row/report/ReportOOB.h"
#include "core/dialogs.h"
#include "core/errors.h"

namespace vt::fleets {

namespace {

struct OOBShip {
    int32_t DatagroupID{};
    int32_t ShipID{};
    std::string ShipName;
    HullTypeId HullTypeID;
    VT_COLUMNS(OOBShip, DatagroupID, ShipID, ShipName, HullTypeID)
};

struct CraftLine {
    int32_t ShipID{};
    int64_t Number{};
    ExpendId ExpendID;
    VT_COLUMNS(CraftLine, ShipID, Number, ExpendID)
};

// A ship of the fleet list with its class and datagroup (inGroup 0 outside one).
struct FleetListShip {
    int32_t ShipID{}, CrewGradeID{}, HullSpaces{}, inGroup{}, DgID{};
    double TL{};
    std::string ShipName, CurrentControl, FleetName, ClassName, HullMods, Racks, FireMods, CostMaint, WeaponList, DatagroupName;
    VT_COLUMNS(FleetListShip, ShipID, CrewGradeID, HullSpaces, inGroup, DgID, TL, ShipName, CurrentControl, FleetName, ClassName,
               HullMods, Racks, FireMods, CostMaint, WeaponList, DatagroupName)
};

// A datagroup's commander with the names the reports show.
struct GroupCommander {
    int32_t DatagroupID{};
    int32_t FlagshipID{};
    int32_t Seniority{};
    std::string Name, RankName;
    VT_COLUMNS(GroupCommander, DatagroupID, FlagshipID, Seniority, Name, RankName)
};

struct DeployLine {
    int32_t FleetID{};
    int64_t Ships{};
    int32_t hasCommander{}, CommanderSeniority{};
    std::string FleetName, Location, ClassName, CommanderRest;
    VT_COLUMNS(DeployLine, FleetID, Ships, hasCommander, CommanderSeniority, FleetName, Location, ClassName, CommanderRest)
};

// The FlagshipID of the fleet's own commander; 0 without one.
long fleetFlagship(FleetId fleetID) {
    Variant v = dbVeltrane().scalar(
        "SELECT FlagshipID FROM Commander WHERE FleetID = ? AND DatagroupID = 0 ORDER BY CommanderID LIMIT 1",
        {fleetID});
    return v.toLongOr(0);
}

// A datagroup's commander as the reports name it: the first of the datagroup's commanders with a
// rank and a seniority row.
struct Commanding {
    long flagship = 0;
    std::string title;  // ordinal + " " + rank + " " + name
};

// The commanders of the datagroups `groups` selects (a select of DatagroupID with one bound
// value), of one race when `raceID` is given.
std::map<long, Commanding> groupCommanders(const std::string& groups, const Variant& owner, std::optional<RaceId> raceID) {
    const auto numbers = rules<row::NumOrder>();
    Params ps{owner};
    if (raceID) ps.push_back(*raceID);
    std::map<long, Commanding> out;
    for (const GroupCommander& c : rows::query<GroupCommander>(
             dbVeltrane(),
             "SELECT c.DatagroupID, c.FlagshipID, c.Seniority, c.Name, r.RankName FROM Commander c JOIN Ranks r ON r.RankID = c.RankID"
             " WHERE c.DatagroupID <> 0 AND c.DatagroupID IN (" + groups + ")" + (raceID ? " AND c.RaceID = ?" : "") +
                 " ORDER BY c.DatagroupID, c.CommanderID",
             ps)) {
        if (out.count(c.DatagroupID)) continue;
        if (const row::NumOrder* n = numbers->find(c.Seniority))
            out[c.DatagroupID] = {c.FlagshipID, n->Full + " " + c.RankName + " " + c.Name};
    }
    return out;
}

// Datagroup name with its commander: name + "  (" + ordinal + " " + rank + " " + name + ")".
std::string datagroupTitle(const std::string& name, const Commanding* c) {
    return c ? name + "  (" + c->title + ")" : name;
}

std::string upper(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

double defaultTextWidth(const std::string& s) {
    QFontMetricsF fm{QFont()};
    const double dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchX() : 96;
    return fm.horizontalAdvance(QString::fromStdString(s)) * 1440.0 / dpi;
}

}  // namespace

void FillOOB(FleetId fleetID) {
    const long fleetFlag = fleetFlagship(fleetID);

    // The fleet's datagroups by name, each with its commander's text and flagship.
    struct Entry {
        long id = 0;
        std::string name;
        long flagship = 0;
        std::string ships;
        long displayOrder = 100;
    };
    std::vector<Entry> entries;
    std::map<long, size_t> byID;
    {
        const std::string groups = "SELECT DatagroupID FROM Datagroups WHERE FleetID = ?";
        const auto commanders = groupCommanders(groups, fleetID, std::nullopt);
        for (const row::Datagroups& dg : rows::select<row::Datagroups>(
                 dbVeltrane(), "WHERE FleetID = ? ORDER BY DatagroupName COLLATE NATURALSORT, DatagroupID", {fleetID})) {
            const long id = dg.DatagroupID.value();
            const auto c = commanders.find(id);
            const Commanding* commanding = c == commanders.end() ? nullptr : &c->second;
            byID[id] = entries.size();
            entries.push_back({id, datagroupTitle(dg.DatagroupName, commanding), commanding ? commanding->flagship : 0, {}, 100});
        }
    }
    // Their ships, largest hull first, then by name as the column compares (NOCASE), then by id.
    // A ship without a hull type row counts as hull 0 and shows no abbreviation.
    const auto hulls = rules<row::HullType>();
    std::vector<std::pair<OOBShip, const row::HullType*>> ships;
    for (OOBShip& ship : rows::query<OOBShip>(
             dbVeltrane(),
             "SELECT s.DatagroupID, s.ShipID, s.ShipName, sd.HullTypeID FROM Ship s"
             " LEFT JOIN ShipClass sc ON sc.ShipClassID = s.ShipClassID"
             " LEFT JOIN ShipDesign sd ON sd.ShipDesignID = sc.DesignID"
             " WHERE s.DatagroupID <> 0 AND s.DatagroupID IN (SELECT DatagroupID FROM Datagroups WHERE FleetID = ?)"
             " ORDER BY s.DatagroupID, s.ShipID",
             {fleetID}))
        ships.emplace_back(std::move(ship), hulls->find(ship.HullTypeID));
    auto spaces = [](const row::HullType* h) { return h ? h->HullSpaces : 0; };
    std::stable_sort(ships.begin(), ships.end(), [&](const auto& a, const auto& b) {
        if (a.first.DatagroupID != b.first.DatagroupID) return a.first.DatagroupID < b.first.DatagroupID;
        if (spaces(a.second) != spaces(b.second)) return spaces(a.second) > spaces(b.second);
        return lessNoCase(a.first.ShipName, b.first.ShipName);
    });
    for (const auto& [ship, hullType] : ships) {
        Entry& e = entries[byID.at(ship.DatagroupID)];
        const long shipID = ship.ShipID;
        if (!e.ships.empty()) e.ships += ", ";
        const std::string hull = hullType ? hullType->HullAbbr : std::string();
        e.ships += (hull.empty() ? "" : hull + " ") + ship.ShipName;
        if (shipID == fleetFlag) e.ships += " (Fleet Flag)";
        else if (e.flagship != 0 && shipID == e.flagship) e.ships += " (Flag)";
        e.displayOrder = std::min<long>(e.displayOrder, hullType ? hullType->DisplayOrder : 0);
    }
    for (const Entry& e : entries) {
        row::report::ReportOOB line;
        line.DatagroupName = e.name;
        line.DatagroupShips = e.ships;
        line.DisplayOrder = static_cast<int32_t>(e.displayOrder);
        rows::insertAll(dbReport(), line);
    }
}

std::string BreakControlSheet(const std::string& sheet, const TextWidth& textWidth) {
    constexpr double kLine = 8750;  // twips
    const double w = textWidth ? textWidth(sheet) : defaultTextWidth(sheet);
    if (w <= kLine) return sheet;
    std::u32string t = QString::fromStdString(sheet).toStdU32String();
    const double r = w / kLine * 1.1;
    const long n = static_cast<long>(roundHalfEven(static_cast<double>(t.size()) / r));
    const long breaks = static_cast<long>(r);
    // Positions count from 1, as the characters of the text do.
    auto at = [&](long pos) -> char32_t { return pos >= 1 && pos <= static_cast<long>(t.size()) ? t[pos - 1] : 0; };
    for (long k = 1; k <= breaks; ++k) {
        long p = k * n;
        for (long j = 0; j <= 5; ++j) {
            if (at(p - j) == U')' || at(p - j + 1) == U'(') {
                p -= j;
                break;
            }
        }
        // A break at the very start or end would only add an empty line.
        if (p <= 0 || p >= static_cast<long>(t.size())) continue;
        t = t.substr(0, p) + U"\r\n" + t.substr(p);
    }
    return QString::fromStdU32String(t).toStdString();
}

void FillFleetReport(RaceId raceID, FleetId fleetID, bool detailed, bool smallCraft, const TextWidth& textWidth) {
    const long fleetFlag = fleetFlagship(fleetID);

    std::map<long, std::string> craft;
    if (smallCraft) {
        const ExpendableTech tech;
        for (const CraftLine& sc : rows::query<CraftLine>(
                 dbVeltrane(),
                 "SELECT x.ShipID, x.Number, x.ExpendID FROM ShipSC x"
                 " WHERE x.ShipID IN (SELECT ShipID FROM Ship WHERE FleetID = ?) ORDER BY x.ShipID, x.ShipSCID",
                 {fleetID})) {
            const row::TechSystem* t = tech.find(sc.ExpendID);
            craft[sc.ShipID] += std::to_string(sc.Number) + "x " + (t ? t->Name : std::string()) + "   ";
        }
    }
    const auto grades = rules<row::CrewGrade>();
    const auto commanders = groupCommanders("SELECT DatagroupID FROM Ship WHERE FleetID = ?", fleetID, raceID);

    const auto ships = rows::query<FleetListShip>(
        dbVeltrane(),
        "SELECT s.ShipID, s.ShipName, s.CrewGradeID, s.CurrentControl, f.FleetName,"
        " sc.ClassName, sc.HullSpaces, sc.TL, sc.HullMods, sc.Racks, sc.FireMods, sc.CostMaint, sc.WeaponList,"
        " d.DatagroupID AS DgID, d.DatagroupID IS NOT NULL AS inGroup, d.DatagroupName"
        " FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID AND f.RaceID = ?"
        " LEFT JOIN ShipClass sc ON sc.ShipClassID = s.ShipClassID"
        " LEFT JOIN Datagroups d ON d.DatagroupID = s.DatagroupID"
        " WHERE s.FleetID = ?"
        " ORDER BY IFNULL(sc.HullSpaces, 0) DESC, sc.ClassName, s.CrewGradeID DESC, s.ShipName, s.ShipID",
        {raceID, fleetID});
    for (const FleetListShip& s : ships) {
        const long shipID = s.ShipID;
        const bool inGroup = s.inGroup != 0;
        const auto c = inGroup ? commanders.find(s.DgID) : commanders.end();
        const Commanding* commanding = c == commanders.end() ? nullptr : &c->second;
        const long dgFlag = commanding ? commanding->flagship : 0;
        const row::CrewGrade* g = grades->find(CrewGradeId(s.CrewGradeID));

        std::string name = s.ShipName;
        if (detailed) {
            const std::string& className = s.ClassName;
            if (!className.empty()) name = upper(className) + " class - " + name;
            if (shipID == fleetFlag) name += " (Fleet Flag)";
            else if (dgFlag != 0 && shipID == dgFlag) name += " (Flag)";
        }
        const long grade = s.CrewGradeID;
        const std::string mod = std::to_string(g ? g->AttackMod : 0);
        std::string crew = "Crew: " + (g ? g->CrewGrade_ : std::string());
        const bool graded = g != nullptr;
        if (detailed && graded && grade > 4) crew += "  (+" + mod + " grade bonus" + ")";
        else if (detailed && graded && grade < 4) crew += "  (" + mod + " grade penalty" + ")";

        row::report::ReportFleet line;
        line.DatagroupID = inGroup ? s.DgID : 100000;
        line.DatagroupName = inGroup ? datagroupTitle(s.DatagroupName, commanding) : std::string();
        line.HullMods = s.HullMods;
        line.Racks = s.Racks;
        line.FireMods = s.FireMods;
        line.CostMaint = s.CostMaint;
        line.WeaponList = s.WeaponList;
        line.HullSpaces = s.HullSpaces;
        line.TL = s.TL;
        line.ReportTitle = upper(s.FleetName);
        line.ShipName = name;
        line.Crew = crew;
        line.SmallCraft = smallCraft ? craft[shipID] : std::string();
        line.DesignCode = BreakControlSheet(s.CurrentControl, textWidth);
        rows::insertAll(dbReport(), line);
    }
}

void FillDeploy(RaceId raceID) {
    // One row per class in each fleet; fleets of one name at one location stay apart.
    const auto lines = rows::query<DeployLine>(
        dbVeltrane(),
        "SELECT f.FleetID, f.FleetName, IFNULL(v.Name, 'Unknown System') AS Location,"
        " IFNULL(sc.ClassName, 'Unknown Class') AS ClassName, COUNT(*) AS Ships,"
        " EXISTS (SELECT 1 FROM Commander c WHERE c.FleetID = f.FleetID AND c.DatagroupID = 0) AS hasCommander,"
        " (SELECT c.Seniority FROM Commander c"
        "  WHERE c.FleetID = f.FleetID AND c.DatagroupID = 0 ORDER BY c.CommanderID LIMIT 1) AS CommanderSeniority,"
        " (SELECT ' ' || IFNULL(r.RankName, '') || ' ' || IFNULL(c.Name, '') FROM Commander c LEFT JOIN Ranks r ON r.RankID = c.RankID"
        "  WHERE c.FleetID = f.FleetID AND c.DatagroupID = 0 ORDER BY c.CommanderID LIMIT 1) AS CommanderRest"
        " FROM Fleet f JOIN Ship s ON s.FleetID = f.FleetID"
        " LEFT JOIN ShipClass sc ON sc.ShipClassID = s.ShipClassID"
        " LEFT JOIN RaceSysSurvey v ON v.SystemID = f.SystemID AND v.RaceID = f.RaceID"
        " WHERE f.RaceID = ?"
        " GROUP BY f.FleetID, sc.ShipClassID"
        " ORDER BY IFNULL(v.Name, 'Unknown System'), f.FleetName, f.FleetID, IFNULL(sc.HullSpaces, 0) DESC,"
        " sc.ClassName, sc.ShipClassID",
        {raceID});
    const auto numbers = rules<row::NumOrder>();
    for (const DeployLine& d : lines) {
        const row::NumOrder* seniority = numbers->find(d.CommanderSeniority);
        row::report::ReportDeploy line;
        line.ClassDetail = std::to_string(d.Ships) + "x " + d.ClassName;
        line.FleetID = d.FleetID;
        line.FleetName = d.FleetName;
        line.Location = d.Location;
        line.CommanderName = d.hasCommander ? (seniority ? seniority->Full : std::string()) + d.CommanderRest : std::string("No commander assigned");
        rows::insertAll(dbReport(), line);
    }
}

reports::ReportRun DetailedOOB(const FleetReportContext& fw) {
    reports::ReportRun run;
    run.raceChosen = fw.raceSelected;
    run.procedure = "DetailedOOB";
    if (!fw.nFleetID) run.missingSubject = kChooseFleetToPrint;
    run.table = "ReportOOB";
    run.control = {kOOBLayout, kOOBTitle};
    run.fill = [fleet = fw.nFleetID] { FillOOB(fleet); };
    return run;
}

reports::ReportRun PrintFleet(const FleetReportContext& fw) {
    // The list's kind, answered in prepare and read by the fill.
    auto kind = std::make_shared<FleetListKind>();
    reports::ReportRun run;
    run.raceChosen = fw.raceSelected;
    run.procedure = "PrintFleet";
    if (!fw.nFleetID) run.missingSubject = kChooseFleetToPrint;
    run.table = "ReportFleet";
    run.control = {kFleetLayout, kFleetTitle};
    run.prepare = [ask = fw.askListKind, kind](reports::ReportControl& control) {
        const std::optional<FleetListKind> chosen = ask ? ask() : FleetListKind{};
        if (!chosen) return false;
        kind->detailed = chosen->detailed;
        kind->smallCraft = chosen->detailed && chosen->smallCraft;
        control.layoutFile = kind->detailed ? kFleetLayout : kFleetBriefLayout;
        return true;
    };
    run.fill = [fw, kind] { FillFleetReport(fw.nRaceID, fw.nFleetID, kind->detailed, kind->smallCraft, fw.textWidth); };
    return run;
}

reports::ReportRun PrintDeploy(const FleetReportContext& fw) {
    reports::ReportRun run;
    run.raceChosen = fw.raceSelected;
    run.procedure = "PrintDeploy";
    run.table = "ReportDeploy";
    run.control = {kDeployLayout, kDeployTitle};
    run.fill = [race = fw.nRaceID] { FillDeploy(race); };
    return run;
}

}  // namespace vt::fleets
