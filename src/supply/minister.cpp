#include "supply/minister.h"

#include "core/gamesettings.h"
#include "core/messages.h"

namespace vt::supply {

void sendMinisterReport(RaceId raceID, const std::string& minister, const std::string& subject, const std::string& body) {
    const int turn = game().nGameTurn + 1;
    const std::string text = std::string("Sir,") + kCRLF + kCRLF + body + "Respectfully, " + kCRLF + minister;
    AddRaceMessage(RaceId(raceID), msgtype::Logistics, minister, subject, text, "Turn " + std::to_string(turn) + ", Imp 0",
                   static_cast<int16_t>(turn));
}

}  // namespace vt::supply
