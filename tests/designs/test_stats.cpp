// Design statistics and limits over real designs from the rules data.
#include "design_fixture.h"

using namespace vt;

namespace {

class StatsTest : public test::DesignTest {};

struct StatsCase {
    const char* what;
    int32_t type, hull;
    std::map<int32_t, int32_t> parts;
    const char *cost, *spaces, *milCost, *milSpaces, *maint, *htk, *tl, *speed, *tm, *ls, *maxSpeed, *engMP;
    int32_t quarters, holds, hangarBays;
    const char* xo;  // the XO box after the limits
};

TEST_F(StatsTest, FiguresOfRealDesigns) {
    const StatsCase cases[] = {
        // Destroyer: 6 drives, 2 lasers, bridge, 2 compact quarters, stores, 4 armour.
        {"warship", 1, 15, {{22, 6}, {124, 2}, {15, 1}, {8, 2}, {4, 1}, {26, 4}},
         " 55", " 18", "30", " 14", " 2.7", "17", "1", "6", "2", "100", "6", "1", 1, 0, 0, "0"},
        // Freighter: 5 commercial drives, 20 holds, bridge, compact quarters (tripled), 2 lasers.
        {"freighter", 2, 2, {{19, 5}, {3, 20}, {15, 1}, {8, 1}, {124, 2}},
         " 65", " 36", "12", " 4", " 1.3", "30", "1", "3", "3", "150", "3", "1.5", 0, 19, 0, "0"},
        // Outpost: 4 launchers, 2 magazines, stores, 2 compact quarters; no engines.
        {"base", 3, 7, {{110, 4}, {11, 2}, {4, 1}, {8, 2}},
         " 34.2", " 9", "24", " 6", " 1", "9", "1", "0", "6", "100", "N/A", "0", 1, 0, 0, "0"},
        // PDC: armour costs nothing there, hangar bays cost double, life support adds the spaces.
        {"pdc", 6, 11, {{26, 10}, {124, 4}, {93, 2}, {7, 2}, {4, 1}},
         " 44.8", " 23", "32", " 20", " 0.9", "19", "2", "0", "6", "123", "N/A", "0", 1, 0, 2, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesignStats s = stats(design(c.type, c.hull, c.parts));
        EXPECT_EQ(s.txtCost, c.cost);
        EXPECT_EQ(s.txtSpaces, c.spaces);
        EXPECT_EQ(s.txtMilitaryCost, c.milCost);
        EXPECT_EQ(s.txtMilitarySpaces, c.milSpaces);
        EXPECT_EQ(s.txtMaint, c.maint);
        EXPECT_EQ(s.txtHTK, c.htk);
        EXPECT_EQ(s.txtTL, c.tl);
        EXPECT_EQ(s.txtSpeed, c.speed);
        EXPECT_EQ(s.txtTM, c.tm);
        EXPECT_EQ(s.txtLS, c.ls);
        EXPECT_EQ(s.txtMaxSpeed, c.maxSpeed);
        EXPECT_EQ(s.txtEngMP, c.engMP);
        EXPECT_EQ(s.nAvailableQuarters, c.quarters);
        EXPECT_EQ(s.nAvailableHolds, c.holds);
        EXPECT_EQ(s.nHangarBays, c.hangarBays);
        EXPECT_EQ(s.xoText, c.xo);
        EXPECT_TRUE(s.warnings.empty());
        EXPECT_EQ(s.list.size(), c.parts.size());
    }
}

TEST_F(StatsTest, ListEntriesFollowTechLevelThenName) {
    DesignStats s = stats(design(1, 15, {{124, 10}, {22, 9}}));
    ASSERT_EQ(s.list.size(), 2u);
    EXPECT_EQ(s.list[0].first, " 9x   Military Drive");
    EXPECT_EQ(s.list[0].second, 22);
    EXPECT_EQ(s.list[1].first, " 10x Laser");
}

TEST_F(StatsTest, EmptyDesignWithModifications) {
    WorkingDesign d = design(1, 15, {});
    d.mods.IT2 = true;
    d.mods.AM3 = true;
    DesignStats s = stats(d);
    EXPECT_TRUE(s.list.empty());
    EXPECT_EQ(s.txtSpaces, " 1");  // the tuner's minimum space
    EXPECT_EQ(s.txtHTK, "1");
    EXPECT_EQ(s.txtSpeed, "1");
    EXPECT_EQ(s.txtTM, "1");  // 2 - 3, raised to 1
    EXPECT_EQ(s.txtTL, "14");
}

TEST_F(StatsTest, AtmosphericCapabilityAddsAQuarterOfTheHullCost) {
    // The destroyer of the real designs: 18 spaces at 1 MCr of hull each.
    WorkingDesign d = design(1, 15, {{22, 6}, {124, 2}, {15, 1}, {8, 2}, {4, 1}, {26, 4}});
    d.mods.AC = true;
    DesignStats s = stats(d);
    EXPECT_EQ(s.txtCost, " 59.5");  // 55 + 18 x 1 x 0.25
    EXPECT_EQ(s.txtMilitaryCost, "30");
    EXPECT_EQ(s.txtSpaces, " 18");
}

TEST_F(StatsTest, CloakSpacesFollowTheTotal) {
    // Cargo holds on a bulk freighter hull give any total; the cloak's spaces come on top.
    const std::pair<int32_t, const char*> cases[] = {{50, " 53"}, {51, " 55"}, {150, " 154"}, {151, " 156"}};
    for (auto [holds, spaces] : cases) {
        WorkingDesign d = design(2, 25, {{3, holds}});
        d.mods.Cloak = true;
        EXPECT_EQ(stats(d, {false, true}).txtSpaces, spaces) << holds;
    }
}

TEST_F(StatsTest, TunerSpacesAndSpeed) {
    prices.IT2Factor = 0.25f;
    WorkingDesign d = design(1, 22, {{22, 10}});  // battleship, 10 drive spaces: 2.5 spaces a tuner
    d.mods.IT3 = true;
    DesignStats s = stats(d);
    EXPECT_EQ(s.txtSpaces, " 13");
    EXPECT_EQ(s.txtSpeed, "3");  // 10 / 5 per point, +1 for the tuner
}

TEST_F(StatsTest, ScienceInstrumentsRaiseTheRate) {
    DesignStats low = stats(design(1, 15, {{24, 1}}));  // warship rate 0.05
    EXPECT_FLOAT_EQ(low.maintenanceRate, 0.15f);
    WorkingDesign d = design(1, 15, {{124, 1}});
    auto notice = addComponent(d, cat, TechSystemId(24), 1, 0.05f);
    ASSERT_TRUE(notice);
    EXPECT_EQ(*notice, "Adding Science Instruments increases the maintenance of this unit to 15%");
    EXPECT_FALSE(addComponent(d, cat, TechSystemId(24), 1, 0.15f));
    EXPECT_EQ(d.number(24), 2);
}

TEST_F(StatsTest, EqualEngineCountsKeepTheMilitaryKind) {
    DesignStats s = stats(design(2, 27, {{22, 2}, {19, 2}}));  // fast freighter
    EXPECT_EQ(s.txtMaxSpeed, "5");
    EXPECT_EQ(s.txtEngMP, "1");
    EXPECT_EQ(s.txtSpeed, "2");
}

TEST_F(StatsTest, BasesHaveNoSpeedButATuner) {
    WorkingDesign d = design(4, 14, {{22, 4}});
    EXPECT_EQ(stats(d).txtSpeed, "0");
    d.mods.IT2 = true;
    EXPECT_EQ(stats(d).txtSpeed, "1");
}

struct LimitCase {
    const char* what;
    int32_t holds;  // cargo holds on a base hull: 1 space each
    const char *xo, *xog;
    bool alwaysMax;
    const char *xoAfter, *xogAfter, *lblXO, *lblXOG;
};

TEST_F(StatsTest, RackLimits) {
    // Base type: 10 spaces an XO rack, 30 an XOg rack.
    const LimitCase cases[] = {
        {"within", 100, "3", "2", false, "3", "2", "XO Racks (Max  4)", "XOg Racks (Max  3)"},
        {"xo cut", 100, "20", "3", false, "1", "3", "XO Racks (Max  1)", "XOg Racks (Max  3)"},
        {"xog cut", 100, "0", "12", false, "0", "3", "XO Racks (Max  1)", "XOg Racks (Max  3)"},
        {"always max", 100, "2", "0", true, "10", "0", "XO Racks (Max  10)", "XOg Racks (Max  3)"},
        {"text is no number", 100, "abc", "", false, "abc", "", "XO Racks (Max  10)", "XOg Racks (Max  3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkingDesign d = design(3, 10, {{3, c.holds}});
        d.xoText = c.xo;
        d.xogText = c.xog;
        DesignStats s = stats(d, {c.alwaysMax, true});
        EXPECT_EQ(s.xoText, c.xoAfter);
        EXPECT_EQ(s.xogText, c.xogAfter);
        EXPECT_EQ(s.lblXO, c.lblXO);
        EXPECT_EQ(s.lblXOG, c.lblXOG);
    }
}

TEST_F(StatsTest, SpaceStationRacksComeFromMilitarySpaces) {
    WorkingDesign d = design(4, 14, {{3, 60}});
    d.xoText = "3";
    DesignStats s = stats(d, {false, true});
    EXPECT_EQ(s.xoMax, 0);
    EXPECT_EQ(s.xoText, "0");
}

TEST_F(StatsTest, Warnings) {
    struct Case {
        const char* what;
        int32_t type, hull;
        std::map<int32_t, int32_t> parts;
        std::vector<std::string> expected;
    } cases[] = {
        {"hull exactly full", 1, 3, {{26, 12}}, {}},
        {"hull over", 1, 3, {{26, 13}}, {kHullWarning}},
        // Freighter: at most a quarter military; 4 lasers are 8 of 32 spaces.
        {"military at the limit", 2, 2, {{124, 4}, {3, 24}}, {}},
        {"military over", 2, 2, {{124, 4}, {3, 23}}, {militaryWarning(0.25f)}},
        // A yard base far beyond its hull: maintenance above 500 with one 500-point hold.
        {"hold short", 3, 10, {{46, 835}, {3, 1}}, {kHoldWarning, kHullWarning}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stats(design(c.type, c.hull, c.parts)).warnings, c.expected);
        EXPECT_TRUE(stats(design(c.type, c.hull, c.parts), {false, true}).warnings.empty());
    }
    EXPECT_EQ(militaryWarning(0.25f),
              "Maximum proportion of ship devoted to military systems has been exceeded. Please reduce number of "
              "systems  to  25% of total hull or choose a different hull");
}

TEST_F(StatsTest, LifeSupportOfAFreighter) {
    // One passenger module (NoteID 8, 150 a unit) is tripled on freighters.
    DesignStats s = stats(design(2, 26, {{16, 1}}));
    EXPECT_EQ(s.txtLS, "450");
    // Crew quarters without life support: nothing survives the cap.
    EXPECT_EQ(stats(design(1, 15, {{7, 4}})).txtLS, "0");
}

TEST_F(StatsTest, JEngineMarksAddTheirCharges) {
    // No rules row carries the marks; a catalogue of our own shows the rule.
    auto rows = cat.rows();
    TechSystemRow je1{}, je3{};
    je1.TechSystemID = TechSystemId(9001), je1.Name = "Mark One", je1.NoteID = noteId(NoteKind::JumpEngineGrade1);
    je3.TechSystemID = TechSystemId(9003), je3.Name = "Mark Three", je3.NoteID = noteId(NoteKind::JumpEngineGrade3);
    rows.push_back(je1);
    rows.push_back(je3);
    cat = TechCatalogue(rows);
    WorkingDesign d = design(1, 22, {{169, 10}, {9001, 1}, {9003, 1}});  // 10 jump drives: 60 cost
    DesignStats s = stats(d, {false, true});
    EXPECT_EQ(s.sJEngineCode, "Je3");
    // 60 drives + 10 hull spaces + 0.5 x 60 + 1.5 x 60
    EXPECT_EQ(s.txtCost, " 190");
    EXPECT_EQ(s.txtTM, "6");  // 5 on the battleship, +1 for the J kind
}

}  // namespace
