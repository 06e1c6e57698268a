// Copying one race's survey knowledge to another on a campaign of 2,000 systems and 6,000 warp
// points: the set-based copy the program uses against the old row-by-row copy, kept here only to
// measure the difference.
#include <benchmark/benchmark.h>

#include "bench_size.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/gamedb.h"
#include "bench_db.h"
#include "races/survey_transfer.h"

namespace {

const int kSystems = vt::bench::size(2000, 60);
const int kWarpPoints = vt::bench::size(6000, 180);
constexpr long kGiver = 1, kTaker = 2;

// The giver knows every system and warp point; the receiver a third of them, with smaller values.
std::shared_ptr<vt::Database> campaign() {
    static std::shared_ptr<vt::Database> db;
    if (db) return db;
    db = freshBenchDatabase("vt-bench-survey");
    vt::Transaction t(*db);
    for (int s = 1; s <= kSystems; ++s) {
        db->execute("INSERT INTO System (GameID, SystemNumber) VALUES (1, ?)", {s});
        db->execute("INSERT INTO RaceSysSurvey (RaceID, SystemID, Name, ControlRaceID, Probe, RoughPoints, "
                    "DetailedPoints, HWPoints, ICNStatus) VALUES (?, ?, ?, ?, 1, ?, ?, 50, ?)",
                    {kGiver, s, "System " + std::to_string(s), s % 7 == 0 ? kGiver : 0L, s % 200, s % 150, s % 6});
        if (s % 3 == 0)
            db->execute("INSERT INTO RaceSysSurvey (RaceID, SystemID, Name, Probe, RoughPoints, ICNStatus) "
                        "VALUES (?, ?, 'Known', 0, ?, ?)",
                        {kTaker, s, s % 120, (s / 3) % 6});
    }
    for (int w = 1; w <= kWarpPoints; ++w) {
        db->execute("INSERT INTO WarpPoint (SystemID) VALUES (?)", {(w - 1) % kSystems + 1});
        db->execute("INSERT INTO RaceWPSurvey (RaceID, WarpPointID, Charted, Explored) VALUES (?, ?, 1, ?)",
                    {kGiver, w, w % 2});
        if (w % 3 == 0)
            db->execute("INSERT INTO RaceWPSurvey (RaceID, WarpPointID, Charted, Explored) VALUES (?, ?, 0, 0)",
                        {kTaker, w});
    }
    t.commit();
    return db;
}

// ---- The old copy: one recordset per giver row. ----

constexpr std::array<const char*, 8> kPointColumns = {"RoughPoints", "DetailedPoints", "HWPoints",  "NHWPoints",
                                                      "AstPoints",   "CHWPoints",      "CNHWPoints", "CAstPoints"};

int64_t mergedICN(int64_t mine, int64_t given) {
    if (given == 4 || (mine == 2 && given == 3) || (mine == 3 && given == 2)) return 4;
    return std::max(mine, given);
}

void rowByRowCopy(vt::Database& db, long give, long receive) {
    using vt::Variant;
    auto giver = db.openRecordset("select * from RaceSysSurvey where RaceID = ? order by SystemID", {Variant(give)},
                                  vt::RecordsetType::Snapshot);
    for (; !giver.eof(); giver.moveNext()) {
        Variant systemID = giver["SystemID"];
        auto mine = db.openRecordset("select * from RaceSysSurvey where RaceID = ? and SystemID = ?",
                                     {Variant(receive), systemID});
        if (mine.eof()) {
            mine.addNew();
            mine.set("RaceID", Variant(receive));
            for (const char* c : {"SystemID", "Name", "ControlRaceID", "Probe", "TurnDiscovered", "LastSaved",
                                  "ICNStatus", "Xcor", "Ycor"})
                mine.set(c, giver[c]);
            for (const char* c : kPointColumns) mine.set(c, giver[c]);
        } else {
            mine.edit();
            if (giver["Probe"].toLongOr(0) != 0 && mine["Probe"].toLongOr(0) == 0) mine.set("Probe", giver["Probe"]);
            for (const char* c : kPointColumns)
                if (giver[c].toLongOr(0) > mine[c].toLongOr(0)) mine.set(c, giver[c]);
            mine.set("ICNStatus", Variant(static_cast<long>(
                                      mergedICN(mine["ICNStatus"].toLongOr(0), giver["ICNStatus"].toLongOr(0)))));
        }
        if (mine["ControlRaceID"].toLongOr(0) == give) mine.set("ControlRaceID", Variant(receive));
        mine.update();
    }
    auto wps = db.openRecordset("select WarpPointID, Charted, Explored from RaceWPSurvey where RaceID = ? "
                                "order by WarpPointID",
                                {Variant(give)}, vt::RecordsetType::Snapshot);
    for (; !wps.eof(); wps.moveNext()) {
        Variant wp = wps["WarpPointID"];
        auto mine = db.openRecordset("select * from RaceWPSurvey where RaceID = ? and WarpPointID = ?",
                                     {Variant(receive), wp});
        if (mine.eof()) {
            mine.addNew();
            mine.set("RaceID", Variant(receive));
            mine.set("WarpPointID", wp);
            mine.set("Charted", wps["Charted"]);
            mine.set("Explored", wps["Explored"]);
        } else {
            mine.edit();
            if (wps["Charted"].toLongOr(0) == 1) mine.set("Charted", Variant(1L));
            if (wps["Explored"].toLongOr(0) == 1) mine.set("Explored", Variant(1L));
        }
        mine.update();
    }
}

// The receiver's records after `copy`, as text; the copy is then undone.
template <class Copy>
std::string outcome(vt::Database& db, Copy copy) {
    db.begin();
    copy(db);
    std::string text;
    for (const char* sql : {"select * from RaceSysSurvey where RaceID = 2 order by SystemID",
                            "select RaceID, WarpPointID, Charted, Explored, Hide, Name from RaceWPSurvey "
                            "where RaceID = 2 order by WarpPointID"}) {
        auto rs = db.openRecordset(sql, {}, vt::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            for (int i = 0; i < rs.fieldCount(); ++i) text += rs.field(i).toTextOr("(null)") + "|";
            text += "\n";
        }
    }
    db.rollback();
    return text;
}

// Each run copies into the same starting state: its transaction is rolled back untimed.
template <class Copy>
void runCopy(benchmark::State& state, Copy copy) {
    auto db = campaign();
    vt::ctx().game = db;
    static bool checked = false;
    if (!checked) {
        checked = true;
        if (outcome(*db, [](vt::Database& d) { rowByRowCopy(d, kGiver, kTaker); }) !=
            outcome(*db, [](vt::Database&) { vt::CopyRaceSysData(vt::RaceId(kGiver), vt::RaceId(kTaker)); })) {
            state.SkipWithError("the two copies give different records");
            return;
        }
    }
    for (auto _ : state) {
        db->begin();
        copy(*db);
        state.PauseTiming();
        benchmark::DoNotOptimize(db->scalar("select count(*) from RaceSysSurvey where RaceID = 2").toLong());
        db->rollback();
        state.ResumeTiming();
    }
    vt::ctx().game.reset();
}

void BM_SurveyCopyRowByRow(benchmark::State& state) {
    runCopy(state, [](vt::Database& db) { rowByRowCopy(db, kGiver, kTaker); });
}
BENCHMARK(BM_SurveyCopyRowByRow)->Unit(benchmark::kMillisecond);

void BM_SurveyCopySetBased(benchmark::State& state) {
    runCopy(state, [](vt::Database&) { vt::CopyRaceSysData(vt::RaceId(kGiver), vt::RaceId(kTaker)); });
}
BENCHMARK(BM_SurveyCopySetBased)->Unit(benchmark::kMillisecond);

}  // namespace
