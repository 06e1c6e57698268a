#include "designs/ui/frmSetOrder.h"
#include "core/ui/runcommand.h"
#include "core/access.h"

#include "core/ui/confirm.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

#include "core/action.h"
#include "core/loggedon.h"
#include "core/lookups.h"
#include "core/ui/accesswatch.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "designs/ui/frmDesign.h"
#include "ui_frmSetOrder.h"

namespace vt::ui {

frmSetOrder::frmSetOrder(RaceId raceID, ShipDesignId designID, RaceAccess access, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmSetOrder>()), raceID_(raceID), access_(std::move(access)) {
    ui_->setupUi(this);
    formLoad(this, false);
    closeWhenAccessEnds(this, [this] { return access_; });
    runAction("CreateTechSystemRecord", [&] { cat_ = TechCatalogue::load(); });
    order_ = std::make_unique<ComponentOrder>(cat_);

    const std::pair<QRadioButton*, int> multipliers[] = {
        {ui_->opt1, 1}, {ui_->opt5, 5}, {ui_->opt10, 10}, {ui_->opt100, 100}, {ui_->opt1000, 1000}};
    for (auto [button, m] : multipliers)
        connect(button, &QRadioButton::toggled, this, [this, m = m](bool on) {
            if (on) order_->multiplier = m;
        });
    // The highlighted rows are the chosen ones: Add or a move would otherwise act on the row a list
    // makes current on taking the focus, which nobody chose.
    connect(ui_->lstAvail, &QListWidget::itemSelectionChanged, this, [this] {
        if (!refreshing_) order_->selectedAvail = highlightedRow(ui_->lstAvail);
    });
    connect(ui_->lstOrder, &QListWidget::itemSelectionChanged, this, [this] {
        if (!refreshing_) order_->selectedOrder = highlightedRow(ui_->lstOrder);
    });
    connect(ui_->lstAvail, &QListWidget::itemDoubleClicked, this, [this] { act("AddTechToDesign", [&] { order_->addTech(); }); });
    connect(ui_->lstOrder, &QListWidget::itemDoubleClicked, this,
            [this] { act("lstOrder", [&] { order_->removeSelected(); }); });
    connect(ui_->cmdUp, &QToolButton::clicked, this, [this] { act("cmdUp", [&] { order_->moveUp(); }); });
    connect(ui_->cmdDown, &QToolButton::clicked, this, [this] { act("cmdDown", [&] { order_->moveDown(); }); });
    connect(ui_->cmdRepeat2, &QPushButton::clicked, this, [this] { act("cmdRepeat2", [&] { order_->repeat2(); }); });
    connect(ui_->cmdClear, &QPushButton::clicked, this, [this] {
        if (designID_.value() > 0) act("cmdClear", [&] { order_->clear(); });
    });
    connect(ui_->cmdHelp, &QPushButton::clicked, this, [this] {
        showHelp(!ui_->fmHelp->isVisible(), screen() ? screen()->availableGeometry() : QRect());
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmSetOrder::save);
    // Typed text never reaches a save: the sheet is drawn from the list again.
    connect(ui_->txtControl, &QLineEdit::editingFinished, this, &frmSetOrder::refresh);
    HotKeyOptions keys;
    keys.ownKeys = [this](int& code, int& shift) { return ownKeys(code, shift); };
    installHotKeys(this, keys);

    runAction("PopulateDesigns", [&] {
        for (const FillItem& d : designListItems(raceID)) ui_->cboDesigns->addItem(QString::fromStdString(d.text), d.itemData);
    });
    ui_->cboDesigns->setCurrentIndex(designID.value() >= 1 ? ui_->cboDesigns->findData(designID.value()) : -1);
    loadChosenDesign();
    connect(ui_->cboDesigns, &QComboBox::currentIndexChanged, this, &frmSetOrder::loadChosenDesign);
    connect(ui_->cboDesigns, &QComboBox::activated, this, &frmSetOrder::showInDesignWindow);
}

// The help stands beside the lists with room of its own: the window widens by it (as far as
// `available` allows) and takes its width back when the help is hidden again.
void frmSetOrder::showHelp(bool show, const QRect& available) {
    if (show == ui_->fmHelp->isVisible()) return;
    if (!show) {
        ui_->fmHelp->hide();
        layout()->activate();  // the minimum width without the help, before the resize
        if (widthBeforeHelp_ > 0) resize(widthBeforeHelp_, height());
        widthBeforeHelp_ = 0;
        return;
    }
    widthBeforeHelp_ = width();
    const int free = available.width() - (frameGeometry().width() - width()) - width();
    ui_->fmHelp->show();
    resize(widthBeforeHelp_ + std::clamp(free, 0, ui_->fmHelp->minimumWidth() + ui_->main->spacing()), height());
    keepOnScreen(this, available);
}

void frmSetOrder::showInDesignWindow() {
    if (!designID_) return;
    if (auto* design = qobject_cast<frmDesign*>(findForm(win::frmDesign))) {
        design->showDesign(raceID_, designID_);
    } else if (raceID_ && raceID_ == loggedOnRace()) {
        // The design window opens on the default race's designs only.
        OpenArgs args;
        args.designID = designID_;
        openWindow(win::frmDesign, args);
    }
    raise();
    activateWindow();
}

frmSetOrder::~frmSetOrder() = default;

void frmSetOrder::closeEvent(QCloseEvent* e) {
    formUnload(this);
    QWidget::closeEvent(e);
}

void frmSetOrder::loadChosenDesign() {
    int index = ui_->cboDesigns->currentIndex();
    designID_ = ShipDesignId(index < 0 ? 0 : ui_->cboDesigns->itemData(index).toInt());
    if (!designID_) {
        order_ = std::make_unique<ComponentOrder>(cat_);
        ui_->txtClass->clear();
        ui_->txtOldControl->clear();
        refresh();
        return;
    }
    runAction("cboDesigns", [&] {
        std::optional<WorkingDesign> d = loadDesign(designID_, cat_);
        if (!d) {
            designID_ = ShipDesignId();
            return;
        }
        design_ = *d;
        ui_->txtClass->setText(QString::fromStdString(GetClassNameFromDesignID(designID_)));
        order_->load(design_, hullType(design_.hullTypeID), storedOrder(designID_));
        ui_->txtOldControl->setPlainText(QString::fromStdString(design_.controlSheet));
    });
    showNotices();
    refresh();
}

void frmSetOrder::refresh() {
    refreshing_ = true;
    ui_->lstAvail->clear();
    for (const AvailEntry& e : order_->available()) {
        auto* item = new QListWidgetItem(QString::fromStdString(e.text), ui_->lstAvail);
        item->setData(Qt::UserRole, e.techSystemID);
    }
    ui_->lstAvail->setCurrentRow(order_->selectedAvail);
    ui_->lstOrder->clear();
    for (const OrderEntry& e : order_->entries()) {
        auto* item = new QListWidgetItem(QString::fromStdString(e.text()), ui_->lstOrder);
        item->setData(Qt::UserRole, e.techSystemID);
    }
    ui_->lstOrder->setCurrentRow(order_->selectedOrder);
    ui_->txtControl->setText(QString::fromStdString(order_->controlSheet()));
    refreshing_ = false;
}

void frmSetOrder::act(const char* procedure, const std::function<void()>& change) {
    runAction(procedure, change);
    showNotices();
    refresh();
}

void frmSetOrder::showNotices() {
    for (const OrderNotice& n : order_->takeNotices()) dialogs().message(n.text, n.title);
}

void frmSetOrder::save() {
    if (designID_.value() <= 0) return;
    SaveComponentOrder cmd = saveOrderCommand(designID_, *order_);
    cmd.access = access_;
    if (!mayRun(cmd)) return;
    std::optional<std::string> className;
    if (!runAction("cmdSave", [&] { className = orderClassName(designID_); })) return;
    if (className) {
        if (!dialogs().yesNo(orderSaveQuestion(*className))) return;
        cmd.updateShips = dialogs().yesNo(orderShipsQuestion(*className));
    }
    if (!runShown(cmd)) return;
    const std::string excess = excessReport(design_, order_->catalogue(), cmd.lines);
    if (!excess.empty()) dialogs().message(excess, "Mismatch between Design and Component Order");
    design_.controlSheet = cmd.controlSheet;
    ui_->txtOldControl->setPlainText(QString::fromStdString(cmd.controlSheet));
    const std::string damaged = damagedKeptText(cmd.damagedKept, true);
    confirmStored(this, QString::fromStdString("Saved the component order" + (damaged.empty() ? "" : "; " + damaged)));
}

bool frmSetOrder::ownKeys(int& code, int& shift) {
    QRadioButton* multipliers[] = {ui_->opt1, ui_->opt5, ui_->opt10, ui_->opt100, ui_->opt1000};
    if (code >= '1' && code <= '5') {
        multipliers[code - '1']->setChecked(true);
        return true;
    }
    if (code == 'Q' || code == 'W') {
        if (code == 'Q')
            order_->selectionUp();
        else
            order_->selectionDown();
        refresh();
        return true;
    }
    if (code == 'A') {
        if (shift == 4) act("AddTechToDesign", [&] { order_->addTech(); });
        return true;
    }
    return false;
}

}  // namespace vt::ui
