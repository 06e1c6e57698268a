// Giving a fleet to another race: class copies with their designs, the class mapping both ways,
// the commanders taken off, and the window's checks, question and lists.
#include <QComboBox>

#include "classes/transfer.h"
#include "classes/ui/frmGiveFleet.h"
#include "damage/repair.h"
#include "fleets/fleetdata.h"
#include "vtdb/rulecheck.h"
#include "class_fixture.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "core/gamesettings.h"
#include "core/menuguards.h"
#include "support/access.h"

namespace vt::test {
namespace {

using namespace transfer;

class TransferTest : public ClassTest {
protected:
    void SetUp() override {
        ClassTest::SetUp();
        third = build::race(db(), gameID).title("Vorn").insert();
        // Three ships of Kestrel and one of Lance (Kestrel's id is the lower); commanders of the
        // fleet and of one of its datagroups.
        build::design(db(), race).name("Unused").insert();
        db().execute("insert into DesignCompOrder (ShipDesignID, TechSystemID, NumberOfSystems) values (?, 110, 2), "
                     "(?, 3, 1), (?, 4, 5)",
                     {Variant(design), Variant(design), Variant(design)});
        db().execute("insert into ShipComponent (ShipDesignID, TechSystemID, NumberOfSystems) values (?, 110, 2)",
                     {Variant(design)});
        db().execute("update ShipDesign set Cloak = 1, Armoured = 1, XORacks = 3 where ShipDesignID = ?", {Variant(design)});
        given = build::fleet(db(), race).name("Strike").ships(3, kestrel).ship(lance).insert().id;
        insert("Commander", {{"RaceID", race}, {"FleetID", given}, {"DatagroupID", 0}});
        insert("Commander", {{"RaceID", race}, {"FleetID", given}, {"DatagroupID", 7}});
    }
    long long rows(const std::string& table) { return value("select count(*) from " + table).toLongLong(); }
    long long third = 0, given = 0;
};

TEST_F(TransferTest, FirstTransferCopiesEachClassAndDesignAndMapsThemBothWays) {
    const long long classes = rows("ShipClass"), designs = rows("ShipDesign");
    giveFleet(FleetId(given), RaceId(race), RaceId(other));
    EXPECT_EQ(rows("ShipClass"), classes + 2);
    EXPECT_EQ(rows("ShipDesign"), designs + 2);  // one design, copied once for each class
    EXPECT_EQ(rows("AssociatedClasses"), 4);
    const long long kCopy = value("select AssociatedClassID from AssociatedClasses where OriginalClassID = ? and RaceID = ?",
                                  {Variant(kestrel), Variant(other)}).toLongLong();
    EXPECT_EQ(value("select AssociatedClassID from AssociatedClasses where OriginalClassID = ? and RaceID = ?",
                    {Variant(kCopy), Variant(race)}).toLongLong(), kestrel);
    EXPECT_EQ(count("Ship", "FleetID = ? and ShipClassID = ? and RaceID = ?", {Variant(given), Variant(kCopy), Variant(other)}), 3);
    EXPECT_EQ(count("Ship", "FleetID = ? and RaceID = ?", {Variant(given), Variant(other)}), 4);
    EXPECT_EQ(value("select RaceID from Fleet where FleetID = ?", {Variant(given)}).toLongLong(), other);
    EXPECT_EQ(count("Commander", "FleetID = ? or (RaceID = ? and DatagroupID <> 0)", {Variant(given), Variant(race)}), 0);
    EXPECT_EQ(count("Commander", "RaceID = ?", {Variant(race)}), 2);  // they stay with their race

    // The copy: the class keeps its name and figures, drops its ties; the design keeps its
    // components in order and takes the defaults of what is not copied.
    EXPECT_EQ(value("select ClassName || '/' || HullSpaces || '/' || RaceID from ShipClass where ShipClassID = ?",
                    {Variant(kCopy)}).toText(), "Kestrel/30/" + std::to_string(other));
    const long long dCopy = value("select DesignID from ShipClass where ShipClassID = ?", {Variant(kCopy)}).toLongLong();
    EXPECT_EQ(value("select Name || '/' || Cloak || Armoured || XORacks || '/' || RaceID from ShipDesign where ShipDesignID = ?",
                    {Variant(dCopy)}).toText(), "Escort/003/" + std::to_string(other));
    EXPECT_EQ(value("select group_concat(TechSystemID || 'x' || NumberOfSystems, ',') from (select * from DesignCompOrder "
                    "where ShipDesignID = ? order by DesignCompOrderID)",
                    {Variant(dCopy)}).toText(), "110x2,3x1,4x5");
    EXPECT_EQ(count("ShipComponent", "ShipDesignID = ?", {Variant(dCopy)}), 1);
}

TEST_F(TransferTest, LaterTransfersReuseTheMappingBackAndForthButNotForAThirdRace) {
    giveFleet(FleetId(given), RaceId(race), RaceId(other));
    const long long classes = rows("ShipClass"), designs = rows("ShipDesign");
    giveFleet(FleetId(fleet), RaceId(race), RaceId(other));  // Kestrels again: the copy is reused
    giveFleet(FleetId(given), RaceId(other), RaceId(race));  // the copies go home to their first classes
    EXPECT_EQ(rows("ShipClass"), classes);
    EXPECT_EQ(rows("ShipDesign"), designs);
    EXPECT_EQ(count("Ship", "FleetID = ? and ShipClassID = ?", {Variant(given), Variant(kestrel)}), 3);
    giveFleet(FleetId(given), RaceId(race), RaceId(third));
    EXPECT_EQ(rows("ShipClass"), classes + 2);
    EXPECT_EQ(rows("AssociatedClasses"), 8);

    const long long empty = build::fleet(db(), race).name("Empty").insert().id;
    giveFleet(FleetId(empty), RaceId(race), RaceId(other));
    EXPECT_EQ(value("select RaceID from Fleet where FleetID = ?", {Variant(empty)}).toLongLong(), other);
    giveFleet(FleetId(999999), RaceId(race), RaceId(other));  // a fleet that is gone: nothing
}

// A damaged ship keeps its damage under its new owner: the damage rows name the slots of the
// receiving class's design (the same systems, in the same order), so its repair cost shows in
// the new owner's Damaged Ships, the fleet has its place in the new owner's Fleets window, and the
// game keeps the rules `vtdb check` reports. Given back, the damage is the first design's again.
// The receiver names the system of his new fleet as he names any system he reaches: the first
// name of his own pool (taken from it), never the giver's private name.
TEST_F(TransferTest, TheReceiverNamesTheSystemOfHisNewFleetFromHisOwnPool) {
    const long long far = build::system(db(), gameID).number(9).surveyedBy(race, "Homeworld of the Giver").insert().id;
    db().execute("update Fleet set SystemID = ? where FleetID = ?", {Variant(far), Variant(given)});
    game().bUseThemes = true;
    db().execute("update Race set ThemeID = 3 where RaceID = ?", {Variant(other)});
    insert("RaceSystemName", {{"RaceID", other}, {"RaceSystemName", "Rigel"}});
    insert("RaceSystemName", {{"RaceID", other}, {"RaceSystemName", "Deneb"}});
    GiveFleet give{spaceMaster(), RaceId(static_cast<int32_t>(race)), RaceId(static_cast<int32_t>(other)), FleetId(given)};
    ASSERT_TRUE(run(give).done);
    EXPECT_EQ(value("select Name from RaceSysSurvey where RaceID = ? and SystemID = ?", {Variant(other), Variant(far)}).toText(), "Rigel");
    EXPECT_EQ(value("select group_concat(RaceSystemName) from RaceSystemName where RaceID = ?", {Variant(other)}).toText(), "Deneb");
    EXPECT_EQ(value("select Name from RaceSysSurvey where RaceID = ? and SystemID = ?", {Variant(race), Variant(far)}).toText(),
              "Homeworld of the Giver");
}

TEST_F(TransferTest, ADamagedShipTakesItsDamageToTheNewOwnersRecords) {
    const long long sol = build::system(db(), gameID).number(4).surveyedBy(race, "Sol").insert().id;
    db().execute("update Fleet set SystemID = ? where FleetID = ?", {Variant(sol), Variant(given)});
    const long long hit = value("select min(ShipID) from Ship where FleetID = ?", {Variant(given)}).toLongLong();
    const auto slot = [&](long long designID, int place) {
        return value("select DesignCompOrderID from DesignCompOrder where ShipDesignID = ? order by DesignCompOrderID limit 1 offset ?",
                     {Variant(designID), Variant(place)}).toLongLong();
    };
    insert("DamagedDesignComp", {{"ShipID", hit}, {"DesignCompOrderID", slot(design, 0)}, {"NumberDamaged", 1}});
    insert("DamagedDesignComp", {{"ShipID", hit}, {"DesignCompOrderID", slot(design, 2)}, {"NumberDamaged", 3}, {"SubDamage", 1}});
    insert("DamagedComponent", {{"ShipID", hit}, {"ComponentID", 110}, {"Number", 1}});
    insert("DamagedComponent", {{"ShipID", hit}, {"ComponentID", 4}, {"Number", 3}});
    db().execute("update Ship set RepairCost = 20.33, DamagedHull = 4 where ShipID = ?", {Variant(hit)});
    const auto damage = [&] {
        return value("select group_concat(o.ShipDesignID || ':' || o.TechSystemID || 'x' || d.NumberDamaged || '+' || d.SubDamage, ',')"
                     " from (select * from DamagedDesignComp where ShipID = ? order by DesignCompOrderID) d"
                     " join DesignCompOrder o on o.DesignCompOrderID = d.DesignCompOrderID",
                     {Variant(hit)}).toText();
    };
    ASSERT_EQ(damage(), std::to_string(design) + ":110x1+0," + std::to_string(design) + ":4x3+1");
    // No problem of the rules with its damage before the transfer, so any after is the transfer's.
    const auto damageProblems = [] {
        std::string out;
        for (const std::string& p : tools::ruleProblems())
            if (p.find("damage") != std::string::npos || p.find("control sheet") != std::string::npos) out += p + "\n";
        return out;
    };
    ASSERT_EQ(damageProblems(), "");

    GiveFleet give{spaceMaster(), RaceId(static_cast<int32_t>(race)), RaceId(static_cast<int32_t>(other)), FleetId(given)};
    ASSERT_TRUE(run(give).done);
    const long long copy = value("select c.DesignID from Ship s join ShipClass c on c.ShipClassID = s.ShipClassID where s.ShipID = ?",
                                 {Variant(hit)}).toLongLong();
    ASSERT_NE(copy, design);
    EXPECT_EQ(damage(), std::to_string(copy) + ":110x1+0," + std::to_string(copy) + ":4x3+1");
    EXPECT_EQ(count("DamagedComponent", "ShipID = ?", {Variant(hit)}), 2);
    EXPECT_EQ(damageProblems(), "");
    const auto listed = damage::damagedShips(spaceMaster(), RaceId(static_cast<int32_t>(other)));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].location, "System 4");  // his own name for it, not the giver's
    EXPECT_EQ(listed[0].cost, "20.33");
    bool placed = false;
    for (const fleets::ListEntry& e : fleets::systemEntries(spaceMaster(), GameId(static_cast<int32_t>(gameID)), RaceId(static_cast<int32_t>(other))))
        placed = placed || e.value == sol;
    EXPECT_TRUE(placed) << "the new owner's Fleets window has no Location for the fleet";
    EXPECT_EQ(value("select TurnDiscovered || '/' || Name from RaceSysSurvey where RaceID = ? and SystemID = ?", {Variant(other), Variant(sol)})
                  .toText(),
              "7/System 4");
    // What the new owner knew of the system stays as it was; he learns nothing more of it.
    giveFleet(FleetId(given), RaceId(other), RaceId(race));
    EXPECT_EQ(damage(), std::to_string(design) + ":110x1+0," + std::to_string(design) + ":4x3+1");
    EXPECT_EQ(count("RaceSysSurvey", "SystemID = ?", {Variant(sol)}), 2);
    EXPECT_EQ(damageProblems(), "");
}

TEST_F(TransferTest, GiveFleetChecksInOrderAndNeedsTheSpaceMaster) {
    auto refusal = [&](long long giver, long long receiver, long long fleet, const RaceAccess& x) {
        GiveFleet c{x, RaceId(static_cast<int32_t>(giver)), RaceId(static_cast<int32_t>(receiver)), FleetId(fleet)};
        return run(c).refusal;
    };
    const RaceAccess sm = spaceMaster();
    EXPECT_EQ(refusal(race, 0, given, sm), transfer::kSelectReceiver);
    EXPECT_EQ(refusal(0, other, given, sm), transfer::kSelectGiver);
    EXPECT_EQ(refusal(race, other, 0, sm), transfer::kSelectFleet);
    EXPECT_EQ(refusal(race, race, given, sm), transfer::kSameRace);
    // A giver with no fleet at all is told how to get one, not to pick from an empty list.
    EXPECT_EQ(refusal(third, other, 0, sm), transfer::kNoFleetToGive);
    EXPECT_EQ(refusal(race, other, given, playerOf(race)), kRefereeOnly);
    EXPECT_EQ(value("select RaceID from Fleet where FleetID = ?", {Variant(given)}).toLongLong(), race);
    EXPECT_EQ(refusal(race, other, given, spaceMaster()), "");
    EXPECT_EQ(value("select RaceID from Fleet where FleetID = ?", {Variant(given)}).toLongLong(), other);
    EXPECT_TRUE(dlg.shown.empty());
}

// The window refuses before it asks, and asks before it gives.
TEST_F(TransferTest, TheWindowRefusesThenAsksFirst) {
    OpenArgs a;
    a.fleetID = FleetId(given);
    setSpaceMasterMode(true);
    ui::frmGiveFleet w(a);
    click(w, "cmdAmalgamate");  // Terrans to Terrans
    EXPECT_EQ(dlg.lastMessage(), transfer::kSameRace);
    auto* receiver = child<QComboBox>(w, "cboReceiveRace");
    receiver->setCurrentIndex(receiver->findText("Zeth"));
    dlg.answers.push_back(Answer::No);
    click(w, "cmdAmalgamate");
    EXPECT_TRUE(dlg.sawText("Are you really sure you want the Terrans to give Strike to the Zeth"));
    EXPECT_EQ(value("select RaceID from Fleet where FleetID = ?", {Variant(given)}).toLongLong(), race);
}

// Every race's fleets show here: without the Space Master's access the window lists none.
TEST_F(TransferTest, TheWindowListsNoFleetsWithoutTheSpaceMaster) {
    OpenArgs a;
    a.fleetID = FleetId(given);
    dlg.passwords = {"wrong"};
    ui::frmGiveFleet w(a);
    EXPECT_EQ(child<QComboBox>(w, "cboFleet")->count(), 0);
    EXPECT_EQ(child<QComboBox>(w, "cboRace")->count(), 0);
    EXPECT_EQ(dlg.lastMessage(), kNoSMPermission);
}

TEST_F(TransferTest, TheWindowPicksTheLoggedOnRaceAndTheHandedOverFleetAndRefillsAfterGiving) {
    OpenArgs a;
    a.fleetID = FleetId(given);
    setSpaceMasterMode(true);
    ui::frmGiveFleet w(a);
    auto* giver = child<QComboBox>(w, "cboRace");
    auto* receiver = child<QComboBox>(w, "cboReceiveRace");
    auto* fleets = child<QComboBox>(w, "cboFleet");
    EXPECT_EQ(giver->currentText(), "Terrans");
    EXPECT_EQ(receiver->currentText(), "Terrans");  // the first by title
    EXPECT_EQ(items(fleets), (QStringList{"Home", "Strike"}));
    EXPECT_EQ(fleets->currentText(), "Strike");

    receiver->setCurrentIndex(receiver->findText("Zeth"));
    dlg.answers.push_back(Answer::Yes);
    click(w, "cmdAmalgamate");
    EXPECT_EQ(value("select RaceID from Fleet where FleetID = ?", {Variant(given)}).toLongLong(), other);
    EXPECT_EQ(items(fleets), QStringList{"Home"});
}

}  // namespace
}  // namespace vt::test
