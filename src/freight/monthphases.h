#pragma once
// This domain's steps of the end of a month, registered with the month's engine.
namespace vt::freight {

void registerMonthPhases();

}  // namespace vt::freight
