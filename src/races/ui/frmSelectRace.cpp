#include "races/ui/frmSelectRace.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/action.h"
#include "core/context.h"
#include "core/state.h"
#include "core/ui/MDI.h"
#include "core/ui/shell.h"
#include "core/ui/windowregistry.h"

namespace vt::ui {

frmSelectRace::frmSelectRace(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSelectRace");
    setWindowTitle("Select Race");
    picker_ = handover().nPickRaceID != 0;

    lstRace_ = new QListWidget(this);
    lstRace_->setObjectName("lstRace");
    lstRace_->setSortingEnabled(false);
    Label1_ = new QLabel("Password", this);
    Label1_->setObjectName("Label1");
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName("txtPassword");
    txtPassword_->setEchoMode(QLineEdit::Password);
    txtPassword_->setValidator(new QRegularExpressionValidator(QRegularExpression("[^']*"), txtPassword_));
    cmdSelect_ = new QPushButton("&Select", this);
    cmdSelect_->setObjectName("cmdSelect");
    cmdSelect_->setToolTip("Set currently selected race as Default Race");
    cmdCancel_ = new QPushButton("&Cancel", this);
    cmdCancel_->setObjectName("cmdCancel");
    cmdCancel_->setToolTip("Do not change default race");

    auto* pw = new QHBoxLayout;
    pw->addWidget(Label1_);
    pw->addWidget(txtPassword_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSelect_);
    buttons->addWidget(cmdCancel_);
    auto* box = new QVBoxLayout(this);
    box->addWidget(lstRace_);
    box->addLayout(pw);
    box->addLayout(buttons);

    for (QWidget* w : {static_cast<QWidget*>(lstRace_), static_cast<QWidget*>(txtPassword_),
                       static_cast<QWidget*>(cmdSelect_), static_cast<QWidget*>(cmdCancel_)})
        w->installEventFilter(this);

    connect(cmdSelect_, &QPushButton::clicked, this, &frmSelectRace::cmdSelect_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmSelectRace::cmdCancel_Click);
    connect(lstRace_, &QListWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });

    adjustSize();
    formLoad(this);
    if (picker_) {
        Label1_->hide();
        txtPassword_->hide();
    }
    runAction("Form Load", [&] { PopulateRaces(); });
    if (empty_) {
        dialogs().message("No races have been created");
        cmdSelect_->setEnabled(false);
        cmdSelect_->setDefault(false);
        cmdCancel_->setDefault(true);
    } else {
        lstRace_->setFocus();
        lstRace_->setCurrentRow(0);
        cmdCancel_->setDefault(false);
        cmdSelect_->setDefault(true);
    }
}

void frmSelectRace::PopulateRaces() {
    lstRace_->clear();
    races_.clear();
    races_ = vt::PopulateRaces(static_cast<int32_t>(handover().nPickRaceID));
    empty_ = races_.empty();
    for (const auto& r : races_) {
        auto* item = new QListWidgetItem(QString::fromStdString(r.RaceTitle), lstRace_);
        item->setData(Qt::UserRole, r.RaceID);
    }
}

void frmSelectRace::cmdSelect_Click() {
    const int row = lstRace_->currentRow();
    if (empty_ || row < 0 || row >= static_cast<int>(races_.size())) return;
    const SelectRaceEntry& race = races_[static_cast<std::size_t>(row)];
    if (picker_) {
        handover().nPickRaceID = race.RaceID;
        done(QDialog::Accepted);
        return;
    }
    bool loggedOn = false;
    runAction("cmdSelect", [&] { loggedOn = LogOnAsRace(race, txtPassword_->text().toStdString()); });
    if (!loggedOn) return;
    closeOneRaceWindows();
    done(QDialog::Accepted);
}

void frmSelectRace::cmdCancel_Click() { reject(); }

void frmSelectRace::reject() {
    // Cancel, Escape and the close box all leave the log-on state alone and pick nothing.
    handover().nPickRaceID = 0;
    QDialog::reject();
}

void frmSelectRace::closeEvent(QCloseEvent* e) {
    if (result() != QDialog::Accepted) handover().nPickRaceID = 0;
    QDialog::closeEvent(e);
}

bool frmSelectRace::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == "'") return true;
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

frmSelectRace* makeWindow() {
    auto* f = new frmSelectRace(mainWindow());
    f->setAttribute(Qt::WA_DeleteOnClose);
    return f;
}

}  // namespace

void showSelectRace() {
    showSingle("frmSelectRace", [] {
        frmSelectRace* f = makeWindow();
        f->setModal(false);
        return f;
    });
}

int32_t pickRace(int32_t excludeRaceID) {
    // An open log-on window would not load again and so not leave the race out: start afresh.
    UnloadFormByName("frmSelectRace");
    handover().nPickRaceID = excludeRaceID;
    QPointer<frmSelectRace> f = makeWindow();
    f->exec();
    const int32_t chosen = excludeRaceID == 0 ? 0 : static_cast<int32_t>(handover().nPickRaceID);
    handover().nPickRaceID = 0;
    return chosen;
}

void installRacePicker() {
    setRacePickerOpener([] { showSelectRace(); });
}

}  // namespace vt::ui
