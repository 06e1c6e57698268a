#include "research/ui/frmNewResearch.h"

#include <QCloseEvent>
#include <QHeaderView>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/runcommand.h"
#include "core/ui/confirm.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/menuguards.h"
#include "core/numberbox.h"
#include "research/economiclevel.h"
#include "core/ui/racechooser.h"
#include "research/ui/researchui.h"
#include "ui_frmNewResearch.h"

namespace vt::ui {

namespace {

using research::GridRow;

using vt::ui::shorthand::q;

using researchui::px;

// The economic level frame's money boxes and the figure each shows.
struct ElMoneyBox {
    std::string research::ElFigures::* figure;
    const char* box;
};
const ElMoneyBox kElMoneyBoxes[] = {
    {&research::ElFigures::startUp, "txtNormalSU"},
    {&research::ElFigures::paid, "txtPaidSU"},
    {&research::ElFigures::outstanding, "txtOutSU"},
    {&research::ElFigures::monthly, "txtNormalMC"},
};
constexpr int kCostColumn = 3;

}  // namespace

std::vector<MoneyBox> frmNewResearch::moneyBoxes() {
    std::vector<MoneyBox> out;
    for (const ElMoneyBox& b : kElMoneyBoxes) out.push_back({b.box, MoneyForm::Ledger});
    out.push_back({"txtTotal", MoneyForm::Ledger});
    out.push_back({"grdTechGrid", MoneyForm::Ledger, kCostColumn});
    // The development cost is the catalogue's figure as it stands.
    out.push_back({"txtDC", MoneyForm::Plain});
    return out;
}

frmNewResearch::frmNewResearch(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmNewResearch>()) {
    ui_->setupUi(this);
    setObjectName(win::frmNewResearch);
    // Row ids: the research's RaceTechID, the empty last row 0.
    model_ = new TableModel<GridRow>(
        {{"Tech System", px(3600), [](const GridRow& r) { return q(r.tech); }},
         {"Research Type", px(2300), [](const GridRow& r) { return q(r.type); }, {}, {}, Qt::AlignCenter},
         {"Progress", px(1600), [](const GridRow& r) { return q(r.progress); }, {}, {}, Qt::AlignCenter},
         {"Cost this month", px(1900), [](const GridRow& r) { return q(r.cost); }, {}, {}, Qt::AlignCenter},
         {"System", px(1550), [](const GridRow& r) { return q(r.system); }, {}, {}, Qt::AlignCenter}},
        [](const GridRow& r) { return static_cast<long>(r.RaceTechID.value()); }, this);
    QTableView* g = ui_->grdTechGrid;
    showModel(g, model_);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setMinimumHeight(g->verticalHeader()->defaultSectionSize() * 2);
    g->horizontalHeader()->setStretchLastSection(true);
    model_->setRows({GridRow{}});

    ui_->txtInfo->hide();
    ui_->cmdInfo->hide();
    showCorrection(false);
    ui_->txtInfo->installEventFilter(this);

    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { raceChosen(r); }, researchui::askResearchRace);
    connect(ui_->cboNewTech, &QComboBox::activated, this, [this] { newTechChosen(); });
    connect(ui_->cboELRT, &QComboBox::activated, this, [this] { showType(ELResearchTypeId(selectedItemData(ui_->cboELRT)), true); });
    connect(ui_->chkDT, &QCheckBox::clicked, this, [this] { DisplayTechSystems(); });
    connect(ui_->chkPointDisplay, &QCheckBox::clicked, this, &frmNewResearch::pointDisplayClicked);
    connect(ui_->cmdResearch, &QPushButton::clicked, this, [this] { research(); });
    connect(ui_->cmdDelete, &QPushButton::clicked, this, [this] { stopResearch(); });
    connect(ui_->cmdType, &QPushButton::clicked, this, [this] { nextType(); });
    connect(ui_->cmdSaveTSProgress, &QPushButton::clicked, this, [this] { saveTechPoints(); });
    connect(ui_->cmdSaveProgress, &QPushButton::clicked, this, [this] { saveLevelPoints(); });
    connect(ui_->cmdEL, &QPushButton::clicked, this, [this] { newLevel(); });
    connect(ui_->cmdStart, &QPushButton::clicked, this, [this] { headStart(); });
    connect(ui_->cmdGiveTech, &QPushButton::clicked, this, [this] { giveTech(); });
    connect(ui_->cmdInfo, &QPushButton::clicked, this, [this] {
        ui_->txtInfo->setVisible(!ui_->txtInfo->isVisible());
        if (ui_->txtInfo->isVisible()) ui_->txtInfo->raise();
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChanged(); });
    // Research changes elsewhere (the month's end, the tech-giving window): show them.
    onRecordsChanged(this, {"RaceTech", "Race", "EconomicTurns", "AvailTech"}, [this](const Changes&) {
        refreshFromChanges();
    });
    installHotKeys(this);
    formLoad(this);

    std::vector<research::ElType> types;
    runAction("PopulateResearchType", [&] { types = research::elResearchTypes(); });
    for (const auto& t : types) ui_->cboELRT->addItem(q(t.description), t.id);
    ui_->cboELRT->setCurrentIndex(-1);
    EnableEL(false);
    PopulateRaceList();
}

frmNewResearch::~frmNewResearch() = default;

void frmNewResearch::PopulateRaceList() { chooser_->fill(researchui::raceItems()); }

void frmNewResearch::raceChosen(RaceId race) {
    const auto facts = researchui::chosenRace(race, ui_->txtTL);
    if (!facts) return;
    access_ = chooser_->access();
    raceID_ = facts->RaceID;
    govTypeID_ = facts->GovTypeID;
    techLevel_ = facts->TechLevel;
    FillSystemCombo(raceID_, ui_->cboSystem, true);
    const int home = ui_->cboSystem->findData(facts->SystemID.value());
    if (home >= 0) ui_->cboSystem->setCurrentIndex(home);
    DisplayTechSystems();
    PopulateResearch();
    TotalResearchCosts();
}

void frmNewResearch::DisplayTechSystems() {
    ui_->txtDC->clear();
    researchui::showTechList(ui_->cboNewTech, access_, raceID_, techLevel_, govTypeID_, ui_->chkDT->isChecked(), research::ListKind::Research);
}

void frmNewResearch::newTechChosen() {
    const auto choice = researchui::showTechChoice(ui_->cboNewTech, ui_->txtDC);
    if (!choice) return;
    ui_->cmdInfo->setVisible(choice->hasInformation);
    ui_->txtInfo->setPlainText(q(choice->information));
    if (!choice->hasInformation) ui_->txtInfo->hide();
}

void frmNewResearch::EnableEL(bool enable) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->cboELRT, ui_->txtRM, ui_->txtNormalSU, ui_->txtNormalMC,
                                                     ui_->txtPaidSU, ui_->txtOutSU, ui_->txtProgress, ui_->cmdStart})
        w->setEnabled(enable);
    if (enable) return;
    for (QLineEdit* b : {ui_->txtRM, ui_->txtNormalSU, ui_->txtNormalMC, ui_->txtPaidSU, ui_->txtOutSU, ui_->txtProgress})
        b->clear();
    ui_->cboELRT->setCurrentIndex(-1);
    ui_->fmEL->setTitle(research::kNoLevelCaption);
}

void frmNewResearch::PopulateResearch() {
    ui_->cmdStart->setEnabled(false);
    research::ElFrame frame;
    std::vector<GridRow> rows;
    runAction("PopulateResearch", [&] {
        frame = research::elFrame(access_, raceID_, actualPoints_);
        rows = research::researchGrid(access_, raceID_, actualPoints_);
    });
    ui_->cboELRT->setCurrentIndex(-1);
    if (!frame.nextLevel) {
        // No level above the race's (or no race): nothing of another race's research stays on show.
        EnableEL(false);
    } else if (frame.enabled) {
        EnableEL(true);
        ui_->txtProgress->setText(q(frame.progress));
        ui_->txtProgress->setReadOnly(!correction_);
        const int index = ui_->cboELRT->findData(frame.type);
        if (index >= 0) {
            ui_->cboELRT->setCurrentIndex(index);
            showType(ELResearchTypeId(frame.type), false);
        }
    } else {
        EnableEL(false);
        if (!frame.caption.empty()) ui_->fmEL->setTitle(q(frame.caption));
        ui_->txtProgress->setText(q(frame.progress));
    }
    ui_->cmdStart->setEnabled(frame.headStart);
    model_->setRows(std::move(rows));
    researchui::chooseFirstRow(ui_->grdTechGrid, *model_);
    rowChanged();
    TotalResearchCosts();
}

void frmNewResearch::showType(ELResearchTypeId typeID, bool chosenByUser) {
    if (!typeID) return;
    std::optional<research::ElFigures> figures;
    std::vector<std::string> told;
    runAction("cboELRT", [&] {
        // Only the user's choice is stored: showing a race writes nothing.
        if (chosenByUser) told = research::chooseElType(access_, raceID_, typeID);
        figures = research::elFigures(access_, raceID_, typeID);
    });
    researchui::showTold(told);
    if (figures) {
        ui_->txtRM->setText(q(figures->multiple));
        if (figures->costed) {
            for (const ElMoneyBox& b : kElMoneyBoxes) findChild<QLineEdit*>(b.box)->setText(q((*figures).*b.figure));
            ui_->fmEL->setTitle(q(figures->caption));
        }
    }
    TotalResearchCosts();
}

void frmNewResearch::TotalResearchCosts() {
    std::vector<std::string> costs;
    for (const GridRow& r : model_->rows()) costs.push_back(r.cost);
    const float total = research::totalResearchCost(ui_->txtOutSU->text().toStdString(),
                                                    ui_->txtNormalMC->text().toStdString(), costs);
    ui_->txtTotal->setText(raceID_ ? q(research::totalCostText(total)) : QString());
}

void frmNewResearch::rowChanged() {
    const QModelIndex current = ui_->grdTechGrid->currentIndex();
    selected_ = current.isValid() ? static_cast<int32_t>(model_->idAt(current.row())) : 0;
    if (ui_->txtTSProgress->isVisible() || correction_) {
        const GridRow* r = model_->find(selected_);
        ui_->txtTSProgress->setText(r ? q(r->progress) : QString());
    }
}

void frmNewResearch::research() {
    const TechSystemId tech(selectedItemData(ui_->cboNewTech));
    const SystemId system(selectedItemData(ui_->cboSystem));
    research::OrderResearch order{access_, raceID_, tech, system, research::kOrdered};
    if (!mayRun(order)) return;
    std::optional<std::string> question;
    if (!runAction("cmdResearch", [&] { question = research::orderQuestion(access_, raceID_, tech); })) return;
    if (question && !dialogs().yesNo(*question)) return;
    if (!runShown(order) || !order.ordered) return;
    researchui::showTold(order.told);
    DisplayTechSystems();
    PopulateResearch();
    TotalResearchCosts();
    confirmStored(this, "Ordered research into " + researchui::techName(tech));
}

void frmNewResearch::stopResearch() {
    research::StopResearch stop{access_, RaceTechId(selected_)};
    if (!mayRun(stop)) return;
    std::string question;
    if (!runAction("cmdDelete", [&] { question = research::stopQuestionFor(access_, raceID_, RaceTechId(selected_)); })) return;
    const GridRow* row = model_->find(selected_);
    const QString name = row ? q(row->tech) : QString();
    if (!dialogs().yesNo(question) || !runShown(stop)) return;
    researchui::showTold(stop.told);
    DisplayTechSystems();
    PopulateResearch();
    TotalResearchCosts();
    confirmStored(this, "Stopped research on " + name);
}

void frmNewResearch::nextType() {
    const int32_t row = selected_;
    if (row <= 0) return;
    research::NextResearchType next{access_, raceID_, RaceTechId(row)};
    if (!runShown(next) || !next.change) return;
    const std::optional<research::TypeChange>& change = next.change;
    researchui::showTold(change->told);
    std::vector<GridRow> rows = model_->rows();
    QString name;
    for (GridRow& r : rows)
        if (r.RaceTechID == RaceTechId(row)) {
            r.type = change->type;
            r.cost = change->cost;
            name = q(r.tech);
        }
    model_->setRows(std::move(rows));
    ui_->grdTechGrid->setCurrentIndex(model_->index(model_->rowOfId(row), 0));
    TotalResearchCosts();
    confirmStored(this, "Research on " + name + " is now of the type " + q(change->type));
}

void frmNewResearch::saveTechPoints() {
    if (!raceID_) return;
    const std::string text = ui_->txtTSProgress->text().toStdString();
    const int32_t row = selected_;
    research::SaveTechPoints cmd{access_, RaceTechId(row)};
    const bool done = researchui::runCorrection<research::SaveTechPoints>(cmd, kNoSMPermission, {}, [&](research::SaveTechPoints& c) {
        std::string message;
        const auto points = readNumberBox(text, research::kTechPointsField, &message);
        if (!points) dialogs().message(message);
        else c.points = *points;
        return points.has_value();
    });
    if (!done) return;
    std::vector<GridRow> rows = model_->rows();
    QString name;
    for (GridRow& r : rows)
        if (r.RaceTechID == RaceTechId(row)) {
            r.progress = text;
            name = q(r.tech);
        }
    model_->setRows(std::move(rows));
    ui_->grdTechGrid->setCurrentIndex(model_->index(model_->rowOfId(row), 0));
    confirmStored(this, "Stored " + q(text) + " research points for " + name);
}

void frmNewResearch::saveLevelPoints() {
    if (!raceID_) return;
    const std::string text = ui_->txtProgress->text().toStdString();
    research::SaveElPoints cmd{access_, raceID_};
    const bool done = researchui::runCorrection<research::SaveElPoints>(cmd, kNoSMPermission, {}, [&](research::SaveElPoints& c) {
        std::string message;
        const auto points = readNumberBox(text, research::kElPointsField, &message);
        if (!points) dialogs().message(message);
        else c.points = static_cast<int32_t>(*points);
        return points.has_value();
    });
    if (done) confirmStored(this, "Stored " + q(text) + " economic level research points");
}

void frmNewResearch::newLevel() {
    research::NewEconomicLevel level{access_, raceID_, true};
    if (!researchui::orderNewLevel(level, this)) return;
    researchui::showTold(level.told);
    PopulateResearch();
}

void frmNewResearch::headStart() {
    if (researchui::giveHeadStart(access_, raceID_, this)) PopulateResearch();
}

void frmNewResearch::giveTech() {
    OpenArgs a;
    runAction("cmdGiveTech", [&] { a.access = askSpaceMasterAccess(); });
    if (!a.access.spaceMaster()) {
        dialogs().message(kNoValidSMPassword);
        return;
    }
    openWindow(win::frmAvailRes, a);
}

void frmNewResearch::pointDisplayClicked(bool ticked) {
    if (ticked) {
        research::PointsView view = research::PointsView::Refused;
        runAction("chkPointDisplay", [&] { view = research::pointsView(askSpaceMasterAccess()); });
        if (view == research::PointsView::Refused) {
            dialogs().message(kNoSMPermission);
            ui_->chkPointDisplay->setChecked(false);
            ticked = false;
        } else {
            correction_ = view == research::PointsView::PointsAndCorrection;
        }
    }
    actualPoints_ = ticked;
    if (!ticked) correction_ = false;
    showCorrection(correction_);
    PopulateResearch();
    TotalResearchCosts();
}

void frmNewResearch::showCorrection(bool show) {
    ui_->cmdSaveProgress->setVisible(show);
    ui_->cmdSaveTSProgress->setVisible(show);
    ui_->txtTSProgress->setVisible(show);
    ui_->txtProgress->setReadOnly(!show);
}

void frmNewResearch::refreshFromChanges() {
    // A window whose access has ended (it is closing) shows nothing again.
    if (!raceID_ || !access_.covers(raceID_)) return;
    const int32_t row = selected_;
    const int32_t tech = selectedItemData(ui_->cboNewTech);
    DisplayTechSystems();
    if (tech != 0) ui_->cboNewTech->setCurrentIndex(ui_->cboNewTech->findData(tech));
    PopulateResearch();
    // The empty row (0) is no choice to keep.
    if (row != 0 && model_->rowOfId(row) >= 0) {
        ui_->grdTechGrid->setCurrentIndex(model_->index(model_->rowOfId(row), 0));
        rowChanged();
    }
    TotalResearchCosts();
}

bool frmNewResearch::eventFilter(QObject* watched, QEvent* e) {
    // The information text goes when it loses the focus; choosing the system again brings it back.
    if (watched == ui_->txtInfo && e->type() == QEvent::FocusOut) {
        ui_->txtInfo->hide();
        ui_->txtInfo->clear();
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace vt::ui
