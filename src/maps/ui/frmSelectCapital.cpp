#include "maps/ui/frmSelectCapital.h"

#include "core/action.h"
#include "ui_frmSelectCapital.h"

namespace vt::ui {

frmSelectCapital::frmSelectCapital(const std::vector<std::pair<SystemId, std::string>>& systems,
                                   std::function<void(SystemId)> save, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmSelectCapital>()), save_(std::move(save)) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    for (const auto& [id, name] : systems) {
        auto* it = new QListWidgetItem(QString::fromStdString(name), ui->lstSystem);
        it->setData(Qt::UserRole, id.value());
    }
    ui->lstSystem->setCurrentRow(-1);
    connect(ui->cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
}

frmSelectCapital::~frmSelectCapital() = default;

void frmSelectCapital::cmdSave_Click() {
    // A sector needs a capital: nothing is made until one is chosen.
    QListWidgetItem* it = ui->lstSystem->currentItem();
    if (!it || !it->isSelected()) {
        dialogs().message("Please choose the capital of the new sector");
        return;
    }
    if (save_) save_(SystemId(it->data(Qt::UserRole).toInt()));
    close();
}

}  // namespace vt::ui
