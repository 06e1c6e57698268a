#include "shipyards/ui/frmShipyard.h"

#include <QHeaderView>
#include <QScrollBar>

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include "core/ui/confirm.h"
#include "core/ui/runcommand.h"
#include "reports/ui/reportrun.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/inputfilter.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "shipyards/history.h"
#include "shipyards/ui/frmEditShipyardTask.h"
#include "ui_frmShipyard.h"
#include "core/ui/racechooser.h"

namespace vt::ui {

using shipyards::TaskLine;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

void fill(QComboBox* c, const shipyards::Choice& choice) {
    c->clear();
    for (const auto& i : choice.items) c->addItem(q(i.text), i.itemData);
    c->setCurrentIndex(choice.current);
}

void setText(QLineEdit* box, const std::string& text) {
    if (box->text() != q(text)) box->setText(q(text));
}

Column<TaskLine> col(const char* header, int width, std::string TaskLine::*member, bool centred = true,
                     bool numeric = false) {
    Column<TaskLine> c{header, width, [member](const TaskLine& t) { return q(t.*member); }};
    if (centred) c.align = Qt::AlignCenter;
    if (numeric) c.sortKey = [member](const TaskLine& t) { return QVariant(QString::fromStdString(t.*member).toDouble()); };
    return c;
}

}  // namespace

frmShipyard::frmShipyard(const OpenArgs& args, QWidget* parent) : RegisteredWindow(win::frmShipyard, parent), ui_(std::make_unique<Ui::frmShipyard>()) {
    ui_->setupUi(this);
    plainTitle_ = windowTitle();
    // The designed grid's widths, wide enough for their headings.
    tasks_ = new TableModel<TaskLine>({col("Task Description", 280, &TaskLine::description, false), col("Unit Name", 140, &TaskLine::unitName),
                                       col("Cost (Mc)", 75, &TaskLine::cost, true, true), col("Size", 50, &TaskLine::size, true, true),
                                       col("Rate", 50, &TaskLine::rate, true, true), col("Completed", 80, &TaskLine::completed, true, true),
                                       col("Assigned Fleet", 150, &TaskLine::fleet)},
                                      [](const TaskLine& t) { return static_cast<long>(t.taskID.value()); }, this);
    showModel(ui_->grdTaskGrid, tasks_);
    // Every column in view: the window is wide enough for the whole grid.
    int gridWidth = 4 + ui_->grdTaskGrid->verticalHeader()->sizeHint().width() + ui_->grdTaskGrid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < tasks_->columnCount(); ++c) gridWidth += ui_->grdTaskGrid->columnWidth(c);
    ui_->grdTaskGrid->setMinimumWidth(gridWidth);
    ui_->cboShipyard->setInsertPolicy(QComboBox::NoInsert);
    ui_->txtRefit->setVisible(false);
    ui_->lstNames->setVisible(false);
    // The task fields are reached by their labels' letters (Alt+T, U, P, F, ...), not by a long
    // walk with Tab.
    for (const auto& [label, field] : std::initializer_list<std::pair<QLabel*, QWidget*>>{
             {ui_->lblTaskType, ui_->cboTaskType}, {ui_->lblClass, ui_->cboClass}, {ui_->lblRefit, ui_->cboRefit},
             {ui_->lblShip, ui_->txtShip}, {ui_->lblShipAssign, ui_->cboShip}, {ui_->lblFleet, ui_->cboFleet},
             {ui_->lblNum, ui_->txtNum}, {ui_->lblRate, ui_->txtRate}})
        label->setBuddy(field);
    // The README's walk names these letters: the buttons without one of their own may not take them.
    for (QWidget* named : std::initializer_list<QWidget*>{ui_->chkPlanet, ui_->lblTaskType, ui_->lblClass, ui_->lblShip, ui_->lblShipAssign,
                                                          ui_->lblFleet})
        keepLetter(named);
    connectControls();
    blockTyped(this);
    // Sys Items opens a window of the tactical part; a program built without it greys the button.
    setUsable(ui_->cmdSI, services().windows.count(win::frmSystemExp) > 0, "Greyed: the system items window is not part of the program yet");
    installHotKeys(this, {[this] {
                              OpenArgs a;
                              a.raceID = p_.nRaceID;
                              if (p_.cls.chosen()) a.classID = ShipClassId(p_.cls.id());
                              if (p_.ship.chosen()) a.shipID = ShipId(p_.ship.id());
                              if (p_.fleet.chosen()) a.fleetID = FleetId(p_.fleet.id());
                              if (p_.complexFleet.chosen()) a.systemID = p_.nSystemID;
                              return a;
                          },
                          {},
                          false});
    // Tasks, ships and fleets changed elsewhere (the fleet window's Shipyard command, the end of
    // the month): the figures and the grid follow; the panel's choices stay.
    onRecordsChanged(this, {"ShipyardTask", "Shipyards", "Ship", "Fleet", "RaceSysSurvey"}, [this](const Changes&) {
        act("RefreshShipyard", [&] { p_.refreshFigures(); });
    });
    onRecordsChanged(this, {"ShipClass"}, [this](const Changes&) { act("PopulateClassList", [&] { p_.PopulateClassList(); }); });
    // The race's tech level moved on (the month's end): the capacities are its new level's.
    onRecordsChanged(this, {"Race"}, [this](const Changes&) { act("RefreshShipyard", [&] { p_.followRace(); }); });
    act("frmShipyard_Load", [&] { p_.load(args.shipyardID); });
    chooser_->fill(p_.race.items);
    formLoad(this);
    showBalance();
}

// The caption carries the remaining funds only while the economics window shows this window's
// race: another race chosen here drops the last race's funds, and an open economics window puts
// its figure in at once.
void frmShipyard::showBalance() {
    setWindowTitle(plainTitle_);
    if (vt::windowFlags().bEconomicsOpen && services().displayRaceEconomics)
        runAction("frmShipyard_Load", [] { services().displayRaceEconomics(); });
}

frmShipyard::~frmShipyard() = default;

template <class F>
void frmShipyard::act(const char* name, F&& handler) {
    if (showing_) return;
    runAction(name, [&] { handler(); });
    // What the handler had to tell, in order.
    const std::vector<std::string> notices = std::exchange(p_.notices, {});
    for (const std::string& n : notices) dialogs().message(n);
    showPanel();
}

// The race keeps its list order and its pool names choice.
bool frmShipyard::storeChoice(shipyards::YardChoice which, int value) {
    if (!p_.nRaceID.real() || value < 0) return true;
    shipyards::SetYardChoice c{p_.access, p_.nRaceID, which, value};
    return runShown(c);
}

void frmShipyard::connectControls() {
    connectChoices();
    connectBoxes();
    connectTaskButtons();
    connectComplexButtons();
    connectLinks();
}

// The race, its list order and the lists the panel fills as each choice is made.
void frmShipyard::connectChoices() {
    auto& u = *ui_;
    auto onChoice = [this](QComboBox* c, const char* name, void (shipyards::ShipyardPanel::*handler)(int)) {
        connect(c, &QComboBox::activated, this, [this, name, handler](int i) { act(name, [&] { (p_.*handler)(i); }); });
    };
    chooser_ = new RaceChooser(this, u.cboRace,
                               [this](RaceId r) {
                                   act("cboRace_Click", [&] { p_.showRace(r, chooser_->access()); });
                                   showBalance();
                               },
                               [](RaceId r) {
                                   const RaceAccess a = askRaceAccess(r);
                                   if (!a.covers(r)) dialogs().message(shipyards::kRefusedRace);
                                   return a;
                               });
    connect(u.cboSort, &QComboBox::activated, this, [this](int i) {
        if (storeChoice(shipyards::YardChoice::Sort, i)) act("cboSort_Click", [&] { p_.chooseSort(i); });
    });
    onChoice(u.cboComplexFleet, "cboComplexFleet_Click", &shipyards::ShipyardPanel::pickComplexFleet);
    onChoice(u.cboTaskType, "cboTaskType", &shipyards::ShipyardPanel::chooseTaskType);
    onChoice(u.cboClass, "cboClass", &shipyards::ShipyardPanel::chooseClass);
    onChoice(u.cboRefit, "cboRefit", &shipyards::ShipyardPanel::chooseRefit);
    onChoice(u.cboSC, "cboSC", &shipyards::ShipyardPanel::chooseSC);
    onChoice(u.cboShip, "cboShip", &shipyards::ShipyardPanel::chooseShip);
    onChoice(u.cboFleet, "cboFleet", &shipyards::ShipyardPanel::chooseFleet);
    connect(u.cboShipyard, &QComboBox::activated, this, [this](int i) {
        act("cboShipyard", [&] { p_.chooseComplex(i); });
        if (ui_->chkCentre->isChecked()) cmdGoto_Click();
        if (services().followSystemItems && p_.nSystemID.value() > 0) services().followSystemItems(p_.nSystemID);
    });
    connect(u.cboShipyard, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!showing_) p_.shipyardText = t.toStdString();
    });
}

// The figures typed and the ticks of the task being made.
void frmShipyard::connectBoxes() {
    auto& u = *ui_;
    // Typed figures are the panel's figures; the number recomputes the craft's figures.
    auto typed = [this](QLineEdit* box, std::string shipyards::Boxes::*member) {
        connect(box, &QLineEdit::textEdited, this, [this, member](const QString& t) { p_.box.*member = t.toStdString(); });
    };
    typed(u.txtShip, &shipyards::Boxes::Ship);
    typed(u.txtRate, &shipyards::Boxes::Rate);
    typed(u.txtSpaces, &shipyards::Boxes::Spaces);
    typed(u.txtCost, &shipyards::Boxes::Cost);
    connect(u.txtNum, &QLineEdit::textEdited, this, [this](const QString& t) { act("txtNum_Change", [&] { p_.setNumber(t.toStdString()); }); });
    auto ticked = [this](QCheckBox* c, const char* name, void (shipyards::ShipyardPanel::*handler)(bool)) {
        connect(c, &QCheckBox::clicked, this, [this, name, handler](bool on) { act(name, [&] { (p_.*handler)(on); }); });
    };
    ticked(u.chkFirst, "chkFirst_Click", &shipyards::ShipyardPanel::setFirst);
    ticked(u.chkHull, "chkHull_Click", &shipyards::ShipyardPanel::setHull);
    ticked(u.chkPlanet, "chkPlanet_Click", &shipyards::ShipyardPanel::setPlanet);
    connect(u.chkNames, &QCheckBox::clicked, this, [this](bool on) {
        if (storeChoice(shipyards::YardChoice::Names, on ? 1 : 0)) act("chkNames_Click", [&] { p_.setNames(on); });
    });
    connect(u.chkSC, &QCheckBox::clicked, this, [this](bool on) { p_.tick.sc = on; });
    connect(u.chkMissiles, &QCheckBox::clicked, this, [this](bool on) { p_.tick.missiles = on; });
    connect(u.chkCentre, &QCheckBox::clicked, this, [this](bool on) {
        if (on) cmdGoto_Click();
    });
}

// The task's name, refit details, making, rate, deleting and editing, and the task grid.
void frmShipyard::connectTaskButtons() {
    auto& u = *ui_;
    connect(u.cmdName, &QPushButton::clicked, this, [this] { act("cmdName_Click", [&] { p_.newName(); }); });
    connect(u.lstNames, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        p_.pickName(ui_->lstNames->row(item));
        showPanel();
        if (ui_->txtShip->isVisible()) ui_->txtShip->setFocus();
    });
    connect(u.cmdRefit, &QPushButton::clicked, this, [this] {
        p_.toggleRefitDetails();
        showPanel();
    });
    connect(u.cmdTask, &QPushButton::clicked, this, [this] {
        cmdTask_Click();
        if (ui_->txtShip->isVisible()) ui_->txtShip->setFocus();
        else if (ui_->cboShip->isVisible()) ui_->cboShip->setFocus();
    });
    for (const auto& [name, up] : {std::pair{"cmdModify", true}, std::pair{"cmdModifyDown", false}}) {
        connect(findChild<QPushButton*>(name), &QPushButton::clicked, this, [this, name = name, up = up] {
            shipyards::ChangeTaskRate change = p_.rateChange(up);
            const QString task = chosenTask();
            if (runShown(change)) {
                act(name, [&] { p_.taskChanged(false); });
                confirmStored(this, (up ? "Raised the rate of " : "Lowered the rate of ") + task);
            }
            ui_->grdTaskGrid->setFocus();
        });
    }
    connect(u.cmdDelTask, &QPushButton::clicked, this, [this] {
        shipyards::DeleteTask remove = p_.taskToDelete();
        if (!mayRun(remove) || !dialogs().yesNo(shipyards::kDeleteTaskQuestion)) return;
        const QString task = chosenTask();
        if (!runShown(remove)) return;
        act("cmdDelTask", [&] { p_.taskChanged(true); });
        confirmStored(this, "Deleted task " + task);
    });
    connect(u.cmdEdit, &QPushButton::clicked, this, [this] {
        const auto id = currentId(*ui_->grdTaskGrid->selectionModel());
        cmdEdit_Click(id ? *id : 0);
    });
    connect(u.grdTaskGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        cmdEdit_Click(tasks_->idAt(i.row()));
    });
    connect(u.grdTaskGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (showing_) return;
        p_.selectTask(i.isValid() ? TaskId(static_cast<int32_t>(tasks_->idAt(i.row()))) : TaskId());
        ui_->grdTaskGrid->setToolTip(i.isValid() ? i.data().toString() : QString());
    });
}

// The complexes made, saved and deleted, and their default fleet.
void frmShipyard::connectComplexButtons() {
    auto& u = *ui_;
    connect(u.cmdNew, &QPushButton::clicked, this, [this] {
        std::string refusal;
        std::optional<shipyards::NewComplex> make = p_.complexToMake(refusal);
        if (!make) dialogs().message(refusal);
        else if (runShown(*make)) {
            act("cmdNew", [&] { p_.complexMade(); });
            confirmStored(this, "Made shipyard complex " + ui_->cboShipyard->currentText());
        }
        ui_->cboShipyard->setFocus();
    });
    connect(u.cmdUpdate, &QPushButton::clicked, this, [this] {
        shipyards::SaveComplex save;
        if (!runAction("cmdUpdate", [&] { save = p_.complexToSave(); })) return;
        const bool done = runShown(save);
        act("cmdUpdate", [&] { p_.complexSaved(done, save.name); });
        if (done) confirmStored(this, "Saved shipyard complex " + QString::fromStdString(save.name));
    });
    connect(u.cmdDelete, &QPushButton::clicked, this, [this] {
        shipyards::DeleteComplex remove = p_.complexToDelete();
        for (const std::string& question : p_.deleteComplexQuestions())
            if (!dialogs().yesNo(question)) return;
        const QString complex = ui_->cboShipyard->currentText();
        const bool done = runShown(remove);
        act("cmdDelete", [&] { p_.complexDeleted(done); });
        if (done) confirmStored(this, "Deleted shipyard complex " + complex);
    });
    connect(u.cmdDF, &QPushButton::clicked, this, [this] {
        std::string refusal;
        std::optional<shipyards::SetDefaultFleet> set = p_.defaultFleetOf(refusal);
        if (!set) dialogs().message(refusal);
        else if (runShown(*set))
            confirmStored(this, "Set the default fleet of " + ui_->cboShipyard->currentText() + " to " + ui_->cboFleet->currentText());
    });
}

// The report, the history and the windows the yard opens on.
void frmShipyard::connectLinks() {
    auto& u = *ui_;
    connect(u.cmdPrint, &QPushButton::clicked, this, [this] {
        const auto r = reports::runReport(shipyards::PrintShipyards(ui_->cboRace->currentIndex() >= 0 && p_.nRaceID.value() > 0, p_.nRaceID));
        if (r.outcome == reports::RunOutcome::NoRace) ui_->cboRace->setFocus();
    });
    connect(u.cmdHistory, &QPushButton::clicked, this, [this] {
        OpenArgs a;
        a.raceID = p_.nRaceID;
        a.access = p_.access;
        openWindow(win::frmConHistory, a);
    });
    connect(u.cmdGoto, &QPushButton::clicked, this, [this] { cmdGoto_Click(); });
    connect(u.cmdOOB, &QPushButton::clicked, this, [] {
        if (QWidget* map = findForm(win::frmAltMap))
            if (auto* views = map->findChild<QComboBox*>("cboViews")) views->setCurrentIndex(4);
    });
    // The complex's system, none while no complex is chosen; an open items window keeps its own.
    connect(u.cmdSI, &QPushButton::clicked, this, [this] {
        OpenArgs a;
        a.systemID = p_.nSystemID;
        openWindow(win::frmSystemExp, a);
    });
    connect(u.cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmShipyard::cmdGoto_Click() {
    std::string refusal;
    const SystemId system = p_.gotoSystem(refusal);
    if (!refusal.empty()) dialogs().message(refusal);
    if (!system) return;
    if (services().centreMap) services().centreMap(system);
    if (services().centreSystemMap) services().centreSystemMap(system, false);
}

// Add Task: the panel's choices and figures first, then the rows' refusals, then the questions.
void frmShipyard::cmdTask_Click() {
    std::string refusal;
    const std::optional<shipyards::AddTask> order = p_.taskToAdd(refusal);
    if (!order) {
        if (!refusal.empty()) dialogs().message(refusal);
        return;
    }
    shipyards::AddTask add = *order;
    std::vector<std::string> questions;
    if (!mayRun(add) || !runAction("cmdTask", [&] { questions = shipyards::addTaskQuestions(add); })) return;
    for (const std::string& question : questions)
        if (!dialogs().yesNo(question)) return;
    if (!runShown(add)) return;
    act("cmdTask", [&] { p_.taskAdded(add.nextName); });
    confirmStored(this, "Added task " + QString::fromStdString(add.description) + " at " + ui_->cboShipyard->currentText());
}

QString frmShipyard::chosenTask() const {
    const QModelIndex i = ui_->grdTaskGrid->currentIndex();
    if (!i.isValid()) return QString();
    const QString unit = tasks_->index(i.row(), 1).data().toString().simplified();
    const QString work = tasks_->index(i.row(), 0).data().toString();
    return unit.isEmpty() ? work : work + " - " + unit;
}

void frmShipyard::cmdEdit_Click(long taskID) {
    TaskId id;
    std::string refusal;
    runAction("cmdEdit", [&] { id = p_.editTask(TaskId(static_cast<int32_t>(taskID)), refusal); });
    if (!refusal.empty()) dialogs().message(refusal);
    if (!id) return;
    const QString task = chosenTask();
    frmEditShipyardTask editor(id, p_.access, this);
    const bool saved = editor.exec() == QDialog::Accepted;
    act("cboShipyard", [&] { p_.chooseComplex(p_.shipyard.current); });
    if (saved) confirmStored(this, "Saved the changes of task " + task);
}

std::vector<QWidget*> frmShipyard::refereeBoxes() const { return {ui_->txtSY, ui_->txtSYM, ui_->txtMS}; }
std::vector<QWidget*> frmShipyard::taskFigureBoxes() const { return {ui_->txtCost, ui_->txtSpaces, ui_->txtRate}; }

void frmShipyard::showPanel() {
    showing_ = true;
    auto& u = *ui_;
    const auto& p = p_;
    fill(u.cboShipyard, p.shipyard);
    u.cboShipyard->setEditText(q(p.shipyardText));
    fill(u.cboComplexFleet, p.complexFleet);
    fill(u.cboFleet, p.fleet);
    fill(u.cboSort, p.sort);
    fill(u.cboTaskType, p.taskType);
    fill(u.cboClass, p.cls);
    fill(u.cboRefit, p.refit);
    fill(u.cboSC, p.sc);
    fill(u.cboShip, p.ship);
    const auto& b = p.box;
    const std::pair<QLineEdit*, const std::string*> boxes[] = {
        {u.txtTL, &b.TL},   {u.txtSY, &b.SY},   {u.txtSYM, &b.SYM}, {u.txtMS, &b.MS},     {u.txtCC, &b.CC},
        {u.txtRC, &b.RC},   {u.txtAC, &b.AC},   {u.txtFAC, &b.FAC}, {u.txtRFC, &b.RFC},   {u.txtRAC, &b.RAC},
        {u.txtPF, &b.PF},   {u.txtSCSystem, &b.SCSystem},          {u.txtGSV, &b.GSV},   {u.txtSupply, &b.Supply},
        {u.txtAvailable, &b.Available},     {u.txtShip, &b.Ship},  {u.txtNum, &b.Num},   {u.txtRate, &b.Rate},
        {u.txtSpaces, &b.Spaces},           {u.txtCost, &b.Cost}};
    for (const auto& [box, text] : boxes) setText(box, *text);
    if (u.txtRefit->toPlainText() != q(b.Refit)) u.txtRefit->setPlainText(q(b.Refit));
    const auto& s = p.shown;
    u.TaskFrame->setVisible(s.taskFrame);
    u.cboClass->setVisible(s.cboClass);
    u.lblClass->setVisible(s.lblClass);
    u.lblAssignClass->setVisible(s.lblAssignClass);
    u.txtShip->setVisible(s.txtShip);
    u.lblShip->setVisible(s.lblShip);
    u.cboShip->setVisible(s.cboShip);
    u.lblShipAssign->setVisible(s.lblShipAssign);
    u.lblFleet->setVisible(s.fleet);
    u.cboFleet->setVisible(s.fleet);
    u.lblRefit->setVisible(s.refit);
    u.cboRefit->setVisible(s.refit);
    u.cmdRefit->setVisible(s.cmdRefit);
    u.lblNum->setVisible(s.num);
    u.txtNum->setVisible(s.num);
    u.lblSC->setVisible(s.sc);
    u.cboSC->setVisible(s.sc);
    u.lblSC->setText(q(p.lblSC));
    u.chkFirst->setVisible(s.first);
    u.chkHull->setVisible(s.hull);
    u.chkSC->setVisible(s.schedSC);
    u.chkMissiles->setVisible(s.missiles);
    u.lstNames->setVisible(s.names);
    u.txtRefit->setVisible(s.refitDetails);
    u.grdTaskGrid->setVisible(!s.refitDetails);
    u.lstNames->clear();
    for (const auto& n : p.poolNames) u.lstNames->addItem(q(n));
    u.chkFirst->setChecked(p.tick.first);
    u.chkHull->setChecked(p.tick.hull);
    u.chkSC->setChecked(p.tick.sc);
    u.chkMissiles->setChecked(p.tick.missiles);
    u.chkNames->setChecked(p.tick.names);
    u.chkPlanet->setChecked(p.tick.planet);
    const auto& e = p.enabled;
    setUsable(u.cmdNew, e.cmdNew, "Greyed: save or delete the new complex first");
    setUsable(u.cmdUpdate, e.cmdUpdate, "Greyed: choose a complex first");
    setUsable(u.cmdDelete, e.cmdDelete, "Greyed: choose a complex first");
    setUsable(u.cmdTask, e.cmdTask, "Greyed: choose a complex first");
    setUsable(u.cmdClose, e.cmdClose, "Greyed: save or delete the new complex first");
    setUsable(u.cmdName, e.cmdName, "Greyed: the chosen class has no name category");
    for (QWidget* box : refereeBoxes()) setUsable(box, p.access.spaceMaster(), "Greyed: only the Space Master stores a complex's modules");
    for (QWidget* box : taskFigureBoxes())
        setUsable(box, p.access.spaceMaster(), "Greyed: a player's task costs and builds as these figures show; only the Space Master types them");
    showTasks();
    showing_ = false;
}

void frmShipyard::showTasks() {
    tasks_->setRows(p_.tasks);
    if (p_.nTaskID && selectId(*ui_->grdTaskGrid->selectionModel(), p_.nTaskID.value())) return;
    ui_->grdTaskGrid->setToolTip({});
}

}  // namespace vt::ui
