#include "messages/monthphases.h"

#include <string>

#include "core/monthrun.h"
#include "messages/mail.h"

namespace vt::messages {

void registerMonthPhases() {
    month::registerPhase({"messages.purge", "Deleting old messages", 230, true, [](month::BatchContext&) { mail::DeleteMessages(); }});
}

}  // namespace vt::messages
