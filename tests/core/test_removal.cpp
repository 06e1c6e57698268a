// Removing a record with everything that names it, from the schema's references; blocks; the
// orphan check.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/db/database.h"
#include "core/removal.h"
#include "support/builders.h"
#include "support/fixture.h"

using namespace vt;

namespace {

namespace build = test::build;

class RemovalTest : public test::DbTest {
protected:
    long long count(const std::string& sql) { return db().scalar(sql).toLongLong(); }
};

TEST_F(RemovalTest, EveryIdColumnOfTheSchemaHasAKnownOwner) {
    const auto unresolved = removal::unresolvedColumns(db());
    EXPECT_TRUE(unresolved.empty()) << unresolved.front();
    // The column names tell most owners; the exceptions fill in the rest.
    auto refs = removal::referencesTo(db(), "Ship");
    auto has = [&](const char* table, const char* column, removal::OnRemove action) {
        return std::any_of(refs.begin(), refs.end(), [&](const removal::Reference& r) {
            return r.table == table && r.column == column && r.action == action;
        });
    };
    EXPECT_TRUE(has("ShipSC", "ShipID", removal::OnRemove::Remove));
    EXPECT_TRUE(has("DamagedDesignComp", "ShipID", removal::OnRemove::Remove));
    EXPECT_TRUE(has("Commander", "FlagshipID", removal::OnRemove::Clear));
    EXPECT_TRUE(has("ShipyardTask", "ShipID", removal::OnRemove::Block));
    EXPECT_TRUE(removal::orphanRows(db()).empty());
}

TEST_F(RemovalTest, ADesignTakesItsClassesShipsAndWhatNamesThemAndClearsOptionalLinks) {
    const long long g = build::game(db()).insert();
    const long long r = build::race(db(), g).insert();
    const auto sys = build::system(db(), g).insert();
    const long long d = build::design(db(), r).component(3, 2).insert();
    const long long kept = build::design(db(), r).name("Kept").insert();
    const long long c = build::shipClass(db(), d).insert();
    const long long other = build::shipClass(db(), kept).name("Other").insert();
    const auto f = build::fleet(db(), r).at(sys.id).ships(2, c).ship(other).insert();
    const long long ship = f.ships[0];
    db().execute("INSERT INTO DesignCompOrder (ShipDesignID, TechSystemID) VALUES (?, 3)", {d});
    db().execute("INSERT INTO DamagedDesignComp (ShipID, DesignCompOrderID) VALUES (?, ?)", {f.ships[2], db().lastInsertId()});
    for (const char* t : {"ShipSC", "ShipItem", "ShipWeapon", "ShipXO"})
        db().execute(std::string("INSERT INTO ") + t + " (ShipID) VALUES (?)", {ship});
    db().execute("INSERT INTO ClassSC (ClassID) VALUES (?)", {c});
    db().execute("INSERT INTO ClassOrdnance (ShipClassID) VALUES (?)", {c});
    db().execute("INSERT INTO ClassXO (ShipClassID) VALUES (?)", {c});
    db().execute("INSERT INTO GovtPool (RaceID, ShipClassID) VALUES (?, ?)", {r, c});
    db().execute("INSERT INTO RefitCost (OldClassID, NewClassID) VALUES (?, ?)", {other, c});
    db().execute("UPDATE ShipClass SET CommandClassID = ?, RefitClassID = ? WHERE ShipClassID = ?", {c, c, other});
    db().execute("INSERT INTO Commander (RaceID, FleetID, FlagshipID) VALUES (?, ?, ?)", {r, f.id, ship});

    const auto before = removal::plan(db(), "ShipDesign", "SELECT ?", {d});
    EXPECT_FALSE(before.blocked());
    EXPECT_EQ(before.rows.at("Ship"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM Ship"), 3) << "a plan writes nothing";

    const auto done = removal::removeRecord(db(), "ShipDesign", d);
    EXPECT_FALSE(done.blocked());
    EXPECT_EQ(count("SELECT count(*) FROM ShipDesign"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM ShipClass"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Ship"), 1);
    for (const char* t : {"ShipSC", "ShipItem", "ShipWeapon", "ShipXO", "DamagedDesignComp", "DesignCompOrder", "ClassSC",
                          "ClassOrdnance", "ClassXO", "GovtPool", "RefitCost", "ShipComponent"})
        EXPECT_EQ(count(std::string("SELECT count(*) FROM ") + t), 0) << t;
    EXPECT_EQ(count("SELECT CommandClassID + RefitClassID FROM ShipClass"), 0);
    EXPECT_EQ(count("SELECT FlagshipID FROM Commander"), 0);
    EXPECT_EQ(count("SELECT FleetID FROM Commander"), f.id) << "the commander's fleet stays";
    EXPECT_TRUE(removal::orphanRows(db()).empty()) << removal::orphanRows(db()).front();
}

TEST_F(RemovalTest, ABlockingReferenceStopsTheWholeRemovalEvenWhenReachedThroughAnother) {
    const long long g = build::game(db()).insert();
    const long long r = build::race(db(), g).insert();
    const long long d = build::design(db(), r).insert();
    const long long c = build::shipClass(db(), d).insert();
    const auto f = build::fleet(db(), r).ships(1, c).insert();
    db().execute("INSERT INTO ShipyardTask (RaceID, ShipID) VALUES (?, ?)", {r, f.ships[0]});
    const auto p = removal::removeRecord(db(), "ShipDesign", d);
    EXPECT_EQ(p.blockedBy, "there are related Shipyard Tasks");
    EXPECT_EQ(count("SELECT count(*) FROM ShipDesign"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Ship"), 1);
    // A task going with the record blocks nothing: the race takes its tasks along.
    EXPECT_FALSE(removal::removeRecord(db(), "Race", r).blocked());
    EXPECT_EQ(count("SELECT count(*) FROM ShipyardTask") + count("SELECT count(*) FROM Ship"), 0);
}

TEST_F(RemovalTest, OrphanCheckNamesTheReferenceAndItsCount) {
    const long long g = build::game(db()).insert();
    const long long r = build::race(db(), g).insert();
    const long long d = build::design(db(), r).insert();
    const long long c = build::shipClass(db(), d).insert();
    const auto f = build::fleet(db(), r).ships(2, c).insert();
    for (long long s : f.ships) db().execute("INSERT INTO ShipSC (ShipID) VALUES (?)", {s});
    db().execute("DELETE FROM Ship");
    const auto orphans = removal::orphanRows(db());
    EXPECT_NE(std::find(orphans.begin(), orphans.end(), "ShipSC.ShipID: 2 rows name a missing Ship"), orphans.end());
}

// The references are worked out once per shape of the schema: a table added afterwards (as a
// newer version's file has) takes part in the next removal, and one added and rolled back not.
TEST_F(RemovalTest, ReferencesFollowTheSchemaAsItChanges) {
    const long long g = build::game(db()).insert();
    const long long r = build::race(db(), g).insert(), other = build::race(db(), g).insert();
    EXPECT_FALSE(removal::removeRecord(db(), "Race", other).blocked());
    EXPECT_FALSE(removal::references(db()).empty());
    db().begin();
    db().execute("CREATE TABLE Undone (UndoneID INTEGER PRIMARY KEY, RaceID INTEGER NOT NULL DEFAULT 0)");
    db().rollback();
    db().execute("CREATE TABLE RaceNote (RaceNoteID INTEGER PRIMARY KEY, RaceID INTEGER NOT NULL DEFAULT 0)");
    db().execute("INSERT INTO RaceNote (RaceID) VALUES (?)", {r});
    const auto refs = removal::referencesTo(db(), "Race");
    EXPECT_TRUE(std::any_of(refs.begin(), refs.end(), [](const removal::Reference& x) { return x.table == "RaceNote"; }));
    EXPECT_FALSE(std::any_of(refs.begin(), refs.end(), [](const removal::Reference& x) { return x.table == "Undone"; }));
    EXPECT_FALSE(removal::removeRecord(db(), "Race", r).blocked());
    EXPECT_EQ(count("SELECT count(*) FROM RaceNote"), 0);
    // A temporary table of the same name hides the file's: the rules follow it, and follow its end.
    db().execute("CREATE TEMP TABLE RaceNote (RaceNoteID INTEGER PRIMARY KEY, Other INTEGER)");
    const auto hidden = removal::referencesTo(db(), "Race");
    EXPECT_FALSE(std::any_of(hidden.begin(), hidden.end(), [](const removal::Reference& x) { return x.table == "RaceNote"; }));
    db().execute("DROP TABLE temp.RaceNote");
    const auto shown = removal::referencesTo(db(), "Race");
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const removal::Reference& x) { return x.table == "RaceNote"; }));
}

}  // namespace
