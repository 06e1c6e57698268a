#pragma once
// The in-system hex map's rules without widgets: the geometry of the flat-topped hex grid, the
// map origin near the middle of the window, the clock placement of bodies and warp points
// around their star, the ring of an asteroid belt, what the viewing race sees of one system
// (stars, bodies, charted warp points, its buoy markers) and the placing and removing of its
// DSB-Xr buoy markers. All positions are twips of the drawing surface.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "row/ids.h"

namespace vt::hexmap {

// W, the hex width; S, the step between neighbouring columns; H, the hex height (a little
// taller than a regular hexagon's).
struct Hex {
    double W = 1200, S = 900, H = 1200.0 / 36 * 32;
};
Hex hexOfWidth(double width);

inline constexpr double kStartHexWidth = 1200;
// The zoom keys do nothing beyond these widths: below the smallest the grid's steps round to
// nothing, above the largest a corner would leave the range of a twip position.
inline constexpr double kMinHexWidth = 200, kMaxHexWidth = 16000;
// Keypad + and -; nothing when the new width lies beyond the limits.
std::optional<Hex> zoomed(const Hex& hex, bool in);
// The arrow keys move the system two columns or rows at a time, at most this far either way.
inline constexpr int kMaxScroll = 100;

struct Point {
    double x = 0, y = 0;
};

// One hex outline for the bounding box at (x, y): its six corners clockwise from the left end of
// the top edge, each rounded to a whole twip, and the top of the next hex of its column.
struct HexOutline {
    Point corners[6];
    double next = 0;
};
HexOutline hexOutline(double x, double y, const Hex& hex);
// The whole grid for a window of the given outer size: column by column from the left edge,
// even columns from the top, odd ones half a hex higher, while a top lies above the bottom.
std::vector<HexOutline> grid(double outerWidth, double outerHeight, const Hex& hex);

// The map origin, the top-left corner of the primary star's icon, for the window's outer size,
// the hex size and the scroll offsets (columns and rows).
struct Origin {
    int32_t left = 0, top = 0;
    int32_t column = 0, row = 0;
};
Origin mapOrigin(double outerWidth, double outerHeight, const Hex& hex, int scrollColumns, int scrollRows);

// The place of an icon at `distance` rings of hexes and clock position `radian` (1 at north,
// clockwise) from its star's icon at (left, top); nothing for a clock position outside 1 to 12.
std::optional<Point> clockPlace(int radian, int distance, double left, double top, const Hex& hex);

// Rings of hexes for a planet's or companion's database distance: 1 to 12 is ring 1, 13 to 24
// ring 2 ...
int hexDistance(double distance);

// An asteroid belt at `distance` rings: its icon stands in the ring's north hex; the other
// 6 x distance - 1 hexes of the ring get a picture each, walked clockwise from the north-east.
struct BeltRing {
    Point icon;
    std::vector<Point> pictures;  // top-left corners, whole twips
};
BeltRing beltRing(int distance, double starLeft, double starTop, const Hex& hex);

// Every icon is a square of 0.6 hex widths.
inline double iconSize(const Hex& hex) { return 0.6 * hex.W; }
// Detection circles: a populated planet's reaches 6.5 hex heights, a buoy's 3.25; drawn with the
// horizontal radius 1.15 times shorter.
inline constexpr double kPlanetDetection = 6.5, kBuoyDetection = 3.25, kCircleAspect = 1.15;

// A buoy marker's place from its stored position (columns and half hex heights from the star).
Point buoyPlace(int32_t xcor, int32_t ycor, double originLeft, double originTop, const Hex& hex);

}  // namespace vt::hexmap

namespace vt::hexmap {

// What the viewing race sees of one system.
struct StarIcon {
    bool present = false;
    std::string picture;  // the bitmap's file name
    std::string tip;
    std::string pictureStem;  // the star type's picture name, for the map's own artwork
};
struct Body {
    PlanetId PlanetID;
    std::string picture, tip;
    std::string Type;  // "Ast" is an asteroid belt
    int HexDistance = 0, Radian = 0;
    bool Populated = false;
};
struct WarpIcon {
    WarpPointId WarpPointID;
    std::string tip;
    int Distance = 0, Radian = 0;  // the distance is rings of hexes as it stands
};
struct Buoy {
    DSBPosId DSBPosID;
    int32_t Xcor = 0, Ycor = 0;
    ExpendId ExpendID;
};
struct HexSystem {
    StarIcon primary;
    std::vector<Body> primaryBodies;
    StarIcon companion;
    int companionDistance = 0, companionRadian = 0;  // 0: no companion
    std::vector<Body> companionBodies;
    std::vector<WarpIcon> warpPoints;
    std::vector<Buoy> buoys;
};

inline constexpr const char* kAsteroidType = "Ast";
inline constexpr const char* kWarpPicture = "WP.bmp";
inline constexpr const char* kBuoyPicture = "DSBxr.bmp";
inline constexpr int32_t kBuoyExpend = 7;  // the DSB-Xr

// Bodies in descending order of type, the race's own planet names, the warp points it has
// charted (with the name of the far system once explored) and its DSB-Xr markers.
HexSystem loadHexSystem(RaceId raceID, SystemId systemID);
// The system the map shows when it is opened on none: the race's home system (0 without one).
SystemId homeSystem(RaceId raceID);

inline constexpr const char* kTooFewBuoys =
    "You do not have sufficient DSB-Xr in this system for this placement. Do you still wish to place a buoy location "
    "marker?";
// DSB-Xr the race holds in the system, and the markers it has placed there.
int32_t buoysHeld(RaceId raceID, SystemId systemID);
int32_t buoysPlaced(RaceId raceID, SystemId systemID);
// The question asked before a marker is placed (kTooFewBuoys) when the race has as many markers
// in the system as it holds buoys; none otherwise. The window asks it.
std::optional<std::string> placeBuoyQuestion(RaceId raceID, SystemId systemID);
inline constexpr const char* kBuoyRaceGone = "This race is no longer in the game: choose another default race.";
inline constexpr const char* kBuoyGone = "This buoy location marker is no longer stored.";
// A marker's column or half hex height from the star, as its row keeps it: the map places it in
// decimal figures, so any whole number of 32 bits is drawn.
inline constexpr NumberField kBuoyPositionField{"Buoy position", -2147483648.0, 2147483647.0, true};
// The stored position of a click at (x, y): whole columns and half hex heights from the star's
// icon, rounded down.
struct HexPos {
    Typed<kBuoyPositionField, int32_t> x = 0, y = 0;
    auto typedNumbers() const { return typedMembers(x, y); }
};
HexPos buoyHex(double x, double y, double originLeft, double originTop, const Hex& hex);
// Stores a marker of the race's DSB-Xr at `at` (the window asks placeBuoyQuestion first);
// `placed` is the stored marker.
struct PlaceBuoy {
    static constexpr const char* command = "maps.placeBuoy";
    static inline const char* const noRace = kBuoyRaceGone;
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    HexPos at;
    Buoy placed;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    auto typedNumbers() const { return typedMembers(at); }
    CommandRefusal check() const;
    void apply();
};
// Deletes a marker's row; the race is the marker's own. Refused once the row is gone.
struct RemoveBuoy {
    static constexpr const char* command = "maps.removeBuoy";
    static inline const char* const noRace = kBuoyGone;
    RaceAccess access;
    DSBPosId dsbPosID;
    NamedRows rows() const { return NamedRows().subject(dsbPosID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::hexmap
