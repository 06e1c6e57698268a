#include "support/fixture.h"

#include <random>

#include "core/dice.h"
#include "core/gamedb.h"
#include "core/state.h"

namespace vt::test {

std::filesystem::path makeTempDir() {
    static std::mt19937_64 r{std::random_device{}()};
    auto p = std::filesystem::temp_directory_path() / ("vt-test-" + std::to_string(r()));
    std::filesystem::create_directories(p);
    return p;
}

void DbTest::SetUp() {
    dir = makeTempDir();
    ctx().settings = InstallSettings{};
    ctx().settings.hashIterations = 1000;  // quick hashes in tests
    createGameDatabase((dir / "Veltrane.mdb").string(), ctx().settings.databasePassword);
    createReportDatabase((dir / "Report.mdb").string());
    ctx().game = Database::open((dir / "Veltrane.mdb").string(), ctx().settings.databasePassword);
    ctx().report = Database::open((dir / "Report.mdb").string(), std::nullopt);
    ctx().dialogs = &dlg;
    dice::clearScript();
    dice::seed(12345);
    resetStateForStartUp();
    // Media folders and theme lists are found in the working folder.
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir);
}

void DbTest::TearDown() {
    std::filesystem::current_path(oldCwd_);
    resetStateForStartUp();
    dice::clearScript();
    ctx().game.reset();
    ctx().report.reset();
    ctx().dialogs = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

long long DbTest::insert(const std::string& table, const std::vector<std::pair<std::string, Variant>>& values) {
    std::string cols, qs;
    Params ps;
    for (const auto& [c, v] : values) {
        cols += (cols.empty() ? "" : ", ") + ("\"" + c + "\"");
        qs += qs.empty() ? "?" : ", ?";
        ps.push_back(v);
    }
    if (values.empty()) db().execute("INSERT INTO \"" + table + "\" DEFAULT VALUES");
    else db().execute("INSERT INTO \"" + table + "\" (" + cols + ") VALUES (" + qs + ")", ps);
    return db().lastInsertId();
}

}  // namespace vt::test
