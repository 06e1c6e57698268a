#include "fleets/ui/frmFleetNotes.h"

#include <QCloseEvent>

#include "core/access.h"
#include "core/ui/accesswatch.h"
#include "core/ui/windowregistry.h"
#include "ui_frmFleetNotes.h"

namespace vt::ui {

frmFleetNotes::frmFleetNotes(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmFleetNotes>()) {
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->setupUi(this);
    resize(420, 300);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    formLoad(this);
    // The notes name one race's ships: they go with the log-on they were made under, as the fleet
    // window that made them does.
    closeWhenAccessEnds(this, [held = currentAccess()] { return held; });
}

frmFleetNotes::~frmFleetNotes() = default;

void frmFleetNotes::setNotes(const std::string& text) { ui_->txtNotes->setPlainText(QString::fromStdString(text)); }
std::string frmFleetNotes::notes() const { return ui_->txtNotes->toPlainText().toStdString(); }

}  // namespace vt::ui
