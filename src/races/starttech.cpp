#include "races/starttech.h"

#include <set>

#include "core/databases.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/rules/catalogue.h"
#include "row/Race.h"
#include "row/RaceTech.h"
#include "row/TechSystem.h"

namespace vt {

namespace {
struct KnownTech {
    int32_t TechID{};
    VT_COLUMNS(KnownTech, TechID)
};
}  // namespace

void AssignTechLevel(RaceId RaceID, int32_t level) {
    trap("AssignTechLevel", [&] {
        Database& db = dbVeltrane();
        const RaceId race(RaceID);
        auto tech = rules<row::TechSystem>();
        auto upToLevel = [&](TechSystemId id) {
            const row::TechSystem* t = tech->find(id);
            return t && t->TechLevel <= level;
        };
        std::set<int32_t> known;
        for (const KnownTech& k : rows::query<KnownTech>(db, "SELECT TechID FROM RaceTech WHERE RaceID = ?", {race}))
            known.insert(k.TechID);
        // In key order, as the race's list of known systems has always been filled.
        for (const row::TechSystem& t : *tech) {
            const bool comes = t.TechLevel <= level || t.Wildcard == 1 ||
                               (t.AutoDevelopID > 0 && upToLevel(TechSystemId(t.AutoDevelopID)));
            if (!comes || known.count(t.TechSystemID.value())) continue;
            row::RaceTech rt;
            rt.RaceID = race;
            rt.TechID = t.TechSystemID.value();
            rows::insert(db, rt);
        }
        row::Race r;
        r.RaceID = race;
        r.TechLevel = level;
        rows::update(db, r, &row::Race::TechLevel);
    });
}

}  // namespace vt
