#pragma once
// The system mapping window's boxes: one per system the viewing race knows, placed by the race's
// map coordinates and the scroll offset, filled with the chosen display type's text and coloured
// by the controlling race. Text widths come from the window's font through `TextWidth`.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "maps/systemmap.h"

namespace vt::systemmap {

inline constexpr int kDisplayTypes = 17;
inline constexpr int kFleetLocation = 1, kOverview = 13, kSectors = 14, kOverviewNumbers = 16;
inline constexpr int32_t kBoxBack = 0xC0FFFF;  // &HBBGGRR
inline constexpr const char* kLegend =
    " T = Type T Planets   S = Type ST planets   A = Ast Belts   W = Unexplored WP   SB Surveys: H = HW   N = NHW   "
    "A = Ast       Ctrl + Keypad = Shift all systems";

const std::vector<std::string>& displayTypeCaptions();
bool isOverview(int type);

struct MapBox {
    SystemId SystemID;
    int32_t Xcor = 0, Ycor = 0;
    double left = 0, top = 0, width = kBoxWidth, height = kBoxHeight;
    double fontPoints = 7;
    std::string text;  // lines joined by CRLF
    int32_t back = kBoxBack, fore = 0;
};

struct Boxes {
    std::vector<MapBox> boxes;
    bool legend = false;  // the survey legend shows
    bool noGovernment = false;  // a value met a race without a government: economy::kNoGovernment
};

// Width in twips of the widest line of a text in the window's font at the given size.
using TextWidth = std::function<double(const std::string& text, double points)>;

// Every box of the race's known systems for the display type at the scroll values `s`.
Boxes displaySystems(const RaceAccess& access, RaceId raceID, int type, Scroll s, int mapScale, const TextWidth& width);

// Re-places boxes already built for a new scroll position.
void placeBoxes(std::vector<MapBox>& boxes, bool overview, Scroll s, int mapScale);

}  // namespace vt::systemmap

namespace vt::systemmap {

// Lines and labels of the race's explored warp links between the boxes' centres, in window
// twips. A link hidden by the race (unless hidden ones are shown) is drawn as a short line
// towards the far system labelled with its name; a warp point of type above 11 draws its half in red.
struct WarpLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool red = false;
};
struct WarpLabel {
    double x = 0, y = 0;
    std::string text;
};
struct WarpDrawing {
    std::vector<WarpLine> lines;
    std::vector<WarpLabel> labels;
};
inline constexpr int kHalfBoxWidth = 608, kHalfBoxHeight = 308;  // half the design box, to even
// Each link's capacity is labelled once; given the window's text measure, a label that would
// overprint another (where two lines cross) moves along its own line.
WarpDrawing warpLines(const RaceAccess& access, RaceId raceID, const std::vector<MapBox>& boxes, bool overview, Scroll s, int mapScale,
                      bool showHidden, const TextWidth& width = {});
inline constexpr double kWarpLabelPoints = 8.25;

}  // namespace vt::systemmap

namespace vt::systemmap {

// The print-out: the race's systems as named circles on a grid of pages of w by h twips, the
// map one to one across and 1.4 to one down, shifted 500 twips each way. Pages column by column.
struct PrintedSystem {
    double x = 0, y = 0;  // circle centre on its page
    std::string name;
};
struct PrintPage {
    int column = 0, row = 0;
    std::vector<PrintedSystem> systems;
};
inline constexpr const char* kNoSystems = "This race has no systems";
inline constexpr double kPrintRadius = 500;
// Empty when the race knows no system.
std::vector<PrintPage> printPages(RaceId raceID, double w, double h);

}  // namespace vt::systemmap

namespace vt::systemmap {

// Graphic mode of the game's map (Game.ColourMap 1) and the race's highlight setting.
bool colourMap();
void storeColourMap(bool on);
void storeShowHighlight(RaceId raceID, bool on);

}  // namespace vt::systemmap
