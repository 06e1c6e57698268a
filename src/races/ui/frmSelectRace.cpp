#include "races/ui/frmSelectRace.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QStyle>
#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/action.h"
#include "core/loggedon.h"
#include "core/ui/MDI.h"
#include "core/ui/inputfilter.h"
#include "core/ui/shell.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "races/race.h"
#include "ui_frmSelectRace.h"

namespace vt::ui {

frmSelectRace::frmSelectRace(RaceId pickRaceID, QWidget* parent)
    : QDialog(parent), pickRaceID_(pickRaceID), ui_(std::make_unique<Ui::frmSelectRace>()) {
    ui_->setupUi(this);
    ui_->txtPassword->setValidator(new QRegularExpressionValidator(QRegularExpression("[^']*"), ui_->txtPassword));

    blockTyped(this);

    connect(ui_->cmdSelect, &QPushButton::clicked, this, &frmSelectRace::cmdSelect_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmSelectRace::cmdCancel_Click);
    connect(ui_->lstRace, &QListWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });

    if (isPicker()) {
        ui_->Label1->hide();
        ui_->txtPassword->hide();
    }
    fitToTitles();  // placed by its own size, not the default one
    formLoad(this);
    runAction("Form Load", [&] { PopulateRaces(); });
    fitToTitles();
    if (empty_) {
        dialogs().message("No races have been created");
        ui_->cmdSelect->setEnabled(false);
        ui_->cmdSelect->setDefault(false);
        ui_->cmdCancel->setDefault(true);
    } else {
        // Log-on opens in the password box: a password typed straight away would otherwise go to
        // the list and pick another race by its letters. Up and Down there still pick the race.
        if (isPicker()) ui_->lstRace->setFocus();
        else ui_->txtPassword->setFocus();
        ui_->txtPassword->installEventFilter(this);
        // The race logged on now is chosen, so Select keeps it; else the first.
        int current = 0;
        for (int i = 0; i < ui_->lstRace->count(); ++i)
            if (!isPicker() && ui_->lstRace->item(i)->data(Qt::UserRole).toInt() == loggedOnRace().value()) current = i;
        ui_->lstRace->setCurrentRow(current);
        ui_->cmdCancel->setDefault(false);
        ui_->cmdSelect->setDefault(true);
    }
}

frmSelectRace::~frmSelectRace() = default;

void frmSelectRace::fitToTitles() {
    // Wide enough for the longest title a race may have, and for every title listed.
    QListWidget* l = ui_->lstRace;
    const QFontMetrics fm = l->fontMetrics();
    int widest = fm.averageCharWidth() * kMaxRaceTitleLength;
    for (int i = 0; i < l->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(l->item(i)->text()));
    l->setMinimumWidth(widest + 2 * l->frameWidth() + l->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    adjustSize();
}

void frmSelectRace::PopulateRaces() {
    ui_->lstRace->clear();
    races_.clear();
    races_ = vt::PopulateRaces(pickRaceID_);
    empty_ = races_.empty();
    for (const auto& r : races_) {
        auto* item = new QListWidgetItem(QString::fromStdString(r.RaceTitle), ui_->lstRace);
        item->setData(Qt::UserRole, r.RaceID.value());
    }
}

void frmSelectRace::cmdSelect_Click() {
    const QListWidgetItem* item = ui_->lstRace->currentItem();
    if (empty_ || !item) return;
    // The entry is found by the race's id, not by its place in the list.
    const RaceId id(item->data(Qt::UserRole).toInt());
    const auto chosen = std::find_if(races_.begin(), races_.end(), [id](const SelectRaceEntry& r) { return r.RaceID == id; });
    if (chosen == races_.end()) return;
    const SelectRaceEntry& race = *chosen;
    if (isPicker()) {
        picked_ = race.RaceID;
        done(QDialog::Accepted);
        return;
    }
    bool loggedOn = false;
    std::string refusal;
    runAction("cmdSelect", [&] { loggedOn = LogOnAsRace(race, ui_->txtPassword->text().toStdString(), refusal); });
    if (!refusal.empty()) dialogs().message(refusal);
    if (!loggedOn) {
        // Typed again, the password replaces the refused text rather than running on from its end.
        if (ui_->txtPassword->isVisible()) {
            ui_->txtPassword->selectAll();
            ui_->txtPassword->setFocus();
        }
        return;
    }
    closeOneRaceWindows();
    done(QDialog::Accepted);
}

void frmSelectRace::cmdCancel_Click() { reject(); }

void frmSelectRace::reject() {
    // Cancel, Escape and the close box all leave the log-on state alone and pick nothing.
    picked_ = {};
    QDialog::reject();
}

void frmSelectRace::closeEvent(QCloseEvent* e) {
    if (result() != QDialog::Accepted) picked_ = {};
    QDialog::closeEvent(e);
}


bool frmSelectRace::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ui_->txtPassword && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            QKeyEvent copy(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(ui_->lstRace, &copy);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmSelectRace::keyPressEvent(QKeyEvent* e) {
    if (e->text() == "'") {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void closeOneRaceWindows() {
    for (const char* name : kOneRaceWindows) UnloadFormByName(QString::fromLatin1(name));
}

namespace {

frmSelectRace* makeWindow(RaceId pickRaceID) {
    auto* f = new frmSelectRace(pickRaceID, mainWindow());
    f->setAttribute(Qt::WA_DeleteOnClose);
    return f;
}

}  // namespace

void showSelectRace() {
    showSingle(win::frmSelectRace, [] {
        frmSelectRace* f = makeWindow({});
        // Modal, though it does not wait: a hot key pressed meanwhile would act for the old race.
        f->setModal(true);
        return f;
    });
}

RaceId pickRace(RaceId excludeRaceID) {
    // An open log-on window would not load again and so not leave the race out: start afresh.
    UnloadFormByName(win::frmSelectRace);
    frmSelectRace* f = makeWindow(excludeRaceID);
    RaceId chosen;
    auto taken = QObject::connect(f, &QDialog::finished, f, [f, &chosen] { chosen = f->pickedRaceID(); });
    f->exec();
    QObject::disconnect(taken);
    return chosen;
}

}  // namespace vt::ui
