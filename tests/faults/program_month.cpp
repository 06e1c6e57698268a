// The program's Next Turn, without its windows, for the write-failure harness: in the folder DIR
// the databases are opened as the program starts, the default game is loaded, the Space Master
// ends the month as the progress window runs it, and the program closes as it ends. What the
// program would show (its error box, the month's refusal, what the disk did not confirm) goes to
// stderr.
//   vt_program_month DIR [SEED]   exit 0 ended, 1 not ended, 3 ended but not all confirmed, 4 in doubt
// SEED seeds the month's dice, as vtdb month's --seed does (the same seed, the same month).
// VT_CRASH_COPY=FOLDER: at the first message shown, the game, its log and the settings are copied
// into FOLDER as they stand: what a crash or a power cut while the message is up leaves.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/access.h"
#include "core/context.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/dialogs.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/gamesettings.h"
#include "core/installsettings.h"
#include "core/keptmonths.h"
#include "core/numbers.h"
#include "core/session.h"
#include "core/startup.h"
#include "games/games.h"
#include "turn/endturn.h"

namespace {

// What the program's windows would show, one message a line; a question is answered No.
class ToldDialogs : public vt::Dialogs {
public:
    void message(const std::string& text, const std::string&) override {
        std::cerr << text << "\n";
        const char* crash = std::getenv("VT_CRASH_COPY");
        if (!crash || copied_) return;
        copied_ = true;
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directories(crash, ec);
        for (const char* f : {"Veltrane.mdb", "Veltrane.mdb-wal", "veltrane.ini"})
            if (fs::exists(f)) fs::copy_file(f, fs::path(crash) / f, fs::copy_options::overwrite_existing, ec);
    }
    bool yesNo(const std::string&, const std::string&) override { return false; }
    vt::Answer yesNoCancel(const std::string&, const std::string&) override { return vt::Answer::Cancel; }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override { return std::nullopt; }
    bool passwordWindow(const std::string&, const std::function<bool(const std::string&)>&) override { return false; }
    std::optional<std::string> chooseFile(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }

private:
    bool copied_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace vt;
    double seed = 0;
    if ((argc != 2 && argc != 3) || (argc == 3 && (!parseNumber(argv[2], seed) || seed < 0))) {
        std::cerr << "usage: vt_program_month DIR [SEED]\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::current_path(argv[1], ec);
    if (ec) return 2;
    ToldDialogs told;
    ctx().dialogs = &told;
    int rc = 1;
    try {
        ctx().settings = InstallSettings::load(InstallSettings::kFileName);
        if (const auto problem = openDatabases()) {
            std::cerr << *problem << "\n";
            return 1;
        }
        LoadGameSettings(readGameRow(DefaultGameID()));
        logon().bSM = true;
        if (argc == 3) dice::seed(static_cast<uint64_t>(seed));
        month::NoProgress quiet;
        const turn::MonthResult r = turn::EndTurn(currentAccess(), [&]() -> month::ProgressSink& { return quiet; });
        // As runNextTurn tells it.
        if (!r.refusal.empty()) std::cerr << r.refusal << "\n";
        if (const std::string report = turn::monthReport(r); !report.empty()) std::cerr << report << "\n";
        if (r.ended) {
            std::cout << "month ended: the game is at turn " << game().nGameTurn << "\n";
            rc = 0;
            if (const auto unconfirmed = months::takeUnconfirmed()) {
                std::cerr << *unconfirmed << "\n";
                rc = 3;
            }
        } else if (r.inDoubt) {
            rc = 4;
        }
    } catch (const VtError& e) {
        std::cerr << e.description() << "\n";
    }
    try {
        closeGameDatabase();
    } catch (const VtError& e) {
        std::cerr << e.description() << "\n";
        rc = rc == 1 ? 1 : 3;
    }
    ctx().dialogs = nullptr;
    return rc;
}
