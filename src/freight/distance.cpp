#include "freight/distance.h"

#include <unordered_set>
#include <vector>

#include "supply/network.h"

namespace vt::freight {

int32_t CalculateSystemDistance(SystemId startSystemID, SystemId destSystemID, RaceId raceID, bool avoidControlled) {
    if (startSystemID == destSystemID) return 0;
    const supply::Links links = supply::exploredLinks(raceID, avoidControlled);
    std::unordered_set<int32_t> reached{startSystemID.value()};
    std::vector<int32_t> ring{startSystemID.value()}, next;
    for (int32_t jumps = 1; !ring.empty(); ++jumps) {
        next.clear();
        for (int32_t sys : ring) {
            auto it = links.find(SystemId(sys));
            if (it == links.end()) continue;
            for (SystemId to : it->second) {
                if (to == destSystemID) return jumps;
                if (to.real() && reached.insert(to.value()).second) next.push_back(to.value());
            }
        }
        ring.swap(next);
    }
    return -1;
}

}  // namespace vt::freight
