#include "universe/ui/frmModifyWP.h"

#include <QCloseEvent>
#include <QHeaderView>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "ui_frmModifyWP.h"
#include "universe/links.h"

namespace vt::ui {

namespace {

Variant id(int32_t v) { return Variant(static_cast<long>(v)); }
QString num(const Variant& v) { return QString::fromStdString(NumberText(v.toDoubleOr(0))); }

}  // namespace

frmModifyWP::frmModifyWP(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmModifyWP>()) {
    ui_->setupUi(this);
    setObjectName("frmModifyWP");
    windowValues().bLinkEditorCleared = false;
    QTableWidget* grid = ui_->grdModifyWP;
    grid->setColumnCount(7);
    grid->setHorizontalHeaderLabels({"Number", "Type", "Capacity", "Distance", "Radian", "Destination", "Race Survey Status"});
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(5, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(6, QHeaderView::ResizeToContents);

    runAction("Form_Load", [&] {
        Database& db = dbVeltrane();
        const long gameID = static_cast<long>(game().nGameID);
        auto rs = db.openRecordset("select SystemID, SystemNumber from System where GameID = ? order by SystemNumber",
                                   {Variant(gameID)}, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const QString text = "System " + num(rs["SystemNumber"]);
            ui_->cboStartSystem->addItem(text, rs["SystemID"].toLong());
            ui_->cboEndSystem->addItem(text, rs["SystemID"].toLong());
        }
        auto races = db.openRecordset("select RaceID, RaceTitle from Race where GameID = ? and \"Default\" = 0 order by "
                                      "RaceTitle",
                                      {Variant(gameID)}, RecordsetType::Snapshot);
        for (; !races.eof(); races.moveNext())
            ui_->cboRace->addItem(QString::fromStdString(races["RaceTitle"].toTextOr("")), races["RaceID"].toLong());
    });
    ui_->cboStartSystem->setCurrentIndex(ui_->cboStartSystem->count() > 0 ? 0 : -1);
    ui_->cboEndSystem->setCurrentIndex(-1);
    ui_->cboRace->setCurrentIndex(ui_->cboRace->findData(static_cast<int>(logon().nDefaultRaceID)));
    showChoice();

    connect(ui_->cboStartSystem, &QComboBox::activated, this, [this] { showChoice(); });
    connect(ui_->cboRace, &QComboBox::activated, this, [this] { showChoice(); });
    connect(ui_->cboEndSystem, &QComboBox::activated, this, [this] { fillEndWP(); });
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) { takeRow(row); });

    connect(ui_->cmdAdd, &QPushButton::clicked, this, [this] {
        if (!entryMode()) {
            setEntryMode(true);
            return;
        }
        const int32_t sys = startSystem();
        const WPEntry e{ui_->txtType->text().toStdString(), ui_->txtDist->text().toStdString(),
                        ui_->txtRad->text().toStdString()};
        LinkResult r;
        if (sys == 0) {
            dialogs().message("Please select a system");
            return;
        }
        runAction("cmdAdd_Click", [&] { r = AddWarpPoint(sys, e); });
        focusOn(static_cast<int>(r.focus));
        if (r.done) {
            setEntryMode(false);
            displayWarpPoints();
        }
    });
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] {
        const WPEntry e{ui_->txtType->text().toStdString(), ui_->txtDist->text().toStdString(),
                        ui_->txtRad->text().toStdString()};
        act("cmdSave_Click", [&, wp = selectedWP_] { return ChangeWarpPoint(wp, e); });
    });
    connect(ui_->cmdDelete, &QPushButton::clicked, this,
            [this] { act("cmdDelete_Click", [wp = selectedWP_] { return DeleteWarpPoint(wp); }, false, true); });
    connect(ui_->cmdLink, &QPushButton::clicked, this, [this] {
        const int32_t exit = selectedItemData(ui_->cboEndWP);
        act("cmdLink_Click", [wp = selectedWP_, exit] { return LinkWarpPoints(wp, exit); }, false, true);
    });
    connect(ui_->cmdBreak, &QPushButton::clicked, this,
            [this] { act("cmdBreak_Click", [wp = selectedWP_] { return BreakWarpLink(wp); }, false, true); });
    connect(ui_->cmdHide, &QPushButton::clicked, this, [this] {
        act("cmdHide_Click", [this, wp = selectedWP_] { return HideWarpLink(race(), raceTitle(), wp); }, false, true);
    });
    connect(ui_->cmdChart, &QPushButton::clicked, this, [this] {
        const std::string row = ui_->txtSelectedWP->text().toStdString();
        act("cmdChart_Click", [&, wp = selectedWP_] {
            return ChartWarpPoint(race(), raceTitle(), startSystem(), startName(), wp, row);
        }, true);
    });
    connect(ui_->cmdExplore, &QPushButton::clicked, this, [this] {
        const std::string row = ui_->txtSelectedWP->text().toStdString();
        act("cmdExplore_Click", [&, wp = selectedWP_] {
            return ExploreWarpPoint(race(), raceTitle(), startSystem(), startName(), wp, row);
        }, true);
    });
    connect(ui_->cmdSystem, &QPushButton::clicked, this, [this] {
        act("cmdSystem_Click", [this] { return TeachStartSystem(race(), raceTitle(), startSystem(), startName()); }, true);
    });
    connect(ui_->cmdRemove, &QPushButton::clicked, this, [this] {
        act("cmdRemove_Click", [this] { return RemoveSystemKnowledge(race(), raceTitle(), startSystem()); }, true);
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
        a.systemID = startSystem();
        return a;
    };
    installHotKeys(this, keys);
    formLoad(this);
}

frmModifyWP::~frmModifyWP() = default;

int32_t frmModifyWP::startSystem() const { return selectedItemData(ui_->cboStartSystem); }
int32_t frmModifyWP::race() const { return selectedItemData(ui_->cboRace); }
std::string frmModifyWP::raceTitle() const { return ui_->cboRace->currentText().toStdString(); }
std::string frmModifyWP::startName() const { return ui_->txtRaceSysName->text().toStdString(); }

template <class F>
void frmModifyWP::act(const char* procedure, F body, bool refreshRace, bool refreshEnd) {
    LinkResult r;
    runAction(procedure, [&] { r = body(); });
    focusOn(static_cast<int>(r.focus));
    if (!r.done) return;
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
    else if (race() == 0)
        name = "No race selected";
    else
        runAction("ShowRaceSystemName", [&] {
            Variant n = dbVeltrane().scalar("select Name from RaceSysSurvey where RaceID = ? and SystemID = ?",
                                            {id(race()), id(startSystem())});
            name = n.isEmpty() || n.isNull() ? QString("Unknown System") : QString::fromStdString(n.toText());
        });
    ui_->txtRaceSysName->setText(name);
    displayWarpPoints();
}

void frmModifyWP::displayWarpPoints() {
    QTableWidget* grid = ui_->grdModifyWP;
    const QSignalBlocker block(grid);
    grid->setRowCount(0);
    selectedWP_ = 0;
    ui_->txtSelectedWP->clear();
    const int32_t sys = startSystem();
    if (sys == 0) return;
    std::vector<QStringList> rows;
    std::vector<int32_t> ids;
    runAction("DisplayWarpPoints", [&] {
        // Every warp point of the system is listed; the far end is looked up within the game only.
        auto rs = dbVeltrane().openRecordset(
            "select w.WarpPointID, w.WarpPointType, t.Capacity, w.Distance, w.Radian, w.WPLink, s.SystemNumber "
            "from WarpPoint w left join WarpPointType t on t.WarpPointType = w.WarpPointType "
            "left join WarpPoint d on d.WarpPointID = w.WPLink "
            "left join System s on s.SystemID = d.SystemID and s.GameID = ? "
            "where w.SystemID = ? order by w.Distance, w.WarpPointID",
            {Variant(static_cast<long>(game().nGameID)), id(sys)}, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const int32_t wp = rs["WarpPointID"].toLong();
            QString dest;
            if (rs["WPLink"].toLongOr(0) == 0)
                dest = "No Existing Link";
            else if (rs["SystemNumber"].isNull())
                dialogs().message("ERROR: Warp point link contains wrong ID");
            else
                dest = "System " + num(rs["SystemNumber"]);
            rows.push_back({QString::number(rows.size() + 1), num(rs["WarpPointType"]),
                            rs["Capacity"].isNull() ? QString() : num(rs["Capacity"]), num(rs["Distance"]),
                            num(rs["Radian"]), dest, QString::fromStdString(RaceWPStatus(race(), wp))});
            ids.push_back(wp);
        }
        if (rows.empty()) dialogs().message("No warp point records for this system");
    });
    grid->setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            item->setTextAlignment(Qt::AlignCenter);
            if (c == 0) item->setData(Qt::UserRole, ids[r]);
            grid->setItem(static_cast<int>(r), c, item);
        }
    if (!rows.empty()) {
        grid->setCurrentCell(0, 0);
        takeRow(0);
    }
}

void frmModifyWP::takeRow(int row) {
    QTableWidget* grid = ui_->grdModifyWP;
    if (row < 0 || row >= grid->rowCount() || !grid->item(row, 0)) return;
    ui_->txtSelectedWP->setText(grid->item(row, 0)->text());
    selectedWP_ = grid->item(row, 0)->data(Qt::UserRole).toInt();
    ui_->txtType->setText(grid->item(row, 1)->text());
    ui_->txtDist->setText(grid->item(row, 3)->text());
    ui_->txtRad->setText(grid->item(row, 4)->text());
}

void frmModifyWP::fillEndWP() {
    ui_->cboEndWP->clear();
    const int32_t sys = selectedItemData(ui_->cboEndSystem);
    if (sys == 0) return;
    runAction("cboEndSystem_Click", [&] {
        auto rs = dbVeltrane().openRecordset("select WarpPointID, WarpPointType, Distance, Radian from WarpPoint where "
                                             "SystemID = ? and WPLink = 0 order by WarpPointID",
                                             {id(sys)}, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            ui_->cboEndWP->addItem("Type " + num(rs["WarpPointType"]) + ", Dist " + num(rs["Distance"]) + ", Rad " +
                                       num(rs["Radian"]),
                                   rs["WarpPointID"].toLong());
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
    windowValues().bLinkEditorCleared = false;
    formUnload(this);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
