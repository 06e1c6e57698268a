#pragma once
// Money as windows show it, part of the number module (core/numbers.cpp): the ledger's form,
// exactly two decimals, unless a window's own rule gives another.
#include <string>

namespace vt {

// Money in the ledger's form: exactly two decimals ("0.00"), halves away from zero as the
// format patterns round (PatternText).
std::string MoneyText(double v);

// The forms a window's money boxes take. Each window that shows money lists its boxes with their
// form, so a check of the forms covers a box added to the list later.
enum class MoneyForm {
    Ledger,      // "0.00"
    OneDecimal,  // "0.0", where the window's rule gives it
    Whole,       // "0"
    Plain,       // the shortest text of the value (NumberText)
};
std::string MoneyText(double v, MoneyForm form);

struct MoneyBox {
    const char* box;  // the control's name
    MoneyForm form;
    int column = -1;  // a grid's column; -1 for a text box
};

}  // namespace vt
