#include "support/logon.h"

#include "core/session.h"

namespace vt {

void setLoggedOnRace(RaceId race) { logon().nDefaultRaceID = race; }
void setLoggedOnRaceTitle(const std::string& title) { logon().sDefaultRaceTitle = title; }
void setSpaceMasterMode(bool on) { logon().bSM = on; }
void setLoggedOnUnderSpaceMaster(bool on) { logon().bDefaultRaceUnderSM = on; }
void setMasterPassword(const std::string& stored) { logon().MasterPassword = stored; }

}  // namespace vt
