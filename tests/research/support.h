#pragma once
// A game with one race of a government whose research costs 1.25 times the list price, and a
// handful of tech systems of its own (ids from 9001) beside the rules data's catalogue.
#include <string>
#include <vector>

#include "core/db/database.h"
#include "core/passwords.h"
#include "core/rules/catalogue.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::test {

class ResearchTest : public DbTest {
protected:
    static constexpr int kGov = 90;
    void SetUp() override {
        DbTest::SetUp();
        g = build::game(db()).name("Research").turn(3).insert();
        setCurrentGameId(GameId(g));
        insert("GovType", {{"GovTypeID", kGov}, {"GovName", "Guild"}, {"ResearchCost", 1.25}, {"ResearchRate", 1.0}});
        race = build::race(db(), g).title("Valdari").govType(kGov).techLevel(2).hashedPassword("valdari").insert();
        setMasterPassword(HashPassword("master"));
        reloadRules();
    }
    // A tech system of this test's own; `more` sets further columns.
    long long tech(long long id, const std::string& name, int level, int developCost,
                   std::vector<std::pair<std::string, Variant>> more = {}) {
        more.insert(more.begin(), {{"TechSystemID", id}, {"Name", name}, {"TechLevel", level}, {"DevelopCost", developCost}});
        insert("TechSystem", more);
        reloadRules();
        return id;
    }
    long long raceTech(long long techID, int researching, std::vector<std::pair<std::string, Variant>> more = {}) {
        more.insert(more.begin(), {{"RaceID", race}, {"TechID", techID}, {"Researching", researching}});
        return insert("RaceTech", more);
    }
    long long count(const std::string& sql, const std::vector<Variant>& params = {}) {
        return db().scalar(sql, params).toLongLong();
    }
    long long changes() { return db().scalar("select total_changes()").toLongLong(); }
    int32_t r32() const { return static_cast<int32_t>(race); }
    RaceId raceId() const { return RaceId(r32()); }

    long long g = 0, race = 0;
};

}  // namespace vt::test
