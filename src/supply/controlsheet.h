#pragma once
// A ship's current control sheet: its turn mode, every system of its design in component order
// with the destroyed ones marked, and its speed after engine damage, e.g.
// "[3] xAABxC(xEEE-It)xxDx4xxxF [1]". Rebuilt whole from the damage records on every call.
#include <cstdint>
#include <string>

namespace vt::supply {

// Rebuilds the ship's damage per tech system from its damage per component row; the destroyed
// systems counted before and after.
struct CompDamageSums {
    int64_t removed = 0, added = 0;
};
CompDamageSums UpdateCompDamage(int32_t shipID);

// The ship's speed with its intact engines, and its turn mode after engine losses.
int32_t CalculateSpeed(int32_t shipID, int32_t& turnMode);
// Builds the line, stores it in the ship's CurrentControl and returns it.
std::string UpdateControlSheet(int32_t shipID);

}  // namespace vt::supply
