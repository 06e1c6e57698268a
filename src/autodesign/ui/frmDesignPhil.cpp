#include "autodesign/ui/frmDesignPhil.h"

#include <QCloseEvent>
#include <QTextCursor>
#include <QTextDocument>

#include "autodesign/philwindow.h"
#include "core/action.h"
#include "core/ui/runcommand.h"
#include "core/changes.h"
#include "core/state.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "reports/engine.h"
#include "reports/ui/reportrun.h"
#include "ui_frmDesignPhil.h"

namespace vt::ui {

namespace {

QString boxText(const std::string& stored) {
    return QString::fromStdString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::string storedText(const QPlainTextEdit* box) {
    return box->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
}

QTextCharFormat printFormat(int points) {
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Times New Roman")});
    f.setFontPointSize(points);
    f.setFontWeight(QFont::Bold);
    return f;
}

}  // namespace

frmDesignPhil::frmDesignPhil(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmDesignPhil>()) {
    ui_->setupUi(this);
    setObjectName(win::frmDesignPhil);
    connect(ui_->cboRace, &QComboBox::activated, this, [this] { raceChosen(); });
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmDesignPhil::save);
    connect(ui_->cmdClose, &QPushButton::clicked, this, [this] {
        closing_ = true;
        close();
    });
    connect(ui_->cmdPrint, &QPushButton::clicked, this, &frmDesignPhil::print);
    ui_->cmdPrint->setEnabled(reports::reportOutput() != nullptr);
    if (!ui_->cmdPrint->isEnabled()) ui_->cmdPrint->setToolTip("No printer or print output is installed");
    installHotKeys(this);
    formLoad(this);
    PopulateRaceList();
    // A race added, renamed or removed elsewhere: the list follows; the race shown stays.
    onRecordsChanged(this, {"Race"}, [this](const Changes&) { refillRaces(); });
}

void frmDesignPhil::refillRaces() {
    std::vector<autodesign::RaceEntry> races;
    runAction("PopulateRaceList", [&] { races = autodesign::philosophyRaces(); });
    ui_->cboRace->clear();
    for (const auto& r : races) ui_->cboRace->addItem(QString::fromStdString(r.Title), r.RaceID.value());
    ui_->cboRace->setCurrentIndex(raceID_.value() > 0 ? ui_->cboRace->findData(raceID_.value()) : -1);
}

frmDesignPhil::~frmDesignPhil() = default;

void frmDesignPhil::PopulateRaceList() {
    raceID_ = logon().nDefaultRaceID;
    refillRaces();
    raceID_ = RaceId();
    if (ui_->cboRace->currentIndex() >= 0) raceChosen();
}

void frmDesignPhil::raceChosen() {
    raceID_ = RaceId(selectedItemData(ui_->cboRace));
    autodesign::PhilosophyView view;
    runAction("cboRace", [&] {
        access_ = askRaceAccess(raceID_);
        view = autodesign::choosePhilosophyRace(access_, raceID_);
    });
    granted_ = view.granted;
    ui_->txtPhil->setPlainText(boxText(view.text));
    ui_->txtPhil->document()->setModified(false);
}

// A philosophy that was not shown (a refused race) is never saved over the race's own.
bool frmDesignPhil::storeShown() {
    autodesign::SavePhilosophy save{shownWith(), raceID_, storedText(ui_->txtPhil)};
    if (raceID_ && !granted_) {
        dialogs().message(autodesign::kPhilRefusedSave);
        return false;
    }
    return runShown(save);
}

void frmDesignPhil::save() {
    // A refused race writes nothing and the window stays open on it.
    if (!granted_ || !raceID_) {
        storeShown();
        return;
    }
    storeShown();
    closing_ = true;
    close();
}

void frmDesignPhil::print() {
    if (!raceID_) {
        dialogs().message(autodesign::kNoRaceSelected);
        return;
    }
    reports::ReportOutput* out = reports::reportOutput();
    if (!out) return;
    QTextDocument doc;
    doc.setDocumentMargin(0);
    QTextCursor c(&doc);
    c.insertText(ui_->cboRace->currentText() + " Design Philosophy", printFormat(18));
    c.insertBlock();
    c.setCharFormat(printFormat(10));
    for (const auto& line : autodesign::wrapPhilosophyForPrint(storedText(ui_->txtPhil))) {
        c.insertBlock();
        c.insertText(QString::fromStdString(line), printFormat(10));
    }
    reports::Layout layout;
    layout.name = "philosophy";
    const int rc = out->deliver(doc, layout, ui_->cboRace->currentText().toStdString() + " Design Philosophy",
                                reports::askDestination());
    if (rc != 0) dialogs().message("The design philosophy could not be printed.");
}

void frmDesignPhil::closeEvent(QCloseEvent* e) {
    if (!closing_ && granted_ && ui_->txtPhil->document()->isModified()) {
        const Answer a = dialogs().yesNoCancel("Save the changes to this race's design philosophy?");
        if (a == Answer::Cancel) {
            e->ignore();
            return;
        }
        if (a == Answer::Yes && !storeShown()) {
            e->ignore();
            return;
        }
    }
    formUnload(this);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
