#include "support/fixture.h"

#include <fstream>
#include <random>
#include <stdexcept>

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

fs::path makeTempDir() {
    static std::mt19937_64 r{std::random_device{}()};
    for (;;) {
        auto p = fs::temp_directory_path() / ("vt-test-" + std::to_string(r()));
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
        fs::copy_file(t / "Report.mdb", dir / "Report.mdb");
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
