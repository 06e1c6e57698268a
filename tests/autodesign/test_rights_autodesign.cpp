// Rights on the autodesign actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include "autodesign/designrun.h"
#include "autodesign/philedit.h"
#include "autodesign/philwindow.h"

namespace vt::test {
namespace {

TEST_F(Rights, AutodesignActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // The race's design philosophy (a refusal is shown in place of it).
        {"autodesign::choosePhilosophyRace", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 if (!autodesign::choosePhilosophyRace(x, RaceId(t.A())).granted)
                     throw VtError::condition(err::AccessRefused, kProgramSource, autodesign::kPhilRefused);
             };
         }}},
        // The automated design window's race.
        {"autodesign::loadAutoDesign", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { autodesign::loadAutoDesign(x, RaceId(t.A())); }; }}},
    };
    tryActions("autodesign", table);
}

void addAutodesignSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"autodesign.newPhilosophy", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(autodesign::NewPhilosophy{{}, RaceId(t.A())}, x); };
         }},
        {"autodesign.saveAutoDesign", [](Rights& t) -> Try {
             // Each list's first entry chosen, as the window would: the walk tries their numbers.
             const autodesign::AutoDesignLoad l = autodesign::loadAutoDesign(spaceMaster(), RaceId(t.A()));
             const auto first = [](const autodesign::EntryList& list) {
                 return list.empty() ? std::optional<int32_t>() : std::optional<int32_t>(list.front().id);
             };
             autodesign::PhilEdit chosen;
             // The destroyers' bay is offered "None" (0) besides the list: chosen here, so the walk's
             // 0 is no other choice the window gives.
             chosen.engine = first(l.engines), chosen.cvPassive = first(l.cvPassive), chosen.ddBoatBay = 0;
             chosen.weaponLayout = first(l.weaponLayout), chosen.atmos = first(l.atmos), chosen.pdID = first(l.pointDefence);
             for (auto& m : chosen.missiles) m = first(l.missileTypes);
             for (auto& b : chosen.beams) b = first(l.beamTypes);
             for (auto& k : chosen.configs) k = first(l.weaponConfig);
             for (std::size_t i = 0; i < chosen.hulls.size(); ++i) chosen.hulls[i] = first(l.slotHulls[i]);
             return [&t, chosen](const RaceAccess& x) {
                 autodesign::PhilEdit e = chosen;
                 const std::string v = std::to_string(++t.made % 50);
                 for (std::string* box : {&e.shields, &e.armour, &e.pointDefence, &e.cvArmed, &e.mgTurns, &e.ecm, &e.eccm, &e.jammer,
                                          &e.cloak, &e.impMultiplex, &e.multiplex, &e.pdPosition, &e.boatBay, &e.lifeSupport,
                                          &e.cmdDatalink, &e.engTune2, &e.survey, &e.xr})
                     *box = v;
                 return runAs(autodesign::SaveAutoDesign{{}, RaceId(t.A()), e}, x);
             };
         }},
        {"autodesign.chooseWeaponType", [](Rights& t) -> Try {
             t.data().execute("INSERT OR IGNORE INTO DesignPhil (RaceID) VALUES (?)", {t.a});
             return [&t](const RaceAccess& x) { return runAs(autodesign::ChooseWeaponType{{}, RaceId(t.A()), true, 1, DesignItemTypeId(6 + ++t.made % 2)}, x); };
         }},
        {"autodesign.storeShipDesign", [](Rights& t) -> Try {
             // A philosophy whose warship slot names a hull, so the run has a design to build.
             t.data().execute("INSERT OR IGNORE INTO DesignPhil (RaceID) VALUES (?)", {t.a});
             t.data().execute("UPDATE DesignPhil SET Hull1 = 3 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) {
                 return runAs(autodesign::StoreShipDesign{{}, RaceId(t.A()), 1, "Rights Class " + std::to_string(++t.made)}, x);
             };
         }},
        {"autodesign.savePhilosophy", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(autodesign::SavePhilosophy{{}, RaceId(t.A()), "Close in " + std::to_string(++t.made)}, x); };
         }},
    });
}

// The domain's commands in 3 shares, a test each, so that ctest runs them side by side.
constexpr int kAutodesignShares = 3;
// The domain's command of many undeclared numbers, whose trials are most of the walk: dealt among the shares.
const std::set<std::string> kAutodesignSpread = {"autodesign.saveAutoDesign"};

TEST_P(RightsShare, AutodesignCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addAutodesignSamples(samples);
    walkCommands("autodesign", samples, GetParam(), kAutodesignSpread);
}
INSTANTIATE_TEST_SUITE_P(Walk, RightsShare, testing::ValuesIn(walkShares(kAutodesignShares)), walkShareName);

TEST_P(CampaignRightsShare, AutodesignCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addAutodesignSamples(samples);
    walkCommands("autodesign", samples, GetParam(), kAutodesignSpread);
}
TEST_P(CampaignRightsShare, AutodesignFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addAutodesignSamples(samples);
    walkFigureEnds("autodesign", samples, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Walk, CampaignRightsShare, testing::ValuesIn(walkShares(kAutodesignShares)), walkShareName);

}  // namespace
}  // namespace vt::test
