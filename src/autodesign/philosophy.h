#pragma once
// A race's design philosophy: one DesignPhil row per race, rolled on the philosophy's chance
// tables, with a summary text that explains every choice.
#include <cstdint>
#include <string>
#include <vector>

#include "row/DesignPhil.h"

namespace vt::autodesign {

// The seven racial hull slots, 1 to 7.
constexpr int kHullSlots = 7;
// "Warship One" ... "Base".
const char* slotLabel(int slot);
// Slot kind: 1 warship (slots 1-3), 2 carrier (4, 5), 3 survey ship (6), 4 base (7); 0 otherwise.
int slotKind(int slot);
// The slot's columns of the row (HullN, HullNConfig, HullNXO); slot 1 to 7.
int32_t& slotHull(row::DesignPhil& p, int slot);
int32_t& slotConfig(row::DesignPhil& p, int slot);
int32_t& slotXO(row::DesignPhil& p, int slot);
int32_t slotHull(const row::DesignPhil& p, int slot);
int32_t slotConfig(const row::DesignPhil& p, int slot);
int32_t slotXO(const row::DesignPhil& p, int slot);

// Rolls a complete philosophy for the race into its DesignPhil row (added when it has none,
// else rewritten) and returns the summary. Runs inside the caller's action. Favoured weapons or
// configurations the rules data cannot offer are left 0 and said in `shortages` (the window shows
// them).
std::string CreateDesignPhil(RaceId raceID, std::vector<std::string>* shortages = nullptr);

// New RDP and the campaign maker: rolls the philosophy and stores the summary in the race's
// DesignPhilosophy; one action when called outside one.
std::string rollAndStorePhilosophy(RaceId raceID, std::vector<std::string>* shortages = nullptr);

}  // namespace vt::autodesign
