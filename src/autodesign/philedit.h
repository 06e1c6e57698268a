#pragma once
// The automated design window without its widgets: what it lists, the philosophy row it shows
// and the save of what it shows, bound to the race the window loaded.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/owners.h"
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
    std::string raceTitle;
    std::optional<row::DesignPhil> phil;
    EntryList engines, shields, armour, pointDefence, boatBays;
    EntryList atmos, z2, mix, tuner, tuner2, jammer, cloak, xr, cvPassive, weaponLayout, weaponConfig;
    EntryList beamTypes, missileTypes;
    std::array<EntryList, 6> beamSystems;
    std::array<EntryList, 4> missileSystems;
    std::array<EntryList, 7> slotHulls;  // slot 1 to 7
    // The engine list's choice: the philosophy's engine when the race knows it; otherwise the
    // drive its designs take in its place (said in `engineNote`), or the first for none stored.
    // 0 when the list can show neither.
    int32_t engineShown = 0;
    std::string engineNote;
};
// The race's philosophy and lists are its own: the access must cover the race (so for the actions below).
AutoDesignLoad loadAutoDesign(const RaceAccess& access, RaceId raceID);

inline constexpr const char* kNoPhilosophy = "The race has no design philosophy yet: press New RDP to roll one";

// A weapon kind chosen in rank 1-6 (beam) or 1-4 (missile): written at once. `systems` are the
// race's systems of that kind. Refused without a philosophy row or outside the ranks.
struct ChooseWeaponType {
    static constexpr const char* command = "autodesign.chooseWeaponType";
    RaceAccess access;
    RaceId raceID;
    bool beam = false;
    int rank = 0;
    DesignItemTypeId designItemType;
    EntryList systems{};
    NamedRows rows() const { return NamedRows().subject(raceID).named(designItemType); }
    CommandRefusal check() const;
    void apply();
};

// New RDP: a new philosophy and its summary for the race; refused without a race row. What the
// rules data could not offer goes into `shortages`.
struct NewPhilosophy {
    static constexpr const char* command = "autodesign.newPhilosophy";
    RaceAccess access;
    RaceId raceID;
    bool rolled = false;
    std::vector<std::string> shortages{};
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};

// A hull slot's configuration (1st to 3rd choice) and XO (None, XO, XOg) as list positions; -1:
// nothing selected.
inline constexpr NumberField kSlotConfigField{"Ship configuration", -1, 2, true};
inline constexpr NumberField kSlotXOField{"External ordnance", -1, 2, true};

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
    std::array<Typed<kSlotConfigField, int32_t>, 7> slotConfigPos{};  // list position, -1 nothing selected
    std::array<Typed<kSlotXOField, int32_t>, 7> slotXOPos{};
    auto typedNumbers() const { return typedMembers(each(slotConfigPos), each(slotXOPos)); }
};
inline constexpr const char* kChooseFromTheLists = "Please choose each system, weapon and hull from its list";
// Save RDP: every box is read through its number field with its range; every choice is an entry
// of its list as loadAutoDesign gives it (refused with kChooseFromTheLists); the first refused box is
// the refusal (its range message) and nothing is written; refused without the race's row. No
// philosophy row for the race: nothing is written (`saved` stays false).
struct SaveAutoDesign {
    static constexpr const char* command = "autodesign.saveAutoDesign";
    RaceAccess access;
    RaceId raceID;
    PhilEdit edit;
    bool saved = false;
    std::string engineNote{};  // as the load gives it, for the engine now stored
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(edit); }
    CommandRefusal check() const;
    void apply();
};

// The shown text of a stored fraction as a percentage, and of a stored number.
std::string percentText(double fraction);
std::string numberText(double value);
// Leaving one of the clamped boxes: a text starting with a number below 0 becomes "0", above
// 100 "100"; anything else is left as typed.
std::string clampPercentageText(const std::string& text);

}  // namespace vt::autodesign
