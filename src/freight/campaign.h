#pragma once
// The freight network of a generated campaign: pools to plan against and a few tasks under way.
#include <cstdint>

namespace vt::freight {

// Gives the race its base and extra freight pools, a government pool of its first class's units,
// and three tasks under way from its home system: money, colonists for new O2 colonies and one
// carried into a further month. Called once per race after its designs exist.
void makeCampaignFreight(int32_t raceID);

}  // namespace vt::freight
