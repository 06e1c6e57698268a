// The unit window's commands as domain actions: rights, questions before writes, names, counts,
// saving, deleting, battles and the freight network sales.
#include <string>
#include <vector>

#include "core/dice.h"
#include "core/lookups.h"
#include "core/menuguards.h"
#include "core/rules/catalogue.h"
#include "ships/shipnames.h"
#include "ships/unit.h"
#include "shiptest.h"
#include "core/textlog.h"
#include "support/access.h"
#include "core/db/rows.h"

namespace vt::ships {
namespace {

using vt::Answer;
using test::Columns;

class Commands : public test::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        db().execute("UPDATE Race SET AtWar = 1 WHERE RaceID = ?", {race});
        group = insert("MapGroup", {{"FleetID", fleet}, {"MainGroup", 1}});
        shown = ship("Shown", {{"MapGroupID", group}, {"Details", "Old history\r\n"}});
        st.access = test::accessFor(race);
        st.raceID = RaceId(race);
        st.baseGradeID = 3;
        st.atWar = 1;
        st.classID = ShipClassId(cls);
        st.fleetID = FleetId(fleet);
        st.shipID = ShipId(shown);
    }
    long long ships() { return count("SELECT COUNT(*) FROM Ship"); }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (Recordset rs = db().openRecordset("SELECT ShipName FROM Ship WHERE ShipID > ? ORDER BY ShipID", {shown}); !rs.eof(); rs.moveNext())
            out.push_back(rs["ShipName"].toText());
        return out;
    }
    // The refusal of a command run now ("" when it ran).
    template <class C>
    std::string runOn(C& c) {
        const CommandResult r = run(c);
        return r.done ? std::string() : r.refusal.empty() ? "not stored" : r.refusal;
    }
    // Save Ship as the window runs it: the boxes' refusal or the command's ("" when saved).
    std::string save(const ShipEdits& edits, bool firstSave = false, const UnitState* from = nullptr) {
        // The "Current" box shows the stored sheet: a case that leaves it alone sends it back.
        ShipEdits e = edits;
        if (e.currentControl.empty())
            e.currentControl = db().scalar("SELECT IFNULL(CurrentControl, '') FROM Ship WHERE ShipID = ?", {(from ? *from : st).shipID}).toText();
        std::string refusal;
        auto c = shipSaveOf(from ? *from : st, e, firstSave, refusal);
        if (!c) return refusal;
        saved = *c;
        return runOn(saved);
    }
    RaceAccess referee() { return test::spaceMaster(); }
    long long group = 0, shown = 0;
    UnitState st;
    SaveShip saved;
};

TEST_F(Commands, MakingUnitsNeedsSpaceMasterRights) {
    // A race's player alone is refused each.
    NewShip make{st.access, ShipClassId(cls), FleetId(fleet)};
    CopyShip one{st.access, ShipId(shown)}, many{st.access, ShipId(shown), 3, true};
    StandardMagazine fill{st.access, ShipId(shown), ShipClassId(cls)};
    for (const std::string& refusal : {runOn(make), runOn(one), runOn(many), runOn(fill)}) EXPECT_EQ(refusal, kRefereeOnly);
    EXPECT_EQ(ships(), 1);
    EXPECT_TRUE(dlg.shown.empty());
}

// A race without a base crew grade is told so when it gets a new ship.
TEST_F(Commands, NewShipOfARaceWithoutCrewGradeSaysSo) {
    db().execute("UPDATE Race SET BaseGradeID = 0 WHERE RaceID = ?", {race});
    NewShip make{referee(), ShipClassId(cls), FleetId(fleet)};
    ASSERT_EQ(runOn(make), "");
    const ShipId made = make.made;
    ASSERT_GT(made.value(), 0);
    EXPECT_EQ(count("SELECT CrewGradeID FROM Ship WHERE ShipID = ?", {made}), kLowestCrewGrade);
}

TEST_F(Commands, NewShipAndCopiesTakeTheirColumns) {
    const long long pinnace = expendable("Pinnace", 1, 1);
    insert("ClassSC", {{"ClassID", cls}, {"ExpendID", pinnace}, {"Number", 2}});
    insert("ShipSC", {{"ShipID", shown}, {"ExpendID", pinnace}, {"Number", 5}});
    appendText(db(), TextLog::ShipDetails, shown, "Turn 2: Ambush\r\n");
    db().execute("UPDATE Race SET BaseGradeID = 3 WHERE RaceID = ?", {race});
    NewShip make{referee(), ShipClassId(cls), FleetId(fleet), true};
    CopyShip one{referee(), ShipId(shown), 1, false, true};
    ASSERT_EQ(runOn(make), "");
    ASSERT_EQ(runOn(one), "");
    const ShipId made = make.made, copy = one.made;
    ASSERT_GT(made.value(), 0);
    ASSERT_GT(copy.value(), 0);
    Recordset n = db().openRecordset("SELECT * FROM Ship WHERE ShipID = ?", {made});
    EXPECT_EQ(n["ShipName"].toText(), kPlaceholderName);
    EXPECT_EQ(n["CrewGradeID"].toLong(), 3);
    EXPECT_EQ(n["CrewGradeAdvanceID"].toLong(), 2);  // at war
    EXPECT_EQ(n["MapGroupID"].toLong(), group);
    EXPECT_EQ(n["CurrentControl"].toText(), "[6] Ax2");
    EXPECT_EQ(n["Details"].toText(), "Additional Details");
    EXPECT_EQ(n["Constructed"].toLong(), 3);
    EXPECT_EQ(count("SELECT Number FROM ShipSC WHERE ShipID = ?", {made}), 2);
    Recordset c = db().openRecordset("SELECT * FROM Ship WHERE ShipID = ?", {copy});
    EXPECT_EQ(shownText(db(), TextLog::ShipDetails, copy.value()), "Old history\r\nTurn 2: Ambush\r\n");  // the appended lines too
    EXPECT_EQ(c["CrewGradeAdvanceID"].toLong(), 2);  // the race's advance, not a default 0
    EXPECT_EQ(count("SELECT Number FROM ShipSC WHERE ShipID = ?", {copy}), 5);
    EXPECT_EQ(count("SELECT TotalNumber FROM ShipClass WHERE ShipClassID = ?", {cls}), 2);
    // No name of a pool is taken by making a unit.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipNamesUsed"), 0);
}

TEST_F(Commands, CopyManyNumbersOnFromTheClassCount) {
    struct Case {
        long total;
        std::string typed;
        std::vector<std::string> names;
    } cases[] = {
        {8, "3", {"Kestrel 009", "Kestrel 010", "Kestrel 011"}},
        {98, " 3 ", {"Kestrel 099", "Kestrel 100", "Kestrel 101"}},
        {999, "1", {"Kestrel 1000"}},
    };
    for (const Case& c : cases) {
        db().execute("DELETE FROM Ship WHERE ShipID > ?", {shown});
        db().execute("UPDATE ShipClass SET TotalNumber = ? WHERE ShipClassID = ?", {c.total, cls});
        const auto n = parseCopyCount(c.typed);
        ASSERT_TRUE(n) << c.typed;
        CopyShip many{referee(), ShipId(shown), *n, true};
        EXPECT_EQ(runOn(many), "");
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(count("SELECT TotalNumber FROM ShipClass WHERE ShipClassID = ?", {cls}), c.total + static_cast<long>(c.names.size()));
    }
}

TEST_F(Commands, CopyManyRefusesBadCountsAndAsksAboveFifty) {
    for (const char* typed : {"", "abc", "10,000", "2.5", "40000", "-40000"}) EXPECT_FALSE(parseCopyCount(typed)) << typed;
    // A count that did not come from the box is refused by the command too.
    for (int n : {-40000, 40000}) {
        CopyShip many{referee(), ShipId(shown), n, true};
        EXPECT_EQ(runOn(many), kCopyCountRefused) << n;
    }
    EXPECT_EQ(kCopyCountRefused, rangeMessage(kCopyCountField));
    EXPECT_EQ(copyManyQuestion(51), "Are you sure you wish to create 51 ships?");
    // The count is 16-bit: below 1 it makes no copy and counts none.
    for (const char* none : {"0", "-2", "-32768"}) {
        ASSERT_TRUE(parseCopyCount(none)) << none;
        CopyShip nothing{referee(), ShipId(shown), *parseCopyCount(none), true};
        EXPECT_EQ(runOn(nothing), "") << none;
        EXPECT_EQ(ships(), 1) << none;
        EXPECT_EQ(count("SELECT TotalNumber FROM ShipClass WHERE ShipClassID = ?", {cls}), 0) << none;
    }
    CopyShip many{referee(), ShipId(shown), 50, true};
    EXPECT_EQ(runOn(many), "");
    EXPECT_EQ(ships(), 51);
    EXPECT_EQ(count("SELECT TotalNumber FROM ShipClass WHERE ShipClassID = ?", {cls}), 50);
}

TEST_F(Commands, SaveShipChecksTheName) {
    ShipEdits e;
    e.built = "0";
    e.maxSupply = "0";
    e.battles = "2";
    for (const std::string& bad : {std::string(), std::string(kPlaceholderName)}) {
        e.name = bad;
        EXPECT_EQ(save(e), "Please enter a unique ship name");
        // The command itself, however it was built, stores no such name.
        e.name = "Good";
        std::string refusal;
        SaveShip c = shipSaveOf(st, e, false, refusal).value();
        c.name = bad;
        EXPECT_EQ(runOn(c), "Please enter a unique ship name");
    }
    EXPECT_EQ(db().scalar("SELECT ShipName FROM Ship WHERE ShipID = ?", {shown}).toText(), "Shown");
    e.name = std::string(41, 'N');
    EXPECT_EQ(save(e), "");
    EXPECT_TRUE(saved.nameCut);
    EXPECT_EQ(db().scalar("SELECT ShipName FROM Ship WHERE ShipID = ?", {shown}).toText(), std::string(40, 'N'));
    EXPECT_EQ(kShipNameCut, std::string("Maximum length of ship name is 40 characters"));
    st.shown = rows::get<row::Ship>(db(), ShipId(shown));
    e.name = std::string(40, 'M');
    EXPECT_EQ(save(e), "");
    EXPECT_FALSE(saved.nameCut);
    st.shown = rows::get<row::Ship>(db(), ShipId(shown));
    e.name = "enter ship name";  // another letter case is a name
    EXPECT_EQ(save(e), "");
    // Letters where the battles go: nothing is written.
    e.name = "Changed";
    e.battles = "two";
    EXPECT_EQ(save(e), rangeMessage(kShipBattles));
    EXPECT_EQ(db().scalar("SELECT ShipName FROM Ship WHERE ShipID = ?", {shown}).toText(), "enter ship name");
}

TEST_F(Commands, SaveShipWritesAndWarnsAboutMothballs) {
    const long long reserve = test::build::fleet(db(), race).name("Reserve").set("ReadinessID", 1).insert().id;
    db().execute("UPDATE Ship SET DatagroupID = 7 WHERE ShipID = ?", {shown});
    const long long poolName = insert("ShipNames", {{"ShipName", "Valiant"}, {"Capital", 1}});
    ShipEdits e;
    e.built = "0";
    e.maxSupply = "0";
    e.name = "Valiant";
    e.battles = "4";
    e.built = "12";
    e.maxSupply = "2.5";
    e.details = "History";
    e.gradeID = CrewGradeId(5);
    st.fleetID = FleetId(reserve);
    // The crew grade is the referee's: the race's own player is refused and nothing is written.
    EXPECT_EQ(save(e), "Only the Space Master may change Grade");
    EXPECT_EQ(db().scalar("SELECT ShipName FROM Ship WHERE ShipID = ?", {shown}).toText(), "Shown");
    e.currentControl = "[6] Ax2\r\nBx";
    st.access = test::spaceMaster();
    ASSERT_EQ(save(e), "");
    EXPECT_TRUE(saved.nowMothballed);
    EXPECT_EQ(saved.notices, std::vector<std::string>{"Warning. By changing assigned fleet, you have just placed this ship into mothballs"});
    Recordset s = db().openRecordset("SELECT * FROM Ship WHERE ShipID = ?", {shown});
    EXPECT_EQ(s["Battles"].toLong(), 4);
    EXPECT_EQ(s["Constructed"].toLong(), 12);
    EXPECT_DOUBLE_EQ(s["MaxSupply"].toDouble(), 2.5);
    EXPECT_EQ(s["CrewGradeID"].toLong(), 5);
    EXPECT_EQ(s["CurrentControl"].toText(), "[6] Ax2Bx");
    EXPECT_EQ(s["DatagroupID"].toLong(), 0);
    EXPECT_EQ(s["MapGroupID"].toLong(), 0);  // the reserve has no main group
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipNamesUsed WHERE RaceID = ? AND ShipNameID = ?", {race, poolName}), 1);
    // Out again, then a second save in the same fleet says nothing.
    st.shown = rows::get<row::Ship>(db(), ShipId(shown));
    st.mothballed = true;
    st.fleetID = FleetId(fleet);
    ASSERT_EQ(save(e, true), "");
    EXPECT_FALSE(saved.nowMothballed);
    EXPECT_EQ(saved.notices, std::vector<std::string>{"Warning. By changing assigned fleet, you have just taken this ship out of mothballs"});
    EXPECT_EQ(db().scalar("SELECT CurrentControl FROM Ship WHERE ShipID = ?", {shown}).toText(), "[6] Ax2");  // first save: the class's
    EXPECT_EQ(db().scalar("SELECT MapGroupID FROM Ship WHERE ShipID = ?", {shown}).toLong(), group);
    st.shown = rows::get<row::Ship>(db(), ShipId(shown));
    st.mothballed = false;
    EXPECT_EQ(save(e), "");
    EXPECT_TRUE(saved.notices.empty());
}

// The turn built and the supplies to buy go through the number parser: a bad entry stores nothing.
TEST_F(Commands, SaveShipRefusesBadNumbersAndWritesNothing) {
    const std::string before =
        db().scalar("SELECT ShipName || '|' || Constructed || '|' || MaxSupply FROM Ship WHERE ShipID = ?", {shown}).toText();
    struct Case {
        const char* built;
        const char* supply;
        const char* message;
    } cases[] = {
        {"", "0", "Turn constructed must be a whole number from -32768 to 32767"},
        {"12 turns", "0", "Turn constructed must be a whole number from -32768 to 32767"},
        {"3000000000", "0", "Turn constructed must be a whole number from -32768 to 32767"},
        {"1,5", "0", "Turn constructed must be a whole number from -32768 to 32767"},
        {"3", "", "Maximum maintenance supplies must be a number"},
        {"3", "abc", "Maximum maintenance supplies must be a number"},
        {"3", "inf", "Maximum maintenance supplies must be a number"},
    };
    for (const Case& c : cases) {
        ShipEdits e;
        e.name = "Renamed";
        e.battles = "0";
        e.built = c.built;
        e.maxSupply = c.supply;
        EXPECT_EQ(save(e), c.message) << c.built << " / " << c.supply;
    }
    EXPECT_EQ(db().scalar("SELECT ShipName || '|' || Constructed || '|' || MaxSupply FROM Ship WHERE ShipID = ?", {shown})
                  .toText(),
              before);
}

// What the columns hold is stored and read back: a 16-bit turn and battle count of either sign,
// any supply capacity a box shows again.
TEST_F(Commands, SaveShipStoresWhatItsColumnsHold) {
    const struct {
        const char *battles, *built, *supply;
    } cases[] = {{"-32768", "-5", "-2"}, {"32767", "32767", "1e300"}, {"40", "-1", "1.79769313486231e308"}};
    for (const auto& c : cases) {
        st.shown = rows::get<row::Ship>(db(), ShipId(shown));
        ShipEdits e;
        e.name = "Renamed";
        e.battles = c.battles;
        e.built = c.built;
        e.maxSupply = c.supply;
        EXPECT_EQ(save(e), "") << c.battles;
        const row::Ship back = rows::get<row::Ship>(db(), ShipId(shown));
        EXPECT_EQ(back.Battles, std::stol(c.battles));
        EXPECT_EQ(back.Constructed, std::stol(c.built));
        EXPECT_EQ(std::optional<double>(back.MaxSupply), readNumberBox(c.supply, kMaxSupplies));
    }
}

TEST_F(Commands, ReclassingNeedsSpaceMasterRightsAndAShownShip) {
    const long long other = test::build::shipClass(db(), design).name("Other").insert();
    ShipEdits e;
    e.built = "0";
    e.maxSupply = "0";
    e.name = "Renamed";
    e.battles = "0";
    st.classID = ShipClassId(other);
    st.shown = rows::get<row::Ship>(db(), ShipId(shown));
    EXPECT_EQ(save(e), "Only the Space Master may change Class");
    EXPECT_TRUE(saved.classChanged());
    EXPECT_EQ(db().scalar("SELECT ShipClassID FROM Ship WHERE ShipID = ?", {shown}).toLong(), cls);
    // The referee re-classes it.
    st.access = referee();
    EXPECT_EQ(save(e), "");
    EXPECT_EQ(db().scalar("SELECT ShipClassID FROM Ship WHERE ShipID = ?", {shown}).toLong(), other);
    // A window showing no ship saves nothing.
    UnitState none;
    none.access = st.access;
    none.raceID = st.raceID;
    EXPECT_EQ(save(e, false, &none), "No Record of ship in cmdUpdate_click");
    DeleteShip remove{st.access, ShipId()};
    EXPECT_EQ(runOn(remove), "No ship selected");
}

// A wrecked ship's control sheet, its class and its crew's grade and status are the referee's: his player's Save Ship that
// retypes the sheet ("healing" the ship for the battles), re-classes it or regrades its crew is refused with the row
// as it was, while his rename is stored with the sheet left as it is. The save never writes the
// damage, not even from a row the window read without it. The fields are named here, apart from
// the command's list.
TEST_F(Commands, APlayersSaveChangesNoneOfTheRefereesFieldsOfTheShip) {
    const char* wreck = "H[2] S[0] A[0] (B)[1]";
    db().execute("UPDATE Ship SET CurrentControl = ?, DamagedHull = 12, RepairCost = 30, DamagedXO = 2, DamagedXOG = 1, DamageTurn = 3 "
                 "WHERE ShipID = ?",
                 {wreck, shown});
    const long long other = test::build::shipClass(db(), design).name("Other").insert();
    st.shown = rows::get<row::Ship>(db(), ShipId(shown));
    const auto row = [&] {
        return db().scalar("SELECT ShipName || '|' || ShipClassID || '|' || CurrentControl || '|' || DamagedHull || '|' || RepairCost || '|' || "
                           "DamagedXO || '|' || DamagedXOG || '|' || DamageTurn || '|' || Destroyed || '|' || IFNULL(CrewGradeID, '') || '|' || "
                           "IFNULL(CrewGradeAdvanceID, '') FROM Ship WHERE ShipID = ?",
                           {shown})
            .toText();
    };
    db().execute("UPDATE Ship SET CrewGradeID = 4, CrewGradeAdvanceID = 1 WHERE ShipID = ?", {shown});
    const std::string before = row();
    ShipEdits kept;
    kept.built = "0";
    kept.maxSupply = "0";
    kept.name = "Shown";
    kept.battles = "0";
    kept.currentControl = wreck;
    struct Case {
        std::string refusal;
        std::function<void(ShipEdits&, UnitState&)> change;
    };
    const std::vector<Case> cases{
        {"Only the Space Master may change Current", [](ShipEdits& e, UnitState&) { e.currentControl = "H S A (B)"; }},
        {"Only the Space Master may change Class", [&](ShipEdits&, UnitState& s) { s.classID = ShipClassId(other); }},
        {"Only the Space Master may change Grade", [](ShipEdits& e, UnitState&) { e.gradeID = CrewGradeId(6); }},
        {"Only the Space Master may change Status", [](ShipEdits& e, UnitState&) { e.advanceID = CrewGradeAdvanceId(4); }},
    };
    for (const Case& c : cases) {
        st.shown = rows::get<row::Ship>(db(), ShipId(shown));
        ShipEdits e = kept;
        UnitState s = st;
        c.change(e, s);
        EXPECT_EQ(save(e, false, &s), c.refusal);
        EXPECT_EQ(row(), before) << c.refusal;
        // The referee may.
        s.access = referee();
        EXPECT_EQ(save(e, false, &s), "") << c.refusal;
        EXPECT_NE(row(), before) << c.refusal;
        db().execute("UPDATE Ship SET CurrentControl = ?, ShipClassID = ?, CrewGradeID = 4, CrewGradeAdvanceID = 1 WHERE ShipID = ?",
                     {wreck, cls, shown});
    }
    // A row read as whole (the damage gone from it) heals nothing, for the player or the referee.
    for (const RaceAccess& who : {test::accessFor(race), referee()}) {
        UnitState s = st;
        s.access = who;
        s.shown = rows::get<row::Ship>(db(), ShipId(shown));
        s.shown->DamagedHull = 0, s.shown->RepairCost = 0, s.shown->DamagedXO = 0, s.shown->DamagedXOG = 0, s.shown->DamageTurn = 0;
        s.shown->Destroyed = false;
        EXPECT_EQ(save(kept, false, &s), "");
        EXPECT_EQ(row(), before);
    }
    st.shown = rows::get<row::Ship>(db(), ShipId(shown));
    ShipEdits renamed = kept;
    renamed.name = "Limping";
    EXPECT_EQ(save(renamed), "");
    EXPECT_EQ(row(), "Limping" + before.substr(before.find('|')));
}

TEST_F(Commands, ANameIsMarkedUsedOnlyWhenStored) {
    db().execute("DELETE FROM ShipNames");
    const long long type = insert("ShipNameType", {{"ShipNameType", "Capital ships"}, {"ColumnName", "Capital"}});
    const long long bad = insert("ShipNameType", {{"ShipNameType", "Broken"}, {"ColumnName", "Capital\" = 1 OR \"A"}});
    insert("ShipNames", {{"ShipName", "Valiant"}, {"Capital", 1}});
    insert("ShipNames", {{"ShipName", "Warspite"}, {"Capital", 1}});
    reloadRules();
    EXPECT_EQ(GetNextShipName(static_cast<long>(type), RaceId(race)), "Valiant");
    EXPECT_EQ(GetNextShipName(static_cast<long>(type), RaceId(race)), "Valiant");
    EXPECT_EQ(GetNextShipName(static_cast<long>(bad), RaceId(race)), kNoMoreNames);
    std::vector<std::string> told;
    EXPECT_EQ(GetNextShipName(0, RaceId(race), &told), "");
    EXPECT_EQ(told, std::vector<std::string>{kNoNameType});
    ShipEdits e;
    e.built = "0";
    e.maxSupply = "0";
    e.name = "Valiant";
    e.battles = "x";  // refused: the name stays free
    save(e);
    EXPECT_EQ(GetNextShipName(static_cast<long>(type), RaceId(race)), "Valiant");
    e.battles = "0";
    EXPECT_EQ(save(e), "");
    EXPECT_EQ(GetNextShipName(static_cast<long>(type), RaceId(race)), "Warspite");
}

TEST_F(Commands, DeletingAShipLeavesNoRowNamingIt) {
    const long long pinnace = expendable("Pinnace", 1, 1);
    insert("ShipSC", {{"ShipID", shown}, {"ExpendID", pinnace}, {"Number", 1}});
    insert("ShipItem", {{"ShipID", shown}, {"ExpendID", pinnace}, {"NumExpend", 1}});
    insert("ShipWeapon", {{"ShipID", shown}, {"WeaponID", 1}, {"Number", 1}});
    insert("ShipXO", {{"ShipID", shown}, {"WeaponID", 1}, {"Number", 1}});
    insert("DamagedComponent", {{"ShipID", shown}, {"ComponentID", 3}, {"Number", 1}});
    insert("DamagedDesignComp", {{"ShipID", shown}});
    const long long commander = insert("Commander", {{"RaceID", race}, {"FlagshipID", shown}});
    const long long yard = insert("ShipyardTask", {{"ShipID", shown}, {"TaskTypeID", 2}});
    DeleteShip remove{st.access, ShipId(shown)};
    EXPECT_EQ(runOn(remove), "Cannot delete this ship as there are related Shipyard Tasks - Sorry");
    EXPECT_EQ(ships(), 1);
    db().execute("DELETE FROM ShipyardTask WHERE rowid = ?", {yard});
    EXPECT_EQ(runOn(remove), "");
    // Every table with a ShipID column, found from the schema itself.
    std::vector<std::string> tables;
    for (Recordset t = db().openRecordset("SELECT name FROM sqlite_master WHERE type = 'table'"); !t.eof(); t.moveNext())
        tables.push_back(t["name"].toText());
    int checked = 0;
    for (const std::string& t : tables) {
        bool hasShipID = false;
        for (Recordset c = db().openRecordset("PRAGMA table_info(\"" + t + "\")"); !c.eof(); c.moveNext())
            hasShipID = hasShipID || c["name"].toText() == "ShipID";
        if (!hasShipID) continue;
        ++checked;
        EXPECT_EQ(count("SELECT COUNT(*) FROM \"" + t + "\" WHERE ShipID = ?", {shown}), 0) << t;
    }
    EXPECT_GE(checked, 8);
    EXPECT_EQ(count("SELECT FlagshipID FROM Commander WHERE CommanderID = ?", {commander}), 0);
}

TEST_F(Commands, DeleteAllAsksFirst) {
    const long long pinnace = expendable("Pinnace", 1, 1);
    insert("ShipSC", {{"ShipID", shown}, {"ExpendID", pinnace}, {"Number", 1}});
    insert("ShipItem", {{"ShipID", shown}, {"ExpendID", pinnace}, {"NumExpend", 1}});
    DeleteCarried craft{st.access, ShipId(shown), true};
    EXPECT_EQ(craft.question(), std::string("Are you sure you want to delete all small craft?"));
    EXPECT_EQ(runOn(craft), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipSC"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipItem"), 1);  // the cargo stays
    DeleteCarried cargo{st.access, ShipId(shown), false};
    EXPECT_EQ(cargo.question(), std::string("Are you sure you want to delete all cargo?"));
    EXPECT_EQ(runOn(cargo), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipItem"), 0);
}

TEST_F(Commands, BattleRollAgainstTheChanceAndTheGradeCap) {
    // Grade 3 in a race of base grade 3: effective grade 4.
    db().execute("UPDATE GradeAdvancement SET Average = 35, Hard = 100 WHERE EffectiveGradeID = 4");
    db().execute("UPDATE Ship SET Details = 'Additional Details' WHERE ShipID = ?", {shown});
    dice::script({36});
    RecordBattle ambush{st.access, ShipId(shown), "Ambush", 2};
    ASSERT_EQ(runOn(ambush), "");
    EXPECT_EQ(shownText(db(), TextLog::ShipDetails, shown), "Turn 3: Ambush\r\n");
    EXPECT_EQ(count("SELECT CrewGradeID * 10 + CrewGradeAdvanceID FROM Ship WHERE ShipID = ?", {shown}), 34);
    dice::script({35});
    RecordBattle relief{st.access, ShipId(shown), "Relief", 2};
    ASSERT_EQ(runOn(relief), "");
    const std::string crack = db().scalar("SELECT CrewGrade FROM CrewGrade WHERE CrewGradeID = 4").toText();
    EXPECT_EQ(shownText(db(), TextLog::ShipDetails, shown),
              "Turn 3: Ambush\r\nTurn 3: Relief - Grade increased to " + crack + "\r\n");
    EXPECT_EQ(shownText(db(), TextLog::RaceHistory, race), "Shown has increased grade to " + crack + "\r\n");
    EXPECT_EQ(db().scalar("SELECT BattleName FROM Race WHERE RaceID = ?", {race}).toText(), "Relief");
    // At grade 7 a rise keeps 7 and is still told.
    db().execute("UPDATE Ship SET CrewGradeID = 7 WHERE ShipID = ?", {shown});
    db().execute("UPDATE GradeAdvancement SET Hard = 100 WHERE EffectiveGradeID = 8");
    reloadRules();  // the rules changed under the catalogue
    dice::script({100});
    RecordBattle last{st.access, ShipId(shown), "Last", 3};
    ASSERT_EQ(runOn(last), "");
    EXPECT_EQ(count("SELECT CrewGradeID FROM Ship WHERE ShipID = ?", {shown}), 7);
    EXPECT_NE(shownText(db(), TextLog::ShipDetails, shown).find("Last - Grade increased to"), std::string::npos);
    // A race whose government holds its grades records no battle.
    insert("GovType", {{"GovTypeID", 98}, {"GovName", "Static"}, {"StaticGradeID", 3}});
    reloadRules();
    db().execute("UPDATE Race SET GovTypeID = 98 WHERE RaceID = ?", {race});
    const char* kStatic = "This race has a static grade and cannot increase grade through combat experience";
    RecordBattle never{st.access, ShipId(shown), "Never", 2};
    EXPECT_EQ(runOn(never), kStatic);
    st.staticGrade = true;
    std::string refusal;
    EXPECT_FALSE(startShipBattle(st, refusal));
    EXPECT_EQ(refusal, kStatic);
}

TEST_F(Commands, ExtraPoolLimitsAndSale) {
    insert("EconomicTurns", {{"RaceID", race}, {"BaseCFN", 100.0}, {"ExtraCFNH", 70.0}});
    setClass({{"AvailableHolds", 5}, {"AvailableQuarters", 0}, {"Cost", 120.0}});
    const long long pinnace = expendable("Pinnace", 1, 1);
    insert("ShipSC", {{"ShipID", shown}, {"ExpendID", pinnace}, {"Number", 1}});
    const long long second = ship("Second");
    SellToCFN first{st.access, ShipId(shown), true};
    EXPECT_EQ(runOn(first), "");  // 70 + 5 = 75 is the limit itself
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipID = ?", {shown}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipSC WHERE ShipID = ?", {shown}), 0);
    Recordset l = db().openRecordset("SELECT ExtraCFNH, CFNSales FROM EconomicTurns WHERE RaceID = ?", {race});
    EXPECT_DOUBLE_EQ(l["ExtraCFNH"].toDouble(), 75);
    EXPECT_DOUBLE_EQ(l["CFNSales"].toDouble(), 108);
    Recordset sale = db().openRecordset("SELECT * FROM CFNSales");
    EXPECT_EQ(sale["ShipClassName"].toText(), "Shown (Kestrel class)");
    EXPECT_DOUBLE_EQ(sale["SellingAmount"].toDouble(), 108);
    EXPECT_EQ(sale["GameTurn"].toLong(), 3);
    SellToCFN next{st.access, ShipId(second), true};
    EXPECT_EQ(runOn(next), "CFN will not purchase this ship as it would exceed Extra CFN Pool hold capacity");  // 76
    // Quarters: at most 37.5.
    setClass({{"AvailableHolds", 0}, {"AvailableQuarters", 38}});
    EXPECT_EQ(runOn(next), "CFN will not purchase this ship as it would exceed Extra CFN Pool quarters capacity");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipID = ?", {second}), 1);
}

TEST_F(Commands, GovernmentPoolCountsShipsPerClass) {
    insert("EconomicTurns", {{"RaceID", race}, {"BaseCFN", 100.0}});
    setClass({{"AvailableHolds", 3}, {"AvailableQuarters", 2}});
    const long long second = ship("Second");
    for (long long s : {shown, second}) {
        SellToCFN sale{st.access, ShipId(s), false};
        EXPECT_EQ(runOn(sale), "");
    }
    EXPECT_EQ(count("SELECT NumShips FROM GovtPool WHERE RaceID = ? AND ShipClassID = ?", {race, cls}), 2);
    EXPECT_EQ(count("SELECT GovtCFNH * 10 + GovtCFNQ FROM EconomicTurns WHERE RaceID = ?", {race}), 64);
    // The freight income follows at once: 6 holds and 1.5 x 4 quarters.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT CFNIncome FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 12);
    EXPECT_EQ(shownText(db(), TextLog::RaceHistory, race),
              "Kestrel class Freighter transferred to CFN Government Pool\r\nKestrel class Freighter transferred to CFN Government Pool\r\n");
    // Nothing shown: only the selection message.
    SellToCFN none{st.access, ShipId(), false};
    EXPECT_EQ(runOn(none), "Please select a ship");
}

TEST_F(Commands, ControlSheetBreaksOnceAfter110) {
    EXPECT_EQ(controlSheetText(std::string(110, 'a')), std::string(110, 'a'));
    EXPECT_EQ(controlSheetText(std::string(111, 'a')), std::string(110, 'a') + "\r\na");
    EXPECT_EQ(controlSheetText(std::string(300, 'a')), std::string(110, 'a') + "\r\n" + std::string(190, 'a'));
}

}  // namespace
}  // namespace vt::ships
