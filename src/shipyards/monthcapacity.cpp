#include "shipyards/monthcapacity.h"

#include <cmath>
#include <map>
#include <string>

#include "core/currentgame.h"
#include "core/db/rows.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/textlog.h"
#include "row/BuildRates.h"
#include "row/GovType.h"
#include "row/Race.h"
#include "row/ShipyardTask.h"
#include "row/Shipyards.h"
#include "row/TaskType.h"
#include "row/TechSystem.h"
#include "shipyards/capacity.h"

namespace vt::shipyards {

namespace {

using vt::shorthand::db;
using vt::shorthand::kCrLf;
using vt::shorthand::L;

struct Components {
    int32_t modules = 0, mobiles = 0, machineShops = 0;
};

struct YardParts {
    int32_t yard{}, tech{}, n{};
    VT_COLUMNS(YardParts, yard, tech, n)
};

}  // namespace

void CheckShipyardCapacity() {
    const Params gameID{currentGameId()};
    const char* const ofGame = " JOIN Race ON Race.RaceID = Shipyards.RaceID WHERE Race.GameID = ?";
    const auto complexes = rows::join<row::Shipyards, row::Race>(db(), std::string("Shipyards") + ofGame + " ORDER BY Shipyards.ShipyardID", gameID);
    if (complexes.empty()) return;

    // The yard components aboard each complex fleet's ships, every ship with its class's design.
    const auto tech = rules<row::TechSystem>();
    std::map<int32_t, Components> parts;
    for (const YardParts& r : rows::query<YardParts>(
             db(),
             "SELECT y.ShipyardID AS yard, sc.TechSystemID AS tech, SUM(sc.NumberOfSystems) AS n FROM Shipyards y"
             " JOIN Race r ON r.RaceID = y.RaceID JOIN Ship s ON s.FleetID = y.ComplexFleetID"
             " JOIN ShipClass c ON c.ShipClassID = s.ShipClassID JOIN ShipComponent sc ON sc.ShipDesignID = c.DesignID"
             " WHERE r.GameID = ? AND y.ComplexFleetID > 0 GROUP BY y.ShipyardID, sc.TechSystemID",
             gameID)) {
        const auto* t = tech->find(TechSystemId(r.tech));
        if (!t) continue;
        Components& c = parts[r.yard];
        const int32_t n = r.n;
        if (t->ShipyardType == 1) c.modules += n;
        else if (t->ShipyardType == 2) c.mobiles += n;
        else if (t->ShipyardType == 3) c.machineShops += n;
    }
    std::map<int32_t, std::vector<row::ShipyardTask>> tasks;
    for (auto& t : rows::select<row::ShipyardTask>(db(), std::string("WHERE ShipyardID IN (SELECT Shipyards.ShipyardID FROM Shipyards") + ofGame +
                                                             ") ORDER BY ShipyardID, TaskID",
                                                   gameID))
        tasks[t.ShipyardID.value()].push_back(std::move(t));

    const auto govs = rules<row::GovType>();
    const auto rates = rules<row::BuildRates>();
    const auto types = rules<row::TaskType>();
    for (const auto& [yard, race] : complexes) {
        const auto* gov = govs->find(race.GovTypeID);
        if (!gov) continue;  // left as it was
        const auto* rate = rates->find(TechLevelId(race.TechLevel));
        const double moduleRate = rate ? rate->ModuleRate : 0, mobileRate = rate ? rate->MobileRate : 0;
        const Components& n = parts[yard.ShipyardID.value()];
        // Each new value worked out in double and kept in single precision.
        float C = static_cast<float>(static_cast<float>(gov->ConstMod) * (moduleRate * n.modules + mobileRate * n.mobiles));
        float W = static_cast<float>(static_cast<float>(gov->ConstMod) * moduleRate * n.machineShops);
        for (const auto& t : tasks[yard.ShipyardID.value()]) {
            if (t.PlanetaryBuild != 0) continue;
            const auto* type = types->find(t.TaskTypeID);
            if (!type) continue;
            const bool known = type->Rate != 0;
            const double need = known ? t.BuildRate / type->Rate : 0;
            switch (t.TaskTypeID.value()) {
                case 1:
                case 2:
                case 3:
                case 9:
                case 11:
                    if (known) C = static_cast<float>(C - need);
                    if (t.TaskTypeID.value() == 1) {
                        if (t.TotalSpaces > 7 && reachesTotal(t.CompletedSpaces, t.BuildRate, t.TotalSpaces)) C = static_cast<float>(C + 4.0);
                        if (t.TotalSpaces > 4 && t.TotalSpaces < 8) C = static_cast<float>(C + t.TotalSpaces - 3);
                    }
                    break;
                case 4:
                case 7:
                case 8:  // machine shops first; what they lack, or owe, falls on construction
                    if (!known) break;
                    if (need <= W) {
                        W = static_cast<float>(W - need);
                    } else {
                        C = static_cast<float>((C - need) + W);
                        W = 0;
                    }
                    break;
                case 5:
                case 6:
                case 10:  // construction first; the machine shops make up the rest at half speed
                    if (!known) break;
                    if (need <= C) {
                        C = static_cast<float>(C - need);
                    } else {
                        W = static_cast<float>(W - (need - C) / 0.5);
                        C = 0;
                    }
                    break;
                default: break;
            }
        }
        if (C < 0)
            appendText(db(), TextLog::RaceHistory, race.RaceID.value(),
                       "Projected Shipyard Capacity Problem: " + yard.ShipyardName + " exceeding construction capacity by " +
                           GeneralText(std::fabs(C), 7) + kCrLf);
        db().execute("UPDATE Shipyards SET TempSYCap = ? WHERE ShipyardID = ?", {static_cast<double>(C), yard.ShipyardID});
    }
}

}  // namespace vt::shipyards
