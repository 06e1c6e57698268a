#include "autodesign/ui/frmDesignPhil.h"

#include <QCloseEvent>
#include <QTextCursor>
#include <QTextDocument>

#include "autodesign/philwindow.h"
#include "core/action.h"
#include "core/ui/runcommand.h"
#include "core/changes.h"
#include "core/ui/fillers.h"
#include "core/ui/racechooser.h"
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
    // A race is shown once its access is granted; a refused choice leaves the race shown before.
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { showRace(r); });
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
    // A race added, renamed or removed elsewhere: the list follows; the race shown stays, and its
    // philosophy follows one stored elsewhere (New RDP) unless the box holds the user's changes.
    onRecordsChanged(this, {"Race"}, [this](const Changes&) {
        refillRaces();
        followText();
    });
}

void frmDesignPhil::followText() {
    if (!granted_ || !raceID_ || ui_->txtPhil->document()->isModified()) return;
    autodesign::PhilosophyView view;
    if (!runAction("cboRace", [&] { view = autodesign::choosePhilosophyRace(chooser_->access(), raceID_); })) return;
    const QString text = boxText(view.text);
    if (!view.granted || text == ui_->txtPhil->toPlainText()) return;
    ui_->txtPhil->setPlainText(text);
    ui_->txtPhil->document()->setModified(false);
}

void frmDesignPhil::refillRaces() {
    std::vector<autodesign::RaceEntry> races;
    runAction("PopulateRaceList", [&] { races = autodesign::philosophyRaces(); });
    std::vector<FillItem> items;
    for (const auto& r : races) items.push_back({r.Title, r.RaceID.value()});
    chooser_->fill(items);
}

frmDesignPhil::~frmDesignPhil() = default;

void frmDesignPhil::PopulateRaceList() { refillRaces(); }

void frmDesignPhil::showRace(RaceId raceID) {
    raceID_ = raceID;
    autodesign::PhilosophyView view;
    runAction("cboRace", [&] { view = autodesign::choosePhilosophyRace(chooser_->access(), raceID_); });
    granted_ = view.granted;
    ui_->txtPhil->setPlainText(boxText(view.text));
    ui_->txtPhil->document()->setModified(false);
}

RaceAccess frmDesignPhil::shownWith() const { return granted_ ? chooser_->access() : RaceAccess{}; }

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
