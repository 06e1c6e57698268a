// The Space Master's tech system catalogue: new rows, the save with its refusals and rules, and
// a delete that never leaves a reference to nothing.
#include <algorithm>

#include "core/access.h"
#include "core/action.h"
#include "core/command.h"
#include "core/menuguards.h"
#include "research/techcatalogue.h"
#include "row/TechSystem.h"
#include "support.h"
#include "support/logon.h"

namespace vt::test {
namespace {

using research::TechBox;

class CatalogueTest : public ResearchTest {
protected:
    void SetUp() override {
        ResearchTest::SetUp();
        setSpaceMasterMode(true);
        tech(9001, "Root", 3, 10, {{"Code", "Rt"}});
        tech(9002, "Branch", 0, 10, {{"Code", "Br"}, {"NoteID", 22}, {"AdditionalInfo", 4.0}});
    }
    research::TechForm shown(int32_t id) {
        std::optional<research::TechForm> f;
        EXPECT_TRUE(runAction("show", [&] { f = research::showTechSystem(TechSystemId(id)); }));
        return f.value_or(research::TechForm{});
    }
    struct Saved {
        bool saved = false;
        TechBox focus = TechBox::None;
    };
    // As the window saves: the boxes read (the form as read comes back), then the command.
    Saved save(int32_t id, research::TechForm& f) {
        const research::TechRead read = research::readTechForm(f);
        refusal = read.message;
        if (!read.entry) return {false, read.focus};
        f = read.entry->form;
        research::SaveTechSystem cmd{currentAccess(), TechSystemId(id), f};
        const CommandResult r = run(cmd);
        refusal = r.refusal;
        return {r.done && cmd.saved, TechBox::None};
    }
    bool del(int32_t id) {
        research::DeleteTechSystem cmd{currentAccess(), TechSystemId(id)};
        const CommandResult r = run(cmd);
        refusal = r.refusal;
        return r.done && cmd.deleted;
    }
    TechSystemId added() {
        research::NewTechSystem cmd{currentAccess()};
        const CommandResult r = run(cmd);
        refusal = r.refusal;
        return cmd.added;
    }
    std::string refusal;
    double col(const std::string& column, long long id, const std::string& table = "TechSystem") {
        return db().scalar("select " + column + " from " + table + " where TechSystemID = ?", {Variant(id)}).toDouble();
    }
};

TEST_F(CatalogueTest, NewAddsAFreshRowEveryPressAndShowsIt) {
    const int32_t a = added().value(), b = added().value();
    ASSERT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(count("select count(*) from TechSystem where Name = 'New Tech System' and Code = 'Nt' and TechLevel = 1 "
                    "and DevelopCost = 1000 and HTK = 1 and UserAdded <> 0 and Military = 0 and AllowedOnShip = 0 "
                    "and Cost = 0 and NoteID = 0"),
              2);
    const auto f = shown(a);
    EXPECT_EQ(f.name, "New Tech System");
    EXPECT_EQ(f.level, "1");
    EXPECT_EQ(f.additional, "0");
    EXPECT_EQ(f.additionalCaption, research::kNoAdditionalInfo);
    // The catalogue lists by tech level, then name.
    const auto list = research::catalogueSystems();
    const auto tech = rules<row::TechSystem>();
    for (std::size_t i = 1; i < list.size(); ++i) {
        const auto* p = tech->find(TechSystemId(list[i - 1].id));
        const auto* n = tech->find(TechSystemId(list[i].id));
        ASSERT_TRUE(p && n);
        EXPECT_TRUE(p->TechLevel < n->TechLevel || (p->TechLevel == n->TechLevel && p->Name <= n->Name));
    }
    EXPECT_NE(std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.id == a; }), list.end());
}

TEST_F(CatalogueTest, ShowsLevelZeroAsIND2AndTheSpecialTypeCaption) {
    auto f = shown(9002);
    EXPECT_EQ(f.level, "IND2");
    EXPECT_EQ(f.special, 22);
    EXPECT_EQ(f.additional, "4");
    EXPECT_EQ(f.additionalCaption, db().scalar("select AIDesc from Notes where NoteID = 22").toText());
    EXPECT_EQ(f.expendType, 0);
    EXPECT_EQ(f.boatBay, "0");
    // Saving "IND2" keeps 0; a level of 4 is stored as typed.
    f.level = "IND2";
    EXPECT_TRUE(save(9002, f).saved);
    EXPECT_EQ(col("TechLevel", 9002), 0);
    f.level = " 4 ";
    EXPECT_TRUE(save(9002, f).saved);
    EXPECT_EQ(col("TechLevel", 9002), 4);
}

TEST_F(CatalogueTest, SaveRefusesEmptyAndNonNumericBoxesWritingNothing) {
    struct Case {
        std::string research::TechForm::*box;
        std::string text;
        TechBox focus;
        std::string message;  // empty: the range message of the box
    };
    const Case cases[] = {
        {&research::TechForm::code, "", TechBox::Code, research::kEnterCode},
        {&research::TechForm::level, "", TechBox::Level, research::kEnterTechLevel},
        {&research::TechForm::cost, "", TechBox::Cost, research::kEnterCost},
        {&research::TechForm::spaces, "", TechBox::Spaces, research::kEnterSpaces},
        {&research::TechForm::developCost, "", TechBox::DevelopCost, research::kEnterDevCost},
        {&research::TechForm::level, "ind2", TechBox::Level, ""},
        {&research::TechForm::level, "3rd", TechBox::Level, ""},
        {&research::TechForm::htk, "many", TechBox::HTK, ""},
        {&research::TechForm::cost, "12abc", TechBox::Cost, ""},
        {&research::TechForm::combatBonus, "-3x", TechBox::CombatBonus, ""},
    };
    const long long before = changes();
    for (const auto& c : cases) {
        auto f = shown(9001);
        f.name = "Renamed";
        f.*c.box = c.text;
        const auto out = save(9001, f);
        EXPECT_FALSE(out.saved) << c.text;
        EXPECT_EQ(out.focus, c.focus) << c.text;
        ASSERT_FALSE(refusal.empty()) << c.text;
        if (!c.message.empty()) {
            EXPECT_EQ(refusal, c.message);
        }
        EXPECT_EQ(f.*c.box, c.text) << "what was typed stays";
    }
    EXPECT_EQ(changes(), before);
    EXPECT_EQ(db().scalar("select Name from TechSystem where TechSystemID = 9001").toText(), "Root");
}

TEST_F(CatalogueTest, SaveWritesEveryBoxAndAPrerequisiteMakesDevelopmentFree) {
    auto f = shown(9001);
    f.name = "Root II";
    f.code = "R2";
    f.cost = "2.5";
    f.spaces = "3";
    f.developCost = "500";
    f.htk = "2";
    f.csPriority = "7";
    f.targets = "1";
    f.combatBonus = "-3";
    f.cargo = "4";
    f.xo = "1";
    f.military = f.offensive = f.ships = f.afs = true;
    f.prerequisiteB = 9002;  // B alone moves to A
    f.special = 22;
    f.additional = "6";
    ASSERT_TRUE(save(9001, f).saved);
    EXPECT_EQ(f.prerequisiteA, 9002);
    EXPECT_EQ(f.prerequisiteB, 0);
    const auto back = shown(9001);
    EXPECT_EQ(back.name, "Root II");
    EXPECT_EQ(back.code, "R2");
    EXPECT_EQ(back.cost, "2.5");
    EXPECT_EQ(back.developCost, "0");
    EXPECT_EQ(back.combatBonus, "-3");
    EXPECT_EQ(back.prerequisiteA, 9002);
    EXPECT_EQ(back.prerequisiteB, 0);
    EXPECT_EQ(back.special, 22);
    EXPECT_EQ(back.additional, "6");
    EXPECT_TRUE(back.military && back.offensive && back.ships && back.afs);
    EXPECT_FALSE(back.bases || back.pdcs || back.standAlone || back.dorvess);
    EXPECT_NE(col("Military", 9001), 0);
    EXPECT_EQ(col("AllowedOnBase", 9001), 0);
    EXPECT_EQ(col("AutoDevelopID2", 9001), 0);
    // The catalogue other domains read follows at once.
    EXPECT_EQ(rules<row::TechSystem>()->find(TechSystemId(9001))->Name, "Root II");
}

TEST_F(CatalogueTest, AnExpendableTypeAddsOneItemRowAndNoneKeepsIt) {
    auto f = shown(9001);
    ASSERT_GE(research::expendableTypes().size(), 2u);
    f.expendType = 2;
    f.boatBay = "1.5";
    f.buildSpace = "3";
    ASSERT_TRUE(save(9001, f).saved);
    f.buildSpace = "5";
    ASSERT_TRUE(save(9001, f).saved);
    EXPECT_EQ(count("select count(*) from Expendables where TechSystemID = 9001"), 1);
    EXPECT_EQ(col("BuildSpace", 9001, "Expendables"), 5);
    EXPECT_EQ(col("Type", 9001, "Expendables"), 2);
    EXPECT_NE(col("ShipyardBuild", 9001), 0);
    f.expendType = 0;
    f.boatBay = "not read without a type";
    ASSERT_TRUE(save(9001, f).saved);
    EXPECT_EQ(count("select count(*) from Expendables where TechSystemID = 9001"), 1);
    EXPECT_NE(col("ShipyardBuild", 9001), 0);
    const auto back = shown(9001);
    EXPECT_EQ(back.expendType, 2);
    EXPECT_EQ(back.boatBay, "1.5");
}

TEST_F(CatalogueTest, EditsNeedSpaceMasterRights) {
    // A player's access: each edit refused with the reason, nothing written.
    setSpaceMasterMode(false);
    setLoggedOnRace(RaceId(1));
    auto f = shown(9001);
    f.name = "Taken";
    const long long before = changes();
    EXPECT_FALSE(added());
    EXPECT_EQ(refusal, kRefereeOnly);
    EXPECT_FALSE(save(9001, f).saved);
    EXPECT_EQ(refusal, kRefereeOnly);
    EXPECT_FALSE(del(9001));
    EXPECT_EQ(refusal, kRefereeOnly);
    EXPECT_EQ(changes(), before);
    setSpaceMasterMode(true);
    EXPECT_TRUE(save(9001, f).saved);
}

TEST_F(CatalogueTest, DeleteRefusesASystemStillNamedAndTakesItsItemRowOtherwise) {
    tech(9003, "Leaf", 4, 0, {{"AutoDevelopID", 9001}});
    insert("Expendables", {{"TechSystemID", 9002}, {"Type", 1}});
    raceTech(9003, 0);
    EXPECT_FALSE(del(9001));  // a pre-requisite of Leaf
    EXPECT_EQ(refusal, "Cannot delete Root as other tech systems have it as a pre-requisite");
    EXPECT_FALSE(del(9003));  // known to a race
    EXPECT_EQ(refusal, "Cannot delete Leaf as the game still uses it");
    EXPECT_EQ(count("select count(*) from TechSystem where TechSystemID in (9001, 9003)"), 2);
    EXPECT_TRUE(del(9002));
    EXPECT_EQ(count("select count(*) from TechSystem where TechSystemID = 9002"), 0);
    EXPECT_EQ(count("select count(*) from Expendables where TechSystemID = 9002"), 0);
    EXPECT_EQ(rules<row::TechSystem>()->find(TechSystemId(9002)), nullptr);
    EXPECT_FALSE(del(9002));  // gone: nothing to do
}

}  // namespace
}  // namespace vt::test
