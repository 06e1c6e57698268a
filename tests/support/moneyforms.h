#pragma once
// Checks a window's money boxes against the forms the window lists for them: every box the list
// names exists, and each figure it shows (a grid: each cell of the column) is in its form.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <regex>
#include <string>
#include <vector>

#include "core/moneytext.h"
#include "core/numbers.h"
#include "support/widgets.h"

namespace vt::test {

inline bool inMoneyForm(const std::string& text, MoneyForm form) {
    static const std::regex ledger(R"(-?\d+\.\d\d)"), one(R"(-?\d+\.\d)"), whole(R"(-?\d+)"),
        plain(R"(-?\d+(\.\d*[1-9])?)");
    switch (form) {
        case MoneyForm::Ledger: return std::regex_match(text, ledger);
        case MoneyForm::OneDecimal: return std::regex_match(text, one);
        case MoneyForm::Whole: return std::regex_match(text, whole);
        case MoneyForm::Plain: return std::regex_match(text, plain);
    }
    return false;
}

// The number of figures looked at; empty texts (no figure shown) are passed over.
inline int expectMoneyForms(const QWidget& w, const std::vector<MoneyBox>& boxes) {
    int seen = 0;
    for (const MoneyBox& b : boxes) {
        std::vector<std::string> texts;
        if (b.column < 0) texts.push_back(child<QLineEdit>(w, b.box)->text().toStdString());
        else
            for (int r = 0, rows = rowCount(child<QTableView>(w, b.box)); r < rows; ++r)
                texts.push_back(cellText(child<QTableView>(w, b.box), r, b.column).toStdString());
        for (const std::string& t : texts) {
            if (t.empty()) continue;
            ++seen;
            EXPECT_TRUE(inMoneyForm(t, b.form)) << b.box << " shows \"" << t << "\"";
        }
    }
    return seen;
}

// The form the list gives the box; fails when the list does not name it.
inline MoneyForm listedForm(const std::vector<MoneyBox>& boxes, const std::string& box, int column = -1) {
    for (const MoneyBox& b : boxes)
        if (box == b.box && b.column == column) return b.form;
    ADD_FAILURE() << box << " is not among the window's money boxes";
    return MoneyForm::Plain;
}

}  // namespace vt::test
