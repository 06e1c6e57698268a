#include "core/ui/frmCompactDatabase.h"

#include "core/startup.h"
#include "core/ui/windowregistry.h"
#include "ui_frmCompactDatabase.h"

namespace vt::ui {

frmCompactDatabase::frmCompactDatabase(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmCompactDatabase>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->Label1->setText(kCompactComplete);
    connect(ui_->Command1, &QPushButton::clicked, this, &QDialog::close);
    formLoad(this);
}

frmCompactDatabase::~frmCompactDatabase() = default;

}  // namespace vt::ui
