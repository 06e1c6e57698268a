#include "designs/ui/frmHulls.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/action.h"
#include "core/ui/fillers.h"
#include "core/ui/runcommand.h"
#include "core/ui/windowregistry.h"
#include "designs/rules_edit.h"
#include "ui_frmHulls.h"

namespace vt::ui {

frmHulls::frmHulls(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmHulls>()) {
    ui_->setupUi(this);
    formLoad(this, false);  // no remembered position
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    runAction("lstHull", [&] {
        for (const FillItem& item : hullEditorList()) {
            auto* entry = new QListWidgetItem(QString::fromStdString(item.text), ui_->lstHull);
            entry->setData(Qt::UserRole, item.itemData);
        }
    });
    // The boxes follow the highlighted hull: the list taking the focus makes its first row current
    // without choosing it, and boxes filled then would be saved into a hull nobody chose.
    connect(ui_->lstHull, &QListWidget::itemClicked, this, &frmHulls::showHull);
    connect(ui_->lstHull, &QListWidget::itemSelectionChanged, this, &frmHulls::showHull);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmHulls::save);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    referee_ = std::make_unique<RefereeControls>(std::vector<QWidget*>{ui_->cmdSave});
}

frmHulls::~frmHulls() = default;

void frmHulls::showHull() {
    const int row = highlightedRow(ui_->lstHull);
    const HullTypeId id(row < 0 ? 0 : ui_->lstHull->item(row)->data(Qt::UserRole).toInt());
    std::optional<HullFields> f;
    if (id) runAction("lstHull", [&] { f = hullFields(id); });
    // A hull whose design type is missing shows nothing, so Save cannot write another hull's values.
    shownHullID_ = f ? id : HullTypeId();
    HullFields shown = f.value_or(HullFields{});
    auto set = [](QLineEdit* box, const std::string& text) { box->setText(QString::fromStdString(text)); };
    set(ui_->txtAbbr, shown.abbr);
    set(ui_->txtHullClass, shown.hullClass);
    set(ui_->txtTM, shown.turnMode);
    set(ui_->txtHS, shown.cost);
    set(ui_->txtISpeed, shown.milSpeed);
    set(ui_->txtJSpeed, shown.jSpeed);
    set(ui_->txtIcSpeed, shown.commSpeed);
    set(ui_->txtSize, shown.size);
}

void frmHulls::save() {
    if (!shownHullID_) {
        dialogs().message("Please choose a hull type");
        return;
    }
    HullFields f;
    f.size = ui_->txtSize->text().toStdString();
    f.cost = ui_->txtHS->text().toStdString();
    f.turnMode = ui_->txtTM->text().toStdString();
    f.milSpeed = ui_->txtISpeed->text().toStdString();
    f.commSpeed = ui_->txtIcSpeed->text().toStdString();
    f.jSpeed = ui_->txtJSpeed->text().toStdString();
    SaveHullType c{referee_->access(), shownHullID_, f};
    runShown(c);
}

}  // namespace vt::ui
