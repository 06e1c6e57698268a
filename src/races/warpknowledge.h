#pragma once
// What the races know of warp points, one record a row of RaceWPSurvey: read in one pass for the
// month's steps that work from it (the supply networks take the explored ones, the survey
// exchange every record), so that the second takes the first's reading while the table stands.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/db/rows.h"

namespace vt {

class Database;

struct WarpKnowledge {
    // A record's race and, in `packed`, its warp point (packed >> 4), whether it is explored as
    // the database compares (Explored = 1: kExploredOne) and its flags where both are 0 or 1,
    // as they are but in a damaged file (Charted * 2 + Explored), else kOther.
    struct Row {
        int32_t RaceID{};
        int64_t packed{};
        VT_COLUMNS(Row, RaceID, packed)
        int32_t warpPoint() const { return static_cast<int32_t>(packed >> 4); }
        bool explored() const { return (packed & kExploredOne) != 0; }
        uint8_t flags() const { return static_cast<uint8_t>(packed & 7); }
    };
    static constexpr int64_t kOther = 4, kExploredOne = 8;

    std::vector<Row> rows;  // in the table's order

    // The records `where` (a condition of code's own, or none) selects.
    static std::shared_ptr<const WarpKnowledge> read(Database& db, const std::string& where = {});
    // Whether the reading is still the table as it stands on `db`: read there of every record,
    // and no row of the table written through it since.
    bool standsFor(const Database& db) const;

private:
    const Database* db_ = nullptr;
    bool whole_ = false;
    long long writes_ = 0;
};

}  // namespace vt
