// vtdb: makes and checks the databases of a Veltrane Assistant working folder.
//   vtdb create DIR   writes DIR/Veltrane.mdb (keyed) and DIR/Report.mdb
//   vtdb check FILE   lists what a game database lacks, the rows naming records that are gone
//                     and the game rules it breaks; exit 1 when there is anything
//   vtdb campaign DIR --races R --systems N --seed S [--fleets F --ships S]
//                     creates DIR as "create" does, with one game of R races, each with a
//                     generated home system, and N systems in all found through warp points;
//                     with F fleets of S ships in all, spread over the races' known systems;
//                     with --months M, M months are then ended on it
//   vtdb dump FILE    checks the file's integrity and writes every table's rows (exit 1 when the
//                     check fails)
//   vtdb month DIR [--seed S]
//                     ends the month of DIR's game as "Next Turn" does (one transaction), and
//                     lists the time each step took
//   vtdb restore DIR --list | --turn N
//                     lists the kept copies of DIR's game (taken before each month), or puts
//                     the newest copy of turn N back as the game; the game as it stood is kept
//                     as one more copy first
//   vtdb results DIR [--turn N] [--race R]
//                     writes each race's turn results (or race R's) as a PDF into DIR/Results
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

#include "core/context.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/gamedb.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/settings.h"
#include "vtdb/campaign_run.h"
#include "vtdb/dump.h"
#include "vtdb/rulecheck.h"
#include "vtdb/month_run.h"
#include "vtdb/restore_run.h"
#include "core/keptmonths.h"
#include "vtdb/results_run.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::cerr << "usage: vtdb create DIR | vtdb check FILE | vtdb campaign DIR --races R --systems N --seed S"
                 " [--fleets F --ships S] [--months M] | vtdb month DIR [--seed S] | vtdb dump FILE"
                 " | vtdb restore DIR --list | vtdb restore DIR --turn N | vtdb results DIR [--turn N] [--race R]\n"
                 "The database password is read from veltrane.ini in the working folder.\n";
    return 2;
}

vt::InstallSettings settingsFor(const fs::path& folder) {
    fs::path ini = folder / vt::InstallSettings::kFileName;
    // A kept month is keyed as the game file beside its folder.
    if (!fs::exists(ini) && folder.filename() == vt::months::kFolderName) ini = folder.parent_path() / vt::InstallSettings::kFileName;
    if (!fs::exists(ini)) ini = vt::InstallSettings::kFileName;
    return vt::InstallSettings::load(ini.string());
}

int create(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec) && fs::create_directories(dir, ec)) fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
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
        // Rows naming a record that is gone: what a removal should have taken along.
        for (auto& orphan : vt::removal::orphanRows(*db)) missing.push_back("orphan rows " + orphan);
        // The game's rules, on a file that has every table they read.
        if (missing.empty()) {
            vt::ctx().game = std::move(db);
            for (auto& broken : vt::tools::ruleProblems()) missing.push_back(broken);
            vt::ctx().game.reset();
        }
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

// A whole number from `low` to `high`, else nullopt.
std::optional<double> wholeArgument(const std::string& text, double low, double high) {
    double v = 0;
    if (!vt::parseNumber(text, v) || !std::isfinite(v) || v != std::floor(v) || v < low || v > high) return std::nullopt;
    return v;
}

int campaign(int argc, char** argv) {
    if (argc % 2 == 0) return usage();
    std::map<std::string, std::string> options;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key != "--races" && key != "--systems" && key != "--seed" && key != "--fleets" && key != "--ships" && key != "--months")
            return usage();
        if (!options.emplace(key, argv[i + 1]).second) return usage();
    }
    const bool withFleets = options.count("--fleets") > 0;
    if (!options.count("--races") || !options.count("--systems") || !options.count("--seed") ||
        withFleets != (options.count("--ships") > 0))
        return usage();
    const auto months = options.count("--months") ? wholeArgument(options["--months"], 0, 1000) : std::optional<double>(0);
    if (!months) {
        std::cerr << "vtdb: --months must be a whole number from 0 to 1000\n";
        return 2;
    }
    const auto races = wholeArgument(options["--races"], 1, vt::kMaxCampaignSystems);
    const auto systems = wholeArgument(options["--systems"], 1, vt::kMaxCampaignSystems);
    const auto seed = wholeArgument(options["--seed"], 0, 9007199254740991.0);
    if (!races || !systems || !seed || *systems < *races) {
        std::cerr << "vtdb: --races must be 1 or more, --systems from that number to " << vt::kMaxCampaignSystems
                  << ", --seed a whole number of 0 or more\n";
        return 2;
    }
    const auto fleets = withFleets ? wholeArgument(options["--fleets"], 1, 1000000) : std::optional<double>(0);
    const auto ships = withFleets ? wholeArgument(options["--ships"], 0, 10000000) : std::optional<double>(0);
    if (!fleets || !ships) {
        std::cerr << "vtdb: --fleets must be a whole number from 1 to 1000000, --ships from 0 to 10000000\n";
        return 2;
    }
    vt::CampaignSize size;
    size.fleets = static_cast<int>(*fleets);
    size.ships = static_cast<int>(*ships);
    size.races = static_cast<int>(*races);
    size.systems = static_cast<int>(*systems);
    size.seed = static_cast<uint64_t>(*seed);
    const fs::path dir = argv[2];
    try {
        const auto start = std::chrono::steady_clock::now();
        std::string password;
        std::vector<vt::tools::RacePassword> races;
        vt::CampaignResult r = vt::tools::writeCampaign(dir, size, password, &races);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "created " << (dir / "Veltrane.mdb").string() << ": " << r.raceIDs.size() << " races, "
                  << r.systems << " systems, " << (withFleets ? std::to_string(r.fleets) + " fleets, " + std::to_string(r.ships) + " ships, " : "")
                  << r.explorations << " warp points explored, " << r.newClusters << " systems made with no warp link to them yet, in "
                  << vt::FixedText(seconds, 1) << " s\n"
                  << "Space Master password of the game: " << password << "\n";
        for (const auto& race : races) std::cout << "Password of " << race.race << ": " << race.password << "\n";
        if (*months > 0) {
            const vt::tools::MonthsRun m = vt::tools::runMonthsInFolder(dir, static_cast<int>(*months), size.seed);
            std::cout << m.ended << " months ended\n";
            if (m.ended < static_cast<int>(*months)) return 1;
        }
        return 0;
    } catch (const vt::VtError& e) {
        std::cerr << "vtdb: " << e.description() << "\n";
        return 1;
    }
}

}  // namespace

int dump(const fs::path& file) {
    if (!fs::is_regular_file(file)) {
        std::cerr << "vtdb: " << file.string() << " does not exist\n";
        return 1;
    }
    vt::InstallSettings s = settingsFor(file.parent_path().empty() ? fs::path(".") : file.parent_path());
    try {
        auto db = vt::Database::open(file.string(), s.databasePassword);
        const std::string check = vt::tools::integrityCheck(*db);
        if (check != "ok") {
            std::cerr << "vtdb: integrity check of " << file.string() << ": " << check << "\n";
            return 1;
        }
        std::cout << vt::tools::dumpTables(*db);
        return 0;
    } catch (const vt::VtError& e) {
        std::cerr << "vtdb: " << e.description() << "\n";
        return 1;
    }
}

int monthCommand(int argc, char** argv) {
    if (argc != 3 && argc != 5) return usage();
    std::optional<uint64_t> seed;
    if (argc == 5) {
        if (std::string(argv[3]) != "--seed") return usage();
        const auto s = wholeArgument(argv[4], 0, 9007199254740991.0);
        if (!s) {
            std::cerr << "vtdb: --seed must be a whole number of 0 or more\n";
            return 2;
        }
        seed = static_cast<uint64_t>(*s);
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const vt::tools::MonthsRun m = vt::tools::runMonthsInFolder(argv[2], 1, seed);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (m.ended == 0) {
            std::cerr << "vtdb: the month was not ended; the game is as it was\n";
            return 1;
        }
        std::cout << "  page check and copy " << vt::FixedText(m.keptSeconds * 1000.0, 1) << " ms\n";
        for (const auto& t : m.times) std::cout << "  " << t.id << " " << vt::FixedText(t.seconds * 1000.0, 1) << " ms\n";
        std::cout << "month ended in " << vt::FixedText(seconds, 2) << " s\n";
        return 0;
    } catch (const vt::VtError& e) {
        std::cerr << "vtdb: " << e.description() << "\n";
        return 1;
    }
}

int restoreCommand(int argc, char** argv) {
    const bool listing = argc == 4 && std::string(argv[3]) == "--list";
    if (!listing && !(argc == 5 && std::string(argv[3]) == "--turn")) return usage();
    try {
        if (listing) {
            const auto copies = vt::tools::listKeptMonths(argv[2]);
            for (const auto& c : copies) std::cout << vt::tools::listingLine(c) << "\n";
            std::cout << copies.size() << " copies kept\n";
            return 0;
        }
        const auto turn = wholeArgument(argv[4], 0, 32767);
        if (!turn) {
            std::cerr << "vtdb: --turn must be a whole number from 0 to 32767\n";
            return 2;
        }
        const auto before = vt::tools::restoreTurn(argv[2], static_cast<int>(*turn));
        std::cout << "restored turn " << static_cast<int>(*turn);
        if (before)
            std::cout << "; the game as it stood (turn " << before->turn << ") is kept as " << before->file.filename().string() << "\n";
        else
            std::cout << "; the game as it stood was damaged and is not kept\n";
        return 0;
    } catch (const vt::VtError& e) {
        std::cerr << "vtdb: " << e.description() << "\n";
        return 1;
    }
}

int resultsCommand(int argc, char** argv) {
    if (argc % 2 == 0) return usage();
    std::optional<int> turn;
    std::optional<long> race;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const auto v = wholeArgument(argv[i + 1], 0, key == "--turn" ? 32767 : 1e15);
        if ((key != "--turn" && key != "--race") || (key == "--turn" ? turn.has_value() : race.has_value())) return usage();
        if (!v) {
            std::cerr << "vtdb: " << key << " must be a whole number\n";
            return 2;
        }
        if (key == "--turn") turn = static_cast<int>(*v);
        else race = static_cast<long>(*v);
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const vt::tools::ResultsRun r = vt::tools::writeResultsInFolder(argv[2], turn, race);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const auto& f : r.files) std::cout << f.string() << "\n";
        std::cout << r.files.size() << " results of turn " << r.turn << " written in " << vt::FixedText(seconds, 2) << " s\n";
        return r.files.empty() ? 1 : 0;
    } catch (const vt::VtError& e) {
        std::cerr << "vtdb: " << e.description() << "\n";
        return 1;
    }
}

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    vt::Database::setWaitNotice([](const std::string& text) { std::cerr << "vtdb: " << text << "\n"; });
    std::string cmd = argv[1];
    if (cmd == "campaign") return campaign(argc, argv);
    if (cmd == "month") return monthCommand(argc, argv);
    if (cmd == "restore") return restoreCommand(argc, argv);
    if (cmd == "results") return resultsCommand(argc, argv);
    if (argc != 3) return usage();
    if (cmd == "create") return create(argv[2]);
    if (cmd == "check") return check(argv[2]);
    if (cmd == "dump") return dump(argv[2]);
    return usage();
}
