#include "tactical/ui/frmSystemExp.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/ui/boxes.h"
#include "core/namelength.h"
#include "core/action.h"
#include "core/numberbox.h"
#include "core/ui/racechooser.h"
#include "core/ui/runcommand.h"
#include "core/ui/inputfilter.h"
#include "core/ui/accesswatch.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "tactical/geometry.h"
#include "tactical/itemgroups.h"
#include "ui_frmSystemExp.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;
using namespace vt::tactical;

// The grid's columns, 5520 and 1000 twips wide.
constexpr int kDescriptionWidth = 5520 / kTwipsPerPixel, kNumberWidth = 1000 / kTwipsPerPixel;

// The hourglass while a system is loaded; back to normal whatever happens.
struct Hourglass {
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
};

void fillEntries(QComboBox* box, const std::vector<SIEntry>& entries) {
    QSignalBlocker quiet(box);
    box->clear();
    for (const SIEntry& e : entries) box->addItem(q(e.text), e.id);
    box->setCurrentIndex(-1);
}

void fillCounts(QListWidget* list, const std::vector<SICount>& counts) {
    QSignalBlocker quiet(list);
    list->clear();
    for (const SICount& c : counts) {
        auto* item = new QListWidgetItem(q(siLine(c)), list);
        item->setData(Qt::UserRole, c.ExpendID.value());
    }
}

int32_t entryData(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toInt(); }

// The row of the list holding the item type, or -1.
int rowOfType(const QListWidget* list, int32_t expendID) {
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->data(Qt::UserRole).toInt() == expendID) return r;
    return -1;
}

}  // namespace

frmSystemExp::frmSystemExp(const OpenArgs& args, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmSystemExp>()), handedSystem_(args.systemID) {
    ui_->setupUi(this);
    setObjectName(win::frmSystemExp);
    setAttribute(Qt::WA_DeleteOnClose);
    auto& u = *ui_;
    totals_ = new TableModel<SICount>(
        {{"Description", kDescriptionWidth, [](const SICount& c) { return q(c.Name); }},
         {"Number", kNumberWidth, [](const SICount& c) { return QString::number(c.count); }, {}, {}, Qt::AlignCenter}},
        [](const SICount& c) { return static_cast<long>(c.ExpendID.value()); }, this);
    showModel(u.grdSEGrid, totals_);
    u.grdSEGrid->verticalHeader()->hide();
    // The description takes what the count leaves, so both fit without scrolling sideways.
    u.grdSEGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    u.grdSEGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    u.grdSEGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(u.grdSEGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { gridRowChanged(); });
    u.cboAddSC->setInsertPolicy(QComboBox::NoInsert);
    // The one race chooser: a race refused (told why) leaves the race in hand and its figures.
    chooser_ = new RaceChooser(this, u.cboRace, [this](RaceId r) { raceShown(r); }, [](RaceId r) {
        const SIRaceChoice c = siRaceAccess(r, [](RaceId asked) { return askRaceAccess(asked); });
        if (!c.refusal.empty()) dialogs().message(c.refusal);
        return c.access;
    });
    connect(u.cboLocation, &QComboBox::activated, this, [this] { cboLocation_Click(); });
    connect(u.cboGroups, &QComboBox::activated, this, [this] { cboGroups_Click(); });
    connect(u.cboBodies, &QComboBox::activated, this, [this] { cboBodies_Click(); });
    connect(u.cmdGroupRight, &QPushButton::clicked, this, [this] { cmdGroupRight_Click(); });
    connect(u.cmdGroupLeft, &QPushButton::clicked, this, [this] { cmdGroupLeft_Click(); });
    connect(u.cmdDeleteMapGroup, &QPushButton::clicked, this, [this] { cmdDeleteMapGroup_Click(); });
    connect(u.cmdNewMapGroup, &QPushButton::clicked, this, [this] { newGroup(); });
    connect(u.cmdRenameGroup, &QPushButton::clicked, this, [this] { renameGroup(); });
    connect(u.cmdSaveLocation, &QPushButton::clicked, this, [this] { saveLocation(); });
    connect(u.Command2, &QPushButton::clicked, this, [this] { saveTotal(); });
    connect(u.cmdClose, &QPushButton::clicked, this, &QWidget::close);
    blockTyped(this);
    onRecordsChanged(this, {"SystemItem", "ItemGroup", "GroupItems", "RaceSysSurvey", "Race", "RaceTech"},
                     [this](const Changes&) { refresh(); });
    HotKeyOptions keys;
    keys.openArgs = [this] {
        OpenArgs a;
        a.raceID = nSIRaceID;
        a.systemID = nSISystemID;
        return a;
    };
    installHotKeys(this, keys);
    formLoad(this);
    PopulateRaceList();
    // The opener's system is for the opening only.
    handedSystem_ = SystemId();
    updateButtons();
}

frmSystemExp::~frmSystemExp() = default;

bool frmSystemExp::followsOtherWindows() const { return ui_->chkChange->isChecked(); }

void frmSystemExp::PopulateRaceList() {
    std::vector<SIEntry> races;
    runAction("PopulateRaceList", [&] { races = siRaces(); });
    std::vector<FillItem> items;
    for (const SIEntry& e : races) items.push_back({e.text, e.id});
    chooser_->fill(items);
}

void frmSystemExp::cboRace_Click() {
    const int32_t race = entryData(ui_->cboRace);
    if (race > 0) chooser_->choose(RaceId(race));
}

void frmSystemExp::raceShown(RaceId raceID) {
    {
        QSignalBlocker quiet(ui_->grdSEGrid->selectionModel());
        totals_->setRows({});
    }
    nSIRaceID = raceID;
    access_ = chooser_->access();
    PopulateSystemList();
    PopulateSC();
}

void frmSystemExp::PopulateSystemList() {
    std::vector<SIEntry> systems;
    runAction("PopulateSystemList", [&] { systems = siSystems(access_, nSIRaceID); });
    fillEntries(ui_->cboLocation, systems);
    if (handedSystem_.real()) GotoSystemID(handedSystem_);
    updateButtons();
}

void frmSystemExp::PopulateSC() {
    std::vector<SIEntry> types;
    runAction("PopulateSC", [&] { types = siItemTypes(access_, nSIRaceID); });
    fillEntries(ui_->cboAddSC, types);
    if (!types.empty()) ui_->cboAddSC->setCurrentIndex(0);
}

void frmSystemExp::GotoSystemID(SystemId systemID) {
    const int at = ui_->cboLocation->findData(systemID.value());
    if (at < 0) return;
    ui_->cboLocation->setCurrentIndex(at);
    cboLocation_Click();
}

void frmSystemExp::cboLocation_Click() {
    Hourglass wait;
    if (ui_->cboLocation->currentIndex() < 0) return;
    nSISystemID = SystemId(entryData(ui_->cboLocation));
    PopulateSEGrid();
    std::vector<SIBody> bodies;
    runAction("SetupSystem", [&] { bodies = siBodies(nSISystemID, nSIRaceID); });
    SIBodies = std::move(bodies);
    {
        QSignalBlocker quiet(ui_->cboBodies);
        ui_->cboBodies->clear();
        for (std::size_t i = 0; i < SIBodies.size(); ++i) ui_->cboBodies->addItem(q(SIBodies[i].BodyName), static_cast<int>(i + 1));
        ui_->cboBodies->setCurrentIndex(-1);
    }
    PopulateItemGroups();
}

void frmSystemExp::PopulateSEGrid() {
    std::vector<SICount> rows;
    runAction("PopulateSEGrid", [&] { rows = siTotals(access_, nSIRaceID, nSISystemID); });
    bSIGridLoading = true;
    totals_->setRows(std::move(rows));
    bSIGridLoading = false;
    if (!totals_->rows().empty()) {
        QItemSelectionModel* sel = ui_->grdSEGrid->selectionModel();
        sel->setCurrentIndex(totals_->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        gridRowChanged();
    } else {
        ui_->cboAddSC->setCurrentIndex(-1);
        ui_->txtNumSC->setText("0");
    }
}

void frmSystemExp::gridRowChanged() {
    if (bSIGridLoading) return;
    const auto id = currentId(*ui_->grdSEGrid->selectionModel());
    if (!id || *id <= 0) return;
    const int at = ui_->cboAddSC->findData(static_cast<int>(*id));
    if (at < 0) return;
    ui_->cboAddSC->setCurrentIndex(at);
    if (const SICount* row = totals_->find(*id)) ui_->txtNumSC->setText(QString::number(row->count));
}

void frmSystemExp::PopulateItemGroups() {
    std::vector<SIEntry> groups;
    runAction("PopulateItemGroups",
              [&] { groups = siItemGroups(access_, nSIRaceID, nSISystemID); });
    fillEntries(ui_->cboGroups, groups);
    PopulateUnassignedItems();
    if (!groups.empty()) {
        ui_->cboGroups->setCurrentIndex(0);
        cboGroups_Click();
    } else {
        ui_->lstOtherGroup->clear();
        ui_->txtOtherStatus->clear();
        ui_->txtOtherNearest->clear();
    }
    updateButtons();
}

void frmSystemExp::PopulateUnassignedItems() {
    std::vector<SICount> counts;
    runAction("PopulateUnassignedItems",
              [&] { counts = siUnassigned(access_, nSIRaceID, nSISystemID); });
    fillCounts(ui_->lstMainGroup, counts);
}

void frmSystemExp::PopulateGroupItems() {
    const ItemGroupId group = chosenGroup();
    std::vector<SICount> counts;
    if (group.real()) runAction("PopulateGroupItems", [&] { counts = siGroupContents(access_, group); });
    fillCounts(ui_->lstOtherGroup, counts);
}

void frmSystemExp::cboGroups_Click() {
    PopulateGroupItems();
    PopulateStatus();
    updateButtons();
}

void frmSystemExp::updateButtons() {
    // The groups shown stay those of the system chosen last (a refused race keeps them too).
    ui_->cmdNewMapGroup->setEnabled(nSIRaceID.real() && ui_->cboLocation->currentIndex() >= 0);
    const bool group = chosenGroup().real();
    for (QPushButton* b : {ui_->cmdRenameGroup, ui_->cmdDeleteMapGroup, ui_->cmdSaveLocation, ui_->cmdGroupRight, ui_->cmdGroupLeft})
        b->setEnabled(group);
}

void frmSystemExp::PopulateStatus() {
    const ItemGroupId group = chosenGroup();
    if (!group.real()) return;
    GroupStatus status;
    runAction("PopulateStatus", [&] { status = groupStatus(access_, group, nSIRaceID); });
    ui_->txtOtherStatus->setText(q(status.fromPrimary));
    ui_->txtOtherNearest->setText(q(status.fromNearest));
}

void frmSystemExp::cboBodies_Click() {
    const int at = ui_->cboBodies->currentData().toInt();
    if (at < 1 || at > static_cast<int>(SIBodies.size())) return;
    nSIBodyXcor = roundEven(SIBodies[static_cast<std::size_t>(at - 1)].Xcor);
    nSIBodyYcor = roundEven(SIBodies[static_cast<std::size_t>(at - 1)].Ycor);
}

ItemGroupId frmSystemExp::chosenGroup() const { return ItemGroupId(entryData(ui_->cboGroups)); }

int32_t frmSystemExp::step() const {
    const auto& u = *ui_;
    if (u.opt5->isChecked()) return 5;
    if (u.opt10->isChecked()) return 10;
    if (u.opt100->isChecked()) return 100;
    if (u.opt1000->isChecked()) return 1000;
    return 1;
}

void frmSystemExp::cmdGroupRight_Click() { move(true); }
void frmSystemExp::cmdGroupLeft_Click() { move(false); }

void frmSystemExp::move(bool intoGroup) {
    QListWidget* source = intoGroup ? ui_->lstMainGroup : ui_->lstOtherGroup;
    const int line = source->currentRow();
    const ItemGroupId group = chosenGroup();
    if (line < 0 || !group.real()) return;
    const ExpendId expend(source->item(line)->data(Qt::UserRole).toInt());
    MoveGroupItems cmd{access_, nSIRaceID, nSISystemID, group, expend, step(), intoGroup, {}};
    const bool done = runShown(cmd);
    const SIMove m = cmd.result;
    PopulateGroupItems();
    PopulateUnassignedItems();
    if (done && m.moved < m.available && line < source->count()) {
        // Repeated clicks go on moving the same item type.
        source->setCurrentRow(line);
        source->setFocus();
    } else {
        source->setCurrentRow(-1);
    }
}

void frmSystemExp::cmdDeleteMapGroup_Click() {
    const ItemGroupId group = chosenGroup();
    if (!group.real()) return;
    DeleteItemGroup cmd{access_, group, false};
    if (!mayRun(cmd)) return;
    std::optional<std::string> question;
    if (!runAction("cmdDeleteMapGroup_Click", [&] { question = cmd.question(); }) || !question) return;
    if (!dialogs().yesNo(*question)) return;
    if (runShown(cmd) && cmd.deleted) PopulateItemGroups();
}

void frmSystemExp::saveTotal() {
    const int32_t type = entryData(ui_->cboAddSC);
    // A type typed into the box counts only when it is one of the list's.
    const int typed = ui_->cboAddSC->findText(ui_->cboAddSC->currentText(), Qt::MatchFixedString);
    const int32_t expend = typed >= 0 ? ui_->cboAddSC->itemData(typed).toInt() : (ui_->cboAddSC->currentText().isEmpty() ? type : 0);
    const SystemId system = ui_->cboLocation->currentIndex() < 0 ? SystemId() : nSISystemID;
    // The number box is told after what the rest of the entry lacks: until then the command holds
    // a total it would take.
    const std::string numberText = s(ui_->txtNumSC->text());
    const std::optional<double> number = readNumberBox(numberText, kItemNumber);
    SaveItemTotal cmd{access_, nSIRaceID, system, ExpendId(expend), s(ui_->cboAddSC->currentText()), number ? static_cast<int32_t>(*number) : 1};
    const auto saved = [&] {
        if (!mayRun(cmd)) return false;
        if (!number) {
            dialogs().message(refusalOf(numberText, kItemNumber));
            return false;
        }
        std::optional<std::string> question;
        if (!runAction("Command2_Click", [&] { question = cmd.question(); })) return false;
        if (question && !dialogs().yesNo(*question)) return false;
        return runShown(cmd);
    };
    if (!saved()) {
        ui_->txtNumSC->setFocus();
        return;
    }
    cboLocation_Click();
}

void frmSystemExp::newGroup() {
    if (!nSIRaceID.real() || !nSISystemID.real()) return;
    NewItemGroup cmd{access_, nSIRaceID, nSISystemID, std::nullopt, {}};
    if (!mayRun(cmd)) return;
    cmd.name = askName(kNewGroupPrompt, kNewGroupTitle, "group", kMaxGroupName);
    if (!cmd.name || !runShown(cmd) || !cmd.made) return;
    PopulateItemGroups();
    const int at = ui_->cboGroups->findData(cmd.made.value());
    if (at < 0) return;
    ui_->cboGroups->setCurrentIndex(at);
    cboGroups_Click();
}

void frmSystemExp::renameGroup() {
    const ItemGroupId group = chosenGroup();
    if (!group.real()) return;
    const int at = ui_->cboGroups->currentIndex();
    RenameItemGroup cmd{access_, group, std::nullopt, false};
    if (!mayRun(cmd)) return;
    cmd.name = askName(kRenamePrompt, "", "group", kMaxGroupName);
    if (!cmd.name || !runShown(cmd) || !cmd.renamed) return;
    PopulateItemGroups();
    if (at < ui_->cboGroups->count()) {
        ui_->cboGroups->setCurrentIndex(at);
        cboGroups_Click();
    }
}

void frmSystemExp::saveLocation() {
    const ItemGroupId group = chosenGroup();
    if (!group.real()) return;
    Hourglass wait;
    std::string why;
    const auto d = readNumberBox(s(ui_->txtDistance->text()), kQuarterLS, &why);
    if (!d) return dialogs().message(why);
    const auto r = readNumberBox(s(ui_->txtRadian->text()), kClockPosition, &why);
    if (!r) return dialogs().message(why);
    SaveGroupPosition cmd{access_, group, nSIBodyXcor, nSIBodyYcor, *r, *d, s(ui_->cboBodies->currentText())};
    if (runShown(cmd)) PopulateStatus();
}

void frmSystemExp::refresh() {
    const ItemGroupId group = chosenGroup();
    const auto keepRow = [](QListWidget* list) {
        return list->currentRow() < 0 ? 0 : list->currentItem()->data(Qt::UserRole).toInt();
    };
    const int32_t mainType = keepRow(ui_->lstMainGroup), otherType = keepRow(ui_->lstOtherGroup);
    std::vector<SIEntry> races;
    runAction("PopulateRaceList", [&] { races = siRaces(); });
    std::vector<FillItem> items;
    for (const SIEntry& e : races) items.push_back({e.text, e.id});
    chooser_->fill(items);
    if (!nSIRaceID.real() || ui_->cboLocation->count() == 0) return;
    const SystemId system = nSISystemID;
    std::vector<SIEntry> systems;
    runAction("PopulateSystemList", [&] { systems = siSystems(access_, nSIRaceID); });
    fillEntries(ui_->cboLocation, systems);
    const int at = ui_->cboLocation->findData(system.value());
    if (at < 0) return updateButtons();
    ui_->cboLocation->setCurrentIndex(at);
    // What the user has chosen or typed in the totals box stays.
    const int type = ui_->cboAddSC->currentIndex();
    const QString typedNumber = ui_->txtNumSC->text();
    PopulateSEGrid();
    PopulateSC();
    ui_->cboAddSC->setCurrentIndex(type < ui_->cboAddSC->count() ? type : -1);
    ui_->txtNumSC->setText(typedNumber);
    PopulateItemGroups();
    const int g = ui_->cboGroups->findData(group.value());
    if (g > 0) {
        ui_->cboGroups->setCurrentIndex(g);
        cboGroups_Click();
    }
    if (mainType) ui_->lstMainGroup->setCurrentRow(rowOfType(ui_->lstMainGroup, mainType));
    if (otherType) ui_->lstOtherGroup->setCurrentRow(rowOfType(ui_->lstOtherGroup, otherType));
    updateButtons();
}

void frmSystemExp::closeEvent(QCloseEvent* e) {
    formUnload(this);
    SIBodies.clear();
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
