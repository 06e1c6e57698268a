#pragma once
// Colonists and items moving in and out of a race's holdings: a body's population slot (counted
// in PTU, held in PU through the population levels), a system's item stock, and the facts and
// population figures of a planet or moon as a race sees them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "row/CFNTasks.h"
#include "row/ids.h"

namespace vt::freight {

// PU to PTU and back through the population levels; the PU is rounded to one decimal. False
// when no level holds the value.
bool puToPtu(double pu, float& ptu);
bool ptuToPu(float ptu, double& pu);

// What a move told on the way (a note, or why it changed nothing), in order, for its caller to
// show or keep.
using Notes = std::vector<std::string>;

// A planet or a moon.
struct Body {
    bool isPlanet = true;
    PlanetId planet;
    MoonId moon;
    static Body of(PlanetId p) { return {true, p, {}}; }
    static Body of(MoonId m) { return {false, {}, m}; }
};
// The body a task's colonists come from and the one they go to (its body type and id columns).
Body startBody(const row::CFNTasks& t);
Body destBody(const row::CFNTasks& t);

// Puts colonists into (add) or takes them from the race's slot on a planet or moon. ResultCode:
// 0 done (or the body is missing), 1 both slots taken by other races, 2 too few PTU for the
// removal; nothing changes unless it is 0 with the body found. Why nothing changed, and the IU
// sold, go into `told`. A removal draws on bonus PTU, then growth PTU, then the population; IU
// the smaller population cannot support are sold for 30 MC each against the month's industry
// spending.
void ChangePop(float& TransferPTU, const Body& body, RaceId RaceID, bool AddPop, int32_t& ResultCode, Notes& told);
// Why ChangePop would change nothing (its text), without writing; none when it would.
std::optional<std::string> popChangeRefusal(float TransferPTU, const Body& body, RaceId RaceID, bool AddPop);
// The race becomes the controlling race in its own survey record of the body's system when the
// record names none.
void RemovePop(const Body& body, RaceId RaceID);
// Adds to or takes from the race's stock of an item in a system. ResultCode is left alone on
// success; 1 no stock to take from, 2 too few items (nothing changed either way, the reason in
// `told`).
void ChangeSysItems(int32_t ItemAmount, ExpendId ExpendID, SystemId SystemID, RaceId RaceID, bool AddItems, int32_t& ResultCode, Notes& told);
// Why taking the items would change nothing (its text); none when the stock holds them.
std::optional<std::string> sysItemsRefusal(int32_t ItemAmount, ExpendId ExpendID, SystemId SystemID, RaceId RaceID);

// The race's population (PU) and shippable PTU on a planet or moon. Outputs are only set:
// nothing without a row; PU -1 (PTU untouched) when both slots belong to other races; 0 and 0
// when a slot is free. A belt gives the PU of all its asteroids, whatever their races, and 0 PTU.
void CalculatePlanetPopulation(RaceId RaceID, PlanetId PlanetID, float& PU, float& PTU);
void CalculateMoonPopulation(RaceId RaceID, MoonId MoonID, float& PU, float& PTU);

// A body's facts; outputs are only set when reached (a missing row sets nothing, a missing
// survey record leaves `surveyed`).
struct BodyInfo {
    std::string type, mineral, environment;
    int32_t envValue = 0;
    int32_t habIndex = 0;
    bool surveyed = false;
};
void GetPlanetInfo(PlanetId PlanetID, RaceId RaceID, BodyInfo& info);
void GetMoonInfo(MoonId MoonID, RaceId RaceID, BodyInfo& info);

// The main map group of a fleet; none when it has none.
MapGroupId GetMainGroupID(FleetId FleetID);

}  // namespace vt::freight
