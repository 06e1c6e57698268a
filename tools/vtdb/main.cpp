// vtdb: makes and checks the databases of a Veltrane Assistant working folder.
//   vtdb create DIR   writes DIR/Veltrane.mdb (keyed) and DIR/Report.mdb
//   vtdb check FILE   lists what a game database lacks; exit 1 when anything is missing
#include <filesystem>
#include <iostream>

#include "core/db/database.h"
#include "core/errors.h"
#include "core/gamedb.h"
#include "core/settings.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::cerr << "usage: vtdb create DIR | vtdb check FILE\n"
                 "The database password is read from veltrane.ini in the working folder.\n";
    return 2;
}

vt::InstallSettings settingsFor(const fs::path& folder) {
    fs::path ini = folder / vt::InstallSettings::kFileName;
    if (!fs::exists(ini)) ini = vt::InstallSettings::kFileName;
    return vt::InstallSettings::load(ini.string());
}

int create(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) {
        std::cerr << "vtdb: cannot use folder " << dir.string() << "\n";
        return 1;
    }
    fs::path game = dir / "Veltrane.mdb", report = dir / "Report.mdb";
    for (const auto& p : {game, report})
        if (fs::exists(p)) {
            std::cerr << "vtdb: " << p.string() << " already exists; nothing was written\n";
            return 1;
        }
    const fs::path ini = dir / vt::InstallSettings::kFileName;
    const bool newIni = !fs::exists(ini);
    vt::InstallSettings::writeDefaultsIfMissing(ini.string());
    vt::InstallSettings s = settingsFor(dir);
    try {
        vt::createGameDatabase(game.string(), s.databasePassword);
        vt::createReportDatabase(report.string());
    } catch (const vt::VtError& e) {
        // Leave the folder as it was found.
        fs::remove(game, ec);
        fs::remove(report, ec);
        if (newIni) fs::remove(ini, ec);
        std::cerr << "vtdb: " << e.description() << "\n";
        return 1;
    }
    std::cout << "created " << game.string() << " and " << report.string() << "\n";
    return 0;
}

int check(const fs::path& file) {
    if (!fs::is_regular_file(file)) {
        std::cerr << "vtdb: " << file.string() << " does not exist\n";
        return 1;
    }
    vt::InstallSettings s = settingsFor(file.parent_path().empty() ? fs::path(".") : file.parent_path());
    try {
        auto db = vt::Database::open(file.string(), s.databasePassword);
        auto missing = vt::checkGameDatabase(*db);
        for (const auto& m : missing) std::cout << m << "\n";
        if (!missing.empty()) {
            std::cout << missing.size() << " problems in " << file.string() << "\n";
            return 1;
        }
        std::cout << file.string() << " is complete\n";
        return 0;
    } catch (const vt::VtError& e) {
        std::cerr << "vtdb: " << e.description() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    std::string cmd = argv[1];
    if (cmd == "create") return create(argv[2]);
    if (cmd == "check") return check(argv[2]);
    return usage();
}
