#include "races/ui/frmRacialRelations.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

#include "core/ui/accesswatch.h"
#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/namelength.h"
#include "core/ui/runcommand.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmRacialRelations.h"

namespace vt::ui {

using shorthand::q;
using shorthand::s;
namespace rr = racialrelations;

namespace {

// 2550 twips, as the columns were laid out.
constexpr int kStatColumnWidth = 2550 / kTwipsPerPixel;

std::vector<Column<rr::RaceStatLine>> statColumns() {
    std::vector<Column<rr::RaceStatLine>> cols;
    cols.push_back({"Viewed Race Name", kStatColumnWidth, [](const rr::RaceStatLine& l) { return q(l.title); }});
    cols.push_back({"Relationship", kStatColumnWidth, [](const rr::RaceStatLine& l) { return q(l.relationship); }});
    cols.push_back({"Known as...", kStatColumnWidth, [](const rr::RaceStatLine& l) { return q(l.knownAs); }});
    cols[1].align = Qt::AlignCenter;
    cols[2].align = Qt::AlignCenter;
    return cols;
}

}  // namespace

frmRacialRelations::frmRacialRelations(RaceAccess access, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmRacialRelations>()),
      access_(access.wasMade() ? access : currentAccess()) {
    // Every race's view of every other: it goes when the access it was opened with ends.
    closeWhenAccessEnds(this, [this] { return access_; });
    ui_->setupUi(this);
    setObjectName(win::frmRacialRelations);
    setAttribute(Qt::WA_DeleteOnClose);

    races_ = new TableModel<rr::ViewingRace>({{"Race", 0, [](const rr::ViewingRace& r) { return q(r.title); }}},
                                             [](const rr::ViewingRace& r) { return long{r.raceID.value()}; }, this);
    showModel(ui_->lstRace, races_);
    ui_->lstRace->horizontalHeader()->hide();
    ui_->lstRace->horizontalHeader()->setStretchLastSection(true);
    ui_->lstRace->verticalHeader()->hide();
    ui_->lstRace->verticalHeader()->setDefaultSectionSize(ui_->lstRace->fontMetrics().height() + 4);

    grid_ = new TableModel<rr::RaceStatLine>(statColumns(), [](const rr::RaceStatLine& l) { return long{l.viewedRaceID.value()}; }, this);
    showModel(ui_->grdRaceStats, grid_);
    ui_->grdRaceStats->verticalHeader()->hide();
    grid_->setRows({rr::RaceStatLine{}});  // the header and one empty row until a race is chosen

    // Entries count as chosen when selected: the current entry a list takes with the focus is not.
    connect(ui_->lstRace->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { lstRace_Click(); });
    connect(ui_->lstRace, &QTableView::clicked, this, [this] { lstRace_Click(); });
    connect(ui_->grdRaceStats->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { grdRaceStats_Click(); });
    connect(ui_->grdRaceStats, &QTableView::clicked, this, [this] { grdRaceStats_Click(); });
    connect(ui_->txtName, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    connect(ui_->cboRT, &QComboBox::activated, this, [this] { edited_ = true; });
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // Races renamed or removed elsewhere show at once; the list itself is read once per opening.
    onRecordsChanged(this, {"RacialRelations", "Race"}, [this](const Changes&) {
        if (const RaceId race = selectedRace()) DisplayRaceStats(race);
    });
    installHotKeys(this);

    PopulateRelationsTypes();
    // The referee's: every race's views of the others, made where missing. Quietly refused to a player.
    rr::SetUpRelations setUp{access_};
    run(setUp);
    PopulateRaceList();
    SetupGrid();
    lstRace_Click();
    adjustSize();
    fitTitle(this);
    formLoad(this);
}

frmRacialRelations::~frmRacialRelations() = default;

void frmRacialRelations::PopulateRelationsTypes() {
    std::vector<rr::RelationType> types;
    runAction("PopulateRelationsTypes", [&] { types = rr::relationTypes(); });
    ui_->cboRT->clear();
    for (const auto& t : types) ui_->cboRT->addItem(q(t.description), t.id.value());
    ui_->cboRT->setCurrentIndex(-1);
}

void frmRacialRelations::PopulateRaceList() {
    bListBusy_ = true;
    std::vector<rr::ViewingRace> list;
    runAction("PopulateRaceList", [&] { list = rr::viewingRaces(); });
    nGridRows_ = static_cast<int>(list.size()) + 1;
    races_->setRows(std::move(list));
    bListBusy_ = false;
}

void frmRacialRelations::SetupGrid() {
    QHeaderView* h = ui_->grdRaceStats->horizontalHeader();
    ui_->grdRaceStats->setWordWrap(true);
    h->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
    h->setFixedHeight(2 * h->sizeHint().height());
}

RaceId frmRacialRelations::selectedRace() const {
    const auto ids = selectedIds(*ui_->lstRace->selectionModel());
    return ids.empty() ? RaceId() : RaceId(static_cast<int32_t>(ids.front()));
}

void frmRacialRelations::lstRace_Click() {
    if (bListBusy_) return;
    if (const RaceId race = selectedRace()) DisplayRaceStats(race);
}

void frmRacialRelations::DisplayRaceStats(RaceId viewingRaceID) {
    bGridBusy_ = true;
    ui_->grdRaceStats->setUpdatesEnabled(false);
    std::vector<rr::RaceStatLine> lines;
    runAction("DisplayRaceStats", [&] { lines = rr::DisplayRaceStats(viewingRaceID); });
    // One row per listed race: the views left out leave empty rows at the end.
    while (static_cast<int>(lines.size()) < nGridRows_ - 1) lines.push_back({});
    grid_->setRows(std::move(lines));
    if (viewingRaceID == nViewingRaceID_ && nViewedRaceID_)
        selectId(*ui_->grdRaceStats->selectionModel(), nViewedRaceID_.value());
    ui_->grdRaceStats->setUpdatesEnabled(true);
    bGridBusy_ = false;
}

void frmRacialRelations::grdRaceStats_Click() {
    if (bGridBusy_) return;
    const RaceId viewing = selectedRace();
    if (!viewing) return;
    const auto viewed = selectedIds(*ui_->grdRaceStats->selectionModel());
    if (viewed.empty()) return;
    nViewedRaceID_ = RaceId(static_cast<int32_t>(viewed.front()));
    nViewingRaceID_ = viewing;
    std::optional<rr::KnownView> view;
    runAction("grdRaceStats_Click", [&] { view = rr::knownView(nViewingRaceID_, nViewedRaceID_); });
    if (!view) return;  // an empty row: the frame keeps what it shows
    const int type = ui_->cboRT->findData(view->relationsID.value());
    if (type >= 0) ui_->cboRT->setCurrentIndex(type);
    ui_->txtName->setText(q(view->knownAs));
    edited_ = false;
}

bool frmRacialRelations::cmdSave_Click() {
    std::optional<RacialRelationshipId> type;
    if (ui_->cboRT->currentIndex() >= 0) type = RacialRelationshipId(ui_->cboRT->currentData().toInt());
    std::string name = s(ui_->txtName->text());
    keepNameLength(name, rr::kMaxKnownName, "race");
    rr::SaveKnownView save{access_, nViewingRaceID_, nViewedRaceID_, type, name};
    const bool saved = runShown(save);
    if (saved) edited_ = false;
    lstRace_Click();
    if (saved) confirmStored(this, QStringLiteral("Saved how the race is known"));
    return saved;
}

bool frmRacialRelations::askAboutEdits() {
    if (!edited_ || !nViewedRaceID_) return true;
    const Answer a = dialogs().yesNoCancel("Save the changes to this relationship?");
    if (a == Answer::Cancel) return false;
    if (a == Answer::No) return true;
    return cmdSave_Click();
}

void frmRacialRelations::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) ui_->lstRace->setFocus();  // the race list first, on opening
}

void frmRacialRelations::closeEvent(QCloseEvent* e) {
    if (!askAboutEdits()) {
        e->ignore();
        return;
    }
    formUnload(this);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
