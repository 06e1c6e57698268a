#pragma once
// Drawing the galactic map on any QPainter (a widget, an image, a printer): warp lines first,
// then every system's symbol with its rings, bars, markers and label. Positions are twips of the
// map surface; the painter is scaled from twips to its device.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "maps/systemlist.h"
#include "maps/takenboxes.h"

namespace vt {

class Races;
class Sectors;

// The display options of the map window as one value: each check box's value (0 clear,
// 1 ticked, 2 grey) under the name of the option it sets.
struct MapOptions {
    int nShowWarpCapacity = 0;
    int nSupplyView = 0;
    int nShowFleetSupply = 0;
    int nShowUnexploredWP = 0;
    int nShowFleets = 0;
    int nShowAlienFleets = 0;
    int nShowNames = 0;
    int nShowSystemNumbers = 0;
    int nShowControl = 0;
    int nShowControlColour = 0;
    int nShowOldControl = 0;
    int nShowICN = 0;
    int nShowICNCost = 0;
    int nShowShipyards = 0;
    int nShowSectors = 0;
    int nShowSectorNames = 0;
    int nShowWPSurvey = 0;
    int nShowBodySurvey = 0;
    int nShowUncolonised = 0;
    int nOccupiedOnly = 0;
    int nShowOccupation = 0;
    int nShowAvailableAsteroids = 0;
    int nShowAsteroids = 0;
    int nShowClosedWP = 0;
    int nShowPop400 = 0;
    int nIgnoreAlien = 0;
    int nShowSensorNets = 0;
    int nShowBlackHoles = 0;
    int nShowProductionText = 0;
    int nShowO2 = 0;
    int nShowSN = 0;
    int nShowCombatFleets = 0;
    int nShowSupportFleets = 0;
    int nShowSurveyFleets = 0;
    int nShowDefenceFleets = 0;
    int nShowPatrolFleets = 0;
    int nShowOtherFleets = 0;
    int nShowShipyardFleets = 0;
    int nShowConstructionFleets = 0;
    int nShowCBU = 0;
    int nShowProduction = 0;
    int nHabDisplayMode = 0;       // 0 none, 1 world icons, 2 world counts
    int chkHidden = 0;             // names at the stubs of hidden links
    int chkReverseST = 0;          // T and ST swapped in the world display
    std::string txtImp = "9";      // least fleet importance that gets a marker
    int32_t nSupplyScale = 10;     // thousands of supply that fill a supply circle
    uint32_t nMapBackColour = 0;   // red in the low byte
};

struct MapRaceLook {
    QColor colour;
    QImage flag;
    QImage hull;
};

struct MapSectorLook {
    QColor colour;
    std::string name;
};

// The pictures and colours the drawing uses. Race flags and hull pictures come from the media
// folders; the world, ICN, shipyard and default fleet icons are the map's own.
struct MapPictures {
    QImage tWorld, stWorld;  // 29 x 29 pixels on a transparent ground
    QImage ownFleet;         // the viewing race's hull picture
    QImage icn, shipyard;    // 32 x 32 pixels
    std::unordered_map<int32_t, MapRaceLook> races;
    std::unordered_map<int32_t, MapSectorLook> sectors;
    std::vector<std::string> missing;  // pictures that could not be found or read
};

// The map's own icons, with no race or sector.
MapPictures standardMapPictures();
// Adds the races' colours, flags ("Flags") and hulls ("Ships") and the sectors' colours and
// names. Each picture is a bare file name looked up inside its media folder only.
void addRacesAndSectors(MapPictures& pictures, Races& races, Sectors& sectors, RaceId viewingRaceID,
                        const std::filesystem::path& workingFolder = {});

// The own-fleet marker: the viewing race's hull picture, a bare file name looked up in "Ships".
// Returns the picture's path as written ("Ships/" and the name) when it cannot be found or read;
// the marker then keeps the map's own ship. An empty name asks for no picture.
std::optional<std::string> loadOwnFleetPicture(MapPictures& pictures, const std::string& hullPic,
                                               const std::filesystem::path& workingFolder = {});

// An image marker placed above the map surface.
struct MapMarker {
    enum Kind { OwnFleet, AlienFleet, RaceFlag, OldFlag, ICN, Shipyard } kind;
    SystemId SystemID;
    QRectF rect;  // twips
    QImage picture;
};

struct MapDrawResult {
    std::vector<MapMarker> markers;
    std::vector<std::string> problems;  // each distinct problem once
    int namesLeftOut = 0;               // system names that would have overprinted another
    struct Label {
        std::string text;
        QRectF rect;  // twips
    };
    std::vector<Label> capacityLabels;  // one per warp line, none overprinting another
    // What a full redraw printed under the systems (names, sector names, the worlds' status, the
    // names at the ends of hidden links), none over another, and what it left out for that, by
    // system (no system for a name at a hidden link's end), for the map's tool tip.
    std::vector<Label> labels;
    struct LeftOut {
        SystemId system;
        std::string text;
    };
    std::vector<LeftOut> leftOut;
};

// Whether the options show what the moons give (SystemList::readMoons): the drawing reads them first.
bool showsMoons(const MapOptions& options);

// The texts left out of the last redraw under a system, one a line; empty when none was.
std::string leftOutText(const MapDrawResult& r, SystemId system);

constexpr double kTwipsPerPixel = 15;

QColor colourOf(uint32_t longColour);

// The full redraw: background, warp lines, every system, then the markers above them.
MapDrawResult drawMap(QPainter& painter, SystemList& list, const MapView& view, const MapOptions& options,
                      const MapPictures& pictures, double twipsPerPixel = kTwipsPerPixel);
// One system's symbol over what the surface shows (selection, current system).
MapDrawResult drawSystem(QPainter& painter, SystemList& list, System& system, const MapView& view,
                         const MapOptions& options, const MapPictures& pictures, bool skipMarkers,
                         double twipsPerPixel = kTwipsPerPixel);

// The boxes a label of `size` may take on the line from `from` to `to`, best first, its top left
// `shift` from the point chosen: the line's middle, a few points further out along it, then the
// same beside the line (a box's breadth to either side, then two), where a short link between
// crowded discs, or a link lying along another, finds no room on the line itself.
std::vector<QRectF> labelPlacesAlongLine(QPointF from, QPointF to, QSizeF size, QPointF shift);
// The first of those places whose box meets none of `placed`; the middle when every one does. The
// box taken joins `placed`.
QRectF labelAlongLine(QPointF from, QPointF to, QSizeF size, QPointF shift, TakenBoxes& placed);

// A label's caption measured in its font at its zoom-1 size, in twips.
void measureMapLabel(double& width, double& height, const MapLabel& label);

}  // namespace vt
