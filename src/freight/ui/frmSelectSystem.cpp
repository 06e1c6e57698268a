#include "freight/ui/frmSelectSystem.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QListWidget>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/services.h"
#include "core/ui/confirm.h"
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/ui/racechooser.h"
#include "core/ui/runcommand.h"
#include "economy/racechoice.h"
#include "ui_frmSelectSystem.h"

namespace vt::ui {

namespace {

int px(int twips) { return twips / kTwipsPerPixel; }
QString qs(const std::string& s) { return QString::fromStdString(s); }

// The access a choice of the race list gives; a race missing from the game and a refusal are told.
RaceAccess askCFNAccess(RaceId raceID) {
    if (!economy::raceInGame(raceID)) {
        dialogs().message("No Record of Race in cboRace_Click");
        return {};
    }
    RaceAccess access = askRaceAccess(raceID);
    if (!access.covers(raceID)) dialogs().message(freight::kCFNRefused);
    return access;
}

}  // namespace

frmSelectSystem::frmSelectSystem(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmSelectSystem>()) {
    ui_->setupUi(this);
    setObjectName(win::frmSelectSystem);
    for (int i = 1; i <= 6; ++i) ui_->cboSTMP->addItem(QString::number(i));

    using freight::TaskLine;
    auto col = [](const char* header, int twips, QString (*text)(const TaskLine&), Qt::Alignment align) {
        return Column<TaskLine>{header, px(twips), text, {}, {}, align};
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    tasks_ = new TableModel<TaskLine>(
        {col("Start System", 1200, [](const TaskLine& t) { return qs(t.start); }, left),
         col("Destination System", 1260, [](const TaskLine& t) { return qs(t.dest); }, left),
         col("Description", 2950, [](const TaskLine& t) { return qs(t.description); }, left),
         col("Distance", 1050, [](const TaskLine& t) { return qs(t.distance); }, Qt::AlignCenter),
         col("ETA", 500, [](const TaskLine& t) { return qs(t.eta); }, Qt::AlignCenter),
         col("Cost", 800, [](const TaskLine& t) { return qs(t.cost); }, Qt::AlignCenter),
         col("Holds", 800, [](const TaskLine& t) { return qs(t.holds); }, Qt::AlignCenter),
         col("Quarters", 1050, [](const TaskLine& t) { return qs(t.quarters); }, Qt::AlignCenter)},
        [](const TaskLine& t) { return static_cast<long>(t.taskID.value()); }, this);
    showModel(ui_->grdCFNTasks, tasks_);
    ui_->grdCFNTasks->verticalHeader()->hide();
    ui_->grdCFNTasks->setMinimumWidth(px(1200 + 1200 + 2950 + 1050 + 500 + 800 + 800 + 1050) + 24);  // every column in view
    ui_->grdCFNTasks->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    ui_->grdCFNTasks->horizontalHeader()->setMinimumHeight(ui_->grdCFNTasks->verticalHeader()->defaultSectionSize() * 2);
    connect(ui_->grdCFNTasks->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (!showing_) form_.taskIndex = i.isValid() ? i.row() : -1;
    });

    using F = freight::FreightForm;
    auto onList = [this](QComboBox* box, const char* name, void (*step)(F&, int)) {
        connect(box, &QComboBox::activated, this, [this, name, step](int i) { act(name, [&](F& f) { step(f, i); }); });
    };
    plainTitle_ = windowTitle();
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) {
        act("cboRace_Click", [this, r](F& f) { freight::loadRace(f, r, chooser_->access()); });
        showBalance();
    }, askCFNAccess);
    connect(ui_->cboSTMP, &QComboBox::activated, this, &frmSelectSystem::chooseStmp);
    onList(ui_->cboSystem, "cboSystem_Click", freight::chooseSystem);
    onList(ui_->cboPlanet, "cboPlanet_Click", freight::choosePlanet);
    onList(ui_->cboMoon, "cboMoon_Click", freight::chooseMoon);
    onList(ui_->cboDestSystem, "cboDestSystem_Click", freight::chooseDestSystem);
    onList(ui_->cboDestPlanet, "cboDestPlanet_Click", freight::chooseDestPlanet);
    onList(ui_->cboDestMoon, "cboDestMoon_Click", freight::chooseDestMoon);
    onList(ui_->cboSIStartSystem, "cboSIStartSystem_Click", freight::chooseSIStart);
    onList(ui_->cboSIDestSystem, "cboSIDestSystem_Click", freight::chooseSIDest);
    onList(ui_->cboSystemItem, "cboSystemItem_Click", freight::chooseSystemItem);
    onList(ui_->cboPrefab, "cboPrefab_Click", freight::choosePrefab);
    connect(ui_->cboDestFleet, &QComboBox::activated, this, [this](int i) { form_.destFleet.index = i; });
    connect(ui_->cboFleets, &QComboBox::activated, this, [this](int i) { form_.fleets.index = i; });
    connect(ui_->lstGovtPool, &QListWidget::currentRowChanged, this, [this](int i) {
        if (!showing_) form_.pool.index = i;
    });
    auto onText = [this](QLineEdit* box, const char* name, void (*step)(F&, const std::string&)) {
        connect(box, &QLineEdit::textEdited, this,
                [this, name, step](const QString& t) { act(name, [&](F& f) { step(f, t.toStdString()); }); });
    };
    onText(ui_->txtPTUMoved, "txtPTUMoved_Change", freight::setPTUMoved);
    onText(ui_->txtNumSI, "txtNumSI_Change", freight::setNumSI);
    onText(ui_->txtCash, "txtCash_Change", freight::setCash);
    connect(ui_->txtNumber, &QLineEdit::textEdited, this, [this](const QString& t) { form_.txtNumber = t.toStdString(); });

    connect(ui_->optCol, &QRadioButton::clicked, this, [this] { act("optCol_Click", [](F& f) { freight::setColonisation(f, true); }); });
    connect(ui_->optSI, &QRadioButton::clicked, this, [this] { act("optSI_Click", [](F& f) { freight::setColonisation(f, false); }); });
    connect(ui_->SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!showing_) act("SSTab1_Click", [tab](F& f) { freight::setColonisation(f, tab == 0); });
    });
    connect(ui_->tabTaskType, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!showing_) act("tabTaskType_Click", [tab](F& f) { freight::chooseCargoTab(f, tab); });
    });
    connect(ui_->optCost0, &QRadioButton::clicked, this, [this] { act("optCost_Click", [](F& f) { freight::setNormalCost(f, true); }); });
    connect(ui_->optCost1, &QRadioButton::clicked, this, [this] { act("optCost_Click", [](F& f) { freight::setNormalCost(f, false); }); });
    connect(ui_->chkHostile, &QCheckBox::clicked, this,
            [this](bool on) { act("chkHostile_Click", [on](F& f) { freight::setAvoidHostile(f, on); }); });
    connect(ui_->chkPlanet, &QCheckBox::clicked, this,
            [this](bool on) { act("chkPlanet_Click", [on](F& f) { freight::setPlanetsOnly(f, on); }); });

    connect(ui_->cmdColTask, &QPushButton::clicked, this, &frmSelectSystem::addTask);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &frmSelectSystem::deleteTask);
    connect(ui_->cmdGovt, &QPushButton::clicked, this, [this] { act("cmdGovt_Click", [](F& f) { freight::showPool(f, true); }); });
    connect(ui_->cmdCFNTasks, &QPushButton::clicked, this, [this] {
        form_.poolShown = false;
        show();
    });
    connect(ui_->cmdRetrieve, &QPushButton::clicked, this, &frmSelectSystem::removeFreighters);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);

    // Tasks, ledgers, pools, populations and shuttles changed elsewhere (a month's end, the unit
    // window's sales, a colony's figures edited).
    onRecordsChanged(this, {"CFNTasks", "EconomicTurns", "GovtPool", "Planet", "Moon", "SystemItem", "ShipSC", "Ship", "Fleet"},
                     [this](const Changes&) {
        act("DisplayCFNDetails", [](F& f) {
            freight::displayCFNDetails(f);
            freight::refreshStartFigures(f);
            if (f.poolShown) freight::populateGovtPool(f);
        });
    });

    installHotKeys(this, {});
    formLoad(this);
    act("Form_Load", [](freight::FreightForm& f) { f.race = freight::freightRaces(); });
    std::vector<FillItem> races;
    for (const auto& e : form_.race.items) races.push_back({e.text, e.id});
    chooser_->fill(races);
    showBalance();
}

// The caption carries the remaining funds only while the economics window shows this window's
// race: another race chosen here drops the last race's funds, and an open economics window puts
// its figure in at once, not only when it next recomputes.
void frmSelectSystem::showBalance() {
    setWindowTitle(plainTitle_);
    if (vt::windowFlags().bEconomicsOpen && services().displayRaceEconomics)
        runAction("Form_Load", [] { services().displayRaceEconomics(); });
}

frmSelectSystem::~frmSelectSystem() = default;

bool frmSelectSystem::act(const char* name, const std::function<void(freight::FreightForm&)>& step) {
    if (showing_) return false;
    freight::FreightForm next = form_;
    setCursor(Qt::WaitCursor);
    const bool done = runAction(name, [&] { step(next); });
    unsetCursor();
    if (done) form_ = std::move(next);
    const freight::Notes told = std::move(form_.told);
    form_.told.clear();
    for (const std::string& t : told) dialogs().message(t);
    show();
    if (done) setFocusTo(form_.focus);
    form_.focus = freight::FreightField::None;
    return done;
}

void frmSelectSystem::chooseStmp(int index) {
    if (showing_ || form_.bLoadingRace || index < 0) return;
    freight::SetTaskDuration set{chooser_->access(), form_.nCFNRaceID, index + 1};
    // A refused choice leaves the StMP shown before.
    if (!runShown(set)) {
        show();
        return;
    }
    act("cboSTMP_Click", [&](freight::FreightForm& f) { freight::stmpChosen(f, index); });
    confirmStored(this, "Stored task durations costed at " + QString::number(set.smp) + " StMP");
}

void frmSelectSystem::addTask() {
    freight::TaskDraft d;
    if (!act("cmdColTask_Click", [&](freight::FreightForm& f) { d = freight::readTask(f); })) return;
    if (!d.refusal.empty()) {
        dialogs().message(d.refusal);
        return;
    }
    // The population sizes of new colonies are asked before anything is written.
    if (!d.sizeQuestion.empty()) {
        if (auto why = freight::answerSize(d, dialogs().inputText(d.sizeQuestion))) {
            dialogs().message(*why);
            return;
        }
    }
    d.add.access = chooser_->access();
    if (!runShown(d.add)) return;
    for (const std::string& t : d.add.told) dialogs().message(t);
    act("cmdColTask_Click", [&](freight::FreightForm& f) { freight::taskAdded(f, d); });
    const row::CFNTasks& t = d.add.task;
    confirmStored(this, qs("Added freight task " + t.Description + " from " + t.StartSysName + " to " + t.DestSysName));
}

void frmSelectSystem::deleteTask() {
    const int i = form_.taskIndex;
    const bool listed = i >= 0 && i < static_cast<int>(form_.tasks.size());
    freight::DeleteTask del{chooser_->access(), listed ? form_.tasks[i].taskID : CFNTaskId(), {}};
    if (!mayRun(del)) return;
    if (!dialogs().yesNo(freight::kDeleteTaskQuestion, listed ? form_.tasks[i].start : std::string())) return;
    bool carried = false;
    if (!runAction("cmdDelete_Click", [&] { carried = freight::taskCarried(del.taskID); })) return;
    if (carried && !dialogs().yesNo(freight::kCarriedTaskQuestion)) return;
    if (!runShown(del)) return;
    act("cmdDelete_Click", [&](freight::FreightForm& f) { freight::taskDeleted(f, del.deleted); });
    confirmStored(this, qs("Deleted freight task " + del.deleted.Description));
}

void frmSelectSystem::removeFreighters() {
    freight::FreighterDraft d;
    if (!act("cmdRetrieve_Click", [&](freight::FreightForm& f) {
            d = freight::readFreighters(f);
            if (d.poolGone) freight::populateGovtPool(f);
        }))
        return;
    if (!d.refusal.empty()) {
        dialogs().message(d.refusal);
        return;
    }
    if (!d.notice.empty()) dialogs().message(d.notice);
    if (d.remove.number < 1) return;
    d.remove.access = chooser_->access();
    if (!mayRun(d.remove)) return;
    if (!dialogs().yesNo(d.question, d.className)) return;
    if (!runShown(d.remove)) return;
    act("cmdRetrieve_Click", freight::freightersRemoved);
    confirmStored(this, qs("Took " + std::to_string(d.remove.number) + " " + d.className + " out of the government pool"));
}

void frmSelectSystem::showList(QComboBox* box, const freight::Choice& c) {
    bool same = box->count() == static_cast<int>(c.items.size());
    for (int i = 0; same && i < box->count(); ++i)
        same = box->itemText(i) == qs(c.items[i].text) && box->itemData(i).toInt() == c.items[i].id;
    if (!same) {
        box->clear();
        for (const auto& e : c.items) box->addItem(qs(e.text), e.id);
    }
    box->setCurrentIndex(c.chosen() ? c.index : -1);
}

const char* freightFieldControl(freight::FreightField field) {
    using F = freight::FreightField;
    static const std::pair<F, const char*> controls[] = {
    {F::Stmp, "cboSTMP"}, {F::PTUMoved, "txtPTUMoved"}, {F::StartSystem, "cboSystem"},
    {F::ItemStartSystem, "cboSIStartSystem"}, {F::SystemItem, "cboSystemItem"}, {F::ItemCount, "txtNumSI"},
    {F::DestFleet, "cboDestFleet"}, {F::Prefab, "cboPrefab"}, {F::Cash, "txtCash"},
    {F::DestPlanet, "cboDestPlanet"}, {F::DestMoon, "cboDestMoon"}, {F::PoolFleet, "cboFleets"},
    {F::Freighters, "txtNumber"}, {F::PoolType, "lstGovtPool"},
    };
    for (const auto& [f, name] : controls)
        if (f == field) return name;
    return "";
}

void frmSelectSystem::setFocusTo(freight::FreightField field) {
    if (field == freight::FreightField::None) return;
    if (auto* w = findChild<QWidget*>(freightFieldControl(field))) w->setFocus();
}

std::vector<MoneyBox> frmSelectSystem::moneyBoxes() {
    return {{"txtCost", MoneyForm::OneDecimal},
            {"txtSysIncome", MoneyForm::Ledger},
            {"txtMaint", MoneyForm::Ledger},
            {"grdCFNTasks", MoneyForm::Plain, 5}};
}

void frmSelectSystem::show() {
    const freight::FreightForm& f = form_;
    showing_ = true;
    ui_->cboSTMP->setCurrentIndex(f.stmp);
    ui_->optCost0->setChecked(f.normalCost);
    ui_->optCost1->setChecked(!f.normalCost);
    ui_->chkPlanet->setChecked(f.planetsOnly);
    ui_->chkHostile->setChecked(f.avoidHostile);
    ui_->optCol->setChecked(f.colonisation);
    ui_->optSI->setChecked(!f.colonisation);
    ui_->SSTab1->setCurrentIndex(f.colonisation ? 0 : 1);
    ui_->tabTaskType->setCurrentIndex(f.cargoTab);

    showList(ui_->cboSystem, f.system);
    showList(ui_->cboPlanet, f.planet);
    showList(ui_->cboMoon, f.moon);
    showList(ui_->cboDestSystem, f.destSystem);
    showList(ui_->cboDestPlanet, f.destPlanet);
    showList(ui_->cboDestMoon, f.destMoon);
    showList(ui_->cboSIStartSystem, f.siStart);
    showList(ui_->cboSIDestSystem, f.siDest);
    showList(ui_->cboSystemItem, f.systemItem);
    showList(ui_->cboPrefab, f.prefab);
    showList(ui_->cboDestFleet, f.destFleet);
    showList(ui_->cboFleets, f.fleets);

    auto text = [](QLineEdit* box, const std::string& s) {
        if (box->text() != qs(s)) box->setText(qs(s));
    };
    text(ui_->txtPU, f.txtPU);
    text(ui_->txtPTU, f.txtPTU);
    text(ui_->txtPTUMoved, f.txtPTUMoved);
    text(ui_->txtEV, f.txtEV);
    text(ui_->txtMC, f.txtMC);
    text(ui_->txtDPU, f.txtDPU);
    text(ui_->txtNumSI, f.txtNumSI);
    text(ui_->txtCash, f.txtCash);
    text(ui_->txtDist, f.txtDist);
    text(ui_->txtTurns, f.txtTurns);
    text(ui_->txtH, f.txtH);
    text(ui_->txtQ, f.txtQ);
    text(ui_->txtCost, f.txtCost);
    text(ui_->txtSysIncome, f.txtSysIncome);
    text(ui_->txtShuttles, f.txtShuttles);
    text(ui_->txtPTUCapacity, f.txtPTUCapacity);
    text(ui_->txtPTUAvail, f.txtPTUAvail);
    text(ui_->txtBaseH, f.txtBaseH);
    text(ui_->txtExtraH, f.txtExtraH);
    text(ui_->txtGovtH, f.txtGovtH);
    text(ui_->txtExcessH, f.txtExcessH);
    text(ui_->txtTotalH, f.txtTotalH);
    text(ui_->txtAvailH, f.txtAvailH);
    text(ui_->txtBaseQ, f.txtBaseQ);
    text(ui_->txtExtraQ, f.txtExtraQ);
    text(ui_->txtGovtQ, f.txtGovtQ);
    text(ui_->txtExcessQ, f.txtExcessQ);
    text(ui_->txtTotalQ, f.txtTotalQ);
    text(ui_->txtAvailQ, f.txtAvailQ);
    text(ui_->txtMaint, f.txtMaint);
    text(ui_->txtNumber, f.txtNumber);
    ui_->fmInSystem->setTitle(qs(f.inSystemCaption));
    ui_->fmInSystem->setVisible(f.colonisation && f.inSystemShown);

    tasks_->setRows(f.tasks);
    if (f.taskIndex >= 0 && f.taskIndex < static_cast<int>(f.tasks.size()))
        selectId(*ui_->grdCFNTasks->selectionModel(), f.tasks[f.taskIndex].taskID.value());

    ui_->lstGovtPool->clear();
    for (const auto& e : f.pool.items) ui_->lstGovtPool->addItem(qs(e.text));
    ui_->lstGovtPool->setCurrentRow(f.pool.chosen() ? f.pool.index : -1);

    ui_->grdCFNTasks->setVisible(!f.poolShown);
    ui_->cmdDelete->setVisible(!f.poolShown);
    ui_->cmdColTask->setVisible(!f.poolShown);
    ui_->cmdGovt->setVisible(!f.poolShown);
    ui_->fmGovt->setVisible(f.poolShown);
    ui_->cmdCFNTasks->setVisible(f.poolShown);
    showing_ = false;
}

}  // namespace vt::ui
