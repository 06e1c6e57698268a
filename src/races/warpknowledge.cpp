#include "races/warpknowledge.h"

#include "core/db/database.h"

namespace vt {

namespace {

constexpr const char* kTable = "RaceWPSurvey";

}  // namespace

std::shared_ptr<const WarpKnowledge> WarpKnowledge::read(Database& db, const std::string& where) {
    auto out = std::make_shared<WarpKnowledge>();
    out->db_ = &db;
    out->whole_ = where.empty();
    out->writes_ = db.rowWrites(kTable);
    out->rows = rows::scan<Row>(db,
                                 "SELECT RaceID, WarpPointID * 16 + CASE WHEN Explored = 1 THEN 8 ELSE 0 END + CASE WHEN (Charted = 0 "
                                 "OR Charted = 1) AND (Explored = 0 OR Explored = 1) THEN Charted * 2 + Explored ELSE 4 END AS packed "
                                 "FROM RaceWPSurvey" +
                                     where);
    return out;
}

bool WarpKnowledge::standsFor(const Database& db) const {
    return whole_ && db_ == &db && db.rowWrites(kTable) == writes_;
}

}  // namespace vt
