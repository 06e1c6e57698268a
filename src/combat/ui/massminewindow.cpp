#include "combat/ui/massminewindow.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "combat/ui/calcwindow.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmMassMineAttack.h"
#include "ui_frmShowMineDamage.h"

namespace vt::ui {

namespace {

// The damage report of a round, shown modally.
void showMineDamage(const std::string& text) {
    QDialog d;
    Ui::frmShowMineDamage ui;
    ui.setupUi(&d);
    d.setObjectName(win::frmShowMineDamage);
    ui.txtDesc->setPlainText(QString::fromStdString(text).replace("\r\n", "\n"));
    QObject::connect(ui.cmdClose, &QPushButton::clicked, &d, &QDialog::accept);
    d.exec();
}

class MassMineWindow : public CalcWindow {
public:
    explicit MassMineWindow(const std::vector<combat::MineTargetShip>& targets) : CalcWindow(win::frmMassMineAttack, true) {
        ui.setupUi(this);
        ships_ = combat::buildMineAttackShips(targets);
        const std::pair<QPushButton*, std::function<void(combat::MineTargetShip&)>> sets[] = {
            {ui.cmdEDM_0, [](auto& s) { s.EDM = true; }},         {ui.cmdEDM_1, [](auto& s) { s.EDM = false; }},
            {ui.cmdMSM_0, [](auto& s) { s.MSM = true; }},         {ui.cmdMSM_1, [](auto& s) { s.MSM = false; }},
            {ui.cmdTransit_0, [](auto& s) { s.Transit = true; }}, {ui.cmdTransit_1, [](auto& s) { s.Transit = false; }}};
        for (const auto& [button, change] : sets)
            connect(button, &QPushButton::clicked, this, [this, change = change] {
                forSelected(change);
                PopulateShips();
            });
        connect(ui.cmdEW, &QPushButton::clicked, this, [this] {
            const auto answer = dialogs().inputNumber(combat::kHoldEnergyPrompt, "", combat::kHoldEnergyField);
            double count = 0;
            if (answer) {
                const auto typed = typedNumber(*answer, combat::kHoldEnergyField);
                if (!typed) return;  // refused with the range message: nothing changes
                count = *typed;
            }
            forSelected([&](combat::MineTargetShip& s) { combat::holdEnergy(s, count); });
            PopulateShips();
        });
        connect(ui.cmdAttack, &QPushButton::clicked, this, [this] { ResolveAttack(); });
        connect(ui.cmdClose, &QPushButton::clicked, this, &QWidget::close);
        PopulateShips();
        finishSetup();
    }

    void PopulateShips() {
        // The rows chosen stay chosen, so several settings can be given to the same ships.
        std::vector<bool> chosen(ships_.size(), false);
        for (int i = 0; i < ui.lstShips->count() && i < static_cast<int>(chosen.size()); ++i)
            chosen[static_cast<size_t>(i)] = ui.lstShips->item(i)->isSelected();
        ui.lstShips->clear();
        for (size_t i = 0; i < ships_.size(); ++i) {
            auto* it = new QListWidgetItem(QString::fromStdString(combat::mineShipRow(ships_[i])), ui.lstShips);
            it->setData(Qt::UserRole, ships_[i].ShipID.value());
            it->setSelected(chosen[i]);
        }
    }

private:
    void forSelected(const std::function<void(combat::MineTargetShip&)>& change) {
        for (int i = 0; i < ui.lstShips->count(); ++i)
            if (ui.lstShips->item(i)->isSelected()) change(ships_[static_cast<size_t>(i)]);
    }
    void ResolveAttack() {
        combat::MassMineOptions o{ui.chkCD->isChecked(), ui.chkIndShot->isChecked(), ui.chkRound->isChecked(),
                                  ui.chkEach->isChecked()};
        combat::MassMineResult r;
        // Each round's report waits for the referee; the damage done so far is kept.
        const bool done = runAction("ResolveAttack", [&] {
            r = combat::ResolveAttack(ships_, ui.txtMines->text().toStdString(), o,
                                      [](const std::string& text) { outsideAction([&] { showMineDamage(text); }); },
                                      [](const std::string& text) { dialogs().message(text); });
        });
        if (!done) return;
        ui.txtDesc->setPlainText(QString::fromStdString(r.breakdown).replace("\r\n", "\n"));
        dialogs().message(r.expended, "Mines Expended");
        // Windows showing the fleet under fire show it again through the change notice.
    }

    Ui::frmMassMineAttack ui;
    std::vector<combat::MineTargetShip> ships_;
};

}  // namespace

void showMassMineAttack(const std::vector<combat::MineTargetShip>& targets) {
    if (auto* open = dynamic_cast<MassMineWindow*>(findForm(win::frmMassMineAttack))) {
        open->PopulateShips();
        open->raise();
        open->activateWindow();
        return;
    }
    auto* w = new MassMineWindow(targets);
    w->show();
}

}  // namespace vt::ui
