#pragma once
// "Dice Rolls": rolls any number of ten-sided dice at once and shows how many came up on each
// face, so a large volley can be resolved by hand. Touches no database.
#include <QWidget>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vt::ui {

class frmDiceRoll : public QWidget {
    Q_OBJECT
public:
    explicit frmDiceRoll(QWidget* parent = nullptr);

    // The number a typed text begins with, read like a typed number up to the first character
    // that cannot belong to it (blanks ignored), rounded half to even; 0 when there is none.
    static double leadingNumber(const QString& text);
    // How many of `count` ten-sided dice showed each face (index 0 = face 1).
    static std::array<int64_t, 10> rollFaces(int64_t count);

private:
    void roll();

    QLineEdit* txtNum;
    QPushButton* Command1;
    QPushButton* cmdClose;
    std::array<QLabel*, 10> lblResult{};
};

}  // namespace vt::ui
