// List and combo fillers: the entries and selection they produce, the systems a race lives in,
// bad names, and the Qt controls filled from them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>

#include "core/action.h"
#include "core/fillers.h"
#include "core/ui/fillers.h"
#include "support/fixture.h"

using namespace vt;

namespace {

class FillersTest : public test::DbTest {
protected:
    static int32_t id(long long v) { return static_cast<int32_t>(v); }
    std::vector<std::pair<std::string, int32_t>> pairs(const std::vector<FillItem>& items) {
        std::vector<std::pair<std::string, int32_t>> out;
        for (const auto& i : items) out.emplace_back(i.text, i.itemData);
        return out;
    }
    using Pairs = std::vector<std::pair<std::string, int32_t>>;
};

TEST_F(FillersTest, ComboFillerFiltersOrdersAndSelects) {
    withoutNativeRaces();
    int32_t b = id(insert("Race", {{"GameID", 1}, {"RaceTitle", "beta"}}));
    int32_t a = id(insert("Race", {{"GameID", 1}, {"RaceTitle", "Alpha"}}));
    int32_t other = id(insert("Race", {{"GameID", 2}, {"RaceTitle", "Gamma"}}));
    int32_t blank = id(insert("Race", {{"GameID", 3}, {"RaceTitle", Variant::null()}}));

    FillResult r = ComboFiller("Race", "RaceTitle", "RaceTitle", "GameID", 1);
    EXPECT_EQ(pairs(r.items), (Pairs{{"Alpha", a}, {"beta", b}}));
    EXPECT_EQ(r.selected, -1);  // no "None": nothing selected

    r = ComboFiller("Race", "RaceTitle", "RaceTitle desc", "", 1, true);  // no filter field: value ignored
    EXPECT_EQ(pairs(r.items), (Pairs{{"None", 0}, {"Gamma", other}, {"beta", b}, {"Alpha", a}, {"", blank}}));
    EXPECT_EQ(r.selected, 0);

    r = ComboFiller("Fleet", "FleetName", "", "", 0, true);  // empty table
    EXPECT_EQ(pairs(r.items), (Pairs{{"None", 0}}));
    EXPECT_EQ(r.selected, 0);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(FillersTest, ListFillerWithANamedIdentifierColumn) {
    int32_t race = id(insert("Race", {{"RaceTitle", "Surveyors"}}));
    insert("RaceSysSurvey", {{"RaceID", race}, {"SystemID", 31}, {"Name", "Ost"}});
    insert("RaceSysSurvey", {{"RaceID", race}, {"SystemID", 12}, {"Name", "Brann"}});
    insert("RaceSysSurvey", {{"RaceID", race + 1}, {"SystemID", 12}, {"Name", "Elsewhere"}});
    EXPECT_EQ(pairs(ListFiller("RaceSysSurvey", "Name", "Name", "RaceID", race, "SystemID")),
              (Pairs{{"Brann", 12}, {"Ost", 31}}));
}

TEST_F(FillersTest, DataListSelectsTheGivenIdentifierOrNothing) {
    int32_t a = id(insert("Fleet", {{"FleetName", "First"}}));
    int32_t b = id(insert("Fleet", {{"FleetName", "Second"}}));
    FillResult r = ComboFillerDataList("Fleet", "FleetName", b);
    EXPECT_EQ(pairs(r.items), (Pairs{{"First", a}, {"Second", b}}));
    EXPECT_EQ(r.selected, 1);
    EXPECT_EQ(ComboFillerDataList("Fleet", "FleetName", b + 100).selected, -1);
}

TEST_F(FillersTest, SystemsWhereTheRaceLivesOnAPlanetOnceEach) {
    int32_t us = id(insert("Race", {{"RaceTitle", "Settlers"}}));
    int32_t them = id(insert("Race", {{"RaceTitle", "Neighbours"}}));
    auto system = [&](const char* ourName) {
        int32_t s = id(insert("System", {{"GameID", 1}}));
        if (ourName) insert("RaceSysSurvey", {{"RaceID", us}, {"SystemID", s}, {"Name", ourName}});
        insert("RaceSysSurvey", {{"RaceID", them}, {"SystemID", s}, {"Name", "Their name"}});
        return s;
    };
    auto planet = [&](int32_t sys, int32_t race1, int32_t race2) {
        int32_t star = id(insert("Star", {{"SystemID", sys}}));
        return id(insert("Planet", {{"StarID", star}, {"RaceID", race1}, {"RaceID2", race2}}));
    };
    int32_t zeta = system("Zeta"), home = system("Home"), moonOnly = system("Moonrise"), theirs = system("Theirs");
    int32_t shared = system("Accord");
    planet(zeta, us, 0);
    planet(home, us, 0);
    planet(home, us, 0);          // a second world in the same system
    planet(home, 0, us);
    int32_t barren = planet(moonOnly, 0, 0);
    insert("Moon", {{"PlanetID", barren}, {"RaceID", us}});
    planet(theirs, them, 0);
    planet(shared, them, us);     // our second population slot counts

    FillResult r = FillSystemCombo(RaceId(us), true);
    EXPECT_EQ(pairs(r.items), (Pairs{{"Accord", shared}, {"Home", home}, {"Zeta", zeta}}));
    EXPECT_EQ(r.selected, 0);
    EXPECT_EQ(FillSystemCombo(RaceId(us), false).selected, -1);
    EXPECT_EQ(FillSystemCombo(RaceId(them + 100), true).selected, -1);  // nothing to select
}

TEST_F(FillersTest, WrongNamesStopWithTheFillersErrorBox) {
    struct Case {
        const char* title;
        std::function<void()> call;
    } cases[] = {
        {"Error in ComboFiller", [] { ComboFiller("NoTable", "Name"); }},
        {"Error in ComboFiller", [] { ComboFiller("Race", "RaceTitle", "RaceTitle; delete from Race"); }},
        {"Error in ListFiller", [] { ListFiller("Race", "NoColumn"); }},
        {"Error in ListFiller", [] { ListFiller("Race", "RaceTitle", "", "NoColumn", 1); }},
        {"Error in ComboFillerDataList", [] { ComboFillerDataList("Race", "Nope", 1); }},
    };
    for (auto& c : cases) {
        dlg.clear();
        EXPECT_FALSE(runAction("Form_Load", c.call)) << c.title;
        ASSERT_EQ(dlg.shown.size(), 1u);
        EXPECT_EQ(dlg.shown[0].title, c.title);
    }
}

TEST_F(FillersTest, QtControlsCarryIdentifiersAndSignalOnlyTheSelection) {
    int32_t a = id(insert("Fleet", {{"FleetName", "Aegis"}}));
    int32_t b = id(insert("Fleet", {{"FleetName", "Bulwark"}}));
    QComboBox combo;
    combo.addItem("stale");
    QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);

    ui::ComboFiller(&combo, "Fleet", "FleetName", "FleetName");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.itemText(1), "Bulwark");
    EXPECT_EQ(combo.itemData(1, Qt::UserRole).toInt(), b);
    EXPECT_EQ(ui::selectedItemData(&combo), 0);
    EXPECT_EQ(changed.count(), 0);

    ui::ComboFiller(&combo, "Fleet", "FleetName", "FleetName", "", 0, true);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), "None");
    EXPECT_EQ(changed.count(), 1);

    ui::ComboFillerDataList(&combo, "Fleet", "FleetName", a);
    EXPECT_EQ(combo.currentText(), "Aegis");
    EXPECT_EQ(ui::selectedItemData(&combo), a);

    QListWidget list;
    ui::ListFiller(&list, "Fleet", "FleetName", "FleetName desc");
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), "Bulwark");
    EXPECT_EQ(list.item(0)->data(Qt::UserRole).toInt(), b);
    EXPECT_EQ(list.currentRow(), -1);

    // A failed fill leaves the control empty and lets the error stop the action.
    EXPECT_FALSE(runAction("Form_Load", [&] { ui::ComboFiller(&combo, "Fleet", "NoColumn"); }));
    EXPECT_EQ(combo.count(), 0);
}

}  // namespace
