#include "ordnance/ewchecks.h"

#include <algorithm>
#include <map>

#include "core/shorthand.h"
#include "core/db/rows.h"
#include "core/lookups.h"
#include "supply/controlsheet.h"
#include "core/rules/catalogue.h"
#include "row/DamagedComponent.h"
#include "row/DesignCompOrder.h"
#include "row/TechSystem.h"

namespace vt::ordnance {

namespace {

using vt::shorthand::db;

// Intact systems per tech system of the ship's design (0 or less when all are destroyed); tech
// systems missing from the catalogue do not count.
std::map<int32_t, int32_t> intactSystems(ShipId shipID, ShipDesignId designID) {
    const auto tech = rules<row::TechSystem>();
    std::map<int32_t, int32_t> total;
    for (const row::DesignCompOrder& c : rows::select<row::DesignCompOrder>(db(), "WHERE ShipDesignID = ?", {designID}))
        if (tech->find(c.TechSystemID)) total[c.TechSystemID.value()] += c.NumberOfSystems;
    std::map<int32_t, int32_t> destroyed;
    for (const row::DamagedComponent& d : rows::select<row::DamagedComponent>(db(), "WHERE ShipID = ? ORDER BY rowid", {shipID}))
        destroyed.emplace(d.ComponentID, d.Number);  // the first row of a tech system counts
    for (auto& [id, n] : total)
        if (auto d = destroyed.find(id); d != destroyed.end()) n -= d->second;
    return total;
}

}  // namespace

int32_t CheckforEMPoints(ShipId shipID, ShipDesignId designID) {
    const auto intact = intactSystems(shipID, designID);
    const auto has = [&](int32_t id) {
        auto it = intact.find(id);
        return it != intact.end() && it->second > 0;
    };
    int32_t points = 0;
    if (has(kEcm3)) points = 3;
    if (has(kEcm4)) points = 4;
    const auto tech = rules<row::TechSystem>();
    int32_t best = 0;
    for (const auto& [id, n] : intact) {
        const row::TechSystem* t = tech->find(TechSystemId(id));
        if (n > 0 && t->WeaponType == kEmWeaponType) best = std::max(best, t->EMBonus);
    }
    if (best >= 1) {
        const int32_t turnMode = supply::GetCurrentTurnMode(shipID);
        if (best >= turnMode) points = std::max(points, 1 + (best - turnMode) / 2);
    }
    return points;
}

void CheckForIndividualDatalink(ShipId shipID, bool& dl, bool& cdl, int32_t& pdCount) {
    const auto intact = intactSystems(shipID, GetDesignIDFromShipID(shipID));
    const auto any = [&](const auto& ids) {
        return std::any_of(std::begin(ids), std::end(ids), [&](int32_t id) {
            auto it = intact.find(id);
            return it != intact.end() && it->second > 0;
        });
    };
    if (any(kDL)) dl = true;
    if (any(kCDL)) cdl = true;
    const auto tech = rules<row::TechSystem>();
    for (const auto& [id, n] : intact)
        if (n > 0 && tech->find(TechSystemId(id))->WeaponType == kDatalinkPDWeaponType) pdCount += n;
}

}  // namespace vt::ordnance
