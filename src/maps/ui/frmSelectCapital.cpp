#include "maps/ui/frmSelectCapital.h"

#include "core/action.h"
#include "core/context.h"
#include "ui_frmSelectCapital.h"

namespace vt::ui {

frmSelectCapital::frmSelectCapital(const std::vector<std::pair<int32_t, std::string>>& systems,
                                   std::function<void(int32_t)> save, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmSelectCapital>()), save_(std::move(save)) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    for (const auto& [id, name] : systems) {
        auto* it = new QListWidgetItem(QString::fromStdString(name), ui->lstSystem);
        it->setData(Qt::UserRole, id);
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
    if (save_) save_(it->data(Qt::UserRole).toInt());
    close();
}

}  // namespace vt::ui
