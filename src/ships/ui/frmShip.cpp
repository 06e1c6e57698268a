#include "ships/ui/frmShip.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

#include "core/gamesettings.h"
#include "damage/repair.h"
#include "core/action.h"
#include "core/access.h"
#include "core/numbers.h"
#include "core/ui/boxes.h"
#include "core/ui/confirm.h"
#include "core/ui/fillers.h"
#include "core/ui/inputfilter.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "fleets/reload.h"
#include "ships/loads.h"
#include "supply/controlsheet.h"
#include "ships/shipnames.h"
#include "ui_frmShip.h"
#include "core/ui/qstrings.h"
#include "core/ui/accesswatch.h"
#include "core/ui/runcommand.h"
#include "core/ui/racechooser.h"
#include "core/dialogs.h"
#include "core/namelength.h"
#include "core/textlog.h"

namespace vt::ui {

using namespace vt::ships;

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;
// Stored texts end their lines with CR LF; the boxes show plain line breaks.
QString lines(const std::string& stored) { return q(stored).replace("\r\n", "\n"); }
std::string storedLines(const QString& shown) {
    QString t = shown;
    t.replace("\r\n", "\n");
    return s(t.replace('\n', "\r\n"));
}

void fill(QComboBox* c, const std::vector<Entry>& items) {
    QSignalBlocker quiet(c);
    c->clear();
    for (const auto& e : items) c->addItem(q(e.text), static_cast<qlonglong>(e.value));
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText({});
}

void fill(QListWidget* l, const std::vector<Entry>& items) {
    l->clear();
    for (const auto& e : items) {
        auto* item = new QListWidgetItem(q(e.text), l);
        item->setData(Qt::UserRole, static_cast<qlonglong>(e.value));
    }
}

// Chooses the entry holding `value` without running its handler; false when none does.
bool selectData(QComboBox* c, long value) {
    const int i = c->findData(static_cast<qlonglong>(value));
    if (i < 0) return false;
    QSignalBlocker quiet(c);
    c->setCurrentIndex(i);
    return true;
}
template <class Tag>
bool selectData(QComboBox* c, Id<Tag> id) { return selectData(c, id.value()); }

bool installed(const char* form) { return services().windows.count(form) > 0; }

}  // namespace

frmShip::frmShip(const OpenArgs& args, QWidget* parent) : RegisteredWindow(parent), ui_(std::make_unique<Ui::frmShip>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    nOpenShipID_ = args.shipID;
    nOpenRaceID_ = args.raceID;
    setShipCommands(false);
    const bool grades = game().bUseGrade;
    ui_->lblBattles->setVisible(!grades);
    ui_->txtBattles->setVisible(!grades);
    ui_->cboAdv->setVisible(grades);
    ui_->lblStatus->setVisible(grades);
    ui_->cmdBattle->setVisible(grades);
    ui_->fmBattle->hide();
    for (const char* d : kBattleDifficulties) ui_->cboBattle->addItem(d);
    ui_->cboBattle->setCurrentIndex(2);
    for (QLabel* l : {ui_->lblShakedown, ui_->lblDestroyed, ui_->lblMothballed, ui_->lblPrefab, ui_->lblTransit}) l->hide();
    ui_->lblSupply->hide();
    ui_->txtSupplyMax->hide();
    ui_->lblMaint->hide();
    ui_->txtMaint->hide();
    ui_->fmNCDamage->hide();
    connectControls();
    blockTyped(this);
    HotKeyOptions keys;
    keys.openArgs = [this] {
        OpenArgs a;
        a.raceID = st_.raceID;
        a.access = st_.access;
        a.shipID = st_.shipID;
        if (ui_->cboClass->currentIndex() >= 0) a.classID = selectedId<ShipClassId>(ui_->cboClass);
        if (ui_->cboFleet->currentIndex() >= 0) a.fleetID = selectedId<FleetId>(ui_->cboFleet);
        return a;
    };
    installHotKeys(this, keys);
    // Ships, classes and fleets stored elsewhere (the class window's Fast OB, Save Class and
    // Delete Class, the fleet window) show in the lists; the ship shown and its typed name stay.
    // Ordnance moved by the ammunition, XO or small craft windows shows in the loadout at once,
    // and small craft and cargo moved by the small craft window in their lists.
    onRecordsChanged(this, {"ShipWeapon", "ShipXO"}, [this](const Changes&) {
        if (st_.shipID.value() > 0) PopulateShipLoadout();
    });
    onRecordsChanged(this, {"ShipSC", "ShipItem"}, [this](const Changes& c) {
        if (st_.shipID.value() <= 0) return;
        runAction("RefreshCarried", [&] {
            if (c.touches("ShipSC")) PopulateAttachedSC();
            if (c.touches("ShipItem")) PopulateAttachedExpendables();
        });
    });
    onRecordsChanged(this, {"Ship", "ShipClass", "Fleet"}, [this](const Changes& c) {
        runAction("RefreshLists", [&] { refreshLists(c); });
    });
    runAction("frmShip_Load", [&] {
        fill(ui_->cboAdv, advanceEntries());
        fill(ui_->cboGrade, gradeEntries());
        PopulateRaceList();
    });
    refreshOpeners();
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return st_.access; });
}

frmShip::~frmShip() = default;

void frmShip::connectControls() {
    // The race box grants a race before the window shows it; a refused choice leaves the race shown.
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { showRace(r); }, [this](RaceId r) {
        askedPassword_ = false;
        RaceAccess granted;
        const bool asks = choiceAsksPassword(r);
        granted = askRaceAccess(r);
        askedPassword_ = asks && granted.covers(r);
        return granted;
    });
    connect(ui_->cboClass, qOverload<int>(&QComboBox::activated), this, [this] { cboClass_Click(); });
    connect(ui_->cboFleet, qOverload<int>(&QComboBox::activated), this, [this] { cboFleet_Click(); });
    connect(ui_->cboShip, qOverload<int>(&QComboBox::activated), this, [this] { cboShip_Click(); });
    connect(ui_->chkDamage, &QCheckBox::toggled, this, [this] { PopulateShipList(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui_->cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(ui_->cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(ui_->cmdCopyMany, &QPushButton::clicked, this, [this] { cmdCopyMany_Click(); });
    connect(ui_->cmdGetName, &QPushButton::clicked, this, [this] { cmdGetName_Click(); });
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(ui_->cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(ui_->cmdDelSC, &QPushButton::clicked, this, [this] { cmdDeleteAll_Click(true); });
    connect(ui_->cmdDelCargo, &QPushButton::clicked, this, [this] { cmdDeleteAll_Click(false); });
    connect(ui_->cmdBattle, &QPushButton::clicked, this, [this] { cmdBattle_Click(); });
    connect(ui_->cmdCFN, &QPushButton::clicked, this, [this] { cmdCFN_Click(true); });
    connect(ui_->cmdGovt, &QPushButton::clicked, this, [this] { cmdCFN_Click(false); });
    connect(ui_->cmdMg, &QPushButton::clicked, this, [this] { cmdMg_Click(); });
    connect(ui_->cmdReloadMg, &QPushButton::clicked, this, [this] {
        // From the colliers of the fleet chosen in the fleet box.
        fleets::ReloadShipMagazine reload{st_.access, st_.shipID, st_.fleetID};
        if (!runShown(reload)) return;
        PopulateShipLoadout();
        confirmStored(this, QString::fromStdString(fleets::shipReloadText(reload.done, ui_->cboShip->currentText().toStdString(),
                                                                          ui_->cboFleet->currentText().toStdString())));
    });
    connect(ui_->cmdReloadXO, &QPushButton::clicked, this, [this] {
        if (!services().reloadXO || !services().reloadXO(st_.access, st_.shipID)) return;
        PopulateShipLoadout();
        confirmStored(this, "Reloaded the XO racks of " + ui_->cboShip->currentText());
    });
    connect(ui_->cmdASC, &QPushButton::clicked, this, [this] { openWith(win::frmSC); });
    connect(ui_->cmdTransferAmmo, &QPushButton::clicked, this, [this] { openWith(win::frmAmmoTransfer); });
    connect(ui_->cmdXOManagement, &QPushButton::clicked, this, [this] { openWith(win::frmXO); });
    connect(ui_->cmdDestroy, &QPushButton::clicked, this, [this] { cmdDestroy_Click(false); });
    connect(ui_->cmdScrap, &QPushButton::clicked, this, [this] { cmdDestroy_Click(true); });
    figureBox(ui_->txtAmount, damage::kDamageAmountField, ui_->cmdApplyDamage);
    numberBox(ui_->txtBattles, kShipBattles, ui_->cmdUpdate);
    numberBox(ui_->txtBuilt, kTurnConstructed, ui_->cmdUpdate);
    connect(ui_->cmdApplyDamage, &QPushButton::clicked, this, [this] { cmdApplyDamage_Click(); });
    connect(ui_->cmdDamage, &QPushButton::clicked, this, [this] { cmdDamage_Click(); });
    connect(ui_->cmdMoveAll, &QPushButton::clicked, this, [this] { cmdMoveAll_Click(); });
    connect(ui_->cmdRepairAll, &QPushButton::clicked, this, [this] { cmdRepairAll_Click(); });
    connect(ui_->cmdRepairShields, &QPushButton::clicked, this, [this] { cmdRepairShields_Click(); });
    connect(ui_->cmdRepSomeShields, &QPushButton::clicked, this, [this] { cmdRepSomeShields_Click(); });
    connect(ui_->lstOK, &QListWidget::itemDoubleClicked, this, [this] { lstOK_DblClick(); });
    connect(ui_->lstDamaged, &QListWidget::itemDoubleClicked, this, [this] { lstDamaged_DblClick(); });
    // At most one multiplier is ticked.
    connect(ui_->chk10, &QCheckBox::clicked, this, [this](bool on) {
        if (on) ui_->chk100->setChecked(false);
    });
    connect(ui_->chk100, &QCheckBox::clicked, this, [this](bool on) {
        if (on) ui_->chk10->setChecked(false);
    });
    {
        QRadioButton* types[] = {ui_->optDamage0, ui_->optDamage1, ui_->optDamage2, ui_->optDamage3};
        for (int i = 0; i < 4; ++i)
            connect(types[i], &QRadioButton::clicked, this, [this, i] { damageType_ = i; });
    }
    connect(ui_->chkNoRep, &QCheckBox::clicked, this, [this](bool on) {
        if (!shipShown()) return;
        damage::SetNoRep set{st_.access, st_.shipID, on};
        runShown(set);
        if (isVisible()) ui_->cboShip->setFocus();
    });
    connect(ui_->cmdCentre, &QPushButton::clicked, this, [this] {
        OpenArgs at;
        at.systemID = st_.fleetSystemID;
        services().openGalacticMap(at);
    });
}

// The windows these buttons open are other parts' and may not be installed yet.
void frmShip::refreshOpeners() {
    const bool shown = st_.shipID.value() > 0;
    if (ui_->cmdNew->isEnabled()) ui_->cmdASC->setEnabled(installed(win::frmSC) && shown);
    ui_->cmdTransferAmmo->setEnabled(installed(win::frmAmmoTransfer) && shown);
    ui_->cmdXOManagement->setEnabled(installed(win::frmXO) && shown);
    ui_->cmdCentre->setEnabled(static_cast<bool>(services().openGalacticMap) && st_.fleetSystemID.value() > 0);
    ui_->cmdMg->setEnabled(shown);
    ui_->cmdReloadMg->setEnabled(shown);
    // The XO reload belongs to the ordnance rules, reached through the services.
    ui_->cmdReloadXO->setEnabled(static_cast<bool>(services().reloadXO) && shown);
    ui_->cmdDelSC->setEnabled(shown);
    ui_->cmdDelCargo->setEnabled(shown);
}

void frmShip::openWith(const char* formName) {
    if (!installed(formName) || st_.shipID.value() <= 0) return;
    OpenArgs a;
    a.shipID = st_.shipID;
    a.raceID = st_.raceID;
    // The windows it opens act with the access the race shown was let in with.
    a.access = st_.access;
    a.techLevel = static_cast<int>(st_.techLevel);
    openWindow(formName, a);
}


void frmShip::ClearFields() {
    for (QPlainTextEdit* t : {ui_->txtStandard, ui_->txtCurrent, ui_->txtMagLoad, ui_->txtDetails}) t->clear();
    for (QLineEdit* t : {ui_->txtBattles, ui_->txtHullType, ui_->txtHB, ui_->txtBB}) t->clear();
}

void frmShip::setShipCommands(bool on) {
    shipCommandsOn_ = on;
    for (QPushButton* b : {ui_->cmdDelete, ui_->cmdUpdate, ui_->cmdCopy, ui_->cmdGovt, ui_->cmdCFN, ui_->cmdCopyMany, ui_->cmdBattle})
        b->setEnabled(on);
    // The damage and repair commands act on the ship shown and on nothing else, and only for the
    // Space Master: a player sees them greyed and why (the commands check it again).
    const bool sm = currentAccess().spaceMaster();
    for (QPushButton* b : {ui_->cmdDestroy, ui_->cmdScrap, ui_->cmdApplyDamage, ui_->cmdMoveAll, ui_->cmdRepairAll,
                           ui_->cmdRepairShields, ui_->cmdRepSomeShields})
        setUsable(b, on && sm, on ? kSpaceMasterCommand : kChooseShipFirst);
    // The current control sheet is the referee's too: Save Ship refuses a player's change of it.
    setUsable(ui_->txtCurrent, sm, kRefereesSheet);
}

bool frmShip::event(QEvent* e) {
    // Space Master mode may have been switched since the commands were last set.
    if (e->type() == QEvent::WindowActivate) setShipCommands(shipCommandsOn_);
    return QWidget::event(e);
}

// The damage commands act only while the ship combo shows a ship.
bool frmShip::shipShown() const { return st_.shipID.value() > 0 && ui_->cboShip->currentIndex() >= 0; }

void frmShip::PopulateRaceList() {
    std::vector<FillItem> races;
    for (const Entry& e : raceEntries()) races.push_back({e.text, static_cast<int32_t>(e.value)});
    // A ship handed over opens with its own race; otherwise the default race. The default race's
    // list, filled first, must not spend the handed ship: it is kept for the race it belongs to.
    const RaceId handed = nOpenRaceID_;
    const ShipId ship = nOpenShipID_;
    nOpenRaceID_ = RaceId();
    if (handed) nOpenShipID_ = ShipId();
    chooser_->fill(races);
    if (!handed) return;
    if (handed == chooser_->race()) {
        if (ship.value() > 0) selectHandedShip(ship, handed);
        return;
    }
    nOpenShipID_ = ship;
    if (!chooser_->choose(handed)) {
        // Refused: the window acts on nothing, not even the default race's first ship.
        nOpenShipID_ = ShipId();
        chooser_->clear();
        actOnNothing();
    }
}

void frmShip::actOnNothing() {
    ClearFields();
    st_ = UnitState{};
    fill(ui_->cboShip, {});
    fill(ui_->cboClass, {});
    fill(ui_->cboFleet, {});
    setShipCommands(false);
}

void frmShip::cboRace_Click() { chooser_->choose(selectedId<RaceId>(ui_->cboRace)); }

void frmShip::showRace(RaceId raceID) {
    ClearFields();
    runAction("cboRace_Click", [&] {
        const RaceChoice r = raceChoice(chooser_->access(), raceID);
        if (!r.found) {
            dialogs().message("No Record of Race in cboRace_Click");
            return;
        }
        st_ = UnitState{};
        st_.access = chooser_->access();
        st_.raceID = r.RaceID;
        st_.baseGradeID = r.BaseGradeID;
        st_.techLevel = r.TechLevel;
        st_.atWar = r.AtWar;
        st_.staticGrade = r.staticGrade;
        PopulateClassList();
        PopulateFleetList();
        PopulateShipList();
        if (askedPassword_) ui_->txtStandard->setPlainText(kAccessAuthorised);
    });
    refreshOpeners();
}

void frmShip::refreshLists(const Changes& c) {
    if (!st_.raceID) return;
    auto keep = [](QComboBox* box, const std::function<void()>& refill) {
        refillKeepingTyped(box, [&] {
            const long chosen = selectedItemData(box);
            const bool was = box->currentIndex() >= 0;
            refill();
            if (was) selectData(box, chosen);
        });
    };
    if (c.touches("ShipClass")) keep(ui_->cboClass, [&] { PopulateClassList(); });
    if (c.touches("Fleet")) keep(ui_->cboFleet, [&] { PopulateFleetList(); });
    if (!c.touches("Ship")) {
        // The class's standard sheet rewritten (its design saved): shown as stored now.
        if (st_.shipID.value() > 0 && c.touchesRow("ShipClass", st_.classID.value())) showStoredDamage(true);
        return;
    }
    bool shown = false;
    keep(ui_->cboShip, [&] {
        fill(ui_->cboShip, shipEntries(st_.access, st_.raceID, ui_->chkDamage->isChecked()));
        shown = st_.shipID.value() > 0 && selectData(ui_->cboShip, st_.shipID);
    });
    if (shown) {
        // The ship moved or changed class elsewhere (the fleet window's Combine, the class
        // window): its boxes show where it is stored now; its typed name stays.
        if (c.touchesRow("Ship", st_.shipID.value()) || ui_->cboFleet->currentIndex() < 0 || ui_->cboClass->currentIndex() < 0)
            if (const auto v = readShipView(st_.access, st_.shipID, st_.raceID)) {
                selectData(ui_->cboFleet, v->FleetID);
                selectData(ui_->cboClass, v->ShipClassID);
                // Those boxes show the stored values now: the save compares with them.
                if (st_.shown && st_.shown->ShipID == v->ShipID) {
                    st_.shown->FleetID = v->row.FleetID;
                    st_.shown->MapGroupID = v->row.MapGroupID;
                    st_.shown->DatagroupID = v->row.DatagroupID;
                    st_.shown->ShipClassID = v->row.ShipClassID;
                }
                // Its sheets and damage as stored now (a design's save, a battle).
                showStoredDamage(true);
            }
        return;
    }
    if (st_.shipID.value() <= 0) return;
    // The ship shown is gone: the list starts again at its first ship.
    if (!ui_->cmdNew->isEnabled()) leaveNewUnitState();
    if (ui_->cboShip->count() > 0) selectShipIndex(0);
    else clearAfterLastShip();
}

void frmShip::PopulateClassList() { fill(ui_->cboClass, st_.raceID ? classEntries(st_.access, st_.raceID) : std::vector<Entry>{}); }
void frmShip::PopulateFleetList() { fill(ui_->cboFleet, st_.raceID ? fleetEntries(st_.access, st_.raceID) : std::vector<Entry>{}); }

void frmShip::PopulateShipList() {
    fill(ui_->cboShip, st_.raceID ? shipEntries(st_.access, st_.raceID, ui_->chkDamage->isChecked()) : std::vector<Entry>{});
    if (nOpenShipID_.value() > 0) {
        const ShipId wanted = nOpenShipID_;
        nOpenShipID_ = ShipId();
        if (selectData(ui_->cboShip, wanted)) {
            cboShip_Click();
            return;
        }
    } else if (ui_->cboShip->count() > 0) {
        selectShipIndex(0);
        return;
    }
    clearAfterLastShip();
}

void frmShip::selectShipIndex(int index) {
    {
        QSignalBlocker quiet(ui_->cboShip);
        ui_->cboShip->setCurrentIndex(index);
    }
    cboShip_Click();
}

void frmShip::selectHandedShip(ShipId shipID, RaceId raceID) {
    if (raceID && raceID != st_.raceID && ui_->cboRace->findData(raceID.value()) >= 0) {
        nOpenShipID_ = shipID;
        if (!chooser_->choose(raceID)) nOpenShipID_ = ShipId();
        return;
    }
    const int i = shipID.value() > 0 ? ui_->cboShip->findData(static_cast<qlonglong>(shipID.value())) : -1;
    if (i >= 0 && (i != ui_->cboShip->currentIndex() || st_.shipID != shipID)) selectShipIndex(i);
}

void frmShip::selectShipID(ShipId shipID) {
    const int i = ui_->cboShip->findData(static_cast<qlonglong>(shipID.value()));
    selectShipIndex(i >= 0 ? i : (ui_->cboShip->count() > 0 ? 0 : -1));
}

void frmShip::cboClass_Click() {
    if (ui_->cboClass->currentIndex() < 0) return;
    ClassChoice c;
    if (!runAction("cboClass_Click", [&] { c = readClassChoice(st_.access, selectedId<ShipClassId>(ui_->cboClass), st_.raceID); })) return;
    if (!c.found) {
        dialogs().message(kNoClassRecord);
        return;
    }
    st_.classID = c.ShipClassID;
    st_.nameTypeID = c.NameTypeID;
    st_.classDesignID = c.DesignID;
    st_.prefabClass = c.prefab;
    ui_->txtHullType->setText(q(c.HullType));
}

void frmShip::cboFleet_Click() {
    if (ui_->cboFleet->currentIndex() < 0) return;
    ships::FleetChoice f;
    if (!runAction("cboFleet_Click", [&] { f = readFleetChoice(st_.access, selectedId<FleetId>(ui_->cboFleet), st_.raceID); })) return;
    if (!f.found) {
        dialogs().message(kNoFleetRecord);
        return;
    }
    st_.fleetID = f.FleetID;
    st_.fleetSystemID = f.SystemID;
    refreshOpeners();
}

void frmShip::cboShip_Click() {
    if (ui_->cboShip->currentIndex() < 0 || !st_.raceID) {
        setShipCommands(false);
        refreshOpeners();
        return;
    }
    std::optional<ShipView> v;
    if (!runAction("cboShip_Click", [&] { v = readShipView(st_.access, selectedId<ShipId>(ui_->cboShip), st_.raceID); })) return;
    if (!v) {
        // No command may act on the ship shown before.
        dialogs().message("No Record of Ship in cboShip_Click");
        st_.shipID = ShipId();
        setShipCommands(false);
        refreshOpeners();
        return;
    }
    setShipCommands(true);
    ui_->txtHullType->setText(q(v->HullType));
    ui_->txtBattles->setText(q(NumberText(v->Battles)));
    ui_->txtMagLoad->setPlainText(lines(v->Magazine));
    // A new ship's stored placeholder is no history: the box shows empty with a hint.
    ui_->txtDetails->setPlainText(v->Details == kNewShipDetails ? QString() : lines(v->Details));
    ui_->txtBuilt->setText(q(NumberText(v->Constructed)));
    ui_->txtHB->setText(q(NumberText(v->HangarBays)));
    ui_->txtBB->setText(q(NumberText(v->BoatBayPoints)));
    ui_->txtGB->setText(q(NumberText(v->XOGRacks)));
    ui_->txtRepair->setText(q(FixedText(v->RepairCost, 2)));
    ui_->txtDamSpaces->setText(q(FixedText(v->DamagedHull, 1)));
    ui_->txtStandard->setPlainText(lines(controlSheetText(v->DesignCode)));
    ui_->txtCurrent->setPlainText(lines(controlSheetText(v->CurrentControl)));
    const bool mothballed = v->ReadinessID == ReadinessId(1);
    ui_->lblShakedown->setVisible(v->Shakedown && !mothballed);
    ui_->lblDestroyed->setVisible(v->Destroyed);
    ui_->lblPrefab->setVisible(v->Prefab && !v->Transit);
    ui_->lblTransit->setVisible(v->Transit);
    ui_->lblMothballed->setVisible(mothballed);
    // The ship's own fleet and class, by key.
    if (selectData(ui_->cboFleet, v->FleetID)) cboFleet_Click();
    if (selectData(ui_->cboClass, v->ShipClassID)) cboClass_Click();
    selectData(ui_->cboGrade, v->CrewGradeID);
    selectData(ui_->cboAdv, v->CrewGradeAdvanceID);
    st_.shipID = v->ShipID;
    st_.shown = v->row;
    const bool supply = v->SupplyShip == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->lblSupply, ui_->txtSupplyMax, ui_->lblMaint, ui_->txtMaint})
        w->setVisible(supply);
    ui_->txtSupplyMax->setText(q(NumberText(v->MaxSupply)));
    ui_->txtMaint->setText(q(NumberText(v->OBSupplies)));
    ui_->chkNoRep->setChecked(v->NoRep);
    st_.mothballed = mothballed;
    PopulateAttachedSC();
    PopulateAttachedExpendables();
    PopulateSystems();
    PopulateShipLoadout();
    refreshOpeners();
}

void frmShip::PopulateAttachedSC() { fill(ui_->lstSC, attachedSC(st_.shipID)); }
void frmShip::PopulateAttachedExpendables() { fill(ui_->lstExpendables, attachedCargo(st_.shipID)); }

void frmShip::PopulateShipLoadout() {
    ui_->lstLoadout->clear();
    for (const std::string& line : loadoutLines(st_.shipID)) ui_->lstLoadout->addItem(q(line));
}

void frmShip::showStoredDamage(bool followed) {
    runAction("ShowStoredDamage", [&] {
        const auto v = readShipView(st_.access, st_.shipID, st_.raceID);
        if (!v || !st_.shown || st_.shown->ShipID != v->ShipID) return;
        const row::Ship& was = *st_.shown;
        const bool sheetTyped = followed && supply::storedControlSheet(s(ui_->txtCurrent->toPlainText())) != was.CurrentControl;
        row::Ship now = v->row;
        // The columns the boxes edit keep the baseline they were shown with.
        now.ShipName = was.ShipName;
        now.Battles = was.Battles;
        now.CrewGradeID = was.CrewGradeID;
        now.CrewGradeAdvanceID = was.CrewGradeAdvanceID;
        now.Magazine = was.Magazine;
        now.Details = was.Details;
        now.Constructed = was.Constructed;
        now.MaxSupply = was.MaxSupply;
        now.FleetID = was.FleetID;
        now.MapGroupID = was.MapGroupID;
        now.DatagroupID = was.DatagroupID;
        now.ShipClassID = was.ShipClassID;
        now.Prefab = was.Prefab;
        if (sheetTyped) now.CurrentControl = was.CurrentControl;
        st_.shown = now;
        ui_->txtRepair->setText(q(FixedText(v->RepairCost, 2)));
        ui_->txtDamSpaces->setText(q(FixedText(v->DamagedHull, 1)));
        if (!sheetTyped) ui_->txtCurrent->setPlainText(lines(controlSheetText(v->CurrentControl)));
        ui_->txtStandard->setPlainText(lines(controlSheetText(v->DesignCode)));
        ui_->lblDestroyed->setVisible(v->Destroyed);
    });
}

void frmShip::PopulateSystems() {
    QListWidget* lists[] = {ui_->lstOK, ui_->lstDamaged};
    int selected[2];
    for (int i = 0; i < 2; ++i) {
        selected[i] = lists[i]->currentRow();
        lists[i]->hide();
    }
    damage::DamagePanel p;
    runAction("PopulateSystems", [&] {
        p = damage::PopulateSystems(st_.shipID, st_.classDesignID);
    });
    const std::vector<damage::PanelRow>* rows[] = {&p.ok, &p.damaged};
    for (int i = 0; i < 2; ++i) {
        lists[i]->clear();
        for (const damage::PanelRow& r : *rows[i]) {
            auto* item = new QListWidgetItem(q(r.text), lists[i]);
            item->setData(Qt::UserRole, r.techID.value());
        }
        lists[i]->setCurrentRow(selected[i] >= 0 && selected[i] < lists[i]->count() ? selected[i] : -1);
        lists[i]->show();
    }
    if (p.figures.hullUnknown) dialogs().message(damage::kNoHullType);
    if (p.shipFound) {
        ui_->txtRepair->setText(q(FixedText(p.figures.cost, 2)));
        ui_->txtDamSpaces->setText(q(FixedText(p.figures.hull, 1)));
    }
}

// Damage and removal are the referee's: the window's access if it is the Space Master's,
// otherwise the Space Master password (the command refuses without it).
RaceAccess frmShip::damageAccess() const { return st_.access.spaceMaster() ? st_.access : askSpaceMasterAccess(); }

void frmShip::cmdDestroy_Click(bool scrap) {
    const int p = std::max(ui_->cboShip->currentIndex(), 1);
    damage::RemoveShip remove{damageAccess(), st_.shipID, scrap};
    if (!mayRun(remove)) return;
    std::string question;
    if (!runAction(scrap ? "ScrapShip" : "DestroyShip", [&] { question = damage::removeShipQuestion(remove.shipID, scrap); })) return;
    const QString name = ui_->cboShip->currentText();
    if (!dialogs().yesNo(question) || !runShown(remove)) return;
    if (!remove.told.empty()) dialogs().message(remove.told);
    confirmStored(this, (scrap ? "Scrapped " : "Destroyed ") + name);
    PopulateShipList();
    if (ui_->cboShip->count() > 0) {
        selectShipIndex(std::min(p - 1, ui_->cboShip->count() - 1));
        for (QPushButton* b : {ui_->cmdCopy, ui_->cmdCFN, ui_->cmdDestroy, ui_->cmdGovt, ui_->cmdCopyMany, ui_->cmdBattle})
            b->setEnabled(true);
    } else {
        clearAfterLastShip();
    }
    // The class and economics windows follow the removal through the change notice.
    leaveNewUnitState();
}

void frmShip::cmdApplyDamage_Click() {
    if (!shipShown()) return;
    const auto points = boxNumber(ui_->txtAmount);
    if (!points) return;
    damage::ApplyDamage hit{damageAccess(), st_.shipID, damageType_, static_cast<int32_t>(*points), ui_->chkDamageShields->isChecked()};
    if (!runShown(hit)) return;
    confirmStored(this, QString("Applied %1 points of damage to %2").arg(hit.points).arg(ui_->cboShip->currentText()));
    for (const damage::Notice& n : hit.notices) dialogs().message(n.text, n.title);
    ui_->txtCurrent->setPlainText(lines(controlSheetText(hit.sheet)));
    // The question comes after the damage is stored: the answer only decides the ship's fate.
    if (hit.nothingLeft) {
        std::string question;
        runAction("cmdApplyDamage_Click", [&] { question = damage::nothingLeftQuestion(hit.shipID); });
        if (dialogs().yesNo(question, damage::kUnitDestroyedTitle)) {
            cmdDestroy_Click(false);
            return;
        }
        damage::MarkDestroyed mark{hit.access, hit.shipID};
        runShown(mark);
    }
    showStoredDamage();
    PopulateSystems();
}

void frmShip::cmdDamage_Click() {
    if (!ui_->fmNCDamage->isHidden()) {
        ui_->fmNCDamage->hide();
        return;
    }
    ui_->fmNCDamage->show();
    ui_->fmNCDamage->raise();
    if (shipShown()) PopulateSystems();
}

void frmShip::lstOK_DblClick() {
    QListWidgetItem* item = ui_->lstOK->currentItem();
    if (!shipShown() || !item) return;
    const int32_t n = damage::stepCount(s(item->text()), ui_->chk10->isChecked(), ui_->chk100->isChecked());
    damage::DamageSystem hit{damageAccess(), st_.shipID, TechSystemId(item->data(Qt::UserRole).toInt()), n, st_.classDesignID};
    if (runShown(hit)) showStoredDamage();
    PopulateSystems();
}

void frmShip::cmdMoveAll_Click() {
    if (!shipShown()) return;
    // The list's rows as the panel's design gives them.
    damage::DamageAll hit{damageAccess(), st_.shipID, st_.classDesignID};
    if (runShown(hit)) showStoredDamage();
    PopulateSystems();
}

void frmShip::lstDamaged_DblClick() {
    QListWidgetItem* item = ui_->lstDamaged->currentItem();
    if (!shipShown() || !item) return;
    const int32_t n = damage::stepCount(s(item->text()), ui_->chk10->isChecked(), ui_->chk100->isChecked());
    damage::RepairSystem repair{damageAccess(), st_.shipID, TechSystemId(item->data(Qt::UserRole).toInt()), n};
    if (runShown(repair)) showStoredDamage();
    PopulateSystems();
}

void frmShip::cmdRepairAll_Click() {
    if (!shipShown()) return;
    damage::RepairAll repair{damageAccess(), st_.shipID};
    if (!runShown(repair)) return;
    confirmStored(this, "Repaired " + ui_->cboShip->currentText());
    if (!repair.notice.empty()) dialogs().message(repair.notice);
    showStoredDamage();
    if (!repair.sheet.empty()) ui_->txtCurrent->setPlainText(lines(controlSheetText(repair.sheet)));
    ui_->lstDamaged->clear();
    ui_->lblDestroyed->hide();
}

void frmShip::cmdRepairShields_Click() {
    if (!shipShown()) return;
    damage::RepairAllShields repair{damageAccess(), st_.shipID};
    if (!runShown(repair)) return;
    confirmStored(this, "Repaired the shields of " + ui_->cboShip->currentText());
    showStoredDamage();
    ui_->txtCurrent->setPlainText(lines(controlSheetText(repair.sheet)));
    PopulateSystems();
}

void frmShip::cmdRepSomeShields_Click() {
    if (!shipShown()) return;
    damage::RepairSomeShields repair{damageAccess(), st_.shipID, st_.classDesignID};
    if (!mayRun(repair)) return;
    // Cancel repairs none; a typed count must read as one.
    const auto answer = dialogs().inputNumber(damage::kRepairShieldsPrompt, damage::kRepairShieldsTitle, damage::kRepairShieldsField);
    if (answer) {
        const auto typed = typedNumber(*answer, damage::kRepairShieldsField);
        if (!typed) return;
        repair.count = static_cast<int32_t>(*typed);
    }
    if (runShown(repair)) cboShip_Click();
}

void frmShip::clearAfterLastShip() {
    // Nothing of the ship last shown stays: its figures, lists, marks and boxes.
    for (QLineEdit* t : {ui_->txtHullType, ui_->txtBattles, ui_->txtBuilt, ui_->txtHB, ui_->txtBB, ui_->txtGB, ui_->txtRepair,
                         ui_->txtDamSpaces, ui_->txtSupplyMax, ui_->txtMaint})
        t->clear();
    for (QPlainTextEdit* t : {ui_->txtStandard, ui_->txtCurrent, ui_->txtMagLoad, ui_->txtDetails}) t->clear();
    for (QListWidget* l : {ui_->lstSC, ui_->lstExpendables, ui_->lstLoadout, ui_->lstOK, ui_->lstDamaged}) l->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->lblShakedown, ui_->lblDestroyed, ui_->lblPrefab, ui_->lblTransit,
                                                      ui_->lblMothballed})
        w->hide();
    for (QComboBox* box : {ui_->cboGrade, ui_->cboAdv}) box->setCurrentIndex(-1);
    {
        QSignalBlocker quiet(ui_->chkNoRep);
        ui_->chkNoRep->setChecked(false);
    }
    setShipCommands(false);
    st_.shipID = ShipId();
    refreshOpeners();
}

// A new unit has no repair cost: the list must show every ship for it to be the one shown.
void frmShip::listNewUnit(ShipId shipID) {
    {
        QSignalBlocker quiet(ui_->chkDamage);
        ui_->chkDamage->setChecked(false);
    }
    PopulateShipList();
    selectShipID(shipID);
}

void frmShip::enterNewUnitState(bool afterNew) {
    for (QPushButton* b : {ui_->cmdNew, ui_->cmdCopy, ui_->cmdClose, ui_->cmdASC}) b->setEnabled(false);
    if (afterNew) {
        for (QPushButton* b : {ui_->cmdCFN, ui_->cmdCopyMany, ui_->cmdGovt, ui_->cmdBattle}) b->setEnabled(false);
        ui_->cmdDelete->setEnabled(true);
        ui_->cmdUpdate->setEnabled(true);
    }
    ui_->cboShip->setFocus();
    if (QLineEdit* e = ui_->cboShip->lineEdit()) e->selectAll();
}

void frmShip::leaveNewUnitState() {
    ui_->cmdNew->setEnabled(true);
    ui_->cmdClose->setEnabled(true);
    refreshOpeners();
    if (st_.shipID.value() > 0) setShipCommands(true);
}

void frmShip::cmdNew_Click() {
    if (ui_->cboRace->currentIndex() < 0 || !st_.raceID) {
        dialogs().message("Please Choose a Race");
        return;
    }
    // A box with nothing chosen takes its first entry; an empty one offers the window that makes one.
    auto chooseFirst = [this](QComboBox* box, const char* question, const char* maker, void (frmShip::*chosen)()) {
        if (box->currentIndex() >= 0) return true;
        if (box->count() == 0) {
            if (dialogs().yesNo(question) && installed(maker)) openWindow(maker);
            return false;
        }
        {
            QSignalBlocker quiet(box);
            box->setCurrentIndex(0);
        }
        (this->*chosen)();
        return true;
    };
    if (!chooseFirst(ui_->cboClass, "You must select a Class before creating a new ship. Do you need to create a new class",
                     win::frmClass, &frmShip::cboClass_Click) ||
        !chooseFirst(ui_->cboFleet, "You must select a Fleet before creating a new ship. Do you need to create a new fleet",
                     win::frmFleets, &frmShip::cboFleet_Click))
        return;
    RaceAccess referee;
    if (!refereeAccess(referee)) return;
    NewShip make{referee, st_.classID, st_.fleetID};
    if (!mayRun(make)) return;
    if (st_.baseGradeID == 0) dialogs().message(kRaceWithoutCrewGrade);
    make.withSC = dialogs().yesNo(kNewShipQuestion);
    if (!runShown(make)) return;
    listNewUnit(make.made);
    enterNewUnitState(true);
    confirmStored(this, "Created ship " + ui_->cboShip->currentText());
}

// Ships made, copied or re-classed from nothing are the referee's: the window's access if it is
// the Space Master's, otherwise the Space Master password now.
bool frmShip::refereeAccess(RaceAccess& out) {
    out = st_.access.spaceMaster() ? st_.access : askSpaceMasterAccess();
    if (out.spaceMaster()) return true;
    dialogs().message(kNeedSMForUnits);
    return false;
}

void frmShip::cmdCopy_Click() {
    if (!shipShown()) return;
    RaceAccess referee;
    if (!refereeAccess(referee)) return;
    CopyShip copy{referee, st_.shipID};
    if (!mayRun(copy)) return;
    const QString source = ui_->cboShip->currentText();
    copy.withSC = dialogs().yesNo(kCopySCQuestion);
    if (!runShown(copy)) return;
    listNewUnit(copy.made);
    enterNewUnitState(false);
    confirmStored(this, "Copied " + source + " as " + ui_->cboShip->currentText());
}

void frmShip::cmdCopyMany_Click() {
    const ShipId source = st_.shipID;
    if (!shipShown()) return;
    RaceAccess referee;
    if (!refereeAccess(referee)) return;
    CopyShip copy{referee, source, 1, true};
    if (!mayRun(copy)) return;
    const auto typed = dialogs().inputNumber(kCopyCountPrompt, "", kCopyCountField);
    if (!typed) return;
    const auto count = parseCopyCount(*typed);
    if (!count) {
        dialogs().message(kCopyCountRefused);
        return;
    }
    copy.count = *count;
    if (*count > 50 && !dialogs().yesNo(copyManyQuestion(*count))) return;
    copy.withSC = dialogs().yesNo(kCopySCQuestion);
    if (!runShown(copy)) return;
    PopulateShipList();
    selectShipID(source);
    ui_->cmdCopy->setEnabled(true);
    leaveNewUnitState();
    const int made = std::max(0, copy.count.value());  // a count below 1 makes none
    confirmStored(this, QString("Made %1 cop%2 of %3").arg(made).arg(made == 1 ? "y" : "ies").arg(ui_->cboShip->currentText()));
}

void frmShip::cmdGetName_Click() {
    if (!st_.raceID) return;
    std::string name;
    std::vector<std::string> told;
    runAction("cmdGetName_Click", [&] { name = GetNextShipName(st_.nameTypeID, st_.raceID, &told); });
    for (const std::string& t : told) dialogs().message(t);
    if (!name.empty()) ui_->cboShip->setEditText(q(name));
}

void frmShip::cmdUpdate_Click() {
    ShipEdits e;
    e.name = s(ui_->cboShip->currentText());
    e.battles = s(ui_->txtBattles->text());
    e.magazine = storedLines(ui_->txtMagLoad->toPlainText());
    e.details = storedLines(ui_->txtDetails->toPlainText());
    e.built = s(ui_->txtBuilt->text());
    e.maxSupply = s(ui_->txtSupplyMax->text());
    e.currentControl = s(ui_->txtCurrent->toPlainText());
    e.gradeID = selectedId<CrewGradeId>(ui_->cboGrade);
    e.advanceID = selectedId<CrewGradeAdvanceId>(ui_->cboAdv);
    const bool firstSave = !ui_->cmdNew->isEnabled();
    const ShipId shipID = st_.shipID;
    // What the ship holds now, in place of the edits that were not saved (a class or a grade the
    // player may not give does not stay on screen as if it were the ship's).
    auto showStored = [&] {
        if (firstSave) {
            showStoredBoxes(this);
            return;
        }
        PopulateShipList();
        selectShipID(shipID);
    };
    std::string refusal;
    std::optional<SaveShip> save = shipSaveOf(st_, e, firstSave, refusal);
    if (!save) {
        dialogs().message(refusal);
        showStoredBoxes(this);  // nothing was stored: the typed figures do not stay
        return;
    }
    // A new class is the referee's.
    if (save->classChanged() && !refereeAccess(save->access)) {
        showStored();
        return;
    }
    if (save->nameCut) dialogs().message(kShipNameCut);
    const CommandResult r = run(*save);
    if (r.refused()) {
        dialogs().message(r.refusal);
        showStored();
        return;
    }
    if (!r) return;
    for (const std::string& notice : save->notices) dialogs().message(notice);
    st_.mothballed = save->nowMothballed;
    PopulateShipList();
    selectShipID(shipID);
    ui_->cmdCopy->setEnabled(true);
    leaveNewUnitState();
    confirmStored(this, "Saved ship " + ui_->cboShip->currentText());
}

void frmShip::cmdDelete_Click() {
    const int p = std::max(ui_->cboShip->currentIndex(), 1);
    DeleteShip remove{st_.access, st_.shipID};
    const QString name = ui_->cboShip->currentText();
    if (!mayRun(remove) || !dialogs().yesNo(kDeleteShipQuestion) || !runShown(remove)) return;
    confirmStored(this, "Deleted ship " + name);
    PopulateShipList();
    if (ui_->cboShip->count() > 0)
        selectShipIndex(std::min(p - 1, ui_->cboShip->count() - 1));
    else
        clearAfterLastShip();
    leaveNewUnitState();
}

void frmShip::cmdDeleteAll_Click(bool smallCraft) {
    DeleteCarried remove{st_.access, st_.shipID, smallCraft};
    if (!mayRun(remove) || !dialogs().yesNo(remove.question())) return;
    if (runShown(remove)) cboShip_Click();
}

void frmShip::cmdBattle_Click() {
    if (ui_->cmdBattle->text() == "&Battle") {
        std::optional<std::string> name;
        std::string refusal;
        if (!runAction("cmdBattle_Click", [&] { name = startShipBattle(st_, refusal); })) return;
        if (!name) {
            if (!refusal.empty()) dialogs().message(refusal);
            return;
        }
        ui_->fmBattle->show();
        ui_->txtBattleName->setText(q(*name));
        ui_->cmdBattle->setText("Save Battle");
        return;
    }
    std::string battleName = s(ui_->txtBattleName->text());
    keepNameLength(battleName, kMaxBattleName, "battle");
    RecordBattle battle{st_.access, st_.shipID, battleName, ui_->cboBattle->currentIndex()};
    if (!runShown(battle)) return;
    ui_->fmBattle->hide();
    ui_->cmdBattle->setText("&Battle");
    ui_->cboShip->setFocus();
    selectShipID(st_.shipID);
}

void frmShip::cmdCFN_Click(bool extraPool) {
    const int p = std::max(ui_->cboShip->currentIndex(), 1);
    SellToCFN sale{st_.access, st_.shipID, extraPool};
    if (!mayRun(sale)) {
        if (st_.shipID.value() <= 0) ui_->cboShip->setFocus();
        return;
    }
    if (!dialogs().yesNo(sale.question()) || !runShown(sale)) return;
    PopulateShipList();
    if (ui_->cboShip->count() > 0)
        selectShipIndex(extraPool ? 0 : std::min(p - 1, ui_->cboShip->count() - 1));
    else
        clearAfterLastShip();
}

void frmShip::cmdMg_Click() {
    if (!shipShown() || !st_.classID) return;
    RaceAccess referee;
    if (!refereeAccess(referee)) return;
    StandardMagazine fill{referee, st_.shipID, st_.classID};
    if (!runShown(fill)) return;
    PopulateShipLoadout();
    confirmStored(this, "Loaded the class's standard magazine into " + ui_->cboShip->currentText());
}

}  // namespace vt::ui
