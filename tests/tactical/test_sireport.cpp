// The system items report: item kinds of a race, counts per system, sorting and the refusals.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTableView>

#include "core/errors.h"
#include "support.h"
#include "support/access.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "tactical/sireport.h"
#include "tactical/ui/frmSIReport.h"

namespace vt::test {
namespace {

using namespace tactical;

class SIReportTest : public TacticalTest {
protected:
    void SetUp() override {
        TacticalTest::SetUp();
        // Race a knows DSB-Xr (62) and minefields (86); it holds buoys in Alpha and Gamma.
        insert("RaceTech", {{"RaceID", a}, {"TechID", 62}});
        insert("RaceTech", {{"RaceID", a}, {"TechID", 86}});
        sys2 = insert("System", {{"GameID", g}, {"SystemNumber", 2}});
        sys3 = insert("System", {{"GameID", g}, {"SystemNumber", 3}});
        insert("RaceSysSurvey", {{"RaceID", a}, {"SystemID", sys2}, {"Name", "Gamma"}});
        insert("SystemItem", {{"RaceID", a}, {"SystemID", sys}, {"ExpendID", 7}, {"NumExpend", 4}});
        insert("SystemItem", {{"RaceID", a}, {"SystemID", sys2}, {"ExpendID", 7}, {"NumExpend", 9}});
        insert("SystemItem", {{"RaceID", a}, {"SystemID", sys2}, {"ExpendID", 8}, {"NumExpend", 30}});
        insert("SystemItem", {{"RaceID", a}, {"SystemID", sys3}, {"ExpendID", 7}, {"NumExpend", 5}});  // unknown system
    }
    long long sys2 = 0, sys3 = 0;
};

TEST_F(SIReportTest, CountsPerKnownSystemInTheKindsAsked) {
    const auto kinds = itemKinds(playerOf(a), raceA());
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].TechSystemID, TechSystemId(62));
    EXPECT_TRUE(itemKinds(spaceMaster(), raceB()).empty());
    const auto rows = itemReport(playerOf(a), raceA(), {TechSystemId(86), TechSystemId(62)});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, "Alpha");
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"", "4"}));
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"30", "9"}));
    EXPECT_EQ(itemReport(playerOf(a), raceA(), {TechSystemId(86)}).size(), 1u);  // Alpha holds no mines
}

TEST_F(SIReportTest, AnotherRaceAsksItsPasswordAndAMissingRaceIsRefused) {
    setLoggedOnRace(RaceId(a));
    EXPECT_TRUE(askRaceAccess(RaceId(static_cast<int32_t>(a))).covers(RaceId(static_cast<int32_t>(a))));
    dlg.passwords.push_back("wrong");
    EXPECT_FALSE(askRaceAccess(RaceId(static_cast<int32_t>(b))).covers(RaceId(static_cast<int32_t>(b))));
    ASSERT_TRUE(dlg.passwords.empty());
    dlg.passwords.push_back("unused");
    EXPECT_FALSE(askRaceAccess(RaceId(99999)));
    EXPECT_EQ(dlg.passwords.size(), 1u);  // refused without asking
    // The Space Master sees a race that is not there as holding nothing.
    EXPECT_TRUE(itemKinds(spaceMaster(), RaceId(99999)).empty());
    // Another race's player is refused.
    const RaceAccess other = playerOf(b);
    EXPECT_THROW(itemKinds(other, raceA()), VtError);
}

TEST_F(SIReportTest, WindowListsKindsSearchesAndSorts) {
    setLoggedOnRace(RaceId(a));
    ui::frmSIReport w;
    ASSERT_EQ(w.kindBoxes().size(), 2u);
    click(w, "cmdSearch");
    EXPECT_EQ(dlg.lastMessage(), kNoItemsTicked);
    for (QCheckBox* box : w.kindBoxes()) box->setChecked(true);
    click(w, "cmdSearch");
    auto* grid = child<QTableView>(w, "grdStats");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->columnCount(), 3);
    w.sortBy(1);  // counts: largest first
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "Gamma");
    w.sortBy(0);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "Alpha");
    w.sortBy(0);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "Gamma");
}

// The one race chooser: a refused race says why and leaves the race shown, and its kinds, in place.
TEST_F(SIReportTest, ARefusedRaceLeavesTheRaceShownAndItsKinds) {
    setLoggedOnRace(RaceId(a));
    ui::frmSIReport w;
    auto* races = child<QComboBox>(w, "cboRace");
    const QString shown = races->currentText();
    const auto showing = [&] { return std::count_if(w.kindBoxes().begin(), w.kindBoxes().end(), [](QCheckBox* b) { return !b->isHidden(); }); };
    ASSERT_EQ(showing(), 2);
    dlg.passwords.push_back("wrong");
    const int other = races->findData(static_cast<int>(b));
    ASSERT_GE(other, 0);
    emit races->activated(other);
    EXPECT_TRUE(dlg.passwords.empty());
    EXPECT_EQ(dlg.lastMessage(), kNotAuthorisedItemReport);
    EXPECT_EQ(races->currentText(), shown);
    EXPECT_EQ(showing(), 2);
}

}  // namespace
}  // namespace vt::test
