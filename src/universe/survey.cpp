#include "universe/survey.h"

#include <cmath>
#include <stdexcept>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/errors.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/state.h"

namespace vt {

namespace {

const char* const kBoxNames[8] = {"Rough WP",        "Detailed WP",        "Primary Hab Worlds",
                                  "Primary Non-Hab", "Primary Ast Belts",  "Companion Hab Worlds",
                                  "Companion Non-Hab", "Companion Ast Belts"};

// Units of `worth` points each that cover `need` (a part of a unit is lost).
int64_t unitsFor(int64_t need, int64_t worth) { return (need - 1) / worth + 1; }

// One step of a spend: takes whole units from `pool` for `need`. True when the need was covered.
bool spend(int64_t& need, int32_t& pool, int64_t worth) {
    const int64_t units = unitsFor(need, worth);
    if (pool >= units) {
        pool = static_cast<int32_t>(pool - units);
        return true;
    }
    need -= worth * pool;
    pool = 0;
    return false;
}

}  // namespace

SurveyPools CalculateFleetSP(int32_t FleetID) {
    return trap("CalculateFleetSP", [&] {
        // Per ship: how many 442 it carries and whether it has 443, 24 and 51; then the pools.
        const char* sql =
            "select coalesce(sum(case when n442 > 0 then n442 else 0 end), 0), "
            "coalesce(sum(case when h442 = 0 and (h443 > 0 or (h24 > 0 and h51 > 0)) then 1 else 0 end), 0), "
            "coalesce(sum(case when h442 = 0 and h443 = 0 and h24 > 0 and h51 = 0 then 1 else 0 end), 0) from ("
            "select (select count(*) from ShipComponent c where c.ShipDesignID = k.DesignID and c.TechSystemID = 442) h442, "
            "(select sum(c.NumberOfSystems) from ShipComponent c where c.ShipDesignID = k.DesignID and c.TechSystemID = 442) n442, "
            "(select count(*) from ShipComponent c where c.ShipDesignID = k.DesignID and c.TechSystemID = 443) h443, "
            "(select count(*) from ShipComponent c where c.ShipDesignID = k.DesignID and c.TechSystemID = 24) h24, "
            "(select count(*) from ShipComponent c where c.ShipDesignID = k.DesignID and c.TechSystemID = 51) h51 "
            "from Ship s join ShipClass k on k.ShipClassID = s.ShipClassID "
            "where s.FleetID = ? and s.Destroyed = 0 and s.Transit = 0)";
        auto rs = dbVeltrane().openRecordset(sql, {Variant(static_cast<long>(FleetID))}, RecordsetType::Snapshot);
        SurveyPools p;
        if (!rs.eof()) {
            auto clamp32 = [](const Variant& v) {
                const double d = v.toDouble();
                if (d > 2147483647.0) throw std::runtime_error("Overflow");
                return static_cast<int32_t>(d);
            };
            p.SPUnits5 = clamp32(rs.field(0));
            p.SPUnits2 = clamp32(rs.field(1));
            p.SPUnits1 = clamp32(rs.field(2));
        }
        return p;
    });
}

int32_t CheckWPSurvey(int32_t Points, SurveyPools& pools) {
    if (Points >= kWarpSurveyThreshold) return kWarpSurveyThreshold;
    int64_t need = int64_t{kWarpSurveyThreshold} - Points;
    if (spend(need, pools.SPUnits5, 5)) return kWarpSurveyThreshold;
    if (spend(need, pools.SPUnits2, 2)) return kWarpSurveyThreshold;
    if (spend(need, pools.SPUnits1, 1)) return kWarpSurveyThreshold;
    return static_cast<int32_t>(kWarpSurveyThreshold - need);
}

int32_t CheckSBSurvey(int32_t Points, SurveyPools& pools) {
    if (Points >= kBodySurveyThreshold) return kBodySurveyThreshold;
    int64_t need = int64_t{kBodySurveyThreshold} - Points;
    if (spend(need, pools.SPUnits1, 1)) return kBodySurveyThreshold;
    if (spend(need, pools.SPUnits2, 1)) return kBodySurveyThreshold;
    if (spend(need, pools.SPUnits5, 2)) return kBodySurveyThreshold;
    return static_cast<int32_t>(kBodySurveyThreshold - need);
}

int WPSurveyComplete(int16_t MaxType, int32_t SystemID, int32_t RaceID) {
    return trap("WPSurveyComplete", [&] {
        Database& db = dbVeltrane();
        const Params p{Variant(static_cast<long>(RaceID)), Variant(static_cast<long>(SystemID)),
                       Variant(static_cast<long>(MaxType))};
        db.execute("update RaceWPSurvey set Charted = 1 where RaceID = ?1 and WarpPointID in "
                   "(select WarpPointID from WarpPoint where SystemID = ?2 and WarpPointType < ?3)",
                   p);
        return static_cast<int>(
            db.scalar("select count(*) from WarpPoint w where w.SystemID = ?2 and w.WarpPointType < ?3 and not exists "
                      "(select 1 from RaceWPSurvey r where r.RaceID = ?1 and r.WarpPointID = w.WarpPointID)",
                      p)
                .toLongOr(0));
    });
}

bool ReadSystemSurvey(int32_t RaceID, int32_t SystemID, SystemSurveyRecord& out) {
    return trap("ReadSystemSurvey", [&] {
        std::string cols;
        for (const char* c : kSurveyColumns) cols += std::string(c) + ", ";
        auto rs = dbVeltrane().openRecordset("select " + cols + "LastSaved from RaceSysSurvey where RaceID = ? and SystemID = ?",
                                             {Variant(static_cast<long>(RaceID)), Variant(static_cast<long>(SystemID))},
                                             RecordsetType::Snapshot);
        if (rs.eof()) return false;
        for (size_t i = 0; i < kSurveyColumns.size(); ++i) out.points[i] = rs.field(static_cast<int>(i)).toLongOr(0);
        out.LastSaved = rs["LastSaved"].toLongOr(0);
        return true;
    });
}

std::string CheckSurveyEntry(const SurveyEntry& entry, std::array<int32_t, 8>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const int32_t limit = surveyThreshold(i);
        const auto v = readNumberBox(entry.text[i], NumberField{kBoxNames[i], 0, static_cast<double>(limit), true});
        if (!v) return std::string("Please enter a whole number from 0 to ") + NumberText(limit) + " for " + kBoxNames[i];
        values[i] = static_cast<int32_t>(*v);
    }
    return {};
}

bool surveyChangeCleared() {
    if (logon().bSM || game().bPlayerUpdate || askSpaceMasterPassword()) return true;
    dialogs().message("You are not cleared to change Survey Information - Sorry");
    return false;
}

SurveySave SaveSystemSurvey(int32_t RaceID, int32_t SystemID, const SurveyEntry& entry) {
    return trap("cmdSave", [&] {
        std::array<int32_t, 8> values{};
        if (std::string msg = CheckSurveyEntry(entry, values); !msg.empty()) {
            dialogs().message(msg);
            return SurveySave::BadEntry;
        }
        SystemSurveyRecord before;
        if (!ReadSystemSurvey(RaceID, SystemID, before)) {
            dialogs().message("ERROR: No RaceSysSurvey record");
            return SurveySave::NoRecord;
        }
        if (!surveyChangeCleared()) return SurveySave::Refused;
        std::string sets;
        Params p;
        for (size_t i = 0; i < values.size(); ++i) {
            sets += std::string(kSurveyColumns[i]) + " = ?, ";
            p.push_back(Variant(static_cast<long>(values[i])));
        }
        p.push_back(Variant(static_cast<long>(game().nGameTurn)));
        p.push_back(Variant(static_cast<long>(RaceID)));
        p.push_back(Variant(static_cast<long>(SystemID)));
        dbVeltrane().execute("update RaceSysSurvey set " + sets + "LastSaved = ? where RaceID = ? and SystemID = ?", p);
        if (values[1] == kWarpSurveyThreshold && before.points[1] != kWarpSurveyThreshold)
            WPSurveyComplete(kDetailedChartLimit, SystemID, RaceID);
        else if (values[0] == kWarpSurveyThreshold && before.points[0] != kWarpSurveyThreshold)
            WPSurveyComplete(kRoughChartLimit, SystemID, RaceID);
        return SurveySave::Saved;
    });
}

bool mayChangeSurveyInformation() {
    if (logon().bSM || game().bPlayerUpdate || askSpaceMasterPassword()) return true;
    dialogs().message("You are not cleared to change Survey Information - Sorry");
    return false;
}

}  // namespace vt
