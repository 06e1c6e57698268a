// The fleet analysis: rows by hull type or class, inclusions, supply status, unarmed shares,
// totals, and the window's refusal, sort and class hand-over.
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include "messages/fleetstats.h"
#include "messages/ui/frmRaceStats.h"
#include "support.h"
#include "support/access.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

using namespace fleetstats;

constexpr long long kMissileLauncher = 110, kCargoHold = 3;

class FleetStatsTest : public MessagesTest {
protected:
    void SetUp() override {
        MessagesTest::SetUp();
        // Frigates (display order 120): Alpha armed, Beta not; Freighter and Battle Carrier share
        // display order 340; a PDC.
        alpha = cls(5, "Alpha", kMissileLauncher, 1.0);
        beta = cls(5, "Beta", kCargoHold, 0.5, {{"HullSpaces", 18}});
        gamma = cls(2, "Gamma", 0, 2.0);
        delta = cls(56, "Delta", 0, 3.0);
        pdc = cls(11, "Bastion", 0, 4.0);
        build::fleet(db(), a).ships(2, alpha).ship(beta).ship(gamma).ship(delta).ship(pdc).insert();
        build::fleet(db(), a).set("ReadinessID", 1).ship(alpha).insert();
        build::fleet(db(), b).ship(alpha).insert();
    }
    long long cls(int hull, const std::string& name, long long component, double maintenance, Columns more = {}) {
        auto d = build::design(db(), a).hull(hull);
        if (component) d.component(component);
        auto c = build::shipClass(db(), d.insert()).name(name).set("MaintenanceCost", maintenance);
        for (auto& [k, v] : more) c.set(k, v);
        return c.insert();
    }
    long long alpha = 0, beta = 0, gamma = 0, delta = 0, pdc = 0;
};

std::vector<std::string> names(const FleetStats& s) {
    std::vector<std::string> out;
    for (const auto& r : s.rows) out.push_back(r.name);
    return out;
}

TEST_F(FleetStatsTest, HullTypesShareADisplayOrderAndTheTotalsCoverTheShipsCounted) {
    Options o;
    o.unarmed = true;
    const FleetStats s = fleetStats(playerOf(a), RaceId(static_cast<int32_t>(a)), o);
    EXPECT_EQ(s.ships, 5);
    EXPECT_EQ(s.hullSpaces, 20 + 20 + 18 + 40 + 140);
    EXPECT_DOUBLE_EQ(s.maintenance, 7.5);
    ASSERT_EQ(names(s), (std::vector<std::string>{"Frigate", "Freighter"}));
    const StatsRow& f = s.rows[0];
    EXPECT_EQ(f.maxHullSpaces, 20);
    EXPECT_EQ(f.ships, 3);
    EXPECT_EQ(f.hullSpaces, 58);
    EXPECT_DOUBLE_EQ(f.maintenance, 2.5);
    EXPECT_NEAR(*f.unitShare, 60.0, 1e-9);
    EXPECT_NEAR(*f.spaceShare, 58.0 / 238 * 100, 1e-9);
    EXPECT_NEAR(*f.maintShare, 2.5 / 7.5 * 100, 1e-9);
    EXPECT_NEAR(*f.unarmedShare, 100.0 / 3, 1e-9);
    EXPECT_EQ(s.rows[1].maxHullSpaces, 40);  // the first record's hull type
    EXPECT_EQ(s.rows[1].ships, 2);
    EXPECT_NEAR(*s.rows[1].unarmedShare, 100.0, 1e-9);  // no components at all: unarmed

    o.unarmed = false;
    EXPECT_EQ(*fleetStats(playerOf(a), RaceId(static_cast<int32_t>(a)), o).rows[0].unarmedShare, 0);
}

TEST_F(FleetStatsTest, ClassesGoBySizeThenNameAndCarryTheirClass) {
    Options o;
    o.breakdown = Breakdown::Class;
    const FleetStats s = fleetStats(playerOf(a), RaceId(static_cast<int32_t>(a)), o);
    ASSERT_EQ(names(s), (std::vector<std::string>{"Delta", "Gamma", "Alpha", "Beta"}));
    EXPECT_EQ(s.rows[2].ShipClassID, ShipClassId(static_cast<int32_t>(alpha)));
    EXPECT_EQ(s.rows[2].ships, 2);
    EXPECT_EQ(s.rows[3].maxHullSpaces, 20);  // the hull type's size, not the class's 18
    EXPECT_FALSE(s.rows[0].unarmedShare.has_value());
}

TEST_F(FleetStatsTest, InclusionsAndSupplyStatusChooseTheShips) {
    struct Case {
        const char* what;
        std::function<void(Options&)> set;
        int ships;
    };
    const Case cases[] = {
        {"defaults", [](Options&) {}, 5},
        {"no warships", [](Options& o) { o.include.warships = false; }, 1},
        {"with PDCs", [](Options& o) { o.include.pdcs = true; }, 6},
        {"mothballed", [](Options& o) { o.supply = Supply::Mothballed; }, 1},
        {"all units", [](Options& o) { o.supply = Supply::All; }, 6},
    };
    for (const Case& c : cases) {
        Options o;
        c.set(o);
        EXPECT_EQ(fleetStats(playerOf(a), RaceId(static_cast<int32_t>(a)), o).ships, c.ships) << c.what;
    }
    Inclusions none{false, false, false, false, false, false};
    EXPECT_TRUE(none.counts(9));  // a design type outside 1 to 8 is never left out
    EXPECT_FALSE(none.counts(5));
    EXPECT_FALSE(none.counts(7));
}

TEST_F(FleetStatsTest, AHullTypesMaintenanceAddsUpInTheOrderOfTheShips) {
    // Classes made in one order, their ships in the other: the sum in ship order differs in its
    // last place from the sum in class order.
    const long long x = cls(5, "X", 0, 0.1), y = cls(5, "Y", 0, 0.2), z = cls(5, "Z", 0, 0.3);
    build::fleet(db(), c).ship(z).ship(y).insert();
    build::fleet(db(), c).ship(x).insert();
    const double inShipOrder = (0.3 + 0.2) + 0.1;
    ASSERT_NE(inShipOrder, (0.1 + 0.2) + 0.3);
    const FleetStats s = fleetStats(playerOf(c), RaceId(static_cast<int32_t>(c)), {});
    ASSERT_EQ(s.rows.size(), 1u);
    EXPECT_EQ(s.rows[0].ships, 3);
    EXPECT_EQ(s.rows[0].maintenance, inShipOrder);
    EXPECT_EQ(s.maintenance, inShipOrder);
}

TEST_F(FleetStatsTest, AZeroTotalLeavesItsShareEmptyAndAShipMissingAJoinCountsNowhere) {
    db().execute("update ShipClass set MaintenanceCost = 0");
    db().execute("update Ship set FleetID = 999999 where ShipClassID = ?", {Variant(gamma)});
    const FleetStats s = fleetStats(playerOf(a), RaceId(static_cast<int32_t>(a)), {});
    EXPECT_EQ(s.ships, 4);
    EXPECT_FALSE(s.rows[0].maintShare.has_value());
    EXPECT_TRUE(s.rows[0].unitShare.has_value());
}

TEST_F(FleetStatsTest, TheWindowShowsTheDefaultRaceSortsAndHandsOverTheClass) {
    setLoggedOnRace(RaceId(a));
    ui::frmRaceStats w;
    auto* grid = child<QTableView>(w, "grdRaceStats");
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(child<QLineEdit>(w, "txtShips")->text(), "5");
    EXPECT_EQ(child<QLineEdit>(w, "txtSpaces")->text(), "238");
    EXPECT_EQ(child<QLineEdit>(w, "txtMaint")->text(), "7.5");
    EXPECT_EQ(grid->model()->index(0, 5).data().toString(), "60.00");
    EXPECT_TRUE(grid->isColumnHidden(8));
    EXPECT_EQ(w.classForKeys(), 0);  // a hull type breakdown hands over no class

    auto* type = child<QComboBox>(w, "cboType");
    type->setCurrentIndex(1);
    emit type->activated(1);
    ASSERT_EQ(grid->model()->rowCount(), 4);
    w.sortBy(2);  // largest count first
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "Alpha");
    grid->setCurrentIndex(grid->model()->index(0, 0));
    EXPECT_EQ(w.classForKeys(), alpha);
    w.sortBy(2);
    EXPECT_EQ(grid->model()->index(3, 0).data().toString(), "Alpha");
    w.sortBy(0);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "Alpha");

    click(w, "chkWS");  // a rebuilt display stands in the order read
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(child<QLineEdit>(w, "txtShips")->text(), "1");

    auto* race = child<QComboBox>(w, "cboRace");
    const QString shown = race->currentText();
    race->setCurrentIndex(race->findText("Bellatrix Union"));
    emit race->activated(race->currentIndex());  // no password typed
    EXPECT_TRUE(dlg.sawText("You are not authorised to view the fleet statistics of this race"));
    // The box goes back to the race still on show, whose figures stay and follow the options.
    EXPECT_EQ(race->currentText(), shown);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(child<QLineEdit>(w, "txtShips")->text(), "1");
    click(w, "chkWS");
    EXPECT_EQ(grid->model()->rowCount(), 4);
}

}  // namespace
}  // namespace vt::test
