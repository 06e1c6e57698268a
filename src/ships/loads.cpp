#include "ships/loads.h"

#include <cmath>

#include "core/action.h"
#include "core/context.h"
#include "core/db/recordset.h"
#include "core/dialogs.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/shorthand.h"

namespace vt::ships {

namespace {

using vt::shorthand::db;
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
    r.BoatBayPoints = rs["BoatBayPoints"].toDoubleOr(0);
    r.HangarBays = whole(rs["HangarBays"].toDoubleOr(0));
    r.AvailableHolds = whole(rs["AvailableHolds"].toDoubleOr(0));
    r.AvailableQuarters = whole(rs["AvailableQuarters"].toDoubleOr(0));
    r.XOGRacks = whole(rs["XOGRacks"].toDoubleOr(0));
    r.XORacks = whole(rs["XORacks"].toDoubleOr(0));
    return r;
}

long FreeHoldSpace(long shipID) {
    const double used = db().scalar("SELECT COALESCE(SUM(n * t.CargoPoints), 0) FROM ("
                                    "  SELECT ExpendID AS id, NumExpend AS n FROM ShipItem WHERE ShipID = ?"
                                    "  UNION ALL SELECT SCID, Number FROM ShipyardTask WHERE ShipID = ? AND TaskTypeID <> 9) x"
                                    " JOIN Expendables e ON e.ExpendID = x.id JOIN TechSystem t ON t.TechSystemID = e.TechSystemID",
                                    {shipID, shipID})
                            .toDoubleOr(0);
    return readShipRoom(shipID).AvailableHolds * kCargoPointsPerHold - whole(used);
}

long FreeQSpace(long shipID) {
    const double used = db().scalar("SELECT COALESCE(SUM(n * t.QuartersReq), 0) FROM ("
                                    "  SELECT ExpendID AS id, NumExpend AS n FROM ShipItem WHERE ShipID = ?"
                                    "  UNION ALL SELECT SCID, Number FROM ShipyardTask WHERE ShipID = ?) x"
                                    " JOIN Expendables e ON e.ExpendID = x.id JOIN TechSystem t ON t.TechSystemID = e.TechSystemID"
                                    " WHERE t.QuartersReq > 0",
                                    {shipID, shipID})
                            .toDoubleOr(0);
    return readShipRoom(shipID).AvailableQuarters - whole(used);
}

long GetXORacksFromClassID(long classID) {
    return whole(db().scalar("SELECT d.XORacks FROM ShipClass c JOIN ShipDesign d ON d.ShipDesignID = c.DesignID WHERE "
                             "c.ShipClassID = ?",
                             {classID})
                     .toDoubleOr(0));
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
    const int type = static_cast<int>(e["Type"].toLongOr(0));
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
            const long long size = whole(e["BoatBayPoints"].toDoubleOr(0));
            const float used = ShipSCUsage(shipID).BoatBayPointsUsed;
            if (used + static_cast<double>(size * n) > room.BoatBayPoints)
                answer = size > 0 ? static_cast<long long>(std::floor((room.BoatBayPoints - used) / size)) : 0;
            else
                answer = n;
            break;
        }
        case kFighter: {
            const long used = ShipSCUsage(shipID).HangarBaysUsed;
            answer = n + used > room.HangarBays ? room.HangarBays - used : n;
            break;
        }
        case kGunboat: {
            const long used = ShipSCUsage(shipID).XOGRacksUsed;
            answer = n + used > room.XOGRacks ? room.XOGRacks - used : n;
            break;
        }
        case kCargo:
        case kCargo2:
            answer = byRoom(whole(e["CargoPoints"].toDoubleOr(0)), FreeHoldSpace(shipID));
            break;
        case kPCF:
            answer = quarters ? byRoom(whole(e["QuartersReq"].toDoubleOr(0)), FreeQSpace(shipID))
                              : byRoom(whole(e["CargoPoints"].toDoubleOr(0)), FreeHoldSpace(shipID));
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

long GetNumberOfExpendType(long expendID, long shipID, bool smallCraft, long systemID, long raceID) {
    if (shipID <= 0)
        return db()
            .scalar("SELECT NumExpend FROM SystemItem WHERE SystemID = ? AND ExpendID = ? AND RaceID = ? LIMIT 1",
                    {systemID, expendID, raceID})
            .toLongOr(0);
    return db()
        .scalar(smallCraft ? "SELECT Number FROM ShipSC WHERE ShipID = ? AND ExpendID = ? LIMIT 1"
                           : "SELECT NumExpend FROM ShipItem WHERE ShipID = ? AND ExpendID = ? LIMIT 1",
                {shipID, expendID})
        .toLongOr(0);
}

long GetExpendIDFromTechID(long techSystemID) {
    return db()
        .scalar("SELECT ExpendID FROM Expendables WHERE TechSystemID = ? ORDER BY ExpendID LIMIT 1", {techSystemID})
        .toLongOr(0);
}

}  // namespace vt::ships
