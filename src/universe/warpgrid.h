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
#include "row/ids.h"

namespace vt {

// ---- The grid -------------------------------------------------------------------------------------

struct WarpRow {
    std::string num;  // the race's name, or " N" for an unnamed one
    std::string type, capacity, distance, radian;
    std::string destination;  // "Unexplored", "Black Hole", a system name (with " (H)" when hidden)
    int32_t WarpPointID = 0;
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

// The system beyond a warp point, for Enter WP: nullopt (with the message) when there is none
// the race knows. An empty destination answers nullopt without a message.
std::optional<int32_t> enterDestination(const std::string& destination, int32_t warpPointID, RaceId raceID);

struct RevealEntry {
    std::string text;       // "Type 3 (Dist: 10, Rad: 4)"
    int32_t surveyRowID = 0;  // RaceWPSurvey
};

// The reveal of uncharted warp points. Opening asks for the Space Master's rights once (outside
// Space Master mode) and lists the candidates of the shown system; the choice charts one of them,
// only while it still belongs to that system.
class WarpReveal {
public:
    bool open() const { return systemID_ != 0; }
    int32_t systemID() const { return systemID_; }
    // Empty with a message when refused or when there is nothing to reveal.
    std::vector<RevealEntry> begin(SystemId systemID);
    // Charts the chosen entry; `shownSystemID` must be the system the list was opened for.
    // Returns true when the list is closed afterwards.
    bool choose(int32_t surveyRowID, bool anySelected, SystemId shownSystemID);
    void cancel() { systemID_ = 0; }

private:
    int32_t systemID_ = 0;
};

// Hide WP: flips the race's hidden mark of both ends of the link to one value. True when written.
bool hideWarpLink(int32_t warpPointID, const std::string& destination);

// ---- Probe and never entered -----------------------------------------------------------------------

// Probe Sys (true) and Reset Probe (false): Space Master, the players' survey switch, or the
// Space Master password. False when the user was refused (nothing changes); a missing survey
// record is reported and counts as done, so the window shows the system again.
bool setProbe(SystemId systemID, bool probed);
// System Never Entered: the Space Master's control only.
bool setNotEntered(SystemId systemID, bool notEntered);
// Race Names: every race's name for the system; empty text outside Space Master mode (refused).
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
    int32_t SystemSurveyID = 0;
    std::string text;
};
std::vector<SurveyOrderLine> surveyOrders(SystemId systemID, RaceId raceID);
// Why each planning button (by index) is greyed; empty when it is live.
std::array<std::string, 9> surveyButtonReasons(SystemId systemID, RaceId raceID, bool primaryShown,
                                               bool companionShown, size_t listedOrders);
// Enabled state of each planning button (by index).
std::array<bool, 9> surveyButtonStates(SystemId systemID, RaceId raceID, bool primaryShown, bool companionShown,
                                       size_t listedOrders);
bool addSurveyOrder(SystemId systemID, int code);
// Removes the order added last.
bool removeLastSurveyOrder(SystemId systemID);

}  // namespace vt
