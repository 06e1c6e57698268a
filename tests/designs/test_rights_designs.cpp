// Rights on the designs actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"

#include "designs/comporder.h"
#include "designs/records.h"
#include "designs/rules_edit.h"

namespace vt::test {
namespace {

void addDesignsSamples(std::map<std::string, Sample>& m) {
    m.insert({
        {"designs.deleteDesign", [](Rights& t) -> Try {
             const int32_t d = static_cast<int32_t>(build::design(t.data(), t.a).name("Spare " + std::to_string(++t.made)).insert());
             return [d](const RaceAccess& x) { return runAs(DeleteDesign{{}, ShipDesignId(d)}, x); };
         }},
        // An order of the design's one system: its line's numbers are tried too.
        {"designs.saveComponentOrder", [](Rights& t) -> Try {
             t.data().execute("INSERT OR IGNORE INTO TechSystem (TechSystemID, Name, TechLevel, Cost, Spaces) VALUES (9101, 'Plate', 1, 2, 1)");
             reloadRules();
             const int32_t d = static_cast<int32_t>(build::design(t.data(), t.a).name("Spare " + std::to_string(++t.made)).hull(3).component(9101, 2).insert());
             return [d](const RaceAccess& x) {
                 return runAs(SaveComponentOrder{{}, ShipDesignId(d), {{9101, 2}}, "", false, 0}, x);
             };
         }},
        {"designs.copyDesign", [](Rights& t) -> Try {
             const int32_t d = static_cast<int32_t>(build::design(t.data(), t.a).name("Spare " + std::to_string(++t.made)).insert());
             return [d](const RaceAccess& x) { return runAs(CopyDesign{{}, ShipDesignId(d), true, {}}, x); };
         }},
        // A copy for the design's own race: the walk hands another race in its place.
        {"designs.raceCopyDesign", [](Rights& t) -> Try {
             const int32_t d = static_cast<int32_t>(build::design(t.data(), t.a).name("Spare " + std::to_string(++t.made)).insert());
             return [&t, d](const RaceAccess& x) { return runAs(RaceCopyDesign{{}, ShipDesignId(d), RaceId(t.A()), {}}, x); };
         }},
        // A design of a hull and a system of some cost: a class of it has the figures it gives.
        {"designs.createClass", [](Rights& t) -> Try {
             t.data().execute("INSERT OR IGNORE INTO TechSystem (TechSystemID, Name, TechLevel, Cost, Spaces) VALUES (9101, 'Plate', 1, 2, 1)");
             reloadRules();
             const int32_t d = static_cast<int32_t>(build::design(t.data(), t.a).name("Spare " + std::to_string(++t.made)).hull(3).component(9101, 2).insert());
             t.data().execute("UPDATE ShipDesign SET ControlSheet = 'L' WHERE ShipDesignID = ?", {d});
             return [&t, d](const RaceAccess& x) { return runAs(CreateClass{{}, ShipDesignId(d), false, RaceId(t.A()), "Kite", {}}, x); };
         }},
        {"designs.saveDesign", [](Rights& t) -> Try {
             const int32_t d = static_cast<int32_t>(build::design(t.data(), t.a).name("Spare " + std::to_string(++t.made)).insert());
             auto cat = std::make_shared<TechCatalogue>(TechCatalogue::load());
             return [&t, d, cat](const RaceAccess& x) {
                 auto w = loadDesign(ShipDesignId(d), *cat);
                 w->name = "Saved " + std::to_string(++t.made);
                 return runAs(SaveDesign{{}, *w, RaceId(t.A())}, x);
             };
         }},
        {"designs.saveHullType", [](Rights& t) -> Try {
             const HullTypeId hull(hullEditorList().at(0).itemData);
             HullFields f = *hullFields(hull);
             return [&t, hull, f](const RaceAccess& x) {
                 HullFields typed = f;
                 typed.size = std::to_string(std::stoi(f.size) + ++t.made);
                 return runAs(SaveHullType{{}, hull, typed}, x);
             };
         }},
        {"designs.saveMaintenance", [](Rights& t) -> Try {
             const auto boxes = maintenancePercentages();
             return [&t, boxes](const RaceAccess& x) {
                 auto typed = readMaintenanceBoxes(boxes).percentages;
                 typed[0] = 1 + ++t.made % 90;
                 return runAs(SaveMaintenance{{}, typed}, x);
             };
         }},
    });
}

TEST_F(Rights, DesignsCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addDesignsSamples(samples);
    walkCommands("designs", samples);
}

TEST_F(CampaignRights, DesignsCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addDesignsSamples(samples);
    walkCommands("designs", samples);
}
TEST_F(CampaignRights, DesignsFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addDesignsSamples(samples);
    walkFigureEnds("designs", samples, WalkShare{});
}

}  // namespace
}  // namespace vt::test
