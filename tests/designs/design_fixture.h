#pragma once
// A game with one race that knows every tech system, and the rules rows a design is built from.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "designs/catalogue.h"
#include "designs/design.h"
#include "designs/stats.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::test {

class DesignTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = insert("Game", {{"GameName", "Test"}});
        setCurrentGameId(GameId(gameID));
        raceID = addRace("Terrans");
        setLoggedOnRace(raceId());
        db().execute("insert into RaceTech (RaceID, TechID) select ?, TechSystemID from TechSystem", {Variant(raceID)});
        cat = TechCatalogue::load();
        prices = modifierPrices();
    }

    long addRace(const std::string& title) {
        return insert("Race", {{"GameID", gameID}, {"RaceTitle", title}, {"RaceName", title}, {"SelectRace", 1},
                               {"TechLevel", 10}});
    }

    WorkingDesign design(int32_t type, int32_t hull, std::map<int32_t, int32_t> parts) {
        WorkingDesign d;
        d.designTypeID = DesignTypeId(type);
        d.hullTypeID = HullTypeId(hull);
        d.numbers = std::move(parts);
        d.xoText = "0";
        d.xogText = "0";
        return d;
    }

    DesignStats stats(const WorkingDesign& d, StatsOptions o = {}) {
        return computeStats(d, cat, *designType(d.designTypeID), *hullType(d.hullTypeID), prices, o);
    }

    long count(const std::string& sql, Params p = {}) { return db().scalar(sql, p).toLong(); }

    RaceId raceId() const { return RaceId(static_cast<int32_t>(raceID)); }

    long gameID = 0, raceID = 0;
    TechCatalogue cat;
    ModifierPrices prices;
};

}  // namespace vt::test
