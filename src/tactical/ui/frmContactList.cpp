#include "tactical/ui/frmContactList.h"

#include <QCloseEvent>

#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "tactical/ui/frmBattleMap.h"
#include "ui_frmContactList.h"

namespace vt::ui {

frmContactList::frmContactList(frmBattleMap* map, QWidget* parent)
    : RegisteredWindow(win::frmContactList, parent), ui_(std::make_unique<Ui::frmContactList>()), map_(map) {
    ui_->setupUi(this);
    connect(ui_->cmdGoto, &QPushButton::clicked, this, &frmContactList::gotoContact);
    connect(ui_->lstContactList, &QListWidget::itemDoubleClicked, this, &frmContactList::gotoContact);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    formLoad(this, false);
}

frmContactList::~frmContactList() = default;

void frmContactList::fill(const std::vector<tactical::Line>& lines) {
    ui_->lstContactList->clear();
    for (const auto& [text, group] : lines)
        (new QListWidgetItem(QString::fromStdString(text), ui_->lstContactList))->setData(Qt::UserRole, group);
}

void frmContactList::gotoContact() {
    QListWidgetItem* item = ui_->lstContactList->currentItem();
    const MapGroupId group(item ? item->data(Qt::UserRole).toInt() : 0);
    if (!group.real()) return;
    map_->JumpToContact(group);
}

}  // namespace vt::ui
