#pragma once
// What the galactic map window keeps in the database and reads to open: the race's display
// options (RaceMapDisplay, plus the hab world choice and the T/ST swap of its Race row), the
// race's map colour, the opening refusals, the caption, the side panel texts that come straight
// from stored rows, and the screenshot file numbering. Plain C++: the window only wires these.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "core/numberbox.h"
#include "core/numbers.h"

#include "maps/mapdraw.h"
#include "maps/systemmap.h"
#include "row/RaceMapDisplay.h"

namespace vt {

// What the map keeps for the whole run of the program, across closings and openings of its
// window. The label template: the font and colour a new label copies.
struct MapRunState {
    MapLabel labelTemplate = startingLabelTemplate();
    // Arial 15.75 pt, bold, italic, yellow: the template of a fresh run.
    static MapLabel startingLabelTemplate();
};
MapRunState& mapRunState();

// One stored check box of the map's display options.
struct MapOptionColumn {
    int32_t row::RaceMapDisplay::*column;  // where the race's choice is stored
    const char* caption;  // empty for the caption-less halves
    char group;           // 'S' survey, 'F' fleets, 'O' other, 'L' the supply view
    bool ticked;          // the state without a stored row
    int MapOptions::*field;  // the drawing option it sets; nullptr for chkLoadO2
};

// The 41 stored check boxes in the order they are applied when the window opens.
const std::vector<MapOptionColumn>& mapOptionColumns();
// The name of an option's column, which keys MapDisplayValues.
const char* mapOptionName(const MapOptionColumn& c);

inline constexpr NumberField kMapBoxField{"A map option", 0, 1, true};
// The importance has no lower bound (a threshold below every fleet's shows none); above 9 the box
// shows 9.
inline constexpr NumberField kMapFleetImpField{"Fleet importance", -2147483648.0, 9, true, nullptr,
                                           "the race's map options keep it as a 32-bit whole number"};
// The stored options of one race: check box column -> 0/1, and the fleet importance.
struct MapDisplayValues {
    std::map<std::string, Typed<kMapBoxField, int32_t>> boxes;
    Typed<kMapFleetImpField, int32_t> FleetImp = 9;
    auto typedNumbers() const { return typedMembers(each(boxes), FleetImp); }
};

// The race's row, or nothing when it has none.
std::optional<MapDisplayValues> readRaceMapDisplay(const RaceAccess& access, RaceId raceID);
// Writes the whole row, adding it when the race has none.
struct SaveMapDisplay {
    static constexpr const char* command = "maps.saveMapDisplay";
    static inline const char* const noRace = systemmap::kMapRaceGone;
    RaceAccess access;
    RaceId raceID;
    MapDisplayValues display;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    // The race's player ticks the boxes and types the importance.
    auto typedNumbers() const { return typedMembers(display); }
    CommandRefusal check() const;
    void apply();
};

// The fleet importance as typed: the leading number, 0 without one; shown at most 9, and kept
// within 32 bits below.
int32_t fleetImportanceOf(const std::string& text);

// What the map reads of the viewing race's Race row.
struct MapRaceRow {
    SystemId SystemID;
    std::string HullPic;
    std::string RaceGridSize;
    int32_t TechLevel = 0;
    int32_t ReverseST = 0;
    int32_t MapRed = 0, MapGreen = 0, MapBlue = 0;
    int32_t RaceViewOption = 0;
};
std::optional<MapRaceRow> readMapRace(const RaceAccess& access, RaceId raceID);
// Stores the hab world choice (1, 2 or 3) at once.
struct SaveViewOption {
    static constexpr const char* command = "maps.saveViewOption";
    static inline const char* const noRace = systemmap::kMapRaceGone;
    RaceAccess access;
    RaceId raceID;
    int32_t viewOption = 1;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};
// Stores the T/ST swap at once.
struct SaveReverseST {
    static constexpr const char* command = "maps.saveReverseST";
    static inline const char* const noRace = systemmap::kMapRaceGone;
    RaceAccess access;
    RaceId raceID;
    bool reverse = false;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};
// Stores the background colour, each part from 0 to 255 (the colour boxes' fields).
inline constexpr NumberField kMapRedField{"Red", 0, 255, true}, kMapGreenField{"Green", 0, 255, true}, kMapBlueField{"Blue", 0, 255, true};
struct SaveMapColour {
    static constexpr const char* command = "maps.saveMapColour";
    static inline const char* const noRace = systemmap::kMapRaceGone;
    RaceAccess access;
    RaceId raceID;
    Typed<kMapRedField, int32_t> red = 0;
    Typed<kMapGreenField, int32_t> green = 0;
    Typed<kMapBlueField, int32_t> blue = 0;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(red, green, blue); }
    CommandRefusal check() const;
    void apply();
};
// A colour box's value: its leading number rounded, held to 0..255.
int32_t colourValueOf(const std::string& text);
// The three colour boxes as Save Colour takes them: whole numbers from 0 to 255, or nullopt with
// the refused box's range in `refusal`.
std::optional<std::array<int32_t, 3>> readMapColour(const std::string& red, const std::string& green,
                                                    const std::string& blue, std::string& refusal);
// The number typed into "Give Items": a whole number from 0 to 2147483647, else nullopt.
std::optional<double> giveItemsCount(const std::string& text);

// Why the map of `game` cannot open now (the message to show), or empty when it can.
std::string mapOpenRefusal(GameId game);
// "Title:  Turn N", with the economics window's remaining funds when it shows them.
std::string mapCaption(const RaceAccess& access, RaceId raceID, int32_t turn, const std::optional<std::string>& remainingFunds);

// The race's note on a system, "No system note" without one.
std::string systemNoteText(const RaceAccess& access, RaceId raceID, SystemId systemID);

// One row of the warp point grid of a system: the race's charted warp points, nearest first.
struct WarpPointGridRow {
    std::string No, Type, Cap, Dist, Rad, Destination;
    int32_t dataIndex = 0;  // position in the list's warp point data
};
std::vector<WarpPointGridRow> warpPointGridRows(SystemList& list, SystemId systemID);

// The races of `game` by title, for the control / old control / alien fleet lists.
std::vector<std::pair<int32_t, std::string>> gameRacesByTitle(GameId game);
// The default race's sectors, "No Sector" (0) first.
std::vector<std::pair<int32_t, std::string>> raceSectorEntries(const RaceAccess& access, RaceId raceID);
// The race's own fleets in a system, by name.
std::vector<std::pair<int32_t, std::string>> raceFleetsIn(const RaceAccess& access, RaceId raceID, SystemId systemID);

// The side panel's edits of the race's knowledge of a system, written at once: one column of
// its RaceSysSurvey row (only the six the panel edits). Refused (kNoKnowledgeRecord) when the
// race has no row.
enum class Knowledge { ControlRace, OldControl, ForeignFleetRace, Sector, BlackHole, ClosedWP };
inline constexpr const char* kNoKnowledgeRecord = "ERROR: Cannot find race system survey record";
struct SetSystemKnowledge {
    static constexpr const char* command = "maps.setSystemKnowledge";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    Knowledge column = Knowledge::BlackHole;
    // What the column takes, the others none: a race (0: none), a sector of the race (0: none)
    // or a mark (0 or 1).
    RaceId race;
    AdminCommandId sector;
    int32_t mark = 0;
    // The edit as the panel gives it: the list's id or the box's mark, placed as its column takes it.
    static SetSystemKnowledge of(const RaceAccess& access, RaceId raceID, SystemId systemID, Knowledge column, int32_t value);
    int32_t value() const;   // what the column stores
    NamedRows rows() const;  // the race or sector named by a race or sector column
    CommandRefusal check() const;
    void apply();
};

// Writes the points and LastSaved; a rough or detailed survey reaching 200 from below (as stored)
// charts the system's warp points of type below 7 or 12 (the detailed one when both do). Refused
// when the user is not cleared to change survey figures (kSurveyNotCleared) or the race has no
// survey row (kNoMapSurveyRecord).
inline constexpr const char* kNoMapSurveyRecord = "ERROR: No RaceSysSurvey record";
// LastSaved becomes the game's month.
inline constexpr NumberField kWarpSurveyPointsField{"Warp point survey points", 0, 200, true};
inline constexpr NumberField kBodySurveyPointsField{"Body survey points", 0, 50, true};
// The eight survey point boxes, in the order rough, detailed, then primary and companion star
// habitable, non-habitable, asteroid points.
inline constexpr std::array<NumberField, 8> kSurveyBoxFields{kWarpSurveyPointsField, kWarpSurveyPointsField, kBodySurveyPointsField,
                                                             kBodySurveyPointsField, kBodySurveyPointsField, kBodySurveyPointsField,
                                                             kBodySurveyPointsField, kBodySurveyPointsField};
struct SurveyPoints {
    TypedTable<kSurveyBoxFields, int32_t> values{};
    auto typedNumbers() const { return typedMembers(values); }
};
// Reads the boxes: each must be a whole number; values above complete (200 for the warp point
// surveys, 50 for the bodies) count as complete, below 0 as 0. The error names the first bad box.
std::optional<SurveyPoints> parseSurveyPoints(const std::vector<std::string>& texts, std::string& error);
struct SaveSurveyPoints {
    static constexpr const char* command = "maps.saveSurveyPoints";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    SurveyPoints points;
    int32_t charted = 0;                  // out: warp points charted by a survey completed with this save
    std::vector<WarpPointId> unrecorded;  // out: warp points to chart without a survey row of the race
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    auto typedNumbers() const { return typedMembers(points); }
    // Typed by the referee, or by a player the game leaves to change survey figures (check()).
    CommandRefusal check() const;
    void apply();
};
// Adds or replaces the race's note on a system.
struct SaveSystemNote {
    static constexpr const char* command = "maps.saveSystemNote";
    static inline const char* const noRace = systemmap::kMapRaceGone;
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    std::string text;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    CommandRefusal check() const;
    void apply();
};

// A depot needs this supply status in the system it is placed in.
constexpr double kDepotPlacementSupply = 1000;

// The first free "screenshotN.png" in `folder` (created when missing).
std::filesystem::path nextScreenshotPath(const std::filesystem::path& folder);

// The "0.0" format of the side panel.
std::string oneDecimal(double v);

}  // namespace vt

namespace vt {
// The grid size box: any figure, stored as typed; Line Up refuses one that gives no grid.
inline constexpr NumberField kGridSizeField{"Grid size", -kLargestShownFigure, kLargestShownFigure, false};
// Stores the grid size typed, read through kGridSizeField.
struct SaveGridSize {
    static constexpr const char* command = "maps.saveGridSize";
    static inline const char* const noRace = systemmap::kMapRaceGone;
    RaceAccess access;
    RaceId raceID;
    Typed<kGridSizeField> gridSize = 0;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(gridSize); }
    CommandRefusal check() const;
    void apply();
};
}  // namespace vt
