#include "research/ui/frmResearch.h"

#include <QCloseEvent>
#include <QHeaderView>

#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/runcommand.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "research/economiclevel.h"
#include "research/gifts.h"
#include "core/ui/racechooser.h"
#include "research/ui/researchui.h"
#include "ui_frmResearch.h"

namespace vt::ui {

namespace {

using research::GridRow;
using vt::ui::shorthand::q;

}  // namespace

frmResearch::frmResearch(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmResearch>()) {
    ui_->setupUi(this);
    setObjectName(win::frmResearch);
    using researchui::px;
    // Row ids: the research's RaceTechID, -1 the economic level row, 0 the empty last row.
    model_ = new TableModel<GridRow>(
        {{"Tech System", px(3600), [](const GridRow& r) { return q(r.tech); }},
         {"Research Type", px(2600), [](const GridRow& r) { return q(r.type); }, {}, {}, Qt::AlignCenter},
         {"Progress", px(1600), [](const GridRow& r) { return q(r.progress); }, {}, {}, Qt::AlignCenter}},
        [](const GridRow& r) { return static_cast<long>(r.RaceTechID.value()); }, this);
    QTableView* g = ui_->grdTechGrid;
    showModel(g, model_);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    ui_->cmdStart->setEnabled(false);

    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { raceChosen(r); }, researchui::askResearchRace);
    connect(ui_->cboNewTech, &QComboBox::activated, this, [this] { newTechChosen(); });
    connect(ui_->chkDT, &QCheckBox::clicked, this, [this] { DisplayTechSystems(); });
    connect(ui_->cmdResearch, &QPushButton::clicked, this, [this] { research(); });
    connect(ui_->cmdType, &QPushButton::clicked, this, [this] { nextType(); });
    connect(ui_->cmdEL, &QPushButton::clicked, this, [this] { newLevel(); });
    connect(ui_->cmdStart, &QPushButton::clicked, this, [this] { headStart(); });
    connect(ui_->cmdAdd, &QPushButton::clicked, this, [this] { addTech(); });
    connect(ui_->cmdTL, &QPushButton::clicked, this, [this] { addLevel(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    onRecordsChanged(this, {"RaceTech", "Race", "AvailTech"}, [this](const Changes&) {
        if (!raceID_ || !access_.covers(raceID_)) return;
        const int32_t tech = selectedItemData(ui_->cboNewTech);
        DisplayTechSystems();
        if (tech != 0) ui_->cboNewTech->setCurrentIndex(ui_->cboNewTech->findData(tech));
        PopulateResearchGrid();
    });
    installHotKeys(this);
    formLoad(this);
    PopulateRaceList();
}

frmResearch::~frmResearch() = default;

void frmResearch::PopulateRaceList() { chooser_->fill(researchui::raceItems()); }

void frmResearch::raceChosen(RaceId race) {
    const auto facts = researchui::chosenRace(race, ui_->txtTL);
    if (!facts) return;
    access_ = chooser_->access();
    raceID_ = facts->RaceID;
    govTypeID_ = facts->GovTypeID;
    DisplayTechSystems();
    PopulateResearchGrid();
}

void frmResearch::DisplayTechSystems() {
    ui_->txtDC->clear();
    researchui::showTechList(ui_->cboNewTech, access_, raceID_, 0, govTypeID_, ui_->chkDT->isChecked(), research::ListKind::Older);
}

void frmResearch::newTechChosen() { researchui::showTechChoice(ui_->cboNewTech, ui_->txtDC); }

void frmResearch::PopulateResearchGrid() {
    research::OlderGrid grid;
    runAction("PopulateResearchGrid", [&] { grid = research::olderResearchGrid(access_, raceID_); });
    ui_->cmdStart->setEnabled(grid.headStart);
    model_->setRows(std::move(grid.rows));
    ui_->cmdType->setEnabled(model_->rowCount() > 0);
    researchui::chooseFirstRow(ui_->grdTechGrid, *model_);
}

void frmResearch::research() {
    const TechSystemId tech(selectedItemData(ui_->cboNewTech));
    research::OrderResearch order{access_, raceID_, tech, SystemId(), research::kUnderWay};
    if (!mayRun(order)) return;
    std::optional<std::string> question;
    if (!runAction("cmdResearch", [&] { question = research::orderQuestion(access_, raceID_, tech); })) return;
    if (question && !dialogs().yesNo(*question)) return;
    if (!runShown(order) || !order.ordered) return;
    researchui::showTold(order.told);
    DisplayTechSystems();
    PopulateResearchGrid();
    confirmStored(this, "Ordered research into " + researchui::techName(tech));
}

void frmResearch::nextType() {
    const QModelIndex current = ui_->grdTechGrid->currentIndex();
    if (!current.isValid() || !raceID_) return;
    const long row = model_->idAt(current.row());
    research::NextResearchType next{access_, raceID_, RaceTechId(static_cast<int32_t>(row > 0 ? row : 0)), false};
    if (!runShown(next)) return;
    std::vector<GridRow> rows = model_->rows();
    rows[static_cast<std::size_t>(current.row())].type = next.change ? next.change->type : std::string();
    const QString name = QString::fromStdString(rows[static_cast<std::size_t>(current.row())].tech);
    const QString type = QString::fromStdString(rows[static_cast<std::size_t>(current.row())].type);
    model_->setRows(std::move(rows));
    ui_->grdTechGrid->setCurrentIndex(model_->index(current.row(), 0));
    confirmStored(this, "Research on " + name + " is now of the type " + type);
}

void frmResearch::newLevel() {
    research::NewEconomicLevel level{access_, raceID_, false};
    if (researchui::orderNewLevel(level, this)) PopulateResearchGrid();
}

void frmResearch::headStart() {
    if (researchui::giveHeadStart(access_, raceID_, this)) PopulateResearchGrid();
}

void frmResearch::addTech() {
    research::GiveTech gift{access_, raceID_, TechSystemId(selectedItemData(ui_->cboNewTech)), false};
    const QString name = ui_->cboNewTech->currentText().section(QStringLiteral("  (TL"), 0, 0);
    if (!researchui::runGift(gift, {}) || !gift.given) return;
    DisplayTechSystems();
    confirmStored(this, "Gave " + name + " to " + ui_->cboRace->currentText());
}

void frmResearch::addLevel() {
    research::GiveTechLevel gift{access_, raceID_, 0};
    if (researchui::giveTechLevel(gift, ui_->txtATL->text(), false, this, ui_->cboRace->currentText())) DisplayTechSystems();
}

}  // namespace vt::ui
