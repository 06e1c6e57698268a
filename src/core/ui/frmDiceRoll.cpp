#include "core/ui/frmDiceRoll.h"

#include "core/numbers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/db/variant.h"
#include "core/dice.h"

namespace vt::ui {

frmDiceRoll::frmDiceRoll(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmDiceRoll");
    setWindowTitle("Dice Rolls");

    auto* Label21 = new QLabel("Number of Dice", this);
    Label21->setObjectName("Label21");
    txtNum = new QLineEdit("1", this);
    txtNum->setObjectName("txtNum");
    Label21->setBuddy(txtNum);

    // The face captions keep their designed indices: "1s" is 0, "2s" to "10s" are 10 down to 2.
    auto* grid = new QGridLayout;
    for (int face = 1; face <= 10; ++face) {
        int captionIndex = face == 1 ? 0 : 12 - face;
        auto* caption = new QLabel(QString::number(face) + "s", this);
        caption->setObjectName(QString("Label2_%1").arg(captionIndex));
        auto* count = new QLabel(QString::number(face), this);
        count->setObjectName(QString("lblResult_%1").arg(face - 1));
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        count->setMinimumWidth(60);
        lblResult[face - 1] = count;
        int row = (face - 1) % 5, col = (face - 1) / 5 * 2;
        grid->addWidget(caption, row, col);
        grid->addWidget(count, row, col + 1);
    }

    Command1 = new QPushButton("&Roll", this);
    Command1->setObjectName("Command1");
    cmdClose = new QPushButton("&Close", this);
    cmdClose->setObjectName("cmdClose");

    auto* top = new QHBoxLayout;
    top->addWidget(Label21);
    top->addWidget(txtNum);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmDiceRoll::roll);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

double frmDiceRoll::leadingNumber(const QString& text) { return LeadingNumber(text.toStdString()); }

std::array<int64_t, 10> frmDiceRoll::rollFaces(int64_t count) {
    std::array<int64_t, 10> faces{};
    for (int64_t i = 0; i < count; ++i) {
        int r = RollDice(10);
        if (r >= 1 && r <= 10) ++faces[r - 1];
    }
    return faces;
}

void frmDiceRoll::roll() {
    double n = roundHalfEven(leadingNumber(txtNum->text()));
    auto faces = rollFaces(n > 0 ? static_cast<int64_t>(std::min(n, 9.0e18)) : 0);
    for (int k = 0; k < 10; ++k) lblResult[k]->setText(QString::number(faces[k]));
}

}  // namespace vt::ui
