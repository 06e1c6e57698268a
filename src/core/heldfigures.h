#pragma once
// A figure the month works out from stored rows that no column of its kind holds (an older game
// holding a huge population, growth factor or balance): held at the kind's largest with its sign,
// and noted with the row it belongs to, so the month ends and its report says which figure was
// held. A figure that is not a number at all is held at 0.
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

struct sqlite3;

namespace vt {

enum class FigureKind { Single, Double };

// The largest figure a column of the kind holds.
double largestFigure(FigureKind kind);

namespace held {
// Notes that `worked` was held at `held`, naming the figure by `what`, while notes are collected.
void note(const std::string& what, double worked, double held);
bool collecting();
// How many figures this thread has held so far, noted or not: a bound is measured by whether the
// figures worked from it needed a hold.
std::size_t count();
void counted();
}  // namespace held

// While one lives on this thread (the month's run), held figures are noted for the report; a
// window working a figure out holds it without a note.
class HeldFigureNotes {
public:
    HeldFigureNotes();
    ~HeldFigureNotes();
    HeldFigureNotes(const HeldFigureNotes&) = delete;
    HeldFigureNotes& operator=(const HeldFigureNotes&) = delete;
};

// `v` when a column of `kind` holds it; else held as above. `what` (called only then) names the
// figure and its row: "EconomicTurns.Maintenance of Race 2 (RaceID 2)".
template <class What>
double holdFigure(double v, FigureKind kind, What&& what) {
    const double top = largestFigure(kind);
    if (v <= top && v >= -top) return v;
    const double held = std::isnan(v) ? 0.0 : std::copysign(top, v);
    held::counted();
    if (held::collecting()) held::note(what(), v, held);
    return held;
}

// The month's report lines for the figures held since the last take, in the order they were held
// (one line a figure and row); the notes are then forgotten.
std::vector<std::string> takeHeldFigures();
// Forgets the notes (a month that starts, or one rolled back).
void forgetHeldFigures();

// The report line of one held figure.
std::string heldFigureLine(const std::string& what, double worked, double held);

// SQL's form of holdFigure for a figure worked out in a statement: vt_held(value, 'S' or 'D',
// what). A NULL (the library's form of a result that is no number) comes back NULL.
inline constexpr const char* kHeldFunction = "vt_held";
void addHeldFunction(sqlite3* db);

}  // namespace vt
