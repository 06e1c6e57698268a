#include "ships/loads.h"

#include <cmath>

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/dialogs.h"
#include "core/numbers.h"
#include "core/rounding.h"

namespace vt::ships {

namespace {

Database& db() { return dbVeltrane(); }
std::string text(const Variant& v) { return v.isNull() || v.isEmpty() ? std::string() : v.toText(); }
long num(const Variant& v) { return v.isNull() || v.isEmpty() ? 0 : v.toLong(); }
double real(const Variant& v) { return v.isNull() || v.isEmpty() ? 0 : v.toDouble(); }
// Whole numbers as the rules take them: halves go to the even neighbour.
long whole(double v) { return static_cast<long>(std::nearbyint(v)); }

}  // namespace

ShipRoom readShipRoom(long shipID) {
    ShipRoom r;
    Recordset rs = db().openRecordset(
        "SELECT c.BoatBayPoints, c.HangarBays, c.AvailableHolds, c.AvailableQuarters, d.XOGRacks, d.XORacks FROM Ship s"
        " JOIN ShipClass c ON c.ShipClassID = s.ShipClassID JOIN ShipDesign d ON d.ShipDesignID = c.DesignID WHERE s.ShipID = ?",
        {shipID}, RecordsetType::Snapshot);
    if (rs.eof()) return r;
    r.found = true;
    r.BoatBayPoints = real(rs["BoatBayPoints"]);
    r.HangarBays = whole(real(rs["HangarBays"]));
    r.AvailableHolds = whole(real(rs["AvailableHolds"]));
    r.AvailableQuarters = whole(real(rs["AvailableQuarters"]));
    r.XOGRacks = whole(real(rs["XOGRacks"]));
    r.XORacks = whole(real(rs["XORacks"]));
    return r;
}

SCUsage ShipSCUsage(long shipID) {
    // What is aboard and what the ship's yard tasks will put aboard, whatever their task type.
    Recordset rs = db().openRecordset(
        "SELECT e.Type, e.BoatBayPoints, n FROM ("
        "  SELECT ExpendID AS id, Number AS n FROM ShipSC WHERE ShipID = ?"
        "  UNION ALL SELECT SCID, Number FROM ShipyardTask WHERE ShipID = ?) x JOIN Expendables e ON e.ExpendID = x.id",
        {shipID, shipID}, RecordsetType::Snapshot);
    double hangar = 0, xog = 0;
    float bb = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const double n = real(rs["n"]);
        switch (num(rs["Type"])) {
            case kSmallCraft: bb = static_cast<float>(bb + n * real(rs["BoatBayPoints"])); break;
            case kFighter: hangar += n; break;
            case kGunboat: xog += n; break;
            default: break;
        }
    }
    return {whole(hangar), bb, whole(xog)};
}

long FreeHoldSpace(long shipID) {
    const long holds = num(db().scalar(
        "SELECT c.AvailableHolds FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID WHERE s.ShipID = ?", {shipID}));
    const double used = real(db().scalar(
        "SELECT COALESCE(SUM(n * t.CargoPoints), 0) FROM ("
        "  SELECT ExpendID AS id, NumExpend AS n FROM ShipItem WHERE ShipID = ?"
        "  UNION ALL SELECT SCID, Number FROM ShipyardTask WHERE ShipID = ? AND TaskTypeID <> 9) x"
        " JOIN Expendables e ON e.ExpendID = x.id JOIN TechSystem t ON t.TechSystemID = e.TechSystemID",
        {shipID, shipID}));
    return holds * kCargoPointsPerHold - whole(used);
}

long FreeQSpace(long shipID) {
    const long quarters = num(db().scalar(
        "SELECT c.AvailableQuarters FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID WHERE s.ShipID = ?", {shipID}));
    const double used = real(db().scalar(
        "SELECT COALESCE(SUM(n * t.QuartersReq), 0) FROM ("
        "  SELECT ExpendID AS id, NumExpend AS n FROM ShipItem WHERE ShipID = ?"
        "  UNION ALL SELECT SCID, Number FROM ShipyardTask WHERE ShipID = ?) x"
        " JOIN Expendables e ON e.ExpendID = x.id JOIN TechSystem t ON t.TechSystemID = e.TechSystemID WHERE t.QuartersReq > 0",
        {shipID, shipID}));
    return quarters - whole(used);
}

long GetXORacksFromClassID(long classID) {
    return whole(real(db().scalar(
        "SELECT d.XORacks FROM ShipClass c JOIN ShipDesign d ON d.ShipDesignID = c.DesignID WHERE c.ShipClassID = ?", {classID})));
}

long ExpendableCapacity(long shipID, long expendID, long wanted, bool quarters) {
    const ShipRoom room = readShipRoom(shipID);
    if (!room.found) {
        dialogs().message("Cannot find ship in ExpendableCapacity");
        return 0;
    }
    Recordset e = db().openRecordset(
        "SELECT e.Type, e.BoatBayPoints, t.CargoPoints, t.QuartersReq FROM Expendables e"
        " JOIN TechSystem t ON t.TechSystemID = e.TechSystemID WHERE e.ExpendID = ?",
        {expendID}, RecordsetType::Snapshot);
    if (e.eof()) {
        dialogs().message("Cannot find ExpendID in ExpendableCapacity");
        return 0;
    }
    const int type = static_cast<int>(num(e["Type"]));
    if (quarters && type != kPCF) return kNoQuartersLimit;
    const long long n = wanted;
    // How many items of `size` fit in `free`; a size of 0 fits in full unless overfull.
    auto byRoom = [&](long long size, long long free) -> long long {
        if (size * n > free) return size > 0 ? static_cast<long long>(std::floor(static_cast<double>(free) / size)) : 0;
        return n;
    };
    long long answer = 0;
    switch (type) {
        case kSmallCraft: {
            const long long size = whole(real(e["BoatBayPoints"]));
            const float used = ShipSCUsage(shipID).boatBayPoints;
            if (used + static_cast<double>(size * n) > room.BoatBayPoints)
                answer = size > 0 ? static_cast<long long>(std::floor((room.BoatBayPoints - used) / size)) : 0;
            else
                answer = n;
            break;
        }
        case kFighter: {
            const long used = ShipSCUsage(shipID).hangarBays;
            answer = n + used > room.HangarBays ? room.HangarBays - used : n;
            break;
        }
        case kGunboat: {
            const long used = ShipSCUsage(shipID).xogRacks;
            answer = n + used > room.XOGRacks ? room.XOGRacks - used : n;
            break;
        }
        case kCargo:
        case kCargo2: answer = byRoom(whole(real(e["CargoPoints"])), FreeHoldSpace(shipID)); break;
        case kPCF:
            answer = quarters ? byRoom(whole(real(e["QuartersReq"])), FreeQSpace(shipID))
                              : byRoom(whole(real(e["CargoPoints"])), FreeHoldSpace(shipID));
            break;
        default: answer = 0; break;
    }
    return answer < 0 ? 0 : static_cast<long>(answer);
}

void FillShipMagazine(long shipID, long classID) { FillShipMagazines({shipID}, classID); }

void FillShipMagazines(const std::vector<long>& shipIDs, long classID) {
    if (shipIDs.empty()) return;
    std::string in;
    Params ps;
    for (long id : shipIDs) {
        in += in.empty() ? "?" : ", ?";
        ps.push_back(id);
    }
    Params withClass = ps;
    withClass.push_back(classID);
    db().execute("DELETE FROM ShipWeapon WHERE ShipID IN (" + in + ")", ps);
    db().execute(
        "INSERT INTO ShipWeapon (ShipID, WeaponID, Number, MgSpace, Cost, OrdnanceName, LauncherType)"
        " SELECT s.ShipID, o.WeaponID, o.Number, o.MgSpace, o.Cost, o.OrdnanceName, o.LauncherType"
        " FROM Ship s, ClassOrdnance o WHERE s.ShipID IN (" + in + ") AND o.ShipClassID = ? ORDER BY s.ShipID, o.rowid",
        withClass);
    db().execute("DELETE FROM ShipXO WHERE ShipID IN (" + in + ")", ps);
    db().execute(
        "INSERT INTO ShipXO (ShipID, WeaponID, Number, XOSize, Cost, OrdnanceName, Defensive)"
        " SELECT s.ShipID, x.WeaponID, x.Number, x.XOSize, x.Cost, x.OrdnanceName, x.Defensive"
        " FROM Ship s, ClassXO x WHERE s.ShipID IN (" + in + ") AND x.ShipClassID = ? ORDER BY s.ShipID, x.rowid",
        withClass);
}


FundBoxes fundBoxTexts(const LoadoutCosts& c, const std::string& desired, const std::string& desiredSF) {
    FundBoxes b;
    b.magazine = NumberText(c.missileCost);
    b.magazineSF = NumberText(c.fighterCost);
    b.fund = FixedText(c.missileFund, 1);
    b.fundSF = FixedText(c.fighterFund, 1);
    b.fundMaint = FixedText((c.missileFund + c.fighterFund) * 0.15, 1);
    const double want = LeadingNumber(desired), wantSF = LeadingNumber(desiredSF);
    b.newFund = NumberText(LeadingNumber(b.magazine) * want);
    b.newFundSF = NumberText(LeadingNumber(b.magazineSF) * wantSF);
    auto update = [](double cost, double wanted, double fund, std::string& text, bool& red) {
        const double v = LeadingNumber(FixedText(cost * wanted - fund, 1));
        red = v < 0;
        text = FixedText(red ? v * 0.3 : v, 1);
    };
    update(c.missileCost, want, c.missileFund, b.update, b.updateRed);
    update(c.fighterCost, wantSF, c.fighterFund, b.updateSF, b.updateSFRed);
    b.loadout = c.missileCost > 0 ? NumberText(c.missileLoadout) : "N/A";
    b.loadoutSF = c.fighterCost > 0 ? NumberText(c.fighterLoadout) : "N/A";
    return b;
}

namespace {

// One section of the fleet summary: lines per expendable (counts summed), in ExpendID order.
std::string summarySection(const char* table, const char* count, long fleetID, const char* heading, const char* none,
                           const char* ending) {
    Recordset rs = db().openRecordset(std::string("SELECT x.") + count + " AS n, x.ExpendID, t.Name FROM Ship s JOIN " + table +
                                          " x ON x.ShipID = s.ShipID JOIN Expendables e ON e.ExpendID = x.ExpendID"
                                          " JOIN TechSystem t ON t.TechSystemID = e.TechSystemID WHERE s.FleetID = ?"
                                          " ORDER BY x.ExpendID",
                                      {fleetID}, RecordsetType::Snapshot);
    if (rs.eof()) return none;
    std::string out = std::string(heading) + "\r\n";
    long id = num(rs["ExpendID"]), total = num(rs["n"]);
    std::string name = text(rs["Name"]);
    for (rs.moveNext(); !rs.eof(); rs.moveNext()) {
        if (num(rs["ExpendID"]) == id) {
            total += num(rs["n"]);
            continue;
        }
        out += std::to_string(total) + "x " + name + "\r\n";
        id = num(rs["ExpendID"]);
        total = num(rs["n"]);
        name = text(rs["Name"]);
    }
    if (total > 0) out += std::to_string(total) + "x " + name + ending;
    return out;
}

}  // namespace

std::string ShowFleetSC(long fleetID) {
    return summarySection("ShipSC", "Number", fleetID, "Small Craft", "No Small Craft\r\n\r\n", "\r\n\r\n") +
           summarySection("ShipItem", "NumExpend", fleetID, "Cargo", "No Cargo\r\n", "\r\n");
}

std::vector<ExpendEntry> ListFleetSC(long fleetID) {
    std::vector<ExpendEntry> out;
    for (Recordset rs = db().openRecordset(
             "SELECT DISTINCT x.ExpendID, t.Name FROM Ship s JOIN ShipSC x ON x.ShipID = s.ShipID"
             " JOIN Expendables e ON e.ExpendID = x.ExpendID JOIN TechSystem t ON t.TechSystemID = e.TechSystemID"
             " WHERE s.FleetID = ? ORDER BY x.ExpendID",
             {fleetID}, RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        out.push_back({text(rs["Name"]), num(rs["ExpendID"])});
    return out;
}

SmallCraftTotal CalculateTotalSmallCraft(long fleetID) {
    Recordset rs = db().openRecordset(
        "SELECT COALESCE(SUM(x.Number), 0) AS total, COALESCE(SUM(CASE WHEN x.ExpendID IN (12, 26) THEN x.Number ELSE 0 END), 0) AS pin"
        " FROM Ship s JOIN ShipSC x ON x.ShipID = s.ShipID JOIN Expendables e ON e.ExpendID = x.ExpendID"
        " WHERE s.FleetID = ? AND e.Type = 1",
        {fleetID}, RecordsetType::Snapshot);
    return {num(rs["total"]), num(rs["pin"])};
}

long GetNumberOfExpendType(long expendID, long shipID, bool smallCraft, long systemID, long raceID) {
    if (shipID <= 0)
        return num(db().scalar("SELECT NumExpend FROM SystemItem WHERE SystemID = ? AND ExpendID = ? AND RaceID = ? LIMIT 1",
                               {systemID, expendID, raceID}));
    return num(db().scalar(smallCraft ? "SELECT Number FROM ShipSC WHERE ShipID = ? AND ExpendID = ? LIMIT 1"
                                      : "SELECT NumExpend FROM ShipItem WHERE ShipID = ? AND ExpendID = ? LIMIT 1",
                           {shipID, expendID}));
}

std::string GetSCDesc(long expendID) {
    return text(db().scalar(
        "SELECT t.Name FROM Expendables e JOIN TechSystem t ON t.TechSystemID = e.TechSystemID WHERE e.ExpendID = ?", {expendID}));
}

long GetExpendIDFromTechID(long techSystemID) {
    return num(db().scalar("SELECT ExpendID FROM Expendables WHERE TechSystemID = ? ORDER BY ExpendID LIMIT 1", {techSystemID}));
}

}  // namespace vt::ships
