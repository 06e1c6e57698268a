#include "core/ui/frmDiceRoll.h"

#include <QCloseEvent>
#include <QLabel>

#include "core/diceroll.h"
#include "core/ui/windowregistry.h"
#include "ui_frmDiceRoll.h"

namespace vt::ui {

frmDiceRoll::frmDiceRoll(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmDiceRoll>()) {
    ui_->setupUi(this);
    // Room for the largest count a throw gives, so no figure is cut.
    for (int k = 0; k < 10; ++k) {
        auto* count = findChild<QLabel*>(QString("lblResult_%1").arg(k));
        count->setMinimumWidth(count->fontMetrics().horizontalAdvance(QString::number(kMaxDiceAtOnce, 'f', 0)));
    }
    connect(ui_->Command1, &QPushButton::clicked, this, &frmDiceRoll::roll);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

frmDiceRoll::~frmDiceRoll() = default;

void frmDiceRoll::roll() {
    const auto faces = rollTypedDice(ui_->txtNum->text().toStdString());
    if (!faces) return;
    for (int k = 0; k < 10; ++k)
        findChild<QLabel*>(QString("lblResult_%1").arg(k))->setText(QString::number((*faces)[static_cast<size_t>(k)]));
}

}  // namespace vt::ui
