#pragma once
// The one reading of a number typed into a box. Each box has a field: the name its message uses,
// its range and whether it takes whole numbers only. The whole text must be one number in that
// range: letters, a decimal comma, an empty box, inf, NaN and values out of range are refused with
// a message naming the range, and the value is never narrowed to make it fit.
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// A constant expression, so a typed member's type is held to its field when it compiles; a field
// built at run time names itself by text that outlives it.
struct NumberField {
    const char* name = "";  // as the message names it: "Hull size"
    double low = 0;
    double high = 0;
    bool whole = true;
    const char* belowLow = nullptr;  // the field's own sentence for a value below its range, if it has one
    const char* why = nullptr;       // the later step a bound protects, said after the range
    const char* refusal = nullptr;   // the box's own sentence for any value it refuses, in place of the range's
    // An empty box (nothing but blanks): refused as text that is no number, unless the box has a
    // sentence of its own for it or reads it as 0.
    const char* emptyRefusal = nullptr;
    bool emptyIsZero = false;
};

// A name for a field built at run time from a text that may not last (a box's property, a list of
// names read from rows): kept for the program's life, once per text, as a field's own name is.
const char* lastingFieldName(std::string_view name);

// "Hull size must be a whole number from 1 to 100000" (or "a number from ... to ..."), and the
// field's reason when it has one.
std::string rangeMessage(const NumberField& f);

// The value of `text` for the field, or nullopt (with the range message in `message` when given).
std::optional<double> readNumberBox(std::string_view text, const NumberField& f, std::string* message = nullptr);
// What the field says of `text` when it refuses it: the range message, or its own sentence for an
// empty box; "" when it takes it.
std::string refusalOf(std::string_view text, const NumberField& f);

// The same, showing the range message when refused.
std::optional<double> typedNumber(std::string_view text, const NumberField& f);

}  // namespace vt
