#include "ships/ui/frmDamagedShips.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QSignalBlocker>

#include "damage/repair.h"
#include "core/action.h"
#include "core/context.h"
#include "core/dialogs.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ships/ui/frmShip.h"
#include "ships/unit.h"
#include "ui_frmDamagedShips.h"
#include "core/ui/qstrings.h"

namespace vt::ui {

namespace {
using vt::ui::shorthand::q;
}  // namespace

frmDamagedShips::frmDamagedShips(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::frmDamagedShips>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    QTableWidget* g = ui_->grdShips;
    QHeaderView* head = g->horizontalHeader();
    head->setDefaultAlignment(static_cast<Qt::Alignment>(Qt::AlignCenter | Qt::TextWordWrap));
    head->setMinimumHeight(g->verticalHeader()->defaultSectionSize() * 3);
    const int widths[] = {2500, 2500, 2500, 1600, 1000, 1000};  // twips
    for (int c = 0; c < 6; ++c) g->setColumnWidth(c, widths[c] / kTwipsPerPixel);
    connect(ui_->cboRace, qOverload<int>(&QComboBox::activated), this, [this] { cboRace_Click(); });
    connect(g, &QTableWidget::cellClicked, this, [this](int row) { grdShips_Click(row); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    HotKeyOptions keys;
    keys.ownKeys = [this](int& key, int& shift) {
        if (key != Qt::Key_Escape || shift != 0) return false;
        close();
        return true;
    };
    installHotKeys(this, keys);
    formLoad(this);
    PopulateRaceList();
}

frmDamagedShips::~frmDamagedShips() = default;

void frmDamagedShips::closeEvent(QCloseEvent* e) {
    formUnload(this);
    QWidget::closeEvent(e);
}

void frmDamagedShips::PopulateRaceList() {
    QComboBox* c = ui_->cboRace;
    {
        QSignalBlocker quiet(c);
        c->clear();
        runAction("PopulateRaceList", [&] {
            for (const ships::Entry& e : ships::raceEntries()) c->addItem(q(e.text), static_cast<qlonglong>(e.value));
        });
        const long def = logon().nDefaultRaceID;
        c->setCurrentIndex(def < 1 ? (c->count() > 0 ? 0 : -1) : c->findData(static_cast<qlonglong>(def)));
    }
    cboRace_Click();
}

void frmDamagedShips::cboRace_Click() {
    QComboBox* c = ui_->cboRace;
    if (c->currentIndex() < 0) return;
    const auto raceID = static_cast<int32_t>(c->currentData().toLongLong());
    if (damage::damagedShipsAccess(raceID)) {
        PopulateShipList(raceID);
        return;
    }
    ui_->grdShips->setRowCount(0);
    dialogs().message("You cannot view damaged ships of the " + c->currentText().toStdString());
}

void frmDamagedShips::PopulateShipList(long shipRaceID) {
    QTableWidget* g = ui_->grdShips;
    g->setRowCount(0);
    g->hide();
    std::vector<damage::DamagedShipRow> rows;
    runAction("PopulateShipList", [&] { rows = damage::damagedShips(static_cast<int32_t>(shipRaceID)); });
    g->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& s = rows[static_cast<size_t>(r)];
        const std::string cells[] = {s.name, s.className, s.fleet, s.location, s.hull, s.cost};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(q(cells[c]));
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            if (c == 0) item->setData(Qt::UserRole, static_cast<qlonglong>(s.shipID));
            g->setItem(r, c, item);
        }
    }
    g->show();
}

void frmDamagedShips::grdShips_Click(int row) {
    const QTableWidgetItem* item = ui_->grdShips->item(row, 0);
    const long shipID = item ? item->data(Qt::UserRole).toLongLong() : 0;
    if (auto* unit = qobject_cast<frmShip*>(findForm(win::frmShip))) {
        unit->selectHandedShip(shipID);
        return;
    }
    OpenArgs a;
    a.shipID = shipID;
    openWindow(win::frmShip, a);
}

}  // namespace vt::ui
