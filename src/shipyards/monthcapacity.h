#pragma once
// The month-end projection of every shipyard complex of the current game against its building
// capacity.
namespace vt::shipyards {

// Sets each complex's construction capacity (modules and mobile shipyards) and machine-shop
// capacity, from the yard components its complex fleet's ships carry, against what its remaining
// tasks need in the coming month, and stores the construction capacity left in TempSYCap
// (negative when overcommitted), warning the race's history of an overrun. Tasks are taken in
// key order.
void CheckShipyardCapacity();

}  // namespace vt::shipyards
