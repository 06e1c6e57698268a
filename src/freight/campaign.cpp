#include "freight/campaign.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "freight/form.h"

namespace vt::freight {

namespace {

struct Colony {
    int32_t planet{}, system{};
    VT_COLUMNS(Colony, planet, system)
};

// Picks an entry by its key as the user would; false when the list does not hold it.
bool pick(Choice& list, int32_t id, const std::function<void(int)>& choose) {
    const int i = list.find(id);
    if (i < 0) return false;
    choose(i);
    return true;
}

}  // namespace

void makeCampaignFreight(const RaceAccess& access, RaceId raceID) {
    Database& db = dbVeltrane();
    const Variant race(raceID);
    db.execute("UPDATE Race SET TaskDurationSMP = 4 WHERE RaceID = ?", {race});
    db.execute("INSERT INTO GovtPool (RaceID, ShipClassID, NumShips) SELECT RaceID, MIN(ShipClassID), 3 FROM ShipClass WHERE RaceID = ?"
               " GROUP BY RaceID",
               {race});
    db.execute("UPDATE EconomicTurns SET BaseCFN = 200 + RaceID % 7 * 25, ExtraCFNH = 40, ExtraCFNQ = 20,"
               " GovtCFNH = (SELECT COALESCE(SUM(g.NumShips * c.AvailableHolds), 0) FROM GovtPool g JOIN ShipClass c USING (ShipClassID) WHERE g.RaceID = ?),"
               " GovtCFNQ = (SELECT COALESCE(SUM(g.NumShips * c.AvailableQuarters), 0) FROM GovtPool g JOIN ShipClass c USING (ShipClassID) WHERE g.RaceID = ?)"
               " WHERE RaceID = ?",
               {race, race, race});

    // The tasks are added through the freight window's own steps, so they are costed, paid for
    // and take their colonists and money as the window's tasks do: colonists from the home world
    // to the race's first colony, and money to the same system.
    const int32_t home = static_cast<int32_t>(db.scalar("SELECT SystemID FROM Race WHERE RaceID = ?", {race}).toLongOr(0));
    const int32_t homeWorld = static_cast<int32_t>(
        db.scalar("SELECT p.PlanetID FROM Planet p JOIN Star st ON st.StarID = p.StarID WHERE st.SystemID = ? AND p.RaceID = ?"
                  " ORDER BY p.Population DESC, p.PlanetID LIMIT 1",
                  {Variant(home), race})
            .toLongOr(0));
    std::vector<std::pair<int32_t, int32_t>> colonies;  // planet, system
    for (const Colony& c : rows::query<Colony>(
             db, "SELECT p.PlanetID AS planet, st.SystemID AS system FROM Planet p JOIN Star st ON st.StarID = p.StarID"
                 " WHERE p.RaceID = ? AND st.SystemID <> ? ORDER BY p.PlanetID LIMIT 20",
             {race, Variant(home)}))
        colonies.emplace_back(c.planet, c.system);
    if (home == 0 || homeWorld == 0 || colonies.empty()) return;

    FreightForm f;
    f.race = freightRaces();
    loadRace(f, raceID, access);
    if (f.nCFNRaceID != raceID) return;
    setColonisation(f, true);
    // The first colony the window offers as a destination that will support the colonists (a
    // world the race has not surveyed is not one).
    int32_t colonySystem = colonies.front().second;
    if (pick(f.system, home, [&](int i) { chooseSystem(f, i); }) && pick(f.planet, homeWorld, [&](int i) { choosePlanet(f, i); }))
        for (const auto& [colony, system] : colonies) {
            if (!pick(f.destSystem, system, [&](int i) { chooseDestSystem(f, i); }) ||
                !pick(f.destPlanet, colony, [&](int i) { chooseDestPlanet(f, i); }) || f.nDestEnvironment == 0)
                continue;
            colonySystem = system;
            setPTUMoved(f, "20");
            addTaskDirect(f);
            break;
        }
    setColonisation(f, false);
    chooseCargoTab(f, 2);
    for (const char* cash : {"500", "250"}) {
        if (!pick(f.siStart, home, [&](int i) { chooseSIStart(f, i); }) ||
            !pick(f.siDest, colonySystem, [&](int i) { chooseSIDest(f, i); }))
            break;
        setCash(f, cash);
        addTaskDirect(f);
    }
}

}  // namespace vt::freight
