#pragma once
// The income charts: each charted race's income turn by turn, as the chart window hands it to
// the chart.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "core/access.h"

namespace vt::charts {

// The figure drawn, by the value the window's buttons pass.
enum class Info { Production = 0, Combined = 1, Occupation = 2, Trade = 3 };
const char* chartTitle(Info info);

inline constexpr const char* kNoRaces = "No races set up";
// Said after kNoRaces when the game has such races but none is ticked to be charted.
inline constexpr const char* kNoRaceTicked =
    "No race of this game has \"Charts\\Compare\" ticked under \"Spacemaster Displays\" in its race window.";
inline constexpr const char* kNoPlayerRaceTicked =
    "No player race of this game has \"Charts\\Compare\" ticked under \"Spacemaster Displays\" in its race window.";
inline constexpr const char* kChartsOnlySpaceMaster = "You must have Spacemaster permission to view this information - Sorry";
inline constexpr const char* kNoHistory =
    "No historical income data has been created. Try again after one or more populations have been set up for at "
    "least two turns";

struct Series {
    RaceId RaceID;
    std::string name;                          // the race's RaceName
    std::vector<std::optional<double>> values; // one per turn 1..turn; empty where it has no history row
};

struct ChartData {
    std::string title;                   // empty when no history row was read
    std::vector<std::string> turnLabels; // " 1", " 2", ...
    std::vector<Series> series;          // in the order the races came
    std::string problem;                 // kNoRaces or kNoHistory when there is nothing to chart
    int labelEvery = 1;                  // a turn label every this many turns
};

// The races of the current game with ChartShow 1 (only those of government type 1 when
// `playersOnly`) and their history up to `turn`. History rows after `turn` are left out.
ChartData chartData(const RaceAccess& access, Info info, bool playersOnly, int turn);

// The colour of the `index`-th of `count` series, red, green and blue 0 to 255: hues spread
// evenly round the wheel, so no two races of one chart share a colour however many there are.
struct SeriesColour {
    int red = 0, green = 0, blue = 0;
};
SeriesColour seriesColour(int index, int count);

// The runs of turns (first, last, 0-based) that hold a value: a line is drawn through each run,
// with a gap where the race has no figure.
std::vector<std::pair<int, int>> valueRuns(const std::vector<std::optional<double>>& values);

}  // namespace vt::charts
