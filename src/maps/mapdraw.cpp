#include "maps/mapdraw.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/databases.h"
#include "core/db/rows.h"
#include "core/db/variant.h"
#include "core/media.h"
#include "core/numbers.h"
#include "races/collections.h"
#include "row/AdminCommand.h"

namespace vt {

QColor colourOf(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

namespace {

const QColor kGreen(0, 255, 0), kDarkGreen(0, 128, 0), kYellow(255, 255, 0), kBlue(0, 0, 255), kCyan(0, 255, 255),
    kMagenta(255, 0, 255), kGrey(180, 180, 180), kWheat(245, 222, 179), kRed(255, 0, 0), kWhite(255, 255, 255),
    kBlack(0, 0, 0), kOrange(255, 200, 0), kSky(0, 153, 255), kMint(153, 255, 204);

constexpr double kFullTurn = 6.283185;
constexpr double kQuarterTurn = kFullTurn / 4;
constexpr int32_t kWorldBoxWidth = 495;  // twips of the world icon box
constexpr int32_t kMarkerBoxWidth = 480;  // twips of a marker

long rnd(double v) { return static_cast<long>(roundHalfEven(v)); }

// The drawing state of the map surface: colours, fill style, pen width, text position and font,
// kept as the layers expect them.
class Surface {
public:
    Surface(QPainter& p, double tpp, float zoom) : p_(p), tpp_(tpp) {
        font_ = QFont(QStringLiteral("Arial"));
        font_.setStyleStrategy(QFont::NoAntialias);  // map texts in their exact colours
        const double points = std::max(8.0, 8.0 * zoom);
        font_.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 20))));  // twips
        setFont();
    }
    QColor fore = kGreen, fill = kDarkGreen;
    bool solid = true;
    int width = 1;
    double currentX = 0, currentY = 0;

    QPen pen(const QColor& c) const {
        QPen pn(c);
        if (width <= 1) pn.setCosmetic(true), pn.setWidth(1);
        else pn.setWidthF(width * tpp_);
        return pn;
    }
    void circle(double x, double y, double r) { circle(x, y, r, fore); }
    void circle(double x, double y, double r, const QColor& outline) {
        p_.setPen(pen(outline));
        p_.setBrush(solid ? QBrush(fill) : Qt::NoBrush);
        p_.drawEllipse(QPointF(x, y), r, r);
    }
    // A pie slice from `start` counter-clockwise to `end` (radians from three o'clock).
    void pie(double x, double y, double r, double start, double end, const QColor& outline) {
        p_.setPen(pen(outline));
        p_.setBrush(solid ? QBrush(fill) : Qt::NoBrush);
        const double deg = 180.0 / M_PI;
        p_.drawPie(QRectF(x - r, y - r, 2 * r, 2 * r), static_cast<int>(std::lround(start * deg * 16)),
                   static_cast<int>(std::lround((end - start) * deg * 16)));
    }
    void line(double x1, double y1, double x2, double y2, const QColor& c) {
        p_.setPen(pen(c));
        p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    void box(double x1, double y1, double x2, double y2, const QColor& outline) {
        p_.setPen(pen(outline));
        p_.setBrush(solid ? QBrush(fill) : Qt::NoBrush);
        p_.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    }
    void filledBox(double x1, double y1, double x2, double y2, const QColor& c) {
        p_.setPen(pen(c));
        p_.setBrush(c);
        p_.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    }
    void bold(bool on) {
        font_.setBold(on);
        setFont();
    }
    // Measured once a text and font: a name is measured where it goes, where it is printed and where
    // capacities keep clear of it, and each measure lays the text out again. The plain font's
    // figures stay while a probe mark prints in bold.
    double textWidth(const std::string& t) const {
        const auto [at, added] = widths_[font_.bold() ? 1 : 0].try_emplace(t, 0.0);
        if (added) at->second = metrics_.horizontalAdvance(QString::fromStdString(t));
        return at->second;
    }
    double textHeight() const { return height_; }
    void print(const std::string& t) {
        p_.setPen(fore);
        p_.drawText(QPointF(currentX, currentY + ascent_), QString::fromStdString(t));
        currentX = 0;
        currentY += height_;
    }
    void number(long n) { print((n >= 0 ? " " : "") + std::to_string(n)); }
    void picture(const QImage& img, const QRectF& r) {
        if (!img.isNull()) p_.drawImage(r, img);
    }
    double tpp() const { return tpp_; }

private:
    // The font's height and ascent are asked of its engine at each call: a name's box asks for them.
    void setFont() {
        p_.setFont(font_);
        metrics_ = QFontMetricsF(font_);
        height_ = metrics_.height();
        ascent_ = metrics_.ascent();
    }
    QPainter& p_;
    double tpp_;
    QFont font_;
    QFontMetricsF metrics_{QFont()};
    double height_ = 0, ascent_ = 0;
    mutable std::unordered_map<std::string, double> widths_[2];  // plain, bold
};

struct DrawContext {
    SystemList& list;
    const MapView& view;
    const MapOptions& o;
    const MapPictures& pics;
    MapDrawResult& result;
    int32_t worldIconOffset = 0;
    int32_t worldIconSize = 0;
    int32_t markerWidth = kMarkerBoxWidth;
    // Names already printed by a full redraw: a name that would overprint one is left out, so a
    // crowded map stays readable (zooming in brings it back). A one-system redraw prints its name.
    TakenBoxes* namesPrinted = nullptr;
    // What a full redraw prints under the systems besides their names (sector names, the worlds'
    // status, the names at the ends of hidden links): printed after every name, each where it meets
    // no name or line printed before it, so the names keep their places.
    struct LaterLine {
        SystemId system;  // no system for a name at a hidden link's end
        double x, y;
        std::string text;
    };
    std::vector<LaterLine>* laterLines = nullptr;

    void problem(const std::string& text) {
        auto& p = result.problems;
        if (std::find(p.begin(), p.end(), text) == p.end()) p.push_back(text);
    }
    const MapRaceLook* race(RaceId id) {
        auto it = pics.races.find(id.value());
        if (it != pics.races.end()) return &it->second;
        problem("Race " + std::to_string(id.value()) + " is not among the races of the map");
        return nullptr;
    }
    const MapSectorLook* sector(int32_t id) {
        auto it = pics.sectors.find(id);
        if (it != pics.sectors.end()) return &it->second;
        problem("Sector " + std::to_string(id) + " is not among the sectors of the viewing race");
        return nullptr;
    }
};

void setSizes(DrawContext& c) {
    const double z = c.view.nMapZoom;
    c.worldIconOffset = static_cast<int32_t>(rnd((kWorldBoxWidth / 2.0 - 32) * z));
    c.worldIconSize = static_cast<int32_t>(rnd((kWorldBoxWidth - 64) * z));
    c.markerWidth = kMarkerBoxWidth;
}

// ---------------------------------------------------------------- warp lines

std::string nameText(const MapOptions& o, const System& sys);
QRectF nameBox(const Surface& s, const System& sys, double r, const std::string& text);
void lineUnder(Surface& s, DrawContext& c, SystemId system, double x, double y, const std::string& text);

void drawWarpLines(Surface& s, DrawContext& c) {
    const auto& wps = c.list.warpPoints();
    const MapView& v = c.view;
    int32_t unplaced = 0;
    // Both ends of a link draw its line; its capacity is printed once, clear of the others where lines cross.
    std::set<std::pair<int32_t, int32_t>> labelled;
    TakenBoxes labels;
    // The discs and the names printed below them stay clear of the capacities too.
    if (c.o.nShowWarpCapacity == 1)
        for (const auto& sys : c.list) {
            const double r = v.nMapRadius;
            labels.add(QRectF(sys->Xcor - r, sys->Ycor - r, 2 * r, 2 * r));
            if (const std::string name = nameText(c.o, *sys); !name.empty()) labels.add(nameBox(s, *sys, r, name));
        }
    for (const auto& w : wps) {
        if (w.Explored != 1) continue;
        const System* a = c.list.find(w.SystemID);
        if (!a) {
            ++unplaced;
            continue;
        }
        if (!(a->Xcor < v.nMapWidth && a->Ycor < v.nMapHeight && a->Xcor > -500 && a->Ycor > -500)) continue;
        if (w.ExitSystemKey.empty()) continue;  // the far end is not charted
        const System* b = c.list.find(w.ExitSystemID);
        if (!b) {
            ++unplaced;
            continue;
        }
        const double ax = a->Xcor, ay = a->Ycor, bx = b->Xcor, by = b->Ycor;
        const QColor own = w.WarpPointType >= 12 ? kRed : kGreen;
        if (w.Hide == 0) {
            const double mx = rnd((bx - ax) / 2 + ax), my = rnd((by - ay) / 2 + ay);
            const int32_t near = w.WarpPointID.value(), far = w.ExitWarpPointID.value();
            if (c.o.nShowWarpCapacity == 1 && labelled.emplace(std::min(near, far), std::max(near, far)).second) {
                const std::string text = (w.LineCapacity >= 0 ? " " : "") + std::to_string(w.LineCapacity);
                const QPointF shift = ay == by ? QPointF(-180, 40) : QPointF(0, 0);
                const QRectF at = labelAlongLine(QPointF(ax, ay), QPointF(bx, by), QSizeF(s.textWidth(text), s.textHeight()),
                                                 shift, labels);
                s.currentX = at.left();
                s.currentY = at.top();
                s.fore = kYellow;
                s.print(text);
                c.result.capacityLabels.push_back({text, at});
            }
            if (w.WarpPointType <= 11 && w.ExitWarpPointType <= 11) {
                s.line(ax, ay, bx, by, kGreen);
            } else {
                s.line(ax, ay, mx, my, own);
                s.line(mx, my, bx, by, w.ExitWarpPointType >= 12 ? kRed : kGreen);
            }
            continue;
        }
        const float d = static_cast<float>(std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by)));
        if (d == 0) continue;  // both ends at one point: the short line has no direction
        const float st = d / (2 * v.nMapRadius);
        const double ex = rnd((bx - ax) / st + ax), ey = rnd((by - ay) / st + ay);
        s.line(ax, ay, ex, ey, own);
        if (c.o.chkHidden == 1) {
            double x = ex, y = ey;
            if (ex < ax && ey < ay) y -= 200;
            if (std::fabs(ey - ay) < v.nMapRadius && ex < ax) x -= 250;
            lineUnder(s, c, SystemId(), x, y, b->SystemName);
        }
    }
    if (unplaced > 0)
        c.problem(std::to_string(unplaced) + " charted warp points lie in systems that are not on the map");
}

}  // namespace

bool showsMoons(const MapOptions& o) { return o.nShowAvailableAsteroids == 1 || o.nShowO2 == 1; }

std::string leftOutText(const MapDrawResult& r, SystemId system) {
    std::string text;
    for (const auto& l : r.leftOut)
        if (system.real() && l.system == system) text += (text.empty() ? "" : "\n") + l.text;
    return text;
}

std::vector<QRectF> labelPlacesAlongLine(QPointF from, QPointF to, QSizeF size, QPointF shift) {
    const double dx = to.x() - from.x(), dy = to.y() - from.y(), length = std::hypot(dx, dy);
    // Across the line: its unit normal, and how far a box reaches along it.
    const double nx = length > 0 ? -dy / length : 0, ny = length > 0 ? dx / length : 1;
    const double breadth = std::fabs(nx) * size.width() + std::fabs(ny) * size.height();
    auto boxAt = [&](double t, double aside) {
        const QPointF p(rnd(from.x() + dx * t + nx * aside), rnd(from.y() + dy * t + ny * aside));
        return QRectF(p + shift, size);
    };
    std::vector<QRectF> places;
    for (const double t : {0.5, 0.4, 0.6, 0.32, 0.68}) places.push_back(boxAt(t, 0));  // clear of the discs at the ends
    for (const double steps : {1.0, -1.0, 2.0, -2.0})
        for (const double t : {0.5, 0.4, 0.6}) places.push_back(boxAt(t, steps * breadth));
    return places;
}

QRectF labelAlongLine(QPointF from, QPointF to, QSizeF size, QPointF shift, TakenBoxes& placed) {
    const std::vector<QRectF> places = labelPlacesAlongLine(from, to, size, shift);
    QRectF chosen = places.front();
    for (const QRectF& at : places)
        if (!placed.meets(at)) {
            chosen = at;
            break;
        }
    placed.add(chosen);
    return chosen;
}

namespace {

// ---------------------------------------------------------------- one system

struct Slot {
    double dx, dy, tx, ty;  // disc centre and text position, in units of r
};
const Slot kSlots[4] = {{0, 0, 0.25, -1.0 / 3}, {0, 0.6, 0.25, 0.3}, {0, -0.6, 0.25, -0.9}, {-0.6, 0, -0.9, -1.0 / 3}};

void countDisc(Surface& s, double X, double Y, double r, int slot, const QColor& colour) {
    const Slot& sl = kSlots[std::clamp(slot, 0, 3)];
    s.fore = s.fill = colour;
    s.circle(X + sl.dx * r, Y + sl.dy * r, r / 4);
    s.currentX = X + sl.tx * r;
    s.currentY = Y + sl.ty * r;
}

void markPosition(Surface& s, double X, double Y, double r) {
    s.currentX = X - r / 2.9;
    s.currentY = Y - r / 3.9;
}

void drawBase(Surface& s, DrawContext& c, const System& sys, bool& current) {
    const MapOptions& o = c.o;
    const double X = sys.Xcor, Y = sys.Ycor, r = c.view.nMapRadius, z = c.view.nMapZoom;
    // the system circle
    s.fore = kGreen;
    if (sys.ControlRaceID.value() > 0 && o.nShowControlColour == 1) {
        if (const MapRaceLook* race = c.race(sys.ControlRaceID)) s.fill = race->colour;
        current = false;
    } else {
        current = sys.SystemID == c.view.nMapSystemID;
        s.fill = current ? kGreen : kDarkGreen;
    }
    s.circle(X, Y, r);
    // the sector ring and name
    const MapSectorLook* sector = nullptr;
    if (sys.SectorID.real() && (o.nShowSectors == 1 || o.nShowSectorNames == 1)) sector = c.sector(sys.SectorID.value());
    if (sys.SectorID.real() && o.nShowSectors == 1) {
        if (sector) s.fore = sector->colour;
        s.width = static_cast<int>(rnd(4 * z));
        s.circle(X, Y, r);
        s.width = 1;
    }
    if (sys.SectorID.real() && o.nShowSectorNames == 1 && sector) {
        s.fore = kYellow;
        std::string text = sector->name;
        double y = Y + 1.2 * r;
        if (o.nShowNames != 0 || o.nShowSystemNumbers != 0) {
            y = Y + 1.9 * r;
            text = "(" + text + ")";
        }
        lineUnder(s, c, sys.SystemID, X - rnd(s.textWidth(text) / 2), y, text);
    }
}

void drawProbeMark(Surface& s, DrawContext& c, double X, double Y, double r) {
    s.fore = s.fill = colourOf(c.o.nMapBackColour);
    s.circle(X, Y, 0.75 * r);
    markPosition(s, X, Y, r);
    s.fore = kYellow;
    s.bold(true);
    s.print("??");
    s.bold(false);
}

void drawInner(Surface& s, DrawContext& c, const System& sys, bool current) {
    const MapOptions& o = c.o;
    const double X = sys.Xcor, Y = sys.Ycor, r = c.view.nMapRadius, z = c.view.nMapZoom;
    const QColor back = colourOf(o.nMapBackColour);
    const bool supply = o.nSupplyView != 0;
    int slot = 0;
    if (sys.NoPlanets == 1 && o.nSupplyView == 0) {
        s.fore = s.fill = back;
        s.circle(X, Y, 0.75 * r);
        if (sys.SystemTypeID == SystemTypeId(2) && o.nShowSN == 1) {
            markPosition(s, X, Y, r);
            s.fore = kYellow;
            s.print("SN");
        }
    }
    if (sys.SystemTypeID == SystemTypeId(1) && o.nSupplyView == 0) {
        s.fore = kWhite;
        s.fill = kBlack;
        s.circle(X, Y, 0.4 * r);
    }
    const bool reverse = o.chkReverseST != 0;
    if ((sys.TPlanets > 0 || sys.STPlanets > 0) && o.nHabDisplayMode != 0 && o.nSupplyView == 0) {
        if (o.nHabDisplayMode == 1) {
            const bool tIcon = (sys.TPlanets > 0) != reverse;
            const QImage& icon = tIcon ? c.pics.tWorld : c.pics.stWorld;
            const double x = X - c.worldIconOffset, y = Y - c.worldIconOffset;
            const double w = z == 1.0 ? icon.width() * s.tpp() : c.worldIconSize;
            const double h = z == 1.0 ? icon.height() * s.tpp() : c.worldIconSize;
            s.picture(icon, QRectF(x, y, w, h));
        } else {
            const int32_t first = reverse ? sys.STPlanets : sys.TPlanets;
            const int32_t second = reverse ? sys.TPlanets : sys.STPlanets;
            const QColor text = current ? kBlue : kYellow;
            if (first > 0) {
                countDisc(s, X, Y, r, 0, kBlue);
                s.fore = text;
                s.number(first);
                ++slot;
            }
            if (second > 0) {
                countDisc(s, X, Y, r, first == 0 ? 0 : 1, kCyan);
                s.fore = text;
                s.number(second);
                ++slot;
            }
        }
    }
    if (sys.UnexWP > 0 && o.nShowUnexploredWP == 1 && o.nHabDisplayMode != 1 && !supply) {
        countDisc(s, X, Y, r, slot, kMagenta);
        s.fore = sys.NoPlanets == 1 ? kYellow : (current ? kBlue : kYellow);
        s.number(sys.UnexWP);
        ++slot;
    }
    if (sys.AsteroidBelts > 0 && o.nShowAsteroids == 1 && o.nHabDisplayMode != 1 && !supply) {
        countDisc(s, X, Y, r, slot, kGrey);
        s.fore = current ? kBlue : kYellow;
        s.number(sys.AsteroidBelts);
    }
    if (sys.Selected) {
        s.width = 4;
        s.circle(X, Y, r + 20, kRed);
        s.width = 1;
    }
    if (o.nSupplyView == 1) {
        s.fore = s.fill = kRed;
        const double a = sys.SupplyStatus / (static_cast<double>(o.nSupplyScale) * 1000) * kFullTurn;
        if (a >= kFullTurn) {
            s.circle(X, Y, r, kDarkGreen);
        } else if (a > 0) {
            if (a <= kQuarterTurn) {
                s.pie(X, Y, r, 0.01, kQuarterTurn, kDarkGreen);
                s.fill = kDarkGreen;
                s.pie(X, Y, r, 0.01, kQuarterTurn - a, kDarkGreen);
                s.fill = kRed;
            } else {
                s.circle(X, Y, r, kDarkGreen);
                s.fill = kDarkGreen;
                s.pie(X, Y, r, 0.01, kFullTurn - (a - kQuarterTurn), kDarkGreen);
                s.fill = kRed;
                s.pie(X, Y, r, 0.01, kQuarterTurn, kRed);
            }
            s.solid = false;
            s.circle(X, Y, r, kGreen);
            s.solid = true;
        }
        if (sys.SupplyDepot > 0) {
            markPosition(s, X, Y, r);
            s.fore = kYellow;
            s.bold(true);
            s.print("SD");
            s.bold(false);
        }
    }
}

void drawRings(Surface& s, DrawContext& c, const System& sys) {
    const MapOptions& o = c.o;
    const double X = sys.Xcor, Y = sys.Ycor, r = c.view.nMapRadius, z = c.view.nMapZoom;
    int rings = 0;
    auto ring = [&](const QColor& colour) {
        s.solid = false;
        s.width = static_cast<int>(rnd(2 * z));
        s.fore = colour;
        s.circle(X, Y, r * (1.25 + 0.25 * rings));
        s.solid = true;
        s.width = 1;
        ++rings;
    };
    const RaceId me = c.list.viewingRace();
    if (sys.Probe == 0) {
        const bool alien = sys.ControlRaceID && sys.ControlRaceID != me;
        if (!(alien && o.nIgnoreAlien != 0)) {
            if (o.nShowO2 == 1)
                lineUnder(s, c, sys.SystemID, X - rnd(s.textWidth(sys.O2Status) / 2),
                          (o.nShowNames != 0 || o.nShowSystemNumbers != 0) ? Y + 1.9 * r : Y + 1.2 * r, sys.O2Status);
            if (sys.DetailedPoints < 200 && o.nShowWPSurvey == 1) ring(sys.RoughPoints < 200 ? kRed : kOrange);
            if (o.nShowBodySurvey == 1 &&
                ((sys.PrimaryHab == 1 && sys.HWPoints < 50) || (sys.CompHab == 1 && sys.CHWPoints < 50)))
                ring(kBlue);
            if (o.nShowUncolonised == 1 &&
                (((sys.UncolonisedT > 0 || sys.UncolonisedST > 0) && sys.HWPoints == 50) ||
                 ((sys.UnColonisedTComp > 0 || sys.UnColonisedSTComp > 0) && sys.CHWPoints == 50)))
                ring(kCyan);
            if (o.nOccupiedOnly == 1 && sys.OccHab == 1) ring(kSky);
            if (o.nShowCBU == 1 && sys.Production == 0 && (!sys.ControlRaceID || sys.ControlRaceID == me))
                ring(kMint);
            if (sys.UnexWP > 0 && o.nShowUnexploredWP == 1) ring(kMagenta);
            if (sys.ClosedWP == 1 && o.nShowClosedWP == 1) ring(kYellow);
            if (sys.UnColAstPrim > 0 && o.nShowAvailableAsteroids == 1) ring(kGrey);
        }
        if (sys.SensorNet > 0 && o.nShowSensorNets == 1) ring(kWhite);
        if (sys.Pop400 == 1 && o.nShowPop400 == 1) ring(kGreen);
    }
    if (sys.BH == 1 && o.nShowBlackHoles == 1) ring(kWheat);
    const double maxProd = c.view.nMaxProduction;
    if (maxProd > 0 && o.nSupplyView == 0) {
        if (sys.Production > 0 && o.nShowProduction == 1)
            s.filledBox(X - r, Y + r, X - r / 2, Y + r - (r / maxProd) * sys.Production, kRed);
        if (sys.OccupationIncome > 0 && o.nShowOccupation == 1)
            s.filledBox(X - r, Y + r, X - 1.5 * r, Y + r - (r / maxProd) * sys.OccupationIncome, kYellow);
    }
}

void drawMarkers(Surface& s, DrawContext& c, const System& sys) {
    const MapOptions& o = c.o;
    const double X = sys.Xcor, Y = sys.Ycor, r = c.view.nMapRadius, z = c.view.nMapZoom;
    const double S = c.markerWidth * z;
    auto place = [&](MapMarker::Kind kind, double left, double top, double w, double h, const QImage& pic) {
        c.result.markers.push_back(MapMarker{kind, sys.SystemID, QRectF(left, top, w, h), pic});
    };
    const int32_t limit = static_cast<int32_t>(rnd(LeadingNumber(o.txtImp)));
    const bool gate = sys.Fleet == 1 && o.nShowFleets > 0 && sys.MaxImp <= limit;
    if (gate) {
        const bool shown = (sys.CombatFleet == 1 && o.nShowCombatFleets == 1) ||
                           (sys.SurveyFleet == 1 && o.nShowSurveyFleets == 1) ||
                           (sys.PatrolFleet == 1 && o.nShowPatrolFleets == 1) ||
                           (sys.DefenceFleet == 1 && o.nShowDefenceFleets == 1) ||
                           (sys.ConstructionFleet == 1 && o.nShowConstructionFleets == 1) ||
                           (sys.SupportFleet == 1 && o.nShowSupportFleets == 1) ||
                           (sys.ShipyardFleet == 1 && o.nShowShipyardFleets == 1) ||
                           (sys.OtherFleet == 1 && o.nShowOtherFleets == 1);
        if (shown) place(MapMarker::OwnFleet, X + r / 1.8, Y - 1.5 * r, S, S, c.pics.ownFleet);
        if (o.nShowFleetSupply == 1) {
            const double W = rnd(S);
            const double x1 = rnd(X + r / 1.8 + W), y1 = rnd(Y - 1.5 * r + W);
            const double maint = sys.SupplyStatus > sys.FleetMaint ? rnd(W * sys.FleetMaint / sys.SupplyStatus) : W;
            s.filledBox(x1, y1, x1 + 50, y1 - maint, kRed);
            const double x2 = rnd(X + r / 1.8 + W + 100);
            const double sup = sys.FleetMaint > sys.SupplyStatus ? rnd(W * sys.SupplyStatus / sys.FleetMaint) : W;
            s.filledBox(x2, y1, x2 + 50, y1 - sup, kBlue);
        }
    }
    if (sys.ForeignFleetRaceID.value() > 0 && o.nShowAlienFleets == 1) {
        const MapRaceLook* race = c.race(sys.ForeignFleetRaceID);
        const double left = (sys.Fleet == 1 && o.nShowFleets == 1) ? X + r / 1.8 + rnd(S) : X + r / 1.8;
        place(MapMarker::AlienFleet, left, Y - 1.5 * r, rnd(S), rnd(S), race ? race->hull : QImage());
    }
    bool flagPlaced = false;
    if (sys.ControlRaceID.value() > 0 && o.nShowControl == 1 && sys.ControlRaceID != c.list.viewingRace()) {
        const MapRaceLook* race = c.race(sys.ControlRaceID);
        place(MapMarker::RaceFlag, X - 1.8 * r, Y - 1.5 * r, S, 0.75 * S, race ? race->flag : QImage());
        flagPlaced = true;
    }
    if (sys.OldControlID.value() > 0 && o.nShowOldControl == 1) {
        const MapRaceLook* race = c.race(sys.OldControlID);
        const double W = rnd(S), H = rnd(0.75 * S);
        const double L = rnd(flagPlaced ? X - 3.6 * r : X - 1.8 * r), T = rnd(Y - 1.5 * r);
        s.fill = colourOf(o.nMapBackColour);
        const double x1 = rnd(L - W / 10), y1 = rnd(T - H / 10);
        s.box(x1, y1, rnd(x1 + 1.12 * W), rnd(y1 + 1.2 * H), kRed);
        place(MapMarker::OldFlag, L, T, W, H, race ? race->flag : QImage());
    }
    if (sys.ICNStatus > 0 && o.nShowICN == 1) place(MapMarker::ICN, X + r / 1.8, Y, S, S, c.pics.icn);
    if (sys.Shipyard == 1 && o.nShowShipyards == 1) place(MapMarker::Shipyard, X - 1.8 * r, Y, S, S, c.pics.shipyard);
}

// The text printed below a system: its name, number and the figures the options ask for.
std::string nameText(const MapOptions& o, const System& sys) {
    std::string text;
    if (o.nShowNames == 1) {
        text = sys.SystemName;
        if (o.nShowSystemNumbers == 1) text += " (" + std::to_string(sys.SystemNumber) + ")";
    } else if (o.nShowSystemNumbers == 1) {
        text = std::to_string(sys.SystemNumber);
    }
    if (o.nSupplyView == 0) {
        if (sys.Probe == 0) {
            if (o.nShowAvailableAsteroids == 1 && (sys.UnColAstPrim > 0 || sys.UnColAstComp > 0))
                text += "  (" + std::to_string(sys.UnColAstPrim) + "/" + std::to_string(sys.UnColAstComp) + ")";
            if (o.nShowICNCost == 1) text += "  (" + std::to_string((sys.WPs - sys.DSBCom) * 150) + ")";
        }
        if (sys.Production > 0 && o.nShowProductionText == 1) text += "  (" + FixedText(sys.Production, 0) + ")";
    } else {
        text += "  (" + FixedText(sys.SupplyStatus, 0) + ")";
    }
    return text;
}

// Where a system's name goes: centred 1.2 radii below its centre.
QRectF nameBox(const Surface& s, const System& sys, double r, const std::string& text) {
    return QRectF(sys.Xcor - rnd(s.textWidth(text) / 2), sys.Ycor + 1.2 * r, s.textWidth(text), s.textHeight());
}

// Prints a label at (x, y) on the map's background, so a warp line under it stops at its edge and
// the letters read. In a full redraw only where it meets no label printed before it (a few pixels
// apart side by side), trying `tries` lines downwards; one that finds no place is left out and
// kept for the map's tool tip.
bool placeLabel(Surface& s, DrawContext& c, SystemId system, double x, double y, const std::string& text, int tries = 1) {
    if (c.namesPrinted) {
        const double gap = 4 * s.tpp();  // a few pixels between neighbouring labels
        bool placed = false;
        for (int k = 0; k < tries && !placed; ++k) {
            const QRectF at(x - gap, y + k * s.textHeight(), s.textWidth(text) + 2 * gap, s.textHeight());
            if (c.namesPrinted->meets(at)) continue;
            c.namesPrinted->add(at);
            y = at.top();
            placed = true;
        }
        if (!placed) {
            c.result.leftOut.push_back({system, text});
            return false;
        }
        c.result.labels.push_back({text, QRectF(x, y, s.textWidth(text), s.textHeight())});
    }
    s.filledBox(x, y, x + s.textWidth(text), y + s.textHeight(), colourOf(c.o.nMapBackColour));
    s.currentX = x;
    s.currentY = y;
    s.fore = kYellow;
    s.print(text);
    return true;
}

void lineUnder(Surface& s, DrawContext& c, SystemId system, double x, double y, const std::string& text) {
    if (text.empty()) return;
    if (c.laterLines) c.laterLines->push_back({system, x, y, text});
    else placeLabel(s, c, system, x, y, text);
}

void drawLabel(Surface& s, DrawContext& c, const System& sys) {
    const double X = sys.Xcor, Y = sys.Ycor, r = c.view.nMapRadius;
    const std::string text = nameText(c.o, sys);
    if (text.empty()) return;
    if (!placeLabel(s, c, sys.SystemID, X - rnd(s.textWidth(text) / 2), Y + 1.2 * r, text)) ++c.result.namesLeftOut;
}

bool onMap(const MapView& v, const System& sys) {
    return !(sys.Xcor > v.nMapWidth || sys.Ycor > v.nMapHeight || sys.Xcor < -500 || sys.Ycor < -500);
}

void displaySymbol(Surface& s, DrawContext& c, const System& sys, bool skipMarkers) {
    const MapView& v = c.view;
    if (!onMap(v, sys)) return;
    bool current = false;
    drawBase(s, c, sys, current);
    if (sys.Probe != 0) drawProbeMark(s, c, sys.Xcor, sys.Ycor, v.nMapRadius);
    else drawInner(s, c, sys, current);
    drawRings(s, c, sys);
    if (!skipMarkers) drawMarkers(s, c, sys);
}

void displaySystem(Surface& s, DrawContext& c, const System& sys, bool skipMarkers) {
    displaySymbol(s, c, sys, skipMarkers);
    if (onMap(c.view, sys)) drawLabel(s, c, sys);
}

void paintMarkers(QPainter& p, const MapDrawResult& r) {
    for (const auto& m : r.markers)
        if (!m.picture.isNull()) p.drawImage(m.rect, m.picture);
}

QImage disc(const QColor& inner, const QColor& ring) {
    QImage img(29, 29, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ring, 2));
    p.setBrush(inner);
    p.drawEllipse(QRectF(3, 3, 23, 23));
    return img;
}

QImage square(const QColor& colour, const QString& text) {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QPen(colour, 2));
    p.drawRect(QRectF(4, 4, 24, 24));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter, text);
    return img;
}

QImage ship() {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(16, 3);
    path.lineTo(27, 28);
    path.lineTo(16, 22);
    path.lineTo(5, 28);
    path.closeSubpath();
    p.fillPath(path, QColor(220, 220, 220));
    return img;
}

QImage loadPicture(MediaKind kind, const std::string& stored, const std::filesystem::path& folder,
                   std::vector<std::string>& missing) {
    if (stored.empty()) return {};
    auto file = findMediaFile(kind, stored, folder);
    QImage img;
    if (!file || !img.load(QString::fromStdString(file->string()))) {
        const std::string text = std::string(mediaFolder(kind)) + "/" + bareMediaName(stored);
        if (std::find(missing.begin(), missing.end(), text) == missing.end()) missing.push_back(text);
        return {};
    }
    return img;
}

}  // namespace

MapPictures standardMapPictures() {
    MapPictures p;
    p.tWorld = disc(QColor(40, 120, 255), QColor(120, 255, 120));
    p.stWorld = disc(QColor(200, 120, 40), QColor(255, 220, 120));
    p.ownFleet = ship();
    p.icn = square(QColor(255, 255, 0), QStringLiteral("I"));
    p.shipyard = square(QColor(200, 200, 200), QStringLiteral("Y"));
    return p;
}

std::optional<std::string> loadOwnFleetPicture(MapPictures& pictures, const std::string& hullPic,
                                               const std::filesystem::path& workingFolder) {
    if (hullPic.empty()) return std::nullopt;
    std::vector<std::string> missing;
    QImage hull = loadPicture(MediaKind::Hull, hullPic, workingFolder, missing);
    if (hull.isNull()) return missing.empty() ? std::string("Ships/") + hullPic : missing.front();
    pictures.ownFleet = std::move(hull);
    return std::nullopt;
}

void addRacesAndSectors(MapPictures& pictures, Races& races, Sectors& sectors, RaceId viewingRaceID,
                        const std::filesystem::path& workingFolder) {
    for (Race& r : races) {
        MapRaceLook look;
        look.colour = QColor(std::clamp(r.Red, 0, 255), std::clamp(r.Green, 0, 255), std::clamp(r.Blue, 0, 255));
        look.flag = loadPicture(MediaKind::Flag, r.FlagPic, workingFolder, pictures.missing);
        look.hull = loadPicture(MediaKind::Hull, r.HullPic, workingFolder, pictures.missing);
        pictures.races[r.RaceID.value()] = std::move(look);
    }
    // The collection is keyed by the sector's AdminCommandID, which its records do not carry.
    for (const row::AdminCommand& sector :
         rows::select<row::AdminCommand>(dbVeltrane(), "WHERE RaceID = ? AND Sector <> 0", {viewingRaceID})) {
        const int32_t id = sector.AdminCommandID.value();
        const std::string key = std::to_string(id);
        if (!sectors.Exists(key)) continue;
        const Sector& sec = sectors.Item(key);
        pictures.sectors[id] = MapSectorLook{
            QColor(std::clamp(sec.Red, 0, 255), std::clamp(sec.Green, 0, 255), std::clamp(sec.Blue, 0, 255)),
            sec.SectorName};
    }
}

void measureMapLabel(double& width, double& height, const MapLabel& label) {
    QFont f(QString::fromStdString(label.FontName));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(label.FontSize * 20))));
    f.setBold(label.FontBold);
    f.setItalic(label.FontItalic);
    f.setUnderline(label.FontUnderline);
    f.setStrikeOut(label.FontStrikeOut);
    QFontMetricsF fm(f);
    width = fm.horizontalAdvance(QString::fromStdString(label.Caption));
    height = fm.height();
}

namespace {
struct PainterScope {
    QPainter& p;
    PainterScope(QPainter& painter, double tpp) : p(painter) {
        p.save();
        p.scale(1.0 / tpp, 1.0 / tpp);
    }
    ~PainterScope() { p.restore(); }
};
}  // namespace

MapDrawResult drawMap(QPainter& painter, SystemList& list, const MapView& view, const MapOptions& options,
                      const MapPictures& pictures, double twipsPerPixel) {
    if (showsMoons(options)) list.readMoons();
    MapDrawResult result;
    PainterScope scope(painter, twipsPerPixel);
    painter.fillRect(QRectF(-1000, -1000, view.nMapWidth + 2000.0, view.nMapHeight + 2000.0),
                     colourOf(options.nMapBackColour));
    DrawContext c{list, view, options, pictures, result};
    TakenBoxes names;
    c.namesPrinted = &names;
    std::vector<DrawContext::LaterLine> later;
    c.laterLines = &later;
    setSizes(c);
    Surface s(painter, twipsPerPixel, view.nMapZoom);
    drawWarpLines(s, c);
    // Names after every symbol, so a neighbour's disc never hides one.
    for (auto& sys : list) displaySymbol(s, c, *sys, false);
    for (auto& sys : list)
        if (onMap(view, *sys)) drawLabel(s, c, *sys);
    // A line under a system may step down below another; a name stays where it belongs.
    for (const auto& l : later) placeLabel(s, c, l.system, l.x, l.y, l.text, 3);
    paintMarkers(painter, result);
    for (const auto& m : pictures.missing) c.problem("Picture not found: " + m);
    return result;
}

MapDrawResult drawSystem(QPainter& painter, SystemList& list, System& system, const MapView& view,
                         const MapOptions& options, const MapPictures& pictures, bool skipMarkers,
                         double twipsPerPixel) {
    if (showsMoons(options)) list.readMoons();
    MapDrawResult result;
    PainterScope scope(painter, twipsPerPixel);
    DrawContext c{list, view, options, pictures, result};
    setSizes(c);
    Surface s(painter, twipsPerPixel, view.nMapZoom);
    displaySystem(s, c, system, skipMarkers);
    paintMarkers(painter, result);
    return result;
}

}  // namespace vt
