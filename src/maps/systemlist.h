#pragma once
// The galactic map's model: every system the viewing race knows, with the figures the map shows,
// the race's charted warp points, its map labels and the view (zoom, scroll, current system).
// Plain C++: the hosting window hands it its gestures and draws it with maps/mapdraw.h; what
// the model wants redrawn or shown it asks for through the hooks below.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "row/ids.h"

#include "maps/system.h"
#include "maps/systemmap.h"

namespace vt {

// One charted warp point of the viewing race, seen from its own system.
struct SystemListWarpPoint {
    WarpPointId WarpPointID;
    SystemId SystemID;
    SystemId ExitSystemID;  // 0 until the far end is known
    WarpPointId ExitWarpPointID;  // 0 until the far end is known
    std::string SystemKey;
    std::string ExitSystemKey;  // empty until the far end is known
    int32_t Charted = 0;
    int32_t Explored = 0;
    int32_t Hide = 0;
    int32_t Capacity = 0;      // the point's own, as the system window shows it
    int32_t LineCapacity = 0;  // the warp line's: the smaller end's capacity once both ends are known
    double Distance = 0;
    double Radian = 0;
    int32_t WarpPointType = 0;
    int32_t ExitWarpPointType = 0;
};

// A free-text label of the race's map. Xpos/Ypos and FontSize are map values (zoom 1); Left,
// Top, ShownFontSize, Width and Height are where and how the view shows it.
struct MapLabel {
    std::string Caption;  // empty = deleted
    uint32_t Colour = 0;  // red in the low byte
    int32_t Xpos = 0;
    int32_t Ypos = 0;
    float FontSize = 8;
    std::string FontName = "Arial";
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikeOut = false;  // shown, never stored
    double Left = 0, Top = 0, Width = 0, Height = 0;
    float ShownFontSize = 8;
    bool Visible = false;
};

// Zoom, scroll and the current system. Positions are twips; the map extent is the window's size
// plus 500 twips each way.
struct MapView {
    float nMapZoom = 1;
    float nMapRadius = 300;
    int32_t MapXOffset = 0;
    int32_t MapYOffset = 0;
    int32_t nMapWidth = 15500;
    int32_t nMapHeight = 12500;
    SystemId nMapSystemID;
    std::vector<SystemId> CentreHistory;  // oldest first
    int32_t nCentreHistoryIndex = 0;     // 1-based position in CentreHistory
    double nMaxProduction = 0;           // half the highest production: a bar of full height
    int32_t PivotX() const;
    int32_t PivotY() const;
    // Screen position of a map point under this view; raises error 6 beyond the Long range.
    int32_t screenX(int32_t mapX) const;
    int32_t screenY(int32_t mapY) const;
};

// The zoom-in limit: beyond it screen positions of a large map would leave the Long range.
constexpr float kMaxMapZoom = 16.0f;

// What the popup menu of a system shows: own fleets, own fleets that can move, own shipyard
// complexes (id, name), and the captions of the freight and depot entries.
struct MapPopup {
    SystemId SystemID;
    std::vector<std::pair<FleetId, std::string>> Fleets;
    std::vector<std::pair<FleetId, std::string>> MovableFleets;
    std::vector<std::pair<ShipyardId, std::string>> Shipyards;
    std::string StartCaption;
    std::string DestCaption;
    std::string SelectCaption;
};

// The depot hand-over value the popup captions name (0 = none). The freight task's start and
// destination are program-wide (windowValues()), since the freight network window reads them.
struct MapHandOver {
    SystemId nDepotMoveSystemID;
};

// What the window does for the model.
struct MapHooks {
    std::function<void()> redraw;                                   // the whole map
    std::function<void(System&, bool skipMarkers)> redrawSystem;    // one symbol over the picture
    std::function<void()> sidebar;                                  // side panel for nMapSystemID
    std::function<void(bool show)> detailFields;                    // side panel detail fields
    std::function<void(const MapPopup&)> popup;                     // opens the popup menu
    std::function<void(SystemId systemID)> openSystemWindow;        // system window on a system
    std::function<void(double& w, double& h, const MapLabel&)> measureLabel;  // caption at zoom 1
    std::function<void(const std::string&)> maxProductionCaption;   // lblMaxProd
    std::function<void(const std::string& text, const std::string& title)> tell;  // shows a message
};

// The tables whose records the map shows (systems, bodies, warp points, the race's knowledge of
// them, fleets, ships, yards, depots, items, races and sectors): a committed change to any of them
// refreshes an open map. Its own display settings and labels are not among them.
const std::vector<std::string>& mapRecordTables();

// A label's colour (red, green and blue: 24 bits) and its font size as the font dialog gives it
// (at most 512; a label stored without one has 0 and draws at the smallest size).
inline constexpr NumberField kLabelColourField{"Label colour", 0, 0xFFFFFF, true};
// A place on the list's map, in whole map units as the rows keep it.
inline constexpr NumberField kGridPositionField{"Map position", -1e9, 1e9, true, nullptr,
                                            "Shift All moves a system on from it, and the zoom a label, in 32 bits"};
inline constexpr NumberField kLabelFontSizeField{"Label font size", 0, 512, false, nullptr,
                                             "the caption is measured and drawn in a font of that size"};

// Save System Positions: the race's own layout, its systems' places and its labels, stored whole
// (the labels replace the race's stored ones). `missing` says which systems had no survey row.
struct SavePositions {
    static constexpr const char* command = "maps.savePositions";
    struct Position {
        SystemId systemID;
        std::string name;
        Typed<kGridPositionField, int32_t> x = 0, y = 0;
        auto typedNumbers() const { return typedMembers(x, y); }
    };
    // A label as its row keeps it: a caption left empty is not stored, and its figures are not asked.
    struct Label {
        std::string caption;
        Typed<kLabelColourField, uint32_t> colour = 0;  // red in the low byte
        Typed<kGridPositionField, int32_t> x = 0, y = 0;
        Typed<kLabelFontSizeField, float> fontSize = 8;
        std::string fontName = "Arial";
        bool bold = false, italic = false, underline = false;
        static Label of(const MapLabel& l);
        bool stored() const { return !caption.empty(); }
        auto typedNumbers() const {
            return typedMembers(when(stored(), colour), when(stored(), x), when(stored(), y), when(stored(), fontSize));
        }
    };
    RaceAccess access;
    RaceId raceID;
    std::vector<Position> positions;
    std::vector<Label> labels;
    std::string missing;     // out
    NamedRows rows() const;  // the race and the systems placed
    auto typedNumbers() const { return typedMembers(each(positions), each(labels)); }
    CommandRefusal check() const;
    void apply();
};

class SystemList {
public:
    // Loads every system the race has a survey row for; O2 status only when loadO2.
    explicit SystemList(RaceId viewingRaceID, bool loadO2 = false, MapHooks hooks = {});
    SystemList(const SystemList&) = delete;
    SystemList& operator=(const SystemList&) = delete;

    // The collection. Keys are the decimal text of SystemID; positions count from 1. A missing
    // key or position raises error 5, a duplicate key error 457.
    System& Add(System record, const std::string& sKey);
    System& Item(const std::string& key);
    System& Item(int32_t position);
    System* find(SystemId systemID);
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    void Remove(const std::string& key);
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

    MapView& view() { return view_; }
    const MapView& view() const { return view_; }
    MapHooks& hooks() { return hooks_; }
    MapHandOver& handOver() { return handOver_; }
    RaceId viewingRace() const { return race_; }
    const std::vector<SystemListWarpPoint>& warpPoints() const { return warpPoints_; }
    bool noWarpPoints() const { return warpPoints_.empty(); }
    std::vector<MapLabel>& labels() { return labels_; }  // index 0 is the template
    // The caption of the full production indicator.
    std::string maxProductionCaption() const;

    // Partial updates after other windows changed the database.
    void AddExtraSystem(SystemId nSystemID);
    void RefreshSBSurveyData(SystemId SystemID);
    void UpdateFleetPositions();
    void UpdateSystemName(SystemId SystemID, const std::string& Name);
    void GetWarpPointData();
    // The race's labels, as the window shows them when it opens.
    void LoadLabels();
    // The uncolonised asteroids (UnColAstPrim, UnColAstComp) and the O2 status come from the
    // known systems' moons, tens of thousands on a large map: they are read the first time
    // something shows them (the drawing with those options, the asteroid cycle), not at loading.
    // A system added after them gets its own with the rest of its figures.
    void readMoons();
    bool moonsRead() const { return moonsRead_; }

    // The view.
    void SetSystemPositions();
    void SetIndividualSystemPosition(const std::string& key);
    void Zoom(bool ZoomIn);
    void MoveMap(int32_t Direction);
    void MoveMapCentre(double XChange, double YChange);
    void CentreOnSystemID(SystemId nSystemID, const std::string& SystemName, bool RecordSystem);

    // The layout. The layout as Save System Positions stores it.
    SavePositions layoutToSave(const RaceAccess& access) const;
    void RestorePositions();
    void LineUpSystems(const std::string& gridText);
    // Moves every system drawn over one before it in the list to the first free place around it
    // (maps/maplayout.h), in memory like a drag, and redraws; returns how many moved.
    int SpreadSystems();

    // The mouse. Points are screen twips. The system under a point: of those whose square (the
    // hit radius each way) holds it, the one whose centre is nearest.
    System* hitTest(double X, double Y);
    void SelectMouseDown(double X, double Y);
    void SelectBox(double StartX, double StartY, double EndX, double EndY);
    void DragMouseDown(double X, double Y);
    void DragMouseUp(double X, double Y);
    void CancelDrag() { dragMode_ = 0; dragSystemKey_.clear(); }
    int32_t dragMode() const { return dragMode_; }
    void LaunchSystem(double X, double Y);
    void CheckForSystemSelect(double X, double Y, int Button);
    MapPopup PopupFor(SystemId systemID);

    // What the list had to say while no `tell` hook was set (a limit reached, a system not found),
    // oldest first.
    struct Notice {
        std::string text, title;
    };
    std::vector<Notice> takeNotices();

    // What the loader works out for one system from the rows of other tables.
    struct Figures;

private:
    void LoadSystemData();
    std::vector<System> loadSystems(std::optional<SystemId> only);
    // GetWarpPointData, saying whether the charted warp points were read.
    bool readWarpPoints();
    void redraw();
    void problem(const std::string& text);
    void say(const std::string& text, const std::string& title = {});
    void reportProblems(const char* title);

    RaceId race_;
    bool loadO2_;
    bool moonsRead_ = false;
    MapHooks hooks_;
    MapView view_;
    MapHandOver handOver_;
    std::vector<std::unique_ptr<System>> items_;
    std::unordered_map<int32_t, System*> byID_;
    std::vector<SystemListWarpPoint> warpPoints_;
    std::vector<MapLabel> labels_{MapLabel{}};
    std::vector<std::string> problems_;
    std::vector<Notice> notices_;
    int32_t dragMode_ = 0;
    int32_t dragStartX_ = 0;
    int32_t dragStartY_ = 0;
    std::string dragSystemKey_;
};

}  // namespace vt
