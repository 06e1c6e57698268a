#include "shipyards/lookups.h"

#include <cmath>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/variant.h"
#include "core/numbers.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "row/NumOrder.h"
#include "row/HullType.h"

namespace vt::shipyards {

namespace {

using vt::shorthand::db;
bool missing(const Variant& v) { return v.isNull() || v.isEmpty(); }

struct CommanderLine {
    int32_t Seniority{};
    std::string rest;
    bool restNull{};
    VT_COLUMNS(CommanderLine, Seniority, rest, restNull)
};

// The hull type of a design, through the rules catalogue; null without the design or its row.
const row::HullType* hullOf(const RulesTable<row::HullType>& hulls, const std::string& select, const Variant& id) {
    const Variant hull = db().scalar(select, {id});
    return missing(hull) ? nullptr : hulls.find(HullTypeId(hull.toLongOr(0)));
}

std::string fixedAway(double v, int places) {
    const double scale = places == 1 ? 10.0 : 100.0;
    // The decimal text decides the tie, not the binary value just below it (4.45 -> 4.5).
    const double scaled = std::round(LeadingNumber(GeneralText(v * scale, 12)));
    std::string s = FixedText(scaled / scale, places);
    if (s.rfind("-0.", 0) == 0 && scaled == 0) s.erase(0, 1);
    return s;
}

}  // namespace

std::string fmt1(double v) { return fixedAway(v, 1); }
std::string fmt2(double v) { return fixedAway(v, 2); }
std::string plain(double v) { return GeneralText(v, 15); }
std::string singleText(double v) { return GeneralText(static_cast<float>(v), 7); }
double boxValue(const std::string& text) { return LeadingNumber(text); }

std::string GetShipyardName(ShipyardId shipyardID) {
    const Variant v = db().scalar("SELECT ShipyardName FROM Shipyards WHERE ShipyardID = ?", {shipyardID});
    return missing(v) ? std::string() : v.toText();
}

std::string GetShipyardCmdrName(ShipyardId shipyardID) {
    // The complex fleet's first commander with a rank and a seniority row; a Null part of the
    // signature leaves the yard's own.
    const auto numbers = rules<row::NumOrder>();
    for (const CommanderLine& c : rows::query<CommanderLine>(
             db(),
             "SELECT c.Seniority, ' ' || r.RankName || ' ' || c.Name || char(13) || char(10) || 'C.O. ' || y.ShipyardName AS rest,"
             " (r.RankName || c.Name || y.ShipyardName) IS NULL AS restNull"
             " FROM Shipyards y JOIN Fleet f ON f.FleetID = y.ComplexFleetID"
             " JOIN Commander c ON c.FleetID = f.FleetID AND c.DatagroupID = 0"
             " JOIN Ranks r ON r.RankID = c.RankID WHERE y.ShipyardID = ? ORDER BY c.CommanderID",
             {shipyardID})) {
        const row::NumOrder* n = numbers->find(c.Seniority);
        if (!n) continue;
        if (!c.restNull) return n->Full + c.rest;
        break;
    }
    if (db().scalar("SELECT COUNT(*) FROM Shipyards WHERE ShipyardID = ?", {shipyardID}).toLongOr(0) == 0) return {};
    return "C.O. " + GetShipyardName(shipyardID);
}

std::string GetShipyardStatus(ShipId shipID) {
    const Variant kind = db().scalar("SELECT TaskTypeID FROM ShipyardTask WHERE ShipID = ? ORDER BY TaskID LIMIT 1", {shipID});
    if (missing(kind)) return {};
    switch (kind.toLongOr(0)) {
        case kRepair: return " - under repair";
        case kAssemble:
        case kFastAssemble: return " - assembly underway";
        case kRefit: return " - refitting";
        case kReactivate: return " - reactivating";
        default: return {};
    }
}

int32_t GetShipyardLocation(ShipyardId shipyardID) {
    const Variant v = db().scalar(
        "SELECT f.SystemID FROM Shipyards y JOIN Fleet f ON f.FleetID = y.ComplexFleetID WHERE y.ShipyardID = ?", {shipyardID});
    return missing(v) ? 0 : v.toLongOr(0);
}

bool CheckForShipyardTask(ShipId shipID) {
    return db().scalar("SELECT EXISTS (SELECT 1 FROM ShipyardTask WHERE ShipID = ?)", {shipID}).toLongOr(0) != 0;
}

double GetHullCost(ShipClassId shipClassID, std::vector<std::string>* told) {
    const auto hulls = rules<row::HullType>();
    const row::HullType* hull =
        hullOf(*hulls, "SELECT d.HullTypeID FROM ShipClass c JOIN ShipDesign d ON d.ShipDesignID = c.DesignID WHERE c.ShipClassID = ?",
               shipClassID);
    if (!hull) {
        if (told) told->push_back(kNoHullType);
        return 0;
    }
    const float spaces = static_cast<float>(
        db().scalar("SELECT HullSpaces FROM ShipClass WHERE ShipClassID = ?", {shipClassID}).toDoubleOr(0));
    // Both are single-precision figures, multiplied and kept in single precision.
    return static_cast<double>(static_cast<float>(static_cast<float>(hull->HullCost) * spaces));
}

}  // namespace vt::shipyards
