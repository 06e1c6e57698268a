#include "races/systemknowledge.h"

#include <map>
#include <mutex>

#include "core/db/database.h"

namespace vt {

namespace {

constexpr const char* kSurveyTable = "RaceSysSurvey";

std::mutex tallyLock;
std::map<const Database*, long long> tally;  // the figure writes told, by connection

long long figureWritesOf(const Database& db) {
    std::lock_guard<std::mutex> hold(tallyLock);
    const auto it = tally.find(&db);
    return it == tally.end() ? 0 : it->second;
}

}  // namespace

std::shared_ptr<SystemKnowledge> SystemKnowledge::read(Database& db) {
    auto out = std::make_shared<SystemKnowledge>();
    out->wrote(db);
    out->rows = rows::scan<Row>(
        db,
        "SELECT rowid AS Row, RaceID, SystemID, ProductionIncome, OccupationIncome, ProductionIncome + OccupationIncome AS Own,"
        " SupplyStatus, CASE WHEN SupplyStatus IS NULL OR SupplyAllowed IS NULL THEN -1 ELSE SupplyAllowed END AS SupplyAllowed,"
        " IFNULL(ControlRaceID, -1) AS Control, Probe, ICNStatus, ControlRaceID, RoughPoints, DetailedPoints, HWPoints, NHWPoints,"
        " AstPoints, CHWPoints, CNHWPoints, CAstPoints FROM RaceSysSurvey",
        {}, rows::rowsAtMost(db, kSurveyTable));
    return out;
}

bool SystemKnowledge::standsFor(const Database& db) const { return db_ == &db && db.rowWrites(kSurveyTable) == writes_; }

bool SystemKnowledge::knowledgeStandsFor(const Database& db) const {
    return db_ == &db && db.rowWrites(kSurveyTable) - figureWritesOf(db) == writes_ - figureWrites_;
}

void SystemKnowledge::wrote(const Database& db) {
    db_ = &db;
    writes_ = db.rowWrites(kSurveyTable);
    figureWrites_ = figureWritesOf(db);
}

void SystemKnowledge::figuresWritten(const Database& db, long long rows) {
    if (rows <= 0) return;
    std::lock_guard<std::mutex> hold(tallyLock);
    tally[&db] += rows;
}

}  // namespace vt
