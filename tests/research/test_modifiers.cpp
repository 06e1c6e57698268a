// The cost rules of special ship options: read and written as nine boxes, the other three values
// and the row count left alone.
#include <limits>

#include "core/access.h"
#include "core/action.h"
#include "core/command.h"
#include "core/menuguards.h"
#include "core/db/rows.h"
#include "designs/records.h"
#include "designs/stats.h"
#include "core/numbers.h"
#include "research/techmodifiers.h"
#include "row/ShipClass.h"
#include "vtdb/rulecheck.h"
#include "row/TechSystemModifiers.h"
#include "support.h"
#include "support/logon.h"

namespace vt::test {
namespace {

class ModifiersTest : public ResearchTest {
protected:
    void SetUp() override {
        ResearchTest::SetUp();
        setSpaceMasterMode(true);
        db().execute("delete from TechSystemModifiers");
        insert("TechSystemModifiers", {{"AMCost", 0.5}, {"AM2Cost", 1.0}, {"AM3Cost", 1.5}, {"ACCost", 0.25},
                                       {"XORackCost", 3}, {"XOGRackCost", 4}, {"XOARackCost", 6}, {"IT2Cost", 7},
                                       {"IT3Cost", 8}, {"IT4Cost", 9}, {"IT2Factor", 0.1}, {"CloakCost", 11}});
        reloadRules();
    }
    // As the window saves: the boxes read, then the command; the refused box's index, -1 when stored.
    int save(const research::ModifierTexts& t) {
        const research::ModifiersRead read = research::readModifiers(t);
        refusal = read.message;
        if (!read.values) return read.box;
        research::SaveModifiers cmd{currentAccess(), research::modifierFigures(*read.values)};
        const CommandResult r = run(cmd);
        refusal = r.refusal;
        return r.done ? -1 : -3;
    }
    std::string refusal;
    std::string row() {
        return db().scalar("select AMCost || '/' || AM2Cost || '/' || AM3Cost || '/' || ACCost || '/' || XORackCost "
                           "|| '/' || IT2Factor || '/' || IT2Cost || '/' || IT3Cost || '/' || IT4Cost || '/' || "
                           "XOGRackCost || '/' || XOARackCost || '/' || CloakCost from TechSystemModifiers")
            .toText();
    }
};

TEST_F(ModifiersTest, LoadsAndSavesTheNineValuesLeavingTheOtherThree) {
    const auto shown = research::loadModifiers();
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, (research::ModifierTexts{"0.5", "1", "1.5", "0.25", "3", "0.1", "7", "8", "9"}));
    EXPECT_EQ(save({"2.5", " 2 ", "3", "0.75", "5", "0.2", "10", "12", "14"}), -1);
    EXPECT_EQ(row(), "2.5/2.0/3.0/0.75/5/0.2/10/12/14/4/6/11");
    // Every game of the database reads the new values.
    EXPECT_EQ(rules<row::TechSystemModifiers>()->rows().front().AMCost, 2.5);
}

TEST_F(ModifiersTest, ABoxThatIsNoNumberRefusesTheWholeSave) {
    const std::string before = row();
    struct Case {
        std::size_t box;
        std::string text;
    };
    // Below 0 every box, and beyond its column (a single, a 16-bit whole number).
    for (const Case& c : {Case{0, "2.5x"}, Case{3, ""}, Case{4, "abc"}, Case{4, "2.5"}, Case{8, "-1"}, Case{1, "-0.5"},
                          Case{5, "-0.001"}, Case{2, "3.5e38"}, Case{6, "32768"}, Case{4, "40000"}}) {
        research::ModifierTexts t{"1", "1", "1", "1", "1", "1", "1", "1", "1"};
        t[c.box] = c.text;
        EXPECT_EQ(save(t), static_cast<int>(c.box)) << c.text;
        EXPECT_FALSE(refusal.empty()) << c.text;
    }
    EXPECT_EQ(row(), before);
}

TEST_F(ModifiersTest, NoRowIsCreatedAndTheSaveNeedsSpaceMasterRights) {
    setSpaceMasterMode(false);
    setLoggedOnRace(RaceId(1));  // a player's access
    const research::ModifierTexts t{"1", "1", "1", "1", "1", "1", "1", "1", "1"};
    const std::string before = row();
    EXPECT_EQ(save(t), -3);
    EXPECT_EQ(refusal, kRefereeOnly);
    EXPECT_EQ(row(), before);
    setSpaceMasterMode(true);
    db().execute("delete from TechSystemModifiers");
    reloadRules();
    EXPECT_FALSE(research::loadModifiers());
    EXPECT_EQ(save(t), -1);
    EXPECT_EQ(count("select count(*) from TechSystemModifiers"), 0);
}

// A class keeps the figures of the prices it was made by, as the check of a game judges them: a
// legal save of the prices leaves nothing reported, a class whose cost no price gives still is.
TEST_F(ModifiersTest, AClassKeepsItsCostThroughALegalSaveAndTheCheckAgrees) {
    // A destroyer with atmospheric capability, advanced manoeuvring, XO racks and a second tuner,
    // every option the nine prices cost.
    const long long design = build::design(db(), race).name("Lancer").designType(1).hull(15)
                                 .component(22, 6).component(124, 2).component(15, 1).component(8, 2).component(4, 1).insert();
    db().execute("update ShipDesign set AtmosCap = 1, AdvMan = 1, EngTune2 = 1, XORacks = 2 where ShipDesignID = ?", {design});
    const TechCatalogue cat = TechCatalogue::load();
    const auto working = loadDesign(ShipDesignId(static_cast<int32_t>(design)), cat);
    ASSERT_TRUE(working);
    row::ShipClass made = designClassFigures(*working, *designContext(cat, *working));
    made.RaceID = RaceId(static_cast<int32_t>(race));
    made.ClassName = "Lancer";
    rows::insert(db(), made);
    auto classProblems = [] {
        std::string lines;
        for (const std::string& p : tools::ruleProblems())
            if (p.rfind("class ", 0) == 0) lines += p + "\n";
        return lines;
    };
    ASSERT_EQ(classProblems(), "");
    for (const research::ModifierTexts& prices : {research::ModifierTexts{"2.5", "2", "3", "0.75", "5", "0.2", "10", "12", "14"},
                                                  research::ModifierTexts{"1000", "1000", "1000", "1000", "32767", "1000", "32767", "32767", "32767"},
                                                  research::ModifierTexts{"0", "0", "0", "0", "0", "0", "0", "0", "0"}}) {
        ASSERT_EQ(save(prices), -1) << refusal;
        EXPECT_EQ(db().scalar("select Cost from ShipClass where ShipClassID = ?", {made.ShipClassID}).toDouble(), made.Cost);
        EXPECT_EQ(classProblems(), "") << prices[0];
    }
    db().execute("update ShipClass set Cost = 1 where ShipClassID = ?", {made.ShipClassID});
    EXPECT_NE(classProblems().find("has Cost 1 where its design gives "), std::string::npos) << classProblems();
}

// The prices stored at the ends of their columns: the window shows them in a form its boxes read
// back, Save Modifiers stores them again unchanged, below 0 is refused for the harm it does, and a
// class made at those prices keeps every figure within its type, which the check still judges.
TEST_F(ModifiersTest, AtTheLargestPricesTheWindowRoundTripsAndAClassMadeThereIsSound) {
    const research::ModifierTexts largest{"3.4e38", "3.4E+38", "340000000000000000000000000000000000000", "3.4e38", "32767",
                                          "3.4e38", "32767", "32767", "32767"};
    ASSERT_EQ(save(largest), -1) << refusal;
    const auto shown = research::loadModifiers();
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, (research::ModifierTexts{"3.4e+38", "3.4e+38", "3.4e+38", "3.4e+38", "32767", "3.4e+38", "32767", "32767",
                                               "32767"}));
    const std::string stored = row();
    ASSERT_EQ(save(*shown), -1) << refusal;
    EXPECT_EQ(row(), stored);
    EXPECT_EQ(rules<row::TechSystemModifiers>()->rows().front().AMCost, 3.4e38);

    research::ModifierTexts negative = *shown;
    negative[0] = "-1";
    EXPECT_EQ(save(negative), 0);
    EXPECT_NE(refusal.find("below 0 the option would make its class cheaper and pay its race for fitting it"), std::string::npos)
        << refusal;
    negative = *shown;
    negative[5] = "-1";
    EXPECT_EQ(save(negative), 5);
    EXPECT_NE(refusal.find("below 0 a refit fitting an engine tuner would pay its race"), std::string::npos) << refusal;
    EXPECT_EQ(row(), stored);

    // Every option the prices cost, at the largest prices.
    const long long design = build::design(db(), race).name("Lancer").designType(1).hull(15)
                                 .component(22, 6).component(124, 2).component(15, 1).component(8, 2).component(4, 1).insert();
    db().execute("update ShipDesign set AtmosCap = 1, AdvMan = 1, EngTune2 = 1, XORacks = 2 where ShipDesignID = ?", {design});
    const TechCatalogue cat = TechCatalogue::load();
    const auto working = loadDesign(ShipDesignId(static_cast<int32_t>(design)), cat);
    ASSERT_TRUE(working);
    const DesignContext context = *designContext(cat, *working);
    const DesignStats boxes = computeStats(*working, cat, context.type, context.hull, context.prices, {false, true});
    const double largestSingle = static_cast<float>(kLargestSingleFigure);
    EXPECT_EQ(boxes.totalCost, static_cast<float>(kLargestSingleFigure));
    EXPECT_EQ(boxes.totalSpaces, static_cast<float>(kLargestSingleFigure));
    EXPECT_NEAR(LeadingNumber(boxes.txtCost), largestSingle, largestSingle * 1e-14) << boxes.txtCost;
    row::ShipClass made = designClassFigures(*working, context);
    EXPECT_EQ(made.Cost, LeadingNumber(boxes.txtCost));
    EXPECT_EQ(made.MaintenanceCost, LeadingNumber(boxes.txtMaint));
    EXPECT_EQ(made.HullSpaces, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(made.AvailableQuarters, std::numeric_limits<int32_t>::min());
    // What no price moves is as at the prices a class is usually made by.
    ASSERT_EQ(save({"0.5", "1", "1.5", "0.25", "3", "0.1", "7", "8", "9"}), -1) << refusal;
    const row::ShipClass usual = designClassFigures(*working, *designContext(cat, *working));
    EXPECT_EQ(made.Speed, usual.Speed);
    EXPECT_EQ(made.TL, usual.TL);
    EXPECT_EQ(made.TurnMode, usual.TurnMode);
    EXPECT_EQ(made.MagazineCapacity, usual.MagazineCapacity);
    EXPECT_LT(usual.Cost, made.Cost);

    made.RaceID = RaceId(static_cast<int32_t>(race));
    made.ClassName = "Lancer";
    rows::insert(db(), made);
    auto classProblems = [] {
        std::string lines;
        for (const std::string& p : tools::ruleProblems())
            if (p.rfind("class ", 0) == 0) lines += p + "\n";
        return lines;
    };
    // Sound at the prices it was made by, and after the referee lowered them again.
    for (const research::ModifierTexts& prices : {largest, research::ModifierTexts{"0.5", "1", "1.5", "0.25", "3", "0.1", "7", "8", "9"}}) {
        ASSERT_EQ(save(prices), -1) << refusal;
        EXPECT_EQ(classProblems(), "") << prices[0];
    }
    // A figure no price moves is still held exactly, and a cost below every price's.
    db().execute("update ShipClass set Speed = Speed + 1 where ShipClassID = ?", {made.ShipClassID});
    EXPECT_NE(classProblems().find("has Speed"), std::string::npos) << classProblems();
    db().execute("update ShipClass set Speed = Speed - 1, Cost = 1 where ShipClassID = ?", {made.ShipClassID});
    EXPECT_NE(classProblems().find("has Cost 1 where its design gives "), std::string::npos) << classProblems();
}

}  // namespace
}  // namespace vt::test
