#pragma once
// A text box with arrows: the text is free (kept as typed; the reader of the box decides what it
// means) and the arrows step the number the text begins with by one while it is inside their
// range. The fleet window's importance filter stores a typed 12 while its arrows stop at 9.
#include <QAbstractSpinBox>

namespace vt::ui {

class StepTextBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit StepTextBox(QWidget* parent = nullptr);
    // The arrows' range; typed text is not held to it.
    void setArrowRange(int lowest, int highest);
    void setText(const QString& text);
    void stepBy(int steps) override;
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }

signals:
    void textChanged(const QString& text);

protected:
    StepEnabled stepEnabled() const override;

private:
    int lowest_ = 1, highest_ = 9;
};

}  // namespace vt::ui
