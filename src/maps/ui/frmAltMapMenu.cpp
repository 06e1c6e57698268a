// The galactic map's right-click menu: the views and windows it opens, depots, new sectors and
// the transfers to another race.
#include "core/currentgame.h"
#include "maps/ui/frmAltMap.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/ui/boxes.h"
#include "core/namelength.h"
#include "core/action.h"
#include "core/state.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "maps/mapwindow.h"
#include "maps/sidepanel.h"
#include "maps/ui/frmAltMapShared.h"
#include "ui_frmAltMap.h"
#include <QMenu>

#include "core/ui/runcommand.h"
#include "maps/empire.h"
#include "maps/ui/frmSelectCapital.h"
#include "supply/depots.h"

namespace vt::ui {

using altmap::qs;

namespace {
// A popup entry opens its window on a fleet or on a shipyard complex.
void openOn(OpenArgs& a, FleetId id) { a.fleetID = id; }
void openOn(OpenArgs& a, ShipyardId id) { a.shipyardID = id; }

// A name shown as it stands: an '&' in it is no mnemonic.
QString literal(QString text) { return text.replace('&', "&&"); }

// A caption that ends in a name (a system's, chosen meanwhile) with its letter on the first
// occurrence of `word`.
QString mnemonicAt(const QString& caption, const QString& word) {
    QString text = literal(caption);
    const qsizetype at = text.indexOf(word);
    return at < 0 ? text : text.insert(at, '&');
}
}  // namespace

void frmAltMap::buildPopup(const MapPopup& m) {
    if (!mnuPopup_) {
        mnuPopup_ = new QMenu(this);
        mnuPopup_->setObjectName("mnuPopup");
    }
    QMenu* menu = mnuPopup_;
    // The sub-menus of the last opening go with their entries (clear() keeps them alive).
    for (QAction* a : menu->actions())
        if (QMenu* sub = a->menu()) sub->deleteLater();
    menu->clear();
    auto entry = [&](QMenu* in, const QString& text, const char* name, std::function<void()> f) {
        QAction* a = in->addAction(text, this, std::move(f));
        a->setObjectName(name);
        return a;
    };
    const char* const si[] = {"&System Information", "&Map Display Options", "System &Warp Point Data",
                              "System Su&rvey Points", "System &Order of Battle"};
    for (int i = 0; i < 5; ++i)
        entry(menu, si[i], QString("mnuSI%1").arg(i).toUtf8().constData(), [this, i] { ui->cboViews->setCurrentIndex(i); });
    entry(menu, "System &Notes", "mnuNotes", [this] { ui->cboViews->setCurrentIndex(7); });
    entry(menu, "&Buy DSB-com for all WPs", "mnuDSBcom", [this] { mnuDSBcom_Click(); });
    // Each entry reopens its window on the record: a fleet, or a shipyard complex.
    auto windowList = [&](const char* title, const char* name, const char* form, const auto& records) {
        QMenu* sub = menu->addMenu(title);
        sub->setObjectName(name);
        const bool ready = services().windows.count(form) > 0;
        for (const auto& [id, text] : records) {
            QAction* a = sub->addAction(literal(qs(text)), this, [this, form, id] {
                OpenArgs args;
                openOn(args, id);
                openRecordWindow(form, args, true);
            });
            a->setEnabled(ready);
        }
        sub->setEnabled(!records.empty() && ready);
    };
    windowList("Open &Fleet Window", "mnuFleets", win::frmFleets, m.Fleets);
    windowList("Fleet Mo&ves", "mnuMoves", win::frmFleetMove, m.MovableFleets);
    windowList("Shi&pyards", "mnuShipyards", win::frmShipyard, m.Shipyards);
    entry(menu, "&Transfer Populations", "mnuTransferPop", [this] { mnuTransfer_Click(true); });
    entry(menu, "Transfer System &Info", "mnuTransferInfo", [this] { mnuTransfer_Click(false); });
    // The freight task's start and destination stay marked for the freight network window,
    // which preselects them whenever it fills its system lists.
    QMenu* cfn = menu->addMenu("&CFN");
    cfn->setObjectName("mnuCFN");
    auto mark = [this](bool start, bool open) {
        const SystemId sys = MapSystems_->view().nMapSystemID;
        (start ? windowValues().nCFNStartSystemID : windowValues().nCFNDestSystemID) = sys;
        if (open) openWindow(win::frmSelectSystem);
    };
    auto openCFN = [] { openWindow(win::frmSelectSystem); };
    entry(cfn, mnemonicAt(qs(m.StartCaption), "Start"), "mnuStart", [mark] { mark(true, false); });
    entry(cfn, mnemonicAt(qs(m.DestCaption), "Destination"), "mnuDest", [mark] { mark(false, false); });
    entry(cfn, "Set as Start and &Open CFN Window", "mnuStartOpen", [mark] { mark(true, true); });
    entry(cfn, "Set as Destination and O&pen CFN window", "mnuDestOpen", [mark] { mark(false, true); });
    entry(cfn, "Open &CFN window", "mnuOpenCFN", openCFN);
    cfn->setEnabled(services().windows.count(win::frmSelectSystem) > 0);
    entry(menu, mnemonicAt(qs(m.SelectCaption), "Depot"), "mnuSelect", [this] { mnuSelect_Click(); });
    entry(menu, "P&lace Depot", "mnuPlace", [this] { mnuPlace_Click(); });
    entry(menu, "Create New S&ector", "mnuNewSector", [this] { mnuNewSector_Click(); });
    entry(menu, "Line &Up Systems", "mnuLineUp", [this] { MapSystems_->LineUpSystems(ui->txtLineUp->text().toStdString()); });
    entry(menu, "Spread Overlappin&g Systems", "mnuSpread", [this] { mnuSpread_Click(); });
    entry(menu, "Save S&ystem Positions", "mnuSave", [this] { savePositions(); });
    // The fleets' and shipyards' names get letters of their own within their lists.
    addMenuMnemonics(menu->actions());
}

// For a map whose systems stand on each other (one made before they were set apart): each such
// system moves to the first free place around it, in memory like a drag; Save System Positions
// keeps the new places.
void frmAltMap::mnuSpread_Click() {
    if (!MapSystems_) return;
    const int moved = MapSystems_->SpreadSystems();
    dialogs().message(moved == 0 ? std::string("No two systems share a place on this map")
                                 : std::to_string(moved) +
                                       " systems moved to free places. Save System Positions keeps them there.",
                      "Spread Overlapping Systems");
}

void frmAltMap::mnuSelect_Click() {
    auto& h = MapSystems_->handOver();
    if (h.nDepotMoveSystemID.value() > 0) {
        h.nDepotMoveSystemID = SystemId();
        return;
    }
    const SystemId sys = MapSystems_->view().nMapSystemID;
    int32_t n = 0;
    runAction("GetNumDepots", [&] { n = supply::GetNumDepots(shownRace_, sys); });
    h.nDepotMoveSystemID = n > 0 ? sys : SystemId();
}

void frmAltMap::mnuPlace_Click() {
    auto& h = MapSystems_->handOver();
    if (h.nDepotMoveSystemID.value() <= 0) return;
    System* s = MapSystems_->find(MapSystems_->view().nMapSystemID);
    if (!s) return;
    if (s->SupplyStatus < kDepotPlacementSupply) {
        dialogs().message("Supply Depots can only be placed in a system with a supply status of at least 1000");
        return;
    }
    supply::MoveDepot move{access_, shownRace_, h.nDepotMoveSystemID, s->SystemID};
    runShown(move);
    h.nDepotMoveSystemID = SystemId();
    if (move.moved && ui->chkRecalc->isChecked()) ui->cmdSupply->click();
}

void frmAltMap::mnuNewSector_Click() {
    if (!dialogs().yesNo("Are you sure you want to create a new sector using the currently highlighted systems?"))
        return;
    std::vector<std::pair<SystemId, std::string>> list;
    for (System* s : highlighted()) list.emplace_back(s->SystemID, s->SystemName);
    if (capital_) capital_->close();
    auto* w = new frmSelectCapital(list, [this](SystemId id) { CreateNewSector(id); }, this);
    w->setWindowFlag(Qt::Window);
    capital_ = w;
    w->show();
}

void frmAltMap::CreateNewSector(SystemId capitalID) {
    const RaceId race = shownRace_;
    const auto name = askName("Please enter the name of the new sector", "Sector Name", "sector", kMaxSectorName);
    if (!name || QString::fromStdString(*name).trimmed().isEmpty()) return;
    std::string kept = *name;
    keepNameLength(kept, kMaxSectorName, "sector");
    std::vector<SystemId> ids;
    for (System* s : highlighted()) ids.push_back(s->SystemID);
    CreateSector c{access_, race, kept, capitalID, ids};
    if (runShown(c)) RefreshMap();
}

void frmAltMap::savePositions() {
    if (!MapSystems_) return;
    SavePositions save = MapSystems_->layoutToSave(access_);
    if (runShown(save) && !save.missing.empty()) dialogs().message(save.missing);
}

void frmAltMap::mnuTransfer_Click(bool populations) {
    const char* question =
        populations ? "Are you sure you want to transfer all primary populations of the viewing race in the currently "
                      "highlighted systems to another race?"
                    : "Are you sure you want to transfer information on the currently highlighted systems to another "
                      "race?";
    if (!dialogs().yesNo(question)) return;
    if (!mayGiveAway()) {
        dialogs().message(kGiveAwayRefused);
        return;
    }
    const RaceId from = shownRace_;
    const RaceId to = pickReceiver ? pickReceiver(from) : RaceId();
    if (!to || to == from) return;
    const auto systems = highlighted();
    if (populations) {
        TransferPops give{access_, from, to, {}};
        for (System* s : systems) give.systemIDs.push_back(s->SystemID);
        runShown(give);
        return;
    }
    TransferSystems give{access_, from, to, {}};
    for (System* s : systems) give.systems.push_back(*s);
    if (!mayRun(give)) return;
    give.warpPoints = dialogs().yesNo("Do you want to include warp point survey data?");
    give.bodies = dialogs().yesNo("Do you want to include system body survey data?");
    runShown(give);
}

}  // namespace vt::ui
