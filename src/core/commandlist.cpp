// The one list of commands with the right each needs. A new action goes here (and into the
// rights test's samples, which walk this list).
#include <algorithm>

#include "core/command.h"
#include "core/errors.h"

namespace vt {

const std::vector<CommandEntry>& commandList() {
    static const std::vector<CommandEntry> list = {
        // Autodesign

        // Classes
        {"classes.deleteClass", Right::Player},
        {"classes.renumberShips", Right::Player},

        // Combat

        // Command

        // Damage

        // Designs
        {"designs.deleteDesign", Right::Player},

        // Economy
        {"economy.makeTransfer", Right::Player},
        {"economy.endTransfer", Right::Player},
        {"economy.maxoutIU", Right::Player},
        {"economy.setIUPercentage", Right::Player},
        {"economy.setPCF", Right::Referee},
        {"economy.buyPCF", Right::Player},
        {"economy.upgradePCF", Right::Player},
        {"economy.setOccupied", Right::Referee},
        {"economy.setAmalgamated", Right::Referee},
        {"economy.saveSlotFigures", Right::Referee},
        {"economy.saveFunds", Right::Player},
        {"economy.storeSwitch", Right::Player},
        {"economy.saveSortType", Right::Player},
        {"economy.saveFactoryShips", Right::Referee},
        {"economy.saveMachineGrowth", Right::Referee},

        // Fleets

        // Freight

        // Games

        // Maps

        // Messages

        // Ordnance

        // Races
        {"races.deleteRace", Right::Referee},

        // Reports

        // Research

        // Shipyards

        // Ships

        // Tactical

        // Turn

        // Universe
    };
    return list;
}

std::optional<Right> rightOf(std::string_view command) {
    const auto& l = commandList();
    const auto it = std::find_if(l.begin(), l.end(), [&](const CommandEntry& e) { return command == e.name; });
    if (it == l.end()) return std::nullopt;
    return it->right;
}

CommandRefusal checkRight(std::string_view command, const RaceAccess& access, RaceId race, const char* notCovered) {
    const auto right = rightOf(command);
    // A command missing from the list is a fault of the program, not a question of rights.
    if (!right) throw VtError(91, kProgramSource, "The command " + std::string(command) + " is not in the command list.");
    if (*right == Right::Referee) {
        if (!access.spaceMaster()) return std::string(kRefereeOnly);
        return std::nullopt;
    }
    // Rows that are gone name no race: any live access may learn that (check() says so).
    if (!race.real()) return access.live() ? std::nullopt : CommandRefusal(notCovered);
    if (!access.covers(race)) return std::string(notCovered);
    return std::nullopt;
}

}  // namespace vt
