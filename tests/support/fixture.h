#pragma once
// Each test gets a fresh temporary working folder (made the current folder) with a new game
// database (real schema and rules data, keyed like an installation's) and a plain report
// database, scripted dialogs, seeded dice and the process-wide state as at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/context.h"
#include "core/db/recordset.h"
#include "support/scripted_dialogs.h"

namespace vt::test {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Database& db() { return *ctx().game; }
    Database& report() { return *ctx().report; }
    // Inserts a row and returns its rowid; values are bound.
    long long insert(const std::string& table, const std::vector<std::pair<std::string, Variant>>& values);

    std::filesystem::path dir;  // the working folder during the test
    ScriptedDialogs dlg;

private:
    std::filesystem::path oldCwd_;
};

// A fresh empty keyed database file in a temporary folder, for tests of the database layer.
std::filesystem::path makeTempDir();

}  // namespace vt::test
