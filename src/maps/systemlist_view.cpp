// The view, the layout and the mouse operations of the galactic map model.
#include <cmath>
#include <limits>

#include <QString>

#include "core/action.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/names.h"
#include "core/numbers.h"
#include "core/state.h"
#include "maps/maplayout.h"
#include "maps/systemlist.h"
#include "row/MapLabel.h"
#include "row/Race.h"

namespace vt {

namespace {

std::string viewKey(int32_t id) { return std::to_string(id); }
std::string viewKey(SystemId id) { return viewKey(id.value()); }

// Names compare without regard to letter case, in any alphabet.
std::string QStringLower(const std::string& s) { return QString::fromStdString(s).toLower().toStdString(); }

bool fitsLong(double v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// The whole number nearest to a half-even rounded value, kept when it fits a Long.
bool roundedLong(double v, int32_t& out) {
    const double r = roundHalfEven(v);
    if (!fitsLong(r)) return false;
    out = static_cast<int32_t>(r);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- view

void SystemList::SetSystemPositions() {
    int32_t outside = 0;
    for (auto& s : items_) {
        try {
            const int32_t x = view_.screenX(s->OriginalXcor);
            const int32_t y = view_.screenY(s->OriginalYcor);
            s->Xcor = x;
            s->Ycor = y;
        } catch (const VtError&) {
            ++outside;
        }
    }
    if (outside > 0)
        problem(std::to_string(outside) + " systems lie too far out to be placed at this zoom; they keep their places");
    const double z = view_.nMapZoom;
    const double px = view_.PivotX(), py = view_.PivotY();
    for (std::size_t i = 1; i < labels_.size(); ++i) {
        MapLabel& l = labels_[i];
        if (view_.nMapZoom == 1.0f) {
            l.Left = static_cast<double>(l.Xpos) + view_.MapXOffset;
            l.Top = static_cast<double>(l.Ypos) + view_.MapYOffset;
        } else {
            l.Left = z * (static_cast<double>(l.Xpos) - px) + px + z * view_.MapXOffset;
            l.Top = z * (static_cast<double>(l.Ypos) - py) + py + z * view_.MapYOffset;
        }
        l.ShownFontSize = static_cast<float>(z * l.FontSize);
        double w = 0, h = 0;
        if (hooks_.measureLabel) hooks_.measureLabel(w, h, l);
        l.Width = roundHalfEven(w * z) * 1.1;
        l.Height = roundHalfEven(h * z) * 1.1;
        l.Visible = true;
    }
    reportProblems("Error in SetSystemPositions");
    redraw();
}

void SystemList::SetIndividualSystemPosition(const std::string& key) {
    System& s = Item(key);
    try {
        const int32_t x = view_.screenX(s.OriginalXcor);
        const int32_t y = view_.screenY(s.OriginalYcor);
        s.Xcor = x;
        s.Ycor = y;
    } catch (const VtError&) {
        problem("The system " + s.SystemName + " lies too far out to be placed at this zoom");
    }
}

void SystemList::Zoom(bool ZoomIn) {
    if (ZoomIn) {
        const float next = view_.nMapZoom * 1.25f;
        if (next > kMaxMapZoom) {
            say("Maximum zoom in level reached");
        } else {
            view_.nMapZoom = next;
            view_.nMapRadius = view_.nMapRadius * 1.25f;
        }
    } else if (view_.nMapZoom <= 0.3f) {
        say("Maximum zoom out level reached");
    } else {
        view_.nMapZoom = view_.nMapZoom * 0.8f;
        view_.nMapRadius = view_.nMapRadius * 0.8f;
    }
    SetSystemPositions();
}

void SystemList::MoveMap(int32_t Direction) {
    static const int dx[] = {0, 0, 1, -1, 1, -1, 1, -1};
    static const int dy[] = {1, -1, 0, 0, 1, 1, -1, -1};
    if (Direction >= 0 && Direction <= 7) {
        const double x = static_cast<double>(view_.MapXOffset) + 3000.0 * dx[Direction];
        const double y = static_cast<double>(view_.MapYOffset) + 3000.0 * dy[Direction];
        if (fitsLong(x) && fitsLong(y)) {
            view_.MapXOffset = static_cast<int32_t>(x);
            view_.MapYOffset = static_cast<int32_t>(y);
        }
    }
    SetSystemPositions();
}

void SystemList::MoveMapCentre(double XChange, double YChange) {
    int32_t x = 0, y = 0;
    if (roundedLong(view_.MapXOffset + XChange, x) && roundedLong(view_.MapYOffset + YChange, y)) {
        view_.MapXOffset = x;
        view_.MapYOffset = y;
    }
    SetSystemPositions();
    if (hooks_.sidebar) hooks_.sidebar();
}

void SystemList::CentreOnSystemID(SystemId nSystemID, const std::string& SystemName, bool RecordSystem) {
    System* target = nullptr;
    if (nSystemID) {
        target = find(nSystemID);
        if (!target) {
            say("Unable to find the system " + viewKey(nSystemID) + " on the map",
                              "No System Found");
            return;
        }
    } else {
        const std::string wanted = QStringLower(SystemName);
        for (auto& s : items_)
            if (QStringLower(s->SystemName) == wanted) target = s.get();
        if (!target) {
            say("Unable to find " + SystemName +
                                  ". Please try retyping; the search ignores upper and lower case",
                              "No System Found");
            return;
        }
    }
    view_.nMapSystemID = target->SystemID;
    if (RecordSystem) {
        view_.CentreHistory.push_back(target->SystemID);
        view_.nCentreHistoryIndex = static_cast<int32_t>(view_.CentreHistory.size());
    }
    const double z = view_.nMapZoom;
    int32_t dx = 0, dy = 0;
    if (roundedLong((view_.PivotX() - static_cast<double>(target->Xcor)) / z, dx) &&
        roundedLong((view_.PivotY() - static_cast<double>(target->Ycor)) / z, dy) &&
        fitsLong(static_cast<double>(view_.MapXOffset) + dx) && fitsLong(static_cast<double>(view_.MapYOffset) + dy)) {
        view_.MapXOffset += dx;
        view_.MapYOffset += dy;
    }
    SetSystemPositions();
    if (hooks_.sidebar) hooks_.sidebar();
}

// ---------------------------------------------------------------- layout

namespace {

struct SavedPosition {
    int32_t SystemID{}, Xcor{}, Ycor{};
    VT_COLUMNS(SavedPosition, SystemID, Xcor, Ycor)
};

template <class Key>
struct PopupEntry {
    Key id;
    std::string text;
    VT_COLUMNS(PopupEntry, id, text)
};

}  // namespace

SavePositions SystemList::layoutToSave(const RaceAccess& access) const {
    SavePositions cmd{access, race_};
    for (const auto& s : items_) cmd.positions.push_back({s->SystemID, s->SystemName, s->OriginalXcor, s->OriginalYcor});
    // Index 0 is the window's template, not a label of the race.
    for (auto l = labels_.begin() + (labels_.empty() ? 0 : 1); l != labels_.end(); ++l)
        cmd.labels.push_back(SavePositions::Label::of(*l));
    return cmd;
}

NamedRows SavePositions::rows() const {
    NamedRows r = NamedRows().subject(raceID);
    for (const Position& p : positions) r.known(p.systemID);
    return r;
}

SavePositions::Label SavePositions::Label::of(const MapLabel& l) {
    return {l.Caption, l.Colour, l.Xpos, l.Ypos, l.FontSize, l.FontName, l.FontBold, l.FontItalic, l.FontUnderline};
}

CommandRefusal SavePositions::check() const {
    if (!raceID) return std::string("Please choose a Race");
    return std::nullopt;
}

void SavePositions::apply() {
    Database& db = dbVeltrane();
    std::string text;
    for (const Position& p : positions) {
        db.execute("update RaceSysSurvey set Xcor = ?, Ycor = ? where RaceID = ? and SystemID = ?",
                   {p.x.value(), p.y.value(), raceID, p.systemID});
        if (db.changes() == 0)
            text += (text.empty() ? "" : "\n") + ("The " + p.name +
                    " system was not found in the database. Any positional changes to this system have not been saved");
    }
    db.execute("delete from MapLabel where RaceID = ?", {raceID});
    for (const Label& l : labels) {
        if (!l.stored()) continue;
        row::MapLabel stored;
        stored.RaceID = raceID;
        stored.Caption = l.caption;
        stored.Colour = static_cast<int32_t>(l.colour.value());
        stored.Xpos = l.x;
        stored.Ypos = l.y;
        stored.FontSize = l.fontSize;
        stored.FontName = l.fontName;
        stored.FontBold = l.bold;
        stored.FontItalic = l.italic;
        stored.FontUnderline = l.underline;
        rows::insertAll(db, stored);  // an empty font name stays empty; only a missing one reads as Arial
    }
    missing = text;
}

void SystemList::RestorePositions() {
    trap("RestorePositions", [&] {
        std::unordered_map<int32_t, std::pair<int32_t, int32_t>> saved;
        for (const SavedPosition& p : rows::query<SavedPosition>(
                 dbVeltrane(), "select SystemID, Xcor, Ycor from RaceSysSurvey where RaceID = ?", {race_}))
            saved[p.SystemID] = {p.Xcor, p.Ycor};
        std::string text;
        for (auto& s : items_) {
            auto it = saved.find(s->SystemID.value());
            if (it == saved.end()) {
                text += (text.empty() ? "" : "\n") + ("The " + s->SystemName +
                        " system was not found in the database. Its saved position cannot be restored");
                continue;
            }
            s->OriginalXcor = it->second.first;
            s->OriginalYcor = it->second.second;
        }
        if (!text.empty()) say(text);
    });
    SetSystemPositions();
}

void SystemList::LineUpSystems(const std::string& gridText) {
    const double g = roundHalfEven(LeadingNumber(gridText) * 100);
    if (!(g >= 1) || !fitsLong(g)) {
        say("The grid size must be a number above 0 (in hundreds of twips); no system was moved",
                          "Line Up Systems");
        return;
    }
    int32_t outside = 0;
    auto snap = [&](int32_t& c) {
        const double r = c - g * std::floor(c / g);  // 0 <= r < g, also left of and above the origin
        if (r <= 0) return;
        const double moved = g / 2 > r ? c - r : c + (g - r);
        if (!fitsLong(moved)) {
            ++outside;
            return;
        }
        c = static_cast<int32_t>(moved);
    };
    for (auto& s : items_) {
        snap(s->OriginalXcor);
        snap(s->OriginalYcor);
    }
    if (outside > 0) problem(std::to_string(outside) + " coordinates could not be moved onto the grid");
    reportProblems("Error in LineUpSystems");
    SetSystemPositions();
}

int SystemList::SpreadSystems() {
    std::vector<MapPoint> points;
    points.reserve(items_.size());
    for (const auto& s : items_) points.push_back({s->OriginalXcor, s->OriginalYcor});
    const std::vector<size_t> moved = spreadApart(points);
    for (size_t i : moved) {
        items_[i]->OriginalXcor = points[i].x;
        items_[i]->OriginalYcor = points[i].y;
    }
    SetSystemPositions();
    return static_cast<int>(moved.size());
}

// ---------------------------------------------------------------- mouse

System* SystemList::hitTest(double X, double Y) {
    // Where squares overlap, the system whose centre is nearest the point is the one under the
    // pointer; of equally near ones the first in the list.
    const float r = view_.nMapRadius;
    System* best = nullptr;
    double bestDistance = 0;
    for (auto& s : items_) {
        const double dx = X - s->Xcor, dy = Y - s->Ycor;
        if (std::fabs(static_cast<float>(dx)) >= r || std::fabs(static_cast<float>(dy)) >= r) continue;
        const double d = dx * dx + dy * dy;
        if (!best || d < bestDistance) {
            best = s.get();
            bestDistance = d;
        }
    }
    return best;
}

void SystemList::SelectMouseDown(double X, double Y) {
    System* s = hitTest(X, Y);
    if (!s) return;
    if (s->Selected) {
        s->Selected = false;
        redraw();
    } else {
        s->Selected = true;
        if (hooks_.redrawSystem) hooks_.redrawSystem(*s, false);
    }
}

void SystemList::SelectBox(double StartX, double StartY, double EndX, double EndY) {
    auto between = [](double a, double v, double b) { return (a < v && v < b) || (b < v && v < a); };
    bool removed = false;
    for (auto& s : items_) {
        if (between(StartX, s->Xcor, EndX) && between(StartY, s->Ycor, EndY)) {
            s->Selected = true;
            if (hooks_.redrawSystem) hooks_.redrawSystem(*s, false);
        } else {
            if (s->Selected) removed = true;
            s->Selected = false;
        }
    }
    if (removed) redraw();
}

void SystemList::DragMouseDown(double X, double Y) {
    System* s = hitTest(X, Y);
    if (!s) return;
    if (s->Selected) {
        dragMode_ = 1;
        dragStartX_ = static_cast<int32_t>(roundHalfEven(X));
        dragStartY_ = static_cast<int32_t>(roundHalfEven(Y));
        dragSystemKey_.clear();
    } else {
        dragMode_ = 2;
        dragSystemKey_ = viewKey(s->SystemID);
    }
}

void SystemList::DragMouseUp(double X, double Y) {
    const double z = view_.nMapZoom;
    auto moveBy = [&](System& s, double screenDX, double screenDY, double newX, double newY) {
        int32_t mx = 0, my = 0, sx = 0, sy = 0;
        if (roundedLong(s.OriginalXcor + roundHalfEven(screenDX / z), mx) &&
            roundedLong(s.OriginalYcor + roundHalfEven(screenDY / z), my) && roundedLong(newX, sx) &&
            roundedLong(newY, sy)) {
            s.OriginalXcor = mx;
            s.OriginalYcor = my;
            s.Xcor = sx;
            s.Ycor = sy;
        }
    };
    if (dragMode_ == 1) {
        const double dx = X - dragStartX_, dy = Y - dragStartY_;
        for (auto& s : items_)
            if (s->Selected) moveBy(*s, dx, dy, s->Xcor + dx, s->Ycor + dy);
    } else if (dragMode_ == 2) {
        if (System* s = find(SystemId(std::stoi(dragSystemKey_))))
            moveBy(*s, X - s->Xcor, Y - s->Ycor, X, Y);
    }
    CancelDrag();
    redraw();
}

void SystemList::LaunchSystem(double X, double Y) {
    System* s = hitTest(X, Y);
    if (s && hooks_.openSystemWindow) hooks_.openSystemWindow(s->SystemID);
}

void SystemList::CheckForSystemSelect(double X, double Y, int Button) {
    System* s = hitTest(X, Y);
    if (!s) return;
    const SystemId previous = view_.nMapSystemID;
    view_.nMapSystemID = s->SystemID;
    if (hooks_.redrawSystem) {
        if (System* p = previous != s->SystemID ? find(previous) : nullptr) hooks_.redrawSystem(*p, true);
        hooks_.redrawSystem(*s, true);
    }
    if (hooks_.detailFields) hooks_.detailFields(s->Probe != 1);
    if (Button == 1) {
        if (hooks_.sidebar) hooks_.sidebar();
    } else {
        MapPopup popup = trap("CheckForSystemSelect", [&] { return PopupFor(s->SystemID); });
        if (hooks_.popup) hooks_.popup(popup);
    }
}

MapPopup SystemList::PopupFor(SystemId systemID) {
    MapPopup m;
    m.SystemID = systemID;
    const Params p{systemID, race_};
    auto list = [&]<class Key>(const char* sql, std::vector<std::pair<Key, std::string>>& out) {
        for (PopupEntry<Key>& e : rows::query<PopupEntry<Key>>(dbVeltrane(), sql, p)) out.emplace_back(e.id, std::move(e.text));
    };
    list("select FleetID as id, FleetName as text from Fleet where SystemID = ? and RaceID = ?", m.Fleets);
    list("select FleetID as id, FleetName as text from Fleet where SystemID = ? and RaceID = ? and Immobile = 0",
         m.MovableFleets);
    list("select Y.ShipyardID as id, Y.ShipyardName as text from Shipyards Y join Fleet F on F.FleetID = Y.ComplexFleetID "
         "where F.SystemID = ? and Y.RaceID = ?",
         m.Shipyards);
    auto name = [&](SystemId id) { return GetSystemName(race_, id); };
    const SystemId start = windowValues().nCFNStartSystemID;
    const SystemId dest = windowValues().nCFNDestSystemID;
    m.StartCaption = start.value() <= 0 ? "Set as Start System" : "Set as Start System (" + name(start) + ")";
    m.DestCaption = dest.value() <= 0 ? "Set as Destination System" : "Set as Destination System (" + name(dest) + ")";
    m.SelectCaption = handOver_.nDepotMoveSystemID.value() <= 0
                          ? "Select Depot to Move"
                          : "Cancel Depot Move from " + name(handOver_.nDepotMoveSystemID);
    return m;
}

}  // namespace vt
