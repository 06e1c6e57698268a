#include "economy/ui/racechoice_ui.h"
#include "economy/ui/frmPCF.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>

#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/numbers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "economy/racechoice.h"
#include "ui_frmPCF.h"
#include "core/ui/racechooser.h"
#include "core/ui/runcommand.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

constexpr int kFirstTypeColumn = 2;

// A row's id: planets by their id, moons by theirs made negative.
long bodyKey(const economy::PCFBody& b) { return b.moon ? -static_cast<long>(b.id) : b.id; }

}  // namespace

frmPCF::frmPCF(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmPCF>()) {
    ui_->setupUi(this);
    setObjectName(win::frmPCF);
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { raceChosen(r); },
                               [](RaceId r) { return economy::chooseRace(r, economy::kPCFRefused); });
    connect(ui_->chkMoons, &QCheckBox::clicked, this, &frmPCF::PopulatePlanetaryGrid);
    connect(ui_->cmdAddPCF, &QPushButton::clicked, this, [this] {
        economy::SetPCF cmd{chooser_->access(), target(), economy::pcfUnits(s(ui_->txtAddPCF->text()))};
        act(cmd, [&] { return cmd.changed; }, "Set " + ui_->cboPCF->currentText() + " to " + ui_->txtAddPCF->text() + " on");
    });
    connect(ui_->cmdBuy, &QPushButton::clicked, this, [this] {
        economy::BuyPCF cmd{chooser_->access(), target(), economy::pcfUnits(s(ui_->txtAddPCF->text()))};
        act(cmd, [] { return true; }, "Bought " + ui_->txtAddPCF->text() + " " + ui_->cboPCF->currentText() + " for");
    });
    connect(ui_->cmdUpgrade, &QPushButton::clicked, this, [this] {
        const PCFTypeId to(ui_->cboUpgrade->currentIndex() < 0 ? 0 : ui_->cboUpgrade->currentData().toInt());
        economy::UpgradePCF cmd{chooser_->access(), target(), to, economy::pcfUnits(s(ui_->txtAddPCF->text()))};
        act(cmd, [] { return true; },
            "Upgraded " + ui_->txtAddPCF->text() + " " + ui_->cboPCF->currentText() + " to " + ui_->cboUpgrade->currentText() + " on");
    });
    connect(ui_->cmdOccupy, &QPushButton::clicked, this, [this] {
        occupiedOnly_ = !occupiedOnly_;
        PopulatePlanetaryGrid();
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    onRecordsChanged(this, {"RacePCF", "Planet", "Moon", "PlanetName", "MoonName", "RaceSysSurvey", "Race"}, [this](const Changes& c) {
        if (c.touches({"Planet", "Moon", "PlanetName", "MoonName", "RaceSysSurvey"}))
            PopulatePlanetaryGrid();
        else
            RepopulateGrid();
    });
    installHotKeys(this);
    formLoad(this);
    PopulatePlanetaryGrid();
    PopulateRaceList();
    PopulatePCFList();
}

frmPCF::~frmPCF() = default;

void frmPCF::PopulateRaceList() {
    std::vector<FillItem> races;
    runAction("PopulateRaceList", [&] { races = economy::gameRaceList(); });
    chooser_->fill(races);
}

void frmPCF::PopulatePCFList() {
    std::vector<economy::PCFType> types;
    runAction("PopulatePCFList", [&] { types = economy::pcfTypes(); });
    ui_->cboPCF->clear();
    ui_->cboUpgrade->clear();
    for (const auto& t : types) {
        ui_->cboPCF->addItem(q(t.name), t.id.value());
        ui_->cboUpgrade->addItem(q(t.name), t.id.value());
    }
    ui_->cboPCF->setCurrentIndex(types.empty() ? -1 : 0);
    ui_->cboUpgrade->setCurrentIndex(-1);
}

void frmPCF::raceChosen(RaceId race) {
    std::optional<int32_t> techLevel;
    runAction("cboRace_Click", [&] { techLevel = economy::pcfRaceTechLevel(race); });
    raceID_ = race.value();
    ui_->txtTL->setText(techLevel ? QString::number(*techLevel) : QString());
    PopulatePlanetaryGrid();
}

void frmPCF::PopulatePlanetaryGrid() {
    std::vector<economy::PCFBody> bodies;
    runAction("PopulatePlanetaryGrid", [&] { bodies = economy::pcfBodies(RaceId(raceID_), ui_->chkMoons->isChecked(), occupiedOnly_); });
    bodies_ = std::move(bodies);
    RepopulateGrid();
}

void frmPCF::RepopulateGrid() {
    economy::PCFCounts counts;
    runAction("RepopulateGrid", [&] { counts = economy::pcfCounts(RaceId(raceID_), bodies_); });
    long current = 0;
    bool hadCurrent = false;
    if (model_)
        if (auto c = currentId(*ui_->grdPopGrid->selectionModel())) current = *c, hadCurrent = true;
    const int currentColumn = ui_->grdPopGrid->currentIndex().column();
    types_ = counts.types;
    std::vector<Column<PCFGridRow>> columns{
        {QStringLiteral("System"), 93, [](const PCFGridRow& r) { return q(r.body.system); }},
        {QStringLiteral("Planet/Moon"), 93, [](const PCFGridRow& r) { return q(r.body.name); }, {}, {}, Qt::AlignCenter}};
    // A type's column is as wide as its heading ("Garrison Infantry" was cut at the usual width).
    QFont headingFont = ui_->grdPopGrid->horizontalHeader()->font();
    headingFont.setBold(true);
    const QFontMetrics heading(headingFont);
    for (const auto& t : types_) {
        const PCFTypeId id = t.id;
        columns.push_back({q(t.name), std::max(80, heading.horizontalAdvance(q(t.name)) + 16),
                           [id](const PCFGridRow& r) {
                               auto it = r.counts.find(id);
                               return it == r.counts.end() ? QString() : q(NumberText(it->second));
                           },
                           {},
                           [id](const PCFGridRow& r) {
                               auto it = r.counts.find(id);
                               return QVariant(it == r.counts.end() ? -1.0 : it->second);
                           },
                           Qt::AlignCenter});
    }
    std::vector<PCFGridRow> rows;
    rows.reserve(bodies_.size());
    for (size_t i = 0; i < bodies_.size(); ++i) rows.push_back({bodies_[i], counts.counts[i]});
    auto* old = model_;
    model_ = new TableModel<PCFGridRow>(std::move(columns), [](const PCFGridRow& r) { return bodyKey(r.body); }, this);
    model_->setRows(std::move(rows));
    gridBusy_ = true;
    QItemSelectionModel* oldSelection = ui_->grdPopGrid->selectionModel();
    showModel(ui_->grdPopGrid, model_);
    if (oldSelection) oldSelection->deleteLater();
    ui_->grdPopGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    ui_->grdPopGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(ui_->grdPopGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!gridBusy_) cellChanged();
    });
    if (hadCurrent && model_->rowOfId(current) >= 0) {
        const QModelIndex at = model_->index(model_->rowOfId(current), std::clamp(currentColumn, 0, model_->columnCount() - 1));
        ui_->grdPopGrid->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    }
    gridBusy_ = false;
    delete old;
    ui_->txtMaint->setText(q(economy::pcfMaintenanceText(counts.maintenance)));
}

void frmPCF::cellChanged() {
    const QModelIndex at = ui_->grdPopGrid->currentIndex();
    if (!at.isValid()) return;
    const int typeIndex = at.column() - kFirstTypeColumn;
    if (typeIndex >= 0 && typeIndex < static_cast<int>(types_.size())) {
        const int i = ui_->cboPCF->findData(types_[static_cast<size_t>(typeIndex)].id.value());
        if (i >= 0) ui_->cboPCF->setCurrentIndex(i);
        ui_->txtAddPCF->setText(at.data().toString());
    } else {
        ui_->txtAddPCF->clear();
    }
    ui_->txtPlanet->setText(q(model_->row(at.row()).body.name));
}

economy::PCFTarget frmPCF::target() const {
    economy::PCFTarget t;
    t.raceID = RaceId(raceID_);
    t.typeID = PCFTypeId(ui_->cboPCF->currentIndex() < 0 ? 0 : ui_->cboPCF->currentData().toInt());
    const QModelIndex at = ui_->grdPopGrid->currentIndex();
    if (model_ && at.isValid()) {
        const economy::PCFBody& b = model_->row(at.row()).body;
        t.body = BodyId::of(b.moon ? "M" : "P", b.id);
    }
    return t;
}

template <class C>
void frmPCF::act(C& cmd, const std::function<bool()>& changed, const QString& stored) {
    const QString body = ui_->txtPlanet->text();  // the chosen body, named before the grid refills
    if (!runShown(cmd) || !changed()) return;
    RepopulateGrid();
    confirmStored(this, stored + " " + body);
}

}  // namespace vt::ui
