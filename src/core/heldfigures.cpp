#include "core/heldfigures.h"

#include <sqlite3.h>

#include <set>
#include <string_view>

#include "core/numbers.h"

namespace vt {

namespace {

struct Held {
    std::string what;
    double worked;
    double held;
};
// A month runs on one thread; the notes are the month's until it takes them.
thread_local std::vector<Held> notes;
thread_local int collectors = 0;
thread_local std::size_t heldSoFar = 0;
// The figures already noted this month: a figure worked out in stages, or again by a later step,
// is told once, at what it first worked out.
thread_local std::set<std::string, std::less<>> noted;
// A run of rows held alike is told in full up to this many lines, then counted.
constexpr std::size_t kToldInFull = 20;

std::string shown(double v) {
    if (std::isnan(v)) return "not a number";
    if (std::isinf(v)) return v < 0 ? "minus infinity" : "infinity";
    return NumberText(v);
}

void heldSql(sqlite3_context* ctx, int, sqlite3_value** values) {
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const double v = sqlite3_value_double(values[0]);
    const auto* kind = reinterpret_cast<const char*>(sqlite3_value_text(values[1]));
    const FigureKind k = kind && *kind == 'S' ? FigureKind::Single : FigureKind::Double;
    try {
        sqlite3_result_double(ctx, holdFigure(v, k, [&] {
                                  const auto* what = reinterpret_cast<const char*>(sqlite3_value_text(values[2]));
                                  return std::string(what ? what : "a figure");
                              }));
    } catch (...) {
        sqlite3_result_error_nomem(ctx);
    }
}

}  // namespace

// The largest figures the boxes show and read back, as the fields' ranges name them.
double largestFigure(FigureKind kind) { return kind == FigureKind::Single ? kLargestSingleFigure : kLargestShownFigure; }

bool held::collecting() { return collectors > 0; }
std::size_t held::count() { return heldSoFar; }
void held::counted() { ++heldSoFar; }

HeldFigureNotes::HeldFigureNotes() { ++collectors; }
HeldFigureNotes::~HeldFigureNotes() {
    if (--collectors == 0) forgetHeldFigures();
}

void held::note(const std::string& what, double worked, double held) {
    if (noted.insert(what).second) notes.push_back({what, worked, held});
}

std::string heldFigureLine(const std::string& what, double worked, double held) {
    const bool nan = std::isnan(worked);
    return what + (nan ? " worked out as no number" : " worked out at " + (std::isinf(worked) ? shown(worked) : GeneralText(worked, 6))) +
           " from the stored rows, which no figure of its column holds; the month held it at " + shown(held) + ".";
}

std::vector<std::string> takeHeldFigures() {
    std::vector<std::string> out;
    for (const Held& h : notes) {
        if (out.size() == kToldInFull) {
            out.push_back("And " + std::to_string(notes.size() - kToldInFull) + " more figures were held likewise.");
            break;
        }
        out.push_back(heldFigureLine(h.what, h.worked, h.held));
    }
    notes.clear();
    return out;
}

void forgetHeldFigures() {
    notes.clear();
    noted.clear();
}

void addHeldFunction(sqlite3* db) { sqlite3_create_function_v2(db, kHeldFunction, 3, SQLITE_UTF8, nullptr, &heldSql, nullptr, nullptr, nullptr); }

}  // namespace vt
