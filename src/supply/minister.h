#pragma once
// The month-end reports of the race's ministers: logistics messages dated the month being closed.
#include <cstdint>
#include <string>
#include "row/ids.h"

namespace vt::supply {

constexpr const char* kCRLF = "\r\n";

// Sends "Sir," + body + the minister's sign-off to the race as a logistics message.
void sendMinisterReport(RaceId raceID, const std::string& minister, const std::string& subject, const std::string& body);

}  // namespace vt::supply
