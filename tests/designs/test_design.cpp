// The design in progress: steps, basics, modification groups, the tech list and category purge.
#include "design_fixture.h"

using namespace vt;

namespace {

class DesignValueTest : public test::DesignTest {};

TEST_F(DesignValueTest, AddAndRemoveBySteps) {
    struct Case {
        int32_t start;
        bool add, x10, x100;
        int32_t after;
    } cases[] = {
        {3, true, false, false, 4}, {3, true, true, false, 13}, {3, true, true, true, 103},
        {25, false, true, false, 15}, {10, false, true, false, 0}, {7, false, true, false, 0},
        {150, false, false, true, 50}, {40, false, false, true, 0}, {1, false, false, false, 0},
        {0, false, false, false, 0},
    };
    for (const auto& c : cases) {
        WorkingDesign d = design(1, 15, {{124, c.start}});
        if (c.add)
            addComponent(d, cat, TechSystemId(124), stepFor(c.x10, c.x100), 0.05f);
        else
            removeComponent(d, TechSystemId(124), stepFor(c.x10, c.x100));
        EXPECT_EQ(d.number(124), c.after) << c.start << (c.add ? " +" : " -") << stepFor(c.x10, c.x100);
        EXPECT_EQ(d.numbers.count(124), c.after > 0 ? 1u : 0u);
    }
    WorkingDesign d = design(1, 15, {});
    addComponent(d, cat, TechSystemId(99999), 1, 0.05f);  // no such tech system
    EXPECT_TRUE(d.numbers.empty());
}

TEST_F(DesignValueTest, ModificationGroups) {
    Modifications m;
    clickModification(m, ModBox::AM, true);
    clickModification(m, ModBox::AM3, true);
    EXPECT_FALSE(m.AM);
    EXPECT_TRUE(m.AM3);
    clickModification(m, ModBox::IT2, true);
    clickModification(m, ModBox::IT4, true);
    clickModification(m, ModBox::IT3, true);
    EXPECT_TRUE(m.IT3 && !m.IT2 && !m.IT4 && m.AM3);
    clickModification(m, ModBox::IT3, false);
    EXPECT_FALSE(m.IT2 || m.IT3 || m.IT4);
    clickModification(m, ModBox::Cloak, true);
    EXPECT_TRUE(m.Cloak && m.AM3);
}

TEST_F(DesignValueTest, AddBasicsFromTheHull) {
    HullTypeRow h;
    h.EngineTypeID = 22, h.MaxEngines = 6, h.HoldType = 1, h.HullSpaces = 30;
    struct Case {
        int32_t qType;
        int32_t quarters, lifeSupport, compact;
    } cases[] = {{-1, 12, 0, 1}, {0, 12, 0, 2}, {1, 1, 1, 0}, {5, 5, 1, 0}, {6, 6, 2, 0}, {10, 10, 2, 0},
                 {11, 11, 3, 0}, {3, 3, 1, 0}, {-2, 12, 0, 0}};
    for (const auto& c : cases) {
        WorkingDesign d = design(1, 15, {{7, 12}, {124, 2}});
        h.QType = c.qType;
        addBasics(d, cat, h);
        EXPECT_EQ(d.number(7), c.quarters) << c.qType;
        EXPECT_EQ(d.number(10), c.lifeSupport) << c.qType;
        EXPECT_EQ(d.number(8), c.compact) << c.qType;
        EXPECT_EQ(d.number(22), 6);
        EXPECT_EQ(d.number(4), 1);
        EXPECT_EQ(d.number(3), 0);
        EXPECT_EQ(d.number(15), 0);  // 30 spaces: no bridge
        EXPECT_EQ(d.number(124), 2);
        WorkingDesign twice = d;
        addBasics(twice, cat, h);
        EXPECT_EQ(twice.numbers, d.numbers);
    }
    h.HullSpaces = 31, h.HoldType = 0, h.MaxEngines = 0, h.QType = -1;
    WorkingDesign d = design(1, 15, {{22, 4}});
    addBasics(d, cat, h);
    EXPECT_EQ(d.number(15), 1);
    EXPECT_EQ(d.number(3), 1);
    EXPECT_EQ(d.number(22), 0);
}

TEST_F(DesignValueTest, CategoryPurge) {
    WorkingDesign d = design(3, 7, {{22, 4}, {124, 2}, {19, 1}});
    purgeForCategory(d, cat, 0);  // a base takes no drives
    EXPECT_EQ(d.numbers, (std::map<int32_t, int32_t>{{124, 2}}));
}

TEST_F(DesignValueTest, TechList) {
    TechListOptions o;
    o.raceID = raceId();
    o.category = 1;
    auto ids = [&](const TechListOptions& opts) {
        std::vector<int32_t> out;
        auto rows = techList(opts);
        for (const auto& r : *rows) out.push_back(r.TechSystemID.value());
        return out;
    };
    auto has = [](const std::vector<int32_t>& v, int32_t id) { return std::find(v.begin(), v.end(), id) != v.end(); };
    auto all = ids(o);
    EXPECT_TRUE(has(all, 22));
    EXPECT_FALSE(has(all, 190));  // Dorvess tech
    EXPECT_FALSE(has(all, 191));  // KZR tech
    EXPECT_FALSE(has(all, 46));   // not on ships
    o.allowDorvess = true, o.kzr = true;
    all = ids(o);
    EXPECT_TRUE(has(all, 190) && has(all, 191));
    EXPECT_FALSE(has(all, 192));  // pre-KZR
    auto rows = *techList(o);
    auto cargo = std::find_if(rows.begin(), rows.end(), [](auto& r) { return r.TechSystemID == TechSystemId(3); });
    ASSERT_NE(cargo, rows.end());
    EXPECT_EQ(cargo->cells[2], "IND2");
    EXPECT_EQ(cargo->cells[5], "No");

    // Only what the race possesses, and tech-level-limited systems up to its level.
    db().execute("delete from RaceTech where TechID in (124, 22)");
    db().execute("update Race set TechLevel = 3 where RaceID = ?", {raceID});
    o.category = 0;
    all = ids(o);
    EXPECT_FALSE(has(all, 124));
    o.category = 1;
    all = ids(o);
    EXPECT_FALSE(has(all, 22));
    o.defaultRaceOnly = false;
    EXPECT_TRUE(has(ids(o), 22));

    o.levelFilter = TechLevelFilter::Max;
    o.level = 0;
    std::string refusal;
    EXPECT_FALSE(techList(o, &refusal));
    EXPECT_EQ(refusal, "Please enter a maximum tech level");
    o.level = 1;
    auto upToOne = techList(o);
    for (const auto& r : *upToOne) EXPECT_TRUE(r.cells[2] == "IND2" || r.cells[2] == "1") << r.cells[0];
    o.levelFilter = TechLevelFilter::Single;
    o.level = 0;
    EXPECT_FALSE(techList(o, &refusal));
    EXPECT_EQ(refusal, "Please enter a tech level to view");
}

TEST_F(DesignValueTest, ModificationAccessFollowsTheRacesTech) {
    ModificationAccess all = modificationAccess(raceId());
    EXPECT_TRUE(all.AC && all.AM && all.AM3 && all.Cloak && all.IT4 && all.XO && all.ArmXO);
    db().execute("delete from RaceTech where TechID in (34, 436)");
    ModificationAccess some = modificationAccess(raceId());
    EXPECT_FALSE(some.XO || some.Cloak);
    EXPECT_TRUE(some.IT2);
    EXPECT_FALSE(modificationAccess(RaceId()).AC);
}

}  // namespace
