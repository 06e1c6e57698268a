#pragma once
// A starting set of designs and classes for a race of a new campaign, made through the same
// rules as the design window: statistics, save, component order and class creation.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "row/ids.h"

namespace vt {

struct CampaignDesign {
    std::string name;       // the design's name
    ShipDesignId designID;  // its ShipDesignID
    ShipClassId classID;    // the class built on it (none when class creation failed)
};

// Gives the race a destroyer, a freighter, an outpost base and a planetary defence centre, each
// saved with its component order and control sheet and with one class built on it (named from
// the race's themed names, else after the design). A design name the race already has is left
// alone, so a second call adds nothing. Run it inside one action. Returns what was made.
std::vector<CampaignDesign> MakeCampaignDesigns(RaceId raceID);

inline constexpr int32_t kCampaignDockModules = 24, kCampaignDockMachineShops = 3;

// The station whose modules and machine shops make a race's home yards, made the same way; nullopt
// when the race has the design already or it cannot be made.
std::optional<CampaignDesign> MakeCampaignSpaceDock(RaceId raceID);

// A further class on the design of a class, created as Create Class creates it (its figures come
// from the design); 0 when it cannot be made.
int32_t MakeCampaignClassCopy(int32_t shipClassID, const std::string& className);

}  // namespace vt
