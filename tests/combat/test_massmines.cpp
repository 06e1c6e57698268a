// A minefield against the ships of a fleet.
#include <gtest/gtest.h>

#include "combat/massmines.h"
#include "core/dice.h"
#include "support/builders.h"
#include "support/fixture.h"

using namespace vt;
using namespace vt::combat;
using namespace vt::test;

namespace {

MineTargetShip target(int32_t id, int32_t hull, const std::string& text = "") {
    MineTargetShip t;
    t.ShipID = ShipId(id);
    t.HullSpaces = hull;
    t.ShipText = text.empty() ? "Ship " + std::to_string(id) : text;
    return t;
}

int count(const std::string& s, const std::string& part) {
    int n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

class MassMineTest : public DbTest {
protected:
    // A ship of `systems` single-hit hull systems (grade 4, no modifier), in the table.
    MineTargetShip ship(int systems, int32_t hull, const std::vector<std::pair<long long, int>>& more = {}) {
        techSystem(db(), 9001, "H");
        std::vector<std::pair<long long, int>> comps{{9001, systems}};
        comps.insert(comps.end(), more.begin(), more.end());
        auto b = damageableShip(db(), comps, {}, {}, {}, {{"CrewGradeID", 4}});
        return target(static_cast<int32_t>(b.ship), hull, "CA Ship " + std::to_string(b.ship));
    }
    std::vector<std::string> rounds;
    std::function<void(const std::string&)> showRound = [this](const std::string& r) { rounds.push_back(r); };
    std::function<void(const std::string&)> tell = [this](const std::string& t) { told.push_back(t); };
    std::vector<std::string> told;
};

}  // namespace

TEST(MassMines, TableLargestFirstWithMinesPerPattern) {
    auto ships = buildMineAttackShips({target(1, 120), target(2, 30), target(3, 120), target(4, 0), target(5, 600), {}});
    ASSERT_EQ(ships.size(), 3u);  // empty records and sizes outside 1 to 500 are left out
    EXPECT_EQ(ships[0].ShipID, ShipId(1));
    EXPECT_EQ(ships[1].ShipID, ShipId(3));
    EXPECT_EQ(ships[2].ShipID, ShipId(2));
    EXPECT_EQ(ships[0].Attackers, 30);
    EXPECT_EQ(ships[2].Attackers, 10);
    EXPECT_EQ(minesPerPattern(41), 11);
    EXPECT_EQ(minesPerPattern(197), 50);

    MineTargetShip s = target(1, 100, "CA Kestrel");
    s.EW = 3;
    holdEnergy(s, 10);
    EXPECT_EQ(s.HeldEW, 3);
    holdEnergy(s, 0);
    EXPECT_EQ(s.HeldEW, 0);
    // Any figure typed: beyond the ship's weapons holds them all, below none holds none back.
    for (const auto& [typed, held] : {std::pair<double, int32_t>{1e300, 3}, {-1e300, 0}, {-4, 0}, {2.5, 2}, {1.5, 2}}) {
        holdEnergy(s, typed);
        EXPECT_EQ(s.HeldEW, held) << typed;
    }
    EXPECT_TRUE(readNumberBox("1e300", kHoldEnergyField));
    EXPECT_TRUE(readNumberBox("-40000", kHoldEnergyField));
    holdEnergy(s, 1);
    s.EDM = s.Transit = true;
    EXPECT_EQ(mineShipRow(s), "CA Kestrel  (EDM)  (Tran)");
    s.MSM = true;
    EXPECT_EQ(mineShipRow(s), "CA Kestrel  (EDM)  (MSM)   (EW: 3)   (Held EW: 1)  (Tran)");
}

TEST_F(MassMineTest, PatternsTakeTheShipsInTurnWithRoundReportsAndTheExpendedText) {
    std::vector<MineTargetShip> ships = buildMineAttackShips({ship(1000, 100), ship(1000, 100)});
    auto r = ResolveAttack(ships, "5", {}, showRound, tell);
    EXPECT_EQ(r.patternsFired, 5);
    EXPECT_EQ(r.minesFired, 125);
    EXPECT_EQ(r.expended, "5 patterns have fired a total of 125 mines. Reduce the field by 2.5 patterns.");
    EXPECT_EQ(ships[0].Patterns, 3);
    EXPECT_EQ(ships[1].Patterns, 2);
    EXPECT_EQ(ships[0].TotalDamage, 75);  // nothing shoots: every mine on target hits
    ASSERT_EQ(rounds.size(), 3u);         // after each round and the unfinished last one
    EXPECT_EQ(count(rounds[2], "Attacked by 3 patterns for 75 Damage"), 1);
    EXPECT_EQ(count(r.breakdown, "Not in Minesweeping mode: -2 to point defence"), 5);
    EXPECT_EQ(count(r.breakdown, "Updated Control Sheet\r\n"), 5);

    auto none = ResolveAttack(ships, "x", {}, showRound, tell);
    EXPECT_EQ(none.expended, "0 patterns have fired a total of 0 mines. Reduce the field by 0.0 patterns.");
    EXPECT_TRUE(none.breakdown.empty());
}

TEST_F(MassMineTest, DestroyedShipsAreMarkedPassedOverAndTheAttackStopsWhenNoneIsLeft) {
    std::vector<MineTargetShip> ships = buildMineAttackShips({ship(1000, 100), ship(20, 80)});
    auto r = ResolveAttack(ships, "3", {}, showRound, tell);
    EXPECT_TRUE(ships[1].Destroyed);
    EXPECT_TRUE(db().scalar("select Destroyed from Ship where ShipID = ?", {ships[1].ShipID}).toBool());
    EXPECT_NE(std::find(told.begin(), told.end(), ships[1].ShipText + " has been destroyed by the 1st mine pattern to attack the ship"), told.end());
    EXPECT_EQ(ships[0].Patterns, 2);
    EXPECT_EQ(ships[1].Patterns, 1);
    // The next round names the destroyed ship without attacking it.
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_EQ(count(rounds[1], ships[1].ShipText + " - Destroyed by 1 mine patterns"), 1);

    // A second attack from the same table resumes with the live ship only; when the last one
    // goes, the patterns left are not fired.
    std::vector<MineTargetShip> one = buildMineAttackShips({ship(30, 100)});
    auto second = ResolveAttack(one, "4", {}, showRound, tell);
    EXPECT_EQ(second.patternsFired, 2);
    EXPECT_EQ(second.minesFired, 50);
    (void)r;
}

TEST_F(MassMineTest, ElectronicWarfarePointDefenceAndEveryEntryFires) {
    techSystem(db(), 73, "ECM");
    auto a = ship(1000, 80, {{73, 1}});
    a.EDM = true;
    std::vector<MineTargetShip> ships{a};
    ships[0].Attackers = 20;
    auto r = ResolveAttack(ships, "1", {}, showRound, tell);
    EXPECT_EQ(count(r.breakdown, "EW Effects: Attacking mines reduced by 15%\r\nEDM Effects: Attacking mines reduced by 10%\r\n"
                                 "Percentage on target after EM\\EDM: 75%\r\nNumber on target after ECM\\EM\\EDM: 15\r\n"),
              1);

    // Four point defence types of one shot each and two energy weapons: all five entries fire.
    std::vector<std::pair<long long, int>> more;
    for (int k = 0; k < 4; ++k) {
        techSystem(db(), 9201 + k, "P" + std::to_string(k), {{"WeaponType", 5}});
        insert("PointDefence", {{"TechSystemID", 9201 + k}, {"Name", "PD " + std::to_string(k)}, {"ToHit", 5}, {"Shots", 1},
                                {"Multiple", 1}, {"MinePenalty", 1}});
        more.emplace_back(9201 + k, 1);
    }
    techSystem(db(), 9301, "G", {{"UseVsMines", 1}});  // reads the new point defence rows too
    more.emplace_back(9301, 2);
    auto b = ship(1000, 40, more);
    b.MSM = true;
    std::vector<MineTargetShip> pd{b};
    pd[0].Attackers = 10;
    dice::seed(5);
    MassMineOptions options;
    options.totalsOnly = false;
    auto p = ResolveAttack(pd, "1", options, showRound, tell);
    // Without life support the point defence is 2 lower: 5 - 2 - 1 (mines) = 2.
    EXPECT_EQ(count(p.breakdown, "No life support available: -2 to point defence\r\n"), 1);
    EXPECT_EQ(count(p.breakdown, "PD Type #1: 1x PD 0  Total Shots 1  Chance to Hit 2\r\n(To hit includes -1 penalty vs mines)\r\n"), 1);
    EXPECT_EQ(count(p.breakdown, "PD Type #5: 2x Energy Weapons  Total Shots 2  Chance to Hit 3\r\n"), 1);
    EXPECT_EQ(count(p.breakdown, "Shot by PD Type #5  To Hit: 3"), 2);
    EXPECT_EQ(count(p.breakdown, "Total Point Defence Shots: 6\r\n"), 1);
    EXPECT_EQ(pd[0].EW, 2);
}
