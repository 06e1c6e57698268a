#pragma once
// Giving a fleet to another race: its ships take classes of the receiving race, copied with their
// designs the first time and remembered both ways in AssociatedClasses.
#include <cstdint>
#include <string>
#include <vector>
#include "core/access.h"
#include "core/command.h"

namespace vt::transfer {

inline constexpr const char* kSelectReceiver = "Please select race to receive fleet";
inline constexpr const char* kSelectGiver = "Please select race giving fleet";
inline constexpr const char* kSelectFleet = "Please select fleet";
inline constexpr const char* kNoFleetToGive =
    "The giving race has no fleet: make one with New Fleet in the Fleets window (F4) first, or choose another race";
inline constexpr const char* kSameRace = "The receiving race must differ from the race giving the fleet";
inline constexpr const char* kNoPermission = "You must have Spacemaster permission to transfer a fleet - Sorry";

// "Are you really sure you want the <giver> to give <fleet> to the <receiver>"
std::string confirmText(const std::string& giver, const std::string& fleet, const std::string& receiver);

struct Entry {
    int32_t id = 0;
    std::string text;
};
// The races of the current game (Default 0) by title.
std::vector<Entry> transferRaces();
// The race's fleets by name; refused unless `access` covers the race.
std::vector<Entry> raceFleets(const RaceAccess& access, RaceId raceID);

// A copy of the design for the race: the design row's own columns, its components and its
// component order (in that order); returns the new design.
ShipDesignId copyDesignForRace(ShipDesignId shipDesignID, RaceId raceID);

// Hands the fleet with its ships from the giving to the receiving race, mapping each class of its
// ships to one of the receiving race (copied the first time) and taking every commander off the
// fleet. A fleet that is gone is left alone.
void giveFleet(FleetId fleetID, RaceId givingRace, RaceId receivingRace);

// "Give Fleet" (asked first: confirmText): the referee's; the checks in order, then the transfer.
// It names both races: the fleet is the giving race's (its race is read from the fleet), and the
// receiving race is there.
struct GiveFleet {
    static constexpr const char* command = "classes.giveFleet";
    RaceAccess access;
    RaceId givingRace, receivingRace;
    FleetId fleetID;
    NamedRows rows() const { return NamedRows().subject(fleetID).subject(givingRace).named(receivingRace); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

}  // namespace vt::transfer
