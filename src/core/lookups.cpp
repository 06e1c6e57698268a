#include "core/lookups.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "core/databases.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/owners.h"
#include "core/rules/catalogue.h"
#include "row/CrewGrade.h"
#include "row/HullType.h"
#include "row/NumOrder.h"
#include "row/Ship.h"

namespace vt {

namespace {

// The first column of the first row, or Empty when the query gives no row.
Variant first(std::string_view sql, const Params& params) { return dbVeltrane().scalar(sql, params); }

// A column of the ship's class; Empty without the ship or its class.
Variant ofShipsClass(const char* column, ShipId ShipID) {
    return first(std::string("select ShipClass.") + column +
                     " from Ship, ShipClass where Ship.ShipID = ? and ShipClass.ShipClassID = Ship.ShipClassID",
                 {ShipID});
}

// A column of the rules row of `key`; `otherwise` without the row.
template <class R, class T, class K>
T ruleColumn(const K& key, T R::*column, T otherwise) {
    auto table = rules<R>();
    const R* r = table->find(key);
    return r ? r->*column : otherwise;
}

int32_t longOr(const Variant& v, int32_t notFound) { return v.isEmpty() ? notFound : v.toLong(); }
std::string textOr(const Variant& v, const std::string& notFound) { return v.isEmpty() ? notFound : v.toText(); }

struct CommanderTitle {
    std::string Name, FleetName, RankName;
    int32_t Seniority{};
    VT_COLUMNS(CommanderTitle, Name, FleetName, RankName, Seniority)
};

struct ShipHull {
    HullTypeId HullTypeID;
    std::string ShipName;
    VT_COLUMNS(ShipHull, HullTypeID, ShipName)
};

// The ship's hull type from the rules and its name; nullopt without the ship, its class, design or
// hull type.
std::optional<std::pair<row::HullType, std::string>> shipHull(ShipId ShipID) {
    auto ship = rows::queryFirst<ShipHull>(
        dbVeltrane(),
        "select ShipDesign.HullTypeID, Ship.ShipName from Ship, ShipClass, ShipDesign where Ship.ShipID = ?"
        " and ShipClass.ShipClassID = Ship.ShipClassID and ShipDesign.ShipDesignID = ShipClass.DesignID",
        {ShipID});
    if (!ship) return std::nullopt;
    auto hulls = rules<row::HullType>();
    const row::HullType* hull = hulls->find(ship->HullTypeID);
    if (!hull) return std::nullopt;
    return std::make_pair(*hull, ship->ShipName);
}

}  // namespace

int32_t CheckForBase(ShipId ShipID) {
    return trap("CheckForBase", [&] {
        auto hull = shipHull(ShipID);
        return hull && hull->first.Base ? 1 : 0;
    });
}

std::string GetClassNameFromDesignID(ShipDesignId DesignID) {
    return trap("GetClassNameFromDesignID",
                [&] { return textOr(first("select ClassName from ShipClass where DesignID = ?", {DesignID}), ""); });
}

ShipDesignId GetDesignIDFromShipID(ShipId ShipID) {
    return ShipDesignId(trap("GetDesignIDFromShipID", [&] {
        return longOr(ofShipsClass("DesignID", ShipID), 0);
    }));
}

std::string GetGradeFromGradeID(CrewGradeId CrewGradeID) {
    return trap("GetGradeFromGradeID", [&] {
        return ruleColumn(CrewGradeID, &row::CrewGrade::CrewGrade_, std::string());
    });
}

float GetMFModFromGrade(CrewGradeId CrewGradeID) {
    return trap("GetMFModFromGrade", [&] {
        return static_cast<float>(ruleColumn(CrewGradeID, &row::CrewGrade::SysFailureMod, 0.0));
    });
}

int32_t GetGradeFromShipID(ShipId ShipID) {
    return trap("GetGradeFromShipID",
                [&] { return longOr(first("select CrewGradeID from Ship where ShipID = ?", {ShipID}), 0); });
}

std::string GetHullAbbrFromShipID(ShipId ShipID) {
    return trap("GetHullAbbrFromShipID", [&] {
        auto hull = shipHull(ShipID);
        return hull ? hull->first.HullAbbr : std::string();
    });
}

std::string GetHullAndNameFromShipID(ShipId ShipID) {
    return trap("GetHullAndNameFromShipID", [&]() -> std::string {
        auto hull = shipHull(ShipID);
        if (!hull) return "";
        return hull->first.HullAbbr + " " + hull->second;
    });
}

int32_t GetHullTypeFromShipID(ShipId ShipID) {
    return trap("GetHullTypeFromShipID", [&] {
        return longOr(first("select ShipDesign.HullTypeID from Ship, ShipClass, ShipDesign"
                            " where Ship.ShipID = ? and ShipClass.ShipClassID = Ship.ShipClassID"
                            " and ShipDesign.ShipDesignID = ShipClass.DesignID",
                            {ShipID}),
                      0);
    });
}

int32_t GetHullSpacesFromShipID(ShipId ShipID) {
    return trap("GetHullSpacesFromShipID", [&] {
        return longOr(ofShipsClass("HullSpaces", ShipID), 0);
    });
}

std::string GetNameFromShipID(ShipId ShipID) {
    return trap("GetNameFromShipID",
                [&] { return textOr(first("select ShipName from Ship where ShipID = ?", {ShipID}), ""); });
}

RaceId GetRaceIDFromShipID(ShipId ShipID) {
    return trap("GetRaceIDFromShipID", [&] { return raceOf(ShipID); });
}

std::string GetFullNumOrderName(int32_t Number) {
    return trap("GetFullNumOrderName", [&] {
        return ruleColumn(Number, &row::NumOrder::Extension, std::string());
    });
}

int32_t GetRacialGrade(RaceId RaceID) {
    return trap("GetRacialGrade",
                [&] { return longOr(first("select BaseGradeID from Race where RaceID = ?", {RaceID}), 4); });
}

int32_t crewGradeWithin(int64_t grade) {
    return static_cast<int32_t>(std::clamp<int64_t>(grade, kLowestCrewGrade, kHighestCrewGrade));
}

SystemId GetSysIDFromWPID(WarpPointId WarpPointID) {
    return SystemId(trap("GetSysIDFromWPID", [&] {
        return longOr(first("select SystemID from WarpPoint where WarpPointID = ?", {WarpPointID}), 0);
    }));
}

ShipClassId GetClassIDFromShip(ShipId ShipID) {
    return ShipClassId(trap("GetClassIDFromShip", [&] {
        return longOr(ofShipsClass("ShipClassID", ShipID), 0);
    }));
}

std::string GetClassNameFromID(ShipClassId ShipClassID) {
    return trap("GetClassNameFromID", [&] {
        return textOr(first("select ClassName from ShipClass where ShipClassID = ?", {ShipClassID}), "Unknown Class");
    });
}

std::string GetClassNameFromShip(ShipId ShipID) {
    return trap("GetClassNameFromShip", [&] {
        return textOr(ofShipsClass("ClassName", ShipID), "Unknown Class");
    });
}

FleetId GetFleetIDFromShip(ShipId ShipID) {
    return FleetId(trap("GetFleetIDFromShip",
                [&] { return longOr(first("select FleetID from Ship where ShipID = ?", {ShipID}), 0); }));
}

std::string GetFleetNameFromShip(ShipId ShipID) {
    return trap("GetFleetNameFromShip", [&] {
        return textOr(first("select Fleet.FleetName from Ship, Fleet where Ship.ShipID = ? and Fleet.FleetID = Ship.FleetID",
                            {ShipID}),
                      "Unknown Fleet");
    });
}

std::string GetFleetReadinessFromShip(ShipId ShipID) {
    return trap("GetFleetReadinessFromShip", [&] {
        return textOr(first("select Fleet.ReadinessID from Ship, Fleet where Ship.ShipID = ? and Fleet.FleetID = Ship.FleetID",
                            {ShipID}),
                      "0");
    });
}

Variant GetSysIDFromFleet(FleetId FleetID) {
    return trap("GetSysIDFromFleet", [&] {
        Variant v = first("select SystemID from Fleet where FleetID = ?", {FleetID});
        return v.isEmpty() ? Variant(0) : v;
    });
}

int32_t GetCommanderGrade(FleetId FleetID) {
    return trap("GetCommanderGrade", [&] {
        return longOr(first("select GradeID from Commander where FleetID = ? and DatagroupID = 0", {FleetID}), 0);
    });
}

std::string GetFullCommanderName(FleetId FleetID, bool FleetLine) {
    return trap("GetFullCommanderName", [&]() -> std::string {
        Database& db = dbVeltrane();
        // The first commander whose seniority the rules name.
        auto numbers = rules<row::NumOrder>();
        for (const CommanderTitle& c : rows::query<CommanderTitle>(
                 db,
                 "select Commander.Name, Fleet.FleetName, Ranks.RankName, Commander.Seniority"
                 " from Fleet, Commander, Ranks"
                 " where Fleet.FleetID = ? and Commander.FleetID = Fleet.FleetID and Commander.DatagroupID = 0"
                 " and Ranks.RankID = Commander.RankID",
                 {FleetID})) {
            const row::NumOrder* n = numbers->find(c.Seniority);
            if (!n) continue;
            // A missing part of the title leaves a gap rather than losing the signature.
            std::string title = n->Full + " " + c.RankName + " " + c.Name + "\r\n";
            if (FleetLine) title += "C.O. " + c.FleetName;
            return title;
        }
        Variant fleetName = db.scalar("select FleetName from Fleet where FleetID = ?", {FleetID});
        if (fleetName.isEmpty()) return "";
        return "C.O. " + fleetName.toTextOr("");
    });
}

std::string GetRaceTitle(RaceId RaceID) {
    return trap("GetRaceTitle",
                [&] { return textOr(first("select RaceTitle from Race where RaceID = ?", {RaceID}), "Unknown Race"); });
}

int32_t GetRaceTechLevel(RaceId RaceID) {
    return trap("GetRaceTechLevel",
                [&] { return longOr(first("select TechLevel from Race where RaceID = ?", {RaceID}), 0); });
}

uint8_t GetRaceAtWarStatus(RaceId RaceID) {
    return trap("GetRaceAtWarStatus", [&]() -> uint8_t {
        Variant v = first("select AtWar from Race where RaceID = ?", {RaceID});
        if (v.isEmpty()) return 0;
        int64_t status = v.toLongLong();
        if (status < 0 || status > std::numeric_limits<uint8_t>::max())
            throw VtError(err::Overflow, kProgramSource, "Overflow");
        return static_cast<uint8_t>(status);
    });
}

int32_t GetSectorFromSys(RaceId RaceID, SystemId SystemID) {
    return trap("GetSectorFromSys", [&] {
        return longOr(first("select SectorID from RaceSysSurvey where RaceID = ? and SystemID = ?", {RaceID, SystemID}),
                      0);
    });
}

void ShipDamageTurn(ShipId ShipID, int32_t BattleTurn) {
    trap("ShipDamageTurn", [&] {
        row::Ship ship;
        ship.ShipID = ShipID;
        ship.DamageTurn = BattleTurn;
        rows::update(dbVeltrane(), ship, &row::Ship::DamageTurn);
    });
}

}  // namespace vt
