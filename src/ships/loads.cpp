#include "ships/loads.h"

#include <cmath>

#include "core/action.h"
#include "core/db/recordset.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/rules/expendabletech.h"
#include "row/Expendables.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "row/TechSystem.h"
#include "core/shorthand.h"

namespace vt::ships {

namespace {

using vt::shorthand::db;
// Whole numbers as the rules take them: halves go to the even neighbour.
long whole(double v) { return static_cast<long>(std::nearbyint(v)); }

struct CarriedCount {
    ExpendId ExpendID;
    int64_t n{};
    VT_COLUMNS(CarriedCount, ExpendID, n)
};

}  // namespace

ShipRoom readShipRoom(ShipId shipID) {
    ShipRoom r;
    const auto found = rows::join<row::ShipClass, row::ShipDesign>(
        db(),
        "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID"
        " JOIN ShipDesign ON ShipDesign.ShipDesignID = ShipClass.DesignID WHERE Ship.ShipID = ? LIMIT 1",
        {shipID});
    if (found.empty()) return r;
    const auto& [c, d] = found.front();
    r.found = true;
    r.BoatBayPoints = c.BoatBayPoints;
    r.HangarBays = c.HangarBays;
    r.AvailableHolds = c.AvailableHolds;
    r.AvailableQuarters = c.AvailableQuarters;
    r.XOGRacks = d.XOGRacks;
    r.XORacks = d.XORacks;
    return r;
}

long FreeHoldSpace(ShipId shipID) { return supply::FreeHoldSpace(shipID); }

long FreeQSpace(ShipId shipID) {
    // The quarters the ship's cargo and its yard tasks' items need.
    const ExpendableTech tech;
    double used = 0;
    for (const CarriedCount& c : rows::query<CarriedCount>(
             db(),
             "SELECT id AS ExpendID, SUM(n) AS n FROM ("
             "  SELECT ExpendID AS id, NumExpend AS n FROM ShipItem WHERE ShipID = ?"
             "  UNION ALL SELECT SCID, Number FROM ShipyardTask WHERE ShipID = ?) GROUP BY id",
             {shipID, shipID}))
        if (const row::TechSystem* t = tech.find(c.ExpendID); t && t->QuartersReq > 0) used += c.n * t->QuartersReq;
    return readShipRoom(shipID).AvailableQuarters - whole(used);
}

long GetXORacksFromClassID(ShipClassId classID) {
    return whole(db().scalar("SELECT d.XORacks FROM ShipClass c JOIN ShipDesign d ON d.ShipDesignID = c.DesignID WHERE "
                             "c.ShipClassID = ?",
                             {classID})
                     .toDoubleOr(0));
}

long ExpendableCapacity(ShipId shipID, ExpendId expendID, long wanted, bool quarters, std::string* error) {
    const ShipRoom room = readShipRoom(shipID);
    if (!room.found) {
        if (error) *error = "Cannot find ship in ExpendableCapacity";
        return 0;
    }
    const auto expendables = rules<row::Expendables>();
    const auto tech = rules<row::TechSystem>();
    const row::Expendables* e = expendables->find(expendID);
    const row::TechSystem* t = e ? tech->find(e->TechSystemID) : nullptr;
    if (!t) {
        if (error) *error = "Cannot find ExpendID in ExpendableCapacity";
        return 0;
    }
    const int type = e->Type;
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
            const long long size = whole(e->BoatBayPoints);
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
            answer = byRoom(t->CargoPoints, FreeHoldSpace(shipID));
            break;
        case kPCF:
            answer = quarters ? byRoom(t->QuartersReq, FreeQSpace(shipID)) : byRoom(t->CargoPoints, FreeHoldSpace(shipID));
            break;
        default: answer = 0; break;
    }
    return answer < 0 ? 0 : static_cast<long>(answer);
}

void FillShipMagazine(ShipId shipID, ShipClassId classID) { FillShipMagazines({shipID.value()}, classID); }

void FillShipMagazines(const std::vector<long>& shipIDs, ShipClassId classID) {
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

long GetNumberOfExpendType(ExpendId expendID, ShipId shipID, bool smallCraft, SystemId systemID, RaceId raceID) {
    if (shipID.value() <= 0)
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

long GetExpendIDFromTechID(TechSystemId techSystemID) {
    for (const row::Expendables& e : *rules<row::Expendables>())
        if (e.TechSystemID == techSystemID) return e.ExpendID.value();
    return 0;
}

}  // namespace vt::ships
