#pragma once
// What the fleet window stores the moment the user changes it: the race's view and fleet filter,
// and how one fleet shows on the galactic map. Each runs inside the caller's action.
#include "core/access.h"
#include "core/command.h"
#include "core/numbers.h"
#include "core/owners.h"
#include "row/ids.h"

namespace vt {

// The movement window's race choice: a race not in the current game (inCurrentGame) is refused
// with kNoMovementRace, one the user is not granted (core/access.h: askRaceAccess) with
// kNotAuthorisedFleets.
bool inCurrentGame(RaceId raceID);
inline const char* kNoMovementRace = "No Record of Race in cboRace_Click";
inline constexpr const char* kNotAuthorisedFleets = "You are not authorised to view the fleets of this race";
// The orders box after a race's password let the window in (a fleet shown replaces it).
inline const char* kFleetAccessAuthorised = "Access authorised";
// Whether showing the race asks for its password (neither the default race nor Space Master mode).
bool askedForPassword(RaceId raceID);
inline constexpr const char* kNoRaceForFilter = "ERROR: Active race record not found in cmdSortType";

// The race's chosen view of the fleet window (0 Orders ... 5 Units in Shipyard); 0 when none.
int fleetViewOption(const RaceAccess& access, RaceId raceID);

// The race's own choices in the fleet window: its view, and its fleet filter's type (see
// readImportanceFilter) and the importance it compares to. Refused with kNoRaceForFilter when the
// race has no row.
enum class RaceFleetChoice { View, FilterType, FilterValue };
// The views of the list, the filter's types (=<, =, =>) and the importance it compares to (the
// box keeps to no upper bound).
inline constexpr NumberField kFleetViewField{"Fleet view", 0, 5, true};
inline constexpr NumberField kFilterTypeField{"Fleet filter type", 1, 3, true};
inline constexpr NumberField kFilterValueField{"Fleet filter importance", -kLargestShownFigure, kLargestShownFigure, false};
inline constexpr auto kRaceFleetChoiceFields = fieldChoices(FieldChoice{RaceFleetChoice::View, &kFleetViewField},
                                                             FieldChoice{RaceFleetChoice::FilterType, &kFilterTypeField},
                                                             FieldChoice{RaceFleetChoice::FilterValue, &kFilterValueField});
struct SetRaceFleetChoice {
    static constexpr const char* command = "fleets.setRaceFleetChoice";
    static inline const char* const noRace = kNoRaceForFilter;
    static constexpr const char* rowGone = kNoRaceForFilter;
    RaceAccess access;
    RaceId raceID;
    RaceFleetChoice which = RaceFleetChoice::View;
    double value = 0;  // the filter value keeps its fraction (it counts as whole where it filters)
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(chosenBy<kRaceFleetChoiceFields>(which, value)); }
    void apply();
};

// One fleet's choices: how it is drawn on the galactic map (0 not at all, else the kind of fleet
// its symbol shows, 1 Combat Fleet ... 8 Other, in the fleet window's order), whether allies see
// it on their maps (0 or 1), and its importance (1 the highest), which the race's fleet filter
// compares to. The importance keeps its fraction; the galactic map reads it as a 32-bit whole
// number, which the bound keeps it within.
enum class FleetChoice { MapDisplay, VisibleToAllies, Importance };
inline constexpr NumberField kMapDisplayField{"Galactic map display", 0, 8, true};
inline constexpr NumberField kVisibleToAlliesField{"Visible to allies", 0, 1, true};
inline constexpr NumberField kFleetImportanceField{"The fleet importance", 0, 1e9, false, nullptr,
                                               "the galactic map counts it as a whole number"};
inline constexpr auto kFleetChoiceFields = fieldChoices(FieldChoice{FleetChoice::MapDisplay, &kMapDisplayField},
                                                         FieldChoice{FleetChoice::VisibleToAllies, &kVisibleToAlliesField},
                                                         FieldChoice{FleetChoice::Importance, &kFleetImportanceField});
struct SetFleetChoice {
    static constexpr const char* command = "fleets.setFleetChoice";
    RaceAccess access;
    FleetId fleetID;
    FleetChoice which = FleetChoice::MapDisplay;
    double value = 0;
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    auto typedNumbers() const { return typedMembers(chosenBy<kFleetChoiceFields>(which, value)); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

}  // namespace vt
