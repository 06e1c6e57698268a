#pragma once
// Amalgamating one race into another: trade partners, survey knowledge, populations, every asset,
// the racial statistics and settings, research and the month's economics pass from the giving to
// the receiving race in one action, with a report of every step.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "row/ids.h"

namespace vt::amalgamation {

inline constexpr const char* kSelectReceiver = "Please select race to receive amalgamation information";
inline constexpr const char* kSelectGiver = "Please select race giving amalgamation information";
inline constexpr const char* kSameRace = "A race cannot be amalgamated into itself";
inline constexpr const char* kAlreadyDone = "This race has already been amalgamated into another race";
inline constexpr const char* kNoPermission = "You must have Spacemaster permission to amalgamate races - Sorry";

std::string confirmText(const std::string& giver, const std::string& receiver);

struct RaceEntry {
    RaceId RaceID;
    std::string Title;
};
// The races of the current game (Default 0) by identifier.
std::vector<RaceEntry> amalgamationRaces();

// A statistic weighted by the two populations, stored rounded (half to even). With no population
// on either side the receiving race's value stands.
int32_t weightedStat(int32_t receiving, int32_t receivingPop, int32_t giving, int32_t givingPop);

// The giving race's designs and classes, then its fleets, ships, ranks, commanders, admin
// commands, shipyards and their tasks, ground forces, freight tasks, government pool, buoys and
// system items pass to the receiving race; one report line per table. A design or class named
// like one the receiving race has takes " (2)", or the next free number.
void changeOwnership(RaceId givingRace, RaceId receivingRace, std::string& report);
// Tech systems only the giving race has pass over; one it knows that the receiving race is still
// researching becomes known.
void combineResearch(RaceId givingRace, RaceId receivingRace);
// The receiving race takes the giving race's trade partners it does not already trade with; no
// trade row names the giving race afterwards.
void rationaliseTrade(RaceId receivingRace, RaceId givingRace);
// The month's ledger figures add into the receiving race's row and go to 0 in the giving race's.
void combineEconomics(RaceId givingRace, RaceId receivingRace);

// The whole sequence; returns the report.
std::string amalgamate(RaceId givingRace, RaceId receivingRace);

// "Amalgamate" (asked first: confirmText): the referee's; the checks, then the sequence, whose
// report it keeps.
struct Amalgamate {
    static constexpr const char* command = "classes.amalgamate";
    RaceAccess access;
    RaceId receivingRace, givingRace;
    std::string report;
    NamedRows rows() const { return NamedRows().subject(givingRace).named(receivingRace); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

}  // namespace vt::amalgamation
