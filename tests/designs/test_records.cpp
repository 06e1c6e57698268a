// Saving a design, creating classes from it, copying and deleting it.
#include "core/action.h"
#include "core/gamesettings.h"
#include "design_fixture.h"
#include "designs/classtexts.h"
#include "designs/comporder.h"
#include "designs/records.h"
#include "designs/session.h"
#include "core/rules/catalogue.h"
#include "designs/ui/designsave.h"
#include "support/access.h"

using namespace vt;

namespace {

class RecordsTest : public test::DesignTest {
protected:
    WorkingDesign destroyer(const std::string& name) {
        WorkingDesign d = design(1, 15, {{22, 6}, {124, 2}, {15, 1}, {8, 2}, {4, 1}, {26, 4}});
        d.name = name;
        d.controlSheet = "AAAA(IIIIII)LLBr";
        return d;
    }
    // As the design window saves: its questions asked, its refusal and notes shown.
    std::optional<ShipDesignId> save(WorkingDesign& d, int64_t* damagedKept = nullptr) {
        SaveDesign cmd{currentAccess(), d, raceId()};
        if (!ui::runSaveDesign(cmd)) return std::nullopt;
        d = cmd.design;
        if (damagedKept) *damagedKept = cmd.damagedKept;
        return cmd.saved;
    }
    long addClass(ShipDesignId designID, const std::string& name) {
        return insert("ShipClass", {{"RaceID", raceID}, {"DesignID", designID}, {"ClassName", name},
                                    {"HullTypeID", 15}, {"MagazineCapacitySF", 30}});
    }
};

TEST_F(RecordsTest, SaveRefusesNamesWithoutWriting) {
    WorkingDesign taken = destroyer("Bulwark");
    ASSERT_TRUE(save(taken));
    for (std::string name : {"", "Enter Design Name", "bulwark"}) {
        WorkingDesign d = destroyer(name);
        EXPECT_FALSE(save(d)) << name;
        EXPECT_EQ(dlg.lastMessage(), "Please enter a unique Design Name");
        EXPECT_EQ(d.designID, ShipDesignId());
    }
    EXPECT_EQ(count("select count(*) from ShipDesign"), 1);
    // The design may keep its own name, and the prompt in other letters is a name.
    EXPECT_TRUE(save(taken));
    WorkingDesign other = destroyer("enter design name");
    EXPECT_TRUE(save(other));
}

TEST_F(RecordsTest, SavedDesignReadsBack) {
    WorkingDesign d = destroyer("Bulwark");
    d.mods = {true, true, true, false, false, true, false, true, true};
    d.xoText = "1";
    auto id = save(d);
    ASSERT_TRUE(id);
    EXPECT_EQ(d.designID, *id);
    EXPECT_EQ(count("select count(*) from ShipComponent where ShipDesignID = ?", {*id}), 6);
    EXPECT_EQ(count("select Armoured from ShipDesign where ShipDesignID = ?", {*id}), 1);
    auto back = loadDesign(*id, cat);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Bulwark");
    EXPECT_EQ(back->numbers, d.numbers);
    EXPECT_EQ(back->designTypeID, DesignTypeId(1));
    EXPECT_EQ(back->hullTypeID, HullTypeId(15));
    EXPECT_EQ(back->controlSheet, d.controlSheet);
    EXPECT_TRUE(back->mods.AC && back->mods.AM && back->mods.AM2 && !back->mods.AM3);
    EXPECT_TRUE(back->mods.IT3 && back->mods.Cloak && back->mods.ArmXO);
    EXPECT_EQ(back->xoText, "1");
    EXPECT_EQ(designListItems(raceId()).size(), 1u);
    EXPECT_FALSE(loadDesign(ShipDesignId(9999), cat));
}

TEST_F(RecordsTest, SaveWarnsButSaves) {
    WorkingDesign d = design(1, 15, {{22, 6}});  // no life support at all
    d.name = "Bare";
    ASSERT_TRUE(save(d));
    EXPECT_TRUE(dlg.sawText("This unit does not have sufficient life support"));
}

TEST_F(RecordsTest, ResaveRewritesClassesOnlyWhenAnswered) {
    WorkingDesign d = destroyer("Bulwark");
    auto id = save(d);
    long cls = addClass(*id, "Bulwark");
    long ship = insert("Ship", {{"ShipClassID", cls}, {"CurrentControl", "old"}});
    long damaged = insert("Ship", {{"ShipClassID", cls}, {"CurrentControl", "[2] marked [6]"}});
    insert("DamagedDesignComp", {{"ShipID", damaged}, {"DesignCompOrderID", 1}, {"NumberDamaged", 1}});

    d.setNumber(124, 3);
    d.hullTypeID = HullTypeId(16);  // heavy destroyer
    dlg.answers = {Answer::No};
    EXPECT_FALSE(save(d));
    EXPECT_EQ(dlg.lastShown().text,
              "Saving this design will update the Bulwark class which is based on this design. Do you still wish to "
              "save any changes?");
    EXPECT_EQ(count("select NumberOfSystems from ShipComponent where ShipDesignID = ? and TechSystemID = 124", {*id}), 2);
    // Run without the answer, the command refuses too.
    SaveDesign unasked{currentAccess(), d, raceId()};
    EXPECT_EQ(run(unasked).refusal, kClassesNotAgreed);
    EXPECT_EQ(count("select NumberOfSystems from ShipComponent where ShipDesignID = ? and TechSystemID = 124", {*id}), 2);

    dlg.answers = {Answer::Yes, Answer::Yes};
    int64_t kept = 0;
    ASSERT_TRUE(save(d, &kept));
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(damagedKeptText(kept, false), "1 damaged ship keeps its own control sheet");
    EXPECT_EQ(count("select NumberOfSystems from ShipComponent where ShipDesignID = ? and TechSystemID = 124", {*id}), 3);
    auto rs = db().openRecordset("select * from ShipClass where ShipClassID = ?", {Variant(cls)});
    EXPECT_EQ(rs["HullTypeID"].toLong(), 16);
    EXPECT_EQ(rs["HullType"].toText(), "Heavy Destroyer");
    EXPECT_EQ(rs["NameAndType"].toText(), "BULWARK class DH  ");
    EXPECT_EQ(rs["MagazineCapacitySF"].toDouble(), 0);  // lowered to the design's magazines
    std::string code = rs["DesignCode"].toText();
    EXPECT_EQ(code.substr(0, 4), "[3] ");  // the heavy destroyer turns in mode 3
    EXPECT_EQ(db().scalar("select CurrentControl from Ship where ShipID = ?", {ship}).toText(), code);
    EXPECT_EQ(db().scalar("select CurrentControl from Ship where ShipID = ?", {damaged}).toText(), "[2] marked [6]");
}

// The design code goes into every class's sheet and every ship's: what is no code of systems is
// refused with the design unchanged; what the component order writes, and an empty box, are kept.
TEST_F(RecordsTest, DesignCodeIsCheckedBeforeItReachesClassesAndShips) {
    WorkingDesign d = destroyer("Bulwark");
    d.controlSheet = "ALBr";
    auto id = save(d);
    ASSERT_TRUE(id);
    for (const std::string& bad : std::vector<std::string>{"abc", "-1", "7", std::string(300, '7'), "A[2]", "(IIII", "A(II)x3", "-It)", "()", "ax"}) {
        WorkingDesign typed = d;
        typed.controlSheet = bad;
        dlg.clear();
        EXPECT_FALSE(save(typed)) << bad;
        EXPECT_EQ(dlg.lastMessage(), kBadDesignCode) << bad;
    }
    EXPECT_EQ(db().scalar("select ControlSheet from ShipDesign where ShipDesignID = ?", {*id}).toText(), "ALBr");
    for (const std::string& good : std::vector<std::string>{"A(IIII-It)Lx3Br", "Ax12", "Ax", "AAx3", "A-It)", "(II)\r\nLL Br", "", std::string(300, 'A')}) {
        WorkingDesign typed = d;
        typed.controlSheet = good;
        EXPECT_TRUE(save(typed)) << good;
    }
}

TEST_F(RecordsTest, SaveReportsAnOrderHoldingMore) {
    WorkingDesign d = destroyer("Bulwark");
    auto id = save(d);
    insert("DesignCompOrder", {{"ShipDesignID", *id}, {"TechSystemID", 124}, {"NumberOfSystems", 3}});
    insert("DesignCompOrder", {{"ShipDesignID", *id}, {"TechSystemID", 3}, {"NumberOfSystems", 3}});
    dlg.clear();
    ASSERT_TRUE(save(d));
    ASSERT_FALSE(dlg.shown.empty());
    EXPECT_EQ(dlg.lastShown().title, "Mismatch between Design and Component Order");
    EXPECT_EQ(dlg.lastShown().text,
              "There are 3 Laser in the component order and only 2 in the design. \r\n"
              "Please use the Set Component Order button to resolve this anomaly");
}

// With the atmospheric capability multiplier at 3e38 a destroyer would cost 1.35e39, past what a
// class's cost holds: the save is refused (not stored capped), and a design saved under the old
// prices makes no class; a multiplier the cost can hold saves as before.
TEST_F(RecordsTest, ACostPastWhatAClassHoldsIsRefusedNotCapped) {
    WorkingDesign d = destroyer("Bulwark");
    d.mods.AC = true;
    ASSERT_TRUE(save(d));
    const auto stored = count("select count(*) from ShipComponent");
    db().execute("update TechSystemModifiers set ACCost = 3e38");
    reloadRules();
    dlg.clear();
    d.name = "Bulwark II";
    EXPECT_FALSE(save(d));
    EXPECT_EQ(dlg.lastMessage(), kDesignCostTooLarge);
    EXPECT_EQ(count("select count(*) from ShipDesign where Name = 'Bulwark II'"), 0);
    EXPECT_EQ(count("select count(*) from ShipComponent"), stored);
    CreateClass k{currentAccess(), d.designID, false, raceId(), "Bulwark", {}};
    EXPECT_EQ(run(k).refusal, kClassCostTooLarge);
    EXPECT_EQ(count("select count(*) from ShipClass"), 0);
    // 1e37 a space: 18 spaces cost 1.8e38, which a class holds.
    db().execute("update TechSystemModifiers set ACCost = 1e37");
    reloadRules();
    EXPECT_TRUE(save(d));
    CreateClass again{currentAccess(), d.designID, false, raceId(), "Bulwark", {}};
    ASSERT_TRUE(run(again).done);
    EXPECT_NEAR(db().scalar("select Cost from ShipClass").toDouble(), 1.8e38, 1e33);
}

TEST_F(RecordsTest, CreateClassFromSavedDesign) {
    WorkingDesign d = destroyer("Bulwark");
    auto create = [&]() -> std::optional<int32_t> {
        CreateClass k{currentAccess(), d.designID, false, raceId(), "Bulwark", {}};
        const CommandResult r = run(k);
        if (!r.done) {
            dlg.message(r.refusal);
            return std::nullopt;
        }
        return k.made.value();
    };
    std::optional<int32_t> cls = create();
    EXPECT_FALSE(cls);  // never saved
    EXPECT_EQ(dlg.lastMessage(), kSaveBeforeClass);
    save(d);
    d.controlSheet.clear();
    EXPECT_EQ(*classCreationRefusal(d, false), kEnterDesignCode);
    d.controlSheet = "B(EEEE-It)Sx3AAWAx12";
    EXPECT_EQ(*classCreationRefusal(d, true), kSaveBeforeClass);

    cls = create();
    ASSERT_TRUE(cls);
    DesignStats s = stats(d);
    auto rs = db().openRecordset("select * from ShipClass where ShipClassID = ?", {Variant(*cls)});
    EXPECT_EQ(rs["RaceID"].toLong(), raceID);
    EXPECT_EQ(rs["DesignID"].toLong(), d.designID.value());
    EXPECT_EQ(rs["HullType"].toText(), "Destroyer");
    EXPECT_EQ(rs["HullTypeID"].toLong(), 15);
    EXPECT_EQ(rs["Cost"].toDouble(), 55);
    EXPECT_EQ(rs["HullSpaces"].toLong(), 18);
    EXPECT_EQ(rs["Speed"].toDouble(), 6);
    EXPECT_EQ(rs["TurnMode"].toLong(), 2);
    EXPECT_EQ(rs["AvailableQuarters"].toLong(), s.nAvailableQuarters);
    EXPECT_EQ(rs["DesignCode"].toText(), "[2] AAAA(IIIIII)LLBr [6]");  // the sheet saved, not the one in the window
    EXPECT_EQ(rs["NameAndType"].toText(), "BULWARK class DD  ");
    EXPECT_FALSE(rs["XOG"].toBool());
    EXPECT_EQ(rs["Notes"].toText(), "");
    create();
    EXPECT_EQ(count("select count(*) from ShipClass where DesignID = ?", {d.designID}), 2);
    // The window's unsaved edits make no class.
    CreateClass changed{currentAccess(), d.designID, true, raceId(), "Bulwark", {}};
    EXPECT_EQ(run(changed).refusal, kSaveBeforeClass);
}

// A design window keeps the rules rows it opened with; Save and Create Class price the classes
// with the design and rules rows as stored when they run, as a check of the game recomputes them.
TEST_F(RecordsTest, ClassesArePricedFromTheRowsTheCommandReads) {
    WorkingDesign d = destroyer("Bulwark");
    ASSERT_TRUE(save(d));
    auto figures = [&] {
        const TechCatalogue now = TechCatalogue::load();
        const auto stored = loadDesign(d.designID, now);
        return designClassFigures(*stored, *designContext(now, *stored));
    };
    auto cost = [&](ShipClassId k) { return db().scalar("select Cost from ShipClass where ShipClassID = ?", {k}).toDouble(); };
    CreateClass first{currentAccess(), d.designID, false, raceId(), "Bulwark", {}};
    ASSERT_TRUE(run(first).done);
    EXPECT_DOUBLE_EQ(cost(first.made), 55);

    DesignSession window(raceId());
    window.open(d.designID.value());
    window.setName("Bulwark");
    db().execute("update HullType set HullCost = HullCost + 5 where HullTypeID = 15");
    reloadRules();
    const double raised = figures().Cost;
    ASSERT_GT(raised, 55);
    SaveDesign again = window.saveCommand(currentAccess());
    again.updateClasses = true;
    ASSERT_TRUE(run(again).done);
    EXPECT_DOUBLE_EQ(cost(first.made), raised);

    // Another copy moves the saved design to a larger hull while this window shows the old one.
    db().execute("update ShipDesign set HullTypeID = 16 where ShipDesignID = ?", {d.designID});
    const double larger = figures().Cost;
    ASSERT_NE(larger, raised);
    CreateClass second{currentAccess(), d.designID, false, raceId(), "Rampart", {}};
    ASSERT_TRUE(run(second).done);
    EXPECT_DOUBLE_EQ(cost(second.made), larger);
    EXPECT_EQ(db().scalar("select HullTypeID from ShipClass where ShipClassID = ?", {second.made}).toLong(), 16);
}

// A class takes the design's control sheet as it stands: one its stored order wrote for other
// components (a copy changed before its own order was set) is refused with what differs, until
// the order is set and saved again. A sheet typed by hand is the user's own.
TEST_F(RecordsTest, CreateClassRefusesASheetItsOrderWroteForOtherComponents) {
    auto setOrder = [&](WorkingDesign& w) {
        ComponentOrder o(cat);
        o.load(w, *hullType(w.hullTypeID), storedOrder(w.designID));
        o.clear();
        o.selectedOrder = -1;
        for (const AvailEntry& e : o.available()) o.addTech(e.techSystemID, e.count);
        SaveComponentOrder c = saveOrderCommand(w.designID, o);
        c.access = currentAccess();
        ASSERT_TRUE(run(c).done);
        w = *loadDesign(w.designID, cat);
    };
    auto create = [&](const WorkingDesign& w) {
        CreateClass k{currentAccess(), w.designID, false, raceId(), "Bombard", {}};
        return run(k).refusal;
    };
    WorkingDesign d = destroyer("Bombard");
    ASSERT_TRUE(save(d));
    setOrder(d);
    ASSERT_EQ(create(d), "");
    CopyDesign copy{currentAccess(), d.designID, false, {}};
    ASSERT_TRUE(run(copy).done);
    WorkingDesign k = *loadDesign(copy.made, cat);
    ASSERT_EQ(k.controlSheet, d.controlSheet);
    k.setNumber(117, 1);  // a Bombardment Launcher
    k.setNumber(124, 1);  // one laser of two
    ASSERT_TRUE(save(k));
    // As the window does after a save: the design read again.
    k = *loadDesign(k.designID, cat);
    // Each component that differs on a line of its own, in the catalogue's order.
    const auto says = [&](const std::string& refusal) {
        EXPECT_EQ(refusal.rfind(std::string(kSheetMismatch) + "\r\n", 0), 0u) << refusal;
        for (const char* line : {"Bombardment Launcher: 1 in the design, 0 on the control sheet\r\n", "Laser: 1 in the design, 2 on the control sheet\r\n"})
            EXPECT_NE(refusal.find(line), std::string::npos) << refusal;
        EXPECT_EQ(std::count(refusal.begin(), refusal.end(), '\n'), 3) << refusal;
    };
    says(create(k));
    says(classCreationRefusal(k, false, &cat).value_or(""));
    // A ship modification ticked since counts as well (the order places it).
    if (const TechSystemRow* cloak = cat.find(techid::Cloak)) {
        k.mods.Cloak = true;
        ASSERT_TRUE(save(k)) << dlg.lastMessage();
        k = *loadDesign(k.designID, cat);
        EXPECT_NE(create(k).find(cloak->Name + ": 1 in the design, 0 on the control sheet\r\n"), std::string::npos);
    }
    EXPECT_EQ(count("select count(*) from ShipClass where DesignID = ?", {k.designID}), 0);
    setOrder(k);
    ASSERT_EQ(create(k), "");
    EXPECT_NE(db().scalar("select DesignCode from ShipClass where DesignID = ?", {k.designID}).toText().find("Hbm"), std::string::npos);
    // Typed by hand, the sheet is taken as typed, whatever the stored order holds.
    k.controlSheet = "AAAA(IIIIII)LBr";
    k.setNumber(124, 2);
    dlg.answers.push_back(Answer::Yes);  // the Bombard class follows its design
    dlg.answers.push_back(Answer::No);   // its ships keep their sheets
    ASSERT_TRUE(save(k)) << dlg.lastMessage();
    EXPECT_EQ(create(k), "");
}

TEST_F(RecordsTest, PickerOffersRightsAndGivesNamesBack) {
    game().bUseThemes = true;
    db().execute("update Race set ThemeID = 2 where RaceID = ?", {raceID});
    long other = addRace("Others");
    insert("RaceClassName", {{"RaceID", raceID}, {"RaceClassName", "Valiant"}});

    ClassNamePicker player(raceId(), false, false, "Bulwark");
    ASSERT_EQ(player.races().size(), 1u);  // no Space Master rights: the default race only
    EXPECT_EQ(player.className, "Valiant");
    EXPECT_EQ(count("select count(*) from RaceClassName"), 0);
    player.cancel();
    EXPECT_EQ(count("select count(*) from RaceClassName where RaceClassName = 'Valiant'"), 1);

    ClassNamePicker master(raceId(), true, false, "Bulwark");
    EXPECT_EQ(master.races().size(), 2u);
    master.pick(master.races()[0].itemData == other ? 0 : 1);
    EXPECT_EQ(master.className, "Bulwark");  // the other race has no themed names
    master.className.clear();
    std::string refusal;
    EXPECT_FALSE(master.accept(&refusal));
    EXPECT_EQ(refusal, "Please enter a class name");
    master.className = "Mine";
    auto choice = master.accept(&refusal);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->raceID, RaceId(other));

    ClassNamePicker plain(raceId(), false, true, "Bulwark");
    EXPECT_EQ(plain.className, "Bulwark");  // no themed name wanted: none used up
}

TEST_F(RecordsTest, CopyKeepsEveryAttribute) {
    WorkingDesign d = destroyer("Alpha");
    d.mods.Cloak = true, d.mods.ArmXO = true;
    auto id = save(d);
    insert("DesignCompOrder", {{"ShipDesignID", *id}, {"TechSystemID", 26}, {"NumberOfSystems", 4}});
    insert("DesignCompOrder", {{"ShipDesignID", *id}, {"TechSystemID", 124}, {"NumberOfSystems", 2}});
    long cls = addClass(*id, "Alpha");
    insert("ClassSC", {{"ClassID", cls}, {"ExpendID", 3}, {"Number", 2}});

    auto copyOf = [&](ShipDesignId from, bool withClasses) -> std::optional<ShipDesignId> {
        CopyDesign c{currentAccess(), from, withClasses, {}};
        if (!run(c).done) return std::nullopt;
        return c.made;
    };
    CopyDesign gone{currentAccess(), ShipDesignId(99999), true, {}};
    EXPECT_EQ(run(gone).refusal, "The design is gone");
    EXPECT_EQ(count("select count(*) from ShipDesign"), 1);

    std::optional<ShipDesignId> copy = copyOf(*id, true);
    ASSERT_TRUE(copy);
    auto back = loadDesign(*copy, cat);
    EXPECT_EQ(back->name, "Copy of Alpha");
    EXPECT_TRUE(back->mods.Cloak && back->mods.ArmXO);
    EXPECT_EQ(back->numbers, d.numbers);
    auto order = db().openRecordset("select TechSystemID from DesignCompOrder where ShipDesignID = ? "
                                    "order by DesignCompOrderID", {Variant(*copy)});
    ASSERT_EQ(order.recordCount(), 2);
    EXPECT_EQ(order["TechSystemID"].toLong(), 26);
    long copiedClass = count("select ShipClassID from ShipClass where DesignID = ?", {*copy});
    EXPECT_EQ(db().scalar("select ClassName from ShipClass where ShipClassID = ?", {copiedClass}).toText(),
              "Copy of Alpha");
    EXPECT_EQ(count("select count(*) from ClassSC where ClassID = ?", {copiedClass}), 1);

    long other = addRace("Others");
    ShipDesignId raced;
    runAction("cmdRaceCopy", [&] { raced = raceCopyDesign(*id, RaceId(other)); });
    auto racedBack = loadDesign(raced, cat);
    EXPECT_EQ(racedBack->name, "Alpha");
    EXPECT_EQ(count("select RaceID from ShipDesign where ShipDesignID = ?", {raced}), other);
    EXPECT_EQ(count("select count(*) from ShipClass where DesignID = ?", {raced}), 0);

    // Further copies never repeat a name the race has, so Save takes each as it stands.
    copy = copyOf(*id, false);
    EXPECT_EQ(loadDesign(*copy, cat)->name, "Copy of Alpha (2)");
    runAction("cmdRaceCopy", [&] { raced = raceCopyDesign(*id, RaceId(other)); });
    EXPECT_EQ(loadDesign(raced, cat)->name, "Copy of Alpha");
    for (ShipDesignId made : {*copy, raced}) {
        WorkingDesign again = *loadDesign(made, cat);
        const long owner = count("select RaceID from ShipDesign where ShipDesignID = ?", {made});
        std::optional<ShipDesignId> saved;
        runAction("cmdUpdate", [&] { saved = saveDesign(again, RaceId(owner)); });
        EXPECT_TRUE(saved) << again.name;
    }
}

// Race Copy gives another race a design: its player asks nothing of that race, so only the Space
// Master may; a refused copy adds no row.
TEST_F(RecordsTest, RaceCopyToAnotherRaceIsTheSpaceMastersAlone) {
    WorkingDesign d = destroyer("Alpha");
    auto id = save(d);
    ASSERT_TRUE(id);
    const long other = addRace("Others");
    const long designs = count("select count(*) from ShipDesign");
    RaceCopyDesign asPlayer{test::playerOf(raceId().value()), *id, RaceId(other), {}};
    EXPECT_EQ(run(asPlayer).refusal, kRaceCopyReferee);
    EXPECT_EQ(count("select count(*) from ShipDesign"), designs);
    RaceCopyDesign asOthers{test::playerOf(other), *id, RaceId(other), {}};
    EXPECT_EQ(run(asOthers).refusal, kRaceCopyReferee);
    EXPECT_EQ(count("select count(*) from ShipDesign"), designs);

    RaceCopyDesign asReferee{test::spaceMaster(), *id, RaceId(other), {}};
    ASSERT_TRUE(run(asReferee).done);
    EXPECT_EQ(loadDesign(asReferee.made, cat)->name, "Alpha");
    EXPECT_EQ(count("select RaceID from ShipDesign where ShipDesignID = ?", {asReferee.made}), other);
}

TEST_F(RecordsTest, ClassCopyPrefixesItsNamesButLeavesAMissingNameAndTypeMissing) {
    WorkingDesign d = destroyer("Alpha");
    auto id = save(d);
    const long named = addClass(*id, "Alpha");
    const long bare = addClass(*id, "Beta");
    db().execute("update ShipClass set NameAndType = 'ALPHA class DD', NameTypeID = 3 where ShipClassID = ?", {named});
    ShipClassId a, b;
    runAction("CopyClass", [&] {
        a = CopyClass(ShipClassId(named), ShipDesignId(*id));
        b = CopyClass(ShipClassId(bare), ShipDesignId(*id));
    });
    auto text = [&](const char* column, ShipClassId c) {
        return db().scalar(std::string("select ") + column + " from ShipClass where ShipClassID = ?", {c});
    };
    EXPECT_EQ(text("ClassName", a).toText(), "Copy of Alpha");
    EXPECT_EQ(text("NameAndType", a).toText(), "Copy of ALPHA class DD");
    EXPECT_EQ(text("NameTypeID", a).toLong(), 0);
    EXPECT_EQ(text("MagazineCapacitySF", a).toLong(), 30);
    // Without a name and type the copy has none either, not "Copy of ".
    EXPECT_EQ(text("NameAndType", b).toTextOr(""), "");
    EXPECT_EQ(text("ClassName", b).toText(), "Copy of Beta");
}

TEST_F(RecordsTest, DeleteTakesEverythingThatHangsOnTheDesign) {
    WorkingDesign d = destroyer("Alpha");
    auto id = save(d);
    insert("DesignCompOrder", {{"ShipDesignID", *id}, {"TechSystemID", 26}, {"NumberOfSystems", 4}});
    long cls = addClass(*id, "Alpha");
    long ship = insert("Ship", {{"ShipClassID", cls}});
    long row = count("select DesignCompOrderID from DesignCompOrder where ShipDesignID = ?", {*id});
    insert("DamagedDesignComp", {{"ShipID", ship}, {"DesignCompOrderID", row}, {"NumberDamaged", 1}});

    // A yard task building one of its classes keeps it.
    const long task = insert("ShipyardTask", {{"ClassID", cls}});
    DeleteDesign del{test::spaceMaster(), *id};
    EXPECT_EQ(run(del).refusal, "Cannot delete this design as there are related Shipyard Tasks");
    EXPECT_EQ(count("select count(*) from ShipDesign"), 1);
    db().execute("delete from ShipyardTask where TaskID = ?", {task});

    EXPECT_TRUE(run(del).done);
    for (const char* table : {"ShipDesign", "ShipComponent", "DesignCompOrder", "ShipClass", "Ship", "DamagedDesignComp"})
        EXPECT_EQ(count(std::string("select count(*) from ") + table), 0) << table;
    EXPECT_EQ(run(del).refusal, "The design is gone");

    EXPECT_EQ(entryAfterDelete(0, 3), 0);
    EXPECT_EQ(entryAfterDelete(2, 3), 1);
    EXPECT_EQ(entryAfterDelete(0, 0), -1);
}

}  // namespace
