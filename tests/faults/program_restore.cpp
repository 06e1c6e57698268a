// The program's restore of an earlier month, without its windows, for the write-failure harness:
// in the folder DIR the databases are opened as the program starts, the newest copy of turn N is
// checked, restored and the program closes as it ends. What the program would show goes to stderr.
//   vt_program_restore DIR N     exit 0 restored, 1 refused or failed, 3 restored but not all confirmed,
//                                4 in doubt (restored or not: known once the game is opened again)
//   vt_program_restore DIR hold  opens the game as the program does, says "held" and keeps it until
//                                its standard input closes
#include <filesystem>
#include <iostream>
#include <string>

#include "core/access.h"
#include "core/context.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/installsettings.h"
#include "core/keptshared.h"
#include "core/numbers.h"
#include "core/session.h"
#include "core/startup.h"
#include "games/earliermonths.h"

int main(int argc, char** argv) {
    using namespace vt;
    if (argc != 3) {
        std::cerr << "usage: vt_program_restore DIR N\n";
        return 2;
    }
    const bool hold = std::string(argv[2]) == "hold";
    double turn = 0;
    if (!hold && !parseNumber(argv[2], turn)) return 2;
    std::error_code ec;
    std::filesystem::current_path(argv[1], ec);
    if (ec) return 2;
    if (hold) {
        ctx().settings = InstallSettings::load(InstallSettings::kFileName);
        if (const auto problem = openDatabases()) {
            std::cerr << *problem << "\n";
            return 1;
        }
        std::cout << "held" << std::endl;
        for (std::string line; std::getline(std::cin, line);) {
        }
        closeGameDatabase();
        return 0;
    }
    int rc = 1;
    try {
        ctx().settings = InstallSettings::load(InstallSettings::kFileName);
        if (const auto problem = openDatabases()) {
            std::cerr << *problem << "\n";
            return 1;
        }
        logon().bSM = true;
        const RaceAccess referee = currentAccess();
        const GameId gameID(static_cast<int32_t>(dbVeltrane().scalar("SELECT min(GameID) FROM Game").toLongOr(0)));
        std::optional<months::KeptMonth> chosen;
        std::string refused;  // what the window says of the turn's copy it cannot restore
        for (const auto& l : keptMonthsOfOpenGame(referee, gameID)) {
            if (l.copy.turn != static_cast<int>(turn)) continue;
            if (!chosen && l.damage.empty()) chosen = l.copy;
            else if (!l.damage.empty() && refused.empty())
                refused = std::string(l.cannotBeRead() ? months::kCannotBeRead : months::kDamaged) + ": " + l.damage;
        }
        if (!chosen && !refused.empty()) {
            std::cerr << refused << "\n";
        } else if (!chosen) {
            std::cerr << "No copy of turn " << static_cast<int>(turn) << " is kept\n";
        } else if (const auto why = checkKeptMonth(referee, *chosen)) {
            // As the window says it: out of reach or damaged.
            std::cerr << (why->rfind(months::kCannotRead, 0) == 0 ? months::kCannotBeRead : months::kDamaged) << ": " << *why << "\n";
        } else {
            (void)openGameIsWhole(referee, gameID);
            restoreKeptMonth(referee, *chosen, true);
            rc = 0;
            // Restored, told as the window tells it: the exit status of vtdb's restore.
            if (const auto unconfirmed = months::takeUnconfirmed()) {
                std::cerr << *unconfirmed << "\n";
                rc = 3;
            }
        }
    } catch (const months::RestoreInDoubt& e) {
        std::cerr << e.description() << "\n";
        rc = 4;
    } catch (const VtError& e) {
        std::cerr << e.description() << "\n";
    }
    try {
        closeGameDatabase();
    } catch (const VtError& e) {
        std::cerr << e.description() << "\n";
        // A restore done stands: what the close did not confirm is told beside it.
        rc = rc == 1 || rc == 4 ? rc : 3;
    }
    return rc;
}
