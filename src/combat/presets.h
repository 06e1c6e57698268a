#pragma once
// The resolver's presets: sixteen numbered set-ups of the window per game, saved and loaded on
// request. A preset holds list positions, numbers, ticks and the fire-control and ECCM values;
// not "Do Not Fire", the zero-range option, the target or any result.
#include <string>

#include "combat/resolver.h"

namespace vt::combat {

constexpr int kPresets = 16;
inline const char* kPresetCannotBeModified = "This preset cannot be modified";
inline const char* kPresetCannotBeLoaded = "Choose a preset from 1 to 16 to load";

// Saves the set-up as preset `preset` (1 to 16) of the current game, as one action; "None" (0)
// is refused with its message. True when stored.
// What the window tells for a preset that cannot be saved (kPresetCannotBeModified) or loaded
// (kPresetCannotBeLoaded); "" for one of 1 to 16. Saving and loading such a preset do nothing.
std::string presetRefusal(int preset, bool load);
bool savePreset(int preset, const ResolverSetup& s);
// Loads preset `preset` of the current game into `s`: only the weapon types and numbers when
// `weaponsOnly`. "None" is refused with its message; a preset never saved in this game changes
// nothing. A stored list position that the list no longer has leaves that list as it was. True
// when a preset was loaded.
bool loadPreset(int preset, ResolverSetup& s, bool weaponsOnly, const ResolverLists& lists);

// The window's option "No zero range warnings", kept in the App row for every opening.
bool readNoZeroRangeWarnings();
void storeNoZeroRangeWarnings(bool on);

}  // namespace vt::combat
