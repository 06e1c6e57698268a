// The component order: fixed engine rooms and tuners, adding, removing, moving, saving.
#include "core/action.h"
#include "design_fixture.h"
#include "designs/comporder.h"
#include "designs/records.h"

using namespace vt;

namespace {

class OrderTest : public test::DesignTest {
protected:
    std::vector<std::string> texts(const ComponentOrder& o) {
        std::vector<std::string> out;
        for (const auto& e : o.entries()) out.push_back(e.text());
        return out;
    }
    // A hull with rooms of 4 and 3 engines and at most 12 military engines.
    HullTypeRow roomyHull() {
        HullTypeRow h = *hullType(HullTypeId(22));
        h.EngineRoom = 4, h.EngineRoomAlt = 3, h.MaxMilEngines = 12;
        return h;
    }
    int indexOf(const ComponentOrder& o, int32_t tech) {
        auto a = o.available();
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].techSystemID == tech) return static_cast<int>(i);
        return -1;
    }
};

// The texts the order has to say since it was last asked.
std::vector<std::string> said(ComponentOrder& o) {
    std::vector<std::string> out;
    for (const OrderNotice& n : o.takeNotices()) out.push_back(n.text);
    return out;
}

TEST_F(OrderTest, EngineRoomsAndTunersArePlacedFirst) {
    ComponentOrder o(cat);
    o.load(design(1, 22, {{22, 14}, {74, 2}, {124, 3}}), roomyHull(), {});
    EXPECT_EQ(texts(o), (std::vector<std::string>{"Add to start of Control Sheet", "2x Military Drive (Tug Engine Room)",
                                                  "4x Military Drive (Engine Room)", "1x Engine Tuner",
                                                  "3x Military Drive (Engine Room)", "1x Engine Tuner",
                                                  "4x Military Drive (Engine Room)",
                                                  "1x Military Drive (Engine Room)"}));
    EXPECT_EQ(o.controlSheet(), "(II)(IIII-It)(III-It)(IIII)(I)");
    // Engines and tuners are never offered; what is left is.
    auto avail = o.available();
    ASSERT_EQ(avail.size(), 1u);
    EXPECT_EQ(avail[0].text, " 3x   Laser");
}

TEST_F(OrderTest, ShieldsArmourAndBracingNeedNoDecision) {
    ComponentOrder o(cat);
    o.load(design(1, 15, {{22, 6}, {20, 2}, {26, 5}, {37, 1}, {124, 1}}), *hullType(HullTypeId(15)), {});
    auto t = texts(o);
    ASSERT_GE(t.size(), 5u);
    EXPECT_EQ(t[1], "2x Deflector Screen");
    EXPECT_EQ(t[2], "5x Composite Armour");
    EXPECT_EQ(t[3], "1x Structural Bracing");
    EXPECT_EQ(o.selectedOrder, 3);
    // Two armour types: neither is placed.
    ComponentOrder two(cat);
    two.load(design(1, 15, {{26, 2}, {27, 2}}), *hullType(HullTypeId(15)), {});
    EXPECT_EQ(two.entries().size(), 1u);
    EXPECT_EQ(two.available().size(), 2u);
}

TEST_F(OrderTest, AddingByMultiplierAndPlacement) {
    ComponentOrder o(cat);
    o.load(design(1, 15, {{124, 6}, {110, 3}, {74, 1}, {22, 4}}), *hullType(HullTypeId(15)), {});
    // header, 4x drive room, tuner
    ASSERT_EQ(o.entries().size(), 3u);
    o.selectedOrder = 1;  // the engine room: the tuner below it stays with it
    o.selectedAvail = indexOf(o, 124);
    o.addTech();
    EXPECT_EQ(o.entries()[3].text(), "1x Laser");
    EXPECT_EQ(o.selectedOrder, 3);
    o.addTech();  // merges into the line it made
    EXPECT_EQ(o.entries()[3].text(), "2x Laser");
    o.multiplier = 5;
    o.addTech();  // only 4 left
    EXPECT_EQ(o.entries()[3].text(), "6x Laser");
    EXPECT_EQ(o.numberAvail(124), 0);
    EXPECT_EQ(o.selectedAvail, 0);  // the launcher moved up into its place
    o.selectedOrder = 0;
    o.addTech();  // header selected: a new first line
    EXPECT_EQ(o.entries()[1].text(), "3x Missile Launcher");
    EXPECT_TRUE(o.available().empty());
    EXPECT_EQ(o.selectedAvail, -1);
    o.takeNotices();
    o.addTech(74, 1);
    EXPECT_EQ(said(o), std::vector<std::string>{kTunerNotAddable});
}

TEST_F(OrderTest, RemovingAndFixedLines) {
    ComponentOrder o(cat);
    o.load(design(1, 15, {{124, 12}, {22, 4}, {74, 1}}), *hullType(HullTypeId(15)), {});
    o.selectedOrder = 2;
    o.multiplier = 1000;
    o.selectedAvail = 0;
    o.addTech();  // all 12 below the tuner
    ASSERT_EQ(o.entries()[3].text(), "12x Laser");
    o.multiplier = 5;
    o.selectedOrder = 3;
    o.removeSelected();
    EXPECT_EQ(o.entries()[3].text(), "7x Laser");
    EXPECT_EQ(o.numberAvail(124), 5);
    for (int i : {1, 2}) {
        o.selectedOrder = i;
        auto before = texts(o);
        o.removeSelected();
        o.moveUp();
        o.moveDown();
        EXPECT_EQ(texts(o), before);
    }
    // Up on the first line under the header does nothing at all.
    EXPECT_EQ(said(o), (std::vector<std::string>{kEngineNotDeletable, kEngineNotMovable, kTunerNotDeletable,
                                                  kTunerNotMovable, kTunerNotMovable}));
    o.selectedOrder = 0;
    o.removeSelected();  // the header: nothing
    o.multiplier = 1000;
    o.selectedOrder = 3;
    o.removeSelected();
    EXPECT_EQ(o.entries().size(), 3u);
    EXPECT_EQ(o.selectedOrder, 2);  // the new last line
}

TEST_F(OrderTest, MovesPassEngineRoomsWithTheirTunersAndMerge) {
    ComponentOrder o(cat);
    o.load(design(1, 15, {{124, 5}, {110, 2}, {22, 4}, {74, 1}}), *hullType(HullTypeId(15)), {});
    // header, E, T: put Laser above the engine room
    o.selectedOrder = 0;
    o.selectedAvail = indexOf(o, 124);
    o.multiplier = 1;
    o.addTech();  // 1x Laser at 1
    o.selectedOrder = 1;
    o.moveDown();  // passes the engine room and its tuner
    EXPECT_EQ(texts(o)[3], "1x Laser");
    EXPECT_EQ(o.selectedOrder, 3);
    o.moveUp();  // back above both
    EXPECT_EQ(texts(o)[1], "1x Laser");
    // A line moved next to a line of its own system merges into the upper one.
    o.selectedOrder = 3;
    o.selectedAvail = indexOf(o, 110);
    o.addTech();  // launcher below the tuner
    o.selectedAvail = indexOf(o, 124);
    o.multiplier = 1000;
    o.addTech();  // 4 lasers below the launcher
    ASSERT_EQ(texts(o)[5], "4x Laser");
    o.selectedOrder = 5;
    o.moveUp();  // above the launcher, below the tuner
    ASSERT_EQ(texts(o)[4], "4x Laser");
    o.moveUp();  // passes the engine room with its tuner and merges into the laser line at the top
    EXPECT_EQ(texts(o)[1], "5x Laser");
    EXPECT_EQ(o.selectedOrder, -1);
    EXPECT_EQ(o.controlSheet(), "Lx5(IIII-It)M");
}

TEST_F(OrderTest, SaveWritesRowsTextsAndCarriesDamage) {
    WorkingDesign d = design(1, 15, {{22, 4}, {74, 1}, {124, 2}});
    d.name = "Alpha";
    d.controlSheet = "ALBr";
    runAction("cmdUpdate", [&] { saveDesign(d, raceId()); });
    long cls = insert("ShipClass", {{"RaceID", raceID}, {"DesignID", d.designID}, {"ClassName", "Alpha"},
                                    {"TurnMode", 2}, {"Speed", 12}});
    long ship = insert("Ship", {{"ShipClassID", cls}});
    long hurt = insert("Ship", {{"ShipClassID", cls}});

    ComponentOrder o(cat);
    o.load(d, *hullType(HullTypeId(15)), storedOrder(d.designID));
    // Saved as the window saves it, both questions answered yes.
    auto save = [&](int64_t* kept = nullptr) -> CommandResult {
        SaveComponentOrder c = saveOrderCommand(d.designID, o);
        c.access = currentAccess();
        std::optional<std::string> name;
        runAction("cmdSave", [&] { name = orderClassName(d.designID); });
        EXPECT_EQ(name.value_or(""), "Alpha");
        c.updateShips = true;
        const CommandResult r = run(c);
        if (kept) *kept = c.damagedKept;
        return r;
    };
    EXPECT_EQ(orderSaveQuestion("Alpha"), "Saving this component list will update the Alpha class which is based on this design. "
                                          "Do you still wish to save any changes?");
    EXPECT_EQ(save().refusal, kAssignAll);

    o.selectedOrder = 2;
    o.selectedAvail = 0;
    o.multiplier = 1;
    o.addTech();
    o.addTech();
    ASSERT_TRUE(save().done);
    EXPECT_EQ(o.controlSheet(), "(IIII-It)LL");
    EXPECT_EQ(dbVeltrane().scalar("SELECT ControlSheet FROM ShipDesign WHERE ShipDesignID = ?", {Variant(d.designID)}).toTextOr(""),
              "(IIII-It)LL")
        << "the save stores the order's own text";
    auto stored = storedOrder(d.designID);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].techSystemID, 22);
    EXPECT_EQ(stored[1].techSystemID, 74);
    EXPECT_EQ(stored[2].count, 2);
    EXPECT_EQ(db().scalar("select ControlSheet from ShipDesign where ShipDesignID = ?", {d.designID}).toText(),
              "(IIII-It)LL");
    EXPECT_EQ(db().scalar("select DesignCode from ShipClass where ShipClassID = ?", {cls}).toText(),
              "[2] (IIII-It)LL [12]");
    EXPECT_EQ(db().scalar("select CurrentControl from Ship where ShipID = ?", {ship}).toText(), "[2] (IIII-It)LL [12]");

    // A damaged laser line: saving again (new identifiers) keeps the record on the laser line, never
    // counting more damaged lasers than the line holds; the damaged ship's sheet is rebuilt in the
    // new order with its marks, and the save counts it.
    long laserRow = count("select DesignCompOrderID from DesignCompOrder where ShipDesignID = ? and TechSystemID = 124",
                          {d.designID});
    insert("DamagedDesignComp", {{"ShipID", hurt}, {"DesignCompOrderID", laserRow}, {"NumberDamaged", 3}});
    db().execute("update Ship set CurrentControl = 'marked' where ShipID = ?", {hurt});
    int64_t kept = 0;
    ASSERT_TRUE(save(&kept).done);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(damagedKeptText(kept, true), "1 damaged ship keeps its damage marks");
    long newLaserRow = count("select DesignCompOrderID from DesignCompOrder where ShipDesignID = ? and TechSystemID = 124",
                             {d.designID});
    EXPECT_NE(newLaserRow, laserRow);
    EXPECT_EQ(count("select DesignCompOrderID from DamagedDesignComp where ShipID = ?", {hurt}), newLaserRow);
    EXPECT_EQ(count("select NumberDamaged from DamagedDesignComp where ShipID = ?", {hurt}), 2);
    EXPECT_EQ(count("select count(*) from DamagedDesignComp"), 1);
    EXPECT_EQ(db().scalar("select CurrentControl from Ship where ShipID = ?", {hurt}).toText(), "[2] (IIII-It)xx [4]");  // the speed its engines give
    EXPECT_EQ(db().scalar("select CurrentControl from Ship where ShipID = ?", {ship}).toText(), "[2] (IIII-It)LL [12]");
}

TEST_F(OrderTest, LoadingAMismatchedOrderDeletesNothing) {
    WorkingDesign d = design(1, 15, {{22, 4}, {124, 10}});
    d.name = "Alpha";
    runAction("cmdUpdate", [&] { saveDesign(d, raceId()); });
    insert("DesignCompOrder", {{"ShipDesignID", d.designID}, {"TechSystemID", 22}, {"NumberOfSystems", 3}});
    insert("DesignCompOrder", {{"ShipDesignID", d.designID}, {"TechSystemID", 124}, {"NumberOfSystems", 12}});
    ComponentOrder o(cat);
    o.load(d, *hullType(HullTypeId(15)), storedOrder(d.designID));
    const auto said = o.takeNotices();
    ASSERT_EQ(said.size(), 1u);  // begun afresh: no surplus reported besides
    EXPECT_EQ(said[0].text, "The number of Military Drives in the design and the component order do not match. "
                            "The component order will have to be re-entered");
    EXPECT_TRUE(o.takeNotices().empty());
    EXPECT_EQ(storedOrder(d.designID).size(), 2u);
    EXPECT_EQ(texts(o)[1], "4x Military Drive (Engine Room)");

    // Engines that match: the surplus of another system is reported, and it is not offered.
    db().execute("update DesignCompOrder set NumberOfSystems = 4 where TechSystemID = 22");
    ComponentOrder surplus(cat);
    surplus.load(d, *hullType(HullTypeId(15)), storedOrder(d.designID));
    const auto surplusSaid = surplus.takeNotices();
    ASSERT_EQ(surplusSaid.size(), 1u);
    EXPECT_EQ(surplusSaid[0].title, "Mismatch between Design and Component Order");
    EXPECT_EQ(surplusSaid[0].text, "Reduce number of Laser from 12 to 10\r\n");
    EXPECT_EQ(texts(surplus)[2], "12x Laser");
    EXPECT_TRUE(surplus.available().empty());

    // A stored order that matches is read back line by line.
    db().execute("update DesignCompOrder set NumberOfSystems = 7 where TechSystemID = 124");
    ComponentOrder again(cat);
    again.load(d, *hullType(HullTypeId(15)), storedOrder(d.designID));
    EXPECT_EQ(texts(again), (std::vector<std::string>{"Add to start of Control Sheet", "4x Military Drive (Engine Room)",
                                                      "7x Laser"}));
    EXPECT_EQ(again.numberAvail(124), 3);
    again.clear();
    EXPECT_EQ(texts(again).size(), 2u);
    EXPECT_EQ(again.numberAvail(124), 10);
    EXPECT_EQ(storedOrder(d.designID).size(), 2u);
}

TEST_F(OrderTest, RepeatTwoAlternatesAPair) {
    ComponentOrder o(cat);
    o.load(design(1, 15, {{26, 35}, {27, 26}}), *hullType(HullTypeId(15)), {});
    o.multiplier = 10;
    o.selectedOrder = 0;
    o.selectedAvail = indexOf(o, 26);
    o.addTech();
    o.selectedAvail = indexOf(o, 27);
    o.addTech();
    o.selectedOrder = 1;
    o.repeat2();
    o.repeat2();
    EXPECT_EQ(texts(o), (std::vector<std::string>{"Add to start of Control Sheet", "10x Composite Armour",
                                                  "10x Laminate Armour", "10x Composite Armour",
                                                  "10x Laminate Armour", "10x Composite Armour",
                                                  "6x Laminate Armour"}));
    EXPECT_EQ(o.selectedOrder, 5);
    o.takeNotices();
    o.repeat2();
    const auto said = o.takeNotices();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, kNotAvailable);
}

}  // namespace
