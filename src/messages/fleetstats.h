#pragma once
// The fleet analysis: one race's ships broken down by hull type or by class, with the share of
// each row in the totals of the ships counted.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"

namespace vt::fleetstats {

inline constexpr const char* kRefused = "You are not authorised to view the fleet statistics of this race";

enum class Breakdown { HullType, Class };
enum class Supply { All, Mothballed, Active };

// The unit kinds counted; an unticked kind leaves out its design types (warships 1 and 5,
// freighters 2, bases 3, space stations 4, PDCs 6 and 7, asteroid forts 8).
struct Inclusions {
    bool warships = true, freighters = true, bases = true;
    bool stations = false, pdcs = false, forts = false;
    bool counts(int32_t designType) const;
};

struct Options {
    Breakdown breakdown = Breakdown::HullType;
    Inclusions include;
    Supply supply = Supply::Active;
    bool unarmed = false;  // hull type breakdown only
};

struct StatsRow {
    ShipClassId ShipClassID;  // class rows only
    std::string name;
    int32_t maxHullSpaces = 0;  // the hull type's largest size
    int ships = 0;
    int32_t hullSpaces = 0;
    double maintenance = 0;
    int unarmedShips = 0;
    // Shares of the totals as shown; none when that total is 0.
    std::optional<double> unitShare, spaceShare, maintShare;
    // Hull type rows: unarmed ships of the row in per cent (0 without the unarmed count);
    // class rows: none.
    std::optional<double> unarmedShare;
};
struct FleetStats {
    std::vector<StatsRow> rows;  // in the order of the ships read
    int ships = 0;
    int32_t hullSpaces = 0;
    double maintenance = 0;
};

// Ships count only with their class, design, hull type and fleet.
FleetStats fleetStats(const RaceAccess& access, RaceId raceID, const Options& o);

struct RaceEntry {
    RaceId RaceID;
    std::string Title;
};
// The races of the current game (Default 0) by identifier.
std::vector<RaceEntry> statsRaces();

}  // namespace vt::fleetstats
