// Rights on the command actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "core/gamesettings.h"
#include "support/campaignrights.h"
#include "support/rights.h"

#include "command/admin.h"
#include "command/datagroups.h"
#include "command/officers.h"
#include "command/oob.h"
#include "reports/ui/reportrun.h"

namespace vt::test {
namespace {

TEST_F(Rights, CommandActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // Administrative commands and sectors: the race's own.
        {"command::knownSystems", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::knownSystems(x, RaceId(t.A())); }; }}},
        {"command::adminCommands", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::adminCommands(x, RaceId(t.A())); }; }}},
        {"command::showAdminCommand", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             return [&t, c](const RaceAccess& x) { command::showAdminCommand(x, RaceId(t.A()), AdminCommandId(c)); };
         }}},
        {"command::sectorsOf", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::sectorsOf(x, RaceId(t.A())); }; }}},
        {"command::sectorView", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             return [c](const RaceAccess& x) { command::sectorView(x, AdminCommandId(c)); };
         }}},
        {"command::sectorSystems", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             return [&t, c](const RaceAccess& x) { command::sectorSystems(x, RaceId(t.A()), AdminCommandId(c)); };
         }}},
        {"command::unassignedSystems", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::unassignedSystems(x, RaceId(t.A())); }; }}},
        // Officers, ranks and datagroups.
        {"command::rankLadder", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::rankLadder(x, RaceId(t.A())); }; }}},
        {"command::officerRecord", {true, [](Rights& t) -> Act {
             const int32_t rank = static_cast<int32_t>(t.add("Ranks", {{"RaceID", t.a}, {"RankName", "Captain"}, {"Priority", 1}}));
             const int32_t officer = static_cast<int32_t>(t.add("Commander", {{"RaceID", t.a}, {"Name", "Rhee"}, {"RankID", rank}, {"Seniority", 1}}));
             return [officer](const RaceAccess& x) { command::officerRecord(x, CommanderId(officer)); };
         }}},
        {"command::fleetOrderOfBattle", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { command::fleetOrderOfBattle(x, RaceId(t.A()), 100, true); };
         }}},
        {"command::datagroupFleets", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::datagroupFleets(x, RaceId(t.A())); }; }}},

        // Officers and ranks, read and changed.
        {"command::officersOfRank", {true, [](Rights& t) -> Act { const int32_t r = t.rank(); t.officer(r); return [r](const RaceAccess& x) { command::officersOfRank(x, RankId(r)); }; }}},
        {"command::raceFleets", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::raceFleets(x, RaceId(t.A())); }; }}},
        {"command::raceCommandEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::raceCommandEntries(x, RaceId(t.A())); }; }}},
        {"command::voicesOn", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::voicesOn(x, RaceId(t.A())); }; }}},
        {"command::rankStructure", {true, [](Rights& t) -> Act { t.rank(); return [&t](const RaceAccess& x) { command::rankStructure(x, RaceId(t.A())); }; }}},
        {"command::rankPriority", {true, [](Rights& t) -> Act { const int32_t r = t.rank(); return [r](const RaceAccess& x) { command::rankPriority(x, RankId(r)); }; }}},
        {"command::datagroupChoices", {true, [](Rights& t) -> Act { t.datagroup(); return [&t](const RaceAccess& x) { command::datagroupChoices(x, FleetId(t.F())); }; }}},
        {"command::flagshipChoices", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::flagshipChoices(x, FleetId(t.F()), DatagroupId()); }; }}},
        {"command::fleetDatagroups", {true, [](Rights& t) -> Act { t.datagroup(); return [&t](const RaceAccess& x) { command::fleetDatagroups(x, FleetId(t.F())); }; }}},
        {"command::datagroupShortName", {true, [](Rights& t) -> Act { const int32_t g = t.datagroup(); return [g](const RaceAccess& x) { command::datagroupShortName(x, DatagroupId(g)); }; }}},
        {"command::unassignedShips", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::unassignedShips(x, FleetId(t.F()), true); }; }}},
        {"command::datagroupShips", {true, [](Rights& t) -> Act { const int32_t g = t.datagroup(); return [g](const RaceAccess& x) { command::datagroupShips(x, DatagroupId(g), true); }; }}},
        {"command::datagroupCommander", {true, [](Rights& t) -> Act { const int32_t g = t.datagroup(); return [g](const RaceAccess& x) { command::datagroupCommander(x, DatagroupId(g)); }; }}},
        {"command::availableCommanders", {true, [](Rights& t) -> Act { t.officer(t.rank()); return [&t](const RaceAccess& x) { command::availableCommanders(x, RaceId(t.A())); }; }}},
        {"command::loadOobSettings", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::loadOobSettings(x, RaceId(t.A())); }; }}},
        {"command::commandStructure", {true, [](Rights& t) -> Act { t.command(); return [&t](const RaceAccess& x) { command::commandStructure(x, RaceId(t.A()), true); }; }}},
        {"command::classDeployments", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::classDeployments(x, RaceId(t.A())); }; }}},
        {"command::systemDistanceTree", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::systemDistanceTree(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"command::distanceStarts", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::distanceStarts(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        // The distances from a system of the race's.
        {"command::distanceNeighbours", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 command::DistanceNode from;
                 from.systemID = t.S();
                 command::distanceNeighbours(x, RaceId(t.A()), from);
             };
         }}},
        // The checks the actions share: a race and the owner of a row.
        {"command::requireRace", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::requireRace(x, RaceId(t.A())); }; }}},
        {"command::requireOwner", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::requireOwner(x, FleetId(t.F())); }; }}},
        // Officers: the auto-assigned datagroups and the commander report of the race.
        // Reports run their own actions, as from a window's button; no preview.
        {"command::printCommanderReport", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 t.d().answers.push_back(Answer::No);
                 reports::ReportRun run = command::printCommanderReport(x, RaceId(t.A()));
                 outsideAction([&] { reports::runReport(std::move(run)); });
             };
         }}},
    };
    tryActions("command", table);
}

void addCommandSamples(std::map<std::string, Sample>& m) {
    m.insert({
        {"command.setVoices", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(command::SetVoices{{}, RaceId(t.A()), true}, x); };
         }},
        {"command.addRank", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(command::AddRank{{}, RaceId(t.A()), "Captain"}, x); };
         }},
        {"command.deleteRank", [](Rights& t) -> Try {
             const int32_t r = t.rank();
             return [r](const RaceAccess& x) { return runAs(command::DeleteRank{{}, RankId(r)}, x); };
         }},
        {"command.renameRank", [](Rights& t) -> Try {
             const int32_t r = t.rank();
             return [r](const RaceAccess& x) { return runAs(command::RenameRank{{}, RankId(r), "Commodore"}, x); };
         }},
        // The newest rank is the ladder's last: it moves up.
        {"command.moveRank", [](Rights& t) -> Try {
             t.rank();
             const int32_t r = t.rank();
             return [r](const RaceAccess& x) { return runAs(command::MoveRank{{}, RankId(r), true}, x); };
         }},
        {"command.addThemeRanks", [](Rights& t) -> Try {
             t.data().execute("UPDATE Race SET ThemeID = 2 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) {
                 game().bUseThemes = true;
                 const CommandResult r = runAs(command::AddThemeRanks{{}, RaceId(t.A()), false}, x);
                 game().bUseThemes = false;
                 return r;
             };
         }},
        {"command.addOfficer", [](Rights& t) -> Try {
             const int32_t r = t.rank();
             return [r](const RaceAccess& x) { return runAs(command::AddOfficer{{}, RankId(r), "Rhee"}, x); };
         }},
        {"command.deleteOfficer", [](Rights& t) -> Try {
             const int32_t o = t.officer(t.rank());
             return [o](const RaceAccess& x) { return runAs(command::DeleteOfficer{{}, CommanderId(o)}, x); };
         }},
        {"command.moveOfficer", [](Rights& t) -> Try {
             const int32_t r = t.rank();
             t.officer(r);
             const int32_t o = t.officer(r);
             return [o](const RaceAccess& x) { return runAs(command::MoveOfficer{{}, CommanderId(o), true}, x); };
         }},
        {"command.promoteOfficer", [](Rights& t) -> Try {
             t.rank();
             const int32_t o = t.officer(t.rank());
             return [o](const RaceAccess& x) { return runAs(command::PromoteOfficer{{}, CommanderId(o), true}, x); };
         }},
        // Every row the record names: a fleet, its datagroup, a command, a flagship and a grade.
        {"command.saveOfficer", [](Rights& t) -> Try {
             const int32_t o = t.officer(t.rank());
             const DatagroupId g(t.datagroup());
             const AdminCommandId c(t.command(false));
             const ShipId flagship(t.ship());
             return [&t, o, g, c, flagship](const RaceAccess& x) {
                 command::SaveOfficer save{{}, CommanderId(o)};
                 save.edit.name = "Rhee";
                 save.edit.battles = 2;
                 save.edit.gradeID = CrewGradeId(4);
                 save.edit.fleetID = FleetId(t.F());
                 save.edit.datagroupID = g;
                 save.edit.acID = c;
                 save.edit.flagshipID = flagship;
                 save.edit.fleetText = "First";
                 return runAs(save, x);
             };
         }},
        {"command.newPlaceholderRank", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(command::NewPlaceholderRank{{}, RaceId(t.A())}, x); };
         }},
        {"command.updateRank", [](Rights& t) -> Try {
             const int32_t r = t.rank();
             return [r](const RaceAccess& x) { return runAs(command::UpdateRank{{}, RankId(r), "Squire", 3}, x); };
         }},
        {"command.deleteRankOnly", [](Rights& t) -> Try {
             const int32_t r = t.rank();
             return [r](const RaceAccess& x) { return runAs(command::DeleteRankOnly{{}, RankId(r)}, x); };
         }},
        {"command.newAdminCommand", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(command::NewAdminCommand{{}, RaceId(t.A()), SystemId(t.S())}, x); };
         }},
        {"command.saveAdminCommand", [](Rights& t) -> Try {
             const int32_t c = t.command();
             return [&t, c](const RaceAccess& x) {
                 return runAs(command::SaveAdminCommand{{}, AdminCommandId(c), {"Renamed " + std::to_string(++t.made)}}, x);
             };
         }},
        {"command.deleteAdminCommand", [](Rights& t) -> Try {
             const int32_t c = t.command();
             return [c](const RaceAccess& x) { return runAs(command::DeleteAdminCommand{{}, AdminCommandId(c)}, x); };
         }},
        {"command.saveSectorColour", [](Rights& t) -> Try {
             const int32_t c = t.command();
             return [c](const RaceAccess& x) { return runAs(command::SaveSectorColour{{}, AdminCommandId(c), 1, 2, 3}, x); };
         }},
        {"command.newDatagroup", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(command::NewDatagroup{{}, FleetId(t.F()), ""}, x); };
         }},
        {"command.autoAssign", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(command::AutoAssignDatagroups{{}, FleetId(t.F())}, x); };
         }},
        {"command.saveOobSettings", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(command::SaveOobSettings{{}, RaceId(t.A()), ++t.made % 9 + 1, true}, x); };
         }},
        // The sector window's moves of the race's systems, and its isolated flag.
        {"command.moveIntoSector", [](Rights& t) -> Try {
             const AdminCommandId c(t.command());
             t.data().execute("UPDATE RaceSysSurvey SET SectorID = 0 WHERE RaceID = ?", {t.a});
             return [&t, c](const RaceAccess& x) { return runAs(command::MoveIntoSector{{}, c, {SystemId(t.S())}}, x); };
         }},
        {"command.moveOutOfSector", [](Rights& t) -> Try {
             const AdminCommandId c(t.command());
             t.data().execute("UPDATE RaceSysSurvey SET SectorID = ? WHERE RaceID = ?", {c, t.a});
             return [&t, c](const RaceAccess& x) { return runAs(command::MoveOutOfSector{{}, c, {SystemId(t.S())}}, x); };
         }},
        {"command.setSystemSector", [](Rights& t) -> Try {
             const AdminCommandId c(t.command());
             return [&t, c](const RaceAccess& x) { return runAs(command::SetSystemSector{{}, RaceId(t.A()), SystemId(t.S()), c}, x); };
         }},
        {"command.setSectorIsolated", [](Rights& t) -> Try {
             const AdminCommandId c(t.command());
             return [c](const RaceAccess& x) { return runAs(command::SetSectorIsolated{{}, c, true}, x); };
         }},
        // The datagroup window's moves, names, deletions and commanders.
        {"command.setShipsDatagroup", [](Rights& t) -> Try {
             const DatagroupId g(t.datagroup());
             const ShipId s(t.ship());
             return [g, s](const RaceAccess& x) { return runAs(command::SetShipsDatagroup{{}, {s}, g}, x); };
         }},
        {"command.deleteDatagroup", [](Rights& t) -> Try {
             const DatagroupId g(t.datagroup());
             return [g](const RaceAccess& x) { return runAs(command::DeleteDatagroup{{}, g}, x); };
         }},
        {"command.deleteAllDatagroups", [](Rights& t) -> Try {
             t.datagroup();
             return [&t](const RaceAccess& x) { return runAs(command::DeleteAllDatagroups{{}, FleetId(t.F())}, x); };
         }},
        {"command.emptyDatagroups", [](Rights& t) -> Try {
             const int32_t g = t.datagroup();
             t.data().execute("UPDATE Ship SET DatagroupID = ? WHERE FleetID = ?", {g, t.fleet.id});
             return [&t](const RaceAccess& x) { return runAs(command::EmptyDatagroups{{}, FleetId(t.F())}, x); };
         }},
        {"command.saveDatagroupNames", [](Rights& t) -> Try {
             const DatagroupId g(t.datagroup());
             return [&t, g](const RaceAccess& x) {
                 const auto n = ++t.made;
                 return runAs(command::SaveDatagroupNames{{}, g, "Long " + std::to_string(n), "S" + std::to_string(n)}, x);
             };
         }},
        {"command.relieveDatagroupCommander", [](Rights& t) -> Try {
             const int32_t g = t.datagroup();
             t.data().execute("UPDATE Commander SET DatagroupID = ? WHERE CommanderID = ?", {g, t.officer(t.rank(), t.fleet.id)});
             return [g](const RaceAccess& x) { return runAs(command::RelieveDatagroupCommander{{}, DatagroupId(g)}, x); };
         }},
        {"command.selectDatagroupCommander", [](Rights& t) -> Try {
             const DatagroupId g(t.datagroup());
             const CommanderId o(t.officer(t.rank()));
             return [&t, g, o](const RaceAccess& x) { return runAs(command::SelectDatagroupCommander{{}, FleetId(t.F()), g, o, "DG", "First"}, x); };
         }},
    });
}

// The domain's commands in 2 shares, a test each, so that ctest runs them side by side.
constexpr int kCommandShares = 2;

TEST_P(RightsShare, CommandCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addCommandSamples(samples);
    walkCommands("command", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, RightsShare, testing::ValuesIn(walkShares(kCommandShares)), walkShareName);

TEST_P(CampaignRightsShare, CommandCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addCommandSamples(samples);
    walkCommands("command", samples, GetParam());
}
TEST_P(CampaignRightsShare, CommandFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addCommandSamples(samples);
    walkFigureEnds("command", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, CampaignRightsShare, testing::ValuesIn(walkShares(kCommandShares)), walkShareName);

}  // namespace
}  // namespace vt::test
