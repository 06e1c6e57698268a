// Name boxes keep their length: a 10,000-character name is cut to the limit after the message.
#include <gtest/gtest.h>

#include <functional>

#include "class_fixture.h"
#include "classes/classes.h"
#include "core/namelength.h"
#include "fleets/organise.h"
#include "ships/unit.h"
#include "support/logon.h"
#include "universe/systemedit.h"
#include "core/access.h"

namespace vt::test {
namespace {

class NameLengthTest : public ClassTest {};

TEST_F(NameLengthTest, LongNamesAreCutToTheirLimitWithTheMessage) {
    const std::string huge(10000, 'n');
    const auto sys = build::system(db(), gameID).planet("T").surveyedBy(race, "Sol").insert();
    setSpaceMasterMode(true);
    struct Case {
        const char* thing;
        int limit;
        std::function<void()> save;
        std::string stored;  // the length stored afterwards
    } cases[] = {
        {"class", kMaxClassName,
         [&] {
             classes::ClassSettings s;
             s.classID = ShipClassId(static_cast<int32_t>(kestrel));
             s.className = huge;
             s.ammo = s.ammoSF = s.mag = s.resupply = "0";
             auto c = classes::readSaveClass(s, nullptr);
             ASSERT_TRUE(c);
             c->access = currentAccess();
             EXPECT_TRUE(run(*c).done);
         },
         "SELECT length(ClassName) FROM ShipClass WHERE ShipClassID = " + std::to_string(kestrel)},
        {"system", kMaxSystemName,
         [&] {
             RenameSystem rename{currentAccess(), RaceId(static_cast<int32_t>(race)), SystemId(static_cast<int32_t>(sys.id)), huge};
             keepNameLength(rename.newName, kMaxSystemName, "system");
             rename.newName = huge;
             EXPECT_TRUE(run(rename).done);
         },
         "SELECT length(Name) FROM RaceSysSurvey WHERE SystemID = " + std::to_string(sys.id)},
        {"planet", kMaxBodyName,
         [&] {
             PopulationEntry e;
             e.name = huge;
             e.pop1 = e.pop2 = e.iu1 = e.iu2 = "0";
             SavePopulation save{currentAccess(), RaceId(static_cast<int32_t>(race)),
                                 BodyKey::ofPlanet(PlanetId(static_cast<int32_t>(sys.planets[0]))), huge};
             ASSERT_FALSE(ReadPopulationEntry(e, save.typed));
             keepNameLength(e.name, kMaxBodyName, "planet");
             EXPECT_TRUE(run(save).done);
         },
         "SELECT length(PlanetName) FROM PlanetName WHERE PlanetID = " + std::to_string(sys.planets[0])},
        {"battle", kMaxBattleName,
         [&] {
             // The window tells of the cut, the command stores the name cut.
             fleets::RecordBattle battle{currentAccess(), FleetId(fleet), "Home", 2, huge};
             keepNameLength(battle.battleName, kMaxBattleName, "battle");
             battle.battleName = huge;
             EXPECT_TRUE(run(battle).done);
         },
         "SELECT max(length(BattleName)) FROM Race WHERE RaceID = " + std::to_string(race)},
    };
    for (const Case& c : cases) {
        dlg.answers = {Answer::No};
        c.save();
        EXPECT_TRUE(dlg.sawText(nameLengthMessage(c.thing, c.limit))) << c.thing;
        EXPECT_EQ(db().scalar(c.stored).toLongLong(), c.limit) << c.thing;
        dlg.clear();
    }
    EXPECT_EQ(nameLengthMessage("class", 40), "Maximum length of class name is  40 characters");
}

}  // namespace
}  // namespace vt::test
