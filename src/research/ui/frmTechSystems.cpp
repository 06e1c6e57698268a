#include "research/ui/frmTechSystems.h"

#include <QCloseEvent>
#include <QHeaderView>

#include "core/loggedon.h"
#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/ui/runcommand.h"
#include "reports/ui/reportrun.h"
#include "core/dialogs.h"
#include "core/ui/fillers.h"
#include "core/ui/inputfilter.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "research/ui/researchui.h"
#include "ui_frmTechSystems.h"
#include "core/ui/accesswatch.h"

namespace vt::ui {

namespace {

using research::TechListRow;
using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

}  // namespace

frmTechSystems::frmTechSystems(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmTechSystems>()) {
    ui_->setupUi(this);
    setObjectName(win::frmTechSystems);
    using researchui::px;
    constexpr auto bottomLeft = Qt::AlignLeft | Qt::AlignBottom;
    model_ = new TableModel<TechListRow>(
        {{"Name", px(2522), [](const TechListRow& r) { return q(r.name); }, {}, {}, Qt::AlignLeft | Qt::AlignTop},
         {"Code", px(800), [](const TechListRow& r) { return q(r.code); }, {}, {}, bottomLeft},
         {"TL", px(800), [](const TechListRow& r) { return q(r.level); }, {}, {}, bottomLeft},
         {"Cost", px(800), [](const TechListRow& r) { return q(r.cost); }, {}, {}, bottomLeft},
         {"Spaces", px(800), [](const TechListRow& r) { return q(r.spaces); }, {}, {}, bottomLeft},
         {"Military", px(850), [](const TechListRow& r) { return q(r.military); }, {}, {}, bottomLeft},
         {"Dev Cost", px(800), [](const TechListRow& r) { return q(r.developCost); }, {}, {}, bottomLeft}},
        [](const TechListRow& r) { return static_cast<long>(r.TechSystemID.value()); }, this);
    QTableView* g = ui_->grdTechSystem;
    showModel(g, model_);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);

    ui_->txtSingle->installEventFilter(this);
    ui_->txtMax->installEventFilter(this);
    blockTyped(this);
    connect(ui_->cboRace, &QComboBox::activated, this, [this] { chooseRace(); });
    connect(ui_->cmdSearch, &QPushButton::clicked, this, [this] { DisplayTechSystems(); });
    connect(ui_->cmdRemove, &QPushButton::clicked, this, [this] { remove(); });
    connect(ui_->cmdPrint, &QPushButton::clicked, this, [this] { print(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
    // Systems researched at the month's end, given or removed elsewhere: the race's list follows.
    onRecordsChanged(this, {"RaceTech"}, [this](const Changes&) { followChanges(); });
    PopulateRaceList();
}

// The list again for the race and options shown, quietly: boxes that do not read leave the
// grid as it is, for the next search to tell.
void frmTechSystems::followChanges() {
    if (!accepted_ || !raceID_) return;
    research::TechListing listing;
    const auto o = options();
    if (!runAction("DisplayTechSystems", [&] { listing = research::techSystemList(access_, raceID_, accepted_, o); })) return;
    if (listing.refusal != research::ListRefusal::None || !listing.message.empty()) return;
    model_->setRows(std::move(listing.rows));
}

frmTechSystems::~frmTechSystems() = default;

void frmTechSystems::PopulateRaceList() {
    std::vector<research::RaceEntry> races;
    runAction("PopulateRaceList", [&] { races = research::researchRaces(); });
    ui_->cboRace->clear();
    ui_->cboRace->addItem("No specific race", 0);
    for (const auto& r : races) ui_->cboRace->addItem(q(r.title), r.RaceID.value());
    const long def = loggedOnRace().value();
    ui_->cboRace->setCurrentIndex(def > 0 ? ui_->cboRace->findData(static_cast<int>(def)) : 0);
    if (ui_->cboRace->currentIndex() >= 0) chooseRace();
}

void frmTechSystems::chooseRace() {
    if (ui_->cboRace->currentIndex() < 0) return;
    ui_->txtTL->clear();
    accepted_ = false;
    raceID_ = RaceId(selectedItemData(ui_->cboRace));
    std::optional<research::RaceFacts> facts;
    bool allowed = false;
    runAction("cboRace", [&] {
        facts = research::raceFacts(raceID_);
        if (facts) {
            access_ = askRaceAccess(raceID_);
            allowed = access_.covers(raceID_);
        }
    });
    if (!facts) {
        raceID_ = RaceId();
        DisplayTechSystems();
        return;
    }
    if (!allowed) {
        model_->setRows({});
        dialogs().message(research::kRefusedTechnology);
        return;
    }
    accepted_ = true;
    ui_->txtTL->setText(QString::number(facts->TechLevel));
    DisplayTechSystems();
}

research::TechListOptions frmTechSystems::options() const {
    using O = research::TechListOptions;
    O o;
    o.kind = ui_->optMil->isChecked()      ? O::Kind::Military
             : ui_->optNonMil->isChecked() ? O::Kind::NonMilitary
             : ui_->optStand->isChecked()  ? O::Kind::StandAlone
                                           : O::Kind::All;
    o.level = ui_->optSingle->isChecked() ? O::Level::Single : ui_->optMax->isChecked() ? O::Level::Max : O::Level::All;
    o.single = s(ui_->txtSingle->text());
    o.max = s(ui_->txtMax->text());
    o.dorvess = ui_->chkDorvess->isChecked();
    o.alphabetical = ui_->optAlpha->isChecked();
    return o;
}

void frmTechSystems::DisplayTechSystems() {
    research::TechListing listing;
    const auto o = options();
    runAction("DisplayTechSystems", [&] { listing = research::techSystemList(access_, raceID_, accepted_, o); });
    if (!listing.message.empty()) dialogs().message(listing.message);
    switch (listing.refusal) {
        case research::ListRefusal::SingleBox: ui_->txtSingle->setFocus(); return;
        case research::ListRefusal::MaxBox: ui_->txtMax->setFocus(); return;
        case research::ListRefusal::Race: return;
        case research::ListRefusal::None: break;
    }
    model_->setRows(std::move(listing.rows));
    if (model_->rowCount() > 0) ui_->grdTechSystem->setCurrentIndex(model_->index(0, 0));
}

void frmTechSystems::remove() {
    const QModelIndex current = ui_->grdTechSystem->currentIndex();
    const TechSystemId tech(current.isValid() ? static_cast<int32_t>(model_->idAt(current.row())) : 0);
    const std::string name = current.isValid() ? model_->row(current.row()).name : std::string();
    research::RemoveKnownTech remove{access_, raceID_, tech, accepted_};
    if (!mayRun(remove) || !tech) return;
    if (!dialogs().yesNo(research::removeTechQuestion(name, s(ui_->cboRace->currentText())))) return;
    if (!runShown(remove) || !remove.removed) return;
    DisplayTechSystems();
    confirmStored(this, "Removed " + QString::fromStdString(name) + " from the tech systems " + ui_->cboRace->currentText() + " knows");
}

void frmTechSystems::print() {
    if (const auto refused = research::printRefusal(raceID_, accepted_)) {
        dialogs().message(*refused);
        return;
    }
    reports::ReportRun run;
    if (!runAction("cmdPrint", [&] { run = research::printKnownTech(access_, raceID_, accepted_); })) return;
    const auto result = reports::runReport(std::move(run));
    if (result.outcome == reports::RunOutcome::NoRace) ui_->cboRace->setFocus();
}

bool frmTechSystems::eventFilter(QObject* watched, QEvent* e) {
    // Clicking into a level box chooses its option.
    if (e->type() == QEvent::FocusIn) {
        if (watched == ui_->txtSingle) ui_->optSingle->setChecked(true);
        if (watched == ui_->txtMax) ui_->optMax->setChecked(true);
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace vt::ui
