// The fighter forces and their engagements.
#include <gtest/gtest.h>

#include "combat/fighters.h"
#include "core/dice.h"

using namespace vt;
using namespace vt::combat;

namespace {

NewEntry entry(const char* type, const char* fighters, const char* squadron, std::array<const char*, 4> numbers = {"0", "0", "0", "0"}) {
    NewEntry e;
    e.typeName = type;
    e.fighters = fighters;
    e.squadron = squadron;
    e.gradeName = "Average";
    for (int s = 0; s < 4; ++s)
        e.weapons[static_cast<size_t>(s)] = {"Gun" + std::to_string(s + 1), AntiFighterId(s + 1), numbers[static_cast<size_t>(s)]};
    return e;
}

std::vector<AntiFighterType> table() {
    std::vector<AntiFighterType> t;
    for (int id = 1; id <= 4; ++id) t.push_back({AntiFighterId(id), "Gun" + std::to_string(id), {9, 5, 3, 11, 0}});
    return t;
}

}  // namespace

TEST(Fighters, AddingEntriesAndTheirListTexts) {
    FighterForces f{};
    EXPECT_EQ(addEntry(f, 0, entry("F1", "", "6")).refusal.message, "Please select the number of fighters");
    EXPECT_EQ(addEntry(f, 0, entry("F1", "4", "0")).refusal.message,
              "Please select the number of fighters per squadron (this is the number that will fire at once)");
    auto added = addEntry(f, 0, entry("F1", "2.5", "6", {"2", "0", "1", "0"}));
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(*added.value, 0);
    EXPECT_EQ(f[0][0].strength, 2);  // 2.5 stores 2
    EXPECT_EQ(f[0][0].weaponSlots[1].antiFighterID, AntiFighterId());
    EXPECT_EQ(forceLists(f, 0).unfired.at(0).text, "2x F1 (Average) 2xGun1 1xGun3 (6)");
    addEntry(f, 0, entry("F2", "3.5", "1"));
    EXPECT_EQ(forceLists(f, 0).unfired.at(1).text, "4x F2 (Average) (1)");

    // 51 entries a force; the 52nd is dropped without a word, the other force is unaffected.
    for (int i = 2; i < kForceEntries; ++i) ASSERT_EQ(*addEntry(f, 0, entry("F", "1", "1")).value, i);
    auto full = addEntry(f, 0, entry("F", "1", "1"));
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(*full.value, -1);
    EXPECT_EQ(forceLists(f, 0).unfired.size(), static_cast<size_t>(kForceEntries));
    EXPECT_EQ(*addEntry(f, 1, entry("F", "1", "1")).value, 0);
}

TEST(Fighters, AttackWorkedExample) {
    FighterForces f{};
    addEntry(f, 0, entry("F1", "10", "6", {"2", "0", "0", "0"}));
    addEntry(f, 1, entry("B1", "5", "1"));
    f[1][0].fired = 4, f[1][0].unfired = 1, f[1][0].strength = 5;
    // Range 1: to-hit 5. Ten units, two dice each; units 1-7 hit with their first die.
    dice::clearScript();
    for (int u = 0; u < 10; ++u) dice::script({u < 7 ? 1 : 9, 9});
    auto r = attack(f, {0, 0, 0, false, "1", "2"}, table());
    ASSERT_TRUE(r.ok()) << r.refusal.message;
    EXPECT_EQ(r.value->log, "10x F1 (Average) destroyed 7x B1\r\n2x Gun1(TH:5)  Individual Hit Chance 75.0%\r\n");
    EXPECT_EQ(f[0][0].unfired, 0);
    EXPECT_EQ(f[0][0].fired, 10);
    // Seven kills on 1 unfired and 4 fired: all five go, the excess is lost.
    EXPECT_EQ(f[1][0].unfired, 0);
    EXPECT_EQ(f[1][0].fired, 0);
    EXPECT_EQ(f[1][0].destroyed, 5);
    EXPECT_EQ(dice::scriptedLeft(), 0u);

    nextTurn(f);
    EXPECT_EQ(f[0][0].unfired, 10);
    EXPECT_TRUE(forceLists(f, 0).fired.empty());
    resetAll(f);
    EXPECT_EQ(f[1][0].unfired, 5);
    EXPECT_TRUE(forceLists(f, 1).destroyed.empty());
}

TEST(Fighters, AttackRulesAndRefusals) {
    FighterForces f{};
    addEntry(f, 0, entry("F1", "4", "2", {"1", "1", "0", "0"}));
    addEntry(f, 1, entry("B1", "9", "1"));
    f[1][0].unfired = 5, f[1][0].fired = 4;

    // Range 3 reads 11: every unit hits with its first slot and fires no second.
    auto r = attack(f, {0, 0, 0, true, "3", "1"}, table());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value->log, "2x F1 (Average) destroyed 2x B1\r\n1x Gun1(TH:11)  1x Gun2(TH:11)  Individual Hit Chance 100.0%\r\n");
    EXPECT_EQ(f[1][0].unfired, 5);  // attacking fired units never touches the unfired
    EXPECT_EQ(f[1][0].fired, 2);

    // No squadrons fire nothing; an empty range reads range 0.
    r = attack(f, {0, 0, 0, false, "", "0"}, table());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value->rangeText, "0");
    EXPECT_EQ(r.value->log, "0x F1 (Average) destroyed 0x B1\r\nIndividual Hit Chance 0.0%\r\n");

    // A weapon type missing from the table: its message, and it never hits.
    f[0][0].weaponSlots[0].antiFighterID = AntiFighterId(99);
    dice::script({1, 1});
    r = attack(f, {0, 0, 0, false, "4", "1"}, table());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value->messages, std::vector<std::string>{"No record found for AntifighterID 99"});
    EXPECT_EQ(f[0][0].weaponSlots[0].toHit, 0);
    dice::clearScript();

    EXPECT_EQ(attack(f, {0, std::nullopt, 0, false, "1", "1"}, table()).refusal.message,
              "Please select the attacking unit in the Not Fired list of Force A");
    EXPECT_EQ(attack(f, {1, 0, std::nullopt, true, "1", "1"}, table()).refusal.message,
              "Please select the target in the Fired list of Force A");
    EXPECT_EQ(attack(f, {0, 0, 0, false, "7", "1"}, table()).refusal.focus, Field::Range);
    EXPECT_EQ(attack(f, {0, 0, 0, false, "1.5", "1"}, table()).refusal.focus, Field::Range);
}
