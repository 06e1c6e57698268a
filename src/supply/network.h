#pragma once
// The supply network: every system whose own income plus depot supply exceeds MinSupply feeds
// its supply along the warp links the race has explored, in full up to two jumps, three quarters
// at three and half at four. Supply enters and crosses only systems that allow it to the race
// (its own, or controlled by a race that lets it draw supply there).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>
#include "core/command.h"
#include "row/ids.h"

namespace vt::month {
class Readings;
}

namespace vt::supply {

// The AllowSupply the first race grants the second; 0 without a relationship.
int32_t CheckSupplyAllowed(RaceId raceOneID, RaceId raceTwoID);

// The far ends of the system's warp points that the race has explored, one per warp point, in
// warp point order. `controlFilter` keeps systems no race or the race itself controls,
// `supplyFilter` those that allow supply to the race. {none} when nothing passes.
std::vector<SystemId> FindAdjacentSystems(SystemId systemID, RaceId raceID, bool controlFilter, bool supplyFilter);
// The race's explored warp links as an adjacency list, read in one query: for each system the far
// ends of its explored warp points, in warp point order. `controlFilter` keeps far ends no race
// or the race itself controls in the race's records.
using Links = std::unordered_map<SystemId, std::vector<SystemId>>;
Links exploredLinks(RaceId raceID, bool controlFilter);

// Later repeats of a real system become none.
void RemoveDuplicateIDs(std::vector<SystemId>& ids);

// Recomputes SupplyAllowed and SupplyStatus of every system the race knows, from the stored
// incomes and its depots. SupplyUsed stays. False, with nothing changed, when a generation is
// already running.
bool GenerateSystemSupplyStatus(RaceId raceID);
// The map's Generate Network: the race's supply network worked out again now.
struct GenerateSupplyNetwork {
    static constexpr const char* command = "supply.generateNetwork";
    static inline const char* const noRace = kRaceNotCovered;
    RaceAccess access{};
    RaceId raceID{};
    bool generated = false;  // false when a generation was already running
    NamedRows rows() const { return NamedRows().subject(raceID); }
    void apply() { generated = GenerateSystemSupplyStatus(raceID); }
};
// Every race of the current game with a tech level above -1; `progress` hears each race's title.
// With the month's readings, its reading of every race's warp point records is kept there for the
// survey exchange, and the incomes step's reading of the survey rows is taken while it stands.
// Every write of the supply figures here tells SystemKnowledge how many rows it wrote.
void AllRacesSystemSupply(const std::function<void(const std::string&)>& progress = {}, month::Readings* readings = nullptr);

double GetSystemSupplyStatus(RaceId raceID, SystemId systemID);
// Supply left this month: status less what was used; may be below 0.
double GetAvailableSystemSupply(RaceId raceID, SystemId systemID);
void UpdateSystemSupplyUsed(RaceId raceID, SystemId systemID, double amount);
// Uses the amount when that much is left; false (nothing used) otherwise or without a survey row.
bool UseSupplyIfAvailable(RaceId raceID, SystemId systemID, double amount);
// Gives back supply used; what is used never falls below 0.
void ReturnSystemSupply(RaceId raceID, SystemId systemID, double amount);
// Sets the supply used back to 0 in every system of every race of the current game.
void ResetSupplyUsedStatus();

// The supply used of the game's races set back to 0 at the start of the fleets' supply, as
// ResetSupplyUsedStatus() sets it, but held: each race's records are written by its ledger (with
// what they use now, and not at all where that is what they used before), those left by
// finish(). A record whose figures are not all numbers is set back at once.
class SupplyReset {
public:
    SupplyReset();
    // Sets back the records no ledger took.
    void finish();

private:
    friend class SupplyLedger;
    struct Pending {
        int64_t rec = 0;
        double used = 0;
    };
    std::map<int32_t, std::vector<Pending>> byRace_;
};

// The supply a race's systems have left this month while its fleets draw on it one after
// another, as GetAvailableSystemSupply gives it and UpdateSystemSupplyUsed takes it: the records
// of `systems` read together, the draws added up here, and each record drawn on (or set back by
// `reset`) written once by write(), where its figure changes. A system without a record, or whose
// figures are not numbers, is asked and written as before.
class SupplyLedger {
public:
    SupplyLedger(RaceId raceID, std::vector<SystemId> systems, SupplyReset* reset = nullptr);
    double available(SystemId systemID) const;
    void use(SystemId systemID, double amount);
    // Writes what each record drawn on or set back uses now; nothing is held after it.
    void write();

private:
    struct Held {
        int64_t row = 0;
        double status = 0, used = 0;
        bool drawn = false;
    };
    RaceId race_;
    std::unordered_map<int32_t, Held> held_;
    // The figure each record set back or drawn on had before the month, by rowid.
    std::map<int64_t, double> before_;
};

}  // namespace vt::supply
