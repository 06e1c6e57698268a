#include "combat/ui/battlewindow.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolButton>

#include "combat/calcinput.h"
#include "combat/ui/massminewindow.h"
#include "combat/ui/resolverwindow.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/lookups.h"
#include "core/ui/runcommand.h"
#include "core/session.h"
#include "core/ui/accesswatch.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ordnance/ui/schemecolours.h"
#include "tactical/ui/frmBattleMap.h"
#include "ordnance/colours.h"
#include "ui_frmBattle.h"
#include "ui_frmSelect.h"
#include "ui_frmShowMineDamage.h"

namespace vt::ui {

using combat::BattleShipRow;
using combat::Side;

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
QColor bgr(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

constexpr int twips(int t) { return t / kTwipsPerPixel; }

std::vector<Column<BattleShipRow>> battleColumns() {
    const auto col = [](const char* h, int w, std::string BattleShipRow::*m, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        return Column<BattleShipRow>{h, twips(w), [m](const BattleShipRow& r) { return QString::fromStdString(r.*m).replace("\r\n", "\n"); },
                                     {}, {}, a};
    };
    return {col("DG Name", 1000, &BattleShipRow::dg),          col("Class Name", 1600, &BattleShipRow::className),
            col("Ship Name", 1600, &BattleShipRow::shipName),  col("Grade", 1000, &BattleShipRow::grade),
            col("Control Sheet", 8600, &BattleShipRow::sheet), col("Fired", 800, &BattleShipRow::fired, Qt::AlignCenter),
            col("Magazine Loadout", 5000, &BattleShipRow::magazine), col("XO Loadout", 2800, &BattleShipRow::xo),
            col("EDM Expiry", 1300, &BattleShipRow::edm)};
}

// Widens a missile box to show its longest name whole, up to a width that still leaves the
// window within a small screen (a longer name is cut rather than widening the window).
constexpr int kLongestMissileName = 260;
void showLongestChoice(QComboBox* c) {
    int widest = 0;
    for (int i = 0; i < c->count(); ++i) widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.frame = c->hasFrame();
    const QSize text(std::min(widest, kLongestMissileName) + 4, c->fontMetrics().height());
    c->setMinimumWidth(c->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, c).width());
}

// The report window of the IDEW fire, shown modally.
void showDamageReport(const std::string& text) {
    QDialog d;
    Ui::frmShowMineDamage form;
    form.setupUi(&d);
    d.setObjectName(win::frmShowMineDamage);
    form.txtDesc->setPlainText(qs(text).replace("\r\n", "\n"));
    QObject::connect(form.cmdClose, &QPushButton::clicked, &d, &QDialog::accept);
    d.exec();
}

}  // namespace

// The fleet grid's model: selected ships are painted in the selection colours.
class BattleGridModel : public TableModel<BattleShipRow> {
public:
    explicit BattleGridModel(QObject* parent)
        : TableModel(battleColumns(), [](const BattleShipRow& r) { return static_cast<long>(r.shipID.value()); }, parent) {}
    const combat::ShipSelection* selection = nullptr;
    QVariant data(const QModelIndex& index, int role) const override {
        if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && index.isValid() && selection &&
            selection->contains(ShipId(static_cast<int32_t>(idAt(index.row())))))
            return role == Qt::BackgroundRole ? bgr(0x800000) : bgr(0xFFFFFF);
        return TableModel::data(index, role);
    }
    void repaint() { emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); }
};

frmBattle::frmBattle(const OpenArgs& args, QWidget* parent)
    : QMainWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmBattle>()) {
    ui_->setupUi(this);
    setObjectName(win::frmBattle);
    setAttribute(Qt::WA_DeleteOnClose);
    statusBar();  // made now, so the window's size does not change when a note first shows
    QApplication::setOverrideCursor(Qt::WaitCursor);

    QTableView* grids[] = {ui_->grdFleet1, ui_->grdFleet2};
    for (int s = 0; s < 2; ++s) {
        auto& side = sides_[s];
        side.grid = grids[s];
        side.model = new BattleGridModel(this);
        side.model->selection = &side.selection;
        showModel(side.grid, side.model, false);
        side.grid->setSelectionMode(QAbstractItemView::NoSelection);
        side.grid->verticalHeader()->hide();
        side.grid->setWordWrap(true);
        side.grid->setMinimumHeight(60);  // the grids give way first on a small screen
        connect(side.grid, &QTableView::pressed, this, [this, s](const QModelIndex& i) {
            const auto mods = QGuiApplication::keyboardModifiers();
            clickShip(Side(s), ShipId(static_cast<int32_t>(sides_[s].model->idAt(i.row()))), mods & Qt::ControlModifier,
                      mods & Qt::AltModifier);
        });
        connect(side.grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, s](const QModelIndex& now, const QModelIndex&) {
                    // The mouse has its own handling; this is the keyboard moving through the rows.
                    if (!now.isValid() || QGuiApplication::mouseButtons() != Qt::NoButton) return;
                    clickShip(Side(s), ShipId(static_cast<int32_t>(sides_[s].model->idAt(now.row()))), false, false);
                });
        connect(side.grid, &QTableView::doubleClicked, this, [this, s](const QModelIndex& i) {
            OpenArgs a;
            a.shipID = ShipId(static_cast<int32_t>(sides_[s].model->idAt(i.row())));
            openWindow(win::frmShip, a);
        });
    }

    // Combos and lists.
    std::vector<combat::Entry> races, one, two, idews;
    runAction("Form_Load", [&] {
        races = combat::battleRaceList();
        one = combat::missileTypes(1);
        two = combat::missileTypes(2);
        idews = combat::idewTypes();
        scheme_ = ordnance::readScheme(ordnance::SchemeOf::Battle);
        logReader_ = currentAccess();
        ui_->txtCombatLog->setPlainText(qs(combat::combatLog(logReader_)).replace("\r\n", "\n"));
    });
    const auto fill = [](QComboBox* c, const std::vector<combat::Entry>& entries, bool chooseFirst) {
        c->clear();
        for (const auto& e : entries) c->addItem(qs(e.text), e.id);
        c->setCurrentIndex(chooseFirst && c->count() ? 0 : -1);
    };
    fill(ui_->cboRace1, races, false);
    fill(ui_->cboRace2, races, false);
    fill(ui_->cboSM_0, one, true);
    fill(ui_->cboSM_1, one, true);
    fill(ui_->cboCM_0, two, true);
    fill(ui_->cboCM_1, two, true);
    fill(ui_->cboIDEW, idews, true);
    // Long weapon and fleet names must not widen the window past a small screen.
    for (QComboBox* c : findChildren<QComboBox*>()) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(10);
    }
    for (QComboBox* c : {ui_->cboSM_0, ui_->cboSM_1, ui_->cboCM_0, ui_->cboCM_1}) showLongestChoice(c);

    connectCommands();

    // The sides: the handed-over fleet for the default race, else those of the last "Close".
    applyScheme();
    restoreSides(args);

    onRecordsChanged(this, {"Ship", "ShipWeapon", "ShipXO", "DamagedComponent", "Datagroups", "Fleet"}, [this](const Changes&) {
        refillAll();
        showAmmo();
    });
    onRecordsChanged(this, {"Game", "RaceCombatLog"}, [this](const Changes&) { showLog(); });
    // A fleet made, renamed or combined away elsewhere shows in side one's list at once; a fleet
    // that moved takes the battle's system with it, or leaves it.
    onRecordsChanged(this, {"Fleet"}, [this](const Changes&) {
        if (closing_) return;
        relistSide(combat::kFleetOne);
        relistSide(combat::kFleetTwo);
    });
    // A side opened under an access that has ended (Space Master mode off, another race logged on)
    // takes the window with it.
    closeWhenAccessEnds(this, [this] {
        if (logReader_.wasMade() && !logReader_.live()) return logReader_;  // its log is no one's to read now
        for (const SideState& side : sides_)
            if (side.access.wasMade() && !side.access.live()) return side.access;
        return sides_[0].access.wasMade() ? sides_[0].access : sides_[1].access;
    });
    installHotKeys(this);
    formLoad(this);
    QApplication::restoreOverrideCursor();
}

frmBattle::~frmBattle() = default;

void frmBattle::connectCommands() {
    connect(ui_->cboRace1, qOverload<int>(&QComboBox::activated), this, [this] { chooseRace(combat::kFleetOne); });
    connect(ui_->cboRace2, qOverload<int>(&QComboBox::activated), this, [this] { chooseRace(combat::kFleetTwo); });
    connect(ui_->cboFleet1, qOverload<int>(&QComboBox::activated), this, [this] { chooseFleet(combat::kFleetOne); });
    connect(ui_->cboFleet2, qOverload<int>(&QComboBox::activated), this, [this] { chooseFleet(combat::kFleetTwo); });

    connect(ui_->UpDown1Down, &QToolButton::clicked, this, [this] {
        turn_ = std::max(1, turn_ - 1);
        ui_->txtTurn->setText(QString::number(turn_));
        writeLog(combat::turnHeading(turn_), true);
    });
    connect(ui_->UpDown1Up, &QToolButton::clicked, this, [this] {
        ++turn_;
        ui_->txtTurn->setText(QString::number(turn_));
    });
    connect(ui_->txtRange, &QLineEdit::editingFinished, this, [this] {
        // Bands 31 and 41 stand for 31-40 and 41-60.
        const double v = LeadingNumber(ui_->txtRange->text().toStdString());
        if (v > 31 && v < 40) ui_->txtRange->setText("31");
        const double again = LeadingNumber(ui_->txtRange->text().toStdString());
        if (again > 41 && again < 60) ui_->txtRange->setText("41");
    });

    // The ammunition frame.
    const auto choose = [this](QComboBox* box, int launcherType, bool wholeClass) {
        if (box->currentIndex() < 0 || !ammoShipID_) return;
        combat::ChooseAmmo cmd{sides_[ammoSide_].access, ammoShipID_, launcherType, WeaponId(box->currentData().toInt()), wholeClass};
        runShown(cmd);
    };
    connect(ui_->cbo1SP, qOverload<int>(&QComboBox::activated), this, [this, choose] { choose(ui_->cbo1SP, 1, false); });
    connect(ui_->cbo2SP, qOverload<int>(&QComboBox::activated), this, [this, choose] { choose(ui_->cbo2SP, 2, false); });
    connect(ui_->All1, &QPushButton::clicked, this, [this, choose] { choose(ui_->cbo1SP, 1, true); });
    connect(ui_->All2, &QPushButton::clicked, this, [this, choose] { choose(ui_->cbo2SP, 2, true); });

    // The buttons.
    connect(ui_->cmdFire, &QPushButton::clicked, this, &frmBattle::setupFire);
    connect(ui_->cmdActivate, &QPushButton::clicked, this, &frmBattle::activate);
    connect(ui_->cmdSetFired, &QPushButton::clicked, this, [this] { setFired(false); });
    connect(ui_->cmdSetFiredAmmo, &QPushButton::clicked, this, [this] { setFired(true); });
    connect(ui_->cmdAmmo, &QPushButton::clicked, this, [this] { openForFirst(win::frmAmmoTransfer, "ammo management"); });
    connect(ui_->cmdXO, &QPushButton::clicked, this, [this] { openForFirst(win::frmXO, "XO management"); });
    connect(ui_->cmdEDM, &QPushButton::clicked, this, &frmBattle::launchEDM);
    connect(ui_->cmdNextTurn, &QPushButton::clicked, this, &frmBattle::nextTurn);
    connect(ui_->cmdCombatLog, &QPushButton::clicked, this, [this] { ui_->fmCombatLog->setVisible(!ui_->fmCombatLog->isVisible()); });
    connect(ui_->cmdCRClear, &QPushButton::clicked, this, [this] {
        if (!dialogs().yesNo(combat::kClearLog)) return;
        writeLog(combat::turnHeading(turn_), false);
        showLog();
    });
    connect(ui_->cmdRefreshF1, &QPushButton::clicked, this, [this] { fillSide(combat::kFleetOne); });
    connect(ui_->cmdRefreshF2, &QPushButton::clicked, this, [this] { fillSide(combat::kFleetTwo); });
    connect(ui_->cmdTransit, &QPushButton::clicked, this, &frmBattle::simTransit);
    connect(ui_->cmdBurnout, &QPushButton::clicked, this, &frmBattle::burnout);
    connect(ui_->cmdMinefield, &QPushButton::clicked, this, &frmBattle::minefield);
    connect(ui_->cmdIDEW, &QPushButton::clicked, this, &frmBattle::idew);
    connect(ui_->cmdCancelIDEW, &QPushButton::clicked, this, [this] {
        ui_->fmIDEW->hide();
        ui_->cmdCancelIDEW->hide();
        ui_->cmdIDEW->setText("IDE&W");
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, [this] {
        combat::RememberedSides r;
        const auto data = [](QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); };
        r.race1 = data(ui_->cboRace1), r.fleet1 = data(ui_->cboFleet1);
        r.race2 = data(ui_->cboRace2), r.fleet2 = data(ui_->cboFleet2);
        runAction("cmdClose_Click", [&] { combat::rememberSides(r); });
        close();
    });
    connect(ui_->txtCombatLog, &QPlainTextEdit::modificationChanged, this, [this](bool changed) {
        if (changed) QMetaObject::invokeMethod(this, [this] { saveTypedLog(); }, Qt::QueuedConnection);
    });

    // The menus.
    const auto active = [this](Side s, bool on) {
        fleetMenu(s, [&](const RaceAccess& x, FleetId f) { combat::SetFleetActive c{x, f, on}; runShown(c); });
    };
    const auto fired = [this](Side s, bool now) {
        fleetMenu(s, [&](const RaceAccess& x, FleetId f) { combat::SetFleetFired c{x, f, now ? shownTurn() : 0}; runShown(c); });
    };
    connect(ui_->mnuAllF1Active, &QAction::triggered, this, [active] { active(combat::kFleetOne, true); });
    connect(ui_->mnuAllF2Active, &QAction::triggered, this, [active] { active(combat::kFleetTwo, true); });
    connect(ui_->mnuAllF1InActive, &QAction::triggered, this, [active] { active(combat::kFleetOne, false); });
    connect(ui_->mnuAllF2InActive, &QAction::triggered, this, [active] { active(combat::kFleetTwo, false); });
    connect(ui_->mnuF1Zero, &QAction::triggered, this, [fired] { fired(combat::kFleetOne, false); });
    connect(ui_->mnuF2Zero, &QAction::triggered, this, [fired] { fired(combat::kFleetTwo, false); });
    connect(ui_->mnuF1CurTurn, &QAction::triggered, this, [fired] { fired(combat::kFleetOne, true); });
    connect(ui_->mnuF2CurTurn, &QAction::triggered, this, [fired] { fired(combat::kFleetTwo, true); });
    connect(ui_->mnuCIC, &QAction::triggered, this, [this] {
        runAction("mnuCIC_Click", [&] { scheme_ = ordnance::toggleScheme(ordnance::SchemeOf::Battle, scheme_); });
        applyScheme();
    });
    connect(ui_->mnu1024, &QAction::triggered, this, [this] { applySize(0, true); });
    connect(ui_->mnu1280, &QAction::triggered, this, [this] { applySize(1, true); });
    connect(ui_->mnu1600, &QAction::triggered, this, [this] { applySize(2, true); });

    connect(ui_->txtTurn, &QLineEdit::textChanged, this, [this] { setResolverBattleTurn(shownTurn()); });
}

void frmBattle::restoreSides(const OpenArgs& args) {
    if (args.fleetID) {
        const int i = ui_->cboRace1->findData(logon().nDefaultRaceID.value());
        if (i >= 0) {
            ui_->cboRace1->setCurrentIndex(i);
            chooseRace(combat::kFleetOne);
            const int f = ui_->cboFleet1->findData(args.fleetID.value());
            ui_->cboFleet1->setCurrentIndex(f);
            if (f >= 0) {
                chooseFleet(combat::kFleetOne);
            } else {
                // Another race's fleet: the default race with no fleet chosen.
                sides_[0].fleetID = {};
                sides_[0].model->setRows({});
            }
        }
    } else {
        combat::RememberedSides r;
        int32_t size = -1;
        runAction("Form_Load", [&] {
            r = combat::readRememberedSides();
            size = combat::readWindowSize();
        });
        const std::pair<int32_t, int32_t> remembered[] = {{r.race1, r.fleet1}, {r.race2, r.fleet2}};
        QComboBox* raceBoxes[] = {ui_->cboRace1, ui_->cboRace2};
        QComboBox* fleetBoxes[] = {ui_->cboFleet1, ui_->cboFleet2};
        for (int s = 0; s < 2; ++s) {
            if (remembered[s].first <= 0) continue;
            const int i = raceBoxes[s]->findData(remembered[s].first);
            if (i < 0) continue;
            raceBoxes[s]->setCurrentIndex(i);
            chooseRace(Side(s));
            const int f = fleetBoxes[s]->findData(remembered[s].second);
            if (f >= 0 && fleetBoxes[s]->currentIndex() != f) {
                fleetBoxes[s]->setCurrentIndex(f);
                chooseFleet(Side(s));
            }
        }
        if (size >= 0 && size <= 2) applySize(size, false);
    }
}

void frmBattle::closeEvent(QCloseEvent* e) {
    saveTypedLog();
    closing_ = true;
    clearResolverTarget();
    setResolverBattleTurn(std::nullopt);
    formUnload(this);
    e->accept();
}

Side frmBattle::attacking() const { return ui_->optFleet1->isChecked() ? combat::kFleetOne : combat::kFleetTwo; }

int32_t frmBattle::shownTurn() const { return combat::whole(LeadingNumber(ui_->txtTurn->text().toStdString())); }

combat::ShipIds frmBattle::shipsOf(Side s) const {
    combat::ShipIds out;
    for (const auto& r : sides_[s].model->rows()) out.push_back(r.shipID);
    return out;
}

void frmBattle::chooseRace(Side s) {
    QComboBox* raceBox = s == combat::kFleetOne ? ui_->cboRace1 : ui_->cboRace2;
    QComboBox* fleetBox = s == combat::kFleetOne ? ui_->cboFleet1 : ui_->cboFleet2;
    if (raceBox->currentIndex() < 0) return;
    auto& side = sides_[s];
    const int32_t race = raceBox->currentData().toInt();
    RaceAccess opened;
    std::vector<combat::Entry> fleets;
    const SystemId in = s == combat::kFleetTwo ? battleSystem() : SystemId();
    runAction("cboRace_Click", [&] {
        opened = askRaceAccess(RaceId(race));
        if (opened.covers(RaceId(race))) fleets = combat::battleFleetList(opened, RaceId(race), in);
    });
    // The password window says a wrong password itself and closes only on a right one or a
    // cancel: a refusal here is a cancel, and telling it as a wrong password would be untrue.
    side.fromMap = false;
    fleetBox->clear();
    if (!opened.covers(RaceId(race))) {
        // A refused race shows nothing and leaves nothing selected to act on.
        side.raceID = {};
        side.access = {};
        clearSide(s);
        return;
    }
    side.raceID = RaceId(race);
    side.access = opened;
    adoptLogReader(opened);
    for (const auto& f : fleets) fleetBox->addItem(qs(f.text), f.id);
    if (fleetBox->count()) {
        fleetBox->setCurrentIndex(0);
        chooseFleet(s);
    } else if (s == combat::kFleetTwo) {
        clearSide(s);  // the fleet it showed may be of another system
    }
}

void frmBattle::chooseFleet(Side s) {
    QComboBox* fleetBox = s == combat::kFleetOne ? ui_->cboFleet1 : ui_->cboFleet2;
    if (fleetBox->currentIndex() < 0) return;
    sides_[s].fleetID = FleetId(fleetBox->currentData().toInt());
    sides_[s].fromMap = false;
    fillSide(s);
    if (s == combat::kFleetOne) relistSide(combat::kFleetTwo);
}

SystemId frmBattle::battleSystem() const {
    const SideState& one = sides_[combat::kFleetOne];
    if (one.fromMap || !one.fleetID) return {};
    SystemId in;
    runAction("cboFleet_Click", [&] { in = combat::fleetSystem(one.fleetID); });
    return in;
}

void frmBattle::relistSide(Side s) {
    SideState& side = sides_[s];
    if (side.fromMap || !side.raceID || !side.access.covers(side.raceID)) return;
    std::vector<combat::Entry> fleets;
    // Side one is offered all its race's fleets, side two those in the battle's system.
    const SystemId in = s == combat::kFleetTwo ? battleSystem() : SystemId();
    if (!runAction("cboFleet_Click", [&] { fleets = combat::battleFleetList(side.access, side.raceID, in); })) return;
    QComboBox* box = s == combat::kFleetOne ? ui_->cboFleet1 : ui_->cboFleet2;
    box->clear();
    for (const auto& f : fleets) box->addItem(qs(f.text), f.id);
    // The side keeps its fleet while that is listed; else the first one listed.
    if (const int kept = box->findData(side.fleetID.value()); side.fleetID && kept >= 0) {
        box->setCurrentIndex(kept);
        return;
    }
    if (box->count()) {
        box->setCurrentIndex(0);
        chooseFleet(s);
    } else {
        clearSide(s);
    }
}

void frmBattle::clearSide(Side s) {
    SideState& side = sides_[s];
    side.fleetID = {};
    side.leftOut = {};
    side.selection.clear();
    side.model->setRows({});
    showLeftOut();
}

void frmBattle::fillSide(Side s) {
    auto& side = sides_[s];
    if (!side.fromMap && !side.fleetID) return;
    const QFontMetrics metrics(font());
    const combat::TextWidth width = [&](const std::string& t) { return metrics.horizontalAdvance(qs(t)) * kTwipsPerPixel; };
    std::vector<BattleShipRow> rows;
    side.leftOut = {};
    runAction("PopulateShips", [&] {
        rows = side.fromMap ? combat::shipRows(side.access, side.mapShips, side.seen, width, &side.leftOut)
                            : combat::fleetRows(side.access, side.fleetID, width, &side.leftOut);
    });
    showLeftOut();
    combat::ShipIds order;
    for (const auto& r : rows) order.push_back(r.shipID);
    side.selection.keepOnly(order);
    std::vector<int> lines;
    for (const auto& r : rows) lines.push_back(r.lines);
    side.model->setRows(std::move(rows));
    const int base = std::max(twips(280), metrics.height() + 4);
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) side.grid->setRowHeight(r, base * lines[static_cast<size_t>(r)]);
    // The names and grades show whole on one line: a tall row would wrap them, a short one cut them.
    // The control sheet and loadouts keep their widths, which their lines were cut to.
    // Each fill starts again from the designed widths, so a shorter list narrows them back.
    for (int col : {0, 1, 2, 3}) side.grid->setColumnWidth(col, side.model->columnWidth(col));
    widenToCells(side.grid, {0, 1, 2, 3});
}

void frmBattle::showLeftOut() {
    QStringList notes;
    for (int s = 0; s < 2; ++s)
        if (const std::string n = combat::leftOutNote(Side(s), sides_[s].leftOut); !n.empty()) notes << qs(n);
    if (notes.isEmpty()) statusBar()->clearMessage();
    else statusBar()->showMessage(notes.join("; "));
}

void frmBattle::refillAll() {
    if (closing_) return;
    fillSide(combat::kFleetOne);
    fillSide(combat::kFleetTwo);
}

void frmBattle::paintSelection(Side s) { sides_[s].model->repaint(); }

void frmBattle::clickShip(Side s, ShipId shipID, bool ctrl, bool alt) {
    sides_[s].selection.click(shipID, shipsOf(s), ctrl, alt);
    paintSelection(s);
    enterShip(s, shipID);
}

void frmBattle::enterShip(Side s, ShipId shipID) {
    ammoShipID_ = shipID;
    ammoSide_ = s;
    showAmmo();
}

void frmBattle::showAmmo() {
    combat::AmmoChoices a;
    if (ammoShipID_) runAction("SelectMissile", [&] { a = combat::ammoChoices(sides_[ammoSide_].access, ammoShipID_); });
    const bool frame = a.hasMagazine && !ui_->fmIDEW->isVisible();
    const bool missiles = !frame && !ui_->fmIDEW->isVisible();
    // The frames share a row: what goes is hidden before what comes is shown, since all of them
    // at once would widen the window past a small screen (and it would not narrow again).
    if (!frame) ui_->fmCurrentShipAmmo->hide();
    if (!missiles) ui_->fmMissile1->hide(), ui_->fmMissile2->hide();
    ui_->fmCurrentShipAmmo->setVisible(frame);
    ui_->fmMissile1->setVisible(missiles);
    ui_->fmMissile2->setVisible(missiles);
    if (!a.hasMagazine) return;
    const auto fill = [](QComboBox* c, const std::vector<combat::Entry>& e, int chosen) {
        c->clear();
        for (const auto& x : e) c->addItem(qs(x.text), x.id);
        c->setCurrentIndex(chosen);
    };
    fill(ui_->cbo1SP, a.one, a.chosenOne);
    fill(ui_->cbo2SP, a.two, a.chosenTwo);
    showLongestChoice(ui_->cbo1SP);
    showLongestChoice(ui_->cbo2SP);
}

void frmBattle::showMapSides(const combat::ShipIds& sideOne, const combat::ShipIds& sideTwo, const RaceAccess& viewer,
                             const std::vector<tactical::SeenShip>& seen) {
    for (QWidget* w : {static_cast<QWidget*>(ui_->fmFleet1), static_cast<QWidget*>(ui_->fmFleet2),
                       static_cast<QWidget*>(ui_->fmRange), static_cast<QWidget*>(ui_->fmTurn)})
        w->hide();
    const combat::ShipIds* lists[] = {&sideOne, &sideTwo};
    for (int s = 0; s < 2; ++s) {
        sides_[s].fromMap = true;
        sides_[s].mapShips = *lists[s];
        sides_[s].seen = seen;
        sides_[s].raceID = {}, sides_[s].fleetID = {};
        sides_[s].access = s == 0 ? viewer : currentAccess();
        fillSide(Side(s));
    }
    adoptLogReader(viewer);
}

void frmBattle::setupFire() {
    const Side a = attacking();
    combat::FireInput in;
    in.attacking = a;
    in.targets = sides_[combat::otherSide(a)].selection.ids();
    in.targetAccess = sides_[combat::otherSide(a)].access;
    in.firers = sides_[a].selection.ids();
    in.rangeText = ui_->txtRange->text().toStdString();
    in.transit = {ui_->chkTransit_0->isChecked(), ui_->chkTransit_1->isChecked()};
    in.detune = {ui_->chkDetune_0->isChecked(), ui_->chkDetune_1->isChecked()};
    in.fireXO = ui_->optXOYes->isChecked();
    const auto data = [](QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); };
    in.defaultOneSpace = {data(ui_->cboSM_0), data(ui_->cboSM_1)};
    in.defaultTwoSpace = {data(ui_->cboCM_0), data(ui_->cboCM_1)};
    auto& s = services();
    if (s.battleMapOpen && s.battleMapOpen() && s.battleMapShipPosition)
        in.position = [](RaceId race, ShipId ship) { return services().battleMapShipPosition(race, ship); };
    combat::FirePreface preface;
    if (!runAction("cmdFire_Click", [&] { preface = combat::prepareFire(sides_[a].access, in); })) return;
    if (preface.refusal) {
        dialogs().message(*preface.refusal);
        return;
    }
    for (const std::string& note : preface.notes) dialogs().message(note);
    for (const std::string& question : preface.questions)
        if (!dialogs().yesNo(question)) return;
    std::optional<combat::FireSetup> v;
    runAction("cmdFire_Click", [&] { v = combat::setupFire(sides_[a].access, in); });
    if (!v) return;
    for (const std::string& note : v->notes) dialogs().message(note);
    volley_ = v;
    combat::VolleyTarget target = combat::volleyTarget(*v, shownTurn());
    target.access = sides_[a].access;
    handOverVolley(target,
                   [&](combat::ResolverSetup& s, const combat::ResolverLists& lists) { combat::fillResolver(*v, s, lists); });
}

void frmBattle::setFired(bool ammo) {
    const auto& side = sides_[attacking()];
    if (!ammo) {
        combat::SetFired cmd{side.access, side.selection.ids(), turn_};
        runShown(cmd);
        return;
    }
    combat::SetFiredWithAmmo cmd{side.access, side.selection.ids(), turn_, {}};
    if (!mayRun(cmd)) return;
    std::vector<combat::ShotsAsked> asked;
    if (!runAction("cmdSetFiredAmmo_Click", [&] { asked = combat::shotsAsked(cmd.ships); })) return;
    // Every answer first: nothing is written while the user is asked.
    for (const combat::ShotsAsked& q : asked) {
        double n = 0;
        for (;;) {
            const auto answer = dialogs().inputNumber(q.question, "Enter Ammo Expended", combat::kShotsField);
            if (!answer || answer->empty()) break;
            std::string message;
            if (const auto v = readNumberBox(*answer, combat::kShotsField, &message)) {
                n = *v;
                break;
            }
            dialogs().message(message);
        }
        cmd.shots.emplace_back(q.ship, n);
    }
    runShown(cmd);
}

void frmBattle::activate() {
    const auto& side = sides_[attacking()];
    combat::Activate cmd{side.access, side.selection.ids(), turn_, {}};
    if (!mayRun(cmd)) return;
    bool linked = false;
    if (!runAction("cmdActivate_Click", [&] { linked = combat::CheckForDatalink(cmd.ships); })) return;
    if (!linked && !dialogs().yesNo(combat::kNoDatalinkActivate)) return;
    if (runShown(cmd)) dialogs().message(cmd.summary, combat::kActivationTitle);
}

void frmBattle::launchEDM() {
    const Side d = combat::otherSide(attacking());
    if (sides_[d].selection.empty()) {
        dialogs().message(combat::selectShipText(d, "to launch an EDM"));
        return;
    }
    combat::LaunchEDM cmd;
    cmd.access = sides_[d].access;
    cmd.shipID = sides_[d].selection.ids().front();
    cmd.turn = shownTurn();
    if (!mayRun(cmd)) return;
    int32_t duration = 0;
    FleetId fleet = sides_[d].fleetID;
    if (!runAction("cmdEDM_Click", [&] {
            duration = combat::edmDuration(cmd.shipID);
            if (!fleet) fleet = GetFleetIDFromShip(cmd.shipID);
        }))
        return;
    if (duration > 1 && !dialogs().yesNo(combat::kEDMProtectLauncher, "Select EDM target")) {
        cmd.protectedShip = ShipId(pickShip(fleet));
        if (!cmd.protectedShip) return;  // cancelled: nothing spent
    }
    if (runShown(cmd) && !cmd.note.empty()) dialogs().message(cmd.note);
    // The decoy launch leaves the resolver without a target.
    clearResolverTarget();
}

void frmBattle::idew() {
    if (!ui_->fmIDEW->isVisible()) {
        ui_->cmdIDEW->setText("Fire IDE&W");
        ui_->fmCurrentShipAmmo->hide();
        ui_->fmMissile1->hide();
        ui_->fmMissile2->hide();
        ui_->fmIDEW->show();
        ui_->cmdCancelIDEW->show();
        return;
    }
    const Side a = attacking();
    combat::FireIDEW cmd;
    cmd.access = sides_[a].access;
    cmd.weaponID = WeaponId(ui_->cboIDEW->currentIndex() < 0 ? 0 : ui_->cboIDEW->currentData().toInt());
    cmd.idewName = ui_->cboIDEW->currentText().toStdString();
    cmd.range = LeadingNumber(ui_->txtIDEWRange->text().toStdString());
    cmd.number = LeadingNumber(ui_->txtIDEWNum->text().toStdString());
    cmd.ships = sides_[a].selection.ids();
    cmd.side = a;
    cmd.inTransit = a == combat::kFleetOne ? ui_->chkTransit_0->isChecked() : ui_->chkTransit_1->isChecked();
    const auto focus = [&] {
        const combat::Field f = cmd.focus != combat::Field::None ? cmd.focus : cmd.valueFocus();
        if (f == combat::Field::IDEWRange) ui_->txtIDEWRange->setFocus();
        if (f == combat::Field::IDEWs) ui_->txtIDEWNum->setFocus();
    };
    if (!mayRun(cmd)) return focus();
    if (cmd.zeroRange() && !dialogs().yesNo(combat::kIDEWZeroRange)) {
        ui_->txtIDEWRange->setFocus();
        return;
    }
    if (!runShown(cmd)) return focus();
    for (const damage::Notice& n : cmd.notices) dialogs().message(n.text, n.title);
    ui_->fmIDEW->hide();
    ui_->cmdCancelIDEW->hide();
    ui_->cmdIDEW->setText("IDE&W");
    showAmmo();
    showDamageReport(cmd.report);
}

void frmBattle::minefield() {
    const Side a = attacking();
    const auto ids = sides_[a].selection.ids();
    if (ids.empty()) {
        dialogs().message(combat::selectMineTargetsText(a));
        return;
    }
    std::vector<combat::MineTargetShip> targets;
    if (!runAction("cmdMinefield_Click", [&] { targets = combat::mineTargets(ids); })) return;
    showMassMineAttack(targets);
}

void frmBattle::simTransit() {
    const auto& side = sides_[attacking()];
    combat::SimTransit cmd{side.access, side.selection.ids(), {}};
    if (runShown(cmd)) dialogs().message(cmd.report, combat::kSimTransitTitle);
}

void frmBattle::burnout() {
    const Side a = attacking();
    combat::Burnout cmd{sides_[a].access, sides_[a].selection.ids(), a, {}};
    if (!runShown(cmd)) return;
    for (const damage::Notice& n : cmd.notices) dialogs().message(n.text, n.title);
    if (!cmd.report.empty()) dialogs().message(cmd.report, combat::kBurnoutTitle);
}

void frmBattle::nextTurn() {
    const int32_t from = shownTurn();
    combat::NextTurn cmd;
    cmd.turn = from;
    // The battle's ships: the battle map's hand-over whole (contacts the grid shows as one, or
    // not at all, move on too), else the fleets' as the grids list them.
    const auto inBattle = [this](Side s) { return sides_[s].fromMap ? sides_[s].mapShips : shipsOf(s); };
    // The side with ships goes first: its access is the one the command is run with, and the
    // other side's ships move on with the battle.
    const bool oneFirst = !inBattle(combat::kFleetOne).empty();
    const Side first = oneFirst ? combat::kFleetOne : combat::kFleetTwo;
    cmd.access = sides_[first].access;
    cmd.ships = inBattle(first);
    cmd.otherShips = inBattle(combat::otherSide(first));
    int32_t next = from + 1;
    // Without ships there is nothing to free or recharge: only the turn moves on.
    if (!cmd.ships.empty()) {
        if (!runShown(cmd)) return;
        next = cmd.next;
    }
    turn_ = next;
    ui_->txtTurn->setText(QString::number(turn_));
}

void frmBattle::fleetMenu(Side s, const std::function<void(const RaceAccess&, FleetId fleetID)>& run) {
    QComboBox* fleetBox = s == combat::kFleetOne ? ui_->cboFleet1 : ui_->cboFleet2;
    if (fleetBox->currentIndex() < 0 || sides_[s].fromMap) return;
    const int32_t fleet = fleetBox->currentData().toInt();
    run(sides_[s].access, FleetId(fleet));
}

void frmBattle::openForFirst(const char* window, const char* what) {
    const Side a = attacking();
    if (sides_[a].selection.empty()) {
        dialogs().message(combat::selectShipText(a, std::string("for ") + what));
        return;
    }
    OpenArgs args;
    args.shipID = sides_[a].selection.ids().front();
    args.raceID = sides_[a].raceID;
    openWindow(window, args);
}

void frmBattle::applyScheme() { applyInterfaceColours(this, scheme_, ui_->centralwidget); }

void frmBattle::applySize(int size, bool store) {
    // The layouts named after screen widths, each short enough for its screen's height with a task
    // bar (1024 x 768, 1280 x 1024, 1600 x 1200), and held within the screen in use.
    static const QSize sizes[] = {{twips(15000), 680}, {twips(19000), 900}, {twips(23800), 1120}};
    QSize want = sizes[size];
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame takes its share of the screen too.
        const QSize frame = isVisible() ? frameGeometry().size() - QWidget::size() : QSize(16, 48);
        want = want.boundedTo(screen->availableGeometry().size() - frame);
    }
    resize(want.expandedTo(minimumSizeHint()));
    size_ = size;
    if (store) runAction("mnuWidth_Click", [&] { combat::storeWindowSize(size); });
}

void frmBattle::showLog() {
    if (closing_ || ui_->txtCombatLog->document()->isModified()) return;
    std::string text;
    runAction("SaveCombatLog", [&] { text = combat::combatLog(logReader_); });
    ui_->txtCombatLog->setPlainText(qs(text).replace("\r\n", "\n"));
    ui_->txtCombatLog->moveCursor(QTextCursor::End);
}

void frmBattle::adoptLogReader(const RaceAccess& access) {
    if (logReader_.live() || !access.live()) return;
    logReader_ = access;
    // What was typed while the window read no one's log is stored nowhere.
    ui_->txtCombatLog->document()->setModified(false);
    showLog();
}

std::vector<RaceId> frmBattle::battleRaces() const {
    std::vector<RaceId> out;
    const auto add = [&](RaceId race) {
        if (race && std::find(out.begin(), out.end(), race) == out.end()) out.push_back(race);
    };
    runAction("UpDown1_DownClick", [&] {
        for (int s = 0; s < 2; ++s) {
            add(sides_[s].raceID);
            for (ShipId id : shipsOf(Side(s))) add(GetRaceIDFromShipID(id));
        }
    });
    return out;
}

void frmBattle::writeLog(const std::string& text, bool append) {
    if (logReader_.spaceMaster()) {
        combat::WriteGameCombatLog c{logReader_, text, append, append ? battleRaces() : std::vector<RaceId>()};
        runShown(c);
    } else if (logReader_.live() && logReader_.race()) {
        combat::WriteCombatLog c{logReader_, logReader_.race(), text, append};
        runShown(c);
    }
}

void frmBattle::saveTypedLog() {
    // What is typed into the report is stored at once, so nothing waits for the close.
    if (!ui_->txtCombatLog->document()->isModified()) return;
    const std::string text = ui_->txtCombatLog->toPlainText().replace("\n", "\r\n").toStdString();
    ui_->txtCombatLog->document()->setModified(false);
    writeLog(text, false);
}

// ---- The ship picker -----------------------------------------------------------------------------

int32_t pickShip(FleetId fleetID) {
    std::vector<combat::Entry> ships;
    runAction("Form_Load", [&] { ships = combat::pickerShips(fleetID); });
    QDialog d;
    Ui::frmSelect form;
    form.setupUi(&d);
    d.setObjectName(win::frmSelect);
    auto* model = new TableModel<combat::Entry>({{"Ship", 0, [](const combat::Entry& e) { return qs(e.text); }}},
                                                [](const combat::Entry& e) { return static_cast<long>(e.id); }, &d);
    model->setRows(ships);
    form.lstShip->setModel(model);
    if (!ships.empty()) selectId(*form.lstShip->selectionModel(), ships.front().id);
    int32_t chosen = 0;
    QObject::connect(form.cmdOK, &QPushButton::clicked, &d, [&] {
        chosen = static_cast<int32_t>(currentId(*form.lstShip->selectionModel()).value_or(0));
        d.accept();
    });
    d.exec();
    return chosen;
}

frmBattle* openBattleWindow() { return dynamic_cast<frmBattle*>(findForm(win::frmBattle)); }

void installBattleWindows() {
    auto& s = services();
    s.windows[win::frmBattle] = [](const OpenArgs& a) -> QWidget* { return new frmBattle(a); };
    s.showBattleForMap = [](const std::vector<long>& one, const std::vector<long>& two, RaceId viewRaceID) {
        // The map's viewing race was chosen with an access; without the map it is asked for.
        const auto* map = dynamic_cast<const frmBattleMap*>(findForm(win::frmBattleMap));
        const RaceAccess viewer = map && map->access().covers(viewRaceID) ? map->access() : askRaceAccess(viewRaceID);
        frmBattle* w = openBattleWindow();
        if (!w) w = dynamic_cast<frmBattle*>(openWindow(win::frmBattle));
        if (!w) return;
        const auto ints = [](const std::vector<long>& v) {
            combat::ShipIds out;
            for (long id : v) out.push_back(ShipId(static_cast<int32_t>(id)));
            return out;
        };
        // Of another race's ships a player sees what the map's contacts show; without the map
        // nothing.
        std::vector<tactical::SeenShip> seen;
        if (auto* open = dynamic_cast<frmBattleMap*>(findForm(win::frmBattleMap)))
            runAction("cmdLoadFiring_Click", [&] { seen = tactical::seenShips(open->model(), ints(two)); });
        w->showMapSides(ints(one), ints(two), viewer, seen);
        w->raise();
    };
}

}  // namespace vt::ui
