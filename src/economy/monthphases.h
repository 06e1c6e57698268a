#pragma once
// This domain's steps of the end of a month, registered with the month's engine.
namespace vt::economy {

void registerMonthPhases();

}  // namespace vt::economy
