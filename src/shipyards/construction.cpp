#include "shipyards/construction.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/action.h"
#include "core/gamesettings.h"
#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/db/variant.h"
#include "row/Fleet.h"
#include "core/lookups.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "core/text.h"
#include "row/ClassSC.h"
#include "row/ConHistory.h"
#include "row/Expendables.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "row/ShipSC.h"
#include "row/ShipyardTask.h"
#include "row/TechSystem.h"
#include "shipyards/capacity.h"
#include "shipyards/lookups.h"
#include "shipyards/refit.h"
#include "supply/craft.h"

namespace vt::shipyards {

namespace {

using vt::shorthand::db;
constexpr const char* kEnd = "\r\n";

// The plain text of a single-precision figure of the summary lines (30, 12.5).
std::string single(float v) { return GeneralText(static_cast<double>(v), 7); }

}  // namespace

void UpdateTurnConstruction() {
    const Params races{game().nGameID};
    db().execute(
        "INSERT INTO EconomicTurns (RaceID, Construction) SELECT RaceID, 0 FROM Race WHERE GameID = ? AND \"Default\" = 0"
        " AND RaceID NOT IN (SELECT RaceID FROM EconomicTurns)",
        races);
    db().execute(
        "UPDATE EconomicTurns SET Construction = (SELECT COALESCE(SUM(h.Cost), 0) FROM ConHistory h"
        " WHERE h.RaceID = EconomicTurns.RaceID AND h.Turn = ?)"
        " WHERE RaceID IN (SELECT RaceID FROM Race WHERE GameID = ? AND \"Default\" = 0)",
        {game().nGameTurn, game().nGameID});
}

double reactivationCost(double maintenanceCost) { return maintenanceCost * 3; }

int32_t CreateShipyardTask(ShipId shipID, ShipyardId shipyardID, int32_t kind, float size, float rate, double cost,
                           FleetId fleetID, ShipClassId refitClassID, ExpendId expendID, int32_t number) {
    const auto ship = rows::find<row::Ship>(db(), shipID);
    std::string description;
    switch (kind) {
        case kRepair: description = "Repair " + GetClassNameFromShip(shipID); break;
        case kRefit: description = "Convert " + GetClassNameFromShip(shipID); break;
        case kReactivate: description = "Reactivate " + GetClassNameFromShip(shipID); break;
        case kSmallCraft: description = "Construct " + std::to_string(number) + "x " + supply::GetSCDesc(expendID.value()); break;
        default: break;
    }
    row::ShipyardTask t;
    t.GameID = game().nGameID;
    t.RaceID = ship ? ship->RaceID : RaceId();
    t.TaskTypeID = TaskTypeId(kind);
    t.ShipyardID = ShipyardId(shipyardID);
    t.SystemID = SystemId(GetShipyardLocation(shipyardID));
    t.Cost = cost;
    t.TotalSpaces = size;
    t.BuildRate = rate;
    t.FleetID = fleetID;
    t.ClassID = ship ? ship->ShipClassID : ShipClassId();
    t.UnitName = ship ? ship->ShipName : std::string();
    t.ShipID = ShipId(shipID);
    t.SCID = expendID.value();
    t.Number = number;
    if (refitClassID.value() > 0) {
        t.RefitID = refitClassID.value();
        description += " to " + GetClassNameFromID(refitClassID);
    }
    t.TaskDescription = description;
    rows::insert(db(), t);
    row::ConHistory h;
    h.RaceID = t.RaceID;
    h.Turn = game().nGameTurn;
    h.Description = Utf8Left(description, kHistoryDescription);
    h.Cost = cost;
    h.TaskID = t.TaskID;
    h.TaskTypeID = t.TaskTypeID;
    h.ShipyardName = GetShipyardName(shipyardID);
    h.ShipyardID = t.ShipyardID;
    rows::insert(db(), h);
    return t.TaskID.value();
}

namespace {

struct ShipRecord {
    row::Ship ship;
    row::ShipClass cls;
    row::ShipDesign design;
};

// The missing standard small craft of one ship, each one task at the complex.
void orderSmallCraft(const ShipRecord& r, ShipyardId complexID, FleetId fleetID, float capacity, std::string& summary) {
    if (capacity <= 0) return;
    const supply::SCUsage used = supply::ShipSCUsage(r.ship.ShipID);
    auto tech = rules<row::TechSystem>();
    const auto carried = rows::select<row::ShipSC>(db(), "WHERE ShipID = ? ORDER BY ShipSCID", {r.ship.ShipID.value()});
    const auto items = rules<row::Expendables>();
    for (const row::ClassSC& standard :
         rows::select<row::ClassSC>(db(), "WHERE ClassID = ? ORDER BY ClassSCID", {r.cls.ShipClassID})) {
        // A standard row whose item has no rules row orders nothing.
        const row::Expendables* found = items->find(standard.ExpendID);
        if (!found) continue;
        const row::Expendables& item = *found;
        const row::TechSystem* t = tech->find(item.TechSystemID);
        int32_t wanted = standard.Number;
        auto on = std::find_if(carried.begin(), carried.end(), [&](const row::ShipSC& s) { return s.ExpendID == standard.ExpendID; });
        if (on != carried.end()) wanted -= on->Number;
        if (wanted <= 0) continue;
        switch (item.Type) {
            case 1:
                if (item.BoatBayPoints > 0 && used.BoatBayPointsUsed + wanted * item.BoatBayPoints > r.cls.BoatBayPoints)
                    wanted = static_cast<int32_t>(std::floor((r.cls.BoatBayPoints - used.BoatBayPointsUsed) / item.BoatBayPoints));
                break;
            case 2:
                if (used.HangarBaysUsed + wanted > r.cls.HangarBays) wanted = r.cls.HangarBays - used.HangarBaysUsed;
                break;
            case 5:
                if (used.XOGRacksUsed + wanted > r.design.XOGRacks) wanted = r.design.XOGRacks - used.XOGRacksUsed;
                break;
            default: break;
        }
        if (wanted < 1) continue;
        const float size = static_cast<float>(item.BuildSpace * wanted);
        const double cost = (t ? static_cast<float>(t->Cost) : 0.0f) * static_cast<double>(wanted);
        float rate = std::min(size, capacity);
        rate = static_cast<float>(RoundDown(rate, 1));
        capacity -= rate;
        CreateShipyardTask(r.ship.ShipID, complexID, kSmallCraft, size, rate, cost, fleetID, ShipClassId(),
                           standard.ExpendID, wanted);
        summary += std::to_string(wanted) + "x " + (t ? t->Name : std::string()) + " being constructed for " + r.ship.ShipName + kEnd;
    }
}

}  // namespace

namespace {

// The race's first complex in the system, none without one.
ShipyardId firstComplexIn(RaceId raceID, SystemId systemID) {
    const Variant complex = db().scalar(
        "SELECT y.ShipyardID FROM Shipyards y JOIN Fleet f ON f.FleetID = y.ComplexFleetID"
        " WHERE y.RaceID = ? AND f.SystemID = ? ORDER BY y.ShipyardID LIMIT 1",
        {raceID, systemID});
    return complex.isNull() || complex.isEmpty() ? ShipyardId() : ShipyardId(complex.toLongOr(0));
}

}  // namespace

CommandRefusal SendToShipyard::check(RaceId race) const {
    const RaceId raceID = race;
    const Variant at = db().scalar("SELECT SystemID FROM Fleet WHERE FleetID = ?", {fleetID});
    if (raceID && at.toLongOr(0) != systemID.value()) return kFleetElsewhere;
    if (!raceID || !firstComplexIn(raceID, systemID)) return kNoComplexHere;
    // No ship chosen is no fault: the month's expenditure is still brought up to date and the
    // summary is empty.
    for (const ShipId shipID : shipIDs) {
        const auto ship = rows::find<row::Ship>(db(), shipID);
        if (!ship || ship->FleetID != fleetID) return kShipsNotInFleet;
    }
    return std::nullopt;
}

void SendToShipyard::apply(RaceId race) {
    const RaceId raceID = race;
    const ShipyardId complexID = firstComplexIn(raceID, systemID);
    summary.clear();
    told.clear();
    ComplexCapacity cap;
    for (const ShipId shipID : shipIDs) {
        cap = GetComplexCapacity(complexID, cap, &told);
        auto rec = rows::join<row::Ship, row::ShipClass, row::ShipDesign>(
            db(), "Ship JOIN ShipClass USING (ShipClassID) JOIN ShipDesign ON ShipDesign.ShipDesignID = ShipClass.DesignID"
                  " WHERE Ship.ShipID = ?",
            {shipID});
        if (rec.empty()) continue;
        const ShipRecord r{std::get<0>(rec[0]), std::get<1>(rec[0]), std::get<2>(rec[0])};
        const std::string& name = r.ship.ShipName;
        const bool moduleSide = cap.machineShop + cap.module > cap.mobile;
        struct Service {
            int32_t kind;
            float capacity, base, size;
            double cost;
            ShipClassId refitClass;
            std::string refused, done;
        };
        std::optional<Service> s;
        if (CheckForShipyardTask(shipID)) {
            summary += name + " is already in a shipyard so no additional task is possible" + kEnd;
        } else if (r.ship.RepairCost > 0) {
            s = Service{kRepair, cap.repair, 2.0f * (moduleSide ? cap.moduleRate : cap.mobileRate),
                        static_cast<float>(RoundDown(static_cast<float>(r.ship.DamagedHull), 1)), r.ship.RepairCost, ShipClassId(),
                        "Unable to create a repair task for " + name + " as there is no available repair capacity.",
                        name + " is now under repair. Task Size: %sHS, Repair Rate: %rHS per Turn"};
        } else if (r.cls.RefitClassID.value() > 0) {
            const bool refitModules = game().bMSCanRefit ? moduleSide : cap.module > cap.mobile;
            const RefitFigures f = refitFigures(r.cls.ShipClassID, r.cls.RefitClassID, &told);
            s = Service{kRefit, cap.refit, 2.0f * (refitModules ? cap.moduleRate : cap.mobileRate),
                        static_cast<float>(f.byDifference ? f.spaces : r.cls.HullSpaces), f.cost, r.cls.RefitClassID,
                        "Unable to create a refit task for " + name + " as there is no available refit capacity.",
                        name + " is being refitted to a " + GetClassNameFromID(r.cls.RefitClassID) +
                            " class. Task Size: %sHS, Refit Rate: %rHS per Turn"};
        } else if (GetFleetReadinessFromShip(shipID) == "1") {
            s = Service{kReactivate, cap.reactivation, 4.0f * (moduleSide ? cap.moduleRate : cap.mobileRate),
                        static_cast<float>(r.cls.HullSpaces), reactivationCost(r.cls.MaintenanceCost), ShipClassId(),
                        "Unable to create a reactivation task for " + name + " as there is no available reactivation capacity.",
                        name + " is being reactivated. Task Size: %sHS, Reactivation Rate: %rHS per Turn"};
        }
        if (s) {
            float rate = s->base;
            if (rate > s->size) rate = s->size;
            if (rate > s->capacity) rate = s->capacity;
            rate = static_cast<float>(RoundDown(rate, 1));
            if (s->capacity <= 0 || rate <= 0) {
                summary += s->refused + kEnd;
            } else {
                CreateShipyardTask(shipID, complexID, s->kind, s->size, rate, s->cost, fleetID, s->refitClass, ExpendId(), 0);
                std::string line = s->done;
                line.replace(line.find("%s"), 2, single(s->size));
                line.replace(line.find("%r"), 2, single(rate));
                summary += line + kEnd;
            }
        }
        cap = GetComplexCapacity(complexID, cap, &told);
        orderSmallCraft(r, complexID, fleetID, cap.construction, summary);
    }
    UpdateTurnConstruction();
}

}  // namespace vt::shipyards
