#pragma once
// The warp point side of the system window: the grid of the viewing race's charted warp points,
// which buttons a row offers, Enter, Reveal and Hide, the probe and never-entered flags, the
// warp point position picture and survey planning. Each command that writes is one action and
// checks its own rights; the windows only show what comes back.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "core/access.h"
#include "core/command.h"
#include "row/ids.h"

namespace vt {

// ---- The grid -------------------------------------------------------------------------------------

struct WarpRow {
    std::string num;  // the race's name, or " N" for an unnamed one
    std::string type, capacity, distance, radian;
    std::string destination;  // "Unexplored", "Black Hole", a system name (with " (H)" when hidden)
    WarpPointId WarpPointID;
};

inline constexpr const char* kUnexplored = "Unexplored";
inline constexpr const char* kBlackHole = "Black Hole";
inline constexpr const char* kUnknownSystem = "Unknown System";

// The capacity of a warp point's type (0 for a type the rules lack), and of a link: each end keeps
// the type it was rolled with, so a link carries what its smaller end carries. The system
// window's grid shows each end's own; the maps show the link's.
int32_t warpTypeCapacity(int32_t warpPointType);
int32_t linkCapacity(int32_t nearType, int32_t farType);

// Every warp point of the system the race has charted, nearest first; no cap on the count.
std::vector<WarpRow> warpRows(SystemId systemID, RaceId raceID);

// The buttons a row offers, by its Destination text. A black hole has no far end to enter or to
// hide, so its row offers none.
struct WarpButtons {
    bool explore = false, enter = false, hide = false;
};
WarpButtons warpButtonRule(const std::string& destination);

// ---- Enter, Reveal, Hide ----------------------------------------------------------------------

inline const char* kSpacemasterOnlyFunction = "Only the spacemaster may use this function";

// The system beyond a warp point, for Enter WP: none (with the refusal the window shows) when there
// is none the race knows. An empty destination answers none without a refusal.
struct EnterDestination {
    std::optional<SystemId> system;
    std::string refusal;
};
EnterDestination enterDestination(const std::string& destination, WarpPointId warpPointID, RaceId raceID);

// A race's survey row of a warp point is keyed by RaceWPSurveyId (core/declared.h).
struct RevealEntry {
    std::string text;  // "Type 3 (Dist: 10, Rad: 4)"
    RaceWPSurveyId surveyRowID;
};

// Reveal WP: the window asks the Space Master's access once (kNotClearedReveal when refused),
// lists the race's uncharted warp points of the shown system (kNoUnchartedWarpPoints when there
// are none) and charts the chosen one with that access, only while the list is of the system shown.
inline const char* kNotClearedReveal = "You are not cleared to reveal warp point information - Sorry";
inline const char* kNoUnchartedWarpPoints = "No uncharted warp points";
std::vector<RevealEntry> unchartedWarpPoints(SystemId systemID, RaceId raceID);

// Charts one uncharted warp point of the race's, while it still belongs to the system.
struct RevealWarpPoint {
    static constexpr const char* command = "universe.revealWarpPoint";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    RaceWPSurveyId surveyRowID;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID).subject(surveyRowID); }
    CommandRefusal check() const;
    void apply();
};

// Hide WP (asked first: kHideOwnLinkQuestion): flips the race's hidden mark of both ends of the
// link to one value. `destination` is the grid's text of the row.
inline const char* kHideOwnLinkQuestion = "Are you sure you want to hide the link to and from this warp point?";
struct HideOwnWarpLink {
    static constexpr const char* command = "universe.hideOwnWarpLink";
    RaceAccess access;
    RaceId raceID;
    WarpPointId warpPointID;
    std::string destination;
    NamedRows rows() const { return NamedRows().subject(raceID).known(warpPointID); }
    CommandRefusal check() const;
    void apply();
};

// ---- Probe and never entered -----------------------------------------------------------------------

// Probe Sys (probed) and Reset Probe: the Space Master's, or the race's player's while the game
// lets players update their surveys; a player without that leave is asked for the Space Master's
// access (surveyNeedsSpaceMaster in universe/survey.h), and refused with probeRefusal. Refused
// without the race's survey record of the system.
std::string probeRefusal(bool probed);
struct SetProbe {
    static constexpr const char* command = "universe.setProbe";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    bool probed = true;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    CommandRefusal check() const;
    void apply();
};
// System Never Entered: the Space Master's control only (the window refuses others with
// kSpacemasterOnlyFunction).
struct SetNotEntered {
    static constexpr const char* command = "universe.setNotEntered";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    bool notEntered = false;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    CommandRefusal check() const;
    void apply();
};
// Race Names: every race's name for the system; none outside Space Master mode (the window says
// kSpacemasterOnlyFunction).
std::optional<std::string> raceNamesOf(SystemId systemID);

// ---- Warp point position picture -------------------------------------------------------------------

struct PicturePoint {
    int x = 0, y = 0;  // twips in the picture
};
// The place of a point at `distanceTwips` and clock radian 1..12; nullopt for another radian.
std::optional<PicturePoint> wpPicturePosition(int distanceTwips, double radian);

struct WPPicture {
    std::optional<PicturePoint> companion;
    struct Dot {
        PicturePoint at;
        int number = 0;
    };
    std::vector<Dot> dots;  // numbered in order of distance, radians outside 1..12 skipped
};
// `companionShown` with the texts of the companion's distance and radian boxes.
WPPicture warpPointPicture(SystemId systemID, RaceId raceID, bool companionShown, const std::string& compDist,
                           const std::string& compRad);

// ---- Survey planning ---------------------------------------------------------------------------

// The planning buttons in their row order: 0 ends the planning, 1..7 order the survey of that
// code (the warp point survey, then the habitable, non-habitable and asteroid surveys, each of the
// primary then the companion), 8 removes the last order.

struct SurveyOrderLine {
    SystemSurveyId SystemSurveyID;
    std::string text;
};
std::vector<SurveyOrderLine> surveyOrders(SystemId systemID, RaceId raceID);
// Why each planning button (by index) is greyed; empty when it is live.
std::array<std::string, 9> surveyButtonReasons(SystemId systemID, RaceId raceID, bool primaryShown,
                                               bool companionShown, size_t listedOrders);
// Enabled state of each planning button (by index).
std::array<bool, 9> surveyButtonStates(SystemId systemID, RaceId raceID, bool primaryShown, bool companionShown,
                                       size_t listedOrders);
// A survey order of the race's for a system it knows (code 1..7).
inline const char* kNoSystemRecord = "The race has no record of this system";
struct AddSurveyOrder {
    static constexpr const char* command = "universe.addSurveyOrder";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    int code = 0;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    CommandRefusal check() const;
    void apply();
};
// Removes the race's order for the system added last (refused when it has none).
struct RemoveLastSurveyOrder {
    static constexpr const char* command = "universe.removeLastSurveyOrder";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt
