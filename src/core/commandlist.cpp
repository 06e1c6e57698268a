// The one list of commands with the right each needs. A new action goes here (and into the
// rights test's samples, which walk this list).
#include <algorithm>
#include <iterator>

#include "core/command.h"
#include "core/errors.h"

namespace vt {

namespace {

// Constant data, laid out by the compiler: no order of making it to get wrong.
constexpr CommandEntry kCommands[] = {
    // Autodesign
    {"autodesign.savePhilosophy", Right::Player},
    {"autodesign.newPhilosophy", Right::Player},
    {"autodesign.saveAutoDesign", Right::Player},
    {"autodesign.chooseWeaponType", Right::Player},
    {"autodesign.storeShipDesign", Right::Player},

    // Classes
    {"classes.deleteClass", Right::Player},
    {"classes.renumberShips", Right::Player},
    {"classes.setClassFlag", Right::Player},
    {"classes.setLinkedClass", Right::Player},
    {"classes.saveClass", Right::Player},
    {"classes.setStandardSC", Right::Player},
    {"classes.addPrefab", Right::Player},
    {"classes.loadClassShips", Right::Referee},
    {"classes.giveFleet", Right::Referee, TwoRaces::Writes},     // the giving race's fleet to the receiving race: both the referee's
    {"classes.amalgamate", Right::Referee, TwoRaces::Writes},    // the giving race into the receiving one: both the referee's
    {"classes.createOB", Right::Referee},
    {"classes.saveRefitCost", Right::Player},
    {"classes.takeClassName", Right::Player},

    // Combat
    {"combat.setFired", Right::Player},
    {"combat.writeCombatLog", Right::Player},  // the race's own log
    {"combat.writeGameCombatLog", Right::Referee},  // the game's whole log, and the battle's races' headings
    {"combat.setFiredWithAmmo", Right::Player},
    {"combat.setFleetFired", Right::Player},
    {"combat.setFleetActive", Right::Player},
    {"combat.activate", Right::Player},
    {"combat.chooseAmmo", Right::Player},
    {"combat.launchEDM", Right::Player},
    {"combat.simTransit", Right::Player},
    {"combat.burnout", Right::Player},
    {"combat.fireIDEW", Right::Player},
    {"combat.nextTurn", Right::Player, TwoRaces::Writes},  // the battle's other side moves on with the turn
    {"combat.applyVolley", Right::Player, TwoRaces::Writes},  // the firers' player; the target's race is not asked

    // Command
    {"command.setVoices", Right::Player},
    {"command.addRank", Right::Player},
    {"command.deleteRank", Right::Player},
    {"command.renameRank", Right::Player},
    {"command.moveRank", Right::Player},
    {"command.addThemeRanks", Right::Player},
    {"command.addOfficer", Right::Player},
    {"command.deleteOfficer", Right::Player},
    {"command.moveOfficer", Right::Player},
    {"command.promoteOfficer", Right::Player},
    {"command.saveOfficer", Right::Player},
    {"command.newPlaceholderRank", Right::Player},
    {"command.updateRank", Right::Player},
    {"command.deleteRankOnly", Right::Player},
    {"command.newAdminCommand", Right::Player},
    {"command.saveAdminCommand", Right::Player},
    {"command.deleteAdminCommand", Right::Player},
    {"command.saveSectorColour", Right::Player},
    {"command.newDatagroup", Right::Player},
    {"command.autoAssign", Right::Player},
    {"command.saveOobSettings", Right::Player},
    {"command.moveIntoSector", Right::Player},
    {"command.moveOutOfSector", Right::Player},
    {"command.setSystemSector", Right::Player},
    {"command.setSectorIsolated", Right::Player},
    {"command.setShipsDatagroup", Right::Player},
    {"command.deleteDatagroup", Right::Player},
    {"command.deleteAllDatagroups", Right::Player},
    {"command.emptyDatagroups", Right::Player},
    {"command.saveDatagroupNames", Right::Player},
    {"command.relieveDatagroupCommander", Right::Player},
    {"command.selectDatagroupCommander", Right::Player},

    // Damage
    {"damage.setNoRep", Right::Player},
    {"damage.removeShip", Right::Referee},
    {"damage.repairAllShields", Right::Referee},
    {"damage.repairSomeShields", Right::Referee},
    {"damage.damageSystem", Right::Referee},
    {"damage.repairSystem", Right::Referee},
    {"damage.damageAll", Right::Referee},
    {"damage.repairAll", Right::Referee},
    {"damage.applyDamage", Right::Referee},
    {"damage.markDestroyed", Right::Referee},

    // Designs
    {"designs.deleteDesign", Right::Player},
    {"designs.saveComponentOrder", Right::Player},
    {"designs.copyDesign", Right::Player},
    {"designs.raceCopyDesign", Right::Player, TwoRaces::Each},  // the design's race's and the receiving race's: the referee's for another race
    {"designs.createClass", Right::Player},  // the design's race's; a class of another race on it, the referee's (check())
    {"designs.saveDesign", Right::Player},
    {"designs.saveHullType", Right::Referee},
    {"designs.saveMaintenance", Right::Referee},

    // Economy
    {"economy.makeTransfer", Right::Player, TwoRaces::Writes},   // the sending race's player; the receiving race needs none
    {"economy.endTransfer", Right::Player, TwoRaces::Writes},    // the sending race's player, as above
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
    {"economy.saveMiscFigures", Right::Referee},
    {"economy.savePopChances", Right::Referee},

    // Fleets
    {"fleets.saveFleet", Right::Player},
    {"fleets.newFleet", Right::Player},
    {"fleets.copyFleet", Right::Referee},
    {"fleets.deleteFleet", Right::Player},
    {"fleets.deleteAllSC", Right::Player},
    {"fleets.combineFleets", Right::Player},
    {"fleets.destroyShips", Right::Player},
    {"fleets.govtPool", Right::Player},
    {"fleets.destroyFleet", Right::Player},
    {"fleets.setAllSC", Right::Player},
    {"fleets.saveDrills", Right::Player},
    {"fleets.recordBattle", Right::Player},
    {"fleets.repairShields", Right::Referee},
    {"fleets.playImpulse", Right::Referee},
    {"fleets.saveFleetMoves", Right::Player},
    {"fleets.setSystemDefence", Right::Player},
    {"fleets.setRaceFleetChoice", Right::Player},
    {"fleets.setFleetChoice", Right::Player},
    {"fleets.transferShips", Right::Player},
    {"fleets.assignCommander", Right::Player},
    {"fleets.reloadFleetMagazines", Right::Player},
    {"fleets.reloadShipMagazine", Right::Player},
    {"fleets.reloadFleetXO", Right::Player},

    // Freight
    {"freight.addTask", Right::Player},
    {"freight.deleteTask", Right::Player},
    {"freight.setTaskDuration", Right::Player},
    {"freight.removeFreighters", Right::Player},

    // Games
    {"games.saveGame", Right::Referee},
    {"games.deleteGame", Right::Referee},

    // Core: the main menu's maintenance entries for the logged-on race
    {"core.updateSysControl", Right::Player},
    {"core.makeFleetsVisible", Right::Player},

    // Maps
    {"maps.buyDSBCom", Right::Player},
    {"maps.buySensorNet", Right::Player},
    {"maps.setICNLayout", Right::Player},
    {"maps.createSector", Right::Player},
    {"maps.giveSystemItem", Right::Referee},
    {"maps.giveSensorNet", Right::Referee},
    {"maps.giveICN", Right::Referee},
    {"maps.populateSystems", Right::Referee},
    {"maps.transferPops", Right::Player, TwoRaces::Writes},  // the giver's right; the receiver is not asked
    {"maps.transferSystems", Right::Player, TwoRaces::Writes},  // the giver's right; the receiver is not asked
    {"maps.savePositions", Right::Player},
    {"maps.changeLocation", Right::Player},
    {"maps.shiftAll", Right::Player},
    {"maps.lineUp", Right::Player},
    {"maps.storeNotes", Right::Player},
    {"maps.saveMapDisplay", Right::Player},
    {"maps.saveViewOption", Right::Player},
    {"maps.saveReverseST", Right::Player},
    {"maps.saveMapColour", Right::Player},
    {"maps.setSystemKnowledge", Right::Player},
    {"maps.saveSystemNote", Right::Player},
    {"maps.saveGridSize", Right::Player},
    {"maps.saveSurveyPoints", Right::Player},
    {"maps.placeBuoy", Right::Player},
    {"maps.removeBuoy", Right::Player},

    // Messages
    {"messages.openMailbox", Right::Player},
    {"messages.openMessage", Right::Player},
    {"messages.sendMessage", Right::Player, TwoRaces::Writes},   // the sender's player; the recipients need none
    {"messages.saveTurnNote", Right::Player},
    {"messages.saveFilter", Right::Player},
    {"messages.deleteMessage", Right::Player, TwoRaces::Writes},  // from the out-box, the sender is cleared on the recipient's row
    {"messages.deleteAllMessages", Right::Player},
    {"messages.setSummaryRace", Right::Referee},

    // Ordnance
    {"ordnance.transferXO", Right::Player},
    {"ordnance.reloadShipXO", Right::Player},
    {"ordnance.transferCraft", Right::Player, TwoRaces::Each},  // ship A's and ship B's: each race's right
    {"ordnance.setClassSC", Right::Referee},
    {"ordnance.deleteAllAboard", Right::Referee},
    {"ordnance.toggleShowExp", Right::Player},
    {"ordnance.transferAmmo", Right::Player, TwoRaces::Each},   // ship A's and ship B's: each race's right
    {"ordnance.saveClassLoadout", Right::Player},

    // Races
    {"races.deleteRace", Right::Referee},
    {"races.saveRace", Right::Player},
    {"races.setSelectRace", Right::Player},
    {"races.createRace", Right::Referee},
    {"races.storeRaceMedia", Right::Player},
    {"races.saveGovType", Right::Referee},
    {"races.addGovType", Right::Referee},
    {"races.deleteGovType", Right::Referee},
    {"races.setFleetVisibility", Right::Player},
    {"races.giveSurveyData", Right::Player, TwoRaces::Writes},  // the giver's right; the receiver is not asked
    {"races.giveAllSystemData", Right::Referee},
    {"races.transferSystemKnowledge", Right::Player, TwoRaces::Writes},  // the giver's right
    {"races.setCommunicationStatus", Right::Referee, TwoRaces::Writes},  // the referee's
    {"races.setPoliticalState", Right::Referee},
    {"races.setRCModifier", Right::Referee},
    {"races.toggleTrade", Right::Referee},
    {"races.setSupplyAllowed", Right::Player, TwoRaces::Writes},  // the right of the race that lets the other through
    {"races.communicationAttempt", Right::Referee},
    {"races.politicalOffer", Right::Referee},
    {"races.saveKnownView", Right::Referee},  // how one race knows another: the referee's
    {"races.setUpRelations", Right::Referee},

    // Racewizard
    {"racewizard.createRace", Right::Referee},
    {"racewizard.adoptCustomHome", Right::Referee},

    // Research
    {"research.orderResearch", Right::Player},
    {"research.stopResearch", Right::Player},
    {"research.nextResearchType", Right::Player},
    {"research.giveData", Right::Referee},
    {"research.giveTech", Right::Referee},
    {"research.giveTechLevel", Right::Referee},
    {"research.newEconomicLevel", Right::Player},
    {"research.removeKnownTech", Right::Player},
    {"research.saveTechPoints", Right::Referee},
    {"research.headStart", Right::Referee},
    {"research.saveElPoints", Right::Referee},
    {"research.saveModifiers", Right::Referee},
    {"research.newTechSystem", Right::Referee},
    {"research.saveTechSystem", Right::Referee},
    {"research.deleteTechSystem", Right::Referee},
    {"research.saveOldTechSystem", Right::Referee},

    // Shipyards
    {"shipyards.addTask", Right::Player},
    {"shipyards.changeTaskRate", Right::Player},
    {"shipyards.deleteTask", Right::Player},
    {"shipyards.editTask", Right::Player},
    {"shipyards.newComplex", Right::Referee},
    {"shipyards.saveComplex", Right::Player},
    {"shipyards.deleteComplex", Right::Player},
    {"shipyards.setDefaultFleet", Right::Player},
    {"shipyards.setYardChoice", Right::Player},
    {"shipyards.sendToShipyard", Right::Player},

    // Ships
    {"ships.newShip", Right::Referee},
    {"ships.copyShip", Right::Referee},
    {"ships.standardMagazine", Right::Referee},
    {"ships.saveShip", Right::Player},
    {"ships.deleteShip", Right::Player},
    {"ships.deleteCarried", Right::Player},
    {"ships.recordBattle", Right::Player},
    {"ships.sellToCFN", Right::Player},

    // Supply
    {"supply.moveDepot", Right::Player},
    {"supply.generateNetwork", Right::Player},

    // Tactical
    {"tactical.newMapGroup", Right::Player},
    {"tactical.renameMapGroup", Right::Player},
    {"tactical.nameMainGroup", Right::Player},
    {"tactical.deleteMapGroup", Right::Player},
    {"tactical.moveShipsToGroup", Right::Player},
    {"tactical.saveMapGroupPlace", Right::Player},
    {"tactical.deleteMapGroupPlot", Right::Player},
    {"tactical.newItemGroup", Right::Player},
    {"tactical.renameItemGroup", Right::Player},
    {"tactical.saveGroupPosition", Right::Player},
    {"tactical.saveItemTotal", Right::Player},
    {"tactical.deleteItemGroup", Right::Player},
    {"tactical.moveGroupItems", Right::Player},
    {"tactical.recordTransitOrder", Right::Player},
    {"tactical.orderGroupSpeed", Right::Player},
    {"tactical.orderGroupCourse", Right::Player},
    {"tactical.saveSideGroups", Right::Player},
    {"tactical.newTaskGroup", Right::Player},
    {"tactical.transferShip", Right::Player},
    {"tactical.recordView", Right::Player},

    // Universe
    {"universe.newSystem", Right::Referee},  // a new race's home too: only the referee makes races
    {"universe.exploreWarpPoint", Right::Referee},
    {"universe.saveGeneratedSystem", Right::Player},
    {"universe.cancelGeneratedSystem", Right::Player},
    {"universe.addWarpPoint", Right::Referee},
    {"universe.changeWarpPoint", Right::Referee},
    {"universe.deleteWarpPoint", Right::Referee},
    {"universe.linkWarpPoints", Right::Referee},
    {"universe.breakWarpLink", Right::Referee},
    {"universe.hideWarpLink", Right::Referee},
    {"universe.chartWarpPoint", Right::Referee},
    {"universe.exploreWarpLink", Right::Referee},
    {"universe.teachStartSystem", Right::Referee},
    {"universe.removeSystemKnowledge", Right::Referee},
    {"universe.revealWarpPoint", Right::Referee},
    {"universe.hideOwnWarpLink", Right::Player},
    {"universe.setProbe", Right::Player},
    {"universe.setNotEntered", Right::Referee},
    {"universe.addSurveyOrder", Right::Player},
    {"universe.removeLastSurveyOrder", Right::Player},
    {"universe.depopulateSystem", Right::Referee},
    {"universe.deleteSystem", Right::Referee},
    {"universe.setControlRace", Right::Player},
    {"universe.setSector", Right::Player},
    {"universe.setICNStatus", Right::Player},
    {"universe.saveSystemNotes", Right::Player},
    {"universe.savePopulation", Right::Player},
    {"universe.setGrowthSwitch", Right::Referee},
    {"universe.createAsteroidColonies", Right::Player},
    {"universe.addAsteroid", Right::Player},
    {"universe.renameSystem", Right::Player},
    {"universe.savePlanet", Right::Referee},
    {"universe.deletePlanet", Right::Referee},
    {"universe.addMoon", Right::Referee},
    {"universe.saveMoon", Right::Referee},
    {"universe.deleteMoon", Right::Referee},
    {"universe.saveWPModifiers", Right::Referee},
    {"universe.saveSystemSurvey", Right::Player},
};

}  // namespace

const std::vector<CommandEntry>& commandList() {
    static const std::vector<CommandEntry> list(std::begin(kCommands), std::end(kCommands));
    return list;
}

std::optional<Right> rightOf(std::string_view command) {
    const auto& l = commandList();
    const auto it = std::find_if(l.begin(), l.end(), [&](const CommandEntry& e) { return command == e.name; });
    if (it == l.end()) return std::nullopt;
    return it->right;
}

TwoRaces twoRacesOf(std::string_view command) {
    const auto& list = commandList();
    const auto it = std::find_if(list.begin(), list.end(), [&](const CommandEntry& e) { return command == e.name; });
    return it != list.end() ? it->twoRaces : TwoRaces::No;
}

bool needsRace(std::string_view command) {
    const auto& list = commandList();
    const auto it = std::find_if(list.begin(), list.end(), [&](const CommandEntry& e) { return command == e.name; });
    return it != list.end() && it->right == Right::Player && !it->withoutRace;
}

CommandRefusal checkRight(std::string_view command, const RaceAccess& access, RaceId race, const char* notCovered,
                          const char* refereeOnly) {
    const auto right = rightOf(command);
    // A command missing from the list is a fault of the program, not a question of rights.
    if (!right) throw VtError(91, kProgramSource, "The command " + std::string(command) + " is not in the command list.");
    if (*right == Right::Referee) {
        if (!access.spaceMaster()) return std::string(refereeOnly);
        return std::nullopt;
    }
    // Rows that are gone name no race: any live access may learn that (check() says so).
    if (!race.real()) return access.live() ? std::nullopt : CommandRefusal(notCovered);
    if (!access.covers(race)) return std::string(notCovered);
    return std::nullopt;
}

}  // namespace vt
