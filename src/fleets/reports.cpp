#include "fleets/reports.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <map>
#include <vector>

#include "core/action.h"
#include "core/context.h"
#include "core/db/rows.h"
#include "row/report/ReportDeploy.h"
#include "row/report/ReportFleet.h"
#include "row/report/ReportOOB.h"
#include "core/dialogs.h"
#include "core/errors.h"

namespace vt::fleets {

namespace {

// A datagroup of the order of battle with its commander's names (hasCommander 0 without one).
struct OOBGroup {
    int32_t DatagroupID{};
    std::string DatagroupName;
    int32_t hasCommander{};
    int32_t FlagshipID{};
    std::string CommanderName, RankName, Full;
    VT_COLUMNS(OOBGroup, DatagroupID, DatagroupName, hasCommander, FlagshipID, CommanderName, RankName, Full)
};

struct OOBShip {
    int32_t DatagroupID{};
    int32_t ShipID{};
    std::string ShipName, HullAbbr;
    int32_t DisplayOrder{};
    VT_COLUMNS(OOBShip, DatagroupID, ShipID, ShipName, HullAbbr, DisplayOrder)
};

struct CraftLine {
    int32_t ShipID{};
    int64_t Number{};
    std::string Name;
    VT_COLUMNS(CraftLine, ShipID, Number, Name)
};

// A ship of the fleet list with its class, crew grade and datagroup (inGroup 0 outside one).
struct FleetListShip {
    int32_t ShipID{}, CrewGradeID{}, HullSpaces{}, graded{}, AttackMod{}, inGroup{}, DgID{}, hasCommander{}, FlagshipID{};
    double TL{};
    std::string ShipName, CurrentControl, FleetName, ClassName, HullMods, Racks, FireMods, CostMaint, WeaponList, CrewGrade,
        DatagroupName, CommanderName, RankName, Full;
    VT_COLUMNS(FleetListShip, ShipID, CrewGradeID, HullSpaces, graded, AttackMod, inGroup, DgID, hasCommander, FlagshipID, TL,
               ShipName, CurrentControl, FleetName, ClassName, HullMods, Racks, FireMods, CostMaint, WeaponList, CrewGrade,
               DatagroupName, CommanderName, RankName, Full)
};

struct DeployLine {
    int32_t FleetID{};
    int64_t Ships{};
    int32_t hasCommander{};
    std::string FleetName, Location, ClassName, CommanderName;
    VT_COLUMNS(DeployLine, FleetID, Ships, hasCommander, FleetName, Location, ClassName, CommanderName)
};

// The FlagshipID of the fleet's own commander; 0 without one.
long fleetFlagship(long fleetID) {
    Variant v = dbVeltrane().scalar(
        "SELECT FlagshipID FROM Commander WHERE FleetID = ? AND DatagroupID = 0 ORDER BY CommanderID LIMIT 1",
        {fleetID});
    return v.toLongOr(0);
}

// Commander columns joined to the first commander of a datagroup that has a rank and a
// seniority row; `byRace` narrows it to one race's commanders (a bound value).
std::string commanderJoin(bool byRace) {
    const std::string raceFilter = byRace ? " AND c2.RaceID = ?" : "";
    return " LEFT JOIN Commander c ON c.CommanderID = (SELECT c2.CommanderID FROM Commander c2"
           " JOIN Ranks r2 ON r2.RankID = c2.RankID JOIN NumOrder n2 ON n2.BasicNumber = c2.Seniority"
           " WHERE c2.DatagroupID = d.DatagroupID AND c2.DatagroupID <> 0" + raceFilter + " ORDER BY c2.CommanderID LIMIT 1)"
           " LEFT JOIN Ranks r ON r.RankID = c.RankID LEFT JOIN NumOrder n ON n.BasicNumber = c.Seniority";
}

// Datagroup name with its commander: name + "  (" + ordinal + " " + rank + " " + name + ")".
template <class R>
std::string datagroupTitle(const R& r) {
    if (!r.hasCommander) return r.DatagroupName;
    return r.DatagroupName + "  (" + r.Full + " " + r.RankName + " " + r.CommanderName + ")";
}

std::string upper(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

double defaultTextWidth(const std::string& s) {
    QFontMetricsF fm{QFont()};
    const double dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchX() : 96;
    return fm.horizontalAdvance(QString::fromStdString(s)) * 1440.0 / dpi;
}

}  // namespace

void FillOOB(long fleetID) {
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
        for (const OOBGroup& dg : rows::query<OOBGroup>(
                 dbVeltrane(),
                 "SELECT d.DatagroupID, d.DatagroupName, c.CommanderID IS NOT NULL AS hasCommander, c.FlagshipID,"
                 " c.Name AS CommanderName, r.RankName, n.Full"
                 " FROM Datagroups d" + commanderJoin(false) + " WHERE d.FleetID = ? ORDER BY d.DatagroupName COLLATE NATURALSORT, d.DatagroupID",
                 {fleetID})) {
            byID[dg.DatagroupID] = entries.size();
            entries.push_back({dg.DatagroupID, datagroupTitle(dg), dg.FlagshipID, {}, 100});
        }
    }
    // Their ships, largest hull first, then by name.
    const auto ships = rows::query<OOBShip>(
        dbVeltrane(),
        "SELECT s.DatagroupID, s.ShipID, s.ShipName, h.HullAbbr, h.DisplayOrder FROM Ship s"
        " LEFT JOIN ShipClass sc ON sc.ShipClassID = s.ShipClassID"
        " LEFT JOIN ShipDesign sd ON sd.ShipDesignID = sc.DesignID"
        " LEFT JOIN HullType h ON h.HullTypeID = sd.HullTypeID"
        " WHERE s.DatagroupID <> 0 AND s.DatagroupID IN (SELECT DatagroupID FROM Datagroups WHERE FleetID = ?)"
        " ORDER BY s.DatagroupID, IFNULL(h.HullSpaces, 0) DESC, s.ShipName, s.ShipID",
        {fleetID});
    for (const OOBShip& ship : ships) {
        Entry& e = entries[byID.at(ship.DatagroupID)];
        const long shipID = ship.ShipID;
        if (!e.ships.empty()) e.ships += ", ";
        const std::string& hull = ship.HullAbbr;
        e.ships += (hull.empty() ? "" : hull + " ") + ship.ShipName;
        if (shipID == fleetFlag) e.ships += " (Fleet Flag)";
        else if (e.flagship != 0 && shipID == e.flagship) e.ships += " (Flag)";
        e.displayOrder = std::min<long>(e.displayOrder, ship.DisplayOrder);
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

void FillFleetReport(long raceID, long fleetID, bool detailed, bool smallCraft, const TextWidth& textWidth) {
    const long fleetFlag = fleetFlagship(fleetID);

    std::map<long, std::string> craft;
    if (smallCraft) {
        for (const CraftLine& sc : rows::query<CraftLine>(
                 dbVeltrane(),
                 "SELECT x.ShipID, x.Number, t.Name FROM ShipSC x"
            " LEFT JOIN Expendables e ON e.ExpendID = x.ExpendID LEFT JOIN TechSystem t ON t.TechSystemID = e.TechSystemID"
            " WHERE x.ShipID IN (SELECT ShipID FROM Ship WHERE FleetID = ?) ORDER BY x.ShipID, x.ShipSCID",
                 {fleetID}))
            craft[sc.ShipID] += std::to_string(sc.Number) + "x " + sc.Name + "   ";
    }

    const auto ships = rows::query<FleetListShip>(
        dbVeltrane(),
        "SELECT s.ShipID, s.ShipName, s.CrewGradeID, s.CurrentControl, f.FleetName,"
        " sc.ClassName, sc.HullSpaces, sc.TL, sc.HullMods, sc.Racks, sc.FireMods, sc.CostMaint, sc.WeaponList,"
        " g.CrewGrade, g.CrewGrade IS NOT NULL AS graded, g.AttackMod, d.DatagroupID AS DgID,"
        " d.DatagroupID IS NOT NULL AS inGroup, d.DatagroupName,"
        " c.CommanderID IS NOT NULL AS hasCommander, c.Name AS CommanderName, c.FlagshipID, r.RankName, n.Full"
        " FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID AND f.RaceID = ?"
        " LEFT JOIN ShipClass sc ON sc.ShipClassID = s.ShipClassID"
        " LEFT JOIN CrewGrade g ON g.CrewGradeID = s.CrewGradeID"
        " LEFT JOIN Datagroups d ON d.DatagroupID = s.DatagroupID" +
            commanderJoin(true) +
            " WHERE s.FleetID = ?"
            " ORDER BY IFNULL(sc.HullSpaces, 0) DESC, sc.ClassName, s.CrewGradeID DESC, s.ShipName, s.ShipID",
        {raceID, raceID, fleetID});
    for (const FleetListShip& s : ships) {
        const long shipID = s.ShipID;
        const bool inGroup = s.inGroup != 0;
        const long dgFlag = inGroup ? s.FlagshipID : 0;

        std::string name = s.ShipName;
        if (detailed) {
            const std::string& className = s.ClassName;
            if (!className.empty()) name = upper(className) + " class - " + name;
            if (shipID == fleetFlag) name += " (Fleet Flag)";
            else if (dgFlag != 0 && shipID == dgFlag) name += " (Flag)";
        }
        const long grade = s.CrewGradeID;
        const std::string mod = std::to_string(s.AttackMod);
        std::string crew = "Crew: " + s.CrewGrade;
        const bool graded = s.graded != 0;
        if (detailed && graded && grade > 4) crew += "  (+" + mod + " grade bonus" + ")";
        else if (detailed && graded && grade < 4) crew += "  (" + mod + " grade penalty" + ")";

        row::report::ReportFleet line;
        line.DatagroupID = inGroup ? s.DgID : 100000;
        line.DatagroupName = inGroup ? datagroupTitle(s) : std::string();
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

void FillDeploy(long raceID) {
    // One row per class in each fleet; fleets of one name at one location stay apart.
    const auto lines = rows::query<DeployLine>(
        dbVeltrane(),
        "SELECT f.FleetID, f.FleetName, IFNULL(v.Name, 'Unknown System') AS Location,"
        " IFNULL(sc.ClassName, 'Unknown Class') AS ClassName, COUNT(*) AS Ships,"
        " EXISTS (SELECT 1 FROM Commander c WHERE c.FleetID = f.FleetID AND c.DatagroupID = 0) AS hasCommander,"
        " (SELECT IFNULL(n.Full, '') || ' ' || IFNULL(r.RankName, '') || ' ' || IFNULL(c.Name, '')"
        "  FROM Commander c LEFT JOIN Ranks r ON r.RankID = c.RankID LEFT JOIN NumOrder n ON n.BasicNumber = c.Seniority"
        "  WHERE c.FleetID = f.FleetID AND c.DatagroupID = 0 ORDER BY c.CommanderID LIMIT 1) AS CommanderName"
        " FROM Fleet f JOIN Ship s ON s.FleetID = f.FleetID"
        " LEFT JOIN ShipClass sc ON sc.ShipClassID = s.ShipClassID"
        " LEFT JOIN RaceSysSurvey v ON v.SystemID = f.SystemID AND v.RaceID = f.RaceID"
        " WHERE f.RaceID = ?"
        " GROUP BY f.FleetID, sc.ShipClassID"
        " ORDER BY IFNULL(v.Name, 'Unknown System'), f.FleetName, f.FleetID, IFNULL(sc.HullSpaces, 0) DESC,"
        " sc.ClassName, sc.ShipClassID",
        {raceID});
    for (const DeployLine& d : lines) {
        row::report::ReportDeploy line;
        line.ClassDetail = std::to_string(d.Ships) + "x " + d.ClassName;
        line.FleetID = d.FleetID;
        line.FleetName = d.FleetName;
        line.Location = d.Location;
        line.CommanderName = d.hasCommander ? d.CommanderName : std::string("No commander assigned");
        rows::insertAll(dbReport(), line);
    }
}

reports::RunResult DetailedOOB(const FleetReportContext& fw) {
    reports::ReportRun run;
    run.procedure = "DetailedOOB";
    if (!fw.nFleetID) run.missingSubject = kChooseFleetToPrint;
    run.table = "ReportOOB";
    run.control = {kOOBLayout, kOOBTitle};
    run.fill = [&] { FillOOB(fw.nFleetID); };
    return reports::runReport(fw.raceSelected, run);
}

reports::RunResult PrintFleet(const FleetReportContext& fw) {
    bool detailed = false, smallCraft = false;
    reports::ReportRun run;
    run.procedure = "PrintFleet";
    if (!fw.nFleetID) run.missingSubject = kChooseFleetToPrint;
    run.table = "ReportFleet";
    run.control = {kFleetLayout, kFleetTitle};
    run.prepare = [&](reports::ReportControl& control) {
        const Answer a = dialogs().yesNoCancel("Do you want the detailed fleet list? Answer no for the brief fleet list.");
        if (a == Answer::Cancel) return false;
        detailed = a == Answer::Yes;
        control.layoutFile = detailed ? kFleetLayout : kFleetBriefLayout;
        if (detailed) smallCraft = dialogs().yesNo("Do you want to include small craft in the detailed fleet list?");
        return true;
    };
    run.fill = [&] { FillFleetReport(fw.nRaceID, fw.nFleetID, detailed, smallCraft, fw.textWidth); };
    return reports::runReport(fw.raceSelected, run);
}

reports::RunResult PrintDeploy(const FleetReportContext& fw) {
    reports::ReportRun run;
    run.procedure = "PrintDeploy";
    run.table = "ReportDeploy";
    run.control = {kDeployLayout, kDeployTitle};
    run.fill = [&] { FillDeploy(fw.nRaceID); };
    return reports::runReport(fw.raceSelected, run);
}

}  // namespace vt::fleets
