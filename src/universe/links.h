#pragma once
// The Space Master's edits of the warp network: adding, changing and deleting warp points,
// linking and breaking links, hiding a link from a race, and what a race knows of a system
// (chart, explore, teach, forget). Each edit is a command of the referee's; the window reads the
// boxes, asks the command's questions and runs it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/numberbox.h"
#include "row/ids.h"

namespace vt {

// The box a refused entry points at.
enum class WPField { None, Type, Distance, Radian };

struct WPEntry {
    std::string type, distance, radian;  // as typed
};

// The boxes' fields: whole numbers, type 1-15, distance 1-30, radian 1-12.
inline constexpr NumberField kWPTypeField{"Warp point type", 1, 15, true};
inline constexpr NumberField kWPDistanceField{"Warp point distance", 1, 30, true};
inline constexpr NumberField kWPRadianField{"Warp point radian", 1, 12, true};

// A warp point's place and type, read from the boxes.
struct WPPlace {
    Typed<kWPTypeField, int32_t> type = 0;
    Typed<kWPDistanceField, int32_t> distance = 0;
    Typed<kWPRadianField, int32_t> radian = 0;
    auto typedNumbers() const { return typedMembers(type, distance, radian); }
};

// The boxes read for a new warp point (type, radian, distance in turn) or for a changed one (type,
// distance, radian), each refused with its own text; the refused box in `focus`.
struct WPEntryRead {
    std::optional<WPPlace> place;
    std::string refusal;
    WPField focus = WPField::None;
};
WPEntryRead readNewWPEntry(const WPEntry& e);
WPEntryRead readChangedWPEntry(const WPEntry& e);

// The refusals of a position another warp point of the system holds (the distance box is meant).
inline const char* kNewWPPositionTaken = "Distance and Radian of new warp point are the same as an existing warp point";
inline const char* kChangedWPPositionTaken =
    "Distance and Radian of this warp point are the same as another warp point of the system";
// The window's answer when the Space Master password is refused.
inline const char* kLinkEditorRefereeOnly = "Only the spacemaster may use this function";

// ---- What the editor lists
struct EditorChoice {
    int32_t id = 0;
    std::string text;
};
// The game's systems ("System <number>", by number) and its races but the default one (by title).
std::vector<EditorChoice> editorSystems(GameId gameID);
std::vector<EditorChoice> editorRaces(GameId gameID);
// The race's name for the system; "Unknown System" when it has none.
std::string raceSystemName(RaceId RaceID, SystemId SystemID);
// One warp point of the editor's grid, nearest first: its far end ("No Existing Link" or
// "System <number>"; empty for a link that leads nowhere in the game) and what the race knows of
// it.
struct EditorWarpPoint {
    WarpPointId WarpPointID;
    int number = 0;  // 1 for the nearest
    double type = 0, distance = 0, radian = 0;
    std::optional<double> capacity;
    std::string destination, raceStatus;
};
// The grid and what the window shows about it: "ERROR: Warp point link contains wrong ID" for each
// link that leads nowhere, "No warp point records for this system" when there is none.
struct EditorGrid {
    std::vector<EditorWarpPoint> points;
    std::vector<std::string> messages;
};
EditorGrid editorWarpPoints(GameId gameID, SystemId SystemID, RaceId RaceID);
// The system's unlinked warp points ("Type t, Dist d, Rad r"), which a link may end at.
std::vector<EditorChoice> freeWarpPoints(SystemId SystemID);

// What the race knows of a warp point, as the editor's grid shows it: "No Race Selected",
// "Unknown System", "Uncharted", "Unexplored", "Explored" or "Explored (H)".
std::string RaceWPStatus(RaceId RaceID, WarpPointId WarpPointID);

// ---- The edits (the referee's). A warp point edit touches no race's rows of its own: it names
// the galaxy's rows only. `notes` are what the window shows after a run (records the data lacked).

// "Save WP": a new, unlinked warp point of the system, with an uncharted record for every race
// that knows the system; not on the position of another warp point of the system.
struct AddWarpPoint {
    static constexpr const char* command = "universe.addWarpPoint";
    RaceAccess access;
    SystemId systemID;
    WPPlace place;
    WarpPointId added{};  // set by apply
    NamedRows rows() const { return NamedRows().named(systemID); }
    auto typedNumbers() const { return typedMembers(place); }
    CommandRefusal check() const;
    void apply();
};

// "Save": the warp point's new type, distance and radian (the same position rule).
struct ChangeWarpPoint {
    static constexpr const char* command = "universe.changeWarpPoint";
    RaceAccess access;
    WarpPointId warpPointID;
    WPPlace place;
    NamedRows rows() const { return NamedRows().named(warpPointID); }
    auto typedNumbers() const { return typedMembers(place); }
    CommandRefusal check() const;
    void apply();
};

// "Delete WP" (asked first: kDeleteWPQuestion): unlinks and unexplores the far end, deletes the
// point and its survey rows.
inline const char* kDeleteWPQuestion = "Are you sure you want to delete this warp point?";
struct DeleteWarpPoint {
    static constexpr const char* command = "universe.deleteWarpPoint";
    RaceAccess access;
    WarpPointId warpPointID;
    NamedRows rows() const { return NamedRows().named(warpPointID); }
    CommandRefusal check() const;
    void apply();
};

// "Link" (asked first: kLinkWPQuestion): both ends must exist, be different and be free; both are
// written.
inline const char* kLinkWPQuestion = "Are you sure you want to link these two warp points?";
struct LinkWarpPoints {
    static constexpr const char* command = "universe.linkWarpPoints";
    RaceAccess access;
    WarpPointId entryID, exitID;
    NamedRows rows() const { return NamedRows().named(entryID).named(exitID); }
    CommandRefusal check() const;
    void apply();
};

// "Break Link" (asked first: kBreakWPQuestion): clears both ends and every race's explored mark of
// them. A black hole's link names no warp point: nothing changes (`changed` stays false).
inline const char* kBreakWPQuestion = "Are you sure you want to break the link of this warp point?";
struct BreakWarpLink {
    static constexpr const char* command = "universe.breakWarpLink";
    RaceAccess access;
    WarpPointId entryID;
    bool changed = false;  // set by apply
    NamedRows rows() const { return NamedRows().named(entryID); }
    CommandRefusal check() const;
    void apply();
};

// "Hide Link" (asked first: kHideWPQuestion): the race's hide mark of both ends, flipped together
// to the same value.
inline const char* kHideWPQuestion = "Are you sure you want to hide the link to and from this warp point?";
struct HideWarpLink {
    static constexpr const char* command = "universe.hideWarpLink";
    RaceAccess access;
    RaceId raceID;
    WarpPointId entryID;
    NamedRows rows() const { return NamedRows().subject(raceID).named(entryID); }
    CommandRefusal check() const;
    void apply();
};

// "Chart", "Explore" and "Sys Info" for the race and the starting system (named `startName` in
// the race's new records); `wpNumber` is the grid row number the questions name. questions() are
// asked in turn before the run (read in an action; any No stops it).
struct ChartWarpPoint {
    static constexpr const char* command = "universe.chartWarpPoint";
    RaceAccess access;
    RaceId raceID;
    std::string raceTitle;
    SystemId startSystemID;
    std::string startName;
    WarpPointId warpPointID;
    std::string wpNumber;
    std::vector<std::string> notes{};  // set by apply
    bool changed = false;            // set by apply
    NamedRows rows() const { return NamedRows().subject(raceID).named(startSystemID).named(warpPointID); }
    std::vector<std::string> questions() const;
    CommandRefusal check() const;
    void apply();
};

struct ExploreWarpLink {
    static constexpr const char* command = "universe.exploreWarpLink";
    RaceAccess access;
    RaceId raceID;
    std::string raceTitle;
    SystemId startSystemID;
    std::string startName;
    WarpPointId warpPointID;
    std::string wpNumber;
    std::vector<std::string> notes{};  // set by apply
    NamedRows rows() const { return NamedRows().subject(raceID).named(startSystemID).named(warpPointID); }
    std::vector<std::string> questions() const;
    CommandRefusal check() const;
    void apply();
};

struct TeachStartSystem {
    static constexpr const char* command = "universe.teachStartSystem";
    RaceAccess access;
    RaceId raceID;
    std::string raceTitle;
    SystemId startSystemID;
    std::string startName;
    NamedRows rows() const { return NamedRows().subject(raceID).named(startSystemID); }
    std::string question() const;
    CommandRefusal check() const;
    void apply();
};

// "Remove Sys" (asked first: question()): the race forgets the system, its warp points and where
// links into it lead.
struct RemoveSystemKnowledge {
    static constexpr const char* command = "universe.removeSystemKnowledge";
    RaceAccess access;
    RaceId raceID;
    std::string raceTitle;
    SystemId systemID;
    NamedRows rows() const { return NamedRows().subject(raceID).named(systemID); }
    std::string question() const;
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt
