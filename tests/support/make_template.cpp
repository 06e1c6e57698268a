// Writes the template databases the test fixture copies for each test: DIR/Veltrane.mdb (keyed
// with the installation's default database password) and DIR/Report.mdb. Run by the build, so
// that each test process copies them instead of making 158 tables.
#include <filesystem>
#include <iostream>

#include "core/gamedb.h"
#include "core/builtinkey.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vt_make_template DIR\n";
        return 2;
    }
    const fs::path dir = argv[1];
    const fs::path tmp = dir.string() + ".new";
    try {
        fs::remove_all(tmp);
        fs::create_directories(tmp);
        vt::createGameDatabase((tmp / "Veltrane.mdb").string(), vt::kBuiltInDatabasePassword);
        vt::createReportDatabase((tmp / "Report.mdb").string());
        // Replaced whole, so a test never copies a half-written template.
        fs::remove_all(dir);
        fs::rename(tmp, dir);
    } catch (const std::exception& e) {
        std::cerr << "vt_make_template: " << e.what() << "\n";
        std::error_code ec;
        fs::remove_all(tmp, ec);
        return 1;
    }
    return 0;
}
