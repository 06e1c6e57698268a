#include "core/numberbox.h"

#include <cmath>
#include <functional>
#include <mutex>
#include <set>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/numbers.h"

namespace vt {

const char* lastingFieldName(std::string_view name) {
    static std::mutex guard;
    static std::set<std::string, std::less<>> names;  // a node's text never moves
    const std::lock_guard<std::mutex> hold(guard);
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name).first;
    return it->c_str();
}

std::string rangeMessage(const NumberField& f) {
    if (f.refusal) return f.refusal;
    // A bound at the largest figure is no bound a referee could type up to: it goes unsaid.
    const bool low = f.low > -kLargestShownFigure, high = f.high < kLargestShownFigure;
    std::string range;
    if (low && high) range = " from " + NumberText(f.low) + " to " + NumberText(f.high);
    else if (low) range = " of " + NumberText(f.low) + " or more";
    else if (high) range = " of " + NumberText(f.high) + " or less";
    return std::string(f.name) + " must be " + (f.whole ? "a whole number" : "a number") + range + (f.why ? std::string(": ") + f.why : std::string());
}

std::optional<double> readNumberBox(std::string_view text, const NumberField& f, std::string* message) {
    if (text.find_first_not_of(" \t") == std::string_view::npos) {
        if (f.emptyIsZero) return 0.0;
        if (f.emptyRefusal) {
            if (message) *message = f.emptyRefusal;
            return std::nullopt;
        }
    }
    double v = 0;
    if (parseNumber(text, v) && std::isfinite(v) && v >= f.low && v <= f.high && (!f.whole || v == std::floor(v)))
        return v == 0 ? 0.0 : v;  // no negative zero
    if (message) *message = rangeMessage(f);
    return std::nullopt;
}

std::string refusalOf(std::string_view text, const NumberField& f) {
    std::string message;
    readNumberBox(text, f, &message);
    return message;
}

std::optional<double> typedNumber(std::string_view text, const NumberField& f) {
    std::string message;
    auto v = readNumberBox(text, f, &message);
    if (!v) dialogs().message(message);
    return v;
}

}  // namespace vt
