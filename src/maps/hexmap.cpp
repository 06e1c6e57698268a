#include "maps/hexmap.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "row/DSBPosition.h"
#include "row/Moon.h"
#include "row/Planet.h"
#include "row/PlanetName.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/RaceWPSurvey.h"
#include "row/Star.h"
#include "row/StarType.h"
#include "row/WarpPoint.h"
#include "row/WarpPointType.h"
#include "row/rules.h"

namespace vt::hexmap {

using shorthand::db;

namespace {

// Halves go to the even neighbour.
double whole(double v) { return std::nearbyint(v); }
// Both operands rounded, the quotient's fraction dropped.
int32_t wholeDiv(double a, double b) {
    const double d = whole(b);
    if (d == 0) return 0;
    return static_cast<int32_t>(std::trunc(whole(a) / d));
}
bool odd(int v) { return v % 2 != 0; }

}  // namespace

Hex hexOfWidth(double width) { return Hex{width, width * 0.75, width / 36 * 32}; }

std::optional<Hex> zoomed(const Hex& hex, bool in) {
    const double w = hex.W * (in ? 1.5 : 0.67);
    if (w < kMinHexWidth || w > kMaxHexWidth) return std::nullopt;
    return hexOfWidth(w);
}

HexOutline hexOutline(double x, double y, const Hex& hex) {
    const double a = whole(x + hex.W / 4), b = whole(x + 0.75 * hex.W), c = whole(x + hex.W);
    const double d = whole(y + hex.H / 2), e = whole(y + hex.H);
    return HexOutline{{{a, y}, {b, y}, {c, d}, {b, e}, {a, e}, {x, d}}, e};
}

std::vector<HexOutline> grid(double outerWidth, double outerHeight, const Hex& hex) {
    std::vector<HexOutline> out;
    if (whole(hex.W * 0.75) <= 0 || whole(hex.H) <= 0) return out;  // no progress
    const double raised = whole(-hex.H / 2);
    double x = 0, top = 0;
    while (outerWidth > x) {
        for (double y = top; outerHeight > y;) {
            out.push_back(hexOutline(x, y, hex));
            y = out.back().next;
        }
        x = whole(x + hex.W * 0.75);
        top = top == 0 ? raised : 0;
    }
    return out;
}

Origin mapOrigin(double outerWidth, double outerHeight, const Hex& hex, int scrollColumns, int scrollRows) {
    Origin o;
    o.column = wholeDiv(outerWidth * 0.75, hex.W) - 1 + scrollColumns;
    o.row = static_cast<int32_t>(whole(wholeDiv(outerHeight, hex.H) / 2.0 - 1 + scrollRows));
    o.top = static_cast<int32_t>(whole(o.row * hex.H + (odd(o.column) ? 0.675 : 0.175) * hex.H));
    o.left = static_cast<int32_t>(whole(o.column * hex.S + 0.2 * hex.W));
    return o;
}

std::optional<Point> clockPlace(int radian, int distance, double left, double top, const Hex& hex) {
    const double D = distance, S = hex.S, H = hex.H;
    const double up = whole((D + 0.1) / 2), down = whole((D - 0.1) / 2);
    const bool isOdd = odd(distance);
    // Between the straight directions the step count is held in single precision.
    const auto steps = [&](bool less) {
        float t = 0.75f * static_cast<float>(distance);
        if (isOdd) t += less ? -0.25f : 0.25f;
        return static_cast<double>(t);
    };
    switch (radian) {
        case 1: return Point{left, top - D * H};
        case 2: return Point{left + up * S, top - steps(true) * H};
        case 3: return Point{left + D * S, top - D * H / 2};
        case 4: return Point{left + D * S, isOdd ? top + H / 2 : top};
        case 5: return Point{left + D * S, top + D * H / 2};
        case 6: return Point{left + down * S, top + steps(false) * H};
        case 7: return Point{left, top + D * H};
        case 8: return Point{left - up * S, top + steps(true) * H};
        case 9: return Point{left - D * S, top + D * H / 2};
        case 10: return Point{left - D * S, isOdd ? top + H / 2 : top};
        case 11: return Point{left - D * S, top - D * H / 2};
        case 12: return Point{left - down * S, top - steps(false) * H};
        default: return std::nullopt;
    }
}

int hexDistance(double distance) { return wholeDiv(distance - 1, 12) + 1; }

BeltRing beltRing(int distance, double starLeft, double starTop, const Hex& hex) {
    BeltRing ring;
    ring.icon = {starLeft, starTop - distance * hex.H};
    if (distance <= 0) return ring;
    double x = whole(starLeft), y = whole(ring.icon.y);
    struct Leg {
        double dx, dy;
        int steps;
    };
    const Leg legs[] = {{hex.S, hex.H / 2, distance},  {0, hex.H, distance},           {-hex.S, hex.H / 2, distance},
                        {-hex.S, -hex.H / 2, distance}, {0, -hex.H, distance},         {hex.S, -hex.H / 2, distance - 1}};
    ring.pictures.reserve(static_cast<std::size_t>(6 * distance - 1));
    for (const Leg& l : legs)
        for (int i = 0; i < l.steps; ++i) {
            x = whole(x + l.dx);
            y = whole(y + l.dy);
            ring.pictures.push_back({x, y});
        }
    return ring;
}

Point buoyPlace(int32_t xcor, int32_t ycor, double originLeft, double originTop, const Hex& hex) {
    return {xcor * hex.S + originLeft, hex.H / 2 * ycor + originTop};
}

HexPos buoyHex(double x, double y, double originLeft, double originTop, const Hex& hex) {
    return {static_cast<int32_t>(std::floor((x - originLeft) / hex.S)),
            static_cast<int32_t>(std::floor((y - originTop) / (hex.H / 2)))};
}

}  // namespace vt::hexmap

namespace vt::hexmap {

namespace {

StarIcon starIcon(const row::Star& s, bool companion) {
    StarIcon icon;
    const auto types = rules<row::StarType>();
    const row::StarType* type = types->find(s.StarTypeID);
    if (!type) return icon;  // a star of no known type is left off, as its join would
    icon.present = true;
    icon.pictureStem = type->Picture;
    icon.picture = type->Picture + ".bmp";
    icon.tip = companion ? type->StarTypeName + " Companion: Distance " + NumberText(s.CompanionDist) + "  Radian " +
                               std::to_string(s.CompanionRad)
                         : type->StarTypeName;
    return icon;
}

std::vector<Body> bodiesOf(StarId star, RaceId raceID, bool withPopulation) {
    Database& d = db();
    std::vector<Body> out;
    const auto planets = rows::select<row::Planet>(d, "WHERE StarID = ? ORDER BY Type DESC, PlanetID", {Variant(star.value())});
    if (planets.empty()) return out;
    std::unordered_map<int32_t, std::string> names;
    for (const auto& n : rows::select<row::PlanetName>(
             d, "WHERE RaceID = ? AND PlanetID IN (SELECT PlanetID FROM Planet WHERE StarID = ?)",
             {Variant(raceID), Variant(star.value())}))
        names.emplace(n.PlanetID.value(), n.PlanetName_);
    std::unordered_set<int32_t> peopledMoons;
    for (const auto& m : rows::select<row::Moon>(
             d, "WHERE PlanetID IN (SELECT PlanetID FROM Planet WHERE StarID = ?) AND (Population > 0 OR Population2 > 0)",
             {Variant(star.value())}))
        peopledMoons.insert(m.PlanetID.value());
    for (const auto& p : planets) {
        Body b;
        b.PlanetID = p.PlanetID;
        b.Type = p.Type;
        b.picture = p.Type + std::to_string(p.Picture) + ".bmp";
        const auto named = names.find(b.PlanetID.value());
        const std::string& name = named != names.end() ? named->second : p.Name;
        b.tip = name + ": Type " + p.Type + "  Distance " + NumberText(p.Distance) + "  Radian " + NumberText(p.Radian);
        if (withPopulation) b.tip += "   Population " + NumberText(p.Population);
        b.HexDistance = hexDistance(p.Distance);
        b.Radian = static_cast<int>(whole(p.Radian));
        b.Populated = p.Population != 0 || p.Population2 != 0 || peopledMoons.count(b.PlanetID.value()) > 0;
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace

HexSystem loadHexSystem(RaceId raceID, SystemId systemID) {
    Database& d = db();
    HexSystem sys;
    const Params system{Variant(systemID)};
    // A star whose type is unknown stands for no star, as a join with its type would drop it.
    const auto known = [](const row::Star& s) { return rules<row::StarType>()->find(s.StarTypeID) != nullptr; };
    for (const auto& s : rows::select<row::Star>(d, "WHERE SystemID = ? AND CompanionDist = 0 ORDER BY StarID", system))
        if (known(s)) {
            sys.primary = starIcon(s, false);
            sys.primaryBodies = bodiesOf(s.StarID, raceID, true);
            break;
        }

    const auto wpTypes = rules<row::WarpPointType>();
    for (const auto& [w, r] : rows::join<row::WarpPoint, row::RaceWPSurvey>(
             d, "WarpPoint JOIN RaceWPSurvey ON RaceWPSurvey.WarpPointID = WarpPoint.WarpPointID WHERE "
                "WarpPoint.SystemID = ? AND RaceWPSurvey.RaceID = ? AND RaceWPSurvey.Charted = 1 ORDER BY "
                "WarpPoint.WarpPointID",
             {Variant(systemID), Variant(raceID)})) {
        if (!wpTypes->find(w.WarpPointType)) continue;
        WarpIcon icon;
        icon.WarpPointID = w.WarpPointID;
        icon.tip = "Type: " + std::to_string(w.WarpPointType) + "    Distance " + NumberText(w.Distance) + "  Radian " +
                   NumberText(w.Radian);
        if (r.Explored == 0) {
            icon.tip += "    Unexplored ";
        } else if (auto far = rows::find<row::WarpPoint>(d, w.WPLink)) {
            if (auto known = rows::find<row::RaceSysSurvey>(d, raceID, far->SystemID))
                icon.tip += "    Destination: " + known->Name + " ";
        }
        icon.Distance = static_cast<int>(whole(w.Distance));
        icon.Radian = static_cast<int>(whole(w.Radian));
        sys.warpPoints.push_back(std::move(icon));
    }

    for (const auto& s : rows::select<row::Star>(d, "WHERE SystemID = ? AND CompanionDist > 0 ORDER BY StarID", system))
        if (known(s)) {
            sys.companion = starIcon(s, true);
            sys.companionDistance = hexDistance(s.CompanionDist);
            sys.companionRadian = s.CompanionRad;
            sys.companionBodies = bodiesOf(s.StarID, raceID, false);
            break;
        }

    for (const auto& b : rows::select<row::DSBPosition>(d, "WHERE SystemID = ? AND RaceID = ? AND ExpendID = ? ORDER BY DSBPosID",
                                                        {Variant(systemID), Variant(raceID), Variant(kBuoyExpend)}))
        sys.buoys.push_back({b.DSBPosID, b.Xcor, b.Ycor, b.ExpendID});
    return sys;
}

SystemId homeSystem(RaceId raceID) {
    if (auto r = rows::find<row::Race>(db(), raceID)) return r->SystemID;
    return SystemId();
}

int32_t buoysHeld(RaceId raceID, SystemId systemID) {
    // Every row of the buoy counts: a race holding it in two rows holds their total.
    return static_cast<int32_t>(db().scalar("SELECT COALESCE(SUM(NumExpend), 0) FROM SystemItem WHERE RaceID = ? AND "
                                            "SystemID = ? AND ExpendID = ?",
                                            {Variant(raceID), Variant(systemID), Variant(kBuoyExpend)})
                                    .toLong());
}

int32_t buoysPlaced(RaceId raceID, SystemId systemID) {
    return static_cast<int32_t>(db().scalar("SELECT COUNT(*) FROM DSBPosition WHERE RaceID = ? AND SystemID = ? AND "
                                            "ExpendID = ?",
                                            {Variant(raceID), Variant(systemID), Variant(kBuoyExpend)})
                                    .toLong());
}

std::optional<std::string> placeBuoyQuestion(RaceId raceID, SystemId systemID) {
    if (buoysPlaced(raceID, systemID) >= buoysHeld(raceID, systemID)) return std::string(kTooFewBuoys);
    return std::nullopt;
}

CommandRefusal PlaceBuoy::check() const {
    return std::nullopt;
}

void PlaceBuoy::apply() {
    row::DSBPosition r;
    r.RaceID = raceID;
    r.SystemID = systemID;
    r.ExpendID = ExpendId(kBuoyExpend);
    r.Xcor = at.x;
    r.Ycor = at.y;
    rows::insert(db(), r);
    placed = Buoy{r.DSBPosID, r.Xcor, r.Ycor, r.ExpendID};
}

CommandRefusal RemoveBuoy::check() const {
    return std::nullopt;
}

void RemoveBuoy::apply() { removal::remove(db(), "DSBPosition", "SELECT ?", {Variant(dsbPosID)}); }

}  // namespace vt::hexmap
