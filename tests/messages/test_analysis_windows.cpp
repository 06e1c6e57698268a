// The race comparison and sector analysis windows: their rows, headers, sorting and refusals.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include "messages/ui/frmAnalysis.h"
#include "support.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

QStringList column(QTableView* t, int c) {
    QStringList out;
    for (int r = 0; r < t->model()->rowCount(); ++r) out << t->model()->index(r, c).data().toString();
    return out;
}

class AnalysisWindowsTest : public MessagesTest {
protected:
    void SetUp() override {
        MessagesTest::SetUp();
        db().execute("update Race set ChartShow = 1");
        insert("EconomicTurns", {{"RaceID", a}, {"Income", 100.0}, {"Occupied", 20.0}, {"Trade", 5.5}});
        insert("EconomicTurns", {{"RaceID", b}, {"Income", 300.0}});
        insert("EconomicTurns", {{"RaceID", c}, {"Income", 200.0}});
        build::system(db(), g).number(1).planet("T", {{"RaceID", a}, {"Population", 1000.0}}).insert();
    }
};

TEST_F(AnalysisWindowsTest, ComparisonAsksForPeopleAndSortsByTheDoubleClickRule) {
    dlg.answers.push_back(Answer::No);  // people
    ui::frmCompare w;
    EXPECT_TRUE(dlg.sawText("Would you like to see the population in PU (yes) or actual people (no)?"));
    auto* grid = child<QTableView>(w, "grdRaceStats");
    EXPECT_EQ(grid->model()->headerData(8, Qt::Horizontal).toString(), "Total Pop (Billions)");
    EXPECT_EQ(column(grid, 0), (QStringList{"Arcturan League", "Bellatrix Union", "Cygni Compact"}));
    EXPECT_EQ(grid->model()->index(0, 8).data().toString(), "1.30");
    EXPECT_EQ(column(grid, 4).first(), "100.00");
    EXPECT_EQ(grid->model()->index(0, 7).data().toString(), "125.50");
    w.sortBy(4);
    EXPECT_EQ(column(grid, 4), (QStringList{"300.00", "200.00", "100.00"}));
    w.sortBy(4);
    EXPECT_EQ(column(grid, 4), (QStringList{"100.00", "200.00", "300.00"}));
    w.sortBy(0);
    EXPECT_EQ(column(grid, 0).first(), "Arcturan League");
    w.sortBy(0);
    EXPECT_EQ(column(grid, 0).first(), "Cygni Compact");
}

TEST_F(AnalysisWindowsTest, SectorAnalysisShowsTheDefaultRaceAndRefusesOthers) {
    const long long rim = insert("AdminCommand", {{"RaceID", a}, {"ACDescription", "Rim"}, {"Sector", 1}});
    insert("AdminCommand", {{"RaceID", a}, {"ACDescription", "Core"}, {"Sector", 1}});
    db().execute("insert into RaceSysSurvey (RaceID, SystemID, SectorID) select ?, SystemID, ? from System",
                 {Variant(a), Variant(rim)});
    setLoggedOnRace(RaceId(a));
    ui::frmSectorIncome w;
    auto* grid = child<QTableView>(w, "grdRaceStats");
    EXPECT_EQ(column(grid, 0), (QStringList{"Core", "Rim"}));
    EXPECT_EQ(column(grid, 1), (QStringList{"", "1"}));
    EXPECT_EQ(grid->model()->headerData(8, Qt::Horizontal).toString(), "Total Pop (PU)");
    EXPECT_EQ(column(grid, 8), (QStringList{"0.0", "1000.0"}));
    EXPECT_EQ(child<QLineEdit>(w, "txtMaint")->text(), "0.0");
    click(w, "chkPop");
    EXPECT_EQ(grid->model()->headerData(8, Qt::Horizontal).toString(), "Total Pop (Billions)");
    EXPECT_EQ(column(grid, 8), (QStringList{"0.0", "1.3"}));
    click(w, "Check1");
    EXPECT_TRUE(grid->isColumnHidden(2));

    auto* race = child<QComboBox>(w, "cboRace");
    race->setCurrentIndex(race->findText("Bellatrix Union"));
    emit race->activated(race->currentIndex());  // no password typed
    EXPECT_TRUE(dlg.sawText("You are not authorised to view the sector income for this race"));
    // The box goes back to the race still on show, whose figures stay.
    EXPECT_EQ(race->currentText().toStdString(), db().scalar("select RaceTitle from Race where RaceID = ?", {Variant(a)}).toText());
    EXPECT_EQ(column(grid, 0), (QStringList{"Core", "Rim"}));
    EXPECT_TRUE(w.shown());
}

}  // namespace
}  // namespace vt::test
