#include "support/fixture.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include <sqlite3.h>

#include "core/changes.h"
#include "core/context.h"
#include "core/dice.h"
#include "core/gamedb.h"
#include "core/statereset.h"
#include "support/builders.h"

namespace fs = std::filesystem;

namespace vt::test {

void flipBytes(const fs::path& file, std::uintmax_t at, std::size_t count) {
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes(count, '\0');
    io.seekg(static_cast<std::streamoff>(at));
    io.read(bytes.data(), static_cast<std::streamsize>(count));
    if (io.gcount() != static_cast<std::streamsize>(count)) throw std::runtime_error("flipBytes: past the end of " + file.string());
    for (char& c : bytes) c = static_cast<char>(c ^ 0x5a);
    io.seekp(static_cast<std::streamoff>(at));
    io.write(bytes.data(), static_cast<std::streamsize>(count));
    if (!io.flush()) throw std::runtime_error("flipBytes: cannot write " + file.string());
}

namespace {
// Copies the report template to `to` so that a write lock can be had on it at once. Seen under load
// in a long test process: a new file given the inode of an earlier test's file, closed and removed,
// refused every commit as "in use" though the kernel listed no lock on it, as if SQLite's record of
// the process's locks on that inode had outlived the file. The cause is not found; a file that shows
// it is kept aside until the program ends, so its inode is not handed out again, and copied anew.
void copyReportOntoAFreeInode(const fs::path& from, const fs::path& to) {
    static std::vector<fs::path> keptAside;
    static const struct Remover {
        ~Remover() {
            std::error_code ec;
            for (const fs::path& p : keptAside) fs::remove_all(p, ec);
        }
    } remover;
    for (int attempt = 0;; ++attempt) {
        fs::copy_file(from, to);
        Database::startLibrary();
        sqlite3* h = nullptr;
        const bool free = sqlite3_open_v2(to.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                          sqlite3_exec(h, "BEGIN EXCLUSIVE; ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(h);
        if (free || attempt == 8) return;
        std::fprintf(stderr, "A new copy of Report.mdb could not be locked at once: its inode is kept aside.\n");
        const fs::path aside = makeTempDir();
        fs::rename(to, aside / "held-inode");
        keptAside.push_back(aside);
    }
}
}  // namespace

fs::path makeTempDir() {
    static std::mt19937_64 r{std::random_device{}()};
    for (;;) {
        // Of one length whatever the number drawn, so that a path's length does not vary by run.
        char digits[21];
        std::snprintf(digits, sizeof digits, "%020llu", static_cast<unsigned long long>(r()));
        auto p = fs::temp_directory_path() / ("vt-test-" + std::string(digits));
        if (fs::create_directory(p)) return p;
    }
}

namespace {
// Making the 158 tables and loading the rules data costs far more than copying the file. The build
// makes the template once; a test program run without it makes its own once.
struct TemplateDatabases {
    fs::path dir;
    std::string key;
    ~TemplateDatabases() { clear(); }
    void clear() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
        dir.clear();
    }
};
}  // namespace

const fs::path& templateDatabases(const std::string& key) {
#ifdef VT_TEST_TEMPLATE
    // The pair the build made (vt_make_template), keyed with the default database password.
    static const fs::path built = VT_TEST_TEMPLATE;
    if (key == InstallSettings{}.databasePassword && fs::exists(built / "Veltrane.mdb") &&
        fs::exists(built / "Report.mdb"))
        return built;
#endif
    static TemplateDatabases t;
    if (t.dir.empty() || t.key != key) {
        t.clear();
        fs::path d = makeTempDir();
        try {
            createGameDatabase((d / "Veltrane.mdb").string(), key);
            createReportDatabase((d / "Report.mdb").string());
        } catch (...) {
            std::error_code ec;
            fs::remove_all(d, ec);
            throw;
        }
        t.dir = d;
        t.key = key;
    }
    return t.dir;
}

void DbTest::SetUp() {
    oldCwd_ = fs::current_path();
    dir = makeTempDir();
    try {
        ctx().settings = InstallSettings{};
        ctx().settings.hashIterations = 1000;  // quick hashes in tests
        const std::string& key = ctx().settings.databasePassword;
        const fs::path& t = templateDatabases(key);
        fs::copy_file(t / "Veltrane.mdb", dir / "Veltrane.mdb");
        copyReportOntoAFreeInode(t / "Report.mdb", dir / "Report.mdb");
        ctx().game = Database::open((dir / "Veltrane.mdb").string(), key);
        ctx().report = Database::open((dir / "Report.mdb").string(), std::nullopt);
        ctx().dialogs = &dlg;
        dice::clearScript();
        dice::seed(12345);
        resetStateForStartUp();
        // Media folders and theme lists are found in the working folder.
        fs::current_path(dir);
    } catch (...) {
        cleanUp();
        throw;
    }
}

void DbTest::TearDown() { cleanUp(); }

DbTest::~DbTest() { cleanUp(); }

Database& DbTest::db() { return *ctx().game; }
Database& DbTest::report() { return *ctx().report; }

void DbTest::cleanUp() noexcept {
    std::error_code ec;
    if (!oldCwd_.empty()) fs::current_path(oldCwd_, ec);
    try {
        resetStateForStartUp();
    } catch (...) {
    }
    dice::clearScript();
    ctx().game.reset();
    ctx().report.reset();
    forgetUnannounced();
    ctx().dialogs = nullptr;
    if (!dir.empty()) fs::remove_all(dir, ec);
}

long long DbTest::insert(const std::string& table, const std::vector<std::pair<std::string, Variant>>& values) {
    return insertRow(db(), table, values);
}

}  // namespace vt::test
