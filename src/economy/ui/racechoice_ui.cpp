#include "economy/ui/racechoice_ui.h"

#include "core/dialogs.h"
#include "economy/popfigures.h"  // kNoRaceRecord
#include "economy/racechoice.h"

namespace vt::economy {

RaceAccess chooseRace(RaceId raceID, const char* refusal) {
    if (!raceID) return {};
    if (!raceInGame(raceID)) {
        dialogs().message(kNoRaceRecord);
        return {};
    }
    RaceAccess access = askRaceAccess(raceID);
    if (!access.covers(raceID)) dialogs().message(refusal);
    return access;
}

}  // namespace vt::economy
