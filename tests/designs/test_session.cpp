// A design window's state without the window: opening, steps, warnings, type changes, New, Save.
#include "core/action.h"
#include "design_fixture.h"
#include "designs/session.h"
#include "designs/ui/designsave.h"

using namespace vt;

namespace {

class SessionTest : public test::DesignTest {
protected:
    ShipDesignId savedDesign(const std::string& name) {
        DesignSession s(raceId());
        s.open(-1);
        s.chooseType(DesignTypeId(1));
        s.chooseHull(HullTypeId(15));
        s.add(22);
        s.setName(name);
        return save(s).value_or(ShipDesignId());
    }
    // As the design window saves.
    static std::optional<ShipDesignId> save(DesignSession& s) {
        SaveDesign cmd = s.saveCommand(currentAccess());
        const bool done = ui::runSaveDesign(cmd);
        runAction("cmdUpdate", [&] { s.afterSave(done ? std::optional<ShipDesignId>(cmd.saved) : std::nullopt, cmd.elsewhere, cmd.damagedKept); });
        if (!done) return std::nullopt;
        return cmd.saved;
    }
};

TEST_F(SessionTest, OpeningByHandOver) {
    DesignSession fresh(raceId());
    fresh.open(0);  // no designs yet: a new one
    EXPECT_EQ(fresh.design().name, kEnterDesignName);
    EXPECT_FALSE(fresh.unsaved());
    EXPECT_FALSE(fresh.savedDesignCommands());
    EXPECT_FALSE(fresh.closeQuestion());
    EXPECT_TRUE(fresh.takeNotices().empty());
    EXPECT_TRUE(dlg.shown.empty());

    ShipDesignId beta = savedDesign("Beta");
    ShipDesignId alpha = savedDesign("Alpha");
    ASSERT_TRUE(alpha && beta);
    DesignSession first(raceId());
    first.open(0);
    EXPECT_EQ(first.design().designID, alpha);  // first by name
    EXPECT_FALSE(first.unsaved());
    EXPECT_TRUE(first.unchangedDesignCommands());

    DesignSession chosen(raceId());
    chosen.open(beta.value());
    EXPECT_EQ(chosen.design().name, "Beta");

    long other = addRace("Others");
    db().execute("update ShipDesign set RaceID = ? where ShipDesignID = ?", {Variant(other), Variant(beta)});
    DesignSession foreign(raceId());
    foreign.open(beta.value());
    EXPECT_EQ(foreign.design().designID, ShipDesignId());
    EXPECT_TRUE(foreign.design().numbers.empty());
    EXPECT_FALSE(foreign.unsaved());
}

TEST_F(SessionTest, StepsWarningsAndTheUnsavedState) {
    DesignSession s(raceId());
    s.open(-1);
    s.chooseType(DesignTypeId(1));
    s.chooseHull(HullTypeId(3));  // corvette: 12 spaces
    s.add(26);
    EXPECT_EQ(s.design().number(26), 1);
    s.x10 = true;
    s.add(26);
    EXPECT_EQ(s.design().number(26), 11);
    EXPECT_TRUE(s.takeNotices().empty());
    s.x10 = false, s.x100 = true;
    s.add(26);
    EXPECT_EQ(s.design().number(26), 111);
    EXPECT_EQ(s.takeNotices().back(), kHullWarning);
    s.remove(26);  // 111 - 100
    EXPECT_EQ(s.design().number(26), 11);
    EXPECT_TRUE(s.unsaved());
    EXPECT_EQ(s.stats().list.size(), 1u);

    // A changed design asks before New and Close; a New right after a New asks again.
    EXPECT_EQ(s.closeQuestion().value_or(""), kUnsavedQuitQuestion);
    EXPECT_EQ(s.newDesignQuestion().value_or(""), kUnsavedNewQuestion);
    EXPECT_EQ(s.design().number(26), 11);
    EXPECT_TRUE(s.newDesign());
    EXPECT_TRUE(s.design().numbers.empty());
    EXPECT_TRUE(s.newDesignQuestion());
}

TEST_F(SessionTest, TypeChangeDropsWhatTheCategoryForbids) {
    DesignSession s(raceId());
    s.open(-1);
    s.chooseType(DesignTypeId(1));
    s.add(22);
    s.add(124);
    s.chooseType(DesignTypeId(5));  // a carrier is a ship too: nothing goes
    EXPECT_EQ(s.design().numbers.size(), 2u);
    s.chooseType(DesignTypeId(3));  // a base takes no drives
    EXPECT_EQ(s.design().number(22), 0);
    EXPECT_EQ(s.design().number(124), 1);
    EXPECT_EQ(s.design().hullTypeID, s.hulls().front().HullTypeID);
    EXPECT_EQ(s.stats().txtMaxSpeed, "N/A");
    s.takeNotices();
    s.chooseHull(HullTypeId(15));  // not a base hull
    EXPECT_EQ(s.takeNotices(), std::vector<std::string>{kNoHullRecord});
}

TEST_F(SessionTest, SaveReloadsAndChangesLockTheClassCommands) {
    ShipDesignId id = savedDesign("Alpha");
    DesignSession s(raceId());
    s.open(id.value());
    EXPECT_TRUE(s.unchangedDesignCommands());
    s.clickModification(ModBox::AM, true);
    EXPECT_FALSE(s.unchangedDesignCommands());
    EXPECT_TRUE(s.savedDesignCommands());
    std::optional<ShipDesignId> saved = save(s);
    EXPECT_EQ(saved, id);
    EXPECT_TRUE(s.unchangedDesignCommands());
    EXPECT_TRUE(loadDesign(id, s.catalogue())->mods.AM);
    s.addBasics();  // destroyer: engines, hold, quarters
    EXPECT_EQ(s.design().number(22), 6);
    EXPECT_EQ(s.design().number(8), 2);
}

TEST_F(SessionTest, ALongDesignNameIsCutToItsLimit) {
    const ShipDesignId id = savedDesign(std::string(10000, 'd'));
    EXPECT_TRUE(dlg.sawText("Maximum length of design name is  40 characters"));
    EXPECT_EQ(dbVeltrane().scalar("select length(Name) from ShipDesign where ShipDesignID = ?", {Variant(id)}).toLong(), 40);
}

TEST_F(SessionTest, RackBoxesThatAreNoWholeCountStoreNothing) {
    const ShipDesignId id = savedDesign("Racked");
    const std::string row = "select XORacks || ',' || XOGRacks || ',' || Name from ShipDesign where ShipDesignID = ?";
    const std::string before = dbVeltrane().scalar(row, {Variant(id)}).toText();
    DesignSession s(raceId());
    s.open(id.value());
    // (A count above the hull's room, "1,5" read as 1 among them, is held to it by the recompute.)
    for (const char* bad : {"-500", "", "abc"})
        for (bool xog : {false, true}) {
            s.setRacks(xog ? "0" : bad, xog ? bad : "0");
            s.setName("Changed");
            std::optional<ShipDesignId> saved = save(s);
            EXPECT_FALSE(saved) << bad;
            EXPECT_EQ(dlg.lastMessage(), std::string(xog ? "XOg" : "XO") + " racks must be a whole number from 0 to 1000000")
                << bad;
            EXPECT_EQ(dbVeltrane().scalar(row, {Variant(id)}).toText(), before) << bad;
        }
}

}  // namespace
