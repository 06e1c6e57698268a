// 1,000 volleys of damage through the component order against ships of a campaign of 20,000
// ships, each volley one action as the program commits it, with the control sheet rebuilt and
// the repair cost kept.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_db.h"
#include "damage/damage.h"
#include "core/context.h"
#include "core/dialogs.h"
#include "core/rules/catalogue.h"
#include "core/state.h"

namespace {

constexpr int kShips = 20000;
constexpr int kDesigns = 20;
constexpr int kVolleys = 1000;

class Silent : public vt::Dialogs {
public:
    void message(const std::string&, const std::string&) override {}
    bool yesNo(const std::string&, const std::string&) override { return true; }
    vt::Answer yesNoCancel(const std::string&, const std::string&) override { return vt::Answer::Yes; }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override { return std::nullopt; }
    bool passwordWindow(const std::string&, const std::function<bool(const std::string&)>&) override { return false; }
    std::optional<std::string> chooseFile(const std::string&, const std::string&, const std::string&, bool) override { return std::nullopt; }
};

std::filesystem::path campaign() {
    static std::filesystem::path made;
    if (!made.empty()) return made;
    auto db = freshBenchDatabase("vt-bench-damage");
    made = db->path();
    vt::Transaction t(*db);
    db->execute("INSERT INTO Game (GameID, GameName, GameTurn) VALUES (1, 'Bench', 3)");
    db->execute("INSERT INTO Race (RaceID, GameID, RaceTitle, RaceName) VALUES (1, 1, 'Race', 'R')");
    db->execute("INSERT INTO HullType (HullTypeID, HullTypeDesc, MaxMilSpeed, EngPerMP, HullCost) VALUES (900, 'Bench', 6, 2, 0.5)");
    // Ten kinds of system: engines, shields, armour, one that takes three hits, the rest single.
    for (int k = 0; k < 10; ++k)
        db->execute("INSERT OR REPLACE INTO TechSystem (TechSystemID, Name, Code, Cost, Spaces, HTK, Engine, NoteID) VALUES (?, ?, ?, 2, 1, ?, ?, ?)",
                    {90000 + k, "System " + std::to_string(k), std::string(1, static_cast<char>('A' + k)), k == 3 ? 3 : 1, k == 0 ? 1 : 0,
                     k == 1 ? 34 : k == 2 ? 26 : 0});
    for (int d = 1; d <= kDesigns; ++d) {
        db->execute("INSERT INTO ShipDesign (ShipDesignID, RaceID, HullTypeID) VALUES (?, 1, 900)", {d});
        for (int k = 0; k < 10; ++k) {
            const int n = 2 + (d + k) % 5;
            db->execute("INSERT INTO ShipComponent (ShipDesignID, TechSystemID, NumberOfSystems) VALUES (?, ?, ?)", {d, 90000 + k, n});
            db->execute("INSERT INTO DesignCompOrder (ShipDesignID, TechSystemID, NumberOfSystems) VALUES (?, ?, ?)", {d, 90000 + k, n});
        }
        db->execute("INSERT INTO ShipClass (ShipClassID, RaceID, DesignID, ClassName, DesignCode) VALUES (?, 1, ?, ?, '[2] ABC [3]')",
                    {d, d, "Class " + std::to_string(d)});
    }
    db->execute("INSERT INTO Fleet (FleetID, RaceID, FleetName) VALUES (1, 1, 'Fleet')");
    for (int s = 1; s <= kShips; ++s)
        db->execute("INSERT INTO Ship (ShipID, RaceID, FleetID, ShipClassID, ShipName) VALUES (?, 1, 1, ?, ?)",
                    {s, s % kDesigns + 1, "Ship " + std::to_string(s)});
    t.commit();
    return made;
}

void BM_DamageVolleys(benchmark::State& state) {
    const auto source = campaign();
    const auto work = source.parent_path() / "Damage.mdb";
    Silent silent;
    vt::ctx().dialogs = &silent;
    for (auto _ : state) {
        state.PauseTiming();
        vt::ctx().game.reset();
        std::filesystem::copy_file(source, work, std::filesystem::copy_options::overwrite_existing);
        vt::ctx().game = vt::Database::open(work.string(), vt::InstallSettings{}.databasePassword);
        vt::reloadRules();
        vt::game().nGameID = 1;
        state.ResumeTiming();
        for (int v = 0; v < kVolleys; ++v) {
            vt::Transaction t(*vt::ctx().game);
            int32_t points = 3 + v % 7;
            const int32_t ship = 1 + (v * 7919) % kShips;
            benchmark::DoNotOptimize(vt::damage::cmdApplyDamage(ship, v % 4, points, v % 2, true, false));
            t.commit();
        }
    }
    vt::ctx().game.reset();
    vt::ctx().dialogs = nullptr;
    state.counters["volleys"] = kVolleys;
}
BENCHMARK(BM_DamageVolleys)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
