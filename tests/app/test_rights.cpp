// Rights on every action: each domain action that takes a race access (listed from the headers,
// so a new one needs a row here) is tried as another race's player (refused, nothing written), as
// the race's own player (works where a player may act, refused where only the referee may) and
// as the Space Master (works).
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "autodesign/philwindow.h"
#include "classes/transfer.h"
#include "combat/battlecommands.h"
#include "combat/firesetup.h"
#include "codebase/sourcetree.h"
#include "command/admin.h"
#include "core/access.h"
#include "core/action.h"
#include "core/changes.h"
#include "core/rules/catalogue.h"
#include "core/state.h"
#include "damage/repair.h"
#include "economy/iupurchase.h"
#include "economy/modifyplanet.h"
#include "economy/occupation.h"
#include "economy/popfigures.h"
#include "economy/transfers.h"
#include "fleets/movement.h"
#include "messages/analysis.h"
#include "messages/fleetstats.h"
#include "messages/history.h"
#include "messages/mail.h"
#include "research/research.h"
#include "shipyards/history.h"
#include "shipyards/panel.h"
#include "support/access.h"
#include "tactical/battlemap.h"
#include "tactical/sireport.h"
#include "tactical/systemitems.h"
#include "tactical/transit.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "core/errors.h"

namespace vt::test {
namespace {

// The functions of the domains' headers (windows aside) that take a race access.
std::set<std::string> actionsTakingAnAccess() {
    std::set<std::string> out;
    const std::regex declared(R"((\w+)\s*\(\s*const\s+RaceAccess\s*&)");
    for (const auto& domain : std::filesystem::directory_iterator(sourceRoot())) {
        if (!domain.is_directory() || domain.path().filename() == "core") continue;
        for (const auto& e : std::filesystem::directory_iterator(domain.path())) {
            if (e.path().extension() != ".h") continue;
            const std::string code = withoutComments(readFile(e.path()), true);
            for (std::sregex_iterator m(code.begin(), code.end(), declared), end; m != end; ++m)
                out.insert(domain.path().filename().string() + "::" + (*m)[1].str());
        }
    }
    return out;
}

bool rightsRefusal(const std::string& text) {
    for (const char* t : {"not authorised", "Only the Space Master", "cannot view", "Spacemaster permission"})
        if (text.find(t) != std::string::npos) return true;
    return false;
}

class Rights : public DbTest {
public:
    // For the table's rows.
    ScriptedDialogs& d() { return dlg; }
    Database& data() { return db(); }
    long long add(const std::string& table, const std::vector<std::pair<std::string, Variant>>& values) { return insert(table, values); }

protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        g = build::game(db()).name("Rights").turn(3).insert();
        game().nGameID = g;
        game().nGameTurn = 3;
        insert("GovType", {{"GovTypeID", kGov}, {"GovName", "Guild"}, {"ResearchCost", 1.0}, {"ResearchRate", 1.0}});
        a = build::race(db(), g).title("Alpha").govType(kGov).techLevel(2).hashedPassword("pa").insert();
        b = build::race(db(), g).title("Beta").govType(kGov).techLevel(2).hashedPassword("pb").insert();
        sys = build::system(db(), g).planet("T").surveyedBy(a, "Sol").insert();
        db().execute("UPDATE Planet SET RaceID = ?, Population = 40, IU = 2 WHERE PlanetID = ?", {a, sys.planets[0]});
        for (long long r : {a, b}) insert("EconomicTurns", {{"RaceID", r}, {"StartingTurn", 0}});
        const long long design = build::design(db(), a).name("Escort").insert();
        cls = build::shipClass(db(), design).name("Kestrel").insert();
        fleet = build::fleet(db(), a).name("First").at(sys.id).ships(1, cls).insert();
        insert("TechSystem", {{"TechSystemID", 9001}, {"Name", "Alpha Array"}, {"TechLevel", 2}, {"DevelopCost", 100}});
        insert("TechSystem", {{"TechSystemID", 9002}, {"Name", "Beta Array"}, {"TechLevel", 2}, {"DevelopCost", 100}});
        reloadRules();
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }

public:
    int32_t A() const { return static_cast<int32_t>(a); }
    int32_t planet() const { return static_cast<int32_t>(sys.planets[0]); }
    int32_t command(bool sector = true) {
        return static_cast<int32_t>(insert("AdminCommand", {{"RaceID", a}, {"ACDescription", "HQ " + std::to_string(++made)},
                                                            {"Sector", sector ? 1 : 0}, {"SystemID", sys.id}}));
    }
    int32_t research(int researching = 1) {
        return static_cast<int32_t>(insert("RaceTech", {{"RaceID", a}, {"TechID", 9001}, {"Researching", researching}}));
    }
    // A ship of its own in the race's fleet (a battle command may destroy or damage it).
    int32_t ship() {
        return static_cast<int32_t>(insert("Ship", {{"RaceID", a}, {"FleetID", fleet.id}, {"ShipClassID", cls}, {"ShipName", "Spare"},
                                                    {"CrewGradeID", 4}, {"CurrentControl", "[2] ABC"}}));
    }
    int32_t itemGroup() {
        return static_cast<int32_t>(insert("ItemGroup", {{"RaceID", a}, {"SystemID", sys.id}, {"ItemGroupName", "Pickets"}}));
    }
    int32_t F() const { return static_cast<int32_t>(fleet.id); }
    int32_t S() const { return static_cast<int32_t>(sys.id); }
    int32_t task() {
        const long long yard = insert("Shipyards", {{"RaceID", a}, {"ShipyardName", "Yards"}, {"ComplexFleetID", fleet.id}});
        return static_cast<int32_t>(insert("ShipyardTask", {{"RaceID", a}, {"ShipyardID", yard}, {"TaskTypeID", 1},
                                                           {"TotalSpaces", 10}, {"BuildRate", 1}, {"UnitName", "Old"}}));
    }

    static constexpr int kGov = 90;
    long long g = 0, a = 0, b = 0, cls = 0;
    BuiltSystem sys;
    BuiltFleet fleet;
    int made = 0;
};

using Act = std::function<void(const RaceAccess&)>;
struct Row {
    bool player;                      // the race's own player may do it
    std::function<Act(Rights&)> make;  // makes what the action needs and gives the action
};

TEST_F(Rights, EveryActionTakingAnAccessRefusesOthersAndLetsThoseItShould) {
    using namespace std::string_literals;
    // Each row makes what its action needs and gives the action, run for race Alpha.
    const std::map<std::string, Row> table = {
        // The race's design philosophy (a refusal is shown in place of it).
        {"autodesign::choosePhilosophyRace", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 if (!autodesign::choosePhilosophyRace(x, t.A()).granted)
                     throw VtError::condition(err::AccessRefused, kProgramSource, autodesign::kPhilRefused);
             };
         }}},
        {"autodesign::savePhilosophy", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 if (!autodesign::savePhilosophy(x, t.A(), "Close in " + std::to_string(++t.made)))
                     throw VtError::condition(err::AccessRefused, kProgramSource, autodesign::kPhilRefused);
             };
         }}},
        // Administrative commands and sectors: the race's own.
        {"command::knownSystems", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::knownSystems(x, t.A()); }; }}},
        {"command::adminCommands", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::adminCommands(x, t.A()); }; }}},
        {"command::showAdminCommand", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             return [&t, c](const RaceAccess& x) { command::showAdminCommand(x, t.A(), c); };
         }}},
        {"command::newAdminCommand", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { command::newAdminCommand(x, t.A(), static_cast<int32_t>(t.sys.id)); };
         }}},
        {"command::saveAdminCommand", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             return [&t, c](const RaceAccess& x) {
                 command::AdminCommandEdit e;
                 e.name = "Renamed " + std::to_string(++t.made);
                 command::saveAdminCommand(x, t.A(), c, e);
             };
         }}},
        {"command::deleteAdminCommand", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             return [&t, c](const RaceAccess& x) {
                 t.d().answers.push_back(Answer::Yes);
                 command::deleteAdminCommand(x, c);
             };
         }}},
        {"command::sectorsOf", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::sectorsOf(x, t.A()); }; }}},
        {"command::sectorView", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             return [c](const RaceAccess& x) { command::sectorView(x, c); };
         }}},
        {"command::sectorSystems", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             return [&t, c](const RaceAccess& x) { command::sectorSystems(x, t.A(), c); };
         }}},
        {"command::unassignedSystems", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::unassignedSystems(x, t.A()); }; }}},
        {"command::moveIntoSector", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             t.data().execute("UPDATE RaceSysSurvey SET SectorID = 0 WHERE RaceID = ?", {t.a});
             return [&t, c](const RaceAccess& x) { command::moveIntoSector(x, t.A(), c, {static_cast<int32_t>(t.sys.id)}); };
         }}},
        {"command::moveOutOfSector", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             t.data().execute("UPDATE RaceSysSurvey SET SectorID = ? WHERE RaceID = ?", {c, t.a});
             return [&t, c](const RaceAccess& x) { command::moveOutOfSector(x, t.A(), c, {static_cast<int32_t>(t.sys.id)}); };
         }}},
        {"command::setSystemSector", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             return [&t, c](const RaceAccess& x) { command::setSystemSector(x, t.A(), static_cast<int32_t>(t.sys.id), c); };
         }}},
        {"command::setSectorIsolated", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             return [c](const RaceAccess& x) { command::setSectorIsolated(x, c, true); };
         }}},
        {"command::saveSectorColour", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             return [c](const RaceAccess& x) { command::saveSectorColour(x, c, "1", "2", "3"); };
         }}},
        // Damage.
        {"damage::damagedShips", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { damage::damagedShips(x, t.A()); }; }}},
        // Industry bought with the race's money: the race's own.
        {"economy::MaxoutEmpire", {true, [](Rights& t) -> Act {
             t.data().execute("UPDATE Planet SET IU = 2 WHERE PlanetID = ?", {t.planet()});
             return [&t](const RaceAccess& x) {
                 t.d().answers.push_back(Answer::Yes);
                 economy::MaxoutEmpire(x, t.A());
             };
         }}},
        {"economy::MaxoutEmpireCost", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::MaxoutEmpireCost(x, t.A()); }; }}},
        {"economy::SetToPercentage", {true, [](Rights& t) -> Act {
             t.data().execute("UPDATE Planet SET IU = 2 WHERE PlanetID = ?", {t.planet()});
             return [&t](const RaceAccess& x) {
                 t.d().inputs.push_back(std::string("10"));
                 economy::SetToPercentage(x, t.A());
             };
         }}},
        {"economy::PercentageCost", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 t.d().inputs.push_back(std::string("10"));
                 economy::PercentageCost(x, t.A());
             };
         }}},
        {"economy::BuyPerBelts", {true, [](Rights& t) -> Act {
             t.data().execute("UPDATE Planet SET IU = 2 WHERE PlanetID = ?", {t.planet()});
             return [&t](const RaceAccess& x) {
                 t.d().inputs.push_back(std::string("0"));
                 t.d().answers.push_back(Answer::Yes);
                 economy::BuyPerBelts(x, t.A());
             };
         }}},
        {"economy::BeltsCost", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 t.d().inputs.push_back(std::string("0"));
                 economy::BeltsCost(x, t.A());
             };
         }}},
        {"economy::MaxoutSystem", {true, [](Rights& t) -> Act {
             t.data().execute("UPDATE Planet SET IU = 2 WHERE PlanetID = ?", {t.planet()});
             return [&t](const RaceAccess& x) {
                 t.d().answers.push_back(Answer::Yes);
                 economy::MaxoutSystem(x, t.A(), "P", t.planet(), "Sol");
             };
         }}},
        {"economy::MaxoutSystemCost", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { economy::MaxoutSystemCost(x, t.A(), "P", t.planet()); };
         }}},
        // Occupation and figures set by hand: the referee's.
        {"economy::setOccupied", {false, [](Rights& t) -> Act {
             t.data().execute("UPDATE Planet SET OccupyingRaceID = 0 WHERE PlanetID = ?", {t.planet()});
             return [&t](const RaceAccess& x) { economy::setOccupied(x, t.A(), "P", t.planet(), static_cast<int32_t>(t.b), false); };
         }}},
        {"economy::setAmalgamated", {false, [](Rights& t) -> Act {
             t.data().execute("UPDATE Planet SET AmalgamatedRaceID = 0 WHERE PlanetID = ?", {t.planet()});
             return [&t](const RaceAccess& x) { economy::setAmalgamated(x, t.A(), "P", t.planet(), static_cast<int32_t>(t.b)); };
         }}},
        {"economy::saveSlotFigures", {false, [](Rights& t) -> Act {
             t.data().execute("UPDATE Planet SET Population = 40, IU = 2 WHERE PlanetID = ?", {t.planet()});
             return [&t](const RaceAccess& x) { economy::saveSlotFigures(x, "P", t.planet(), 3000, t.A(), {2400, 1200, 0, 0}); };
         }}},
        // Money sent by the race, its funds and display switches: the race's own.
        {"economy::makeTransfer", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 t.d().answers.push_back(Answer::Yes);
                 economy::makeTransfer(x, t.A(), static_cast<int32_t>(t.b), "12.50", false);
             };
         }}},
        {"economy::endTransfer", {true, [](Rights& t) -> Act {
             t.data().execute("DELETE FROM FundTransfer");
             t.add("FundTransfer", {{"SendingRaceID", t.a}, {"ReceivingRaceID", t.b}, {"Amount", 5.0}});
             return [&t](const RaceAccess& x) {
                 t.d().answers.push_back(Answer::Yes);
                 economy::endTransfer(x, t.A(), static_cast<int32_t>(t.b), "5.00");
             };
         }}},
        {"economy::saveFunds", {true, [](Rights& t) -> Act {
             t.data().execute("UPDATE Race SET MissileFund = 0 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { economy::saveFunds(x, t.A(), 18, 5, {}); };
         }}},
        {"economy::storeSwitch", {true, [](Rights& t) -> Act {
             t.data().execute("UPDATE Race SET MoonsOn = 0 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { economy::storeSwitch(x, t.A(), economy::PopSwitch::Moons, true); };
         }}},
        // Research.
        {"research::researchGrid", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { research::researchGrid(x, t.A(), false); }; }}},
        {"research::olderResearchGrid", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { research::olderResearchGrid(x, t.A()); }; }}},
        {"research::newTechList", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { research::newTechList(x, t.A(), 2, kGov, false, research::ListKind::Research); };
         }}},
        {"research::orderResearch", {true, [](Rights& t) -> Act {
             t.data().execute("DELETE FROM RaceTech WHERE RaceID = ? AND TechID = 9002", {t.a});
             return [&t](const RaceAccess& x) { research::orderResearch(x, t.A(), 9002, 0, research::kOrdered); };
         }}},
        {"research::stopResearch", {true, [](Rights& t) -> Act {
             const int32_t r = t.research();
             return [&t, r](const RaceAccess& x) {
                 t.d().answers.push_back(Answer::Yes);
                 research::stopResearch(x, t.A(), r);
             };
         }}},
        {"research::nextResearchType", {true, [](Rights& t) -> Act {
             const int32_t r = t.research();
             return [&t, r](const RaceAccess& x) { research::nextResearchType(x, t.A(), r); };
         }}},
        // The points correction is the referee's (it asks the Space Master's password besides).
        {"research::saveTechPoints", {false, [](Rights& t) -> Act {
             const int32_t r = t.research();
             return [&t, r](const RaceAccess& x) { research::saveTechPoints(x, t.A(), r, "17"); };
         }}},
        // Shipyard tasks.
        {"shipyards::loadTaskEdit", {true, [](Rights& t) -> Act {
             const int32_t k = t.task();
             return [&t, k](const RaceAccess& x) {
                 if (!shipyards::loadTaskEdit(x, k).found)
                     throw VtError::condition(err::AccessRefused, kProgramSource, "You are not authorised: the task did not show");
             };
         }}},
        {"shipyards::saveTaskEdit", {true, [](Rights& t) -> Act {
             const int32_t k = t.task();
             return [k](const RaceAccess& x) { shipyards::saveTaskEdit(x, k, "New", "1", "0", 0); };
         }}},
        // The analysis of the race's yards.
        {"shipyards::analysisLines", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { shipyards::analysisLines(x, t.A(), false); }; }}},
        // Fleet movement.
        {"fleets::loadFleetMove", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::loadFleetMove(x, t.fleet.id, t.a); }; }}},
        {"fleets::setSystemDefence", {true, [](Rights& t) -> Act {
             t.data().execute("UPDATE Fleet SET ShowFleet = 1 WHERE FleetID = ?", {t.fleet.id});
             return [&t](const RaceAccess& x) { fleets::setSystemDefence(x, t.fleet.id); };
         }}},
        // The race's own figures.
        {"messages::sectorFigures", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { analysis::sectorFigures(x, t.A(), false); }; }}},
        {"messages::fleetStats", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleetstats::fleetStats(x, t.A(), {}); }; }}},
        // The race's events (a refusal is shown in place of them).
        {"messages::raceEvents", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 if (!history::raceEvents(x, t.A()).granted)
                     throw VtError::condition(err::AccessRefused, kProgramSource, history::kEventsRefused);
             };
         }}},
        // The race's mailbox (opening it clears the race's unread mark).
        {"messages::openMailbox", {true, [](Rights& t) -> Act {
             t.data().execute("UPDATE Race SET UnreadMessages = 1 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { mail::openMailbox(x, t.A()); };
         }}},
        // The race's items system by system.
        {"tactical::itemKinds", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::itemKinds(x, t.A()); }; }}},
        {"tactical::itemReport", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::itemReport(x, t.A(), {9001}); }; }}},
        // The systems the race's tactical map offers.
        {"tactical::viewRaceSystems", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::viewRaceSystems(x, t.A()); }; }}},
        // The battle window's commands on the race's ships and fleets.
        {"combat::requireShips", {true, [](Rights& t) -> Act { const int32_t s = t.ship(); return [s](const RaceAccess& x) { combat::requireShips(x, {s}); }; }}},
        {"combat::battleFleetList", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { combat::battleFleetList(x, t.A()); }; }}},
        {"combat::fleetRows", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { combat::fleetRows(x, t.F(), {}); }; }}},
        {"combat::setFired", {true, [](Rights& t) -> Act { const int32_t s = t.ship(); return [s](const RaceAccess& x) { combat::setFired(x, {s}, 2); }; }}},
        {"combat::setFiredWithAmmo", {true, [](Rights& t) -> Act { const int32_t s = t.ship(); return [s](const RaceAccess& x) { combat::setFiredWithAmmo(x, {s}, 2); }; }}},
        {"combat::setFleetFired", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { combat::setFleetFired(x, t.F(), 2); }; }}},
        {"combat::setFleetActive", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { combat::setFleetActive(x, t.F(), true); }; }}},
        {"combat::activate", {true, [](Rights& t) -> Act {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) {
                 t.d().answers.push_back(Answer::Yes);  // without a datalink
                 combat::activate(x, {s}, 1);
             };
         }}},
        {"combat::chooseAmmo", {true, [](Rights& t) -> Act { const int32_t s = t.ship(); return [s](const RaceAccess& x) { combat::chooseAmmo(x, s, 1, 0, true); }; }}},
        {"combat::launchEDM", {true, [](Rights& t) -> Act {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) { combat::launchEDM(x, s, t.F(), 1, [](int32_t) { return 0; }); };
         }}},
        {"combat::simTransit", {true, [](Rights& t) -> Act { const int32_t s = t.ship(); return [s](const RaceAccess& x) { combat::simTransit(x, {s}); }; }}},
        {"combat::burnout", {true, [](Rights& t) -> Act { const int32_t s = t.ship(); return [s](const RaceAccess& x) { combat::burnout(x, {s}, combat::kFleetOne); }; }}},
        {"combat::fireIDEW", {true, [](Rights& t) -> Act {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) {
                 std::string focus;
                 combat::fireIDEW(x, 0, "Beam", "1", "1", {s}, combat::kFleetOne, false, focus);
             };
         }}},
        {"combat::setupFire", {true, [](Rights& t) -> Act {
             combat::FireInput in;
             in.firers = {t.ship()};
             in.targets = {t.ship()};
             in.rangeText = "1";
             return [&t, in](const RaceAccess& x) {
                 t.d().answers = {Answer::Yes, Answer::Yes};  // the datalink and jammer questions
                 combat::setupFire(x, in);
             };
         }}},
        // The race's system items.
        {"tactical::siSystems", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siSystems(x, t.A()); }; }}},
        {"tactical::siItemTypes", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siItemTypes(x, t.A()); }; }}},
        {"tactical::siTotals", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siTotals(x, t.A(), t.S()); }; }}},
        {"tactical::siUnassigned", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siUnassigned(x, t.A(), t.S()); }; }}},
        {"tactical::siItemGroups", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siItemGroups(x, t.A(), t.S()); }; }}},
        {"tactical::siGroupContents", {true, [](Rights& t) -> Act { const int32_t g = t.itemGroup(); return [g](const RaceAccess& x) { tactical::siGroupContents(x, g); }; }}},
        {"tactical::moveIntoGroup", {true, [](Rights& t) -> Act {
             const int32_t g = t.itemGroup();
             return [&t, g](const RaceAccess& x) { tactical::moveIntoGroup(x, t.A(), t.S(), g, 1, 1); };
         }}},
        {"tactical::moveOutOfGroup", {true, [](Rights& t) -> Act { const int32_t g = t.itemGroup(); return [g](const RaceAccess& x) { tactical::moveOutOfGroup(x, g, 1, 1); }; }}},
        {"tactical::deleteItemGroup", {true, [](Rights& t) -> Act {
             const int32_t g = t.itemGroup();
             return [&t, g](const RaceAccess& x) {
                 t.d().answers.push_back(Answer::Yes);
                 tactical::deleteItemGroup(x, g);
             };
         }}},
        // A group's order of transit, recorded in the combat log.
        {"tactical::recordTransitOrder", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 tactical::MapGroup g;
                 g.ParentRaceID = t.A();
                 g.GroupName = "Pickets";
                 tactical::recordTransitOrder(x, g, "WP-1");
             };
         }}},
        // The fleets a referee may give away.
        {"classes::raceFleets", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { transfer::raceFleets(x, t.A()); }; }}},
    };

    // Every listed action has a row, and every row an action.
    const std::set<std::string> listed = actionsTakingAnAccess();
    std::set<std::string> rows;
    for (const auto& [name, row] : table) rows.insert(name);
    for (const std::string& name : listed) EXPECT_TRUE(rows.count(name)) << name << " takes an access but has no row here";
    for (const std::string& name : rows) EXPECT_TRUE(listed.count(name)) << name << " has a row but takes no access";
    EXPECT_GE(listed.size(), 40u);

    enum class Who { Other, Own, SpaceMaster };
    struct Outcome {
        bool refused = false, wrote = false;
    };
    auto attempt = [&](const Row& row, Who who) {
        const Act act = row.make(*this);
        const RaceAccess access = who == Who::Other ? playerOf(b) : who == Who::Own ? playerOf(a) : spaceMaster();
        // What the set-up wrote is announced now, so the serial moves only for the action.
        announceChanges([](const VtError&) {});
        const uint64_t before = announcementSerial();
        dlg.clear();
        dlg.answers.clear();
        dlg.inputs.clear();
        const bool ok = runAction("rights", [&] { act(access); });
        Outcome out;
        for (const Shown& s : dlg.shown) out.refused = out.refused || rightsRefusal(s.text);
        out.refused = out.refused || !ok;
        out.wrote = announcementSerial() != before;
        return out;
    };

    int covered = 0;
    for (const auto& [name, row] : table) {
        ++covered;
        {
            const Outcome o = attempt(row, Who::Other);
            EXPECT_TRUE(o.refused) << name << " as another race's player";
            EXPECT_FALSE(o.wrote) << name << " as another race's player";
        }
        {
            const Outcome o = attempt(row, Who::Own);
            EXPECT_EQ(o.refused, !row.player) << name << " as the race's own player";
            if (!row.player) EXPECT_FALSE(o.wrote) << name << " as the race's own player";
        }
        {
            const Outcome o = attempt(row, Who::SpaceMaster);
            EXPECT_FALSE(o.refused) << name << " as the Space Master";
        }
    }
    EXPECT_EQ(covered, static_cast<int>(table.size()));
    std::cout << "[ rights   ] " << covered << " actions covered\n";
}

}  // namespace
}  // namespace vt::test
