#pragma once
// A list of record keys written into a statement as "1,2,3": whole numbers the code itself holds,
// for the few statements that act on a set of rows a step has gathered.
#include <cstdint>
#include <string>
#include <vector>

namespace vt::turn {

inline std::string idList(const std::vector<int32_t>& ids) {
    std::string out;
    for (int32_t id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
}

}  // namespace vt::turn
