// Rights on the freight actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include "freight/form.h"

namespace vt::test {
namespace {

TEST_F(Rights, FreightActionsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Row> table;
    // The freight window's procedures (its lists, costing, drafts and the form after a command)
    // that reach the race's rows from a form whose race (Alpha) and systems are chosen, under the
    // access; the others return on the form's state first.
    const std::vector<std::pair<std::string, std::function<void(freight::FreightForm&)>>> freightCommands = {
        {"setColonisation", [](freight::FreightForm& f) { freight::setColonisation(f, false); }},
        {"setPlanetsOnly", [](freight::FreightForm& f) { freight::setPlanetsOnly(f, false); }},
        {"populateStartSystem", [](freight::FreightForm& f) { freight::populateStartSystem(f); }},
        {"chooseSystem", [](freight::FreightForm& f) { freight::chooseSystem(f, 0); }},
        {"populateSystems", [](freight::FreightForm& f) { freight::populateSystems(f); }},
        {"chooseSIStart", [](freight::FreightForm& f) { freight::chooseSIStart(f, 0); }},
        {"chooseSIDest", [](freight::FreightForm& f) { freight::chooseSIDest(f, 0); }},
        {"populateDestFleet", [](freight::FreightForm& f) { freight::populateDestFleet(f); }},
        {"displayCFNDetails", [](freight::FreightForm& f) { freight::displayCFNDetails(f); }},
        {"populateCFNGrid", [](freight::FreightForm& f) { freight::populateCFNGrid(f); }},
        {"showPool", [](freight::FreightForm& f) { freight::showPool(f, true); }},
        {"populateGovtPool", [](freight::FreightForm& f) { freight::populateGovtPool(f); }},
        {"populateFleetList", [](freight::FreightForm& f) { freight::populateFleetList(f); }},
        {"chooseCargoTab", [](freight::FreightForm& f) { freight::chooseCargoTab(f, 0); }},
        {"setAvoidHostile", [](freight::FreightForm& f) { freight::setAvoidHostile(f, true); }},
        {"setNormalCost", [](freight::FreightForm& f) { freight::setNormalCost(f, true); }},
        {"choosePlanet", [](freight::FreightForm& f) { freight::choosePlanet(f, 0); }},
        {"chooseMoon", [](freight::FreightForm& f) { freight::chooseMoon(f, 0); }},
        {"setPTUMoved", [](freight::FreightForm& f) { freight::setPTUMoved(f, "0"); }},
        {"chooseDestSystem", [](freight::FreightForm& f) { freight::chooseDestSystem(f, 0); }},
        {"chooseDestPlanet", [](freight::FreightForm& f) { freight::chooseDestPlanet(f, 0); }},
        {"chooseDestMoon", [](freight::FreightForm& f) { freight::chooseDestMoon(f, 0); }},
        {"chooseSystemItem", [](freight::FreightForm& f) { freight::chooseSystemItem(f, 0); }},
        {"setNumSI", [](freight::FreightForm& f) { freight::setNumSI(f, "0"); }},
        {"choosePrefab", [](freight::FreightForm& f) { freight::choosePrefab(f, 0); }},
        {"setCash", [](freight::FreightForm& f) { freight::setCash(f, "0"); }},
        {"populateSC", [](freight::FreightForm& f) { freight::populateSC(f); }},
        {"populatePrefab", [](freight::FreightForm& f) { freight::populatePrefab(f); }},
        {"requireChosenRace", [](freight::FreightForm& f) { freight::requireChosenRace(f); }},
        {"CalculateCFNCashCost", [](freight::FreightForm& f) { freight::CalculateCFNCashCost(f); }},
        {"CalculateCFNPUCost", [](freight::FreightForm& f) { freight::CalculateCFNPUCost(f); }},
        {"CalculateCFNSICost", [](freight::FreightForm& f) { freight::CalculateCFNSICost(f); }},
        {"CalculateCFNColCost", [](freight::FreightForm& f) { freight::CalculateCFNColCost(f); }},
        {"GetInSysCapacityUsed", [](freight::FreightForm& f) { freight::GetInSysCapacityUsed(f, f.nCFNRaceID, SystemId(f.system.id())); }},
        {"loadRace", [](freight::FreightForm& f) { freight::loadRace(f, f.nCFNRaceID, f.access); }},
        {"stmpChosen", [](freight::FreightForm& f) { freight::stmpChosen(f, 0); }},
        // Without the task duration chosen a player's new task stops at that box.
        {"readTask", [](freight::FreightForm& f) { freight::readTask(f); }},
        {"addTaskDirect", [](freight::FreightForm& f) { freight::addTaskDirect(f); }},
        {"taskAdded", [](freight::FreightForm& f) { freight::taskAdded(f, freight::TaskDraft{}); }},
        {"taskDeleted", [](freight::FreightForm& f) { freight::taskDeleted(f, row::CFNTasks{}); }},
        {"readFreighters", [](freight::FreightForm& f) { freight::readFreighters(f); }},
        {"freightersRemoved", [](freight::FreightForm& f) { freight::freightersRemoved(f); }},
    };
    for (const auto& [name, command] : freightCommands)
        table["freight::" + name] = {true, [command](Rights& t) -> Act {
            return [&t, command](const RaceAccess& x) {
                freight::FreightForm f;
                f.race.add("Alpha", t.A());
                f.race.index = 0;
                f.nCFNRaceID = RaceId(t.A());
                f.access = x;
                f.system.add("Sol", t.S());
                f.system.index = 0;
                f.destSystem = f.siStart = f.siDest = f.system;
                t.d().answers.push_back(Answer::No);
                command(f);
            };
        }};
    tryActions("freight", table);
}

void addFreightSamples(std::map<std::string, Sample>& m) {
    m.insert({

        // A prefab unit carried to a fleet it joins: the task naming the most rows.
        // Colonists from the race's home planet to a desolate world of the same system.
        {"freight.addTask#colonists", [](Rights& t) -> Try {
             t.data().execute("UPDATE Race SET TaskDurationSMP = 1 WHERE RaceID = ?", {Variant(t.a)});
             const PlanetId dest(static_cast<int32_t>(t.add("Planet", {{"StarID", t.sys.starID}, {"Type", "T"}, {"EnvValueID", 4}, {"MinContentID", 3}})));
             return [&t, dest](const RaceAccess& x) {
                 freight::AddTask add;
                 add.task.RaceID = RaceId(t.A());
                 add.task.GameID = GameId(static_cast<int32_t>(t.g));
                 add.kind = 0;
                 add.amount = 1;
                 add.task.BodyType = true;
                 add.startPlanet = PlanetId(t.planet());
                 add.task.DestBodyType = true;
                 add.destPlanet = dest;
                 add.task.StartSystemID = add.task.DestSystemID = SystemId(t.S());
                 add.task.Description = "Transport 1 PTU";
                 return runAs(add, x);
             };
         }},
        {"freight.addTask", [](Rights& t) -> Try {
             t.data().execute("UPDATE Race SET TaskDurationSMP = 1 WHERE RaceID = ?", {Variant(t.a)});
             const ShipId unit(t.ship());
             t.data().execute("UPDATE Ship SET Prefab = 1 WHERE ShipID = ?", {Variant(unit)});
             const FleetId joins(static_cast<int32_t>(build::fleet(t.data(), t.a).name("Depot").at(t.S()).insert().id));
             return [&t, unit, joins](const RaceAccess& x) {
                 freight::AddTask add;
                 add.task.RaceID = RaceId(t.A());
                 add.task.GameID = GameId(static_cast<int32_t>(t.g));
                 add.kind = 2;
                 add.amount = 1;
                 add.task.Prefab = true;
                 add.task.NewFleetID = joins;
                 add.prefabUnit = unit;
                 add.task.StartSystemID = add.task.DestSystemID = SystemId(t.S());
                 add.task.Description = "Transport Spare";
                 return runAs(add, x);
             };
         }},
        // A load beyond the free holds the rows give: refused, whatever else the command carries.
        {"freight.addTask!beyond the free holds", [](Rights& t) -> Try {
             t.data().execute("UPDATE Race SET TaskDurationSMP = 1 WHERE RaceID = ?", {Variant(t.a)});
             const ShipId unit(t.ship());
             t.data().execute("UPDATE Ship SET Prefab = 1 WHERE ShipID = ?", {Variant(unit)});
             // Cash for a hold more than the race has free (a hold takes 50 MCr): a campaign's
             // race has freighters, the small fixture's none.
             const double free = freight::availableCapacity(RaceId(t.A())).value_or(std::pair{0.0, 0.0}).first;
             return [&t, unit, free](const RaceAccess& x) {
                 freight::AddTask add;
                 add.task.RaceID = RaceId(t.A());
                 add.task.GameID = GameId(static_cast<int32_t>(t.g));
                 add.kind = 3;
                 add.amount = 50 * (free + 1);
                 add.prefabUnit = unit;
                 add.task.StartSystemID = add.task.DestSystemID = SystemId(t.S());
                 add.task.Description = "Transport Spare";
                 return runAs(add, x);
             };
         }},
        {"freight.deleteTask", [](Rights& t) -> Try {
             const long long task = t.add("CFNTasks", {{"GameID", t.g}, {"RaceID", t.a}, {"TaskType", 3}, {"ItemAmount", 5.0},
                                                       {"StartSystemID", t.S()}, {"DestSystemID", t.S()}});
             return [task](const RaceAccess& x) { return runAs(freight::DeleteTask{{}, CFNTaskId(static_cast<int32_t>(task)), {}}, x); };
         }},
        {"freight.setTaskDuration", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(freight::SetTaskDuration{{}, RaceId(t.A()), 1 + ++t.made % 6}, x); };
         }},
        {"freight.removeFreighters", [](Rights& t) -> Try {
             const long long pool = t.add("GovtPool", {{"RaceID", t.a}, {"ShipClassID", t.cls}, {"NumShips", 3}});
             return [&t, pool](const RaceAccess& x) {
                 return runAs(freight::RemoveFreighters{{}, GovtPoolId(static_cast<int32_t>(pool)), FleetId(t.F()), 1}, x);
             };
         }},
    });
}

// The domain's commands in 3 shares, a test each, so that ctest runs them side by side.
constexpr int kFreightShares = 3;
// The domain's commands of many undeclared numbers, whose trials are most of the walk: dealt among the shares.
const std::set<std::string> kFreightSpread = {"freight.addTask", "freight.deleteTask"};

TEST_P(RightsShare, FreightCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addFreightSamples(samples);
    walkCommands("freight", samples, GetParam(), kFreightSpread);
}
INSTANTIATE_TEST_SUITE_P(Walk, RightsShare, testing::ValuesIn(walkShares(kFreightShares)), walkShareName);

TEST_P(CampaignRightsShare, FreightCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addFreightSamples(samples);
    walkCommands("freight", samples, GetParam(), kFreightSpread);
}
TEST_P(CampaignRightsShare, FreightFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addFreightSamples(samples);
    walkFigureEnds("freight", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, CampaignRightsShare, testing::ValuesIn(walkShares(kFreightShares)), walkShareName);

}  // namespace
}  // namespace vt::test
