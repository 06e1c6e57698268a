#include "universe/habitability.h"

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/errors.h"
#include "core/state.h"

namespace vt {

namespace {

const char* kHIColumns = "HI0, HI1, HI2, HI3, HI4, HI5, HI6, HI7, HI8, HI9, HI10";

// The race's eleven values (an empty value is not benign); false when the race has no row.
bool readHI(int32_t RaceID, long (&hi)[11]) {
    auto rs = dbVeltrane().openRecordset(std::string("select ") + kHIColumns + " from Race where RaceID = ?",
                                         {Variant(static_cast<long>(RaceID))}, RecordsetType::Snapshot);
    if (rs.eof()) return false;
    for (int i = 0; i < 11; ++i) hi[i] = rs.field(i).toLongOr(0);
    return true;
}

}  // namespace

void SetRaceHIValues(int32_t RaceID) {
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

bool CheckForHI(int32_t RaceID) {
    return trap("CheckForHI", [&] {
        long hi[11] = {};
        if (readHI(RaceID, hi))
            for (long v : hi)
                if (v == 1) return true;
        dialogs().message("No Homeworld information set up. Check the Race window (F2)");
        return false;
    });
}

}  // namespace vt
