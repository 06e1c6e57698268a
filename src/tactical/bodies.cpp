#include "tactical/bodies.h"

#include <cmath>

#include "core/db/rows.h"
#include "core/errors.h"
#include "core/lookups.h"
#include "core/messages.h"
#include "core/names.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "row/EnvValue.h"
#include "row/Moon.h"
#include "row/Planet.h"
#include "row/RaceWPSurvey.h"
#include "row/Star.h"
#include "row/WarpPoint.h"
#include "tactical/geometry.h"

namespace vt::tactical {

namespace {

using vt::shorthand::db;

struct Look {
    int32_t size = 0;
    int32_t colour = 0;
};

// Stars by type; an unknown type is drawn as a plain white star of middling size.
Look starLook(int32_t type) {
    switch (type) {
    case 1: return {20000, rgb(135, 206, 255)};
    case 2: return {4000, rgb(255, 255, 240)};
    case 3: return {2500, rgb(255, 255, 0)};
    case 4: return {2000, rgb(255, 165, 0)};
    case 5: return {1500, rgb(255, 69, 0)};
    case 6: return {250, rgb(205, 0, 0)};
    case 7: return {25, rgb(255, 250, 250)};
    case 8: return {20000, rgb(255, 48, 48)};
    default: return {2500, rgb(255, 255, 255)};
    }
}

// Planets by type code; most take their environment's colour. An unknown code is drawn like a
// small world in its environment's colour.
Look planetLook(const std::string& type, int32_t envColour) {
    if (type == "O1") return {10, envColour};
    if (type == "O2") return {15, envColour};
    if (type == "T") return {22, rgb(0, 0, 255)};
    if (type == "ST") return {30, rgb(0, 119, 255)};
    if (type == "V") return {20, envColour};
    if (type == "G") return {200, envColour};
    if (type == "I") return {100, envColour};
    return {20, envColour};
}

Look moonLook(const std::string& type) {
    if (type == "O1") return {5, rgb(170, 0, 170)};
    if (type == "O2") return {8, rgb(80, 80, 80)};
    return {5, rgb(80, 80, 80)};  // "Ast" and any unknown type
}

// A moon's place about its planet by its clock position 1 to 6 (60 degrees apart from north);
// any other position puts it on the planet.
void moonOffset(double d, int32_t radian, double& x, double& y) {
    const double a = 60 * kPi / 180, s = std::sin(a), c = std::cos(a);
    switch (radian) {
    case 1: x = 0, y = -d; break;
    case 2: x = d * s, y = -d * c; break;
    case 3: x = d * s, y = d * c; break;
    case 4: x = 0, y = d; break;
    case 5: x = -d * s, y = d * c; break;
    case 6: x = -d * s, y = -d * c; break;
    default: x = 0, y = 0; break;
    }
}

// A clock-position offset that is (0, 0) for a position outside 1 to 12.
void radianOffset(int32_t distance, int32_t radian, double& x, double& y) {
    x = 0, y = 0;
    GetOffsetFromRadian(distance, radian, x, y);
}

int32_t levelOfTech(int32_t tech) {
    if (tech >= 1 && tech <= 100) return 3;
    if (tech == 0) return 2;
    if (tech == -1) return 1;
    return 0;
}

std::string wholeText(double v) { return NumberText(v); }

}  // namespace

int32_t sensorLevelOfTech(int32_t techLevel) {
    switch (techLevel) {
    case -2: return 0;
    case -1: return 1;
    case 0: return 2;
    default: return 3;
    }
}

int32_t RaceSensorList::level(RaceId raceID) const {
    for (const auto& e : entries)
        if (e.RaceID == raceID) return e.SensorType;
    return 0;
}

int32_t SystemBodies::CheckSensorType(RaceId raceID, RaceId raceID2, RaceId viewRaceID) {
    return trap("CheckSensorType", [&] {
        int32_t level = 0;
        if (raceID.value() > 0 && (raceID == viewRaceID || CheckRelationshipFriendly(viewRaceID, raceID)))
            level = levelOfTech(GetRaceTechLevel(raceID));
        if (raceID2.value() > 0 && level < 3 && (raceID2 == viewRaceID || CheckRelationshipFriendly(viewRaceID, raceID2))) {
            const int32_t l2 = levelOfTech(GetRaceTechLevel(raceID2));
            if (l2 > 1 || (l2 == 1 && level == 0)) level = std::max(level, l2);
        }
        return level;
    });
}

void SystemBodies::SetupSystem(SystemId systemID, RaceId viewRaceID) {
    trap("SetupSystem", [&] {
        clear();
        const std::string systemName = GetSystemName(viewRaceID, systemID);
        auto env = rules<row::EnvValue>();
        for (const row::Star& star : rows::select<row::Star>(db(), "WHERE SystemID = ?", {systemID})) {
            const Look look = starLook(star.StarTypeID.value());
            double sx = 0, sy = 0;
            std::string name = systemName;
            if (star.CompanionDist > 0) {
                radianOffset(roundEven(star.CompanionDist * 60000), star.CompanionRad, sx, sy);
                name += "-B";
            } else
                name += "-A";
            Add({body::Star, look.size, sx, sy, {}, name, look.colour, 0, {}, {}, 0, {}, {}},
                "S" + std::to_string(star.StarID.value()));
            for (const row::Planet& p :
                 rows::select<row::Planet>(db(), "WHERE StarID = ? ORDER BY Distance", {star.StarID})) {
                const row::EnvValue* e = env->find(p.EnvValueID);
                if (!e) continue;
                const int32_t distance = roundEven(p.Distance * 60000);
                if (p.Type == "Ast") {
                    // The belt is its asteroids, spread over sectors of the belt.
                    const int32_t sectors = 6 * (static_cast<int32_t>(std::floor((p.Distance - 1) / 12)) + 1);
                    const float step = 360.0f / static_cast<float>(sectors), spread = step / 5;
                    int32_t lastRadian = 0, j = 0;
                    for (const row::Moon& a : rows::select<row::Moon>(db(), "WHERE PlanetID = ? ORDER BY Radian, MoonID",
                                                                      {p.PlanetID})) {
                        const int32_t radian = roundEven(a.Radian);
                        j = radian == lastRadian ? j + 1 : 1;
                        lastRadian = radian;
                        float angle = static_cast<float>(radian - 1) * step;
                        if (j == 2) angle += spread;
                        else if (j == 3) angle -= spread;
                        else if (j == 4) angle += 2 * spread;
                        else if (j == 5) angle -= 2 * spread;
                        if (angle < 0) angle += 360;
                        if (angle > 359) angle -= 360;
                        int32_t ox = 0, oy = 0;
                        GetOffsetFromCourse(distance, static_cast<int32_t>(std::floor(angle)), ox, oy);
                        const int32_t level = a.RaceID.value() > 0 || a.RaceID2 > 0
                                                  ? CheckSensorType(a.RaceID, RaceId(a.RaceID2), viewRaceID)
                                                  : 0;
                        Add({body::Asteroid, 5, sx + ox, sy + oy, {},
                             "Asteroid " + wholeText(a.Radian) + "-" + std::to_string(j), rgb(80, 80, 80), level, {}, {},
                             0, {}, {}},
                            "M" + std::to_string(a.MoonID.value()));
                    }
                    continue;
                }
                double ox = 0, oy = 0;
                radianOffset(distance, roundEven(p.Radian), ox, oy);
                const double px = sx + ox, py = sy + oy;
                const Look pl = planetLook(p.Type, e->Colour);
                const int32_t level = p.RaceID.value() > 0 || p.RaceID2 > 0
                                          ? CheckSensorType(p.RaceID, RaceId(p.RaceID2), viewRaceID)
                                          : 0;
                Add({body::Planet, pl.size, px, py, {}, GetBodyName(viewRaceID, p.PlanetID.value(), false), pl.colour,
                     level, {}, {}, 0, {}, {}},
                    "P" + std::to_string(p.PlanetID.value()));
                for (const row::Moon& m : rows::select<row::Moon>(db(), "WHERE PlanetID = ?", {p.PlanetID})) {
                    double mx = 0, my = 0;
                    moonOffset(roundEven(m.Distance * 250), roundEven(m.Radian), mx, my);
                    const Look ml = moonLook(m.Type);
                    const int32_t mlevel = m.RaceID.value() > 0 || m.RaceID2 > 0
                                               ? CheckSensorType(m.RaceID, RaceId(m.RaceID2), viewRaceID)
                                               : 0;
                    Add({body::Moon, ml.size, px + mx, py + my, {}, GetBodyName(viewRaceID, m.MoonID.value(), true),
                         ml.colour, mlevel, {}, {}, 0, {}, {}},
                        "M" + std::to_string(m.MoonID.value()));
                }
            }
        }
        int n = 0;
        for (const row::WarpPoint& w : rows::select<row::WarpPoint>(
                 db(),
                 "WHERE SystemID = ? AND WarpPointID IN (SELECT WarpPointID FROM RaceWPSurvey WHERE RaceID = ? AND "
                 "Charted = 1) ORDER BY Distance",
                 {systemID, viewRaceID})) {
            ++n;
            std::string name = "WP " + std::to_string(n) + ": ";
            const SystemId far = w.WPLink > 0 ? GetSysIDFromWPID(WarpPointId(w.WPLink)) : SystemId();
            name += far.real() ? GetSystemName(viewRaceID, far) : "Unexplored";
            double x = 0, y = 0;
            radianOffset(roundEven(w.Distance * 60000 * 12), roundEven(w.Radian), x, y);
            Add({body::WarpPoint, 125, x, y, SystemId(w.WPLink), name, rgb(255, 0, 255), 0, {}, {}, 0, {}, {}},
                "W" + std::to_string(w.WarpPointID.value()));
        }
    });
}

void SystemBodies::SetupSensorSystem(const RaceSensorList& races, int32_t& count) {
    trap("SetupSensorSystem", [&] {
        clear();
        bool populated = false;
        for (const row::Star& star : rows::select<row::Star>(db(), "WHERE SystemID = ?", {SystemID})) {
            double ox = 0, oy = 0;
            if (star.CompanionDist > 0) radianOffset(roundEven(star.CompanionDist * 60000), star.CompanionRad, ox, oy);
            for (const row::Planet& p : rows::select<row::Planet>(db(), "WHERE StarID = ?", {star.StarID})) {
                const bool belt = p.Type == "Ast";
                double x = 0, y = 0;
                if (!belt) radianOffset(roundEven(p.Distance * 60000), roundEven(p.Radian), x, y);
                x += ox, y += oy;
                int32_t level = 0, pop = 0;
                if (p.RaceID.value() > 0) {
                    level = races.level(p.RaceID);
                    pop = roundEven(p.Population);
                    populated = true;
                }
                Add({belt ? body::Asteroid : body::Planet, 0, x, y, {}, "P", 0, level, p.RaceID, RaceId(p.RaceID2), pop,
                     p.PlanetID, {}},
                    std::to_string(p.PlanetID.value()) + "P");
                ++count;
                if (belt) continue;
                for (const row::Moon& m : rows::select<row::Moon>(db(), "WHERE PlanetID = ?", {p.PlanetID})) {
                    double mx = 0, my = 0;
                    moonOffset(roundEven(m.Distance * 250), roundEven(m.Radian), mx, my);
                    int32_t mlevel = 0, mpop = 0;
                    if (m.RaceID.value() > 0) {
                        mlevel = races.level(m.RaceID);
                        mpop = roundEven(m.Population);
                        populated = true;
                    }
                    Add({body::Moon, 0, x + mx, y + my, {}, "M", 0, mlevel, m.RaceID, RaceId(m.RaceID2), mpop,
                         {}, m.MoonID},
                        std::to_string(m.MoonID.value()) + "M");
                    ++count;
                }
            }
        }
        if (populated) Populated = true;
        SensorBuoyLocations = std::make_unique<SystemItems>();
        SensorBuoyLocations->LoadSensorBuoys(SystemID, true);
        if (SensorBuoyLocations->count() < 1) return;
        count += static_cast<int32_t>(SensorBuoyLocations->count());
        SensorBuoys = true;
    });
}

int32_t SystemBodies::GiveSensorStatus(double X, double Y) const {
    int32_t best = 0;
    for (const SystemBody& b : *this) {
        if (b.SensorType <= 1) continue;
        best = std::max(best, contactQuality(b.SensorType, roundEven(b.Xcor), roundEven(b.Ycor), roundEven(X), roundEven(Y)));
        if (best == 4) return 4;
    }
    return best;
}

void SystemBodies::GiveSystemSensorStatus(MapGroupId groupID, RaceId groupRace, double X, double Y,
                                          const ContactLists& lists) const {
    for (const SystemBody& b : *this) {
        if (b.RaceID == groupRace || b.SensorType <= 1) continue;
        const int32_t q = contactQuality(b.SensorType, roundEven(b.Xcor), roundEven(b.Ycor), roundEven(X), roundEven(Y));
        if (q <= 0) continue;
        // A body whose race has no side on the map reports nothing.
        if (RaceContacts* list = lists ? lists(b.RaceID) : nullptr)
            list->Add({SystemID, b.BodyType, b.PlanetID, b.MoonID, {}, groupID, groupRace, q, b.Xcor, b.Ycor});
    }
    if (SensorBuoyLocations && SensorBuoyLocations->count() > 0)
        SensorBuoyLocations->GiveAllSysSensorStatus(roundEven(X), roundEven(Y), groupRace, groupID, lists);
}

std::string SystemBodies::ReturnProximity(double X, double Y, bool destination) const {
    double nearest = 1e9, nx = 0, ny = 0;
    std::string name;
    for (const SystemBody& b : *this) {
        const double e = GetRange(X, Y, b.Xcor, b.Ycor);
        if (e < nearest) nearest = e, name = b.BodyName, nx = b.Xcor, ny = b.Ycor;
    }
    return GetBearingText(X - nx, Y - ny, name, destination);
}

std::vector<std::pair<std::string, int32_t>> SystemBodies::DisplayBodies() const {
    std::vector<std::pair<std::string, int32_t>> out;
    int32_t i = 0;
    for (const SystemBody& b : *this) out.emplace_back(b.BodyName, ++i);
    return out;
}

void SystemBodies::DisplayBodyIcons(MapPainter& p, const MapView& v) const {
    for (const SystemBody& b : *this) {
        static constexpr int32_t minimum[] = {0, 80, 50, 50, 100, 125};
        int32_t r = roundEven(b.BodySize / v.zoom);
        if (b.BodyType >= 1 && b.BodyType <= 5) r = std::max(r, minimum[b.BodyType]);
        const int32_t x = v.sx(b.Xcor), y = v.sy(b.Ycor);
        if (b.SensorType > 1 && v.sensorRings)
            p.circle(x, y, roundEven((b.SensorType == 3 ? 4320000 : 2160000) / v.zoom), rgb(0, 0, 255), false, 0, 1);
        if (b.BodyType == body::Moon && v.zoom >= 10) continue;
        if (b.BodyType == body::WarpPoint) {
            p.circle(x, y, r, b.Colour, false, 0, 2);
            p.circle(x, y, 20, b.Colour, true, b.Colour, 1);
        } else
            p.circle(x, y, r, b.Colour, true, b.Colour, 1);
        if (v.bodyNames && !(b.BodyType == body::Asteroid && v.zoom >= 90)) p.text(x - 200, y - 350, b.BodyName, rgb(255, 255, 255));
    }
}

int32_t MapView::sx(double x) const { return roundEven((viewX + x) / zoom + roundEven(width / 2.0)); }
int32_t MapView::sy(double y) const { return roundEven((viewY + y) / zoom + roundEven(height / 2.0)); }

}  // namespace vt::tactical
