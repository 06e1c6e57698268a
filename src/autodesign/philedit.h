#pragma once
// The automated design window without its widgets: what it lists, the philosophy row it shows
// and the save of what it shows, bound to the race the window loaded.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "row/DesignPhil.h"

namespace vt::autodesign {

struct ListEntry {
    int32_t id = 0;
    std::string text;
};
using EntryList = std::vector<ListEntry>;

// The race's tech systems of a design item type (every RaceTech row, any research state),
// highest tech level first.
EntryList raceTechList(RaceId raceID, int32_t designItemType);
// Hull types of a design type in display order.
EntryList hullTypeList(DesignTypeId designTypeID);
// Beam (or missile) weapon kinds of DesignItemType, in stored order.
EntryList weaponTypeList(bool beam);

// Everything the window shows when it loads.
struct AutoDesignLoad {
    std::optional<row::DesignPhil> phil;
    EntryList engines, shields, armour, pointDefence, boatBays;
    EntryList atmos, z2, mix, tuner, tuner2, jammer, cloak, xr, cvPassive, weaponLayout, weaponConfig;
    EntryList beamTypes, missileTypes;
    std::array<EntryList, 6> beamSystems;
    std::array<EntryList, 4> missileSystems;
    std::array<EntryList, 7> slotHulls;  // slot 1 to 7
};
// The race's philosophy and lists are its own: the access must cover the race (so for the actions below).
AutoDesignLoad loadAutoDesign(const RaceAccess& access, RaceId raceID);

// A weapon kind chosen in rank 1-6 (beam) or 1-4 (missile): written at once. The race's systems
// of that kind, or nullopt when the race has no philosophy row (nothing written).
std::optional<EntryList> chooseWeaponType(const RaceAccess& access, RaceId raceID, bool beam, int rank, int32_t designItemType);

// New RDP: a new philosophy and its summary for the race, in one action. False when the race
// has no row (nothing rolled). What the rules data could not offer goes into `shortages`.
bool newPhilosophyFor(const RaceAccess& access, RaceId raceID, std::vector<std::string>* shortages = nullptr);

// What the window shows, as typed and chosen. A list with nothing selected is nullopt and keeps
// its stored column.
struct PhilEdit {
    std::string shields, armour, pointDefence, cvArmed, mgTurns;
    std::string ecm, eccm, jammer, cloak, impMultiplex, multiplex, pdPosition, boatBay, lifeSupport, cmdDatalink,
        engTune2, survey, xr;
    std::optional<int32_t> engine, cvPassive, ddBoatBay, bcBoatBay, capitalBoatBay, atmos, z2, mix, tuner, tuner2,
        jammerID, cloakID, xrID, weaponLayout, pdID;
    std::array<std::optional<int32_t>, 4> missiles;
    std::array<std::optional<int32_t>, 6> beams;
    std::array<std::optional<int32_t>, 3> configs;
    std::array<std::optional<int32_t>, 7> hulls;
    std::array<int, 7> slotConfigPos{};  // list position, -1 nothing selected
    std::array<int, 7> slotXOPos{};
};

// Save RDP: every box is read through the number box with its range; a refused box saves
// nothing and says why. No row for the race: nothing is written. True when written.
// Saves the window's boxes (each through its number field; one refused box writes nothing and
// its range message comes back in `refusal` for the window to show). True when saved.
bool saveAutoDesign(const RaceAccess& access, RaceId raceID, const PhilEdit& edit, std::string* refusal = nullptr);

// The shown text of a stored fraction as a percentage, and of a stored number.
std::string percentText(double fraction);
std::string numberText(double value);
// Leaving one of the clamped boxes: a text starting with a number below 0 becomes "0", above
// 100 "100"; anything else is left as typed.
std::string clampPercentageText(const std::string& text);

}  // namespace vt::autodesign
