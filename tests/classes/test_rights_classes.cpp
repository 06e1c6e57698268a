// Rights on the classes actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/campaignrights.h"
#include "support/rights.h"
#include "row/ShipClass.h"
#include "core/db/rows.h"
#include "designs/records.h"

#include "classes/amalgamation.h"
#include "classes/classes.h"
#include "classes/companions.h"
#include "classes/transfer.h"

namespace vt::test {
namespace {

TEST_F(Rights, ClassesActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // The fleets a referee may give away.
        {"classes::raceFleets", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { transfer::raceFleets(x, RaceId(t.A())); }; }}},
        // The race's classes; the settings saved carry the access.
        {"classes::classEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { classes::classEntries(x, RaceId(t.A()), {}); }; }}},
        {"classes::showClass", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { classes::showClass(x, RaceId(t.A()), ShipClassId(t.cls), 0, 0); };
         }}},
        // Tech given from nothing: the referee's (no password is typed here, so a player is refused).
        {"classes::obClassEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { classes::obClassEntries(x, RaceId(t.A())); }; }}},
        {"classes::obFleetEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { classes::obFleetEntries(x, RaceId(t.A())); }; }}},
        {"classes::classNameOffers", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { classes::classNameOffers(x, RaceId(t.A())); }; }}},
    };
    tryActions("classes", table);
}

void addClassesSamples(std::map<std::string, Sample>& m) {
    m.insert({
        {"classes.deleteClass", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [c](const RaceAccess& x) { return runAs(classes::DeleteClass{{}, ShipClassId(c)}, x); };
         }},
        {"classes.renumberShips", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [c](const RaceAccess& x) { return runAs(classes::RenumberShips{{}, ShipClassId(c), "Kite"}, x); };
         }},
        {"classes.setClassFlag", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [c](const RaceAccess& x) { return runAs(classes::SetClassFlag{{}, ShipClassId(c), classes::ClassFlag::Obsolete, true}, x); };
         }},
        {"classes.setLinkedClass", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [&t, c](const RaceAccess& x) {
                 return runAs(classes::SetLinkedClass{{}, ShipClassId(c), ShipClassId(static_cast<int32_t>(t.cls)), true}, x);
             };
         }},
        {"classes.saveClass", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [&t, c](const RaceAccess& x) {
                 classes::SaveClass s;
                 s.classID = ShipClassId(c);
                 s.className = "Kestrel " + std::to_string(++t.made);
                 s.nameType = ShipNameTypeId(2);
                 return runAs(s, x);
             };
         }},
        {"classes.setStandardSC", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             // Craft 1 of the rules: one takes 4 of the class's 8 boat-bay points.
             t.data().execute("UPDATE ShipClass SET BoatBayPoints = 8 WHERE ShipClassID = ?", {c});
             return [c](const RaceAccess& x) {
                 return runAs(classes::SetStandardSC{{}, ShipClassId(c), ExpendId(1), 1, false}, x);
             };
         }},
        {"classes.addPrefab", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [c](const RaceAccess& x) { return runAs(classes::AddPrefab{{}, ShipClassId(c), {}}, x); };
         }},
        {"classes.loadClassShips", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [c](const RaceAccess& x) { return runAs(classes::LoadClassShips{{}, ShipClassId(c), {}}, x); };
         }},
        // A fleet with a damaged ship of a class as its design makes it: the damage goes with it
        // to the new owner's design copy.
        {"classes.giveFleet", [](Rights& t) -> Try {
             t.data().execute("INSERT OR IGNORE INTO TechSystem (TechSystemID, Name, TechLevel, Cost, Spaces) VALUES (9101, 'Plate', 1, 2, 1)");
             reloadRules();
             const long long design = build::design(t.data(), t.a).name("Gift " + std::to_string(++t.made)).hull(3).component(9101, 2).insert();
             const TechCatalogue cat = TechCatalogue::load();
             const auto working = loadDesign(ShipDesignId(static_cast<int32_t>(design)), cat);
             row::ShipClass made = designClassFigures(*working, *designContext(cat, *working));
             made.RaceID = RaceId(t.A());
             made.ClassName = "Gift " + std::to_string(t.made);
             rows::insert(t.data(), made);
             const long long gift = made.ShipClassID.value();
             const int32_t f = static_cast<int32_t>(
                 build::fleet(t.data(), t.a).name("Gift " + std::to_string(t.made)).at(t.sys.id).ship(gift, "Scarred").insert().id);
             t.data().execute("INSERT INTO DamagedDesignComp (ShipID, DesignCompOrderID, NumberDamaged) SELECT s.ShipID, o.DesignCompOrderID, 1"
                              " FROM Ship s, DesignCompOrder o WHERE s.FleetID = ? AND o.ShipDesignID = ?",
                              {f, design});
             return [&t, f](const RaceAccess& x) {
                 return runAs(transfer::GiveFleet{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), FleetId(f)}, x);
             };
         }},
        // Beta into Alpha inside a transaction undone afterwards, so the next attempt has Beta again.
        {"classes.amalgamate", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 t.data().begin();
                 const CommandResult r = runAs(amalgamation::Amalgamate{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), {}}, x);
                 t.data().rollback();
                 return r;
             };
         }},
        {"classes.createOB", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(classes::CreateOB{{}, FleetId(t.F()), ShipClassId(static_cast<int32_t>(t.cls)), 1, false, 0}, x);
             };
         }},
        {"classes.takeClassName", [](Rights& t) -> Try {
             const int32_t n = static_cast<int32_t>(t.add("RaceClassName", {{"RaceID", t.a}, {"RaceClassName", "Arrow"}}));
             return [&t, n](const RaceAccess& x) { return runAs(classes::TakeClassName{{}, RaceClassNameId(n)}, x); };
         }},
        {"classes.saveRefitCost", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [&t, c](const RaceAccess& x) {
                 return runAs(classes::SaveRefitCost{{}, ShipClassId(c), ShipClassId(static_cast<int32_t>(t.cls)), 12.5}, x);
             };
         }},
    });
}

TEST_F(Rights, ClassesCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addClassesSamples(samples);
    walkCommands("classes", samples);
}

TEST_F(CampaignRights, ClassesCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addClassesSamples(samples);
    walkCommands("classes", samples);
}
TEST_F(CampaignRights, ClassesFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addClassesSamples(samples);
    walkFigureEnds("classes", samples, WalkShare{});
}

}  // namespace
}  // namespace vt::test
