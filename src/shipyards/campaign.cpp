#include "shipyards/campaign.h"

#include <string>

#include "core/currentgame.h"
#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/lookups.h"
#include "core/rules/expendabletech.h"
#include "core/text.h"
#include "row/ConHistory.h"
#include "row/Fleet.h"
#include "row/Race.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipyardTask.h"
#include "row/Shipyards.h"
#include "designs/campaign.h"
#include "fleets/organise.h"
#include "shipyards/construction.h"
#include "shipyards/lookups.h"
#include "supply/craft.h"

namespace vt::shipyards {

namespace {

using vt::shorthand::db;

}  // namespace

void makeCampaignShipyards(RaceId raceID) {
    const auto race = rows::find<row::Race>(db(), RaceId(raceID));
    if (!race || !race->SystemID) return;
    if (rows::first<row::Shipyards>(db(), "WHERE RaceID = ?", {raceID})) return;
    const int32_t home = race->SystemID.value();
    // The dock is designed and classed as the design window does it, so its figures are the rules'.
    const auto dockDesign = MakeCampaignSpaceDock(raceID);
    if (!dockDesign || !dockDesign->classID) return;
    auto dock = rows::get<row::ShipClass>(db(), dockDesign->classID);
    dock.TotalNumber = 1;
    rows::update(db(), dock, &row::ShipClass::TotalNumber);
    row::Fleet fleet;
    fleet.RaceID = race->RaceID;
    fleet.FleetName = "Home Yards";
    fleet.SystemID = SystemId(home);
    fleet.ReadinessID = ReadinessId(3);
    fleet.Orders = "No Orders";
    fleet.History = "Created on turn " + std::to_string(currentGameTurn()) + "\r\n";
    fleet.Importance = 1;
    fleet.ShowFleet = 1;
    rows::insert(db(), fleet);
    fleets::createMainGroup(fleet.FleetID, fleet.SystemID, fleet.FleetName);
    row::Ship ship;
    ship.RaceID = race->RaceID;
    ship.FleetID = fleet.FleetID;
    ship.MapGroupID = fleets::mainGroupID(fleet.FleetID);
    ship.ShipClassID = dock.ShipClassID;
    ship.ShipName = dock.ClassName + " 001";
    ship.CurrentControl = dock.DesignCode;
    ship.Constructed = currentGameTurn();
    const int32_t grade = GetRacialGrade(RaceId(raceID));
    ship.CrewGradeID = CrewGradeId(grade > 0 ? grade : 4);
    rows::insert(db(), ship);
    row::Shipyards yard;
    yard.RaceID = race->RaceID;
    yard.ShipyardName = race->RaceName + " Home Yards";
    yard.ComplexFleetID = fleet.FleetID;
    yard.FleetID = fleet.FleetID;
    yard.SystemID = SystemId(home);
    yard.Modules = kCampaignDockModules;
    yard.Machines = kCampaignDockMachineShops;
    rows::insert(db(), yard);
    const std::string systemName =
        db().scalar("SELECT Name FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {raceID, home}).toTextOr("Home");
    auto add = [&](int32_t kind, int32_t classID, int32_t expendID, int32_t number, double cost, double spaces, double rate,
                   const std::string& description, const std::string& unit) {
        row::ShipyardTask t;
        t.GameID = race->GameID;
        t.RaceID = race->RaceID;
        t.ShipyardID = yard.ShipyardID;
        t.SystemID = SystemId(home);
        t.TaskTypeID = TaskTypeId(kind);
        t.ClassID = ShipClassId(classID);
        t.SCID = expendID;
        t.Number = number;
        t.Cost = cost;
        t.TotalSpaces = spaces;
        t.BuildRate = rate;
        t.FleetID = classID ? fleet.FleetID : FleetId();
        t.UnitName = unit;
        t.TaskDescription = description;
        rows::insert(db(), t);
        row::ConHistory h;
        h.RaceID = race->RaceID;
        h.Turn = currentGameTurn();
        h.Description = Utf8Left(description, kHistoryDescription);
        h.Cost = cost;
        h.TaskID = t.TaskID;
        h.TaskTypeID = t.TaskTypeID;
        h.ShipyardName = yard.ShipyardName;
        h.ShipyardID = yard.ShipyardID;
        rows::insert(db(), h);
    };
    // A unit of each of the race's campaign classes that the yards build, numbered on.
    for (auto [name, kind] : {std::pair<const char*, int32_t>{"Destroyer", kBuild}, {"Defence Centre", kBuildPDC}}) {
        auto cls = rows::first<row::ShipClass>(db(), "WHERE RaceID = ? AND DesignID IN (SELECT ShipDesignID FROM ShipDesign WHERE"
                                                     " RaceID = ? AND Name = ?) ORDER BY ShipClassID",
                                               {raceID, raceID, std::string(name)});
        if (!cls) continue;
        cls->TotalNumber += 1;
        rows::update(db(), *cls, &row::ShipClass::TotalNumber);
        const std::string unit = cls->ClassName + " 00" + std::to_string(cls->TotalNumber);
        add(kind, cls->ShipClassID.value(), 0, 0, cls->Cost, cls->HullSpaces, kind == kBuild ? 4 : cls->HullSpaces,
            "Build " + cls->ClassName, unit);
    }
    // Small craft and cargo items for the system.
    for (auto [expend, number, kind] : {std::tuple<int32_t, int32_t, int32_t>{1, 6, kSmallCraft}, {4, 10, kMiscBuild}}) {
        const std::string item = supply::GetSCDesc(expend);
        if (item.empty()) continue;
        const ExpendableTech tech;
        const row::TechSystem* t = tech.find(ExpendId(expend));
        const row::Expendables* e = tech.items().find(ExpendId(expend));
        const double unitCost = t ? t->Cost : 0;
        const double unitSpace = e ? e->BuildSpace : 0;
        add(kind, 0, expend, number, unitCost * number, unitSpace * number, unitSpace * number,
            "Build " + std::to_string(number) + " " + item + "s", systemName + " System");
    }
    UpdateTurnConstruction();
}

}  // namespace vt::shipyards
