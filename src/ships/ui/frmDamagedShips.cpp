#include "ships/ui/frmDamagedShips.h"
#include "core/text.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QSignalBlocker>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/services.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ships/ui/frmShip.h"
#include "ships/unit.h"
#include "core/ui/accesswatch.h"
#include "core/ui/racechooser.h"
#include "ui_frmDamagedShips.h"
#include "core/ui/qstrings.h"

namespace vt::ui {

namespace {
using vt::ui::shorthand::q;
using damage::DamagedShipRow;
}  // namespace

frmDamagedShips::frmDamagedShips(QWidget* parent) : RegisteredWindow(parent), ui_(std::make_unique<Ui::frmDamagedShips>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    auto col = [](const char* header, int twips, std::string DamagedShipRow::*text, Qt::Alignment align) {
        return Column<DamagedShipRow>{header, twips / kTwipsPerPixel, [text](const DamagedShipRow& r) { return q(r.*text); }, {}, {},
                                      align};
    };
    ships_ = new TableModel<DamagedShipRow>({col("Ship Name", 2500, &DamagedShipRow::name, Qt::AlignLeft | Qt::AlignVCenter),
                                             col("Ship Class", 2500, &DamagedShipRow::className, Qt::AlignCenter),
                                             col("Current Fleet", 2500, &DamagedShipRow::fleet, Qt::AlignCenter),
                                             col("Location", 1600, &DamagedShipRow::location, Qt::AlignCenter),
                                             col("Damaged Hull Spaces", 1050, &DamagedShipRow::hull, Qt::AlignCenter),
                                             col("Repair Cost", 1000, &DamagedShipRow::cost, Qt::AlignCenter)},
                                            [](const DamagedShipRow& r) -> long { return r.shipID.value(); }, this);
    QTableView* g = ui_->grdShips;
    showModel(g, ships_);
    QHeaderView* head = g->horizontalHeader();
    head->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    head->setMinimumHeight(g->verticalHeader()->defaultSectionSize() * 3);
    g->setWordWrap(true);
    // A refused race is never shown over a list: the box stays on the race whose ships the list
    // still shows, or on none (an empty list under a race would read as "no damaged ships").
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { PopulateShipList(r); }, [this](RaceId r) {
        const RaceAccess asked = askRaceAccess(r);
        if (!asked.covers(r)) {
            const QComboBox* c = ui_->cboRace;
            dialogs().message("You cannot view damaged ships of " + theRace(c->itemText(c->findData(r.value())).toStdString()) +
                              ": log on as that race (Select Default Race) or switch Space Master mode on");
        }
        return asked;
    });
    connect(g, &QTableView::clicked, this, [this](const QModelIndex& i) {
        grdShips_Click(ShipId(i.isValid() ? static_cast<int32_t>(ships_->idAt(i.row())) : 0));
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this, {});
    // Damage and repairs stored elsewhere (the unit window, a battle, the month) show at once.
    onRecordsChanged(this, {"Ship", "ShipClass", "Fleet", "RaceSysSurvey"}, [this](const Changes&) {
        if (const RaceId r = chooser_->race(); r && chooser_->access().covers(r)) PopulateShipList(r);
    });
    formLoad(this);
    PopulateRaceList();
}

frmDamagedShips::~frmDamagedShips() = default;

void frmDamagedShips::PopulateRaceList() {
    std::vector<FillItem> races;
    runAction("PopulateRaceList", [&] {
        for (const ships::Entry& e : ships::raceEntries()) races.push_back({e.text, static_cast<int32_t>(e.value)});
    });
    chooser_->fill(races);
    // Without a logged-on race the first race is asked for at once.
    if (!chooser_->race() && !races.empty()) chooser_->choose(RaceId(races.front().itemData));
}

void frmDamagedShips::PopulateShipList(RaceId shipRaceID) {
    std::vector<DamagedShipRow> rows;
    runAction("PopulateShipList", [&] { rows = damage::damagedShips(chooser_->access(), shipRaceID); });
    ships_->setRows(std::move(rows));
}

void frmDamagedShips::grdShips_Click(ShipId shipID) {
    // The ship is of the race the list shows, which need not be the default race.
    const RaceId raceID = chooser_->race();
    if (auto* unit = qobject_cast<frmShip*>(findForm(win::frmShip))) {
        unit->selectHandedShip(shipID, raceID);
        return;
    }
    OpenArgs a;
    a.shipID = shipID;
    a.raceID = raceID;
    a.access = chooser_->access();
    openWindow(win::frmShip, a);
}

}  // namespace vt::ui
