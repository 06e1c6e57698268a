// The system summary: the names and survey states under which the chosen races know each system,
// the Matches filter, ticking races and the refusals.
#include <QCheckBox>
#include <QListView>
#include <QPushButton>
#include <QTableView>

#include "messages/summary.h"
#include "messages/ui/frmSummary.h"
#include "support.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "support/access.h"

namespace vt::test {
namespace {

using namespace summary;

class SummaryTest : public MessagesTest {
protected:
    void SetUp() override {
        MessagesTest::SetUp();
        db().execute("update Race set SystemSummary = 1, RaceName = substr(RaceTitle, 1, instr(RaceTitle, ' ') - 1)");
        // System 1 known to a (detailed, rough both full) and b (199 detailed, 150 rough); 2 only to a
        // under an empty name; 3 to nobody; 4 has no type row and never shows.
        s1 = build::system(db(), g).number(1).type(4)
                 .surveyedBy(a, "Sol", {{"DetailedPoints", 200}, {"RoughPoints", 200}})
                 .surveyedBy(b, "Home", {{"DetailedPoints", 199}, {"RoughPoints", 150}})
                 .insert().id;
        build::system(db(), g).number(2).type(3).surveyedBy(a, "", {{"RoughPoints", 200}}).insert();
        build::system(db(), g).number(3).type(1).insert();
        build::system(db(), g).number(4).type(99).surveyedBy(a, "Lost").surveyedBy(b, "Lost").insert();
    }
    long long s1 = 0;
};

// Each column's name and survey text of a row, for comparing whole rows.
std::vector<std::string> columnNames(const Summary& s, std::size_t row) {
    std::vector<std::string> out;
    for (std::size_t k = 0; k < s.raceNames.size(); ++k) out.push_back(s.rows[row].name(k));
    return out;
}
std::vector<std::string> columnSurveys(const Summary& s, std::size_t row) {
    std::vector<std::string> out;
    for (std::size_t k = 0; k < s.raceNames.size(); ++k) out.push_back(s.rows[row].survey(k));
    return out;
}

TEST_F(SummaryTest, NamesSurveysAndKnownByCountsFollowTheChosenRaces) {
    const Summary s = systemSummary(true);
    EXPECT_EQ(s.refusal, "");
    ASSERT_EQ(s.raceNames.size(), 3u);  // c knows nothing yet still has its columns
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.rows[0].SystemNumber, 1);
    EXPECT_EQ(s.rows[0].SystemType, "Single Star");
    EXPECT_EQ(columnNames(s, 0), (std::vector<std::string>{"Sol", "Home", ""}));
    EXPECT_EQ(columnSurveys(s, 0), (std::vector<std::string>{"Detailed Survey", "No Survey", ""}));
    EXPECT_EQ(s.rows[0].knownBy(), 2);
    EXPECT_EQ(s.rows[1].name(0), "");  // an empty stored name still counts as known
    EXPECT_EQ(s.rows[1].survey(0), "Rough Survey");
    EXPECT_EQ(s.rows[1].knownBy(), 1);
    EXPECT_EQ(s.rows[2].knownBy(), 0);
    EXPECT_TRUE(knownByMany(s.rows[0]));
    EXPECT_FALSE(knownByMany(s.rows[1]));
    const Summary plain = systemSummary(false);
    EXPECT_EQ(columnNames(plain, 0), columnNames(s, 0));
    EXPECT_EQ(columnSurveys(plain, 0), (std::vector<std::string>{"", "", ""}));
}

TEST_F(SummaryTest, NamesStayWithTheirSystemsWhenNumbersAndIdsDisagree) {
    // The systems made last get the lowest number and a second number 2 (of a type that sorts
    // before system 2's), and system 1 the highest, so that the rows' order by number differs
    // from the ids' order; system 4, which never shows, lies between. Equal numbers go by id.
    build::system(db(), g).number(0).type(1).surveyedBy(b, "Late", {{"DetailedPoints", 200}}).surveyedBy(c, "Far").insert();
    build::system(db(), g).number(2).type(1).surveyedBy(c, "Twin").insert();
    db().execute("update System set SystemNumber = 7 where SystemID = ?", {Variant(s1)});
    const Summary s = systemSummary(true);
    ASSERT_EQ(s.rows.size(), 5u);
    std::vector<int32_t> numbers;
    for (const auto& r : s.rows) numbers.push_back(r.SystemNumber);
    EXPECT_EQ(numbers, (std::vector<int32_t>{0, 2, 2, 3, 7}));
    EXPECT_EQ(columnNames(s, 0), (std::vector<std::string>{"", "Late", "Far"}));
    EXPECT_EQ(columnSurveys(s, 0), (std::vector<std::string>{"", "Detailed Survey", "No Survey"}));
    EXPECT_EQ(s.rows[0].knownBy(), 2);
    EXPECT_EQ(columnNames(s, 1), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(s.rows[1].knownBy(), 1);
    EXPECT_EQ(columnNames(s, 2), (std::vector<std::string>{"", "", "Twin"}));
    EXPECT_EQ(columnNames(s, 3), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(columnNames(s, 4), (std::vector<std::string>{"Sol", "Home", ""}));
    EXPECT_EQ(s.rows[4].knownBy(), 2);
}

TEST_F(SummaryTest, TickingStoresTheFlagAndNoChosenRaceOrSystemRefuses) {
    SetSummaryRace untick{spaceMaster(), RaceId(static_cast<int32_t>(b)), false};
    EXPECT_TRUE(run(untick).done);
    // A race that is gone is refused; a player may not choose the races compared.
    SetSummaryRace gone{spaceMaster(), RaceId(999999), true};
    EXPECT_EQ(run(gone).refusal, kSummaryRaceGone);
    SetSummaryRace byPlayer{playerOf(b), RaceId(static_cast<int32_t>(b)), true};
    EXPECT_EQ(run(byPlayer).refusal, kRefereeOnly);
    auto races = summaryRaces();
    ASSERT_EQ(races.size(), 3u);
    EXPECT_EQ(races[1].Title, "Bellatrix Union");
    EXPECT_FALSE(races[1].chosen);
    EXPECT_EQ(systemSummary(false).raceNames.size(), 2u);
    db().execute("update Race set SystemSummary = 0");
    Summary none = systemSummary(false);
    // The game has races, none ticked: the message names the box that shows them.
    EXPECT_EQ(none.refusal, "No races set up\n\nNo race of this game has \"System Summary\" ticked under \"Spacemaster Displays\" in its race window.");
    EXPECT_TRUE(none.rows.empty());
    db().execute("delete from System");
    EXPECT_EQ(systemSummary(false).refusal, "No systems set up");
}

TEST_F(SummaryTest, TheWindowFiltersMatchesAndTakesTicksAtRefresh) {
    setSpaceMasterMode(true);  // the referee's window
    ui::frmSummary w;
    auto* grid = child<QTableView>(w, "grdSysSummary");
    auto* match = child<QPushButton>(w, "cmdMatch");
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->columnCount(), 5);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "Arcturan\nSystem Name");
    EXPECT_EQ(grid->model()->index(0, 3).data().toString(), "Home");

    click(w, "cmdMatch");
    EXPECT_EQ(match->text(), "&All Sys");
    EXPECT_EQ(match->toolTip(), "Show all systems");
    EXPECT_FALSE(grid->isRowHidden(0));
    EXPECT_TRUE(grid->isRowHidden(1));
    EXPECT_TRUE(grid->isRowHidden(2));

    // Survey information keeps the filter and doubles the race columns.
    click(w, "chkSI");
    EXPECT_EQ(grid->model()->columnCount(), 8);
    EXPECT_EQ(grid->model()->index(0, 3).data().toString(), "Detailed Survey");
    EXPECT_TRUE(grid->isRowHidden(1));
    EXPECT_EQ(w.windowTitle(), "System Summary");

    // Unticking b in the list leaves the grid until Refresh; then a alone knows system 1.
    auto* list = child<QListView>(w, "lstRace");
    const QModelIndex bItem = list->model()->index(1, 0);
    EXPECT_EQ(bItem.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    ASSERT_TRUE(list->model()->setData(bItem, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(count("select SystemSummary from Race where RaceID = ?", {Variant(b)}), 0);
    EXPECT_EQ(grid->model()->columnCount(), 8);
    click(w, "cmdRefresh");
    EXPECT_EQ(grid->model()->columnCount(), 6);
    EXPECT_TRUE(grid->isRowHidden(0));
    EXPECT_EQ(match->text(), "&All Sys");

    click(w, "cmdMatch");
    EXPECT_EQ(match->text(), "&Matches");
    EXPECT_FALSE(grid->isRowHidden(0));

    db().execute("update Race set SystemSummary = 0");
    click(w, "cmdRefresh");
    EXPECT_TRUE(dlg.sawText("No races set up"));
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

}  // namespace
}  // namespace vt::test
