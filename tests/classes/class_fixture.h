#pragma once
// A game with two races: the default race with two classes on one design, a fleet holding ships
// of the first, and a second race behind a password with a class of its own.
#include "core/services.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::test {

class ClassTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(7).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(7);
        race = build::race(db(), gameID).title("Terrans").insert();
        other = build::race(db(), gameID).title("Zeth").hashedPassword("secret").insert();
        design = build::design(db(), race).name("Escort").insert();
        kestrel = build::shipClass(db(), design).name("Kestrel").set({{"NameAndType", "KESTREL class CA  "},
                                                                       {"BoatBayPoints", 8}, {"HangarBays", 6},
                                                                       {"HullSpaces", 30}, {"TotalNumber", 8}}).insert();
        lance = build::shipClass(db(), design).name("Lance").set("HullSpaces", 12).insert();
        fleet = build::fleet(db(), race).name("Home").ship(kestrel, "Alpha", {{"Constructed", 3}})
                    .ship(kestrel, "Bravo", {{"Constructed", 1}}).insert().id;
        const long long otherDesign = build::design(db(), other).name("Raider").insert();
        zethClass = build::shipClass(db(), otherDesign).name("Zclass").insert();
        setLoggedOnRace(RaceId(race));
        setLoggedOnRaceTitle("Terrans");
    }
    void TearDown() override {
        resetServices();
        DbTest::TearDown();
    }
    Variant value(const std::string& sql, const Params& ps = {}) { return db().scalar(sql, ps); }
    long long count(const std::string& table, const std::string& where, const Params& ps) {
        return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where, ps).toLongLong();
    }
    long long gameID = 0, race = 0, other = 0, design = 0, kestrel = 0, lance = 0, fleet = 0, zethClass = 0;
};

}  // namespace vt::test
