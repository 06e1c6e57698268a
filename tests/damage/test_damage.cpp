// Damage through the component order, the control sheet, and the checks of a damaged ship.
#include <gtest/gtest.h>

#include "damage/damage.h"
#include "core/dice.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

using namespace vt;
using namespace vt::damage;
using namespace vt::test;

namespace {

class DamageTest : public DbTest {
protected:
    std::vector<long long> rows(long long design) {
        std::vector<long long> ids;
        for (Recordset rs = db().openRecordset("select DesignCompOrderID from DesignCompOrder where ShipDesignID = ? order by 1",
                                               {design}, RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            ids.push_back(rs.field(0).toLong());
        return ids;
    }
    void damaged(long long ship, long long row, int number, int sub = 0) {
        insert("DamagedDesignComp", {{"ShipID", ship}, {"DesignCompOrderID", row}, {"NumberDamaged", number}, {"SubDamage", sub}});
    }
    int destroyedOf(long long ship, long long tech) {
        const Variant v = db().scalar("select Number from DamagedComponent where ShipID = ? and ComponentID = ?", {ship, tech});
        return v.isEmpty() ? -1 : v.toLong();
    }
    int subOf(long long ship, long long row) {
        const Variant v = db().scalar("select SubDamage from DamagedDesignComp where ShipID = ? and DesignCompOrderID = ?", {ship, row});
        return v.isEmpty() ? -1 : v.toLong();
    }
    // A ship of single-hit systems, one tech system per row, each row with the count given.
    BuiltShip plain(const std::vector<int>& counts, const std::vector<Columns>& techCols = {}) {
        std::vector<std::pair<long long, int>> comps;
        for (size_t i = 0; i < counts.size(); ++i)
            comps.emplace_back(techSystem(db(), 9001 + static_cast<long long>(i), std::string(1, static_cast<char>('A' + i)),
                                          i < techCols.size() ? techCols[i] : Columns{}),
                               counts[i]);
        return damageableShip(db(), comps);
    }
};

}  // namespace

TEST_F(DamageTest, ControlSheetOfTheWorkedExample) {
    for (auto [id, code] : {std::pair{9001, "A"}, {9002, "B"}, {9003, "C"}, {9004, "D"}, {9005, "F"}}) techSystem(db(), id, code);
    techSystem(db(), 22, "E", {{"Engine", 1}});
    techSystem(db(), 74, "It");
    auto s = damageableShip(db(), {{9001, 3}, {9002, 1}, {9003, 2}, {22, 4}, {74, 1}, {9004, 6}, {9005, 5}},
                            {{"MaxMilSpeed", 6}, {"EngPerMP", 2.0}, {"AM3Loss", 2}}, {{"AdvMan", 1}},
                            {{"TurnMode", 2}, {"Speed", 2}, {"DesignCode", "[2] Ax3BCC(EEEE-It)Dx6Fx5 [2]"}});
    EXPECT_EQ(UpdateControlSheet(ShipId(s.ship)), "[2] Ax3BCC(EEEE-It)Dx6Fx5 [2]");
    const auto r = rows(s.design);
    damaged(s.ship, r[0], 1);
    damaged(s.ship, r[2], 1);
    damaged(s.ship, r[3], 1);
    damaged(s.ship, r[5], 2);
    damaged(s.ship, r[6], 4);
    UpdateCompDamage(ShipId(s.ship));
    EXPECT_EQ(UpdateControlSheet(ShipId(s.ship)), "[3] xAABxC(xEEE-It)xxDx4xxxF [1]");
    EXPECT_EQ(db().scalar("select CurrentControl from Ship where ShipID = ?", {s.ship}).toText(), "[3] xAABxC(xEEE-It)xxDx4xxxF [1]");
    damaged(s.ship, r[4], 1);
    db().execute("update ShipClass set DesignCode = '[2]Ax3BCC(EEEE-It)Dx6Fx5[2]'");
    EXPECT_EQ(UpdateControlSheet(ShipId(s.ship)), "[3]xAABxC(xEEE-x)xxDx4xxxF[1]");
    // Advanced manoeuvre 3: two destroyed engines reach the threshold.
    db().execute("update ShipDesign set AdvMan3 = 1");
    db().execute("update DamagedDesignComp set NumberDamaged = 2 where DesignCompOrderID = ?", {r[3]});
    UpdateCompDamage(ShipId(s.ship));
    int32_t turnMode = 0;
    EXPECT_EQ(CalculateSpeed(ShipId(s.ship), turnMode), 1);
    EXPECT_EQ(turnMode, 4);

    // Engine damage that takes every engine: a group of marks only, and no speed.
    auto e = damageableShip(db(), {{22, 4}}, {{"MaxMilSpeed", 6}, {"EngPerMP", 2.0}}, {},
                            {{"TurnMode", 2}, {"DesignCode", "[2] (EEEE) [2]"}});
    int32_t p = 50;
    EXPECT_EQ(cmdApplyDamage(ShipId(e.ship), 5, p, 1, true, false), "[2] (xxxx) [0]");
    EXPECT_EQ(p, 46);
    EXPECT_EQ(CalculateSpeed(ShipId(e.ship), turnMode), 0);
}

TEST_F(DamageTest, RecordsOfAnotherDesignCountForNothing) {
    // The ship's class moves to another design: damage recorded against the old component rows
    // names systems it no longer mounts.
    auto s = plain({3});
    auto other = plain({2});
    damaged(s.ship, rows(s.design)[0], 2);
    db().execute("update Ship set ShipClassID = ? where ShipID = ?", {other.shipClass, s.ship});
    UpdateCompDamage(ShipId(s.ship));
    EXPECT_EQ(db().scalar("select count(*) from DamagedComponent where ShipID = ?", {s.ship}).toLong(), 0);
    int32_t p = 1;
    cmdApplyDamage(ShipId(s.ship), 0, p, 1, false, false);
    EXPECT_EQ(destroyedOf(s.ship, 9001), 1);
}

TEST_F(DamageTest, PointsWalkTheRowsByTheirRules) {
    // Single hits: 5 points on rows of 3 and 5 destroy the first row and two of the second.
    auto s = plain({3, 5});
    int32_t p = 5;
    cmdApplyDamage(ShipId(s.ship), 0, p, 1, false, false);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(destroyedOf(s.ship, 9001), 3);
    EXPECT_EQ(destroyedOf(s.ship, 9002), 2);
    // More than the ship can take: the rest comes back.
    p = 20;
    cmdApplyDamage(ShipId(s.ship), 0, p, 1, false, false);
    EXPECT_EQ(p, 17);

    // Hits to kill 3, 7 points on four: two destroyed and one partly damaged; one more point then
    // does not finish it, two do.
    auto m = plain({4}, {{{"HTK", 3}}});
    DamageTally tally;
    p = 7;
    cmdApplyDamage(ShipId(m.ship), 0, p, 1, false, false, &tally);
    EXPECT_EQ(destroyedOf(m.ship, 9001), 2);
    EXPECT_EQ(subOf(m.ship, rows(m.design)[0]), 1);
    p = 2;
    cmdApplyDamage(ShipId(m.ship), 0, p, 1, false, false, &tally);
    EXPECT_EQ(destroyedOf(m.ship, 9001), 3);
    EXPECT_EQ(subOf(m.ship, rows(m.design)[0]), 0);
    std::vector<std::string> told;
    for (const Notice& n : tally.notices) told.push_back(n.text);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "A A system received 1 hits but was only partially damaged.",
                        "A system was already partially damaged. It has been destroyed by an additional 2 points of damage"}));
    // Nothing is shown from inside the damage: the caller tells it.
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(DamageTest, ShieldsEnginesPrimaryAndCollapse) {
    // Unmarked shields absorb a point each and stay undamaged; marked ones are destroyed and tallied.
    auto s = plain({3, 10}, {{{"NoteID", 34}}});
    int32_t p = 5;
    cmdApplyDamage(ShipId(s.ship), 0, p, 0, false, false);
    EXPECT_EQ(destroyedOf(s.ship, 9001), -1);
    EXPECT_EQ(destroyedOf(s.ship, 9002), 2);
    DamageTally tally;
    p = 5;
    cmdApplyDamage(ShipId(s.ship), 0, p, 1, false, false, &tally);
    EXPECT_EQ(destroyedOf(s.ship, 9001), 3);
    EXPECT_EQ(tally.totalDamage, 3);

    // Engine damage strikes only the first engine row that takes any.
    auto e = plain({2, 3, 4}, {{}, {{"Engine", 1}}, {{"Engine", 1}}});
    p = 50;
    cmdApplyDamage(ShipId(e.ship), 5, p, 1, false, false);
    EXPECT_EQ(p, 47);
    EXPECT_EQ(destroyedOf(e.ship, 9002), 3);
    EXPECT_EQ(destroyedOf(e.ship, 9003), -1);

    // Primary damage skips four systems first: the row of 3, then (after damaging the row of 5)
    // the row of 1; the last 5 points fall on the row of 10.
    auto pr = plain({3, 5, 1, 10}, {{{"AffectedByP", 1}}, {{"AffectedByP", 1}}, {{"AffectedByP", 1}}, {{"AffectedByP", 1}}});
    dice::script({4});
    p = 10;
    cmdApplyDamage(ShipId(pr.ship), 3, p, 1, false, false);
    EXPECT_EQ(destroyedOf(pr.ship, 9001), -1);
    EXPECT_EQ(destroyedOf(pr.ship, 9002), 5);
    EXPECT_EQ(destroyedOf(pr.ship, 9003), -1);
    EXPECT_EQ(destroyedOf(pr.ship, 9004), 5);

    // A roll of 7 from the last point destroys both of a collapsible row (2 points each) and
    // carries 3 to the next collapsible row; the summary tells it.
    auto c = plain({2, 5}, {{{"CollapsePoints", 2}}, {{"CollapsePoints", 1}}});
    dice::script({7});
    p = 1;
    DamageTally collapse;
    collapse.source = "Gun";
    cmdApplyDamage(ShipId(c.ship), 0, p, 1, false, true, &collapse);
    EXPECT_EQ(destroyedOf(c.ship, 9001), 2);
    EXPECT_EQ(destroyedOf(c.ship, 9002), 3);
    ASSERT_EQ(collapse.notices.size(), 1u);
    EXPECT_EQ(collapse.notices[0].text, "0 components were destroyed normally and 5 components were destroyed "
                                        "by 1 collapsible damage rolls. Total components destroyed: 5");
    EXPECT_EQ(collapse.notices[0].title, "Collapsible Damage - Gun");

    // A roll of 1 destroys one system however many points a collapse needs.
    auto one = plain({3}, {{{"CollapsePoints", 5}}});
    dice::script({1});
    p = 1;
    cmdApplyDamage(ShipId(one.ship), 0, p, 1, false, false);
    EXPECT_EQ(destroyedOf(one.ship, 9001), 1);
    EXPECT_EQ(p, 0);
    dice::clearScript();
}

TEST_F(DamageTest, ChecksOfADamagedShip) {
    techSystem(db(), 9101, "L", {{"NoteID", 6}});
    techSystem(db(), 9102, "Q", {{"NoteID", 7}});
    techSystem(db(), 9103, "S", {{"NoteID", 34}});
    techSystem(db(), 9104, "M", {{"WeaponType", 8}, {"EMBonus", 5}});
    techSystem(db(), 73, "ECM");
    auto s = damageableShip(db(), {{9101, 2}, {9101, 2}, {9102, 1}, {9103, 3}, {9104, 1}, {73, 1}}, {}, {}, {},
                            {{"CurrentControl", "[2] x [3]"}});
    const auto ship = static_cast<int32_t>(s.ship);
    const auto design = static_cast<int32_t>(s.design);
    EXPECT_TRUE(LifeSupportAvailable(ShipId(ship), ShipDesignId(design)));
    EXPECT_FALSE(CheckForDestruction(ShipId(ship)));
    EXPECT_EQ(CheckforEMPoints(ShipId(ship), ShipDesignId(design)), 3);  // ECM's 3 beats the EM system's 1 + (5 - 2) / 2 = 2

    insert("DamagedComponent", {{"ShipID", s.ship}, {"ComponentID", 9101}, {"Number", 3}});
    EXPECT_TRUE(LifeSupportAvailable(ShipId(ship), ShipDesignId(design)));  // 4 mounted in two rows, 3 destroyed
    db().execute("update DamagedComponent set Number = 4");
    EXPECT_FALSE(LifeSupportAvailable(ShipId(ship), ShipDesignId(design)));
    insert("DamagedComponent", {{"ShipID", s.ship}, {"ComponentID", 73}, {"Number", 1}});
    EXPECT_EQ(CheckforEMPoints(ShipId(ship), ShipDesignId(design)), 2);
    for (long long tech : {9102, 9104}) insert("DamagedComponent", {{"ShipID", s.ship}, {"ComponentID", tech}, {"Number", 1}});
    EXPECT_TRUE(CheckForDestruction(ShipId(ship)));  // the shields do not count
    MarkAsDestroyed(ShipId(ship));
    EXPECT_TRUE(db().scalar("select Destroyed from Ship where ShipID = ?", {s.ship}).toBool());
}

// A ship marked destroyed is reported to its owner once, by its fleet, where the owner knows the
// place by a name; a ship already marked writes nothing more.
TEST_F(DamageTest, TheOwnerOfADestroyedShipHearsOfItOnce) {
    const long long g = build::game(db()).name("Loss").turn(4).insert();
    setCurrentGameId(GameId(g));
    setCurrentGameTurn(4);
    setCurrentGameImpulse(2);
    const long long r = build::race(db(), g).title("Valdari").insert();
    const auto named = build::system(db(), g).number(4).surveyedBy(r, "Kessel").insert();
    const auto unknown = build::system(db(), g).number(5).insert();
    const long long d = build::design(db(), r).name("Escort").insert();
    const long long c = build::shipClass(db(), d).name("Kestrel").insert();
    const auto there = build::fleet(db(), r).name("First").at(named.id).ship(c, "Brave").insert();
    const auto away = build::fleet(db(), r).name("Second").at(unknown.id).ship(c, "Bold").insert();
    const auto letters = [&](const std::string& subject) {
        return db().scalar("select group_concat(MessageText, '|') from Message where RaceID = ? and Subject = ?", {r, subject}).toTextOr("");
    };
    MarkAsDestroyed(ShipId(static_cast<int32_t>(there.ships[0])));
    MarkAsDestroyed(ShipId(static_cast<int32_t>(there.ships[0])));
    MarkAsDestroyed(ShipId(static_cast<int32_t>(away.ships[0])));
    EXPECT_EQ(letters("Brave Destroyed"),
              "Sir,\r\n\r\nBrave (Kestrel class), assigned to First, has been destroyed in the Kessel system.\r\n\r\nRespectfully, \r\nC.O. First");
    EXPECT_EQ(letters("Bold Destroyed"), "Sir,\r\n\r\nBold (Kestrel class), assigned to Second, has been destroyed.\r\n\r\nRespectfully, \r\nC.O. Second");
    EXPECT_EQ(db().scalar("select count(*) from Message where \"Time\" = 'Turn 4, Imp 2' and ArrivalTurn = 4 and MessageTypeID = 2").toLong(), 2);
    EXPECT_EQ(db().scalar("select count(*) from Ship where Destroyed <> 0").toLong(), 2);
}
