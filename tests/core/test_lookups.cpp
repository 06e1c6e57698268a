// Lookups by identifier: values found through the ship -> class -> design -> hull chain, the
// fixed not-found values, the commander's title, and errors titled after the lookup.
#include <gtest/gtest.h>

#include "core/action.h"
#include "core/lookups.h"
#include "support/fixture.h"

using namespace vt;

namespace {

class LookupsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        raceId = RaceId(id(insert("Race", {{"RaceTitle", "Tarsine Directorate"}, {"TechLevel", 5}, {"AtWar", 1},
                                    {"BaseGradeID", 3}})));
        baseHull = HullTypeId(id(insert("HullType", {{"HullTypeDesc", "Heavy Base"}, {"HullAbbr", "BSH"}, {"Base", true}})));
        shipHull = HullTypeId(id(insert("HullType", {{"HullTypeDesc", "Destroyer"}, {"HullAbbr", "DD"}, {"Base", false}})));
        design = ShipDesignId(id(insert("ShipDesign", {{"RaceID", raceId}, {"HullTypeID", shipHull}})));
        baseDesign = ShipDesignId(id(insert("ShipDesign", {{"RaceID", raceId}, {"HullTypeID", baseHull}})));
        cls = ShipClassId(id(insert("ShipClass", {{"RaceID", raceId}, {"DesignID", design}, {"ClassName", "Lance"},
                                      {"HullSpaces", 12}})));
        baseClass = ShipClassId(id(insert("ShipClass", {{"RaceID", raceId}, {"DesignID", baseDesign}, {"ClassName", "Bastion"}})));
        grade = CrewGradeId(id(insert("CrewGrade", {{"CrewGrade", "Veteran"}, {"SysFailureMod", 0.75}})));
        system = SystemId(id(insert("System", {{"GameID", 1}})));
        fleet = FleetId(id(insert("Fleet", {{"RaceID", raceId}, {"FleetName", "Second Strike Group"}, {"ReadinessID", 2},
                                    {"SystemID", system}})));
        ship = ShipId(id(insert("Ship", {{"RaceID", raceId}, {"FleetID", fleet}, {"ShipClassID", cls},
                                  {"ShipName", "Resolute"}, {"CrewGradeID", grade}, {"CurrentControl", "T3A"}})));
        base = ShipId(id(insert("Ship", {{"RaceID", raceId}, {"FleetID", fleet}, {"ShipClassID", baseClass},
                                  {"ShipName", "Anchorage"}, {"CurrentControl", "B"}})));
    }
    static int32_t id(long long v) { return static_cast<int32_t>(v); }
    RaceId raceId;
    HullTypeId baseHull, shipHull;
    ShipDesignId design, baseDesign;
    ShipClassId cls, baseClass;
    CrewGradeId grade;
    SystemId system;
    FleetId fleet;
    ShipId ship, base;
};

TEST_F(LookupsTest, ValuesFoundThroughTheChain) {
    EXPECT_EQ(CheckForBase(base), 1);
    EXPECT_EQ(CheckForBase(ship), 0);
    EXPECT_EQ(GetClassNameFromDesignID(design), "Lance");
    EXPECT_EQ(GetDesignIDFromShipID(ship), design);
    EXPECT_EQ(GetGradeFromGradeID(grade), "Veteran");
    EXPECT_FLOAT_EQ(GetMFModFromGrade(grade), 0.75f);
    EXPECT_EQ(GetGradeFromShipID(ship), grade.value());
    EXPECT_EQ(GetHullAbbrFromShipID(ship), "DD");
    EXPECT_EQ(GetHullAndNameFromShipID(base), "BSH Anchorage");
    EXPECT_EQ(GetHullTypeFromShipID(ship), shipHull.value());
    EXPECT_EQ(GetHullSpacesFromShipID(ship), 12);
    EXPECT_EQ(GetNameFromShipID(ship), "Resolute");
    EXPECT_EQ(GetRaceIDFromShipID(ship), raceId);
    EXPECT_EQ(GetRacialGrade(raceId), 3);
    EXPECT_EQ(GetClassIDFromShip(ship), cls);
    EXPECT_EQ(GetClassNameFromID(baseClass), "Bastion");
    EXPECT_EQ(GetClassNameFromShip(base), "Bastion");
    EXPECT_EQ(GetFleetIDFromShip(ship), fleet);
    EXPECT_EQ(GetFleetNameFromShip(ship), "Second Strike Group");
    EXPECT_EQ(GetFleetReadinessFromShip(ship), "2");
    EXPECT_EQ(GetSysIDFromFleet(fleet), Variant(system));
    EXPECT_EQ(GetRaceTitle(raceId), "Tarsine Directorate");
    EXPECT_EQ(GetRaceTechLevel(raceId), 5);
    EXPECT_EQ(GetRaceAtWarStatus(raceId), 1);
    int32_t wp = id(insert("WarpPoint", {{"SystemID", system}}));
    EXPECT_EQ(GetSysIDFromWPID(WarpPointId(wp)), system);
    insert("RaceSysSurvey", {{"RaceID", raceId}, {"SystemID", system}, {"Name", "Oru"}, {"SectorID", 41}});
    EXPECT_EQ(GetSectorFromSys(raceId, system), 41);
    db().execute("delete from NumOrder where BasicNumber = 3");
    insert("NumOrder", {{"BasicNumber", 3}, {"Extension", "third"}, {"Full", "Third"}});
    EXPECT_EQ(GetFullNumOrderName(3), "third");
}

TEST_F(LookupsTest, NotFoundValues) {
    db().execute("delete from NumOrder where BasicNumber = 9999");
    const int32_t none = 987654;
    struct Case {
        const char* name;
        Variant got, expected;
    } cases[] = {
        {"CheckForBase", CheckForBase(ShipId(none)), 0},
        {"GetClassNameFromDesignID", GetClassNameFromDesignID(ShipDesignId(none)), ""},
        {"GetDesignIDFromShipID", GetDesignIDFromShipID(ShipId(none)), 0},
        {"GetGradeFromGradeID", GetGradeFromGradeID(CrewGradeId(none)), ""},
        {"GetMFModFromGrade", static_cast<double>(GetMFModFromGrade(CrewGradeId(none))), 0.0},
        {"GetGradeFromShipID", GetGradeFromShipID(ShipId(none)), 0},
        {"GetHullAbbrFromShipID", GetHullAbbrFromShipID(ShipId(none)), ""},
        {"GetHullAndNameFromShipID", GetHullAndNameFromShipID(ShipId(none)), ""},
        {"GetHullTypeFromShipID", GetHullTypeFromShipID(ShipId(none)), 0},
        {"GetHullSpacesFromShipID", GetHullSpacesFromShipID(ShipId(none)), 0},
        {"GetNameFromShipID", GetNameFromShipID(ShipId(none)), ""},
        {"GetRaceIDFromShipID", GetRaceIDFromShipID(ShipId(none)), 0},
        {"GetFullNumOrderName", GetFullNumOrderName(9999), ""},
        {"GetRacialGrade", GetRacialGrade(RaceId(none)), 4},
        {"GetSysIDFromWPID", GetSysIDFromWPID(WarpPointId(none)), 0},
        {"GetClassIDFromShip", GetClassIDFromShip(ShipId(none)), 0},
        {"GetClassNameFromID", GetClassNameFromID(ShipClassId(none)), "Unknown Class"},
        {"GetClassNameFromShip", GetClassNameFromShip(ShipId(none)), "Unknown Class"},
        {"GetFleetIDFromShip", GetFleetIDFromShip(ShipId(none)), 0},
        {"GetFleetNameFromShip", GetFleetNameFromShip(ShipId(none)), "Unknown Fleet"},
        {"GetFleetReadinessFromShip", GetFleetReadinessFromShip(ShipId(none)), "0"},
        {"GetSysIDFromFleet", GetSysIDFromFleet(FleetId(none)), 0},
        {"GetCommanderGrade", GetCommanderGrade(FleetId(none)), 0},
        {"GetFullCommanderName", GetFullCommanderName(FleetId(none), true), ""},
        {"GetRaceTitle", GetRaceTitle(RaceId(none)), "Unknown Race"},
        {"GetRaceTechLevel", GetRaceTechLevel(RaceId(none)), 0},
        {"GetRaceAtWarStatus", static_cast<int>(GetRaceAtWarStatus(RaceId(none))), 0},
        {"GetSectorFromSys", GetSectorFromSys(raceId, system), 0},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.got.type(), c.expected.type()) << c.name;
        EXPECT_EQ(c.got, c.expected) << c.name;
    }
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(LookupsTest, BrokenChainGivesNotFoundOnlyPastTheBreak) {
    db().execute("update ShipClass set DesignID = 987654 where ShipClassID = ?", {cls});
    EXPECT_EQ(GetDesignIDFromShipID(ship), ShipDesignId(987654));
    EXPECT_EQ(GetHullSpacesFromShipID(ship), 12);
    EXPECT_EQ(GetHullTypeFromShipID(ship), 0);
    EXPECT_EQ(GetHullAbbrFromShipID(ship), "");
    EXPECT_EQ(GetHullAndNameFromShipID(ship), "");
    EXPECT_EQ(CheckForBase(ship), 0);
}

TEST_F(LookupsTest, HullAndNameTreatsNullsAsEmptyText) {
    db().execute("update HullType set HullAbbr = null where HullTypeID = ?", {shipHull});
    EXPECT_EQ(GetHullAndNameFromShipID(ship), " Resolute");
    db().execute("update Ship set ShipName = null where ShipID = ?", {base});
    EXPECT_EQ(GetHullAndNameFromShipID(base), "BSH ");
}

TEST_F(LookupsTest, CommanderTitleForms) {
    int32_t rank = id(insert("Ranks", {{"RaceID", raceId}, {"RankName", "Admiral"}}));
    db().execute("delete from NumOrder where BasicNumber = 3");
    insert("NumOrder", {{"BasicNumber", 3}, {"Extension", "rd"}, {"Full", "Third"}});
    int32_t other = id(insert("Fleet", {{"RaceID", raceId}, {"FleetName", "Home Guard"}}));
    // A datagroup's commander is not the fleet's commander.
    insert("Commander", {{"FleetID", other}, {"DatagroupID", 2}, {"RankID", rank}, {"Seniority", 3},
                         {"Name", "Ilse Varga"}, {"GradeID", 5}});
    EXPECT_EQ(GetFullCommanderName(fleet, false), "C.O. Second Strike Group");
    EXPECT_EQ(GetFullCommanderName(FleetId(other), true), "C.O. Home Guard");
    EXPECT_EQ(GetCommanderGrade(FleetId(other)), 0);

    insert("Commander", {{"FleetID", fleet}, {"DatagroupID", 0}, {"RankID", rank}, {"Seniority", 3},
                         {"Name", "Oren Maddox"}, {"GradeID", 6}});
    EXPECT_EQ(GetFullCommanderName(fleet, false), "Third Admiral Oren Maddox\r\n");
    EXPECT_EQ(GetFullCommanderName(fleet, true), "Third Admiral Oren Maddox\r\nC.O. Second Strike Group");
    EXPECT_EQ(GetCommanderGrade(fleet), 6);

    // A seniority without its ordinal row falls back to the fleet line.
    db().execute("update Commander set Seniority = 9999 where FleetID = ?", {fleet});
    db().execute("delete from NumOrder where BasicNumber = 9999");
    EXPECT_EQ(GetFullCommanderName(fleet, true), "C.O. Second Strike Group");
}

TEST_F(LookupsTest, DamageTurnWrittenForAnExistingShipOnly) {
    ShipDamageTurn(ship, 14);
    EXPECT_EQ(db().scalar("select DamageTurn from Ship where ShipID = ?", {ship}).toLong(), 14);
    ShipDamageTurn(ShipId(987654), 3);
    EXPECT_EQ(db().scalar("select count(*) from Ship where DamageTurn = 3").toLong(), 0);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(LookupsTest, ConversionErrorsAreTitledAfterTheLookup) {
    db().execute("update Ship set ShipName = null, CurrentControl = null where ShipID = ?", {ship});
    db().execute("update Race set AtWar = 300 where RaceID = ?", {raceId});
    struct Case {
        const char* title;
        std::function<void()> call;
        long number;
    } cases[] = {
        {"Error in GetNameFromShipID", [&] { GetNameFromShipID(ship); }, 94},
        {"Error in GetRaceAtWarStatus", [&] { GetRaceAtWarStatus(raceId); }, 6},
    };
    for (auto& c : cases) {
        dlg.clear();
        EXPECT_FALSE(runAction("cmdFire_Click", c.call));
        ASSERT_EQ(dlg.shown.size(), 1u);
        EXPECT_EQ(dlg.shown[0].title, c.title);
        EXPECT_EQ(dlg.shown[0].text.rfind("Error " + std::to_string(c.number) + " was generated by", 0), 0u)
            << dlg.shown[0].text;
    }
}

}  // namespace
