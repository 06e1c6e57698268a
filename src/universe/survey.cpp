#include "universe/survey.h"

#include <initializer_list>
#include <utility>

#include <cmath>
#include <stdexcept>

#include "core/action.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/gamesettings.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/rules/kinds.h"
#include "row/RaceSysSurvey.h"

namespace vt {

namespace {

std::string surveyBoxRefusal(size_t i) {
    return std::string("Please enter a whole number from 0 to ") + NumberText(surveyThreshold(i)) + " for " + kSurveyBoxNames[i];
}

// The survey columns of RaceSysSurvey, in the order of kSurveyColumns.
constexpr std::array<int32_t row::RaceSysSurvey::*, 8> kSurveyPoints = {
    &row::RaceSysSurvey::RoughPoints, &row::RaceSysSurvey::DetailedPoints, &row::RaceSysSurvey::HWPoints,
    &row::RaceSysSurvey::NHWPoints,   &row::RaceSysSurvey::AstPoints,      &row::RaceSysSurvey::CHWPoints,
    &row::RaceSysSurvey::CNHWPoints,  &row::RaceSysSurvey::CAstPoints};

// A fleet's survey pools as the select sums them.
struct FleetPools {
    double units5{}, units2{}, units1{};
    VT_COLUMNS(FleetPools, units5, units2, units1)
};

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

SurveyPools CalculateFleetSP(FleetId FleetID) {
    return trap("CalculateFleetSP", [&] {
        // Per ship: how many survey arrays it carries and whether it has a laboratory, a survey
        // sensor and a long range sensor; then the pools.
        const char* sql =
            "select coalesce(sum(case when nArray > 0 then nArray else 0 end), 0) as units5, "
            "coalesce(sum(case when hArray = 0 and (hLab > 0 or (hSensor > 0 and hLong > 0)) then 1 else 0 end), 0) as units2, "
            "coalesce(sum(case when hArray = 0 and hLab = 0 and hSensor > 0 and hLong = 0 then 1 else 0 end), 0) as units1 "
            "from (select (select count(*) from ShipComponent c where c.ShipDesignID = k.DesignID and c.TechSystemID = ?2) hArray, "
            "(select sum(c.NumberOfSystems) from ShipComponent c where c.ShipDesignID = k.DesignID and c.TechSystemID = ?2) nArray, "
            "(select count(*) from ShipComponent c where c.ShipDesignID = k.DesignID and c.TechSystemID = ?3) hLab, "
            "(select count(*) from ShipComponent c where c.ShipDesignID = k.DesignID and c.TechSystemID = ?4) hSensor, "
            "(select count(*) from ShipComponent c where c.ShipDesignID = k.DesignID and c.TechSystemID = ?5) hLong "
            "from Ship s join ShipClass k on k.ShipClassID = s.ShipClassID "
            "where s.FleetID = ?1 and s.Destroyed = 0 and s.Transit = 0)";
        SurveyPools p;
        if (const auto pools = rows::queryFirst<FleetPools>(
                dbVeltrane(), sql,
                {FleetId(FleetID), techId(SurveyTech::SurveyArray), techId(SurveyTech::SurveyLaboratory),
                 techId(SurveyTech::SurveySensor), techId(SurveyTech::LongRangeSensor)})) {
            auto clamp32 = [](double d) {
                if (d > 2147483647.0) throw std::runtime_error("Overflow");
                return static_cast<int32_t>(d);
            };
            p.SPUnits5 = clamp32(pools->units5);
            p.SPUnits2 = clamp32(pools->units2);
            p.SPUnits1 = clamp32(pools->units1);
        }
        return p;
    });
}

namespace {

// The survey's points raised towards `threshold` from the pools in the order given, a unit of
// each worth its figure; where the survey stands after.
int32_t surveyToward(int32_t threshold, int32_t Points, std::initializer_list<std::pair<int32_t*, int64_t>> draws) {
    if (Points >= threshold) return threshold;
    int64_t need = int64_t{threshold} - Points;
    for (const auto& [pool, worth] : draws)
        if (spend(need, *pool, worth)) return threshold;
    return static_cast<int32_t>(threshold - need);
}

}  // namespace

int32_t CheckWPSurvey(int32_t Points, SurveyPools& pools) {
    return surveyToward(kWarpSurveyThreshold, Points, {{&pools.SPUnits5, 5}, {&pools.SPUnits2, 2}, {&pools.SPUnits1, 1}});
}

int32_t CheckSBSurvey(int32_t Points, SurveyPools& pools) {
    return surveyToward(kBodySurveyThreshold, Points, {{&pools.SPUnits1, 1}, {&pools.SPUnits2, 1}, {&pools.SPUnits5, 2}});
}

int WPSurveyComplete(int16_t MaxType, SystemId SystemID, RaceId RaceID) {
    return trap("WPSurveyComplete", [&] {
        Database& db = dbVeltrane();
        const Params p{RaceId(RaceID), SystemId(SystemID), Variant(MaxType)};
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

bool ReadSystemSurvey(RaceId RaceID, SystemId SystemID, SystemSurveyRecord& out) {
    return trap("ReadSystemSurvey", [&] {
        const auto survey = rows::find<row::RaceSysSurvey>(dbVeltrane(), RaceId(RaceID), SystemId(SystemID));
        if (!survey) return false;
        for (size_t i = 0; i < kSurveyPoints.size(); ++i) out.points[i] = (*survey).*kSurveyPoints[i];
        out.LastSaved = survey->LastSaved;
        return true;
    });
}

std::string CheckSurveyEntry(const SurveyEntry& entry, std::array<int32_t, 8>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const int32_t limit = surveyThreshold(i);
        const auto v = readNumberBox(entry.text[i], NumberField{kSurveyBoxNames[i], 0, static_cast<double>(limit), true});
        if (!v) return surveyBoxRefusal(i);
        values[i] = static_cast<int32_t>(*v);
    }
    return {};
}

bool ReadSystemSurvey(const RaceAccess& access, RaceId RaceID, SystemId SystemID, SystemSurveyRecord& out) {
    access.require(RaceID);
    return ReadSystemSurvey(RaceID, SystemID, out);
}

bool surveyNeedsSpaceMaster(const RaceAccess& access) { return !access.spaceMaster() && !game().bPlayerUpdate; }

std::string surveyChangeRefusal(const RaceAccess& access) {
    if (access.spaceMaster() || (access.live() && game().bPlayerUpdate)) return {};
    return kSurveyNotCleared;
}



CommandRefusal SaveSystemSurvey::check() const {
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i] < 0 || points[i] > surveyThreshold(i))
            return surveyBoxRefusal(i);
    if (!rows::find<row::RaceSysSurvey>(dbVeltrane(), raceID, systemID)) return std::string(kNoSurveyRecordToSave);
    if (std::string no = surveyChangeRefusal(access); !no.empty()) return no;
    return std::nullopt;
}

void SaveSystemSurvey::apply() {
    SystemSurveyRecord before;
    ReadSystemSurvey(raceID, systemID, before);
    row::RaceSysSurvey saved;
    saved.RaceID = raceID;
    saved.SystemID = systemID;
    for (size_t i = 0; i < points.size(); ++i) saved.*kSurveyPoints[i] = points[i];
    saved.LastSaved = static_cast<int32_t>(game().nGameTurn);
    using S = row::RaceSysSurvey;
    rows::update(dbVeltrane(), saved, &S::RoughPoints, &S::DetailedPoints, &S::HWPoints, &S::NHWPoints, &S::AstPoints, &S::CHWPoints,
                 &S::CNHWPoints, &S::CAstPoints, &S::LastSaved);
    if (points[1] == kWarpSurveyThreshold && before.points[1] != kWarpSurveyThreshold)
        WPSurveyComplete(kDetailedChartLimit, systemID, raceID);
    else if (points[0] == kWarpSurveyThreshold && before.points[0] != kWarpSurveyThreshold)
        WPSurveyComplete(kRoughChartLimit, systemID, raceID);
}

}  // namespace vt
