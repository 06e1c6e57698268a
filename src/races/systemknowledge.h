#pragma once
// What the races know of systems and the month's figures of each, one record a row of
// RaceSysSurvey: read in one pass for the month's steps that work from it (the system incomes,
// the supply networks, the survey exchange), so that a later step takes an earlier one's reading
// while the table stands for what it takes.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/db/rows.h"

namespace vt {

class Database;

struct SystemKnowledge {
    struct Row {
        int64_t Row{};  // the rowid
        int32_t RaceID{}, SystemID{};
        // The figures. Own is the two incomes added as the database adds them; SupplyAllowed is -1
        // where it or SupplyStatus is Null; Control is ControlRaceID, -1 where Null.
        double ProductionIncome{}, OccupationIncome{}, Own{}, SupplyStatus{};
        int32_t SupplyAllowed{}, Control{};
        // What a survey gift compares, read as numbers of either kind, so that they compare as the
        // database compares them.
        double Probe{}, ICNStatus{}, ControlRaceID{}, RoughPoints{}, DetailedPoints{}, HWPoints{}, NHWPoints{}, AstPoints{},
            CHWPoints{}, CNHWPoints{}, CAstPoints{};
        VT_COLUMNS(Row, Row, RaceID, SystemID, ProductionIncome, OccupationIncome, Own, SupplyStatus, SupplyAllowed, Control, Probe,
                   ICNStatus, ControlRaceID, RoughPoints, DetailedPoints, HWPoints, NHWPoints, AstPoints, CHWPoints, CNHWPoints,
                   CAstPoints)
    };

    std::vector<Row> rows;  // in the table's order

    static std::shared_ptr<SystemKnowledge> read(Database& db);
    // Whether every value of the reading is still the table's on `db`: no row of it written
    // through `db` since it was read, or since its holder last wrote and put the same values here.
    bool standsFor(const Database& db) const;
    // Whether what the races know stands: the rows written since are only those of the figure
    // writes told (below), which change no record's race, system or survey values.
    bool knowledgeStandsFor(const Database& db) const;
    // The holder wrote rows of the table on `db` and put the values written into `rows`.
    void wrote(const Database& db);

    // Every write that sets nothing but figures (incomes, supply) tells how many rows it wrote.
    static void figuresWritten(const Database& db, long long rows);

private:
    const Database* db_ = nullptr;
    long long writes_ = 0, figureWrites_ = 0;
};

}  // namespace vt
