#include "fleets/fleetdata.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/context.h"
#include "core/db/rows.h"
#include "core/db/recordset.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/textlog.h"
#include "supply/network.h"

namespace vt::fleets {

namespace {

Recordset snapshot(std::string_view sql, const Params& ps = {}) {
    return dbVeltrane().openRecordset(sql, ps, RecordsetType::Snapshot);
}

std::vector<ListEntry> entries(std::string_view sql, const Params& ps) {
    std::vector<ListEntry> out;
    for (Recordset rs = snapshot(sql, ps); !rs.eof(); rs.moveNext())
        out.push_back({rs.field(0).toTextOr(""), rs.field(1).toLongOr(0)});
    return out;
}

}  // namespace

std::vector<ListEntry> raceEntries(long gameID) {
    return entries("SELECT RaceTitle, RaceID FROM Race WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceTitle COLLATE NATURALSORT", {gameID});
}

ImportanceFilter readImportanceFilter(long raceID) {
    ImportanceFilter f;
    Recordset rs = snapshot("SELECT FleetSortType, FleetSortValue FROM Race WHERE RaceID = ?", {raceID});
    if (rs.eof()) {
        f.type = -1;
        return f;
    }
    f.type = static_cast<int>(rs["FleetSortType"].toLongOr(0));
    f.value = rs["FleetSortValue"].toDoubleOr(0);
    return f;
}

std::vector<ListEntry> fleetEntries(long raceID, bool* raceFound) {
    ImportanceFilter f = readImportanceFilter(raceID);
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
    return entries("SELECT FleetName, FleetID FROM Fleet WHERE RaceID = ?" + cond + " ORDER BY FleetName COLLATE NATURALSORT, FleetID", ps);
}

std::vector<ListEntry> readinessEntries() {
    return entries("SELECT ReadinessState, ReadinessID FROM ReadinessState ORDER BY ReadinessID", {});
}

std::vector<ListEntry> systemEntries(long gameID, long raceID) {
    return entries(
        "SELECT r.Name, s.SystemID FROM System s JOIN RaceSysSurvey r ON r.SystemID = s.SystemID"
        " WHERE s.GameID = ? AND r.RaceID = ? ORDER BY r.Name COLLATE NATURALSORT, s.SystemID",
        {gameID, raceID});
}

std::vector<ListEntry> adminCommandEntries(long raceID) {
    return entries("SELECT ACDescription, AdminCommandID FROM AdminCommand WHERE RaceID = ? ORDER BY ACDescription, AdminCommandID",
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

int nextFilterType(const std::string& caption) {
    if (caption == "=<") return 2;
    if (caption == "=") return 3;
    return 1;
}

FleetRow loadFleet(long fleetID) {
    if (auto f = rows::find<row::Fleet>(dbVeltrane(), FleetId(static_cast<int32_t>(fleetID)))) {
        f->History = loggedText(dbVeltrane(), TextLog::FleetHistory, fleetID, f->History);
        return *f;
    }
    FleetRow none;
    none.FleetName.clear();
    none.Orders.clear();
    none.ReadinessID = ReadinessId();
    return none;
}

FleetCommander fleetCommander(long fleetID) {
    FleetCommander c;
    Recordset rs = snapshot(
        "SELECT CommanderID, GradeID, Name FROM Commander WHERE FleetID = ? AND DatagroupID = 0 ORDER BY CommanderID LIMIT 1",
        {fleetID});
    if (!rs.eof()) {
        c.CommanderID = rs["CommanderID"].toLongOr(0);
        c.GradeID = rs["GradeID"].toLongOr(0);
        c.Name = rs["Name"].toTextOr("");
    }
    return c;
}

std::string shipyardStatus(long shipID) {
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

namespace {

// The flagship marks of a race: ship -> fleet or datagroup name of the first commander (by id)
// that has it as flagship. A datagroup whose row is gone gives no mark.
std::map<long, std::string> flagshipMarks(long raceID) {
    std::map<long, std::string> marks;
    Recordset rs = snapshot(
        "SELECT c.FlagshipID, c.DatagroupID, f.FleetName, d.DatagroupName, d.DatagroupID AS DG"
        " FROM Commander c JOIN Fleet f ON f.FleetID = c.FleetID"
        " LEFT JOIN Datagroups d ON d.DatagroupID = c.DatagroupID"
        " WHERE c.RaceID = ? AND c.FlagshipID > 0 ORDER BY c.CommanderID",
        {raceID});
    std::set<long> seen;
    for (; !rs.eof(); rs.moveNext()) {
        long ship = rs["FlagshipID"].toLongOr(0);
        if (!seen.insert(ship).second) continue;
        if (rs["DatagroupID"].toLongOr(0) == 0)
            marks[ship] = rs["FleetName"].toTextOr("");
        else if (!rs["DG"].isNull())
            marks[ship] = rs["DatagroupName"].toTextOr("");
    }
    return marks;
}

const char* kShipSelect =
    "SELECT s.ShipID, s.ShipName, s.Destroyed, s.Transit, s.Shakedown, s.CurrentControl, s.CrewGradeID,"
    " s.CrewGradeAdvanceID, c.ClassName, c.DesignCode, c.MaintenanceCost, c.SurveyCapable, c.BodySurveyCapable,"
    " h.HullAbbr, g.CrewGrade"
    " FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID LEFT JOIN HullType h ON h.HullTypeID = c.HullTypeID"
    " LEFT JOIN CrewGrade g ON g.CrewGradeID = s.CrewGradeID"
    " WHERE s.FleetID = ? ORDER BY c.HullSpaces DESC, c.ShipClassID DESC, s.ShipName, s.ShipID";

bool damaged(const Recordset& rs) {
    if (rs["CurrentControl"].isNull() || rs["DesignCode"].isNull()) return false;
    return rs["CurrentControl"].toTextOr("") != rs["DesignCode"].toTextOr("");
}

void listFleet(long fleetID, bool own, long commanderGradeID, const ShipListOptions& o,
               const std::map<long, std::string>& marks, ShipListing& out) {
    for (Recordset rs = snapshot(kShipSelect, {fleetID}); !rs.eof(); rs.moveNext()) {
        const long id = rs["ShipID"].toLongOr(0);
        std::string line =
            rs["HullAbbr"].toTextOr("") + " " + rs["ShipName"].toTextOr("") + "  (" + rs["ClassName"].toTextOr("");
        line += o.showGrade ? " class) - " + rs["CrewGrade"].toTextOr("") : std::string(" class) ");
        const bool destroyed = rs["Destroyed"].toBoolOr(false);
        if (destroyed)
            line += " - Destroyed";
        else if (damaged(rs))
            line += " - Damaged";
        if (auto m = marks.find(id); m != marks.end()) line += " - Flagship of " + m->second;
        if (rs["Transit"].toBoolOr(false)) line += " - In Transit";
        if (rs["Shakedown"].toBoolOr(false)) line += " - On Shakedown";
        const std::string yard = shipyardStatus(id);
        if (own && !yard.empty()) out.shipyard.push_back({id, line + yard, false});
        if (o.showShipyard) line += yard;
        out.ships.push_back({id, line, false});
        if (own && rs["CrewGradeID"].toLongOr(0) < commanderGradeID - 1)
            out.drill.push_back({id, line, rs["CrewGradeAdvanceID"].toLongOr(0) == 3});
        if (!destroyed) {
            out.maintenance += rs["MaintenanceCost"].toDoubleOr(0);
            const long wp = rs["SurveyCapable"].toLongOr(0);
            if (wp > 0) {
                out.wpSurvey += wp;
                out.bodySurvey += rs["BodySurveyCapable"].toLongOr(0);
            }
        }
    }
}

void listBelow(long fleetID, long commanderGradeID, const ShipListOptions& o, const std::map<long, std::string>& marks,
               std::set<long>& visited, ShipListing& out) {
    std::vector<long> below;
    for (Recordset rs = snapshot("SELECT FleetID FROM Fleet WHERE HigherFleetID = ? AND HigherFleetID <> 0 ORDER BY FleetID", {fleetID}); !rs.eof();
         rs.moveNext())
        below.push_back(rs["FleetID"].toLongOr(0));
    for (long f : below) {
        if (!visited.insert(f).second) {
            out.cycleMessage = "The fleet hierarchy loops back on itself; fleets already listed are not listed again";
            continue;
        }
        listFleet(f, false, commanderGradeID, o, marks, out);
        listBelow(f, commanderGradeID, o, marks, visited, out);
    }
}

}  // namespace

ShipListing listShips(long raceID, long fleetID, long commanderGradeID, const ShipListOptions& o) {
    ShipListing out;
    const auto marks = flagshipMarks(raceID);
    listFleet(fleetID, true, commanderGradeID, o, marks, out);
    if (o.subordinates) {
        std::set<long> visited{fleetID};
        listBelow(fleetID, commanderGradeID, o, marks, visited, out);
    }
    return out;
}

std::vector<ShipLine> listOtherShips(long fleetID, const ShipListOptions& o) {
    std::vector<ShipLine> out;
    for (Recordset rs = snapshot(kShipSelect, {fleetID}); !rs.eof(); rs.moveNext()) {
        const long id = rs["ShipID"].toLongOr(0);
        std::string line = rs["ShipName"].toTextOr("") + "  (" + rs["ClassName"].toTextOr("");
        line += o.showGrade ? " class) - " + rs["CrewGrade"].toTextOr("") : std::string(" class) ");
        if (damaged(rs)) line += " - Damaged";
        if (rs["Transit"].toBoolOr(false)) line += " - In Transit";
        if (rs["Shakedown"].toBoolOr(false)) line += " - On Shakedown";
        if (o.showShipyard) line += shipyardStatus(id);
        out.push_back({id, line, false});
    }
    return out;
}

double fleetMaintenance(double shipSum, long readinessID) {
    const double mod =
        dbVeltrane().scalar("SELECT Modifier FROM ReadinessState WHERE ReadinessID = ?", {readinessID}).toDoubleOr(0);
    return Round(static_cast<float>(shipSum * mod), 1);
}

SupplyBox systemSupplyBox(long raceID, long systemID, double maintenance, bool supplyRules) {
    SupplyBox box;
    box.text = FixedText(supply::GetSystemSupplyStatus(static_cast<int32_t>(raceID), static_cast<int32_t>(systemID)), 1);
    double shown = 0;
    parseNumber(box.text, shown);
    box.shortfall = supplyRules && shown < maintenance;
    return box;
}

std::string organisationText(long fleetID) {
    static const char* kOrgSelect =
        "SELECT h.HullAbbr, s.ShipName FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
        " JOIN ShipDesign d ON d.ShipDesignID = c.DesignID JOIN HullType h ON h.HullTypeID = d.HullTypeID";
    std::string out;
    auto shipLines = [&](std::string_view where, const Params& ps, const char* heading) {
        std::string block;
        int n = 0;
        for (Recordset rs = snapshot(std::string(kOrgSelect) + std::string(where) + " ORDER BY h.HullSpaces DESC, s.ShipName, s.ShipID", ps);
             !rs.eof(); rs.moveNext(), ++n)
            block += rs["HullAbbr"].toTextOr("") + " " + rs["ShipName"].toTextOr("") + "\r\n";
        if (heading && n > 0) out += std::string(heading) + "\r\n";
        out += block;
    };
    std::vector<std::pair<long, std::string>> groups;
    for (Recordset rs = snapshot("SELECT DatagroupID, DatagroupName FROM Datagroups WHERE FleetID = ? ORDER BY DatagroupName, DatagroupID",
                                 {fleetID});
         !rs.eof(); rs.moveNext())
        groups.emplace_back(rs["DatagroupID"].toLongOr(0), rs["DatagroupName"].toTextOr(""));
    for (const auto& [id, name] : groups) {
        out += name + "\r\n";
        shipLines(" WHERE s.DatagroupID = ? AND s.DatagroupID <> 0", {id}, nullptr);
        out += "\r\n";
    }
    shipLines(" WHERE s.FleetID = ? AND s.DatagroupID = 0", {fleetID}, kNoDatagroup);
    return out;
}

}  // namespace vt::fleets

namespace vt::fleets {

TreeNode fleetTree(long fleetID) {
    TreeNode root;
    FleetRow f = loadFleet(fleetID);
    if (!f.FleetID) return root;
    root.text = f.FleetName + (f.ReadinessID == ReadinessId(1) ? " -  M/B" : "");
    root.tag = "F" + std::to_string(f.FleetID.value());
    // What the fleet's ships carry, read once for the whole fleet.
    std::map<long, std::vector<TreeNode>> carried;
    auto readCarried = [&](const char* sql) {
        std::map<long, std::vector<TreeNode>> out;
        for (Recordset rs = snapshot(sql, {fleetID}); !rs.eof(); rs.moveNext()) {
            const long ship = rs["ShipID"].toLongOr(0);
            out[ship].push_back(
                {std::to_string(rs["N"].toLongOr(0)) + "x " + rs["Name"].toTextOr(""), "X" + std::to_string(ship), {}});
        }
        return out;
    };
    auto craft = readCarried(
        "SELECT sc.ShipID, sc.Number AS N, t.Name FROM ShipSC sc JOIN Expendables e ON e.ExpendID = sc.ExpendID"
        " JOIN TechSystem t ON t.TechSystemID = e.TechSystemID"
        " WHERE sc.ShipID IN (SELECT ShipID FROM Ship WHERE FleetID = ?) ORDER BY sc.ShipID, t.Name, sc.ShipSCID");
    auto cargo = readCarried(
        "SELECT i.ShipID, i.NumExpend AS N, t.Name FROM ShipItem i JOIN Expendables e ON e.ExpendID = i.ExpendID"
        " JOIN TechSystem t ON t.TechSystemID = e.TechSystemID"
        " WHERE i.ShipID IN (SELECT ShipID FROM Ship WHERE FleetID = ?) ORDER BY i.ShipID, i.ShipItemID");
    TreeNode* cls = nullptr;
    std::string className;
    long count = 0;
    auto closeClass = [&] {
        if (cls) cls->text = std::to_string(count) + "x " + className;
    };
    for (Recordset rs = snapshot(
             "SELECT s.ShipID, s.ShipName, s.Transit, c.ShipClassID, c.ClassName, c.XOG, c.HangarBays, c.BoatBayPoints,"
             " c.AvailableHolds, g.CrewGrade FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
             " LEFT JOIN CrewGrade g ON g.CrewGradeID = s.CrewGradeID"
             " WHERE s.FleetID = ? ORDER BY c.HullSpaces DESC, c.ShipClassID DESC, s.ShipName, s.ShipID",
             {fleetID});
         !rs.eof(); rs.moveNext()) {
        // Ships of one class name in a row share a node, tagged with the first class.
        if (!cls || rs["ClassName"].toTextOr("") != className) {
            closeClass();
            className = rs["ClassName"].toTextOr("");
            count = 0;
            root.children.push_back({className, "C" + std::to_string(rs["ShipClassID"].toLongOr(0)), {}});
            cls = &root.children.back();
        }
        const long id = rs["ShipID"].toLongOr(0);
        TreeNode ship{rs["ShipName"].toTextOr("") + " - " + rs["CrewGrade"].toTextOr("") +
                          (rs["Transit"].toBoolOr(false) ? " - In Transit" : ""),
                      "S" + std::to_string(id),
                      {}};
        const bool carriesCraft =
            rs["XOG"].toBoolOr(false) || rs["HangarBays"].toLongOr(0) > 0 || rs["BoatBayPoints"].toLongOr(0) > 0;
        if (carriesCraft)
            if (auto c = craft.find(id); c != craft.end()) ship.children = c->second;
        if (rs["AvailableHolds"].toLongOr(0) > 0)
            if (auto c = cargo.find(id); c != cargo.end())
                ship.children.insert(ship.children.end(), c->second.begin(), c->second.end());
        cls->children.push_back(std::move(ship));
        ++count;
    }
    closeClass();
    return root;
}

int speedFromControl(const std::string& control) {
    if (control.size() < 2) return 0;
    const char c = control[control.size() - 2];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::map<long, int> shipSpeeds(const std::vector<long>& shipIDs) {
    std::map<long, int> out;
    // In parts: SQLite binds at most 999 values to one statement.
    constexpr size_t kPart = 400;
    for (size_t i = 0; i < shipIDs.size(); i += kPart) {
        std::string marks;
        Params ps;
        for (size_t k = i; k < std::min(shipIDs.size(), i + kPart); ++k) {
            marks += marks.empty() ? "?" : ", ?";
            ps.push_back(shipIDs[k]);
        }
        for (Recordset rs = snapshot("SELECT ShipID, CurrentControl FROM Ship WHERE ShipID IN (" + marks + ")", ps); !rs.eof();
             rs.moveNext())
            out[rs["ShipID"].toLongOr(0)] = speedFromControl(rs["CurrentControl"].toTextOr(""));
    }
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
std::string summarySection(const char* table, const char* count, long fleetID, const char* heading, const char* none,
                           const char* ending) {
    std::vector<std::pair<long, std::string>> kinds;
    for (Recordset rs = snapshot(std::string("SELECT SUM(x.") + count + ") AS n, MIN(t.Name) AS Name FROM Ship s JOIN " +
                                     table +
                                     " x ON x.ShipID = s.ShipID JOIN Expendables e ON e.ExpendID = x.ExpendID"
                                     " JOIN TechSystem t ON t.TechSystemID = e.TechSystemID WHERE s.FleetID = ?"
                                     " GROUP BY x.ExpendID ORDER BY x.ExpendID",
                                 {fleetID});
         !rs.eof(); rs.moveNext())
        kinds.emplace_back(rs["n"].toLongOr(0), rs["Name"].toTextOr(""));
    if (kinds.empty()) return none;
    std::string out = std::string(heading) + "\r\n";
    for (size_t i = 0; i + 1 < kinds.size(); ++i) out += std::to_string(kinds[i].first) + "x " + kinds[i].second + "\r\n";
    if (kinds.back().first > 0) out += std::to_string(kinds.back().first) + "x " + kinds.back().second + ending;
    return out;
}

}  // namespace

std::string ShowFleetSC(long fleetID) {
    return summarySection("ShipSC", "Number", fleetID, "Small Craft", "No Small Craft\r\n\r\n", "\r\n\r\n") +
           summarySection("ShipItem", "NumExpend", fleetID, "Cargo", "No Cargo\r\n", "\r\n");
}

std::vector<ListEntry> ListFleetSC(long fleetID) {
    return entries(
        "SELECT DISTINCT t.Name, x.ExpendID FROM Ship s JOIN ShipSC x ON x.ShipID = s.ShipID"
        " JOIN Expendables e ON e.ExpendID = x.ExpendID JOIN TechSystem t ON t.TechSystemID = e.TechSystemID"
        " WHERE s.FleetID = ? ORDER BY x.ExpendID",
        {fleetID});
}

}  // namespace vt::fleets
