#include "classes/ui/frmClass.h"
#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "reports/ui/reportrun.h"
#include "core/ui/confirm.h"
#include "core/ui/runcommand.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>
#include <tuple>

#include "classes/classreport.h"
#include "core/action.h"
#include "core/ui/fillers.h"
#include "core/dialogs.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/inputfilter.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "designs/ui/designprint.h"
#include "ships/loads.h"
#include "ui_frmClass.h"
#include "core/ui/qstrings.h"
#include "core/ui/accesswatch.h"
#include "core/ui/racechooser.h"
#include "core/ui/guards.h"

namespace vt::ui {

using namespace vt::classes;

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

void fill(QListWidget* l, const std::vector<std::string>& lines) {
    l->clear();
    for (const auto& t : lines) l->addItem(q(t));
}
void selectData(QComboBox* c, long value) {
    QSignalBlocker quiet(c);
    c->setCurrentIndex(c->findData(static_cast<int>(value)));
}
bool windowThere(const char* name) { return services().windows.count(name) > 0; }

}  // namespace

frmClass::frmClass(const OpenArgs& args, QWidget* parent) : RegisteredWindow(win::frmClass, parent), ui_(std::make_unique<Ui::frmClass>()) {
    ui_->setupUi(this);
    nOpenClassID_ = args.classID.value();
    nReselectClassID_ = 0;
    ui_->fmTracking->setVisible(game().bMissileTracking);
    updateClassCommands();
    for (QWidget* p : std::initializer_list<QWidget*>{ui_->lblSC, ui_->cboSC, ui_->lblNum, ui_->txtNumSC, ui_->cmdAddSC})
        p->setVisible(false);
    ui_->cmdPrint->setVisible(false);
    connectControls();
    blockTyped(this);
    HotKeyOptions keys;
    keys.openArgs = [this] {
        OpenArgs a;
        a.classID = nClassID_;
        a.raceID = nRaceID_;
        a.designID = ShipDesignId(ui_->cboClass->currentIndex() >= 0 ? nClassDesignID_ : 0);
        return a;
    };
    installHotKeys(this, keys);
    // Classes, ships and loadouts stored elsewhere (the design window's Save and Create Class, the
    // unit window's ships) show in the lists; the class shown and what is typed into it stay.
    onRecordsChanged(this, {"ShipClass", "Ship", "ClassOrdnance", "ClassXO", "ClassSC"}, [this](const Changes& c) {
        runAction("RefreshLists", [&] { refreshLists(c); });
    });
    // The race's loadouts stored elsewhere (the population window's funds): the money they put
    // into the shown class's magazines follows.
    onRecordsChanged(this, {"Race"}, [this](const Changes& c) {
        if (nRaceID_ && c.touchesRow("Race", nRaceID_.value())) runAction("RefreshClass", [&] { followLoadout(); });
    });
    runAction("frmClass_Load", [&] {
        bLoadingWindow_ = true;
        fillCombo(ui_->cboNameType, nameTypeEntries());
        PopulateHullTypes();
        PopulateRaceList();
        bLoadingWindow_ = false;
    });
    fitTitle(this);
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
}

frmClass::~frmClass() = default;

void frmClass::connectControls() {
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { runAction("cboRace_Click", [&] { showRace(r); }); },
                               [this](RaceId r) {
                                   grant_ = chooseRace(r);
                                   if (grant_.found) grant_.access = askRaceAccess(r);
                                   if (!grant_.found) dialogs().message(grant_.refusal);
                                   return grant_.found ? grant_.access : RaceAccess();
                               });
    connect(ui_->cboHullTypes, &QComboBox::activated, this, [this](int) { runAction("cboHullTypes", [&] { cboHullTypes_Click(); }); });
    connect(ui_->cboClass, &QComboBox::activated, this, [this](int) { runAction("cboClass", [&] { cboClass_Click(); }); });
    const std::pair<QCheckBox*, ClassFlag> flags[] = {{ui_->chkCollier, ClassFlag::Collier},
                                                      {ui_->chkNoRep, ClassFlag::NoReplenishment},
                                                      {ui_->chkObsolete, ClassFlag::Obsolete},
                                                      {ui_->chkSupply, ClassFlag::SupplyShip}};
    for (auto [box, flag] : flags)
        connect(box, &QCheckBox::clicked, this, [this, flag = flag](bool on) { flagClicked(flag, on); });
    for (auto [box, refit] : {std::pair{ui_->cboCommandClass, false}, std::pair{ui_->cboRefitClass, true}})
        connect(box, &QComboBox::activated, this, [this, box = box, refit = refit](int) {
            SetLinkedClass link{access_, nClassID_, ShipClassId(selectedItemData(box)), refit};
            if (runShown(link))
                confirmStored(this, QString("Class %1: %2 %3").arg(ui_->cboClass->currentText(), refit ? "Refit To" : "Command",
                                                                     box->currentText()));
            else if (nClassID_)
                runAction(refit ? "cboRefitClass" : "cboCommandClass", [&] { cboClass_Click(); });
        });
    connect(ui_->txtMag, &QLineEdit::editingFinished, this, [this] { magazineLostFocus(true); });
    connect(ui_->txtMagSF, &QLineEdit::editingFinished, this, [this] { magazineLostFocus(false); });
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(ui_->cmdSC, &QPushButton::clicked, this, [this] { cmdSC_Click(); });
    connect(ui_->cmdAddSC, &QPushButton::clicked, this, [this] { cmdAddSC_Click(); });
    connect(ui_->cmdPrefab, &QPushButton::clicked, this, [this] { cmdPrefab_Click(); });
    connect(ui_->cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(ui_->cmdRenum, &QPushButton::clicked, this, [this] { cmdRenum_Click(); });
    connect(ui_->cmdEdit, &QPushButton::clicked, this, [this] { openDesign(nClassDesignID_); });
    connect(ui_->cmdNew, &QPushButton::clicked, this, [this] { openDesign(-1); });
    connect(ui_->cmdLoadout, &QPushButton::clicked, this, [this] { openLoadout(false); });
    connect(ui_->cmdXOLoadout, &QPushButton::clicked, this, [this] { openLoadout(true); });
    connect(ui_->cmdShipMgs, &QPushButton::clicked, this, [this] { cmdShipMgs_Click(); });
    connect(ui_->cmdTree, &QPushButton::clicked, this, [this] { cmdTree_Click(); });
    connect(ui_->cmdCR, &QPushButton::clicked, this, [this] { cmdCR_Click(); });
    connect(ui_->cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(ui_->lstShips, &QListWidget::itemDoubleClicked, this, [this] { lstShips_DblClick(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

// ---- Races, filter and class list --------------------------------------------------------------

void frmClass::PopulateRaceList() {
    chooser_->fill(raceEntries(game().nGameID));
}

void frmClass::PopulateHullTypes() {
    QSignalBlocker quiet(ui_->cboHullTypes);
    ui_->cboHullTypes->clear();
    for (const auto& e : filterEntries()) ui_->cboHullTypes->addItem(q(e.text), e.itemData);
    ui_->cboHullTypes->setCurrentIndex(0);
    cboHullTypes_Click();
}

void frmClass::cboHullTypes_Click() {
    const int i = ui_->cboHullTypes->currentIndex();
    if (i < 0 || ui_->cboHullTypes->itemText(i) != ui_->cboHullTypes->currentText()) return;
    filter_ = filterForEntry(i, selectedItemData(ui_->cboHullTypes));
    if (!bLoadingWindow_) PopulateClassList();
}

void frmClass::ClearFields() {
    for (QLineEdit* e : {ui_->txtHull, ui_->txtCost, ui_->txtMaint, ui_->txtSurvey, ui_->txtQuarter, ui_->txtHold}) e->clear();
    ui_->txtControl->clear();
    ui_->txtDetails->clear();
    ui_->txtAmmo->clear();
}

void frmClass::showNoClass() {
    nClassID_ = ShipClassId();
    updateClassCommands();
}

// The commands on a class are live only while one is shown, the race's tree while a race is;
// a window that is not part of the program keeps its button greyed. Each greyed button says why.
void frmClass::updateClassCommands() {
    static const QString kNoClass = "Greyed: choose a class first";
    static const QString kNoRace = "Greyed: choose a race first";
    static const QString kNotBuilt = "Greyed: this window is not part of the program yet";
    const bool shown = static_cast<bool>(nClassID_), race = static_cast<bool>(nRaceID_);
    for (QPushButton* b : {ui_->cmdUpdate, ui_->cmdDelete, ui_->cmdSC, ui_->cmdRenum, ui_->cmdShipMgs, ui_->cmdPrefab})
        setUsable(b, shown, kNoClass);
    const std::tuple<QPushButton*, const char*, bool, const QString*> linked[] = {
        {ui_->cmdEdit, win::frmDesign, shown, &kNoClass},
        {ui_->cmdLoadout, win::frmLoadout, shown, &kNoClass},
        {ui_->cmdXOLoadout, win::frmLoadout, shown, &kNoClass},
        {ui_->cmdTree, win::frmFleetTree, race, &kNoRace},
        {ui_->cmdNew, win::frmDesign, true, &kNoClass}};
    for (const auto& [b, form, live, why] : linked)
        setUsable(b, windowThere(form) && live, windowThere(form) ? *why : kNotBuilt);
}

void frmClass::showRace(RaceId raceID) {
    ClearFields();
    showNoClass();
    access_ = grant_.access;
    nRaceID_ = raceID;
    updateClassCommands();
    nRaceTechLevelShown_ = grant_.techLevel;
    nMissileLoadout_ = grant_.missileLoadout;
    nFighterLoadout_ = grant_.fighterLoadout;
    PopulateClassList();
}

void frmClass::PopulateClassList() {
    showNoClass();
    const auto classes = classEntries(access_, nRaceID_, filter_);
    fillCombo(ui_->cboClass, classes);
    fillCombo(ui_->cboCommandClass, classes, kNoCommandShip);
    fillCombo(ui_->cboRefitClass, classes, kNoRefitClass);
    auto pick = [&](long id) {
        selectData(ui_->cboClass, id);
        return ui_->cboClass->currentIndex() >= 0;
    };
    bool picked = false;
    if (nOpenClassID_ >= 1) {
        picked = pick(nOpenClassID_);
        nOpenClassID_ = 0;
    } else if (nReselectClassID_ >= 1) {
        picked = pick(nReselectClassID_);
        nReselectClassID_ = 0;
    } else if (!classes.empty()) {
        picked = pick(classes.front().itemData);
    }
    if (picked) cboClass_Click();
    if (classes.empty()) emptyClassControls();
}

void frmClass::refreshLists(const Changes& c) {
    if (!nRaceID_) return;
    if (c.touches("ShipClass")) {
        const auto classes = classEntries(access_, nRaceID_, filter_);
        const bool listed = std::any_of(classes.begin(), classes.end(), [&](const FillItem& e) { return e.itemData == nClassID_.value(); });
        // No class shown, or the one shown is gone: the list starts again at its first class.
        if (!nClassID_ || !listed) {
            PopulateClassList();
            return;
        }
        refillKeepingTyped(ui_->cboClass, [&] {
            fillCombo(ui_->cboClass, classes);
            selectData(ui_->cboClass, nClassID_.value());
        });
        for (auto [box, none] : {std::pair{ui_->cboCommandClass, kNoCommandShip}, std::pair{ui_->cboRefitClass, kNoRefitClass}})
            refillKeepingTyped(box, [&, box = box, none = none] {
                const int32_t chosen = selectedItemData(box);
                fillCombo(box, classes, none);
                selectData(box, chosen);
            });
        if (c.touchesRow("ShipClass", nClassID_.value())) {
            showStoredFigures();
            return;
        }
    }
    if (!nClassID_) return;
    // Its loadouts and craft changed elsewhere: shown again, with what is typed kept.
    if (c.touches("ClassOrdnance") || c.touches("ClassXO") || c.touches("ClassSC")) {
        showStoredFigures();
        return;
    }
    if (c.touches("Ship")) {
        fillShips(classShips(nClassID_));
        // The reload cost is the whole class's: it follows the number of ships.
        showLoadout(PopulateLoadout(nClassID_));
    }
}

void frmClass::followLoadout() {
    const RaceLoadout l = raceLoadout(nRaceID_);
    if (l.missile == nMissileLoadout_ && l.fighter == nFighterLoadout_) return;
    nMissileLoadout_ = l.missile;
    nFighterLoadout_ = l.fighter;
    if (!shownClass_ || shownClass_->ShipClassID != nClassID_) return;
    const auto [missile, fighter] = magazineMoney(readShipClassRow(*shownClass_), l.missile, l.fighter);
    ui_->txtMissileMoney->setText(q(missile));
    ui_->txtFighterMoney->setText(q(fighter));
}

void frmClass::showStoredFigures() {
    if (!shownClass_ || shownClass_->ShipClassID != nClassID_) return;
    const row::ShipClass was = *shownClass_;
    QComboBox* name = ui_->cboClass;
    const QString listed = name->currentIndex() >= 0 ? name->itemText(name->currentIndex()) : QString();
    const QString typedName = name->currentText();
    struct Box {
        QLineEdit* box;
        QString typed, shown;
    };
    std::vector<Box> boxes;
    for (auto [box, v] : {std::pair{ui_->txtAmmo, was.AmmoCost}, std::pair{ui_->txtAmmoSF, was.AmmoCostSF},
                          std::pair{ui_->txtMag, was.MagazineCapacity}, std::pair{ui_->txtMagSF, was.MagazineCapacitySF},
                          std::pair{ui_->txtResupply, was.Resupply}})
        boxes.push_back({box, box->text(), q(plain(v))});
    const QString typedNotes = ui_->txtDetails->toPlainText();
    const int32_t typedNameType = selectedItemData(ui_->cboNameType);
    const bool nameTypeTyped = ui_->cboNameType->currentIndex() >= 0 && typedNameType != was.NameTypeID;
    {
        QSignalBlocker quiet(name);
        name->setEditText(listed);
    }
    cboClass_Click();
    if (nClassID_ != was.ShipClassID) return;
    if (typedName != listed) name->setEditText(typedName);
    for (const Box& b : boxes)
        if (b.typed != b.shown) b.box->setText(b.typed);
    if (typedNotes != q(was.Notes).replace("\r\n", "\n")) ui_->txtDetails->setPlainText(typedNotes);
    if (nameTypeTyped) selectData(ui_->cboNameType, typedNameType);
}

void frmClass::fillShips(const std::vector<ShipEntry>& ships) {
    ui_->lstShips->clear();
    for (const auto& sh : ships) {
        auto* item = new QListWidgetItem(q(sh.name), ui_->lstShips);
        item->setData(Qt::UserRole, sh.shipID.value());
    }
    ui_->txtTotal->setText(QString::number(ships.size()));
}

void frmClass::emptyClassControls() {
    ui_->txtControl->clear();
    ui_->txtHull->clear();
    ui_->lstShips->clear();
    ui_->lstSC->clear();
    ui_->lstLoadout->clear();
    for (QLineEdit* e : {ui_->txtMaint, ui_->txtCost, ui_->txtSurvey, ui_->txtBB, ui_->txtQuarter, ui_->txtHold, ui_->txtMag,
                         ui_->txtMagSF, ui_->txtAmmo, ui_->txtAmmoSF, ui_->txtMissileMoney, ui_->txtFighterMoney, ui_->txtTotal})
        e->clear();
}

void frmClass::openOnClass(ShipClassId classID) {
    nOpenClassID_ = classID.value();
    // Shown again on the logged-on race, where the class was chosen.
    runAction("PopulateRaceList", [&] {
        PopulateRaceList();
        chooser_->choose(loggedOnRace());
    });
    raise();
    activateWindow();
}

// ---- The class shown ---------------------------------------------------------------------------

void frmClass::cboClass_Click() {
    const int i = ui_->cboClass->currentIndex();
    if (i < 0 || ui_->cboClass->itemText(i) != ui_->cboClass->currentText()) {
        showNoClass();
        return;
    }
    auto d = showClass(access_, nRaceID_, ShipClassId(selectedItemData(ui_->cboClass)), nMissileLoadout_, nFighterLoadout_);
    if (!d) {
        dialogs().message(kNoClassShown);
        showNoClass();
        return;
    }
    const ShipClassRow& r = d->row;
    shownClass_ = d->shown;
    nClassID_ = r.ShipClassID;
    updateClassCommands();
    nClassDesignID_ = r.DesignID.value();
    ui_->txtHull->setText(q(r.HullType));
    ui_->txtControl->setPlainText(q(d->controlSheet).replace("\r\n", "\n"));
    ui_->txtCost->setText(q(plain(r.Cost)));
    ui_->txtMaint->setText(q(plain(r.MaintenanceCost)));
    ui_->txtSurvey->setText(q(plain(r.SurveyCapable)));
    ui_->txtQuarter->setText(q(plain(r.AvailableQuarters)));
    ui_->txtHold->setText(q(plain(r.AvailableHolds)));
    ui_->txtDetails->setPlainText(q(r.Notes));
    ui_->txtBB->setText(q(plain(r.BoatBayPoints)));
    ui_->txtMag->setText(q(plain(r.MagazineCapacity)));
    ui_->txtAmmo->setText(q(plain(r.AmmoCost)));
    ui_->txtMagSF->setText(q(plain(r.MagazineCapacitySF)));
    ui_->txtAmmoSF->setText(q(plain(r.AmmoCostSF)));
    // Showing a class sets its boxes without writing: the stored values are the ones shown.
    for (auto [box, on] : {std::pair{ui_->chkObsolete, r.Obsolete}, std::pair{ui_->chkCollier, r.Collier},
                           std::pair{ui_->chkSupply, r.SupplyShip}, std::pair{ui_->chkNoRep, r.NoReplenishment}})
        box->setChecked(on);
    ui_->txtResupply->setText(q(plain(r.Resupply)));
    ui_->txtMissileMoney->setText(q(d->missileMoney));
    ui_->txtFighterMoney->setText(q(d->fighterMoney));
    nMagazineTotal_ = d->magazineTotal;
    selectData(ui_->cboNameType, r.NameTypeID);
    selectData(ui_->cboCommandClass, r.CommandClassID.value());
    selectData(ui_->cboRefitClass, r.RefitClassID.value());
    fillShips(d->ships);
    ui_->lstSC->clear();
    for (const auto& c : d->smallCraft) ui_->lstSC->addItem(q(c.text));
    fill(ui_->lstLoadout, d->magazine.lines);
    ui_->txtTotalReload->setText(q(plain(d->totalReload)));
    fill(ui_->lstXO, d->xo.lines);
}

void frmClass::showLoadout(const LoadoutList& l) {
    fill(ui_->lstLoadout, l.lines);
    ui_->txtTotalReload->setText(q(plain(l.costSum * ui_->lstShips->count())));
}

// ---- Settings and flags ------------------------------------------------------------------------

void frmClass::flagClicked(ClassFlag flag, bool on) {
    SetClassFlag set{access_, nClassID_, flag, on};
    if (runShown(set)) {
        const QAbstractButton* box = flag == ClassFlag::Collier           ? ui_->chkCollier
                                     : flag == ClassFlag::NoReplenishment ? ui_->chkNoRep
                                     : flag == ClassFlag::Obsolete        ? ui_->chkObsolete
                                                                          : ui_->chkSupply;
        const QString what = box->text().remove('&');
        confirmStored(this, QString("Class %1: %2 %3").arg(ui_->cboClass->currentText(), what, on ? "on" : "off"));
    }
    if (isVisible()) ui_->cboClass->setFocus();
}

void frmClass::magazineLostFocus(bool missile) {
    QLineEdit* box = missile ? ui_->txtMag : ui_->txtMagSF;
    QLineEdit* other = missile ? ui_->txtMagSF : ui_->txtMag;
    const MagazineSplit m = splitMagazines(s(box->text()), nMagazineTotal_);
    box->setText(q(m.box));
    other->setText(q(m.other));
}

void frmClass::cmdUpdate_Click() {
    ClassSettings st;
    st.classID = nClassID_;
    st.className = s(ui_->cboClass->currentText());
    st.notes = s(ui_->txtDetails->toPlainText());
    st.ammo = s(ui_->txtAmmo->text());
    st.ammoSF = s(ui_->txtAmmoSF->text());
    st.mag = s(ui_->txtMag->text());
    st.resupply = s(ui_->txtResupply->text());
    st.nameTypeID = ui_->cboNameType->currentIndex() < 0 ? -1 : selectedItemData(ui_->cboNameType);
    if (ui_->cboCommandClass->currentIndex() >= 0) st.commandClass = ShipClassId(selectedItemData(ui_->cboCommandClass));
    st.shown = shownClass_;
    const ShipClassId saved = nClassID_;
    if (!saved) return;
    std::string refusal;
    auto save = readSaveClass(st, &refusal);
    if (!save) {
        dialogs().message(refusal);
        return;
    }
    save->access = access_;
    const CommandResult r = run(*save);
    if (!r.done) {
        if (!r.refused()) return;
        dialogs().message(r.refusal);
        // What the class holds now, in place of the edits that were not saved.
        nReselectClassID_ = saved.value();
        runAction("cmdUpdate", [&] { PopulateClassList(); });
        return;
    }
    runAction("cmdUpdate", [&] {
        const RaceLoadout l = raceLoadout(nRaceID_);
        nMissileLoadout_ = l.missile;
        nFighterLoadout_ = l.fighter;
        showLoadout(PopulateLoadout(saved));
        nReselectClassID_ = saved.value();
        PopulateClassList();
    });
    confirmStored(this, "Saved class " + q(st.className));
}

// ---- Standard small craft ----------------------------------------------------------------------

void frmClass::cmdSC_Click() {
    const bool open = !ui_->txtDetails->isHidden();
    ui_->txtDetails->setVisible(!open);
    for (QWidget* p : std::initializer_list<QWidget*>{ui_->lblSC, ui_->cboSC, ui_->lblNum, ui_->txtNumSC, ui_->cmdAddSC})
        p->setVisible(open);
    // The caption changes with the panel; closed, it takes back the mnemonic it opened with.
    if (open) {
        scCaption_ = ui_->cmdSC->text();
        setCaption(ui_->cmdSC, "Cancel");
    } else {
        setCaption(ui_->cmdSC, scCaption_.isEmpty() ? QStringLiteral("Small Craft") : scCaption_);
    }
    if (open) runAction("PopulateSCList", [&] { fillCombo(ui_->cboSC, PopulateSCList(nRaceID_, nRaceTechLevelShown_)); });
}

void frmClass::cmdAddSC_Click() {
    if (!nClassID_) return;
    StandardSCPlan plan;
    if (!runAction("cmdAddSC", [&] {
            plan = planStandardSC(nClassID_, ExpendId(selectedItemData(ui_->cboSC)), s(ui_->cboSC->currentText()), s(ui_->txtNumSC->text()));
        }))
        return;
    bool listed = true;  // the rows as they stand now are listed again
    if (!plan.refusal.empty()) {
        dialogs().message(plan.refusal);
        listed = false;
    } else if (plan.question.empty() || dialogs().yesNo(plan.question)) {
        plan.cmd.access = access_;
        const CommandResult r = run(plan.cmd);
        if (r.refused()) dialogs().message(r.refusal);
        listed = r.done;
        if (r.done)
            confirmStored(this, QString("Added %1x %2 to class %3").arg(ui_->txtNumSC->text().trimmed(), ui_->cboSC->currentText(),
                                                                     ui_->cboClass->currentText()));
    }
    if (!listed && ui_->cboSC->currentIndex() >= 0) ui_->txtNumSC->setFocus();
    if (listed)
        runAction("PopulateAttachedSC", [&] {
            ui_->lstSC->clear();
            for (const auto& c : PopulateAttachedSC(nClassID_)) ui_->lstSC->addItem(q(c.text));
        });
}

// ---- Prefab, delete, re-number ----------------------------------------------------------------

void frmClass::cmdPrefab_Click() {
    if (ui_->cboClass->currentIndex() < 0) return;
    AddPrefab prefab{access_, ShipClassId(selectedItemData(ui_->cboClass)), {}};
    const QString source = ui_->cboClass->currentText();
    const bool made = runShown(prefab);
    if (made) nReselectClassID_ = prefab.made.value();
    runAction("cmdPrefab", [&] { PopulateClassList(); });
    if (made) confirmStored(this, "Added prefabricated class " + ui_->cboClass->currentText() + " of " + source);
}

void frmClass::cmdDelete_Click() {
    const int old = ui_->cboClass->currentIndex();
    if (!nClassID_) return;
    if (!dialogs().yesNo(ui_->lstShips->count() > 0 ? kDeleteWithShips : kDeleteNoShips)) return;
    DeleteClass del{access_, nClassID_};
    const QString name = ui_->cboClass->currentText();
    if (!runShown(del)) return;
    confirmStored(this, "Deleted class " + name);
    runAction("cmdDelete", [&] {
        PopulateClassList();
        const int at = entryAfterDelete(old, ui_->cboClass->count());
        if (at >= 0) {
            selectData(ui_->cboClass, ui_->cboClass->itemData(at).toInt());
            cboClass_Click();
            ui_->cboClass->setFocus();
        } else {
            ClearFields();
            showNoClass();
        }
    });
}

void frmClass::cmdRenum_Click() {
    if (ui_->cboClass->currentIndex() < 0) return;
    if (!nClassID_ || !dialogs().yesNo(kRenumberQuestion)) return;
    RenumberShips renumber{access_, nClassID_, s(ui_->cboClass->currentText())};
    if (!runShown(renumber)) return;
    runAction("cboClass", [&] { cboClass_Click(); });
    confirmStored(this, "Re-numbered the ships of class " + ui_->cboClass->currentText());
}

// ---- Into other windows ------------------------------------------------------------------------

void frmClass::openDesign(long designID) {
    if (!windowThere(win::frmDesign)) return;
    const RaceId selected(selectedItemData(ui_->cboRace));
    if (const CommandRefusal r = defaultRaceRefusal(selected, nRaceID_)) {
        dialogs().message(*r);
        return;
    }
    if (const auto question = defaultRaceQuestion(selected); question && !dialogs().yesNo(*question)) return;
    makeDefaultRace(selected, s(ui_->cboRace->currentText()));
    for (const auto& name : oneRaceWindows()) UnloadFormByName(q(name));
    setLoadingCaption("Loading Unit Design...");
    OpenArgs a;
    a.designID = ShipDesignId(designID);
    openWindow(win::frmDesign, a);
    SetMDICaption();
}

void frmClass::openLoadout(bool xo) {
    if (!nClassID_ || !windowThere(win::frmLoadout)) return;
    OpenArgs a;
    a.classID = nClassID_;
    a.raceID = nRaceID_;
    a.access = access_;
    windowValues().bXOLoadout = xo;
    openWindow(win::frmLoadout, a, true);
    windowValues().bXOLoadout = false;
    runAction("cboClass", [&] { cboClass_Click(); });
}

void frmClass::cmdShipMgs_Click() {
    if (!nClassID_) return;
    std::vector<ShipId> ships;
    for (int i = 0; i < ui_->lstShips->count(); ++i) ships.push_back(ShipId(ui_->lstShips->item(i)->data(Qt::UserRole).toInt()));
    // Filled for free: the Space Master's access, its password asked outside Space Master mode.
    if (const auto referee = guardAccess({GuardKind::SpaceMaster, kNeedSMToLoadShips})) {
        LoadClassShips load{*referee, nClassID_, ships};
        runShown(load);
    }
    ui_->cboClass->setFocus();
}

void frmClass::cmdTree_Click() {
    if (!windowThere(win::frmFleetTree)) return;
    UnloadFormByName(win::frmFleetTree);
    OpenArgs a;
    a.raceID = nRaceID_;
    a.treeType = 2;
    openWindow(win::frmFleetTree, a);
}

void frmClass::cmdCR_Click() {
    ClassReportContext c;
    c.selectedRaceID = RaceId(ui_->cboRace->currentIndex() >= 0 ? selectedItemData(ui_->cboRace) : 0);
    c.selectedTitle = s(ui_->cboRace->currentText());
    c.nRaceID = nRaceID_;
    const QFontMetricsF fm(font());
    c.textWidth = [fm](const std::string& t) { return fm.horizontalAdvance(q(t)) * kTwipsPerPixel; };
    c.askNotes = [] { return dialogs().yesNo(kNotesQuestion); };
    if (reports::runReport(PrintAll(c)).outcome == reports::RunOutcome::NoRace) ui_->cboRace->setFocus();
}

void frmClass::cmdPrint_Click() {
    if (ui_->cboRace->currentIndex() < 0) {
        dialogs().message("No Race selected");
        return;
    }
    std::vector<ListLine> lines;
    runAction("cmdPrint", [&] { lines = printedClassList(nRaceID_, s(ui_->cboRace->currentText()), game().nGameTurn); });
    std::vector<DesignPrintLine> out;
    for (const auto& l : lines) {
        DesignPrintLine p;
        switch (l.kind) {
            case ListLine::Kind::Heading:
                p.style = DesignPrintLine::Style::Title;
                p.indentTwips = 1500;
                p.items = {{1, l.text}};
                break;
            case ListLine::Kind::ClassName: p.style = DesignPrintLine::Style::Heading; p.items = {{1, l.text}, {38, l.second}}; break;
            case ListLine::Kind::Text: p.items = {{1, l.text}}; break;
            case ListLine::Kind::Empty: p.items = {{1, ""}}; break;
        }
        out.push_back(std::move(p));
    }
    const int code = printDesign(out, s(ui_->cboRace->currentText()) + " Ship Classes");
    if (code != 0) dialogs().message("Report Failure - Error Code " + std::to_string(code));
}

void frmClass::lstShips_DblClick() {
    auto* item = ui_->lstShips->currentItem();
    if (!item || !windowThere(win::frmShip) || !services().showShip) return;
    services().showShip(ShipId(item->data(Qt::UserRole).toInt()));
}

// ---- Window ----------------------------------------------------------------------------------

}  // namespace vt::ui
