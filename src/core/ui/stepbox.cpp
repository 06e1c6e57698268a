#include "core/ui/stepbox.h"

#include <cmath>

#include <QLineEdit>

#include "core/numbers.h"

namespace vt::ui {

StepTextBox::StepTextBox(QWidget* parent) : QAbstractSpinBox(parent) {
    connect(lineEdit(), &QLineEdit::textChanged, this, &StepTextBox::textChanged);
}

void StepTextBox::setArrowRange(int lowest, int highest) {
    lowest_ = lowest;
    highest_ = highest;
}

void StepTextBox::setText(const QString& text) { lineEdit()->setText(text); }

QAbstractSpinBox::StepEnabled StepTextBox::stepEnabled() const {
    const double v = LeadingNumber(text().toStdString());
    StepEnabled e = StepNone;
    if (v < highest_) e |= StepUpEnabled;
    if (v > lowest_) e |= StepDownEnabled;
    return e;
}

void StepTextBox::stepBy(int steps) {
    // An arrow steps the number in the box by one while it is inside the arrows' range; past the
    // range's end it does nothing.
    const double v = LeadingNumber(text().toStdString());
    if ((steps > 0 && v >= highest_) || (steps < 0 && v <= lowest_)) return;
    setText(QString::fromStdString(NumberText(v + steps)));
}

}  // namespace vt::ui
