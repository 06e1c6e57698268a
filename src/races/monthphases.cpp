#include "races/monthphases.h"

#include <string>

#include "core/monthrun.h"
#include "races/survey_transfer.h"

namespace vt::races {

void registerMonthPhases() {
    month::registerPhase({"races.surveyTransfers", "Transferring system survey information", 210, true,
                          [](month::BatchContext&) { ApplySurveyTransfers(); }});
}

}  // namespace vt::races
