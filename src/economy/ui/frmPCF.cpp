#include "economy/ui/frmPCF.h"

#include <QCloseEvent>
#include <algorithm>

#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "economy/racechoice.h"
#include "ui_frmPCF.h"
#include "core/ui/accesswatch.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

constexpr int kFirstTypeColumn = 2;

// A row's id: planets by their id, moons by theirs made negative.
long bodyKey(const economy::PCFBody& b) { return b.moon ? -static_cast<long>(b.id) : b.id; }

}  // namespace

frmPCF::frmPCF(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmPCF>()) {
    ui_->setupUi(this);
    setObjectName(win::frmPCF);
    connect(ui_->cboRace, &QComboBox::activated, this, &frmPCF::chooseRace);
    connect(ui_->chkMoons, &QCheckBox::clicked, this, &frmPCF::PopulatePlanetaryGrid);
    connect(ui_->cmdAddPCF, &QPushButton::clicked, this, [this] {
        act("cmdAddPCF_Click", [this](const economy::PCFTarget& t) { return economy::setPCF(t, s(ui_->txtAddPCF->text())); },
            "Set " + ui_->cboPCF->currentText() + " to " + ui_->txtAddPCF->text() + " on");
    });
    connect(ui_->cmdBuy, &QPushButton::clicked, this, [this] {
        act("cmdBuy_Click", [this](const economy::PCFTarget& t) { return economy::buyPCF(t, s(ui_->txtAddPCF->text())); },
            "Bought " + ui_->txtAddPCF->text() + " " + ui_->cboPCF->currentText() + " for");
    });
    connect(ui_->cmdUpgrade, &QPushButton::clicked, this, [this] {
        const int32_t to = ui_->cboUpgrade->currentIndex() < 0 ? 0 : ui_->cboUpgrade->currentData().toInt();
        act("cmdUpgrade_Click", [this, to](const economy::PCFTarget& t) { return economy::upgradePCF(t, to, s(ui_->txtAddPCF->text())); },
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
    closeWhenAccessEnds(this, [this] { return access_; });
    PopulatePlanetaryGrid();
    PopulateRaceList();
    PopulatePCFList();
}

frmPCF::~frmPCF() = default;

void frmPCF::PopulateRaceList() {
    std::vector<FillItem> races;
    runAction("PopulateRaceList", [&] { races = economy::gameRaceList(); });
    ui_->cboRace->clear();
    for (const auto& r : races) ui_->cboRace->addItem(q(r.text), r.itemData);
    ui_->cboRace->setCurrentIndex(economy::indexOfRace(races, logon().nDefaultRaceID));
    if (ui_->cboRace->currentIndex() >= 0) chooseRace();
}

void frmPCF::PopulatePCFList() {
    std::vector<economy::PCFType> types;
    runAction("PopulatePCFList", [&] { types = economy::pcfTypes(); });
    ui_->cboPCF->clear();
    ui_->cboUpgrade->clear();
    for (const auto& t : types) {
        ui_->cboPCF->addItem(q(t.name), t.id);
        ui_->cboUpgrade->addItem(q(t.name), t.id);
    }
    ui_->cboPCF->setCurrentIndex(types.empty() ? -1 : 0);
    ui_->cboUpgrade->setCurrentIndex(-1);
}

void frmPCF::chooseRace() {
    const int index = ui_->cboRace->currentIndex();
    if (index < 0) return;
    const int32_t race = ui_->cboRace->currentData().toInt();
    std::optional<int32_t> techLevel;
    runAction("cboRace_Click", [&] {
        access_ = economy::chooseRace(RaceId(race), economy::kPCFRefused);
        if (access_.covers(RaceId(race))) techLevel = economy::pcfRaceTechLevel(RaceId(race));
    });
    if (!techLevel) {
        // A refused race does not stay chosen: the race shown before comes back.
        ui_->cboRace->setCurrentIndex(previousRaceIndex_);
        return;
    }
    raceID_ = race;
    ui_->txtTL->setText(QString::number(*techLevel));
    PopulatePlanetaryGrid();
    previousRaceIndex_ = index;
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
    for (const auto& t : types_) {
        const int32_t id = t.id;
        columns.push_back({q(t.name), 80,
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
        const int i = ui_->cboPCF->findData(types_[static_cast<size_t>(typeIndex)].id);
        if (i >= 0) ui_->cboPCF->setCurrentIndex(i);
        ui_->txtAddPCF->setText(at.data().toString());
    } else {
        ui_->txtAddPCF->clear();
    }
    ui_->txtPlanet->setText(q(model_->row(at.row()).body.name));
}

economy::PCFTarget frmPCF::target() const {
    economy::PCFTarget t;
    t.raceID = raceID_;
    t.typeID = ui_->cboPCF->currentIndex() < 0 ? 0 : ui_->cboPCF->currentData().toInt();
    const QModelIndex at = ui_->grdPopGrid->currentIndex();
    if (model_ && at.isValid()) {
        t.bodyID = model_->row(at.row()).body.id;
        t.moon = model_->row(at.row()).body.moon;
    }
    return t;
}

void frmPCF::act(const char* procedure, const std::function<bool(const economy::PCFTarget&)>& action, const QString& stored) {
    const auto t = target();
    const QString body = ui_->txtPlanet->text();  // the chosen body, named before the grid refills
    bool changed = false;
    runAction(procedure, [&] { changed = action(t); });
    if (!changed) return;
    RepopulateGrid();
    confirmStored(this, stored + " " + body);
}

void frmPCF::closeEvent(QCloseEvent* e) {
    formUnload(this);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
