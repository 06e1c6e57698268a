#pragma once
// Each test gets a fresh temporary working folder (made the current folder) with a new game
// database (real schema and rules data, keyed like an installation's) and a plain report
// database, scripted dialogs, seeded dice and the process-wide state as at start-up.
// The databases are copies of one template pair made once per test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/databases.h"
#include "core/db/id.h"
#include "core/db/recordset.h"
#include "support/scripted_dialogs.h"

namespace vt {
// A failed comparison of ids shows their numbers.
template <class Tag>
void PrintTo(const Id<Tag>& id, std::ostream* os) { *os << id.value(); }
}  // namespace vt

namespace vt::test {

class DbTest : public ::testing::Test {
protected:
    ~DbTest() override;
    void SetUp() override;
    void TearDown() override;

    Database& db();
    Database& report();
    // Inserts a row and returns its rowid; values are bound.
    long long insert(const std::string& table, const std::vector<std::pair<std::string, Variant>>& values);
    // Removes the hidden rows of the native peoples (race ids 2 to 27), for a fixture that numbers
    // its own races from 1 and whose rules never meet a native.
    void withoutNativeRaces() { db().execute("delete from Race where GameID = 0 and \"Default\" = 1"); }
    // The statements the game database hands out while `run` runs.
    template <class F>
    long long statementsOf(F&& run) {
        const long long before = db().counters().statements;
        run();
        return db().counters().statements - before;
    }

    std::filesystem::path dir;  // the working folder during the test
    ScriptedDialogs dlg;

private:
    // Puts back the working folder and the process-wide state and removes the folder. Safe after
    // a set-up that failed part way, and safe to run twice.
    void cleanUp() noexcept;
    std::filesystem::path oldCwd_;
};

// A fresh empty folder in the system's temporary folder.
std::filesystem::path makeTempDir();

// Damages a file in place: each of `count` bytes from `at` changes to another value (a fixed
// byte written over the page would leave it whole whenever it already held that byte).
void flipBytes(const std::filesystem::path& file, std::uintmax_t at, std::size_t count = 1);

// The folder holding the template "Veltrane.mdb" (keyed with `key`) and "Report.mdb", made on
// first use and removed when the test program ends.
const std::filesystem::path& templateDatabases(const std::string& key);

}  // namespace vt::test
