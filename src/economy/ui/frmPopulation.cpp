#include "core/gamesettings.h"
#include "economy/ui/racechoice_ui.h"
#include "economy/ui/frmPopulation.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/numberbox.h"
#include "core/ui/runcommand.h"
#include "core/lookups.h"
#include "core/numbers.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/boxes.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "economy/economics.h"
#include "reports/ui/reportrun.h"
#include "economy/iupurchase.h"
#include "economy/occupation.h"
#include "core/ui/confirm.h"
#include "economy/ui/frmModifyPlanet.h"
#include "ui_frmPopulation.h"
#include "core/ui/racechooser.h"

namespace vt::ui {

namespace {

using economy::PopulationRow;

QString popText(const std::string& s) { return QString::fromStdString(s); }
// A figure the window itself put into a box.
double shownFigure(const QLineEdit* box) { return LeadingNumber(box->text().toStdString()); }

long rowId(const PopulationRow& r) {
    const std::string& t = r.cells[economy::kPopBodyType];
    const long slot = t == "P" ? 0 : t == "P2" ? 1 : t == "M" ? 2 : 3;
    return static_cast<long>(r.bodyID) * 4 + slot;
}

// Column widths in twips, as the grid lays them out.
int columnTwips(int c) {
    switch (c) {
        case 0:
        case 1: return 1400;
        case 6:
        case 7:
        case 8:
        case 10: return 800;
        case 13: return 0;
        default: return 1000;
    }
}

TableModel<PopulationRow>* populationModel(QObject* owner) {
    std::vector<Column<PopulationRow>> cols;
    for (int c = 0; c < economy::kPopColumns; ++c) {
        Column<PopulationRow> col{popText(economy::kPopHeadings[c]), columnTwips(c) / kTwipsPerPixel + 8,
                                  [c](const PopulationRow& r) { return popText(r.cells[c]); }};
        col.align = c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
        if (c == economy::kPopBody)
            col.colour = [](const PopulationRow& r) {
                return r.colour == economy::NameColour::Red ? QColor(255, 0, 0) : r.colour == economy::NameColour::Blue ? QColor(0, 0, 255) : QColor();
            };
        cols.push_back(std::move(col));
    }
    return new TableModel<PopulationRow>(std::move(cols), rowId, owner);
}

void setMoney(QLineEdit* box, double v, int places) { box->setText(popText(FixedText(v, places))); }

}  // namespace

frmPopulation::frmPopulation(QWidget* parent) : RegisteredWindow(win::frmPopulation, parent), ui_(std::make_unique<Ui::frmPopulation>()) {
    ui_->setupUi(this);
    showModel(ui_->grdPopGrid, populationModel(this));
    ui_->grdPopGrid->setColumnHidden(economy::kPopBodyType, true);
    // Every heading shows whole.
    for (int c = 0; c < economy::kPopBodyType; ++c)
        ui_->grdPopGrid->setColumnWidth(c, std::max(ui_->grdPopGrid->columnWidth(c), ui_->grdPopGrid->horizontalHeader()->sectionSizeHint(c)));
    ui_->grdPopGrid->verticalHeader()->hide();
    if (game().bMissileTracking) ui_->fmFund->hide();
    connect(ui_->grdPopGrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &frmPopulation::headerDoubleClicked);
    // A double-click anywhere on the grid sorts on the column of the cell.
    connect(ui_->grdPopGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) headerDoubleClicked(i.column());
    });
    connect(ui_->grdPopGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { currentCellChanged(); });
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { raceShown(r); },
                               [](RaceId r) { return economy::chooseRace(r, economy::kPopulationsRefused); });
    connect(ui_->chkFleet, &QCheckBox::clicked, this, [this](bool on) { switchClicked(economy::PopSwitch::Maintenance, on); });
    connect(ui_->chkMoons, &QCheckBox::clicked, this, [this](bool on) { switchClicked(economy::PopSwitch::Moons, on); });
    connect(ui_->chkTST, &QCheckBox::clicked, this, [this](bool on) { switchClicked(economy::PopSwitch::TSTOnly, on); });
    connect(ui_->cmdSort, &QPushButton::clicked, this, [this] {
        if (ui_->cboRace->currentIndex() < 0 || nRaceID_ == 0) return;
        economy::SaveSortType cmd{access_, RaceId(nRaceID_), bSorted_ ? nDynamicSort_ : economy::kNoSortMade, bDynamicSortType_};
        if (runShown(cmd)) confirmStored(this, "Stored the sort of " + ui_->cboRace->currentText() + "'s populations");
    });
    connect(ui_->txtDesLoadout, &QLineEdit::textChanged, this, [this] { desiredLoadoutChanged(false); });
    connect(ui_->txtDesLoadoutSF, &QLineEdit::textChanged, this, [this] { desiredLoadoutChanged(true); });
    // The new funds follow the desired loadouts typed; Save reads the loadouts first.
    figureBox(ui_->txtDesLoadout, {"Desired missile loadout", 0, 1e9, false}, ui_->cmdSave);
    figureBox(ui_->txtDesLoadoutSF, {"Desired fighter loadout", 0, 1e9, false}, ui_->cmdSave);
    numberBox(ui_->txtNewFund, {"New missile fund", 0, 1e12, false});
    numberBox(ui_->txtNewFundSF, {"New fighter fund", 0, 1e12, false});
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmPopulation::saveFunds);
    connect(ui_->cmdModify, &QPushButton::clicked, this, &frmPopulation::modify);
    connect(ui_->cmdOccupied, &QPushButton::clicked, this, [this] { setStatus(false); });
    connect(ui_->cmdAmalgamated, &QPushButton::clicked, this, [this] { setStatus(true); });
    connect(ui_->cmdPrint, &QPushButton::clicked, this, &frmPopulation::print);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui_->cmdIU, &QPushButton::clicked, this, [this] { maxout(economy::IUScope{}); });
    connect(ui_->cmdIUCost, &QPushButton::clicked, this,
            [this] { showCost([this] { return economy::maxoutCost(access_, RaceId(nRaceID_), economy::IUScope{}); }); });
    connect(ui_->cmdIUPercent, &QPushButton::clicked, this, &frmPopulation::setPercentage);
    connect(ui_->cmdIUPercentCost, &QPushButton::clicked, this, [this] {
        const auto pct = askedPercentage();
        if (pct) showCost([this, p = *pct] { return economy::percentageCost(access_, RaceId(nRaceID_), p); });
    });
    connect(ui_->cmdIUAst, &QPushButton::clicked, this, [this] {
        if (const auto scope = beltsScope()) maxout(*scope);
    });
    connect(ui_->cmdIUAstCost, &QPushButton::clicked, this, [this] {
        if (const auto scope = beltsScope()) showCost([this, sc = *scope] { return economy::maxoutCost(access_, RaceId(nRaceID_), sc); });
    });
    connect(ui_->cmdSysIU, &QPushButton::clicked, this, [this] { maxout(rowSystem()); });
    connect(ui_->cmdSysIUCost, &QPushButton::clicked, this,
            [this] { showCost([this, sc = rowSystem()] { return economy::maxoutCost(access_, RaceId(nRaceID_), sc); }); });
    installHotKeys(this);

    std::vector<FillItem> races;
    runAction("PopulateRaceList", [&] { races = economy::economyRaces(); });
    ui_->cboOR->addItem("Unoccupied", 0);
    for (const auto& r : races) ui_->cboOR->addItem(popText(r.text), r.itemData);
    ui_->cboOR->setCurrentIndex(-1);
    chooser_->fill(races);
    // The month's end grows the populations and moves the funds: the race is shown again.
    onRecordsChanged(this, {"Game"}, [this](const Changes&) {
        if (chooser_->race()) raceShown(chooser_->race());
    });
    formLoad(this);
}

frmPopulation::~frmPopulation() = default;

TableModel<PopulationRow>* frmPopulation::model() const { return static_cast<TableModel<PopulationRow>*>(ui_->grdPopGrid->model()); }

void frmPopulation::RefreshWindow() {
    if (chooser_->race()) chooser_->choose(chooser_->race());
}

void frmPopulation::raceShown(RaceId chosen) {
    access_ = chooser_->access();
    const int32_t race = chosen.value();
    economy::PopulationRace r;
    runAction("cboRace_Click", [&] {
        r = economy::readPopulationRace(RaceId(race));
        raceTitle_ = GetRaceTitle(RaceId(race));
        modifier_ = economy::governmentModifier(RaceId(race));
    });
    ui_->chkMoons->setChecked(r.moonsOn);
    ui_->chkFleet->setChecked(r.maintOn);
    ui_->chkTST->setChecked(r.tstOnly);
    nRaceID_ = race;
    ui_->txtTL->setText(QString::number(r.techLevel));
    sgMissileFund_ = r.missileFund;
    sgFighterFund_ = r.fighterFund;
    setMoney(ui_->txtFund, r.missileFund, 1);
    setMoney(ui_->txtFundSF, r.fighterFund, 1);
    funds_ = economy::fundMaintenance(shownFigure(ui_->txtFund), shownFigure(ui_->txtFundSF), modifier_);
    setMoney(ui_->txtFundMaint, funds_, 1);
    ui_->txtUpdate->setText("0");
    ui_->txtUpdateSF->setText("0");
    if (services().setRaceHIValues) {
        runAction("SetRaceHIValues", [&] { services().setRaceHIValues(RaceId(race)); });
        long hi[11];
        for (int i = 0; i < 11; ++i) hi[i] = habitability().RaceHI[i];
        ui_->txtHW->setText(popText(economy::toleranceText(hi)));
    }
    PopulatePlanetaryGrid();
    runAction("CalculateMaintenance", [&] {
        fleet_ = ui_->chkFleet->isChecked() ? economy::fleetMaintenance(RaceId(race)) : 0;
        pcf_ = economy::pcfMaintenance(RaceId(race));
        govtPool_ = economy::govtPoolMaintenance(RaceId(race));
    });
    ui_->txtMaint->setText(ui_->chkFleet->isChecked() ? popText(FixedText(fleet_, 2)) : "0.0");
    setMoney(ui_->txtPCFMaint, pcf_, 2);
    setMoney(ui_->txtGovtPool, govtPool_, 2);
    CalculateTotalMagazines();
    CalculateBalance();
    std::optional<std::pair<int, bool>> saved;
    runAction("cboRace_Click", [&] { saved = economy::savedSort(access_, RaceId(race)); });
    if (saved) {
        std::vector<PopulationRow> rows = model()->rows();
        economy::sortPopulationRows(rows, saved->first, saved->second);
        showRows(std::move(rows));
    }
}

void frmPopulation::showRows(std::vector<PopulationRow> rows) {
    model()->clearSort();
    model()->setRows(std::move(rows));
    for (int r = 0; r < model()->rowCount(); ++r) ui_->grdPopGrid->setRowHidden(r, model()->row(r).hidden);
}

void frmPopulation::PopulatePlanetaryGrid() {
    economy::PopulationGrid g;
    runAction("PopulatePlanetaryGrid", [&] { g = economy::populationGrid(access_, RaceId(nRaceID_), ui_->chkMoons->isChecked(), ui_->chkTST->isChecked()); });
    production_ = g.production;
    ui_->txtPop->setText(popText(g.populationText()));
    ui_->txtGEV->setText(popText(g.productionText()));
    showRows(std::move(g.rows));
    selectRowAt(0, 0);
}

void frmPopulation::UpdatePopRow(const PopulationRow& at) {
    economy::PopulationUpdate u;
    runAction("UpdatePopRow", [&] { u = economy::populationRowUpdate(access_, RaceId(nRaceID_), at.cells[economy::kPopBodyType], at.bodyID); });
    production_ = u.production;
    economy::PopulationGrid totals;
    totals.production = u.production;
    totals.population = u.population;
    ui_->txtPop->setText(popText(totals.populationText()));
    ui_->txtGEV->setText(popText(totals.productionText()));
    if (!u.row) return;
    std::vector<PopulationRow> rows = model()->rows();
    for (auto& r : rows)
        if (rowId(r) == rowId(at)) economy::applyPopulationUpdate(r, *u.row);
    showRows(std::move(rows));
}

void frmPopulation::CalculateBalance() {
    // From the exact figures, rounded once when shown.
    const double balance = production_ - govtPool_ - fleet_ - pcf_ - funds_;
    setMoney(ui_->txtBalance, balance, 2);
    QPalette p = ui_->txtBalance->palette();
    p.setColor(QPalette::Text, LeadingNumber(ui_->txtBalance->text().toStdString()) < 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    ui_->txtBalance->setPalette(p);
}

void frmPopulation::CalculateTotalMagazines() {
    runAction("CalculateTotalMagazines", [&] { magazines_ = economy::magazineTotals(RaceId(nRaceID_)); });
    ui_->txtMagazine->setText(popText(NumberText(magazines_.missile)));
    ui_->txtMagazineSF->setText(popText(NumberText(magazines_.fighter)));
    for (bool fighter : {false, true}) {
        QLineEdit* fund = fighter ? ui_->txtFundSF : ui_->txtFund;
        const double mags = fighter ? magazines_.fighter : magazines_.missile;
        const std::string loadout = economy::loadoutText(shownFigure(fund), mags);
        (fighter ? ui_->txtLoadoutSF : ui_->txtLoadout)->setText(popText(loadout));
        QLineEdit* desired = fighter ? ui_->txtDesLoadoutSF : ui_->txtDesLoadout;
        desired->setText(loadout == "N/A" ? "0" : popText(loadout));
        desiredLoadoutChanged(fighter);
    }
}

void frmPopulation::desiredLoadoutChanged(bool fighter) {
    const double mags = shownFigure(fighter ? ui_->txtMagazineSF : ui_->txtMagazine);
    // A desired loadout that does not read leaves the new fund empty, which Save refuses.
    const auto typed = boxNumberQuietly(fighter ? ui_->txtDesLoadoutSF : ui_->txtDesLoadout);
    QLineEdit* newFund = fighter ? ui_->txtNewFundSF : ui_->txtNewFund;
    if (!typed) {
        newFund->clear();
        return;
    }
    const double desired = *typed;
    newFund->setText(popText(NumberText(desired * mags)));
    bool reduction = false;
    const double cost = economy::fundChangeCost(mags, desired, fighter ? sgFighterFund_ : sgMissileFund_, reduction);
    QLineEdit* update = fighter ? ui_->txtUpdateSF : ui_->txtUpdate;
    update->setText(popText(FixedText(cost, 1)));
    QPalette p = update->palette();
    p.setColor(QPalette::Text, reduction ? QColor(255, 0, 0) : QColor(0, 0, 0));
    update->setPalette(p);
}

void frmPopulation::saveFunds() {
    if (ui_->cboRace->currentIndex() < 0 || nRaceID_ == 0) return;
    if (!boxNumber(ui_->txtDesLoadout) || !boxNumber(ui_->txtDesLoadoutSF)) return;
    const auto typedMissile = boxNumber(ui_->txtNewFund);
    const auto typedFighter = typedMissile ? boxNumber(ui_->txtNewFundSF) : std::nullopt;
    if (!typedFighter) return;
    const double missile = *typedMissile, fighter = *typedFighter;
    economy::SaveFunds cmd{access_, RaceId(nRaceID_), missile, fighter};
    if (!runShown(cmd)) return;
    confirmStored(this, "Stored the missile and fighter funds of " + ui_->cboRace->currentText());
    // The same upkeep rule as the race choice, so saving unchanged funds changes no figure.
    funds_ = economy::fundMaintenance(missile, fighter, modifier_);
    setMoney(ui_->txtFundMaint, funds_, 1);
    ui_->txtLoadout->setText(popText(economy::loadoutText(missile, magazines_.missile)));
    ui_->txtLoadoutSF->setText(popText(economy::loadoutText(fighter, magazines_.fighter)));
    sgMissileFund_ = missile;
    sgFighterFund_ = fighter;
    ui_->txtFund->setText(ui_->txtNewFund->text());
    ui_->txtFundSF->setText(ui_->txtNewFundSF->text());
    ui_->txtUpdate->setText("0");
    ui_->txtUpdateSF->setText("0");
    CalculateBalance();
}

void frmPopulation::headerDoubleClicked(int column) {
    bDynamicSortType_ = column == nDynamicSort_ ? !bDynamicSortType_ : true;
    nDynamicSort_ = column;
    bSorted_ = true;
    std::vector<PopulationRow> rows = model()->rows();
    economy::sortPopulationRows(rows, column, bDynamicSortType_);
    showRows(std::move(rows));
}

const PopulationRow* frmPopulation::currentRow() const {
    const QModelIndex i = ui_->grdPopGrid->currentIndex();
    if (!i.isValid() || i.row() >= model()->rowCount()) return nullptr;
    return &model()->row(i.row());
}

void frmPopulation::selectRowAt(int row, int column) {
    if (row < 0 || row >= model()->rowCount()) return;
    ui_->grdPopGrid->setCurrentIndex(model()->index(row, column));
}

void frmPopulation::currentCellChanged() {
    if (bUpdatingRows_) return;
    const PopulationRow* r = currentRow();
    if (!r) return;
    ui_->Frame4->setTitle(popText("Status of " + r->cells[economy::kPopBody]));
    const bool nameCell = ui_->grdPopGrid->currentIndex().column() == economy::kPopBody;
    if (nameCell && !r->cells[economy::kPopBody].empty() && r->colour != economy::NameColour::Default) {
        const int32_t race = (r->colour == economy::NameColour::Red ? r->occupier : r->amalgamated).value();
        const int i = race ? ui_->cboOR->findData(static_cast<int>(race)) : -1;
        if (i >= 0) ui_->cboOR->setCurrentIndex(i);
        return;
    }
    ui_->cboOR->setCurrentIndex(-1);
}

void frmPopulation::modify() {
    const PopulationRow* r = currentRow();
    if (!r || r->bodyID == 0) {
        dialogs().message(economy::kNoPopulationSelected);
        return;
    }
    const PopulationRow at = *r;
    const int row = ui_->grdPopGrid->currentIndex().row();
    ModifiedSlot slot{at.cells[economy::kPopBodyType], at.bodyID, at.cells[economy::kPopBody], RaceId(nRaceID_), access_};
    frmModifyPlanet dialog(slot, this);
    const bool saved = dialog.exec() == QDialog::Accepted;
    if (saved) {
        UpdatePopRow(at);
        CalculateBalance();
        confirmStored(this, "Stored the population of " + popText(at.cells[economy::kPopBody]) + " in " + popText(at.cells[economy::kPopSystem]));
    }
    selectRowAt(row, saved ? 0 : 1);
}

void frmPopulation::setStatus(bool amalgamate) {
    // Before any race is shown there is no population, nor a race's access to ask for.
    if (nRaceID_ == 0) {
        dialogs().message(economy::kNoPopulationSelected);
        return;
    }
    bUpdatingRows_ = true;
    const PopulationRow* r = currentRow();
    const PopulationRow at = r ? *r : PopulationRow{};
    const int row = r ? ui_->grdPopGrid->currentIndex().row() : 0;
    std::optional<RaceId> race;
    if (ui_->cboOR->currentIndex() >= 0) race = RaceId(ui_->cboOR->currentData().toInt());
    const bool whole = !amalgamate && ui_->chkAll->isChecked();
    const std::string& type = at.cells[economy::kPopBodyType];
    bool done = false;
    if (amalgamate) {
        economy::SetAmalgamated cmd{access_, RaceId(nRaceID_), type, BodyId::of(type, at.bodyID), race};
        done = runShown(cmd);
    } else {
        economy::SetOccupied cmd{access_, RaceId(nRaceID_), type, BodyId::of(type, at.bodyID), race, whole};
        done = runShown(cmd);
    }
    if (at.bodyID != 0 && race) {
        if (!done) {
            if (whole) PopulatePlanetaryGrid();
        } else if (whole) {
            PopulatePlanetaryGrid();
        } else {
            UpdatePopRow(at);
        }
        if (done)
            confirmStored(this, (amalgamate ? "Stored who has amalgamated " : "Stored who occupies ") +
                                    (whole ? "the populations of " + popText(at.cells[economy::kPopSystem])
                                           : popText(at.cells[economy::kPopBody]) + " in " + popText(at.cells[economy::kPopSystem])));
        CalculateBalance();
        selectRowAt(row, economy::kPopBody);
        ui_->grdPopGrid->setFocus();
    } else if (at.bodyID != 0) {
        ui_->cboOR->setFocus();
    }
    bUpdatingRows_ = false;
}

economy::IUScope frmPopulation::rowSystem() const {
    economy::IUScope scope;
    scope.kind = economy::IUScope::System;
    if (const PopulationRow* r = currentRow()) {
        scope.bodyType = r->cells[economy::kPopBodyType];
        scope.body = BodyId::of(scope.bodyType, r->bodyID);
        scope.systemName = r->cells[economy::kPopSystem];
    }
    return scope;
}

std::optional<economy::IUScope> frmPopulation::beltsScope() {
    // The race first, then the count.
    if (!raceChosen() || !mayRun(economy::MaxoutIU{access_, RaceId(nRaceID_), {}})) return std::nullopt;
    const auto belts = askNumber(economy::kBeltsPrompt, economy::kBeltsTitle, economy::kBeltsField);
    if (!belts) return std::nullopt;
    economy::IUScope scope;
    scope.kind = economy::IUScope::Belts;
    scope.belts = static_cast<long long>(*belts);
    return scope;
}

// No race chosen yet is said so, not as a refusal of the race's rights (the Space Master's too).
bool frmPopulation::raceChosen() {
    if (nRaceID_) return true;
    dialogs().message(economy::kNoSelectedRace);
    return false;
}

std::optional<double> frmPopulation::askedPercentage() {
    if (!raceChosen() || !mayRun(economy::SetIUPercentage{access_, RaceId(nRaceID_)})) return std::nullopt;
    return askNumber(economy::kPercentPrompt, "", economy::kPercentField);
}

// The grid and balance show what was bought before the result is told over them.
void frmPopulation::showBought(const economy::IUTold& told) {
    PopulatePlanetaryGrid();
    CalculateBalance();
    dialogs().message(told.text, told.title);
}

void frmPopulation::maxout(const economy::IUScope& scope) {
    if (!raceChosen()) return;
    economy::MaxoutIU cmd{access_, RaceId(nRaceID_), scope};
    if (!mayRun(cmd) || !dialogs().yesNo(cmd.question()) || !runShown(cmd)) return;
    showBought(cmd.told());
}

void frmPopulation::setPercentage() {
    const auto pct = askedPercentage();
    if (!pct) return;
    economy::SetIUPercentage cmd{access_, RaceId(nRaceID_), *pct};
    if (!runShown(cmd)) return;
    showBought(cmd.told());
}

void frmPopulation::showCost(const std::function<economy::IUCost()>& read) {
    economy::IUCost cost;
    if (!runAction("IUCost", [&] { cost = read(); })) return;
    if (cost.refusal) dialogs().message(*cost.refusal);
    else dialogs().message(cost.told.text, cost.told.title);
}

void frmPopulation::switchClicked(economy::PopSwitch which, bool on) {
    if (ui_->cboRace->currentIndex() < 0 || nRaceID_ == 0) return;
    economy::StoreSwitch cmd{access_, RaceId(nRaceID_), which, on};
    if (!runShown(cmd)) return;
    if (which == economy::PopSwitch::Maintenance)
        runAction("chk_Click", [&] { fleet_ = on ? economy::fleetMaintenance(RaceId(nRaceID_)) : 0; });
    if (which == economy::PopSwitch::Maintenance) {
        // The balance subtracts what the box beside it shows, ticked or not.
        if (on) setMoney(ui_->txtMaint, fleet_, 2);
        else ui_->txtMaint->setText("0.0");
        CalculateBalance();
        return;
    }
    PopulatePlanetaryGrid();
}

void frmPopulation::print() {
    if (const auto refused = economy::printRefusal(RaceId(nRaceID_))) {
        dialogs().message(*refused);
        return;
    }
    std::vector<economy::PopulationPrintRow> rows;
    for (const PopulationRow& r : model()->rows()) {
        using namespace economy;
        rows.push_back({r.cells[kPopBody], r.cells[kPopSystem], r.cells[kPopEnvironment], r.cells[kPopValue], r.cells[kPopBelts],
                        r.cells[kPopPopulation], r.cells[kPopIU], r.cells[kPopGPV]});
    }
    // Titled with the race whose populations are shown. The print runs its own actions, so that
    // nothing written waits on its question.
    reports::runReport(economy::PrintPopulations(RaceId(nRaceID_), raceTitle_, rows));
}

}  // namespace vt::ui
