#include "classes/transfer.h"
#include "core/currentgame.h"
#include "core/owners.h"
#include "core/text.h"

#include "core/action.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/gamesettings.h"
#include "core/menuguards.h"
#include "core/listedraces.h"
#include "row/AssociatedClasses.h"
#include "row/Commander.h"
#include "row/DesignCompOrder.h"
#include "row/Fleet.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/System.h"
#include "universe/generation.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"

namespace vt::transfer {

std::string confirmText(const std::string& giver, const std::string& fleet, const std::string& receiver) {
    return "Are you really sure you want " + theRace(giver) + " to give " + fleet + " to " + theRace(receiver);
}

std::vector<Entry> transferRaces() {
    std::vector<Entry> out;
    for (const auto& r : listedRaces(RaceOrder::ByTitle))
        out.push_back({r.RaceID.value(), r.RaceTitle});
    return out;
}

std::vector<Entry> raceFleets(const RaceAccess& access, RaceId raceID) {
    access.require(raceID, kNoPermission);
    std::vector<Entry> out;
    for (const auto& f : rows::select<row::Fleet>(dbVeltrane(), "WHERE RaceID = ? ORDER BY FleetName COLLATE NATURALSORT", {Variant(raceID)}))
        out.push_back({f.FleetID.value(), f.FleetName});
    return out;
}

ShipDesignId copyDesignForRace(ShipDesignId shipDesignID, RaceId raceID) {
    Database& db = dbVeltrane();
    const row::ShipDesign from = rows::get<row::ShipDesign>(db, shipDesignID);
    row::ShipDesign copy;
    copy.Name = from.Name;
    copy.RaceID = raceID;
    copy.DesignTypeID = from.DesignTypeID;
    copy.HullTypeID = from.HullTypeID;
    copy.ControlSheet = from.ControlSheet;
    copy.AtmosCap = from.AtmosCap;
    copy.AdvMan = from.AdvMan;
    copy.AdvMan2 = from.AdvMan2;
    copy.AdvMan3 = from.AdvMan3;
    copy.EngTune2 = from.EngTune2;
    copy.EngTune3 = from.EngTune3;
    copy.EngTune4 = from.EngTune4;
    copy.XORacks = from.XORacks;
    copy.XOGRacks = from.XOGRacks;
    rows::insert(db, copy);
    const ShipDesignId id = copy.ShipDesignID;
    db.execute("INSERT INTO ShipComponent (ShipDesignID, TechSystemID, NumberOfSystems) SELECT ?, TechSystemID, "
               "NumberOfSystems FROM ShipComponent WHERE ShipDesignID = ?",
               {Variant(id), Variant(shipDesignID)});
    // The component order is the damage order: the copy keeps it.
    db.execute("INSERT INTO DesignCompOrder (ShipDesignID, TechSystemID, NumberOfSystems) SELECT ?, TechSystemID, "
               "NumberOfSystems FROM DesignCompOrder WHERE ShipDesignID = ? ORDER BY DesignCompOrderID",
               {Variant(id), Variant(shipDesignID)});
    return id;
}

namespace {

// The receiving race's class for a class of the fleet: the one mapped before, else a copy.
int32_t classFor(Database& db, const row::ShipClass& source, RaceId givingRace, RaceId receivingRace) {
    if (auto mapped = rows::find<row::AssociatedClasses>(db, source.ShipClassID, RaceId(receivingRace)))
        return mapped->AssociatedClassID.value();
    row::ShipClass copy = source;
    copy.ShipClassID = ShipClassId();
    copy.RaceID = RaceId(receivingRace);
    copy.DesignID = copyDesignForRace(source.DesignID, receivingRace);
    copy.NameTypeID = 0;
    // What ties a class to others of its race stays behind.
    const row::ShipClass defaults;
    copy.CommandClassID = defaults.CommandClassID;
    copy.RefitClassID = defaults.RefitClassID;
    copy.Obsolete = defaults.Obsolete;
    copy.Collier = defaults.Collier;
    copy.SupplyShip = defaults.SupplyShip;
    copy.Resupply = defaults.Resupply;
    copy.NoReplenishment = defaults.NoReplenishment;
    copy.XOG = defaults.XOG;
    rows::insert(db, copy);
    const int32_t target = copy.ShipClassID.value();
    // The forward mapping, then the one that brings the copy's ships back.
    db.execute("INSERT INTO AssociatedClasses (OriginalClassID, RaceID, AssociatedClassID) VALUES (?1, ?2, ?3), (?3, ?4, ?1)",
               {Variant(source.ShipClassID.value()), Variant(receivingRace), Variant(target), Variant(givingRace)});
    return target;
}

// A damaged system of a ship names its slot in the component order of its class's design. The
// receiving class's design is a copy of that order, so each slot is the one at the same place
// holding the same system: the damage stays on the systems it hit, under the new owner's design
// (else the ship's repair, its control sheet and the month's damage read none of it).
void carryDamage(Database& db, FleetId fleetID, const row::ShipClass& source, ShipClassId target) {
    const auto to = rows::find<row::ShipClass>(db, target);
    if (!to || to->DesignID == source.DesignID) return;
    const auto order = [&](ShipDesignId designID) {
        return rows::select<row::DesignCompOrder>(db, "WHERE ShipDesignID = ? ORDER BY DesignCompOrderID", {Variant(designID)});
    };
    const auto from = order(source.DesignID), into = order(to->DesignID);
    for (std::size_t i = 0; i < from.size() && i < into.size(); ++i) {
        if (from[i].TechSystemID != into[i].TechSystemID) continue;
        db.execute("UPDATE DamagedDesignComp SET DesignCompOrderID = ? WHERE DesignCompOrderID = ?"
                   " AND ShipID IN (SELECT ShipID FROM Ship WHERE FleetID = ? AND ShipClassID = ?)",
                   {Variant(into[i].DesignCompOrderID), Variant(from[i].DesignCompOrderID), Variant(fleetID), Variant(source.ShipClassID)});
    }
}

// The receiving race learns the system its new fleet is in, so the fleet has a place in its
// windows (the fleet's location, its damaged ships). It names the system as it names any system
// it reaches, from its own pool of names or by number: the giver's name is the giver's own. What
// the giver knows beyond the place on the map (surveys, warp points) stays the giver's to give.
void learnFleetSystem(Database& db, SystemId systemID, RaceId givingRace, RaceId receivingRace) {
    if (!systemID || rows::find<row::RaceSysSurvey>(db, receivingRace, systemID)) return;
    const auto system = rows::find<row::System>(db, systemID);
    if (!system) return;
    row::RaceSysSurvey known;
    known.RaceID = receivingRace;
    known.SystemID = systemID;
    known.TurnDiscovered = static_cast<int32_t>(game().nGameTurn);
    SystemGenerator naming;
    naming.runRace = receivingRace;
    known.Name = naming.getSystemName(system->SystemNumber, system->SystemTypeID, nullptr, true);
    if (const auto giver = rows::find<row::RaceSysSurvey>(db, givingRace, systemID)) {
        known.Xcor = giver->Xcor;
        known.Ycor = giver->Ycor;
    }
    rows::insertAll(db, known);
}

}  // namespace

void giveFleet(FleetId fleetID, RaceId givingRace, RaceId receivingRace) {
    Database& db = dbVeltrane();
    auto fleet = rows::find<row::Fleet>(db, FleetId(fleetID));
    if (!fleet) return;
    for (const auto& source : rows::select<row::ShipClass>(
             db, "WHERE ShipClassID IN (SELECT ShipClassID FROM Ship WHERE FleetID = ?) ORDER BY ShipClassID",
             {Variant(fleetID)})) {
        const int32_t target = classFor(db, source, givingRace, receivingRace);
        carryDamage(db, fleetID, source, ShipClassId(target));
        db.execute("UPDATE Ship SET ShipClassID = ?, RaceID = ? WHERE FleetID = ? AND ShipClassID = ?",
                   {Variant(target), Variant(receivingRace), Variant(fleetID), Variant(source.ShipClassID.value())});
    }
    fleet->RaceID = RaceId(receivingRace);
    rows::update(db, *fleet, &row::Fleet::RaceID);
    learnFleetSystem(db, fleet->SystemID, givingRace, receivingRace);
    // Commanders stay with their race: the fleet's own and its datagroups' all leave it.
    db.execute("UPDATE Commander SET FleetID = 0, DatagroupID = 0 WHERE FleetID = ?", {Variant(fleetID)});
}

CommandRefusal GiveFleet::check(RaceId race) const {
    if (!receivingRace) return std::string(kSelectReceiver);
    if (!givingRace) return std::string(kSelectGiver);
    if (!fleetID) {
        const bool none = dbVeltrane().scalar("SELECT COUNT(*) FROM Fleet WHERE RaceID = ?", {Variant(givingRace)}).toLongLong() == 0;
        return std::string(none ? kNoFleetToGive : kSelectFleet);
    }
    if (race != givingRace) return std::string(kSelectFleet);
    if (givingRace == receivingRace) return std::string(kSameRace);
    return std::nullopt;
}

void GiveFleet::apply() { giveFleet(fleetID, givingRace, receivingRace); }

}  // namespace vt::transfer
