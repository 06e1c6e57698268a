// The galactic map's side panel views: the current system's details, survey points, warp points,
// supply, order of battle and planets, the cycling searches and the ICN and sensor net boxes.
#include "core/currentgame.h"
#include "maps/ui/frmAltMap.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/ui/runcommand.h"
#include "core/action.h"
#include "core/state.h"
#include "core/ui/mainmenu.h"
#include "core/ui/runcommand.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "maps/empire.h"
#include "maps/mapwindow.h"
#include "maps/sidepanel.h"
#include "maps/ui/frmAltMapShared.h"
#include "ui_frmAltMap.h"
#include "universe/survey.h"
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>

#include "core/numbers.h"
#include "maps/ui/wpdiagram.h"
#include "supply/depots.h"

namespace vt::ui {

using altmap::intData;
using altmap::qs;

namespace {

void selectData(QComboBox* c, int32_t value) {
    const int i = c->findData(value);
    if (i >= 0) c->setCurrentIndex(i);
}

}  // namespace

void frmAltMap::DisplaySidebarInfo() {
    if (!MapSystems_) return;
    System* s = MapSystems_->find(MapSystems_->view().nMapSystemID);
    if (!s) return;
    ui->Frame1->setTitle(qs("System Details - " + s->SystemName));
    runAction("DisplaySidebarInfo", [&] {
        switch (ui->cboViews->currentIndex()) {
            case 0: DisplaySystemDetails(*s); break;
            case 2: DisplayWarpPointData(); break;
            case 3: DisplaySurveyData(*s); break;
            case 4: DisplayFleetData(); break;
            case 10: DisplayPlanets(); break;
            case 7: ui->txtNotes->setPlainText(qs(systemNoteText(access_, shownRace_, s->SystemID))); break;
            case 13: DisplaySupplyDetails(*s); break;
            default: break;
        }
    });
}

std::vector<MoneyBox> frmAltMap::moneyBoxes() {
    std::vector<MoneyBox> out;
    for (const char* box : {"txtTotalProd", "txtSupply", "txtFleetMaint", "txtSupply2", "txtFleetMaint2"})
        out.push_back({box, MoneyForm::OneDecimal});
    return out;
}

void frmAltMap::DisplaySystemDetails(System& s) {
    bMapBusy_ = true;
    ui->txtTotalProd->setText(qs(oneDecimal(s.Production)));
    ui->txtSupply->setText(qs(oneDecimal(s.SupplyStatus)));
    ui->txtFleetMaint->setText(qs(oneDecimal(s.FleetMaint)));
    ui->txtSupply2->setText(ui->txtSupply->text());
    ui->txtFleetMaint2->setText(ui->txtFleetMaint->text());
    ui->txtT->setText(QString::number(s.TPlanets));
    ui->txtST->setText(QString::number(s.STPlanets));
    ui->txtAst->setText(QString::number(s.AsteroidBelts));
    ui->chkSuspectClosedWP->setChecked(s.ClosedWP == 1);
    ui->chkPBH->setChecked(s.BH == 1);
    if (s.ICNStatus >= 0 && s.ICNStatus < ui->cboICN->count()) ui->cboICN->setCurrentIndex(s.ICNStatus);
    selectData(ui->cboSector, s.SectorID.value());
    selectData(ui->cboControlRace, s.ControlRaceID.value());
    selectData(ui->cboOldControl, s.OldControlID.value());
    selectData(ui->cboAlienFleet, s.ForeignFleetRaceID.value());
    selectData(ui->cboSensorNet, s.SensorNet);
    ui->cboFleets->clear();
    ui->cboFleets->addItem("No Fleet", 0);
    for (const auto& [id, name] : raceFleetsIn(access_, shownRace_, s.SystemID)) ui->cboFleets->addItem(qs(name), id);
    ui->cboFleets->setCurrentIndex(ui->cboFleets->count() > 1 ? 1 : 0);
    depotFields(s.SystemID);
    bMapBusy_ = false;
}

void frmAltMap::knowledgeEdit(Knowledge column, int32_t value, bool reportMissing) {
    if (!MapSystems_) return;
    const SystemId sys = MapSystems_->view().nMapSystemID;
    SetSystemKnowledge cmd = SetSystemKnowledge::of(access_, shownRace_, sys, column, value);
    const CommandResult r = run(cmd);
    // A missing survey row (a player's run says his race has no record) is told only from the
    // sector list, in the map's own words.
    const bool missing = r.refusal == kNoKnowledgeRecord || r.refusal == unknownPlaceRefusal(rowKind(SystemId()));
    if (r.refused() && (reportMissing || !missing)) dialogs().message(missing ? std::string(kNoKnowledgeRecord) : r.refusal);
    if (r.done)
        if (System* s = MapSystems_->find(sys)) switch (column) {
                case Knowledge::ControlRace: s->ControlRaceID = RaceId(value); break;
                case Knowledge::OldControl: s->OldControlID = RaceId(value); break;
                case Knowledge::ForeignFleetRace: s->ForeignFleetRaceID = RaceId(value); break;
                case Knowledge::Sector: s->SectorID = AdminCommandId(value); break;
                case Knowledge::BlackHole: s->BH = value; break;
                case Knowledge::ClosedWP: s->ClosedWP = value; break;
            }
    redraw();
}

std::array<QLineEdit*, 8> frmAltMap::surveyBoxes() const {
    return {ui->txtRWP, ui->txtDWP, ui->txtPSHW, ui->txtPSNHW, ui->txtPSAB, ui->txtCSHW, ui->txtCSNHW, ui->txtCSAB};
}

void frmAltMap::DisplaySurveyData(System& s) {
    const int32_t v[] = {s.RoughPoints, s.DetailedPoints, s.HWPoints,   s.NHWPoints,
                         s.AstPoints,   s.CHWPoints,      s.CNHWPoints, s.CAstPoints};
    const auto boxes = surveyBoxes();
    for (int i = 0; i < 8; ++i) boxes[i]->setText(QString::number(v[i]));
}

void frmAltMap::cmdSurveySave_Click() {
    if (!MapSystems_) return;
    System* s = MapSystems_->find(MapSystems_->view().nMapSystemID);
    if (!s) return;
    std::vector<std::string> texts;
    const auto boxes = surveyBoxes();
    for (int i = 0; i < 8; ++i) texts.push_back(boxes[i]->text().trimmed().toStdString());
    std::string error;
    const auto points = parseSurveyPoints(texts, error);
    if (!points) {
        dialogs().message(error);
        return;
    }
    // Without the game's leave a player's survey figures need the Space Master's access, asked now.
    RaceAccess access = access_;
    if (surveyNeedsSpaceMaster(access))
        if (RaceAccess sm = askSpaceMasterAccess()) access = sm;
    SaveSurveyPoints r{access, shownRace_, s->SystemID, *points};
    if (!runShown(r)) return;
    const auto& v = points->values;
    s->RoughPoints = v[0], s->DetailedPoints = v[1], s->HWPoints = v[2], s->NHWPoints = v[3];
    s->AstPoints = v[4], s->CHWPoints = v[5], s->CNHWPoints = v[6], s->CAstPoints = v[7];
    DisplaySurveyData(*s);
    if (!r.unrecorded.empty()) {
        std::string ids;
        for (WarpPointId w : r.unrecorded) ids += (ids.empty() ? "" : ", ") + std::to_string(w.value());
        dialogs().message("These warp points have no survey record of the race and were not charted: " + ids);
    }
}

void frmAltMap::DisplayWarpPointData() {
    auto rows = warpPointGridRows(*MapSystems_, MapSystems_->view().nMapSystemID);
    std::vector<std::optional<WarpDot>> dots;
    for (const auto& r : rows) {
        const auto& wp = MapSystems_->warpPoints()[static_cast<std::size_t>(r.dataIndex)];
        dots.push_back(warpPointDot(wp.Distance, wp.Radian, wp.WarpPointType));
    }
    ui->pbSysLocation->setDots(std::move(dots));
    warpPoints_->setRows(std::move(rows));
}

void frmAltMap::grdWarpPoints_DblClick(long dataIndex) {
    const WarpPointGridRow* row = warpPoints_->find(dataIndex);
    if (!row || row->Destination.empty() || !MapSystems_) return;
    if (row->Destination == "Unexplored") {
        dialogs().message("Warp Point has not yet been explored");
        return;
    }
    const auto index = static_cast<int>(dataIndex);
    const auto& wps = MapSystems_->warpPoints();
    if (index < 0 || index >= static_cast<int>(wps.size())) return;
    const SystemId exit = wps[static_cast<size_t>(index)].ExitSystemID;
    // A system the race has no record of is not on the map: it never becomes current.
    if (!exit || !MapSystems_->find(exit)) {
        dialogs().message("The system beyond this warp point is not on the map");
        return;
    }
    MapSystems_->CentreOnSystemID(exit, "", true);
}

void frmAltMap::depotFields(SystemId systemID) {
    const supply::DepotInformation d = supply::GetDepotInformation(shownRace_, systemID);
    const QString text = QString::number(d.count) + " / " + qs(oneDecimal(d.supply));
    ui->txtNumDepots->setText(text);
    ui->txtNumDepots2->setText(text);
}

void frmAltMap::DisplaySupplyDetails(System& s) {
    const supply::DepotInformation d = supply::GetDepotInformation(shownRace_, s.SystemID);
    ui->lstDepots->clear();
    for (const auto& line : d.lines) ui->lstDepots->addItem(qs(line));
    ui->txtSupply2->setText(qs(oneDecimal(s.SupplyStatus)));
    ui->txtFleetMaint2->setText(qs(oneDecimal(s.FleetMaint)));
    ui->txtNumDepots2->setText(QString::number(d.count) + " / " + qs(oneDecimal(d.supply)));
}

void frmAltMap::DisplayFleetData() {
    auto* t = ui->FleetTreeView;
    t->clear();
    std::function<void(QTreeWidgetItem*, const OOBNode&)> add = [&](QTreeWidgetItem* parent, const OOBNode& n) {
        auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(t);
        it->setText(0, qs(n.text));
        it->setData(0, Qt::UserRole, qs(n.tag));
        for (const auto& c : n.children) add(it, c);
        it->setExpanded(n.expanded);
    };
    for (const auto& n : orderOfBattle(shownRace_, MapSystems_->view().nMapSystemID)) add(nullptr, n);
}

void frmAltMap::DisplayPlanets() {
    const PlanetsView v = planetsView(shownRace_, MapSystems_->view().nMapSystemID);
    if (!v.surveyed) {
        dialogs().message("No race survey record in DisplayPlanets");
        return;
    }
    if (v.starsKnown) ui->txtStars->setText(qs(v.stars));
    auto* g = ui->grdPlanets;
    g->setUpdatesEnabled(false);
    // The listing keeps at least its 24 lines, blank below the planets.
    std::vector<MapPlanetLine> lines(std::max<size_t>(24, v.rows.size()));
    for (size_t r = 0; r < lines.size(); ++r) {
        lines[r].line = static_cast<long>(r);
        if (r < v.rows.size()) lines[r].planet = v.rows[r];
    }
    planets_->setRows(std::move(lines));
    // Long names widen their column rather than being cut.
    const int widths[] = {1250, 800, 500, 750};
    for (int c = 0; c < 4; ++c) {
        g->resizeColumnToContents(c);
        g->setColumnWidth(c, std::max(g->columnWidth(c) + 4, static_cast<int>(widths[c] / kTwipsPerPixel)));
    }
    g->setUpdatesEnabled(true);
    // The listing stays hidden while the last click chose a system the race has not entered.
    g->setVisible(detailShown_);
}

void frmAltMap::CycleSystems(int32_t cycleType) {
    if (!MapSystems_ || cycleType < 1 || cycleType > 7) return;
    SystemId& last = LastCycleSystemID_[cycleType];
    double belts = 0;
    ReadLeadingNumber(ui->txtMinBelts->text().toStdString(), belts);
    const SystemId found = nextCycleSystem(*MapSystems_, cycleType, last, ui->chkNoAliens->isChecked(),
                                          static_cast<int32_t>(belts));
    if (found) {
        MapSystems_->CentreOnSystemID(found, "", true);
        last = found;
        return;
    }
    dialogs().message(last.value() > 0 ? "Search Complete. Sequence reset. Press Next to restart search" : "No systems located");
    last = SystemId();
}

void frmAltMap::ResetCycle(int32_t cycleType) {
    LastCycleSystemID_[cycleType] = SystemId();
    CycleSystems(cycleType);
}

void frmAltMap::openRecordWindow(const char* form, const OpenArgs& args, bool closeFirst) {
    if (!services().windows.count(form)) return;
    if (closeFirst)
        if (QWidget* open = findForm(form)) {
            // Reopening on another record would drop what the user typed there.
            if (open->isWindowModified() &&
                !dialogs().yesNo("The " + open->windowTitle().remove("[*]").toStdString() +
                                 " window has changes that are not saved. Close it and lose them?"))
                return;
            UnloadFormByName(form);
        }
    openWindow(form, args);
}

void frmAltMap::FleetTreeView_Click(const std::string& tag) {
    if (tag.empty()) return;
    double id = 0;
    ReadLeadingNumber(tag.substr(1), id);
    OpenArgs a;
    switch (tag[0]) {
        case 'F': a.fleetID = FleetId(static_cast<int32_t>(id)); return openRecordWindow(win::frmFleets, a, false);
        case 'C': a.classID = ShipClassId(static_cast<int32_t>(id)); return openRecordWindow(win::frmClass, a, false);
        case 'S': a.shipID = ShipId(static_cast<int32_t>(id)); return openRecordWindow(win::frmShip, a, false);
        case 'X':
            a.shipID = ShipId(static_cast<int32_t>(id));
            a.raceID = shownRace_;
            a.techLevel = windowValues().nRaceTechLevel;
            return openRecordWindow(win::frmSC, a, false);
        case 'E': a.systemID = MapSystems_->view().nMapSystemID; return openRecordWindow(win::frmSystemExp, a, true);
        default: return;
    }
}

void frmAltMap::cboICN_Click() {
    if (bMapBusy_ || ui->cboSector->currentIndex() < 0 || !MapSystems_) return;
    System* s = MapSystems_->find(MapSystems_->view().nMapSystemID);
    if (!s) return;
    const int code = ui->cboICN->currentIndex();
    if (code == 5) return mnuDSBcom_Click();
    // A layout the buoys do not cover is asked about with the cost of the missing buoys; No (or a
    // refusal) shows the stored status again.
    SetICNLayout c{access_, shownRace_, s->SystemID, code};
    IcnCheck need;
    if (!runAction(SetICNLayout::command, [&] { need = checkICN(shownRace_, s->SystemID, code); })) return;
    const bool short_ = !need.oneWarpPoint && !need.enough();
    if (short_) c.anyway = dialogs().yesNo(icnShortfallText(need));
    if ((short_ && !c.anyway) || !runShown(c)) {
        bMapBusy_ = true;
        ui->cboICN->setCurrentIndex(s->ICNStatus);
        bMapBusy_ = false;
        return;
    }
    s->ICNStatus = code;
    redraw();
}

void frmAltMap::mnuDSBcom_Click() {
    if (!MapSystems_) return;
    System* s = MapSystems_->find(MapSystems_->view().nMapSystemID);
    if (!s) return;
    DSBComQuote q;
    if (!runAction("SetDSBCom", [&] { q = quoteDSBCom(shownRace_, s->SystemID); })) return;
    if (!dialogs().yesNo(dsbComQuestion(*s, q), "Cost of purchasing DSB-com")) {
        DisplaySidebarInfo();
        return;
    }
    BuyDSBCom c{access_, shownRace_, s->SystemID};
    const bool done = runShown(c);
    if (done) {
        s->DSBCom = c.stock;
        s->ICNStatus = 5;
        dialogs().message(dsbComReport(*s, c.quote), "ICN Status updated");
        if (vt::windowFlags().bEconomicsOpen && services().displayRaceEconomics) services().displayRaceEconomics();
    }
    DisplaySidebarInfo();
    redraw();
}

void frmAltMap::cboSensorNet_Click() {
    if (bMapBusy_ || ui->cboSector->currentIndex() < 0 || !MapSystems_) return;
    System* s = MapSystems_->find(MapSystems_->view().nMapSystemID);
    if (!s) return;
    const SensorNetId net(intData(ui->cboSensorNet));
    const RaceId race = shownRace_;
    auto putBack = [&] {
        bMapBusy_ = true;
        const int i = ui->cboSensorNet->findData(s->SensorNet);
        if (i >= 0) ui->cboSensorNet->setCurrentIndex(i);
        bMapBusy_ = false;
    };
    // "None" carries net 0, which names no net: it is refused as any unknown net, and the net and
    // its buoys stay.
    std::optional<NetQuote> q;
    if (!runAction("SetDSBXr", [&] { q = quoteSensorNet(race, s->SystemID, net); })) return putBack();
    if (!q) {
        dialogs().message(kNoSuchNet);
        return putBack();
    }
    if (!dialogs().yesNo(netQuestion(*s, *q))) return putBack();
    BuySensorNet c{access_, race, s->SystemID, net};
    const bool done = runShown(c);
    if (done) {
        (c.quote.expendID == kItemDSBXr ? s->DSBXR : s->DSBXr2) = c.stock;
        s->SensorNet = net.value();
    }
    if (done && c.quote.cost > 0) dialogs().message(netReport(*s, c.quote), "Sensor Net Status updated");
    if (done && vt::windowFlags().bEconomicsOpen && services().displayRaceEconomics) services().displayRaceEconomics();
    if (!done) putBack();
    redraw();
}

}  // namespace vt::ui
