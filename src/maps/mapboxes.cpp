#include "maps/mapboxes.h"

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/commandwrites.h"
#include "core/gamesettings.h"
#include "core/numbers.h"
#include "core/action.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "economy/mapvalues.h"
#include "maps/mapdraw.h"
#include "row/AdminCommand.h"
#include "row/Fleet.h"
#include "row/Moon.h"
#include "row/Planet.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/System.h"
#include "universe/icn.h"
#include "universe/warpgrid.h"

namespace vt::systemmap {

namespace {

constexpr const char* CRLF = "\r\n";

std::string whole(double v) {
    return std::to_string(static_cast<long long>(std::round(v)));  // halves away from zero
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

long long count(Database& db, std::string_view sql, const Params& p) { return db.scalar(sql, p).toLongOr(0); }

struct Context {
    Database& db;
    RaceId raceID;
    int type;
    const TextWidth& width;
    int32_t techLevel = 0;
    bool noGovernment = false;  // a race without a government was met (told once, by the window)
    std::map<int32_t, std::string> sectors;
    std::map<RaceId, std::optional<row::Race>> races;

    const std::optional<row::Race>& race(RaceId id) {
        auto it = races.find(id);
        if (it == races.end()) it = races.emplace(id, rows::find<row::Race>(db, id)).first;
        return it->second;
    }
};

std::string surveyText(Context& c, const row::System& sys, const row::RaceSysSurvey& s) {
    std::string t = s.DetailedPoints == 200 ? "Detailed" : s.RoughPoints == 200 ? "Rough" : "No Survey";
    if (s.HWPoints == 50 || s.CHWPoints == 50) t += " H";
    if (s.NHWPoints == 50 || s.CNHWPoints == 50) t += " N";
    if (s.AstPoints == 50 || s.CAstPoints == 50) t += " A";
    t += CRLF;
    if (sys.TPlanets > 0) t += "T" + std::to_string(sys.TPlanets);
    if (sys.STPlanets > 0) t += "  S" + std::to_string(sys.STPlanets);
    if (sys.AsteroidBelts > 0) t += "  A" + std::to_string(sys.AsteroidBelts);
    const long long w = count(c.db,
                              "SELECT COUNT(*) FROM WarpPoint JOIN RaceWPSurvey ON RaceWPSurvey.WarpPointID = "
                              "WarpPoint.WarpPointID WHERE WarpPoint.SystemID = ? AND RaceWPSurvey.RaceID = ? AND "
                              "RaceWPSurvey.Explored = 0 AND RaceWPSurvey.Charted = 1",
                              {Variant(sys.SystemID.value()), Variant(c.raceID)});
    if (w > 0) t += "  W" + std::to_string(w);
    return t;
}

// The fleet lines widen and heighten the box themselves.
void fleetLines(Context& c, SystemId systemID, MapBox& box) {
    std::set<std::pair<RaceId, std::string>> seen;
    std::vector<std::pair<RaceId, std::string>> lines;
    auto add = [&](RaceId race, const std::string& name) {
        if (seen.emplace(race, name).second) lines.emplace_back(race, name);
    };
    for (const auto& f : rows::select<row::Fleet>(c.db, "WHERE RaceID = ? AND SystemID = ? ORDER BY FleetID",
                                                  {Variant(c.raceID), Variant(systemID)}))
        add(c.raceID, f.FleetName);
    for (const auto& [f] : rows::join<row::Fleet>(
             c.db, "Fleet JOIN Relationship ON Relationship.RaceOneID = Fleet.RaceID AND Relationship.RaceTwoID = ?1 "
                   "WHERE Fleet.SystemID = ?2 AND Fleet.Visible = 1 AND Relationship.PoliticalStateID >= ?3 ORDER BY "
                   "Fleet.FleetID",
             {Variant(c.raceID), Variant(systemID), politicalStateId(PoliticalKind::MilitaryAlliance)}))
        add(f.RaceID, f.FleetName);
    int n = 0;
    for (const auto& [race, name] : lines) {
        if (++n >= 3) box.height += 200;
        std::string line = name;
        if (race != c.raceID) {
            const auto& r = c.race(race);
            line += " (" + (r ? r->RaceName : std::string()) + ")";
        }
        const double w = c.width(line, box.fontPoints);
        if (w > box.width) box.width = w;
        box.text += line + CRLF;
    }
}

std::string valueText(Context& c, SystemId systemID) {
    economy::MapValue v;
    if (c.type == 2) {
        bool noGov = false;
        v = economy::CalculateGSV(systemID, c.raceID, c.techLevel, game().bFractionalPUOff, &noGov);
        if (noGov) c.noGovernment = true;
    } else {
        v = economy::CalculateOccupation(systemID, c.raceID, game().bFractionalPUOff);
    }
    std::string t;
    if (v.pop > 0) t += "Pop " + whole(v.pop) + CRLF;
    if (v.gsv > 0) t += "Prod " + whole(v.gsv);
    return t;
}

std::string icnText(Context& c, SystemId systemID) {
    const IcnKind kind = c.type == 5 ? IcnKind::ViaStar : c.type == 6 ? IcnKind::AllToAll : IcnKind::Both;
    const IcnFigures f = CalculateICN(systemID, kind, c.raceID);
    if (c.type == 6 && f.nICNCost == 0) return "Only one WP";
    return "Cost " + GeneralText(f.nICNCost, 15) + CRLF + "n " + std::to_string(f.nICNBuoys) + "  ncd " +
           std::to_string(f.nICNWarpPoints);
}

std::string maxPopText(Context& c, SystemId systemID) {
    double maxPop = 0;
    float ptu = 0;
    bool any = false;
    for (const auto& [p] : rows::join<row::Planet>(c.db,
                                                    "Planet JOIN Star ON Star.StarID = Planet.StarID WHERE Star.SystemID = "
                                                    "? AND Planet.Type IN ('T', 'ST') AND Planet.Population > 0",
                                                    {Variant(systemID)})) {
        any = true;
        maxPop = std::max(maxPop, p.Population);
        ptu += static_cast<float>(p.GrowthPTU + p.BonusPTU);
    }
    if (!any) return {};
    return "Max Pop: " + whole(maxPop) + CRLF + "PTU: " + whole(ptu) + CRLF;
}

std::string asteroidText(Context& c, const row::System& sys, const row::RaceSysSurvey& s) {
    const long long moons =
        count(c.db,
              "SELECT COUNT(*) FROM Moon JOIN Planet ON Planet.PlanetID = Moon.PlanetID JOIN Star ON Star.StarID = "
              "Planet.StarID WHERE Star.SystemID = ? AND Planet.Type = 'Ast' AND Moon.Population = 0",
              {Variant(sys.SystemID.value())});
    if (moons == 0) return {};
    std::string t = s.AstPoints == 50 || s.CAstPoints == 50 ? "Surveyed" : "No Survey";
    t += CRLF;
    t += std::to_string(sys.AsteroidBelts) + (sys.AsteroidBelts == 1 ? " Belt  " : " Belts  ");
    return t + std::to_string(5 * moons) + " Ast" + CRLF;
}

std::string moonText(Context& c, SystemId systemID, const row::RaceSysSurvey& s) {
    int v = 0, r = 0, n = 0;
    bool any = false;
    for (const auto& [m] : rows::join<row::Moon>(
             c.db,
             "Moon JOIN Planet ON Planet.PlanetID = Moon.PlanetID JOIN Star ON Star.StarID = Planet.StarID WHERE "
             "Star.SystemID = ? AND Moon.Type = ? AND Moon.Population = 0",
             {Variant(systemID), Variant(std::string(c.type == 11 ? "O2" : "O1"))})) {
        any = true;
        switch (m.MinContentID.value()) {
            case 5: ++v; break;
            case 4: ++r; break;
            case 3: ++n; break;
            default: break;
        }
    }
    if (!any) return {};
    if (s.NHWPoints == 50 || s.CNHWPoints == 50)
        return std::string("Surveyed") + CRLF + "V" + std::to_string(v) + "  R" + std::to_string(r) + "  N" +
               std::to_string(n) + CRLF;
    return std::string("No Survey") + CRLF + std::to_string(v + r + n) + " Moons" + CRLF;
}

}  // namespace

const std::vector<std::string>& displayTypeCaptions() {
    static const std::vector<std::string> captions = {"Survey Information",
                                                      "Fleet Location",
                                                      "System Production and Population",
                                                      "Occupied Population and Income",
                                                      "System ICN Status",
                                                      "Cost of ICN - Via Star (Pre-KZR)",
                                                      "Cost of ICN - WP to WP (Pre-KZR)",
                                                      "Cost of ICN - Via Star and WP to WP (Pre-KZR)",
                                                      "System Numbers",
                                                      "Max Pop & Available PTU",
                                                      "Uncolonised Asteroids",
                                                      "Uncolonized O2 Moons",
                                                      "Uncolonized O1 Moons",
                                                      "Overview",
                                                      "Sectors",
                                                      "Name Only",
                                                      "Overview - Numbers only"};
    return captions;
}

bool isOverview(int type) { return type == kOverview || type == kOverviewNumbers; }

void placeBoxes(std::vector<MapBox>& boxes, bool overview, Scroll s, int mapScale) {
    const double offX = static_cast<double>(s.h) * mapScale, offY = static_cast<double>(s.v) * mapScale;
    for (MapBox& b : boxes) {
        b.left = (overview ? b.Xcor / 2.0 : b.Xcor) - offX;
        b.top = (overview ? b.Ycor / 2.0 : b.Ycor) - offY;
    }
}

Boxes displaySystems(const RaceAccess& access, RaceId raceID, int type, Scroll s, int mapScale, const TextWidth& width) {
    access.require(raceID);
    Database& db = dbVeltrane();
    Context c{db, raceID, type, width, 0, false, {}, {}};
    if (auto r = rows::find<row::Race>(db, raceID)) c.techLevel = r->TechLevel;
    if (type == kSectors)
        for (const auto& a : rows::select<row::AdminCommand>(db, "WHERE Sector = 1 AND RaceID = ?", {Variant(raceID)}))
            c.sectors.emplace(a.AdminCommandID.value(), a.ACDescription);
    const bool overview = isOverview(type);
    Boxes out;
    for (const auto& [sys, srv] : rows::join<row::System, row::RaceSysSurvey>(
             db,
             "System JOIN RaceSysSurvey ON RaceSysSurvey.SystemID = System.SystemID WHERE System.GameID = ? AND "
             "RaceSysSurvey.RaceID = ? ORDER BY System.SystemID",
             {game().nGameID, Variant(raceID)})) {
        MapBox b;
        b.SystemID = sys.SystemID;
        b.Xcor = srv.Xcor;
        b.Ycor = srv.Ycor;
        if (overview) {
            b.fontPoints = 5;
            b.width = kBoxWidth / 2;
            b.height = kBoxHeight / 2;
            b.text = (type == kOverview ? srv.Name : std::to_string(sys.SystemNumber)) + CRLF;
        } else {
            b.text = upper(srv.Name) + CRLF;
            const double w = width(b.text, b.fontPoints);
            if (w > b.width - 80) b.width = w + 150;
        }
        if (srv.ControlRaceID.value() > 0)
            if (const auto& r = c.race(srv.ControlRaceID)) {
                b.back = r->Red + 256 * r->Green + 65536 * r->Blue;
                b.fore = r->InvertText != 0 ? 0xFFFFFF : 0;
            }
        switch (type) {
            case 0:
                b.text += surveyText(c, sys, srv);
                out.legend = true;
                break;
            case 1: fleetLines(c, b.SystemID, b); break;
            case 2:
            case 3: b.text += valueText(c, b.SystemID); break;
            case 4: {
                static const char* icn[] = {"None", "Partial", "WP to WP", "Via Star", "WP-WP + Via Star"};
                if (srv.ICNStatus >= 0 && srv.ICNStatus <= 4) b.text += icn[srv.ICNStatus];
                break;
            }
            case 5:
            case 6:
            case 7: b.text += icnText(c, b.SystemID); break;
            case 8: b.text += std::to_string(sys.SystemNumber); break;
            case 9: b.text += maxPopText(c, b.SystemID); break;
            case 10: b.text += asteroidText(c, sys, srv); break;
            case 11:
            case 12: b.text += moonText(c, b.SystemID, srv); break;
            case kSectors:
                if (srv.SectorID > 0)
                    if (auto it = c.sectors.find(srv.SectorID); it != c.sectors.end()) b.text += it->second + CRLF;
                break;
            default: break;
        }
        out.boxes.push_back(std::move(b));
    }
    placeBoxes(out.boxes, overview, s, mapScale);
    out.noGovernment = c.noGovernment;
    return out;
}

}  // namespace vt::systemmap

#include "row/RaceWPSurvey.h"
#include "row/WarpPoint.h"
#include "row/WarpPointType.h"

namespace vt::systemmap {

namespace {
double even(double v) { return std::nearbyint(v); }  // halves to the even neighbour
}  // namespace

WarpDrawing warpLines(const RaceAccess& access, RaceId raceID, const std::vector<MapBox>& boxes, bool overview, Scroll s, int mapScale,
                      bool showHidden, const TextWidth& width) {
    access.require(raceID);
    Database& db = dbVeltrane();
    const double offX = static_cast<double>(s.h) * mapScale, offY = static_cast<double>(s.v) * mapScale;
    std::map<SystemId, const MapBox*> bySystem;
    for (const MapBox& b : boxes) bySystem.emplace(b.SystemID, &b);
    struct End {
        SystemId systemID;
        int32_t link, type;
        bool explored, hidden;
    };
    std::map<int32_t, End> ends;
    std::vector<int32_t> order;
    const auto types = rules<row::WarpPointType>();
    for (const auto& [w, r] : rows::join<row::WarpPoint, row::RaceWPSurvey>(
             db,
             "WarpPoint JOIN RaceWPSurvey ON RaceWPSurvey.WarpPointID = WarpPoint.WarpPointID WHERE RaceWPSurvey.RaceID = ? "
             "ORDER BY RaceWPSurvey.RaceWPSurvey",
             {Variant(raceID)})) {
        const row::WarpPointType* t = types->find(w.WarpPointType);
        if (!t) continue;  // a point of a type the rules lack is not drawn
        if (ends.emplace(w.WarpPointID.value(), End{w.SystemID, w.WPLink, w.WarpPointType,
                                                    r.Explored == 1, r.Hide == 1})
                .second)
            order.push_back(w.WarpPointID.value());
    }
    auto centre = [&](const MapBox& b) {
        if (overview)
            return std::pair{even(even(b.Xcor / 2.0) + kHalfBoxWidth / 2.0 - offX),
                             even(even(b.Ycor / 2.0) + kHalfBoxHeight / 2.0 - offY)};
        return std::pair{even(b.Xcor + kHalfBoxWidth - offX), even(b.Ycor + kHalfBoxHeight - offY)};
    };
    WarpDrawing out;
    std::set<std::pair<int32_t, int32_t>> labelled;  // both ends of a link draw it, its capacity shows once
    TakenBoxes placed;
    constexpr double kWarpLabelHeight = 240;  // twips: a line of the label font
    // The boxes are drawn over the lines: a label keeps clear of them where its line allows.
    if (width && !overview)
        for (const MapBox& b : boxes) placed.add(QRectF(b.left, b.top, b.width, b.height));
    for (int32_t id : order) {
        const End& n = ends.at(id);
        if (!n.explored) continue;
        auto nb = bySystem.find(n.systemID);
        if (nb == bySystem.end()) continue;
        auto fe = ends.find(n.link);
        if (fe == ends.end()) continue;
        auto fb = bySystem.find(fe->second.systemID);
        if (fb == bySystem.end()) continue;
        const bool nearSpecial = n.type > 11, farSpecial = fe->second.type > 11;
        const auto [x1, y1] = centre(*nb->second);
        const auto [x2, y2] = centre(*fb->second);
        if (n.hidden && !showHidden) {
            double k = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2)) / 900;
            // Boxes on one centre give the hidden link's short line no direction to point.
            if (k == 0) continue;
            const double dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
            if (dy / 3 > dx) k *= 1.3;
            if (dy / 2 > dx) k *= 1.15;
            if (overview) k *= 2;
            const double ex = even(x1 + (x2 - x1) / k), ey = even(y1 + (y2 - y1) / k);
            out.lines.push_back({x1, y1, ex, ey, nearSpecial});
            const double ly = ey < y1 ? ey - (overview ? 140 : 200) : ey;
            auto name = rows::find<row::RaceSysSurvey>(db, raceID, fe->second.systemID);
            out.labels.push_back({ex, ly, name ? name->Name : std::string()});
            continue;
        }
        const double mx = even(x1 + (x2 - x1) / 2), my = even(y1 + (y2 - y1) / 2);
        if (!nearSpecial && !farSpecial)
            out.lines.push_back({x1, y1, x2, y2, false});
        else if (nearSpecial != farSpecial)
            out.lines.push_back({x1, y1, mx, my, nearSpecial});
        if (overview || !labelled.emplace(std::min(id, n.link), std::max(id, n.link)).second) continue;
        WarpLabel label{mx, my, " " + std::to_string(linkCapacity(n.type, fe->second.type))};
        if (width) {
            const QRectF at = labelAlongLine(QPointF(x1, y1), QPointF(x2, y2),
                                             QSizeF(width(label.text, kWarpLabelPoints), kWarpLabelHeight), {}, placed);
            label.x = at.left();
            label.y = at.top();
        }
        out.labels.push_back(std::move(label));
    }
    return out;
}

}  // namespace vt::systemmap

namespace vt::systemmap {

std::vector<PrintPage> printPages(RaceId raceID, double w, double h) {
    std::vector<PrintPage> out;
    const auto known = rows::join<row::RaceSysSurvey>(
        dbVeltrane(),
        "RaceSysSurvey JOIN System ON System.SystemID = RaceSysSurvey.SystemID WHERE RaceSysSurvey.RaceID = ? AND "
        "System.GameID = ? ORDER BY System.SystemID",
        {Variant(raceID), game().nGameID});
    if (known.empty() || w < 1 || h < 1) return out;
    double maxX = 0, maxY = 0;
    for (const auto& [s] : known) {
        maxX = std::max<double>(maxX, s.Xcor);
        maxY = std::max(maxY, even(1.4 * s.Ycor));
    }
    const int nx = static_cast<int>(maxX / w) + 1, ny = static_cast<int>(maxY / h) + 1;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            PrintPage p{i, j, {}};
            for (const auto& [s] : known) {
                const double x = s.Xcor + 500 - i * w, y = 1.4 * s.Ycor + 500 - j * h;
                // Each system on the page its circle's centre falls on; the far edges take the rest.
                const bool inX = (x >= 0 || i == 0) && (x < w || i == nx - 1);
                const bool inY = (y >= 0 || j == 0) && (y < h || j == ny - 1);
                if (inX && inY) p.systems.push_back({x, y, s.Name});
            }
            out.push_back(std::move(p));
        }
    return out;
}

}  // namespace vt::systemmap

#include "row/Game.h"

namespace vt::systemmap {

bool colourMap() {
    auto g = rows::find<row::Game>(dbVeltrane(), game().nGameID);
    return g && g->ColourMap == 1;
}

// The map's colours and highlight are how the map is shown, not the race's rows.
void storeColourMap(bool on) {
    WindowSettingWrite setting;
    if (auto g = rows::find<row::Game>(dbVeltrane(), game().nGameID)) {
        g->ColourMap = on ? 1 : 0;
        rows::update(dbVeltrane(), *g, &row::Game::ColourMap);
    }
}

void storeShowHighlight(RaceId raceID, bool on) {
    WindowSettingWrite setting;
    if (auto r = rows::find<row::Race>(dbVeltrane(), raceID)) {
        r->ShowHighlight = on ? 1 : 0;
        rows::update(dbVeltrane(), *r, &row::Race::ShowHighlight);
    }
}

}  // namespace vt::systemmap
