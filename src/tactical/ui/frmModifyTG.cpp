#include "tactical/ui/frmModifyTG.h"

#include <QApplication>
#include <algorithm>
#include <QPalette>
#include <QScreen>
#include <QStyle>

#include "core/ui/boxes.h"
#include "core/namelength.h"
#include "core/action.h"
#include "core/ui/qstrings.h"
#include "core/ui/runcommand.h"
#include "core/dialogs.h"
#include "core/ui/keycommands_ui.h"
#include "core/windowids.h"
#include "ordnance/colours.h"
#include "ordnance/ui/schemecolours.h"
#include "ui_frmModifyTG.h"

namespace vt::ui {

namespace {

using namespace tactical;

using vt::ui::shorthand::q;

void fillShips(QListWidget* list, const MapGroup& g) {
    list->clear();
    for (const auto& [text, id] : g.ListShips()) (new QListWidgetItem(q(text), list))->setData(Qt::UserRole, id);
    if (list->count() > 0) list->setCurrentRow(0);
}

}  // namespace

frmModifyTG::frmModifyTG(BattleMap& model, const RaceAccess& access, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmModifyTG>()), model_(model), access_(access) {
    ui_->setupUi(this);
    setObjectName(win::frmModifyTG);
    runAction("Form_Load", [&] { colour_ = ordnance::readScheme(ordnance::SchemeOf::ModifyTG); });
    if (colour_ != 0) applyColours();
    connect(ui_->cboGroups, qOverload<int>(&QComboBox::activated), this, &frmModifyTG::chooseA);
    connect(ui_->cboGroups2, qOverload<int>(&QComboBox::activated), this, &frmModifyTG::chooseB);
    connect(ui_->btnRight, &QPushButton::clicked, this, &frmModifyTG::moveRight);
    connect(ui_->btnLeft, &QPushButton::clicked, this, &frmModifyTG::moveLeft);
    connect(ui_->cmdNew, &QPushButton::clicked, this, &frmModifyTG::newGroup);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &frmModifyTG::deleteGroup);
    connect(ui_->cmdColour, &QPushButton::clicked, this, &frmModifyTG::toggleColours);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::close);
    model_.groupSide = idKey(model_.viewRaceID);
    fillLists(false);
    widenShipLists();
    // Both lists start on the second group (the first when there is only one).
    const int start = ui_->cboGroups->count() > 1 ? 1 : 0;
    if (ui_->cboGroups->count() > 0) {
        ui_->cboGroups2->setCurrentIndex(start);
        chooseB(start);
        ui_->cboGroups->setCurrentIndex(start);
        chooseA(start);
    }
}

frmModifyTG::~frmModifyTG() = default;

MapGroupCollection& frmModifyTG::side() { return model_.sides.item(model_.groupSide); }

// Both ship lists as wide as the longest ship line of the groups offered (a ship's name and class
// read whole, whichever group either list shows), the two within the screen.
void frmModifyTG::widenShipLists() {
    const QFontMetrics metrics(ui_->lstShips->font());
    int widest = 0;
    for (const MapGroup& g : side())
        if (g.GroupSystemID == model_.systemID)
            for (const auto& line : g.ListShips()) widest = std::max(widest, metrics.horizontalAdvance(q(line.first)));
    const QListWidget* l = ui_->lstShips;
    const int chrome = 2 * l->frameWidth() + l->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int cap = screen ? (screen->availableGeometry().width() - 100) / 2 : widest + chrome;
    const int width = std::min(widest + chrome, cap);
    for (QListWidget* list : {ui_->lstShips, ui_->lstShips2}) list->setMinimumWidth(std::max(list->minimumWidth(), width));
}

void frmModifyTG::fillLists(bool allSystems) {
    for (QComboBox* box : {ui_->cboGroups, ui_->cboGroups2}) {
        box->clear();
        for (const MapGroup& g : side())
            if (allSystems || g.GroupSystemID == model_.systemID) box->addItem(q(g.GroupName), g.MapGroupID.value());
    }
}

void frmModifyTG::chooseA(int index) {
    if (index < 0) return;
    groupA_ = MapGroupId(ui_->cboGroups->itemData(index).toInt());
    if (MapGroup* g = side().find(idKey(groupA_))) fillShips(ui_->lstShips, *g);
}

void frmModifyTG::chooseB(int index) {
    if (index < 0) return;
    groupB_ = MapGroupId(ui_->cboGroups2->itemData(index).toInt());
    if (MapGroup* g = side().find(idKey(groupB_))) fillShips(ui_->lstShips2, *g);
}

void frmModifyTG::move(bool right) {
    if (ui_->cboGroups->currentIndex() < 0 || ui_->cboGroups2->currentIndex() < 0) {
        dialogs().message(kSelectTaskGroups);
        ui_->cboGroups->setFocus();
        return;
    }
    QListWidget* list = right ? ui_->lstShips : ui_->lstShips2;
    std::vector<ShipId> ships;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) ships.push_back(ShipId(list->item(i)->data(Qt::UserRole).toInt()));
    if (right) std::reverse(ships.begin(), ships.end());
    // Each ship is its own action: a No or a failure leaves that ship and the others go on.
    const MapGroupId from = right ? groupA_ : groupB_, to = right ? groupB_ : groupA_;
    for (ShipId ship : ships) {
        std::optional<std::string> question;
        if (!runAction(right ? "btnRight_Click" : "btnLeft_Click", [&] { question = transferQuestion(side(), from, to, ship); }))
            continue;
        if (question && !dialogs().yesNo(*question)) continue;
        TransferGroupShip c{access_, &model_, from, to, ship};
        runShown(c);
    }
    chooseA(ui_->cboGroups->findData(groupA_.value()));
    chooseB(ui_->cboGroups2->findData(groupB_.value()));
}

void frmModifyTG::moveRight() { move(true); }
void frmModifyTG::moveLeft() { move(false); }

void frmModifyTG::newGroup() {
    MapGroup* tpl = side().find(idKey(groupA_));
    if (!tpl || ui_->cboGroups->currentIndex() < 0) {
        dialogs().message(kSelectTaskGroups);
        return;
    }
    const std::string name =
        askName("Please select a name for the new Task Group", "Task Group Name", "group", kMaxGroupName).value_or("");
    const MapGroupId templateID = groupA_;
    NewTaskGroup c{access_, &model_, templateID, name, {}};
    if (!runShown(c)) return;
    fillLists(true);
    const int a = ui_->cboGroups->findData(templateID.value()), b = ui_->cboGroups2->findData(c.made.value());
    ui_->cboGroups->setCurrentIndex(a);
    chooseA(a);
    ui_->cboGroups2->setCurrentIndex(b);
    chooseB(b);
    ui_->cboGroups->setFocus();
}

void frmModifyTG::deleteGroup() {
    MapGroup* g = side().find(idKey(groupA_));
    if (!g || ui_->cboGroups->currentIndex() < 0) return;
    if (g->count() > 0) return dialogs().message(kGroupHasShips);
    if (g->MainGroup) return dialogs().message(kPrimaryGroup);
    if (!dialogs().yesNo("Are you sure you wish to delete " + ui_->cboGroups->currentText().toStdString() + "?",
                         "Are You Sure?"))
        return;
    side().remove(idKey(groupA_));
    fillLists(true);
    for (auto [box, choose] : {std::pair{ui_->cboGroups, &frmModifyTG::chooseA}, {ui_->cboGroups2, &frmModifyTG::chooseB}})
        if (box->count() > 0) {
            box->setCurrentIndex(0);
            (this->*choose)(0);
        }
}

// The shared colour rules of the combat windows, as the battle window paints them.
void frmModifyTG::applyColours() { applyInterfaceColours(this, colour_); }

void frmModifyTG::toggleColours() {
    colour_ = ordnance::toggleScheme(ordnance::SchemeOf::ModifyTG, colour_);
    applyColours();
}

}  // namespace vt::ui
