#include "messages/ui/frmRaceStats.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>

#include "core/ui/racechooser.h"
#include "core/action.h"
#include "core/changes.h"
#include "core/numbers.h"
#include "core/ui/accesswatch.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmRaceStats.h"

namespace vt::ui {

namespace {

using fleetstats::StatsRow;

int statsPx(int twips) { return twips / kTwipsPerPixel + 8; }
QString statsFixed(double v, int places) { return QString::fromStdString(FixedText(v, places)); }
QString percent(const std::optional<double>& v) { return v ? statsFixed(*v, 2) : QString(); }
QVariant key(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(-1.0); }

constexpr int kUnarmedColumn = 8;

}  // namespace

frmRaceStats::frmRaceStats(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmRaceStats>()) {
    ui_->setupUi(this);
    setObjectName(win::frmRaceStats);
    // The headers stay whatever the breakdown: class names stand under "Hull Type".
    model_ = new TableModel<StatsRow>(
        {{"Hull Type", statsPx(1800), [](const StatsRow& r) { return QString::fromStdString(r.name); }},
         {"Maximum Hull Spaces", statsPx(1100), [](const StatsRow& r) { return QString::number(r.maxHullSpaces); }, {},
          [](const StatsRow& r) { return QVariant(r.maxHullSpaces); }, Qt::AlignCenter},
         {"Number in Fleet", statsPx(1100), [](const StatsRow& r) { return QString::number(r.ships); }, {},
          [](const StatsRow& r) { return QVariant(r.ships); }, Qt::AlignCenter},
         {"Total Hull Spaces", statsPx(1100), [](const StatsRow& r) { return QString::number(r.hullSpaces); }, {},
          [](const StatsRow& r) { return QVariant(r.hullSpaces); }, Qt::AlignCenter},
         {"Total Maintenance", statsPx(1400), [](const StatsRow& r) { return statsFixed(r.maintenance, 1); }, {},
          [](const StatsRow& r) { return QVariant(r.maintenance); }, Qt::AlignCenter},
         {"% of Total Units", statsPx(1100), [](const StatsRow& r) { return percent(r.unitShare); }, {},
          [](const StatsRow& r) { return key(r.unitShare); }, Qt::AlignCenter},
         {"% of Total Spaces", statsPx(1100), [](const StatsRow& r) { return percent(r.spaceShare); }, {},
          [](const StatsRow& r) { return key(r.spaceShare); }, Qt::AlignCenter},
         {"% of Total Maintenance", statsPx(1400), [](const StatsRow& r) { return percent(r.maintShare); }, {},
          [](const StatsRow& r) { return key(r.maintShare); }, Qt::AlignCenter},
         {"% Unarmed", statsPx(1100), [](const StatsRow& r) { return percent(r.unarmedShare); }, {},
          [](const StatsRow& r) { return key(r.unarmedShare); }, Qt::AlignCenter}},
        [](const StatsRow& r) { return static_cast<long>(r.ShipClassID.value()); }, this);
    QTableView* g = ui_->grdRaceStats;
    showModel(g, model_);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    g->horizontalHeader()->setMinimumHeight(g->verticalHeader()->defaultSectionSize() * 3);
    int width = 24;
    for (int c = 0; c < model_->columnCount(); ++c) width += model_->columnWidth(c);
    g->setMinimumSize(width, g->verticalHeader()->defaultSectionSize() * 12);

    ui_->cboType->addItems({"Hull Type", "Class"});
    ui_->cboType->setCurrentIndex(0);

    connect(g->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &frmRaceStats::sortBy);
    connect(g, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { sortBy(i.column()); });
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId) { raceChosen(); }, [](RaceId r) {
        RaceAccess granted = askRaceAccess(r);
        if (!granted.covers(r)) dialogs().message(fleetstats::kRefused);
        return granted;
    });
    connect(ui_->cboType, &QComboBox::activated, this, [this] { typeChosen(); });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{ui_->chkWS, ui_->chkFT, ui_->chkBases, ui_->chkAF,
                                                                      ui_->chkPDC, ui_->chkSS, ui_->optBoth,
                                                                      ui_->optMothball, ui_->optActive, ui_->chkArmed})
        connect(b, &QAbstractButton::clicked, this, [this] { optionChanged(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The fleets change elsewhere: the figures follow.
    onRecordsChanged(this, {"Ship", "Fleet", "ShipClass"}, [this](const Changes&) {
        if (cleared_) DisplayRaceStats();
    });
    HotKeyOptions keys;
    keys.openArgs = [this] {
        OpenArgs a;
        a.classID = ShipClassId(classForKeys());
        return a;
    };
    installHotKeys(this, keys);
    formLoad(this);

    std::vector<fleetstats::RaceEntry> races;
    runAction("PopulateRaceList", [&] { races = fleetstats::statsRaces(); });
    std::vector<FillItem> items;
    for (const auto& r : races) items.push_back({r.Title, r.RaceID.value()});
    chooser_->fill(items);
}

frmRaceStats::~frmRaceStats() = default;

long frmRaceStats::classForKeys() const {
    if (breakdown_ != fleetstats::Breakdown::Class || model_->rowCount() == 0) return 0;
    const QModelIndex current = ui_->grdRaceStats->currentIndex();
    return current.isValid() ? model_->idAt(current.row()) : 0;
}

fleetstats::Options frmRaceStats::options() const {
    fleetstats::Options o;
    o.breakdown = breakdown_;
    o.include.warships = ui_->chkWS->isChecked();
    o.include.freighters = ui_->chkFT->isChecked();
    o.include.bases = ui_->chkBases->isChecked();
    o.include.stations = ui_->chkSS->isChecked();
    o.include.pdcs = ui_->chkPDC->isChecked();
    o.include.forts = ui_->chkAF->isChecked();
    o.supply = ui_->optBoth->isChecked()       ? fleetstats::Supply::All
               : ui_->optMothball->isChecked() ? fleetstats::Supply::Mothballed
                                               : fleetstats::Supply::Active;
    o.unarmed = ui_->chkArmed->isChecked();
    return o;
}

// The race the chooser granted; a refused choice leaves the race shown before on show.
void frmRaceStats::raceChosen() {
    cleared_ = true;
    DisplayRaceStats();
}

void frmRaceStats::typeChosen() {
    breakdown_ = ui_->cboType->currentIndex() == 1 ? fleetstats::Breakdown::Class : fleetstats::Breakdown::HullType;
    ui_->chkArmed->setVisible(breakdown_ == fleetstats::Breakdown::HullType);
    optionChanged();
}

void frmRaceStats::optionChanged() {
    if (cleared_ && chooser_->race()) DisplayRaceStats();
}

void frmRaceStats::DisplayRaceStats() {
    const RaceId race = chooser_->race();
    if (!race) return;
    const fleetstats::Options o = options();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A hull type breakdown shows the unarmed column only when it is counted; a class breakdown
    // leaves the column as it was, its cells empty.
    if (o.breakdown == fleetstats::Breakdown::HullType) {
        if (o.unarmed) {
            ui_->grdRaceStats->setColumnHidden(kUnarmedColumn, false);
            ui_->grdRaceStats->setColumnWidth(kUnarmedColumn, statsPx(850));
        } else {
            ui_->grdRaceStats->setColumnHidden(kUnarmedColumn, true);
        }
    }
    fleetstats::FleetStats s;
    runAction("DisplayRaceStats", [&] { s = fleetstats::fleetStats(chooser_->access(), race, o); });
    model_->clearSort();  // in the order read, until a double click
    model_->setRows(std::move(s.rows));
    ui_->txtShips->setText(QString::number(s.ships));
    ui_->txtSpaces->setText(QString::number(s.hullSpaces));
    ui_->txtMaint->setText(statsFixed(s.maintenance, 1));
    QApplication::restoreOverrideCursor();
}

void frmRaceStats::sortBy(int column) {
    if (column < 0 || column > kUnarmedColumn) return;
    bool up = true;
    sort_.clicked(column, column == 0, up);
    model_->sort(column, up ? Qt::AscendingOrder : Qt::DescendingOrder);
}

}  // namespace vt::ui
