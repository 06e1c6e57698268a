// The race's government freighter pool: its list, its maintenance, and freighters taken out of
// it into a fleet as new ships.
#include "core/gamesettings.h"
#include "core/owners.h"
#include "core/shorthand.h"
#include "core/db/rows.h"
#include "core/lookups.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "economy/racemoney.h"
#include "freight/form.h"
#include "freight/population.h"
#include "row/EconomicTurns.h"
#include "row/Fleet.h"
#include "row/GovtPool.h"
#include "row/Ship.h"
#include "row/ShipClass.h"

namespace vt::freight {

namespace {
using vt::shorthand::db;
}  // namespace

void showPool(FreightForm& f, bool shown) {
    f.poolShown = shown;
    if (shown) populateGovtPool(f);
}

void populateGovtPool(FreightForm& f) {
    requireChosenRace(f);
    f.pool.clear();
    double maintenance = 0;
    for (auto& [p, c] : rows::join<row::GovtPool, row::ShipClass>(
             db(), "GovtPool JOIN ShipClass ON ShipClass.ShipClassID = GovtPool.ShipClassID WHERE GovtPool.RaceID = ?"
                   " ORDER BY ShipClass.ClassName COLLATE NATURALSORT",
             {Variant(f.nCFNRaceID)})) {
        f.pool.add(std::to_string(p.NumShips) + "x " + c.ClassName, p.GovtPoolID.value());
        maintenance += p.NumShips * c.MaintenanceCost;
    }
    if (!f.pool.items.empty()) f.pool.index = 0;
    f.txtMaint = FixedText(maintenance, 2);
}

void populateFleetList(FreightForm& f) {
    requireChosenRace(f);
    f.fleets.clear();
    for (const auto& fl : rows::select<row::Fleet>(db(), "WHERE RaceID = ? ORDER BY FleetName COLLATE NATURALSORT", {Variant(f.nCFNRaceID)}))
        f.fleets.add(fl.FleetName, fl.FleetID.value());
}

std::string freighterName(const std::string& className, int32_t number) {
    const char* pad = number < 10 ? " 00" : number < 100 ? " 0" : " ";
    return className + pad + std::to_string(number);
}

FreighterDraft readFreighters(FreightForm& f) {
    FreighterDraft d;
    f.focus = FreightField::None;
    f.access.require(f.nCFNRaceID, kCFNRefused);
    auto refuse = [&](const std::string& text, FreightField focus) {
        d.refusal = text;
        f.focus = focus;
        return d;
    };
    if (f.fleets.items.empty()) return refuse(kNoFleetForFreighters, FreightField::PoolFleet);
    if (!f.fleets.chosen()) return refuse("Please select a fleet", FreightField::PoolFleet);
    if (f.txtNumber.empty()) return refuse("Please choose a the number of ships to be transferred out of the Government Pool", FreightField::Freighters);
    if (!f.pool.chosen()) return refuse("Please select a freighter type to be transferred out of the Goverment Pool", FreightField::PoolType);
    std::string message;
    // The field holds the count to whole freighters, at least one: the form adds no rule of its own.
    auto typed = readNumberBox(f.txtNumber, kFreightersField, &message);
    if (!typed) return refuse(message, FreightField::Freighters);
    int32_t n = static_cast<int32_t>(*typed);
    auto pool = rows::find<row::GovtPool>(db(), GovtPoolId(f.pool.id()));
    if (!pool) {
        d.poolGone = true;
        return refuse("This freighter type is no longer in the Government Pool", FreightField::PoolType);
    }
    if (pool->NumShips < n) {
        d.notice = "There are only " + std::to_string(pool->NumShips) + " of this type available.";
        n = pool->NumShips;
        if (n < 1) return d;
    }
    auto cls = rows::find<row::ShipClass>(db(), pool->ShipClassID);
    if (!cls) return refuse("The class of these freighters no longer exists", FreightField::PoolType);
    d.question = "Are you sure you want to transfer " + std::to_string(n) + " " + cls->ClassName + "s out of the CFN Government Pool";
    d.className = cls->ClassName;
    d.remove = RemoveFreighters{f.access, pool->GovtPoolID, FleetId(f.fleets.id()), n};
    return d;
}

CommandRefusal RemoveFreighters::check() const {
    auto pool = rows::find<row::GovtPool>(db(), poolID);
    if (!pool) return std::string("This freighter type is no longer in the Government Pool");
    if (pool->NumShips < number) return "There are only " + std::to_string(pool->NumShips) + " of this type available.";
    if (!rows::find<row::ShipClass>(db(), pool->ShipClassID)) return std::string("The class of these freighters no longer exists");
    if (raceOf(fleetID) != pool->RaceID) return std::string("Please choose a fleet of the race to take the freighters");
    return std::nullopt;
}

void RemoveFreighters::apply() {
    auto pool = rows::find<row::GovtPool>(db(), poolID);
    auto cls = rows::find<row::ShipClass>(db(), pool->ShipClassID);
    const RaceId race = pool->RaceID;
    const int32_t n = number;
    const MapGroupId group = GetMainGroupID(fleetID);
    const int32_t grade = crewGradeWithin(GetRacialGrade(race) - 1);
    for (int32_t k = 1; k <= n; ++k) {
        row::Ship s;
        s.RaceID = race;
        s.ShipClassID = pool->ShipClassID;
        s.FleetID = fleetID;
        s.MapGroupID = MapGroupId(group);
        s.ShipName = freighterName(cls->ClassName, cls->TotalNumber + k);
        s.CurrentControl = cls->DesignCode;
        s.Grade = "Green";
        s.Constructed = game().nGameTurn;
        s.Battles = 0;
        s.Magazine = "";
        s.Details = "None";
        s.CrewGradeID = CrewGradeId(grade);
        rows::insert(db(), s);
    }
    cls->TotalNumber += n;
    rows::update(db(), *cls, &row::ShipClass::TotalNumber);
    if (auto e = rows::find<row::EconomicTurns>(db(), race)) {
        e->GovtCFNH -= static_cast<double>(n) * cls->AvailableHolds;
        e->GovtCFNQ -= static_cast<double>(n) * cls->AvailableQuarters;
        rows::update(db(), *e, &row::EconomicTurns::GovtCFNH, &row::EconomicTurns::GovtCFNQ);
    }
    if (pool->NumShips == n) {
        removal::removeRecord(db(), "GovtPool", pool->GovtPoolID.value());
    } else {
        pool->NumShips -= n;
        rows::update(db(), *pool, &row::GovtPool::NumShips);
    }
    economy::CalculateCFNIncome(race);
}

void freightersRemoved(FreightForm& f) {
    populateGovtPool(f);
    displayCFNDetails(f);
}

}  // namespace vt::freight
