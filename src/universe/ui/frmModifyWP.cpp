#include "universe/ui/frmModifyWP.h"

#include <QCloseEvent>
#include <QHeaderView>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/loggedon.h"
#include "core/numbers.h"
#include "core/access.h"
#include "core/ui/fillers.h"
#include "core/ui/accesswatch.h"
#include "core/ui/confirm.h"
#include "core/ui/runcommand.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmModifyWP.h"
#include "universe/links.h"

namespace vt::ui {

frmModifyWP::frmModifyWP(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmModifyWP>()) {
    ui_->setupUi(this);
    setObjectName(win::frmModifyWP);
    auto text = [](double v) { return QString::fromStdString(NumberText(v)); };
    using Col = Column<EditorWarpPoint>;
    auto numeric = [&](const char* header, double EditorWarpPoint::*field) {
        return Col{header, 0, [=](const EditorWarpPoint& w) { return text(w.*field); }, {},
                   [=](const EditorWarpPoint& w) { return QVariant(w.*field); }, Qt::AlignCenter};
    };
    points_ = new TableModel<EditorWarpPoint>(
        {Col{"Number", 0, [](const EditorWarpPoint& w) { return QString::number(w.number); }, {}, {}, Qt::AlignCenter},
         numeric("Type", &EditorWarpPoint::type),
         Col{"Capacity", 0, [=](const EditorWarpPoint& w) { return w.capacity ? text(*w.capacity) : QString(); }, {}, {},
             Qt::AlignCenter},
         numeric("Distance", &EditorWarpPoint::distance), numeric("Radian", &EditorWarpPoint::radian),
         Col{"Destination", 0, [](const EditorWarpPoint& w) { return QString::fromStdString(w.destination); }, {}, {},
             Qt::AlignCenter},
         Col{"Race Survey Status", 0, [](const EditorWarpPoint& w) { return QString::fromStdString(w.raceStatus); }, {},
             {}, Qt::AlignCenter}},
        [](const EditorWarpPoint& w) { return static_cast<long>(w.WarpPointID.value()); }, this);
    QTableView* grid = ui_->grdModifyWP;
    showModel(grid, points_);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(5, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(6, QHeaderView::ResizeToContents);

    runAction("Form_Load", [&] {
        const GameId gameID = currentGameId();
        for (const EditorChoice& c : editorSystems(gameID)) {
            ui_->cboStartSystem->addItem(QString::fromStdString(c.text), c.id);
            ui_->cboEndSystem->addItem(QString::fromStdString(c.text), c.id);
        }
        for (const EditorChoice& c : editorRaces(gameID)) ui_->cboRace->addItem(QString::fromStdString(c.text), c.id);
    });
    ui_->cboStartSystem->setCurrentIndex(ui_->cboStartSystem->count() > 0 ? 0 : -1);
    ui_->cboEndSystem->setCurrentIndex(-1);
    ui_->cboRace->setCurrentIndex(ui_->cboRace->findData(loggedOnRace().value()));
    showChoice();

    connect(ui_->cboStartSystem, &QComboBox::activated, this, [this] { showChoice(); });
    connect(ui_->cboRace, &QComboBox::activated, this, [this] { showChoice(); });
    connect(ui_->cboEndSystem, &QComboBox::activated, this, [this] { fillEndWP(); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { takeCurrent(); });

    connect(ui_->cmdAdd, &QPushButton::clicked, this, [this] {
        if (!entryMode()) {
            setEntryMode(true);
            return;
        }
        const WPEntryRead e = readNewWPEntry(entry());
        if (!e.place) return refuseEntry(e);
        AddWarpPoint add{{}, SystemId(startSystem()), *e.place};
        if (!perform(add, {}, kNewWPPositionTaken)) return;
        confirmStored(this, "Added a warp point to " + ui_->cboStartSystem->currentText());
        setEntryMode(false);
        displayWarpPoints();
    });
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] {
        const WPEntryRead e = readChangedWPEntry(entry());
        if (!e.place) return refuseEntry(e);
        ChangeWarpPoint change{{}, selectedWP_, *e.place};
        if (perform(change, {}, kChangedWPPositionTaken)) stored("Saved warp point " + selectedPoint());
    });
    connect(ui_->cmdDelete, &QPushButton::clicked, this, [this] {
        DeleteWarpPoint del{{}, selectedWP_};
        if (perform(del, {kDeleteWPQuestion})) stored("Deleted warp point " + selectedPoint(), false, true);
    });
    connect(ui_->cmdLink, &QPushButton::clicked, this, [this] {
        LinkWarpPoints link{{}, selectedWP_, WarpPointId(selectedItemData(ui_->cboEndWP))};
        const QString done =
            "Linked warp point " + selectedPoint() + " to " + ui_->cboEndSystem->currentText() + " " + ui_->cboEndWP->currentText();
        if (perform(link, {kLinkWPQuestion})) stored(done, false, true);
    });
    connect(ui_->cmdBreak, &QPushButton::clicked, this, [this] {
        BreakWarpLink brk{{}, selectedWP_};
        if (perform(brk, {kBreakWPQuestion}) && brk.changed) stored("Broke the link of warp point " + selectedPoint(), false, true);
    });
    connect(ui_->cmdHide, &QPushButton::clicked, this, [this] {
        HideWarpLink hide{{}, race(), selectedWP_};
        if (perform(hide, {kHideWPQuestion}))
            stored("Hid the link of warp point " + selectedPoint() + " from " + ui_->cboRace->currentText(), false, true);
    });
    connect(ui_->cmdChart, &QPushButton::clicked, this, [this] {
        ChartWarpPoint chart{{}, race(), raceTitle(), SystemId(startSystem()), startName(), selectedWP_,
                             ui_->txtSelectedWP->text().toStdString()};
        if (!perform(chart, asked(chart))) return;
        showNotes(chart.notes);
        if (chart.changed) stored("Charted warp point " + selectedPoint() + " for " + ui_->cboRace->currentText(), true);
    });
    connect(ui_->cmdExplore, &QPushButton::clicked, this, [this] {
        ExploreWarpLink explore{{}, race(), raceTitle(), SystemId(startSystem()), startName(), selectedWP_,
                                 ui_->txtSelectedWP->text().toStdString()};
        if (!perform(explore, asked(explore))) return;
        showNotes(explore.notes);
        stored("Explored warp point " + selectedPoint() + " for " + ui_->cboRace->currentText(), true);
    });
    connect(ui_->cmdSystem, &QPushButton::clicked, this, [this] {
        TeachStartSystem teach{{}, race(), raceTitle(), SystemId(startSystem()), startName()};
        if (perform(teach, asked(teach))) stored(ui_->cboRace->currentText() + " knows " + ui_->cboStartSystem->currentText(), true);
    });
    connect(ui_->cmdRemove, &QPushButton::clicked, this, [this] {
        RemoveSystemKnowledge remove{{}, race(), raceTitle(), SystemId(startSystem())};
        if (perform(remove, asked(remove)))
            stored(ui_->cboRace->currentText() + " no longer knows " + ui_->cboStartSystem->currentText(), true);
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, [this] {
        if (entryMode())
            setEntryMode(false);
        else
            close();
    });

    HotKeyOptions keys;
    keys.openArgs = [this] {
        OpenArgs a;
        a.systemID = SystemId(startSystem());
        return a;
    };
    installHotKeys(this, keys);
    formLoad(this);
    // It shows the race it was opened for as the log-on stood: it closes when that access ends.
    closeWhenAccessEnds(this, [held = currentAccess()] { return held; });
}

frmModifyWP::~frmModifyWP() = default;

QString frmModifyWP::selectedPoint() const { return ui_->txtSelectedWP->text() + " of " + ui_->cboStartSystem->currentText(); }
int32_t frmModifyWP::startSystem() const { return selectedItemData(ui_->cboStartSystem); }
RaceId frmModifyWP::race() const { return RaceId(selectedItemData(ui_->cboRace)); }
std::string frmModifyWP::raceTitle() const { return ui_->cboRace->currentText().toStdString(); }
// The name a race taught the starting system records: the list's "System N", not the name box,
// which reads "Unknown System" for a race that does not know it.
std::string frmModifyWP::startName() const { return ui_->cboStartSystem->currentText().toStdString(); }

WPEntry frmModifyWP::entry() const {
    return {ui_->txtType->text().toStdString(), ui_->txtDist->text().toStdString(), ui_->txtRad->text().toStdString()};
}

void frmModifyWP::refuseEntry(const WPEntryRead& e) {
    dialogs().message(e.refusal);
    focusOn(static_cast<int>(e.focus));
}

bool frmModifyWP::referee() {
    if (referee_.live()) return true;
    referee_ = askSpaceMasterAccess();
    if (referee_) return true;
    dialogs().message(kLinkEditorRefereeOnly);
    return false;
}

template <class C>
std::vector<std::string> frmModifyWP::asked(const C& cmd) {
    std::vector<std::string> q;
    runAction(C::command, [&] {
        if constexpr (requires { cmd.questions(); }) q = cmd.questions();
        else q = {cmd.question()};
    });
    return q;
}

template <class C>
bool frmModifyWP::perform(C& cmd, const std::vector<std::string>& questions, const char* distanceRefusal) {
    // What the rows refuse comes first, then the questions, then the Space Master password (as
    // the editor always asked it: last, and once per showing).
    CommandRefusal refusal;
    if (!runAction(C::command, [&] { refusal = cmd.check(); })) return false;
    if (refusal) {
        dialogs().message(*refusal);
        if (distanceRefusal && *refusal == distanceRefusal) focusOn(static_cast<int>(WPField::Distance));
        return false;
    }
    for (const std::string& q : questions)
        if (!dialogs().yesNo(q)) return false;
    if (!referee()) return false;
    cmd.access = referee_;
    return runShown(cmd);
}

void frmModifyWP::showNotes(const std::vector<std::string>& notes) {
    for (const std::string& n : notes) dialogs().message(n);
}

void frmModifyWP::stored(const QString& text, bool refreshRace, bool refreshEnd) {
    confirmStored(this, text);
    if (refreshRace)
        showChoice();
    else
        displayWarpPoints();
    if (refreshEnd) fillEndWP();
}

void frmModifyWP::showChoice() {
    QString name;
    if (startSystem() == 0)
        name = "No system selected";
    else if (!race())
        name = "No race selected";
    else
        runAction("ShowRaceSystemName", [&] { name = QString::fromStdString(raceSystemName(race(), SystemId(startSystem()))); });
    ui_->txtRaceSysName->setText(name);
    displayWarpPoints();
}

void frmModifyWP::displayWarpPoints() {
    QItemSelectionModel* selection = ui_->grdModifyWP->selectionModel();
    const QSignalBlocker block(selection);
    selectedWP_ = {};
    ui_->txtSelectedWP->clear();
    EditorGrid grid;
    const int32_t sys = startSystem();
    if (sys != 0) runAction("DisplayWarpPoints", [&] { grid = editorWarpPoints(currentGameId(), SystemId(sys), race()); });
    showNotes(grid.messages);
    points_->setRows(std::move(grid.points));
    if (points_->rowCount() > 0) {
        selectId(*selection, points_->idAt(0));
        takeCurrent();
    }
}

void frmModifyWP::takeCurrent() {
    const auto id = currentId(*ui_->grdModifyWP->selectionModel());
    const EditorWarpPoint* w = id ? points_->find(*id) : nullptr;
    if (!w) return;
    selectedWP_ = w->WarpPointID;
    ui_->txtSelectedWP->setText(QString::number(w->number));
    ui_->txtType->setText(QString::fromStdString(NumberText(w->type)));
    ui_->txtDist->setText(QString::fromStdString(NumberText(w->distance)));
    ui_->txtRad->setText(QString::fromStdString(NumberText(w->radian)));
}

void frmModifyWP::fillEndWP() {
    ui_->cboEndWP->clear();
    const int32_t sys = selectedItemData(ui_->cboEndSystem);
    if (sys == 0) return;
    runAction("cboEndSystem_Click", [&] {
        for (const EditorChoice& c : freeWarpPoints(SystemId(sys))) ui_->cboEndWP->addItem(QString::fromStdString(c.text), c.id);
    });
    ui_->cboEndWP->setCurrentIndex(-1);
}

bool frmModifyWP::entryMode() const { return ui_->cmdAdd->text() != "&New WP"; }

void frmModifyWP::setEntryMode(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->txtSelectedWP, ui_->cboEndSystem, ui_->cboEndWP, ui_->cmdSystem,
                                                     ui_->cmdSave, ui_->cmdChart, ui_->cmdExplore, ui_->cmdLink,
                                                     ui_->cmdBreak})
        w->setEnabled(!on);
    ui_->cmdAdd->setText(on ? "&Save WP" : "&New WP");
    ui_->cmdClose->setText(on ? "&Cancel" : "&Close");
}

void frmModifyWP::focusOn(int field) {
    switch (static_cast<WPField>(field)) {
        case WPField::Type: ui_->txtType->setFocus(); break;
        case WPField::Distance: ui_->txtDist->setFocus(); break;
        case WPField::Radian: ui_->txtRad->setFocus(); break;
        case WPField::None: break;
    }
}

void frmModifyWP::closeEvent(QCloseEvent* e) {
    referee_ = {};  // the next showing asks again
    formUnload(this);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
