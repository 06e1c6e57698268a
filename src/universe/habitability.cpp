#include "universe/habitability.h"

#include "core/action.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/state.h"
#include "row/Race.h"

namespace vt {

namespace {

// The race's eleven values (an empty value is not benign); false when the race has no row.
bool readHI(RaceId RaceID, long (&hi)[11]) {
    const auto values = raceHIValues(RaceID);
    if (!values) return false;
    for (int i = 0; i < 11; ++i) hi[i] = (*values)[static_cast<size_t>(i)];
    return true;
}

}  // namespace

std::optional<std::array<int32_t, 11>> raceHIValues(RaceId RaceID) {
    const auto race = rows::find<row::Race>(dbVeltrane(), RaceId(RaceID));
    if (!race) return std::nullopt;
    return std::array<int32_t, 11>{race->HI0, race->HI1, race->HI2, race->HI3, race->HI4, race->HI5,
                                   race->HI6, race->HI7, race->HI8, race->HI9, race->HI10};
}

void SetRaceHIValues(RaceId RaceID) {
    trap("SetRaceHIValues", [&] {
        long hi[11] = {};
        if (!readHI(RaceID, hi)) return;
        Habitability& h = habitability();
        bool st = hi[0] == 1, t = false;
        for (int i = 0; i < 11; ++i) h.RaceHI[i] = hi[i];
        h.RaceHI[11] = 0;
        for (int i = 1; i <= 10; ++i) t = t || hi[i] == 1;
        h.nHIMode = st && t ? 2 : t ? 1 : st ? 0 : 3;
    });
}

int32_t DeterminePlanetHab(const std::string& Type, int32_t HabIndex) {
    const Habitability& h = habitability();
    if (Type == "ST") return h.nHIMode == 0 || h.nHIMode == 2 ? kHabBenign : kHabHostile;
    if (h.nHIMode != 1 && h.nHIMode != 2) return kHabHostile;
    if (HabIndex < 0 || HabIndex > 11) return kHabHarsh;
    return h.RaceHI[HabIndex] == 1 ? kHabBenign : kHabHarsh;
}

bool CheckForHI(RaceId RaceID) {
    return trap("CheckForHI", [&] {
        long hi[11] = {};
        if (readHI(RaceID, hi))
            for (long v : hi)
                if (v == 1) return true;
        return false;
    });
}

}  // namespace vt
