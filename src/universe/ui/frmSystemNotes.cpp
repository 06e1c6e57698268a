#include "universe/ui/frmSystemNotes.h"

#include "ui_frmSystemNotes.h"

#include <QPushButton>

#include "core/access.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/runcommand.h"
#include "core/ui/windowregistry.h"
#include "universe/systemwindow.h"

namespace vt::ui {

frmSystemNotes::frmSystemNotes(SystemWindowModel& model, SystemId systemID, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmSystemNotes>()), model_(model), systemID_(systemID) {
    ui_->setupUi(this);
    // The row exists from the first opening, whether the note is then saved or not.
    ui_->txtNotes->setPlainText(QString::fromStdString(model_.openNotes(systemID_)));
    ui_->txtNotes->setFocus();
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] {
        SaveSystemNotes save{currentAccess(), model_.shownRace, systemID_, ui_->txtNotes->toPlainText().toStdString()};
        stored_ = runShown(save);
        // A refused or failed save keeps the dialog open: closing would drop the typed note.
        if (stored_) accept();
    });
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    installHotKeys(this);
    formLoad(this);
}

frmSystemNotes::~frmSystemNotes() = default;

void frmSystemNotes::done(int r) {
    formUnload(this);
    QDialog::done(r);
}

}  // namespace vt::ui
