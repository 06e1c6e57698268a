// vtdb: makes, checks, advances and reads the game folders of Veltrane Assistant from the command
// line. `vtdb help` lists the commands; `vtdb help COMMAND` describes one.
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/gamedb.h"
#include "core/gamefolder.h"
#include "core/gamelock.h"
#include "core/keptshared.h"
#include "core/heap.h"
#include "core/numbers.h"
#include "core/ownfolder.h"
#include "core/removal.h"
#include "core/settings.h"
#include "core/version.h"
#include "vtdb/failure.h"
#include "vtdb/campaign_run.h"
#include "vtdb/dump.h"
#include "vtdb/folder.h"
#include "vtdb/rulecheck.h"
#include "vtdb/month_run.h"
#include "vtdb/restore_run.h"
#include "vtdb/races_run.h"
#include "core/keptmonths.h"
#include "core/startup.h"

namespace fs = std::filesystem;

namespace {

// What each command takes, does, prints and ends with: `vtdb help COMMAND`, `vtdb COMMAND --help`
// and the usage shown after a wrong option all read it.
struct Command {
    const char* name;
    const char* usage;     // after "vtdb "
    const char* summary;   // one line for `vtdb help`
    const char* details;   // options, what it prints, its exit status
    std::vector<std::string> valueOptions;  // options followed by a value
    std::vector<std::string> flags;         // options on their own
};

// The exit status of a command whose work is stored, a step of which the disk did not confirm: a
// script that retries on a failure must not run it again (a second month, say).
constexpr int kDoneUnconfirmed = 3;
// The exit status of a command the disk failed so that its work may stand or not: known once the
// game is opened again. Neither done nor "nothing was done": a script must look before it retries.
constexpr int kInDoubt = 4;

const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"create", "create DIR", "makes a game folder with an empty game",
         "Writes DIR/Veltrane.mdb (the game database, encrypted with the installation's key), DIR/Report.mdb\n"
         "and, when missing, DIR/veltrane.ini (the installation's settings). DIR is made when missing; files\n"
         "already there are left alone and nothing is written.\n"
         "Prints the two files made.\n"
         "Exit status: 0 made, 1 a file exists or cannot be written, 2 wrong options.",
         {}, {}},
        {"check", "check FILE", "lists what a game database lacks or breaks",
         "Opens FILE with the key of the veltrane.ini beside it and lists, one a line, the tables and columns\n"
         "it lacks, the rows naming records that are gone (\"orphan rows ...\") and the game rules the rows\n"
         "break, then how many problems there are; or \"FILE is complete\".\n"
         "Exit status: 0 complete, 1 problems found or the file cannot be opened, 2 wrong options.",
         {}, {}},
        {"campaign", "campaign DIR --races R --systems N --seed S [--fleets F --ships SHIPS] [--months M]",
         "makes a game folder with a generated campaign",
         "Makes DIR as \"create\" does, with one game of R races, each with a generated home system, and N\n"
         "systems in all found through warp points, all drawn from the seed S (the same seed makes the same\n"
         "campaign).\n"
         "  --races R       the races, 1 or more\n"
         "  --systems N     the systems in all, from R to the largest campaign\n"
         "  --seed S        a whole number of 0 or more\n"
         "  --fleets F      F fleets (1 to 1000000), given with --ships\n"
         "  --ships SHIPS   SHIPS ships in all (0 to 10000000), spread over the fleets\n"
         "  --months M      M months (0 to 1000) then ended on it\n"
         "A run that fails or is killed leaves no folder.\n"
         "Prints what was made and how long it took, the game's Space Master password and each race's\n"
         "password.\n"
         "Exit status: 0 made, 1 it failed or a month was not ended, 2 wrong options, 3 made and its months\n"
         "ended, but the disk did not confirm all of it (do not run it again: check the disk), 4 made, but the\n"
         "disk failed as a month was saved, so it may stand or not (check the disk, then see the turn the game\n"
         "is at, which vtdb restore DIR --list names first, before ending it with vtdb month; the copy from\n"
         "before it is kept).",
         {"--races", "--systems", "--seed", "--fleets", "--ships", "--months"}, {}},
        {"dump", "dump FILE", "checks a game database whole and writes all its rows",
         "Runs SQLite's integrity check over FILE (with the key of the veltrane.ini beside it), then writes\n"
         "every table's rows, table by table, in a fixed order: two dumps of the same game are identical.\n"
         "Exit status: 0 written, 1 the check failed or the file cannot be opened, 2 wrong options.",
         {}, {}},
        {"month", "month DIR [--seed S]", "ends the month of a folder's game",
         "Ends the month of DIR's game as \"Next Turn\" does, in one transaction, after keeping a copy of\n"
         "the game in DIR/Months.\n"
         "  --seed S        draws the month's dice from the seed S (the same seed, the same month)\n"
         "Prints each step of the month with its time, then the month's time.\n"
         "Exit status: 0 ended, 1 not ended (the game is as it was), 2 wrong options, 3 ended, but the disk\n"
         "did not confirm all of it (the month stands: do not end it again; check the disk), 4 in doubt: the\n"
         "disk failed as the month was saved, so it may stand or not (check the disk, then see the turn the\n"
         "game is at, which vtdb restore DIR --list names first, before ending it again; the copy from before\n"
         "it is kept).",
         {"--seed"}, {}},
        {"restore", "restore DIR --list | vtdb restore DIR --turn N", "lists the kept months or brings one back",
         "  --list          lists the turn the game is at (\"the game is at turn N\", when it opens),\n"
         "                  then the copies of DIR's game kept before each month: turn, time taken,\n"
         "                  size, and whether it is damaged; then how many there are\n"
         "  --turn N        puts the newest copy of turn N back as the game; the game as it stood is kept\n"
         "                  as one more copy first, so the restore can be undone (a damaged game, even\n"
         "                  one that no longer opens, is put back but not kept)\n"
         "Exit status: 0 listed or restored, 1 not restored (no such copy, it is damaged, or the game is as\n"
         "it was), 2 wrong options, 3 restored, but the disk did not confirm all of it (do not restore it\n"
         "again: check the disk), 4 in doubt: the disk failed as the copy was written over the game, so it\n"
         "may be restored or not (check the disk, then see the game's turn, which --list names first, before\n"
         "going on; the game as it stood is kept).",
         {"--turn"}, {"--list"}},
        {"results", "results DIR [--turn N] [--race RACE]", "writes the races' turn results as PDF files",
         "Writes each race's results of the game's current turn, one PDF each, into DIR/Results, as\n"
         "\"Turn Results\" does.\n"
         "  --turn N        the results of turn N, from the copy kept before that month ended\n"
         "  --race RACE     only the race RACE, by its id or its name (\"vtdb races DIR\" lists them)\n"
         "Prints each file written, then how many and how long it took.\n"
         "Exit status: 0 written, 1 none written (no such race or kept turn), 2 wrong options, 3 written, but the\n"
         "disk did not confirm that it stored them (check the disk, then write them again).",
         {"--turn", "--race"}, {}},
        {"races", "races DIR", "lists the races of a folder's game",
         "Lists the races of DIR's game, one a line: its id, then its name, by name.\n"
         "Exit status: 0 listed, 1 the folder holds no game, 2 wrong options.",
         {}, {}},
        {"help", "help [COMMAND]", "describes the commands, or one of them", "Exit status: 0, or 2 for an unknown command.", {}, {}},
    };
    return all;
}

const Command* findCommand(const std::string& name) {
    for (const auto& c : commands())
        if (name == c.name) return &c;
    return nullptr;
}

const char* kActsAsSpaceMaster =
    "Every command acts as the Space Master of the game, by the installation's database key (the\n"
    "veltrane.ini of the folder, else of the current folder); no password is asked.\n";

void overview(std::ostream& out) {
    out << "usage: vtdb COMMAND ARGUMENTS | vtdb help [COMMAND] | vtdb --version\n\n";
    for (const auto& c : commands()) {
        std::string u = std::string("  vtdb ") + c.usage;
        out << u << "\n      " << c.summary << "\n";
    }
    out << "\n" << kActsAsSpaceMaster << "\"vtdb help COMMAND\" or \"vtdb COMMAND --help\" describes a command, its options, what it prints and its exit status.\n";
}

void describe(const Command& c, std::ostream& out) {
    std::string summary = c.summary;
    summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    out << "usage: vtdb " << c.usage << "\n" << summary << ".\n\n" << c.details << "\n\n" << kActsAsSpaceMaster;
}

// A wrong use of `cmd`: what is wrong, then the command's usage. Exit status 2.
int wrong(const Command& c, const std::string& what) {
    std::cerr << "vtdb " << c.name << ": " << what << "\nusage: vtdb " << c.usage << "\n(vtdb help " << c.name
              << " describes it)\n";
    return 2;
}

// "1 copy", "3 copies".
std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

int usage() {
    overview(std::cerr);
    return 2;
}

// A command's arguments: the folder or file it works on, then its options.
struct Arguments {
    std::string target;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
};

// Reads argv[2..] for `c`; on a wrong use says so (naming the option) and returns nullopt.
std::optional<Arguments> parse(const Command& c, int argc, char** argv, int& rc) {
    Arguments a;
    rc = 2;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool isOption = arg.rfind("--", 0) == 0;
        if (!isOption) {
            if (!a.target.empty()) {
                rc = wrong(c, "one folder or file only, not also " + arg);
                return std::nullopt;
            }
            a.target = arg;
            continue;
        }
        const auto& vo = c.valueOptions;
        const auto& fo = c.flags;
        if (std::find(fo.begin(), fo.end(), arg) != fo.end()) {
            a.flags.insert(arg);
        } else if (std::find(vo.begin(), vo.end(), arg) != vo.end()) {
            if (i + 1 >= argc) {
                rc = wrong(c, "option " + arg + " needs a value");
                return std::nullopt;
            }
            if (!a.values.emplace(arg, argv[++i]).second) {
                rc = wrong(c, "option " + arg + " is given twice");
                return std::nullopt;
            }
        } else {
            rc = wrong(c, "unknown option " + arg);
            return std::nullopt;
        }
    }
    if (a.target.empty()) {
        rc = wrong(c, std::string("no ") + (std::string(c.usage).find("FILE") != std::string::npos ? "FILE" : "DIR") + " given");
        return std::nullopt;
    }
    return a;
}

vt::InstallSettings settingsFor(const fs::path& folder) {
    fs::path ini = folder / vt::InstallSettings::kFileName;
    // A kept month is keyed as the game file beside its folder.
    std::error_code ec;
    if (!fs::exists(ini, ec) && folder.filename() == vt::months::kFolderName) ini = folder.parent_path() / vt::InstallSettings::kFileName;
    if (!fs::exists(ini, ec)) ini = vt::InstallSettings::kFileName;
    return vt::tools::loadSettings(ini);
}

int create(const fs::path& dir) {
    std::error_code ec;
    if (auto problem = vt::folderPathTooLong(dir)) {
        std::cerr << "vtdb: " << *problem << "\n";
        return 1;
    }
    const bool newDir = !fs::exists(dir, ec);
    if (auto problem = vt::namedFolderProblem(dir)) {
        std::cerr << "vtdb: " << *problem << "\n";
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
    try {
        vt::InstallSettings::writeDefaultsIfMissing(ini.string());
        vt::InstallSettings s = settingsFor(dir);
        vt::createGameDatabase(game.string(), s.databasePassword);
        vt::createReportDatabase(report.string());
    } catch (const vt::VtError& e) {
        // Leave the folder as it was found.
        fs::remove(game, ec);
        fs::remove(report, ec);
        if (newIni) fs::remove(ini, ec);
        if (newDir) fs::remove(dir, ec);  // only when empty
        std::cerr << "vtdb: " << e.description() << "\n";
        return 1;
    }
    std::cout << "created " << game.string() << " and " << report.string() << "\n";
    return 0;
}

// Why `file` (not a regular file) cannot be read as a game database.
std::string notAFile(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        // A game folder given where its file is asked for: the file is named, to be given instead.
        const fs::path game = file / "Veltrane.mdb";
        return file.string() + " is a folder, not a game database" + (fs::is_regular_file(game, ec) ? "; its game is " + game.string() : "");
    }
    return file.string() + " does not exist";
}

// The way back from a damaged game file: the newest kept month beside it that passes, with the
// vtdb restore line that puts it back, as vtdb month names it. Only a folder's game has kept months.
std::string wayBackFor(const fs::path& file, const std::string& key) {
    if (file.filename() != "Veltrane.mdb") return "";
    return vt::months::newestWholeBeside(file.string(), key, fs::absolute(file).parent_path().string());
}

// Beside kept months of this key a file that opens as nothing (emptied, cut inside its first page,
// its header wiped, another file copied over it) is the game, damaged, not another password's file.
bool isDamagedGame(const fs::path& file, const std::string& key) {
    return file.filename() == "Veltrane.mdb" && vt::months::isGameOfKeptMonths(file.string(), key);
}

// A damaged game's verdict as every way in gives it: the cause its pages show, then the way back.
std::string damagedWithWayBack(const fs::path& file, const std::string& key, const std::string& reason) {
    return vt::months::damagedFileText(file.string(), key, reason) + wayBackFor(file, key);
}

// A read that failed on a file whose pages fail their check says which page, not the library's
// bare error ("SQL logic error"). `anyRead`: whatever the failure (a dump reads every row),
// else only one the library calls damage.
std::string damagedOr(const fs::path& file, const std::string& key, const vt::VtError& e, bool anyRead) {
    const bool damaged = e.number() == vt::err::Damaged;
    if ((damaged || e.number() == vt::err::NotADatabase) && isDamagedGame(file, key))
        return damagedWithWayBack(file, key, vt::libraryReason(e));
    if (!damaged && !anyRead) return e.description();
    const vt::months::PageCheck pages = vt::months::checkFilePages(file, key);
    using State = vt::months::PageCheck::State;
    // Cut short before its header is read, it may be any file at all.
    if (pages.state != State::Damaged && !(pages.state == State::CutShort && pages.pages > 0)) return e.description();
    return vt::damagedGameText(file.string(), vt::months::damageCause(pages)) + wayBackFor(file, key);
}

// An emptied file: the damaged game of the kept months beside it, else no game database at all.
bool saidEmpty(const fs::path& file, const std::string& key) {
    std::error_code ec;
    if (fs::file_size(file, ec) != 0 || ec) return false;
    if (isDamagedGame(file, key))
        std::cerr << "vtdb: " << damagedWithWayBack(file, key, " (it is empty)") << "\n";
    else
        std::cerr << "vtdb: " << file.string() << " is empty: it holds no game database\n";
    return true;
}

int check(const fs::path& file) {
    if (!fs::is_regular_file(file)) {
        std::cerr << "vtdb: " << notAFile(file) << "\n";
        return 1;
    }
    vt::InstallSettings s = settingsFor(file.parent_path().empty() ? fs::path(".") : file.parent_path());
    if (saidEmpty(file, s.databasePassword)) return 1;
    try {
        auto db = vt::Database::open(file.string(), s.databasePassword);
        // Opened as a database of no tables (cut to its first page): beside its kept months, the
        // damaged game, not one that lacks every table.
        if (db->scalar("SELECT count(*) FROM sqlite_master").toLongOr(0) == 0 && isDamagedGame(file, s.databasePassword)) {
            std::cerr << "vtdb: " << damagedWithWayBack(file, s.databasePassword, " (it holds no table)") << "\n";
            return 1;
        }
        // The log's pages into the file first, so the check's reading of the file itself (a
        // damaged page named by its number) sees the whole game; one held back by another
        // program's reading is still read through the log.
        // Not under the program, which may be writing the log: a check writes nothing there.
        if (!vt::GameHold::heldByProgram(file.string())) {
            try {
                db->checkpoint();
            } catch (const vt::VtError&) {
            }
        }
        // Every page against its check, as the program's start and the month read them.
        if (const std::string cause = vt::months::failingPageCause(*db, s.databasePassword); !cause.empty()) {
            std::cerr << "vtdb: " << vt::damagedGameText(file.string(), cause) << wayBackFor(file, s.databasePassword) << "\n";
            return 1;
        }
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
            std::cout << counted(missing.size(), "problem", "problems") << " in " << file.string() << "\n";
            return 1;
        }
        std::cout << file.string() << " is complete\n";
        return 0;
    } catch (const vt::VtError& e) {
        std::cerr << "vtdb: " << damagedOr(file, s.databasePassword, e, false) << "\n";
        return 1;
    }
}

// A whole number from `low` to `high`, else nullopt.
std::optional<double> wholeArgument(const std::string& text, double low, double high) {
    double v = 0;
    if (!vt::parseNumber(text, v) || !std::isfinite(v) || v != std::floor(v) || v < low || v > high) return std::nullopt;
    return v;
}

int campaign(const Command& c, Arguments& a) {
    auto& options = a.values;
    for (const char* needed : {"--races", "--systems", "--seed"})
        if (!options.count(needed)) return wrong(c, std::string("option ") + needed + " is missing");
    const bool withFleets = options.count("--fleets") > 0;
    if (withFleets != (options.count("--ships") > 0)) return wrong(c, "options --fleets and --ships go together");
    const auto months = options.count("--months") ? wholeArgument(options["--months"], 0, 1000) : std::optional<double>(0);
    if (!months) return wrong(c, "--months must be a whole number from 0 to 1000");
    if (auto problem = vt::folderPathTooLong(a.target)) {
        std::cerr << "vtdb: " << *problem << "\n";
        return 1;
    }
    const auto races = wholeArgument(options["--races"], 1, vt::kMaxCampaignSystems);
    const auto systems = wholeArgument(options["--systems"], 1, vt::kMaxCampaignSystems);
    const auto seed = wholeArgument(options["--seed"], 0, 9007199254740991.0);
    if (!races || !systems || !seed || *systems < *races)
        return wrong(c, "--races must be 1 or more, --systems from that number to " + std::to_string(vt::kMaxCampaignSystems) +
                            ", --seed a whole number of 0 or more");
    const auto fleets = withFleets ? wholeArgument(options["--fleets"], 1, 1000000) : std::optional<double>(0);
    const auto ships = withFleets ? wholeArgument(options["--ships"], 0, 10000000) : std::optional<double>(0);
    if (!fleets || !ships) return wrong(c, "--fleets must be a whole number from 1 to 1000000, --ships from 0 to 10000000");
    vt::CampaignSize size;
    size.fleets = static_cast<int>(*fleets);
    size.ships = static_cast<int>(*ships);
    size.races = static_cast<int>(*races);
    size.systems = static_cast<int>(*systems);
    size.seed = static_cast<uint64_t>(*seed);
    const fs::path dir = a.target;
    try {
        const auto start = std::chrono::steady_clock::now();
        std::string password;
        std::vector<vt::tools::RacePassword> races;
        vt::CampaignResult r = vt::tools::writeCampaign(dir, size, password, &races);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "created " << (dir / "Veltrane.mdb").string() << ": " << counted(r.raceIDs.size(), "race", "races") << ", "
                  << counted(r.systems, "system", "systems") << ", "
                  << (withFleets ? counted(r.fleets, "fleet", "fleets") + ", " + counted(r.ships, "ship", "ships") + ", " : "")
                  << counted(r.explorations, "warp point", "warp points") << " explored, "
                  << counted(r.newClusters, "system", "systems") << " made with no warp link to them yet, in "
                  << vt::FixedText(seconds, 1) << " s\n"
                  << "Space Master password of the game: " << password << "\n";
        for (const auto& race : races) std::cout << "Password of " << race.race << ": " << race.password << "\n";
        if (*months > 0) {
            const vt::tools::MonthsRun m = vt::tools::runMonthsInFolder(dir, static_cast<int>(*months), size.seed);
            std::cout << counted(m.ended, "month", "months") << " ended\n";
            // As vtdb month: a month the disk left in doubt is neither ended nor not.
            if (m.inDoubt) {
                std::cerr << "vtdb: month " << m.ended + 1 << " may have ended or not; the game as it stood before it is kept in "
                          << (dir / "Months").string() << " all the same\n";
                return kInDoubt;
            }
            if (m.ended < static_cast<int>(*months)) return 1;
            if (const auto unconfirmed = vt::months::takeUnconfirmed()) {
                std::cerr << "vtdb: " << *unconfirmed << "\n";
                return kDoneUnconfirmed;
            }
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
        std::cerr << "vtdb: " << notAFile(file) << "\n";
        return 1;
    }
    vt::InstallSettings s = settingsFor(file.parent_path().empty() ? fs::path(".") : file.parent_path());
    try {
        if (saidEmpty(file, s.databasePassword)) return 1;
        auto db = vt::Database::open(file.string(), s.databasePassword);
        // A database of another kind (the report database, another program's) is no game to dump.
        if (db->scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Game'").toLongOr(0) == 0) {
            std::cerr << "vtdb: " << file.string() << " holds no game: it is not a game database\n";
            return 1;
        }
        const std::string check = vt::tools::integrityCheck(*db);
        if (check != "ok") {
            std::cerr << "vtdb: integrity check of " << file.string() << ": " << check << "\n";
            return 1;
        }
        std::cout << vt::tools::dumpTables(*db);
        return 0;
    } catch (const vt::VtError& e) {
        std::cerr << "vtdb: " << damagedOr(file, s.databasePassword, e, true) << "\n";
        return 1;
    }
}

int monthCommand(const Command& c, const Arguments& a) {
    std::optional<uint64_t> seed;
    if (a.values.count("--seed")) {
        const auto s = wholeArgument(a.values.at("--seed"), 0, 9007199254740991.0);
        if (!s) return wrong(c, "--seed must be a whole number of 0 or more");
        seed = static_cast<uint64_t>(*s);
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const vt::tools::MonthsRun m = vt::tools::runMonthsInFolder(a.target, 1, seed);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (m.ended == 0 && m.inDoubt) {
            std::cerr << "vtdb: the month may have ended or not; the game as it stood is kept in "
                      << (fs::path(a.target) / "Months").string() << " all the same\n";
            return kInDoubt;
        }
        if (m.ended == 0) {
            std::cerr << "vtdb: the month was not ended; the game is as it was\n";
            return 1;
        }
        std::cout << "  page check and copy " << vt::FixedText(m.keptSeconds * 1000.0, 1) << " ms\n";
        for (const auto& t : m.times) std::cout << "  " << t.id << " " << vt::FixedText(t.seconds * 1000.0, 1) << " ms\n";
        std::cout << "month ended in " << vt::FixedText(seconds, 2) << " s\n";
        if (const auto unconfirmed = vt::months::takeUnconfirmed()) {
            std::cerr << "vtdb: " << *unconfirmed << "\n";
            return kDoneUnconfirmed;
        }
        return 0;
    } catch (const vt::VtError& e) {
        std::cerr << "vtdb: " << e.description() << "\n";
        return 1;
    }
}

int restoreCommand(const Command& c, const Arguments& a) {
    const bool listing = a.flags.count("--list") > 0;
    if (listing == (a.values.count("--turn") > 0)) return wrong(c, "give either --list or --turn N");
    try {
        if (listing) {
            std::string damage;
            // The copies' checks of a first listing take seconds at a campaign's size: told as they go.
            int gameTurn = -1;
            const auto copies = vt::tools::listKeptMonths(
                a.target, &damage, [](const std::string& line) { std::cerr << "vtdb: " << line << std::endl; }, &gameTurn);
            if (!damage.empty()) std::cerr << "vtdb: " << damage << " Its kept months:\n";
            // What a month or a restore in doubt is known by: the turn the game stands at.
            else if (gameTurn >= 0) std::cout << "the game is at turn " << gameTurn << "\n";
            for (const auto& copy : copies) std::cout << vt::tools::listingLine(copy) << "\n";
            std::cout << counted(copies.size(), "copy", "copies") << " kept\n";
            return 0;
        }
        const auto turn = wholeArgument(a.values.at("--turn"), 0, 32767);
        if (!turn) return wrong(c, "--turn must be a whole number from 0 to 32767");
        vt::months::KeptMonth taken;
        int ofTurn = 0;
        const auto before = vt::tools::restoreTurn(a.target, static_cast<int>(*turn), &taken, &ofTurn);
        std::cout << "restored turn " << static_cast<int>(*turn) << " from " << taken.file.filename().string() << " (taken "
                  << taken.taken << (ofTurn > 1 ? "; " + std::to_string(ofTurn) + " copies of turn " + std::to_string(static_cast<int>(*turn)) + " are kept, --list lists them" : "")
                  << ")";
        if (before)
            std::cout << "; the game as it stood (turn " << before->turn << ") is kept as " << before->file.filename().string() << "\n";
        else
            std::cout << "; the game as it stood was damaged and is not kept\n";
        if (const auto unconfirmed = vt::months::takeUnconfirmed()) {
            std::cerr << "vtdb: " << *unconfirmed << "\n";
            return kDoneUnconfirmed;
        }
        return 0;
    } catch (const vt::months::RestoreInDoubt& e) {
        std::cerr << "vtdb: " << e.description() << "\n";
        return kInDoubt;
    } catch (const vt::VtError& e) {
        std::cerr << "vtdb: " << e.description() << "\n";
        return 1;
    }
}

// Turn Results are written by vtdb-results (tools/CMakeLists.txt says why): the options checked
// here, it takes the process over, so its output and exit status are the command's.
int resultsCommand(const Command& c, const Arguments& a) {
    std::vector<std::string> args = {a.target};
    if (a.values.count("--turn")) {
        const auto v = wholeArgument(a.values.at("--turn"), 0, 32767);
        if (!v) return wrong(c, "--turn must be a whole number from 0 to 32767");
        args.insert(args.end(), {"--turn", std::to_string(static_cast<int>(*v))});
    }
    if (a.values.count("--race")) args.insert(args.end(), {"--race", a.values.at("--race")});
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path helper = (self.parent_path() / VT_RESULTS_HELPER).lexically_normal();
    args.insert(args.begin(), helper.string());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::cout.flush();
    execv(helper.c_str(), argv.data());
    std::cerr << "vtdb: cannot start " << helper.string() << ": " << vt::systemErrorText(errno) << "\n";
    return 1;
}

int racesCommand(const Arguments& a) {
    try {
        const auto races = vt::tools::racesInFolder(a.target);
        for (const auto& r : races) std::cout << r.raceID.value() << " " << r.title << "\n";
        return 0;
    } catch (const vt::VtError& e) {
        std::cerr << "vtdb: " << e.description() << "\n";
        return 1;
    }
}

int help(int argc, char** argv) {
    if (argc <= 2) {
        overview(std::cout);
        return 0;
    }
    const Command* c = findCommand(argv[2]);
    if (!c || argc > 3) {
        std::cerr << "vtdb help: no command " << argv[2] << "\n";
        return usage();
    }
    describe(*c, std::cout);
    return 0;
}

namespace {
int run(const Command& c, Arguments& a);
}  // namespace

int main(int argc, char** argv) {
    vt::keepHeapForGames();
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    if (cmd == "--version") {
        std::cout << "vtdb (Veltrane Assistant) " << vt::kPackageVersion << "\n";
        return 0;
    }
    if (cmd == "help" || cmd == "--help" || cmd == "-h") return help(cmd == "help" ? argc : 1, argv);
    const Command* c = findCommand(cmd);
    if (!c) {
        std::cerr << "vtdb: no command " << cmd << "\n";
        return usage();
    }
    for (int i = 2; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            describe(*c, std::cout);
            return 0;
        }
    int rc = 2;
    std::optional<Arguments> a = parse(*c, argc, argv, rc);
    if (!a) return rc;
    vt::Database::setWaitNotice([](const std::string& text) { std::cerr << "vtdb: " << text << "\n"; });
    // A path that cannot be reached is said as such, whatever the command.
    if (auto problem = vt::reachProblem(a->target)) {
        std::cerr << "vtdb: " << *problem << "\n";
        return 1;
    }
    try {
        return run(*c, *a);
    } catch (const std::exception&) {
        return vt::tools::reportFailure();
    }
}

namespace {

int run(const Command& c, Arguments& args) {
    Arguments* a = &args;
    const std::string cmd = c.name;
    // Hidden partial files a killed run of the program left beside the folder's game go first.
    if (std::string(c.usage).find(" DIR") != std::string::npos) vt::removeStrayPartialsBeside(fs::path(a->target) / "Veltrane.mdb");
    if (cmd == "campaign") return campaign(c, *a);
    if (cmd == "month") return monthCommand(c, *a);
    if (cmd == "restore") return restoreCommand(c, *a);
    if (cmd == "results") return resultsCommand(c, *a);
    if (cmd == "races") return racesCommand(*a);
    if (!a->values.empty() || !a->flags.empty()) return wrong(c, "takes no option");
    if (cmd == "create") return create(a->target);
    if (cmd == "check") return check(a->target);
    if (cmd == "dump") return dump(a->target);
    return usage();
}

}  // namespace
