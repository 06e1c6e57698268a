// The class rules without windows: settings, small craft, prefab, delete, re-number, the fast
// order of battle, refit costs, the name picker and the report fill.
#include <QTextDocument>

#include "classes/classes.h"
#include "core/gamesettings.h"
#include "core/rules/catalogue.h"
#include "classes/classreport.h"
#include "classes/companions.h"
#include "reports/engine.h"
#include "reports/ui/reportrun.h"
#include "classes/class_fixture.h"
#include "core/textlog.h"
#include "support/access.h"
#include "core/db/rows.h"
#include "row/ShipClass.h"
#include "support/logon.h"

namespace vt::classes {
namespace {

using test::ClassTest;
namespace build = test::build;

TEST_F(ClassTest, ReaderReadsEveryColumnTheWindowsUse) {
    db().execute("UPDATE ShipClass SET Collier = 1, Obsolete = 2, MagazineCapacity = 2.5, Notes = NULL WHERE ShipClassID = ?", {kestrel});
    auto r = loadShipClass(ShipClassId(kestrel));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ClassName, "Kestrel");
    EXPECT_EQ(r->RaceID.value(), race);
    EXPECT_EQ(r->DesignID.value(), design);
    EXPECT_TRUE(r->Collier);
    EXPECT_FALSE(r->Obsolete);  // only 1 is set
    EXPECT_DOUBLE_EQ(r->MagazineCapacity, 2.5);
    EXPECT_EQ(r->Notes, "");
    EXPECT_EQ(r->TotalNumber, 8);
    EXPECT_FALSE(loadShipClass(ShipClassId(99999)));
}

TEST_F(ClassTest, SmallCraftListHoldsTheKnownCraftByLevelThenName) {
    auto techOf = [&](long long expend) {
        return db().scalar("SELECT TechSystemID FROM Expendables WHERE ExpendID = ?", {expend}).toLong();
    };
    const long long fighter = test::expendable(db(), "zeta Fighter", 2);
    const long long boat = test::expendable(db(), "Alpha Boat", 1);
    const long long gunboat = test::expendable(db(), "Gunboat", 5);
    const long long mine = test::expendable(db(), "Mine", 3);  // no small craft
    const long long unknown = test::expendable(db(), "Unknown Fighter", 2);
    db().execute("UPDATE TechSystem SET TechLevel = 1 WHERE TechSystemID IN (?, ?)", {techOf(fighter), techOf(boat)});
    db().execute("UPDATE TechSystem SET TechLevel = 6, NoteID = 20 WHERE TechSystemID = ?", {techOf(gunboat)});
    reloadRules();
    for (long long e : {fighter, boat, gunboat, mine})
        db().execute("INSERT INTO RaceTech (RaceID, TechID) VALUES (?, ?)", {race, techOf(e)});
    (void)unknown;
    auto names = [&](int techLevel) {
        std::vector<std::string> out;
        for (const auto& item : PopulateSCList(RaceId(race), techLevel)) out.push_back(item.text);
        return out;
    };
    // A craft limited by tech level waits for the race's level; case does not order the names.
    EXPECT_EQ(names(5), (std::vector<std::string>{"Alpha Boat", "zeta Fighter"}));
    EXPECT_EQ(names(6), (std::vector<std::string>{"Alpha Boat", "zeta Fighter", "Gunboat"}));
    EXPECT_EQ(PopulateSCList(RaceId(race), 6).front().itemData, boat);
}

TEST_F(ClassTest, NameAndTypeKeepsTheWholeHullAbbreviation) {
    struct Case {
        const char* stored;
        bool hasValue;
        const char* expected;
    } cases[] = {
        {"KESTREL class CA  ", true, "VALIANT class CA  "},
        {"Copy of KESTREL class CVL  ", true, "VALIANT class CVL  "},
        {"KESTREL class SDHV  ", true, "VALIANT class SDHV  "},  // longer than four characters: kept whole
        {"", true, "VALIANT class "},
        {"", false, "VALIANT class "},
        {"ABCDEFGHIJ", true, "VALIANT class FGHIJ"},  // no "class": from the sixth character
    };
    for (const auto& c : cases) EXPECT_EQ(rebuildNameAndType(c.stored, c.hasValue, "Valiant"), c.expected) << c.stored;
}

TEST_F(ClassTest, MagazineSplitClampsAndFillsTheOtherBox) {
    struct Case {
        const char* typed;
        int total;
        const char* box;
        const char* other;
    } cases[] = {{"12", 10, "10", "0"}, {"-3", 10, "0", "10"}, {"2.5", 10, "2.5", "7.5"}, {"10", 10, "10", "0"},
                 {"0", 10, "0", "10"},  {"4", 0, "0", "0"},    {"abc", 10, "abc", "10"}, {"", 10, "", "10"}};
    for (const auto& c : cases) {
        const MagazineSplit m = splitMagazines(c.typed, c.total);
        EXPECT_EQ(m.box, c.box) << c.typed;
        EXPECT_EQ(m.other, c.other) << c.typed;
    }
}

ClassSettings settings(long long classID) {
    ClassSettings s;
    s.classID = ShipClassId(static_cast<int32_t>(classID));
    s.className = "Valiant";
    s.notes = "Fast escort";
    s.ammo = "50";
    s.ammoSF = "20";
    s.mag = "0";  // the fixture's classes have no magazines
    s.resupply = "3";
    s.nameTypeID = 2;
    s.commandClass = ShipClassId();
    return s;
}

// Save Class as the window runs it: the boxes read, then the command for the race's player.
CommandResult save(const ClassSettings& boxes, long long raceID, std::string* refusal = nullptr) {
    std::string why;
    auto c = readSaveClass(boxes, &why);
    if (!c) {
        if (refusal) *refusal = why;
        return {};
    }
    c->access = test::accessFor(raceID);
    return run(*c);
}

TEST_F(ClassTest, SaveClassWritesItsColumnsAndRecomputesTheLoadoutRates) {
    // Four magazines, all the missiles': the fighters get what the missiles leave.
    db().execute("UPDATE ShipClass SET RefitClassID = ?, Collier = 1, MagazineCapacity = 4 WHERE ShipClassID = ?", {lance, kestrel});
    db().execute("UPDATE Race SET MissileFund = 100, FighterFund = 30 WHERE RaceID = ?", {race});
    ClassSettings s = settings(kestrel);
    s.commandClass = ShipClassId(static_cast<int32_t>(lance));
    s.mag = "2.5";
    ASSERT_TRUE(save(s, race).done);
    auto r = loadShipClass(ShipClassId(kestrel));
    EXPECT_EQ(r->ClassName, "Valiant");
    EXPECT_EQ(r->Notes, "Fast escort");
    EXPECT_DOUBLE_EQ(r->AmmoCost, 50);
    EXPECT_DOUBLE_EQ(r->AmmoCostSF, 20);
    EXPECT_DOUBLE_EQ(r->MagazineCapacity, 2.5);
    EXPECT_DOUBLE_EQ(r->MagazineCapacitySF, 1.5);
    EXPECT_EQ(r->NameTypeID, 2);
    EXPECT_EQ(r->CommandClassID.value(), lance);
    EXPECT_DOUBLE_EQ(r->Resupply, 3);
    EXPECT_EQ(r->NameAndType, "VALIANT class CA  ");
    // Not written by Save Class: the refit class and the flags keep what was stored.
    EXPECT_EQ(r->RefitClassID.value(), lance);
    EXPECT_TRUE(r->Collier);
    // Two ships in a fleet at readiness 3: missile sum 2 x 2.5 x 0.5 = 2.5, fighter 2 x 1.5 x 0.2 = 0.6.
    EXPECT_DOUBLE_EQ(value("SELECT MissileLoadout FROM Race WHERE RaceID = ?", {race}).toDouble(), 40);
    EXPECT_DOUBLE_EQ(value("SELECT FighterLoadout FROM Race WHERE RaceID = ?", {race}).toDouble(), 50);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(ClassTest, SaveClassRefusesBadBoxesAndWritesNothing) {
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {{"name", "", kEnterClassName},
                 {"name", "   ", kEnterClassName},
                 {"mag", "lots", "The missile magazine must be a number of 0 or more"},
                 {"ammo", "5x", "The missile ammo cost must be a number from 0 to 1000000: the race's loadout cost multiplies it by the"
                                " magazines and the rounds' costs and must stay a figure, not below 0"},
                 {"resupply", "high", "The reload priority must be a number"}};
    for (const auto& c : cases) {
        ClassSettings s = settings(kestrel);
        std::string f = c.field;
        (f == "name" ? s.className : f == "mag" ? s.mag : f == "ammo" ? s.ammo : s.resupply) = c.text;
        std::string refusal;
        EXPECT_FALSE(save(s, race, &refusal)) << c.field;
        EXPECT_EQ(refusal, c.message) << c.field;
        EXPECT_EQ(value("SELECT ClassName FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toText(), "Kestrel");
    }
    ClassSettings own = settings(kestrel);
    own.commandClass = ShipClassId(static_cast<int32_t>(kestrel));
    EXPECT_EQ(save(own, race).refusal, kOwnCommandClass);
    EXPECT_EQ(save(settings(99999), race).refusal, "The class is gone");
    // The missile magazine takes a share of the class's magazines, never more than they are.
    db().execute("UPDATE ShipClass SET MagazineCapacity = 1.5, MagazineCapacitySF = 0.5 WHERE ShipClassID = ?", {kestrel});
    ClassSettings over = settings(kestrel);
    over.mag = "2.5";
    EXPECT_EQ(save(over, race).refusal, "The missile magazine must be a number from 0 to 2");
    EXPECT_DOUBLE_EQ(value("SELECT MagazineCapacity FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toDouble(), 1.5);
    EXPECT_EQ(value("SELECT ClassName FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toText(), "Kestrel");
}

// The reload priority only orders the classes: below the default, far above it or between two.
TEST_F(ClassTest, SaveClassTakesAnyReloadPriority) {
    for (const auto& [typed, stored] : {std::pair{"-1", -1.0}, std::pair{"1500", 1500.0}, std::pair{"2.5", 2.5}}) {
        ClassSettings s = settings(kestrel);
        s.resupply = typed;
        std::string refusal;
        EXPECT_TRUE(save(s, race, &refusal).done) << typed << ": " << refusal;
        EXPECT_DOUBLE_EQ(loadShipClass(ShipClassId(kestrel))->Resupply, stored) << typed;
    }
}

// The window read the row, another copy changed an edited column: refused, nothing written.
TEST_F(ClassTest, SaveClassRefusesWhatChangedElsewhere) {
    ClassSettings s = settings(kestrel);
    s.shown = rows::find<row::ShipClass>(db(), ShipClassId(static_cast<int32_t>(kestrel)));
    db().execute("UPDATE ShipClass SET Notes = 'Elsewhere' WHERE ShipClassID = ?", {kestrel});
    const CommandResult r = save(s, race);
    EXPECT_EQ(r.refusal, changedElsewhere("class", false));
    EXPECT_EQ(value("SELECT ClassName FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toText(), "Kestrel");
    EXPECT_EQ(value("SELECT Notes FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toText(), "Elsewhere");
}

TEST_F(ClassTest, FlagsAndLinkedClassesAreStoredAtOnceButNeverTheClassItself) {
    const auto x = test::accessFor(race);
    const ShipClassId k(static_cast<int32_t>(kestrel)), l(static_cast<int32_t>(lance));
    SetClassFlag supply{x, k, ClassFlag::SupplyShip, true};
    EXPECT_TRUE(run(supply).done);
    EXPECT_EQ(value("SELECT SupplyShip FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toLong(), 1);
    SetClassFlag gone{x, ShipClassId(), ClassFlag::NoReplenishment, true};
    EXPECT_EQ(run(gone).refusal, "No Record of class in chkNoRep_Click");
    SetLinkedClass refit{x, k, l, true};
    EXPECT_TRUE(run(refit).done);
    SetLinkedClass ownRefit{x, k, k, true};
    EXPECT_EQ(run(ownRefit).refusal, kOwnRefitClass);
    SetLinkedClass ownCommand{x, l, l, false};
    EXPECT_EQ(run(ownCommand).refusal, kOwnCommandClass);
    // Another race's class, or one that is gone, is no refit class (the yards would refit the
    // race's ship into the other race's class).
    for (const auto& [other, why] : {std::pair{ShipClassId(static_cast<int32_t>(zethClass)), "The class is another race's"},
                                     std::pair{ShipClassId(static_cast<int32_t>(zethClass + 1000)), "The class is gone"}}) {
        SetLinkedClass foreign{x, k, other, true};
        EXPECT_EQ(run(foreign).refusal, why);
    }
    EXPECT_EQ(value("SELECT RefitClassID FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toLong(), lance);
    EXPECT_EQ(value("SELECT CommandClassID FROM ShipClass WHERE ShipClassID = ?", {lance}).toLong(), 0);
}

TEST_F(ClassTest, DisplayShowsLoadoutsSumsAndShips) {
    for (auto [n, name, space, cost] : {std::tuple{2, "A", 1.0, 5.0}, std::tuple{3, "B", 2.0, 4.0}})
        insert("ClassOrdnance", {{"ShipClassID", kestrel}, {"Number", n}, {"OrdnanceName", name}, {"MgSpace", space}, {"Cost", cost}});
    insert("ClassXO", {{"ShipClassID", kestrel}, {"Number", 2}, {"OrdnanceName", "Pod"}, {"XOSize", 3}, {"Cost", 1.5}});
    db().execute("UPDATE ShipClass SET MagazineCapacity = 2, AmmoCost = 50, ControlSheetA = 'A', DesignCode = '[x]', "
                 "ControlSheetB = 'B' WHERE ShipClassID = ?", {kestrel});
    auto d = showClass(test::accessFor(race), RaceId(race), ShipClassId(kestrel), 30, 0);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->controlSheet, "KESTREL class CA  A\r\n[x]\r\nB\r\n2x A, 3x B");
    EXPECT_EQ(d->magazine.lines, (std::vector<std::string>{"2x A", "3x B", "Cost: 22 Mc, Space: 8"}));
    EXPECT_EQ(d->xo.lines, (std::vector<std::string>{"2x Pod", "Cost: 3 Mc,  XO Points: 6"}));
    EXPECT_DOUBLE_EQ(d->totalReload, 44);
    EXPECT_EQ(d->missileMoney, "30.0");
    ASSERT_EQ(d->ships.size(), 2u);
    EXPECT_EQ(d->ships[0].name, "Alpha");
    // Another race's class, or a class whose design is gone, shows nothing.
    EXPECT_FALSE(showClass(test::accessFor(race), RaceId(race), ShipClassId(zethClass), 0, 0));
    db().execute("DELETE FROM ShipDesign WHERE ShipDesignID = ?", {design});
    EXPECT_FALSE(showClass(test::accessFor(race), RaceId(race), ShipClassId(lance), 0, 0));
}

TEST_F(ClassTest, StandardSmallCraftStayWithinCapacityAndWholeNumbers) {
    // ExpendID 1: small craft of 4 boat-bay points; ExpendID 2: fighters. The class has 8 points, 6 bays.
    const ShipClassId k(static_cast<int32_t>(kestrel));
    auto rows = [&] { return count("ClassSC", "ClassID = ?", {kestrel}); };
    auto number = [&](int expend) { return value("SELECT Number FROM ClassSC WHERE ClassID = ? AND ExpendID = ?", {kestrel, expend}); };
    auto plan = [&](int expend, const char* name, const char* typed) { return planStandardSC(k, ExpendId(expend), name, typed); };
    // Set SC as the window runs it once the question (if any) is answered yes.
    auto set = [&](int expend, const char* name, const char* typed) {
        StandardSCPlan p = plan(expend, name, typed);
        if (!p.refusal.empty()) return p.refusal;
        p.cmd.access = test::accessFor(race);
        const CommandResult r = run(p.cmd);
        return r.done ? std::string("done") : r.refusal;
    };
    EXPECT_EQ(plan(0, "", "2").refusal, kSelectCraftType);
    // No craft, typed or an emptied box, for a type the class does not carry: asked for a number.
    for (const char* none : {"0", "", "  ", "-2"}) EXPECT_EQ(plan(1, "Shuttle", none).refusal, kSelectCraftNumber) << none;
    // Beyond the 32-bit column, letters and fractions store nothing, with the range named.
    for (const char* bad : {"abc", "1.5", "1,5", "3000000000"})
        EXPECT_EQ(plan(1, "Shuttle", bad).refusal, "The number of craft must be a whole number from -2147483648 to 2147483647") << bad;
    EXPECT_EQ(rows(), 0);

    EXPECT_EQ(set(1, "Shuttle", "2"), "done");  // 8 of 8 points: exactly full
    EXPECT_EQ(set(1, "Shuttle", "3"), kOverCapacity);
    EXPECT_EQ(number(1).toLong(), 2);
    EXPECT_EQ(set(2, "Fighter", "7"), kOverCapacity);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(set(2, "Fighter", "6"), "done");
    EXPECT_EQ(PopulateAttachedSC(k).size(), 2u);
    // A carried type takes any other count, a negative one too, and gives it back as stored.
    EXPECT_EQ(set(2, "Fighter", "-3"), "done");
    EXPECT_EQ(number(2).toLong(), -3);
    EXPECT_EQ(set(2, "Fighter", "6"), "done");

    // A carried type set to no craft (typed or emptied) asks first; the rows stay until answered yes.
    for (const char* none : {"0", ""}) {
        const StandardSCPlan p = plan(2, "Fighter", none);
        EXPECT_EQ(p.question, "Are you sure you want to delete all Fighters") << none;
        EXPECT_TRUE(p.refusal.empty()) << none;
    }
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(set(2, "Fighter", "0"), "done");
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(dlg.shown.empty());
    // A craft type or a class that names nothing stores no row naming it.
    EXPECT_EQ(set(99999, "Ghost", "1"), "The expendable is gone");
    SetStandardSC orphan = plan(1, "Shuttle", "1").cmd;
    orphan.access = test::accessFor(race);
    orphan.classID = ShipClassId(99999);
    EXPECT_EQ(run(orphan).refusal, "The class is gone");
    EXPECT_EQ(count("ClassSC", "1 = 1", {}), 1);
}

TEST_F(ClassTest, StandardSmallCraftMeetTheRoomTheClassRowsHoldAsTheyRun) {
    const ShipClassId k(static_cast<int32_t>(kestrel));
    db().execute("UPDATE ShipDesign SET XOGRacks = 2 WHERE ShipDesignID = ?", {design});
    const auto shown = showClass(test::accessFor(race), RaceId(race), k, 0, 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(std::tuple(shown->caps.boatBayPoints, shown->caps.hangarBays, shown->caps.xogRacks), std::tuple(8, 6, 2));
    auto set = [&](const char* typed) {
        StandardSCPlan p = planStandardSC(k, ExpendId(1), "Shuttle", typed);
        p.cmd.access = test::accessFor(race);
        const CommandResult r = run(p.cmd);
        return r.done ? std::string("done") : r.refusal;
    };
    // Another copy halves the boat bays after the window showed 8: the rows decide, not the window.
    db().execute("UPDATE ShipClass SET BoatBayPoints = 4 WHERE ShipClassID = ?", {kestrel});
    EXPECT_EQ(set("2"), kOverCapacity);
    EXPECT_EQ(set("1"), "done");
    EXPECT_EQ(value("SELECT Number FROM ClassSC WHERE ClassID = ?", {kestrel}).toLong(), 1);
    // A class whose design is gone is shown as none, so it takes no craft.
    db().execute("UPDATE ShipClass SET DesignID = 99999 WHERE ShipClassID = ?", {kestrel});
    EXPECT_EQ(set("1"), kNoClassSelected);
}

TEST_F(ClassTest, PrefabClassStandsForItsSource) {
    db().execute("UPDATE ShipClass SET HullSpaces = 20, Cost = 100 WHERE ShipClassID = ?", {kestrel});
    AddPrefab add{test::accessFor(race), ShipClassId(static_cast<int32_t>(kestrel)), {}};
    ASSERT_TRUE(run(add).done);
    auto p = loadShipClass(add.made);
    EXPECT_EQ(p->ClassName, "Prefab Kestrel");
    EXPECT_EQ(p->NameAndType, "Prefab Kestrel");
    EXPECT_EQ(p->HullType, "Prefab Parts");
    EXPECT_DOUBLE_EQ(p->PrefabCargoPts, 3000);
    EXPECT_DOUBLE_EQ(p->Cost, 100);
    EXPECT_EQ(p->PrefabID, kestrel);
    EXPECT_EQ(p->DesignCode, "Cargo holds required to carry prefab parts: 6.0");
    AddPrefab gone{test::accessFor(race), ShipClassId(99999), {}};
    EXPECT_EQ(run(gone).refusal, "The class is gone");
}

TEST_F(ClassTest, DeleteClassTakesEverythingNamingItOrRefusesWhileAYardNeedsIt) {
    insert("ClassSC", {{"ClassID", kestrel}, {"ExpendID", 1}, {"Number", 1}});
    insert("ClassOrdnance", {{"ShipClassID", kestrel}, {"Number", 1}});
    insert("ClassXO", {{"ShipClassID", kestrel}, {"Number", 1}});
    insert("RefitCost", {{"OldClassID", lance}, {"NewClassID", kestrel}, {"Cost", 5}});
    db().execute("UPDATE ShipClass SET CommandClassID = ?, RefitClassID = ? WHERE ShipClassID = ?", {kestrel, kestrel, lance});
    const long long ship = value("SELECT ShipID FROM Ship WHERE ShipClassID = ? LIMIT 1", {kestrel}).toLongLong();
    insert("ShipSC", {{"ShipID", ship}, {"ExpendID", 1}, {"Number", 1}});
    const long long task = insert("ShipyardTask", {{"RaceID", race}, {"ClassID", kestrel}});

    DeleteClass del{test::playerOf(race), ShipClassId(kestrel)};
    EXPECT_EQ(run(del).refusal, kClassInUse);
    EXPECT_EQ(count("ShipClass", "ShipClassID = ?", {kestrel}), 1);

    db().execute("DELETE FROM ShipyardTask WHERE TaskID = ?", {task});
    EXPECT_TRUE(run(del).done);
    for (auto [table, column] : {std::pair{"ShipClass", "ShipClassID"}, std::pair{"Ship", "ShipClassID"}, std::pair{"ClassSC", "ClassID"},
                                 std::pair{"ClassOrdnance", "ShipClassID"}, std::pair{"ClassXO", "ShipClassID"},
                                 std::pair{"RefitCost", "NewClassID"}, std::pair{"ShipClass", "CommandClassID"},
                                 std::pair{"ShipClass", "RefitClassID"}})
        EXPECT_EQ(count(table, std::string(column) + " = ?", {kestrel}), 0) << table << "." << column;
    EXPECT_EQ(count("ShipSC", "ShipID = ?", {ship}), 0);
    EXPECT_EQ(run(del).refusal, "The class is gone");
    EXPECT_EQ(entryAfterDelete(0, 3), 0);
    EXPECT_EQ(entryAfterDelete(2, 3), 1);
    EXPECT_EQ(entryAfterDelete(0, 0), -1);
}

TEST_F(ClassTest, RenumberFollowsConstructionAndKeepsOldNames) {
    db().execute("UPDATE Ship SET Details = 'Veteran. ' WHERE ShipName = 'Alpha'");
    RenumberShips renumber{test::playerOf(race), ShipClassId(kestrel), "Kestrel"};
    ASSERT_TRUE(run(renumber).done);
    EXPECT_EQ(value("SELECT ShipName FROM Ship WHERE Constructed = 1").toText(), "Kestrel 001");
    EXPECT_EQ(value("SELECT ShipName FROM Ship WHERE Constructed = 3").toText(), "Kestrel 002");
    EXPECT_EQ(shownText(db(), TextLog::ShipDetails, value("SELECT ShipID FROM Ship WHERE Constructed = 1").toLong()), "Renamed on Turn 7. Previously Bravo\r\n");
    EXPECT_EQ(shownText(db(), TextLog::ShipDetails, value("SELECT ShipID FROM Ship WHERE Constructed = 3").toLong()), "Veteran. Renamed on Turn 7. Previously Alpha\r\n");
    for (auto [n, name] : {std::pair{1, "L 001"}, std::pair{10, "L 010"}, std::pair{99, "L 099"}, std::pair{100, "L 100"},
                           std::pair{1000, "L 1000"}})
        EXPECT_EQ(numberedName("L", n), name);
}

TEST_F(ClassTest, FastOrderOfBattleNumbersOnFromTheClass) {
    setSpaceMasterMode(true);
    insert("ClassSC", {{"ClassID", kestrel}, {"ExpendID", 1}, {"Number", 2}});
    db().execute("UPDATE Race SET BaseGradeID = 4, AtWar = 1 WHERE RaceID = ?", {race});
    OBPlan p = planOB(RaceId(race), FleetId(fleet), ShipClassId(kestrel), "3", true);
    EXPECT_EQ(p.refusal, OBRefusal::None);
    p.cmd.access = currentAccess();
    ASSERT_TRUE(run(p.cmd).done);
    EXPECT_EQ(p.cmd.added, 3);
    auto rs = db().openRecordset("SELECT ShipName, CrewGradeID, CrewGradeAdvanceID, Constructed, Magazine, Details, Grade, "
                                 "(SELECT COUNT(*) FROM ShipSC WHERE ShipSC.ShipID = Ship.ShipID) AS SC FROM Ship "
                                 "WHERE ShipName LIKE 'Kestrel 0%' ORDER BY ShipName", {}, RecordsetType::Snapshot);
    std::vector<std::string> names;
    for (; !rs.eof(); rs.moveNext()) {
        names.push_back(rs["ShipName"].toText());
        EXPECT_EQ(rs["CrewGradeID"].toLong(), 4);
        EXPECT_EQ(rs["CrewGradeAdvanceID"].toLong(), 2);
        EXPECT_EQ(rs["Constructed"].toLong(), 7);
        EXPECT_EQ(rs["Magazine"].toText(), "No loadout specified ");
        EXPECT_EQ(rs["Details"].toText(), "Additional Details");
        EXPECT_EQ(rs["Grade"].toText(), "Average");
        EXPECT_EQ(rs["SC"].toLong(), 1);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Kestrel 009", "Kestrel 010", "Kestrel 011"}));
    EXPECT_EQ(value("SELECT TotalNumber FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toLong(), 11);
}

// N has no upper limit and below 1 adds nothing, with no message; the class's count stays what its
// column holds.
TEST_F(ClassTest, FastOrderOfBattleTakesAnyCountAndAddsNothingBelowOne) {
    setSpaceMasterMode(true);
    const long long before = count("Ship", "1 = 1", {});
    auto add = [&](const char* typed) {
        OBPlan p = planOB(RaceId(race), FleetId(fleet), ShipClassId(kestrel), typed, false);
        EXPECT_EQ(p.refusal, OBRefusal::None) << typed;
        p.cmd.access = currentAccess();
        const CommandResult r = run(p.cmd);
        return r.done ? std::to_string(p.cmd.added) : r.refusal;
    };
    for (const char* none : {"0", "-3", "-2147483648"}) EXPECT_EQ(add(none), "0") << none;
    EXPECT_EQ(count("Ship", "1 = 1", {}), before);
    EXPECT_EQ(add("20000"), "20000");  // far above the 500 once held
    EXPECT_EQ(count("Ship", "1 = 1", {}), before + 20000);
    EXPECT_EQ(value("SELECT TotalNumber FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toLong(), 20008);
    EXPECT_EQ(value("SELECT ShipName FROM Ship ORDER BY ShipID DESC LIMIT 1").toText(), "Kestrel 20008");
    db().execute("UPDATE ShipClass SET TotalNumber = 2147480000 WHERE ShipClassID = ?", {kestrel});
    EXPECT_EQ(add("5000"), kOBCountFull);
    EXPECT_EQ(count("Ship", "1 = 1", {}), before + 20000);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(ClassTest, FastOrderOfBattleRefusesMissingChoicesBadNumbersAndPlayers) {
    setSpaceMasterMode(true);
    const long long before = count("Ship", "1 = 1", {});
    struct Case {
        long raceID, fleetID, classID;
        const char* number;
        OBRefusal refusal;
        const char* message;
    } cases[] = {{0, 0, 0, "3", OBRefusal::Class, kChooseClassOB},
                 {0, 1, 1, "3", OBRefusal::Race, kChooseRaceOB},
                 {1, 0, 1, "3", OBRefusal::Fleet, kChooseFleetOB},
                 {1, 1, 1, "", OBRefusal::Number, kFastOBNumber},
                 {1, 1, 1, "three", OBRefusal::Number, kFastOBNumber},
                 {1, 1, 1, "2.5", OBRefusal::Number, kFastOBNumber},
                 {1, 1, 1, "100001", OBRefusal::Number, kFastOBNumber},
                 {1, 1, 1, "99999999999999999999", OBRefusal::Number, kFastOBNumber}};
    for (const auto& c : cases) {
        const long r = c.raceID ? race : 0, f = c.fleetID ? fleet : 0, k = c.classID ? kestrel : 0;
        const OBPlan p = planOB(RaceId(r), FleetId(f), ShipClassId(k), c.number, false);
        EXPECT_EQ(p.refusal, c.refusal) << c.number;
        EXPECT_EQ(p.message, c.message) << c.number;
    }
    // Another race's fleet, or a player's access: no ships.
    OBPlan p = planOB(RaceId(race), FleetId(fleet), ShipClassId(static_cast<int32_t>(zethClass)), "1", false);
    p.cmd.access = currentAccess();
    EXPECT_EQ(run(p.cmd).refusal, "The class is another race's");
    setSpaceMasterMode(false);
    p = planOB(RaceId(race), FleetId(fleet), ShipClassId(kestrel), "1", false);
    p.cmd.access = currentAccess();
    EXPECT_EQ(run(p.cmd).refusal, kRefereeOnly);
    EXPECT_EQ(count("Ship", "1 = 1", {}), before);
    EXPECT_EQ(value("SELECT TotalNumber FROM ShipClass WHERE ShipClassID = ?", {kestrel}).toLong(), 8);
}

TEST_F(ClassTest, RefitCostsPairClassesOfOneHullType) {
    const long long cruiserDesign = build::design(db(), race).name("Cruiser").hull(4).insert();
    const long long cruiser = build::shipClass(db(), cruiserDesign).name("Cruiser").insert();
    build::shipClass(db(), design).name("Prefab Kestrel").set("PrefabID", kestrel).insert();
    EXPECT_EQ(refitOldClasses(RaceId(race)).size(), 3u);  // Cruiser, Kestrel, Lance; not the prefab
    const auto news = refitNewClasses(RaceId(race), ShipClassId(kestrel));
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].itemData, lance);
    EXPECT_TRUE(refitNewClasses(RaceId(race), ShipClassId(cruiser)).empty());
    EXPECT_EQ(refitCostText(ShipClassId(kestrel), ShipClassId(lance)), "??");
    auto refusal = [&](long long from, long long to, const char* typed) {
        std::string why;
        auto c = readRefitCost(ShipClassId(static_cast<int32_t>(from)), ShipClassId(static_cast<int32_t>(to)), typed, &why);
        if (!c) return why;
        c->access = test::accessFor(race);
        const CommandResult r = run(*c);
        return r.done ? std::string() : r.refusal;
    };
    // Any figure the box can show again; only what is no number is refused.
    for (const char* bad : {"lots", "", "1,5", "1e309", "1.8e308"})
        EXPECT_EQ(refusal(kestrel, lance, bad),
                  "The cost of refit must be a number")
            << bad;
    for (const char* any : {"2000000", "-5", "1.79769313486231e308"}) {
        EXPECT_EQ(refusal(kestrel, lance, any), "") << any;
        EXPECT_EQ(readNumberBox(refitCostText(ShipClassId(kestrel), ShipClassId(lance)), kRefitCostField),
                  readNumberBox(any, kRefitCostField))
            << any;
    }
    EXPECT_EQ(refusal(0, lance, "1"), kChooseOldClass);
    EXPECT_EQ(refusal(kestrel, 0, "1"), kChooseNewClass);
    EXPECT_EQ(refusal(zethClass, lance, "1"), kRaceNotCovered);  // another race's class
    EXPECT_EQ(refusal(kestrel, zethClass, "1"), "The class is another race's");  // refitted to another race's class
    EXPECT_EQ(refusal(kestrel, lance, "1500"), "");
    EXPECT_EQ(refusal(kestrel, lance, "2.5"), "");
    EXPECT_EQ(refitCostText(ShipClassId(kestrel), ShipClassId(lance)), "2.5");
    EXPECT_EQ(refitCostText(ShipClassId(lance), ShipClassId(kestrel)), "??");
    EXPECT_EQ(count("RefitCost", "1 = 1", {}), 1);
}

TEST_F(ClassTest, NamePickerOffersThePoolAndTakesOneName) {
    EXPECT_EQ(classNameOffers(vt::test::spaceMaster(), RaceId(race)).front().text, kNoNamesAvailable);
    game().bUseThemes = true;
    db().execute("UPDATE Race SET ThemeID = 2 WHERE RaceID = ?", {race});
    const long long a = insert("RaceClassName", {{"RaceID", race}, {"RaceClassName", "Arrow"}});
    insert("RaceClassName", {{"RaceID", race}, {"RaceClassName", "Arrow"}});
    ASSERT_EQ(classNameOffers(vt::test::spaceMaster(), RaceId(race)).size(), 2u);
    TakeClassName take{vt::test::spaceMaster(), RaceClassNameId(static_cast<int32_t>(a))};
    ASSERT_TRUE(run(take).done);
    EXPECT_EQ(classNameOffers(vt::test::spaceMaster(), RaceId(race)).size(), 1u);
    // A name taken already is not handed out again; nor is one of another race's list to this
    // race's player.
    EXPECT_EQ(run(take).refusal, "The class name is gone");
    const long long zeth = build::race(db(), gameID).title("Zeth Names").insert();
    const long long theirs = insert("RaceClassName", {{"RaceID", zeth}, {"RaceClassName", "Spear"}});
    TakeClassName other{vt::test::playerOf(race), RaceClassNameId(static_cast<int32_t>(theirs))};
    EXPECT_EQ(run(other).refusal, kRaceNotCovered);
    EXPECT_EQ(classNameOffers(vt::test::spaceMaster(), RaceId(race)).size(), 1u);
    db().execute("UPDATE Race SET ThemeID = 1 WHERE RaceID = ?", {race});
    EXPECT_EQ(classNameOffers(vt::test::spaceMaster(), RaceId(race)).front().text, kNoNamesAvailable);
}

TEST_F(ClassTest, DesignCodeBreaksNearBrackets) {
    const TextWidth narrow = [](const std::string&) { return 8750.0; };
    EXPECT_EQ(breakDesignCode(std::string(100, 'x'), narrow), std::string(100, 'x'));
    // 150 characters at 20,000 twips: L 2.514, 60 characters a line, two breaks.
    const TextWidth wide = [](const std::string&) { return 20000.0; };
    std::string plain(150, 'x');
    std::string broken = breakDesignCode(plain, wide);
    EXPECT_EQ(broken.substr(60, 2), "\r\n");
    EXPECT_EQ(broken.substr(120, 2), "\r\n");  // counted in the text that holds the first break
    std::string closing = plain;
    closing[57] = ')';  // position 58
    EXPECT_EQ(breakDesignCode(closing, wide).substr(58, 2), "\r\n");
    std::string opening = plain;
    opening[58] = '(';  // position 59: the break comes before it
    EXPECT_EQ(breakDesignCode(opening, wide).substr(58, 2), "\r\n");
    EXPECT_EQ(breakPrintedCode(std::string(85, 'a')), std::string(85, 'a'));
    EXPECT_EQ(breakPrintedCode(std::string(86, 'a')), std::string(85, 'a') + "\r\n" + "a");
    const std::string four = breakPrintedCode(std::string(400, 'a'));
    EXPECT_EQ(four.size(), 408u);
}

class RecordingOutput : public reports::ReportOutput {
public:
    int deliver(QTextDocument& doc, const reports::Layout&, const std::string& title, reports::Destination) override {
        texts.push_back(doc.toPlainText().toStdString());
        titles.push_back(title);
        return code;
    }
    std::vector<std::string> texts, titles;
    int code = 0;
};

TEST_F(ClassTest, ClassReportHasOnlyTheShownRaceLargestFirst) {
    RecordingOutput out;
    reports::setReportOutput(&out);
    db().execute("UPDATE ShipClass SET Notes = 'Kestrel notes', DesignTypeID = 1 WHERE ShipClassID = ?", {kestrel});
    db().execute("UPDATE ShipClass SET DesignTypeID = 1, NameAndType = 'LANCE class DD  ' WHERE ShipClassID = ?", {lance});
    // The window's question, answered by the scripted dialogs.
    const auto ask = [] { return dialogs().yesNo(kNotesQuestion); };
    ClassReportContext c{RaceId(race), "Terrans", RaceId(race), {}, ask};
    dlg.answers = {Answer::Yes, Answer::Yes};
    EXPECT_EQ(reports::runReport(PrintAll(c)).outcome, reports::RunOutcome::Ran);
    ASSERT_EQ(out.texts.size(), 1u);
    const std::string& t = out.texts[0];
    EXPECT_NE(t.find("TERRANS NAVY"), std::string::npos);
    EXPECT_NE(t.find("BATTLE FLEET"), std::string::npos);
    EXPECT_NE(t.find("Kestrel notes"), std::string::npos);
    ASSERT_NE(t.find("LANCE"), std::string::npos);
    EXPECT_LT(t.find("KESTREL"), t.find("LANCE"));
    EXPECT_EQ(t.find("Zclass"), std::string::npos);
    EXPECT_EQ(report().scalar("SELECT COUNT(*) FROM ReportClass").toLong(), 0);

    // A refused race (selected, not shown) prints nothing.
    dlg.clear();
    ClassReportContext refused{RaceId(other), "Zeth", RaceId(race), {}, ask};
    EXPECT_EQ(reports::runReport(PrintAll(refused)).outcome, reports::RunOutcome::NoRace);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kChooseRace});
    EXPECT_EQ(out.texts.size(), 1u);

    // A fill that fails prints nothing and leaves no race's rows behind.
    dlg.clear();
    dlg.answers = {Answer::No};
    ClassReportContext failing{RaceId(race), "Terrans", RaceId(race), [](const std::string&) -> double { throw VtError(5, "test", "measure failed"); }, ask};
    db().execute("UPDATE ShipClass SET DesignCode = 'code' WHERE ShipClassID = ?", {kestrel});
    EXPECT_EQ(reports::runReport(PrintAll(failing)).outcome, reports::RunOutcome::FillFailed);
    EXPECT_EQ(out.texts.size(), 1u);
    EXPECT_EQ(report().scalar("SELECT COUNT(*) FROM ReportClass").toLong(), 0);
    reports::setReportOutput(nullptr);
}

TEST_F(ClassTest, ClassReportRendersToPdf) {
    const std::string pdf = (dir / "classes.pdf").string();
    reports::PdfFileOutput out(pdf);
    reports::setReportOutput(&out);
    dlg.answers = {Answer::No, Answer::No};
    EXPECT_EQ(reports::runReport(PrintAll({RaceId(race), "Terrans", RaceId(race), {}, [] { return dialogs().yesNo(kNotesQuestion); }})).code, 0);
    reports::setReportOutput(nullptr);
    EXPECT_EQ(out.deliveries(), 1);
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
}

TEST_F(ClassTest, RemoveReturnsStripsLineBreaksFromEveryControlSheet) {
    db().execute("UPDATE ShipDesign SET ControlSheet = 'A' || char(13) || char(10) || 'B' WHERE ShipDesignID = ?", {design});
    db().execute("UPDATE ShipDesign SET ControlSheet = char(10) || char(10) || 'C' WHERE ShipDesignID <> ?", {design});
    EXPECT_EQ(RemoveReturns(), 4);
    EXPECT_EQ(value("SELECT ControlSheet FROM ShipDesign WHERE ShipDesignID = ?", {design}).toText(), "AB");
}

TEST_F(ClassTest, ReportGroupsFollowDesignTypes) {
    for (auto [type, id, name] : {std::tuple{1, 1, "BATTLE FLEET"}, std::tuple{5, 1, "BATTLE FLEET"}, std::tuple{3, 2, "FORTRESS COMMAND"},
                                  std::tuple{2, 3, "FLEET TRAIN"}, std::tuple{4, 4, "INSTALLATIONS"}, std::tuple{0, 4, "INSTALLATIONS"}}) {
        EXPECT_EQ(reportGroup(DesignTypeId(type)).first, id) << type;
        EXPECT_EQ(reportGroup(DesignTypeId(type)).second, name) << type;
    }
}

}  // namespace
}  // namespace vt::classes
