#include "autodesign/ui/frmAutoDesign.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizePolicy>
#include <QStringList>
#include <QVariant>
#include <algorithm>

#include "autodesign/designrun.h"
#include "autodesign/philosophy.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/loggedon.h"
#include "core/namelength.h"
#include "core/ui/confirm.h"
#include "core/ui/runcommand.h"
#include "core/ui/accesswatch.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmAutoDesign.h"

namespace vt::ui {

namespace {

using autodesign::EntryList;

// A list is at least as wide as its longest entry, so that whichever is chosen shows whole at any
// size of the window (its form's width is the least it takes).
void fitToEntries(QComboBox* box) {
    const QVariant least = box->property("vtLeastWidth");
    if (!least.isValid()) box->setProperty("vtLeastWidth", box->minimumWidth());
    box->setMinimumWidth(std::max(box->property("vtLeastWidth").toInt(), box->sizeHint().width()));
}

// Fills the list and selects the entry of `id`; 0 selects the first entry (when `firstOnZero`).
void fill(QComboBox* box, const EntryList& entries, int32_t id, bool firstOnZero, const char* none = nullptr) {
    box->clear();
    if (none) box->addItem(none, 0);
    for (const auto& e : entries) box->addItem(QString::fromStdString(e.text), e.id);
    int at = box->findData(id);
    if (id == 0 && firstOnZero && box->count() > 0) at = 0;
    box->setCurrentIndex(at);
    fitToEntries(box);
}

std::optional<int32_t> chosen(const QComboBox* box) {
    if (box->currentIndex() < 0) return std::nullopt;
    return box->currentData().toInt();
}

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

frmAutoDesign::frmAutoDesign(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmAutoDesign>()) {
    ui_->setupUi(this);
    setObjectName(win::frmAutoDesign);
    for (int i = 0; i < 6; ++i) {
        beam_[i] = findChild<QComboBox*>(QStringLiteral("cboBeam_%1").arg(i));
        beamType_[i] = findChild<QComboBox*>(QStringLiteral("cboBeamType_%1").arg(i));
        connect(beam_[i], &QComboBox::activated, this, [this, i] { weaponTypeChosen(true, i + 1); });
    }
    for (int i = 0; i < 4; ++i) {
        missile_[i] = findChild<QComboBox*>(QStringLiteral("cboMissile_%1").arg(i));
        missileType_[i] = findChild<QComboBox*>(QStringLiteral("cboMissileType_%1").arg(i));
        connect(missile_[i], &QComboBox::activated, this, [this, i] { weaponTypeChosen(false, i + 1); });
    }
    for (int i = 0; i < 3; ++i) config_[i] = findChild<QComboBox*>(QStringLiteral("cboConfig_%1").arg(i));
    for (int i = 0; i < 7; ++i) {
        hull_[i] = findChild<QComboBox*>(QStringLiteral("cboRaceHull_%1").arg(i));
        shipConfig_[i] = findChild<QComboBox*>(QStringLiteral("cboShipConfig_%1").arg(i));
        xo_[i] = findChild<QComboBox*>(QStringLiteral("cboXO_%1").arg(i));
    }
    // Design (one slot) and Design All (0): the designs are built from what the window shows.
    for (int i = 0; i <= 7; ++i)
        connect(findChild<QPushButton*>(QStringLiteral("cmdDesign_%1").arg(i)), &QPushButton::clicked, this,
                [this, i] { design(i); });
    for (QLineEdit* box : {ui_->txtCVArmed, ui_->txtMxPos, ui_->txtMixPos, ui_->txtPDPos})
        connect(box, &QLineEdit::editingFinished, this,
                [box] { box->setText(text(autodesign::clampPercentageText(box->text().toStdString()))); });
    connect(ui_->cmdHelp, &QPushButton::clicked, this, [this] {
        const bool show = ui_->fmPositionHelp->isHidden();
        ui_->fmPositionHelp->setVisible(show);
        ui_->grpRaceHulls->setVisible(!show);
    });
    connect(ui_->cmdNew, &QPushButton::clicked, this, &frmAutoDesign::newPhilosophy);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmAutoDesign::SaveDP);
    connect(ui_->cmdClose, &QPushButton::clicked, this, [this] {
        closing_ = true;
        close();
    });
    for (auto* box : findChildren<QLineEdit*>()) connect(box, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    for (auto* list : findChildren<QComboBox*>()) connect(list, &QComboBox::activated, this, [this] { edited_ = true; });
    // The note under the engine list keeps its two lines' room while hidden, so that the window
    // keeps its size as it comes and goes.
    QSizePolicy note = ui_->lblEngineNote->sizePolicy();
    note.setRetainSizeWhenHidden(true);
    ui_->lblEngineNote->setSizePolicy(note);
    ui_->lblEngineNote->setMinimumHeight(2 * ui_->lblEngineNote->fontMetrics().lineSpacing());
    installHotKeys(this);
    formLoad(this);
    // The default race as the log-on stands: the window closes when that access ends.
    access_ = currentAccess();
    closeWhenAccessEnds(this, [this] { return access_; });
    load();
    // Research finished or begun elsewhere (the research window, the month's end) changes the
    // race's lists and which drive its designs take.
    onRecordsChanged(this, {"RaceTech"}, [this](const Changes&) { followResearch(); });
}

frmAutoDesign::~frmAutoDesign() = default;

void frmAutoDesign::load() {
    raceID_ = loggedOnRace();
    edited_ = false;
    ui_->fmPositionHelp->hide();
    ui_->grpRaceHulls->show();
    ui_->chkThemeName->setChecked(false);
    autodesign::AutoDesignLoad l;
    if (!runAction("Form_Load", [&] { l = autodesign::loadAutoDesign(access_, raceID_); })) return;
    raceTitle_ = text(l.raceTitle);
    for (int i = 0; i < 7; ++i) {
        shipConfig_[i]->clear();
        shipConfig_[i]->addItems({"1st Choice", "2nd Choice", "3rd Choice"});
        xo_[i]->clear();
        xo_[i]->addItems({"None", "XO", "XOg"});
        fitToEntries(shipConfig_[i]);
        fitToEntries(xo_[i]);
    }
    showEngineNote(l.engineNote);
    fillTechLists(l, false);
    if (!l.phil) return;
    const auto& p = *l.phil;
    fill(ui_->cboAtmos, l.atmos, p.AtmosID, false);
    fill(ui_->cboZ2, l.z2, p.Z2ID, false);
    fill(ui_->cboMix, l.mix, p.MixID, false);
    fill(ui_->cboTuner, l.tuner, p.TunerID, false);
    fill(ui_->cboTuner2, l.tuner2, p.Tuner2ID, false);
    fill(ui_->cboJammer, l.jammer, p.JammerID, false);
    fill(ui_->cboCloak, l.cloak, p.CloakID, false);
    fill(ui_->cboXr, l.xr, p.XRID, false);
    fill(ui_->cboCVPassive, l.cvPassive, p.CVPassiveID.value(), false);
    fill(ui_->cboWeaponLayout, l.weaponLayout, p.WeaponLayoutID, false);
    const int32_t configs[] = {p.WeaponConfig1, p.WeaponConfig2, p.WeaponConfig3};
    for (int i = 0; i < 3; ++i) fill(config_[i], l.weaponConfig, configs[i], false);
    const int32_t beams[] = {p.WeaponChoiceBeam1, p.WeaponChoiceBeam2, p.WeaponChoiceBeam3,
                             p.WeaponChoiceBeam4, p.WeaponChoiceBeam5, p.WeaponChoiceBeam6};
    const int32_t missiles[] = {p.WeaponChoiceMissile1, p.WeaponChoiceMissile2, p.WeaponChoiceMissile3,
                                p.WeaponChoiceMissile4};
    for (int i = 0; i < 6; ++i) fill(beam_[i], l.beamTypes, beams[i], false);
    for (int i = 0; i < 4; ++i) fill(missile_[i], l.missileTypes, missiles[i], false);
    ui_->txtShields->setText(text(autodesign::percentText(p.Shields)));
    ui_->txtArmour->setText(text(autodesign::percentText(p.Armour)));
    ui_->txtPD->setText(text(autodesign::percentText(p.PointDefence)));
    ui_->txtCVArmed->setText(text(autodesign::percentText(p.CVArmedPercentage)));
    ui_->txtMg->setText(text(autodesign::numberText(p.MGTurns)));
    const std::pair<QLineEdit*, double> positions[] = {
        {ui_->txtMxPos, p.Multiplex},   {ui_->txtMixPos, p.ImpMultiplex}, {ui_->txtPDPos, p.PDPosition},
        {ui_->txtBBPos, p.BoatBay},     {ui_->txtSurvey, p.SurveyInstruments}, {ui_->txtXr, p.Xr},
        {ui_->txtETPos, p.EngTune2},    {ui_->txtJammerPos, p.Jammer},    {ui_->txtECCMPos, p.ECCM},
        {ui_->txtECMPos, p.ECM},        {ui_->txtCloakPos, p.Cloak},      {ui_->txtCmdZPos, p.CmdDatalink},
        {ui_->txtLhPos, p.LifeSupport}};
    for (const auto& [box, value] : positions) box->setText(text(autodesign::numberText(value)));
    for (int slot = 1; slot <= autodesign::kHullSlots; ++slot) {
        fill(hull_[slot - 1], l.slotHulls[slot - 1], autodesign::slotHull(p, slot), true);
        const int32_t config = autodesign::slotConfig(p, slot), xo = autodesign::slotXO(p, slot);
        if (config >= 0 && config <= 3) shipConfig_[slot - 1]->setCurrentIndex(config - 1);
        if (xo >= -1 && xo <= 2) xo_[slot - 1]->setCurrentIndex(xo);
    }
}

void frmAutoDesign::fillTechLists(const autodesign::AutoDesignLoad& l, bool keepChosen) {
    // A list keeping its choice takes what the load gives it when it has none.
    const auto put = [keepChosen](QComboBox* box, const EntryList& entries, int32_t loaded, bool firstOnZero,
                                  const char* none = nullptr) {
        fill(box, entries, keepChosen ? chosen(box).value_or(loaded) : loaded, firstOnZero, none);
    };
    put(ui_->cboShields, l.shields, 0, true);
    put(ui_->cboArmour, l.armour, 0, true);
    if (!l.phil) return;
    const auto& p = *l.phil;
    put(ui_->cboEngine, l.engines, l.engineShown, false);
    engineShown_ = l.engineShown;
    put(ui_->cboPD, l.pointDefence, p.PointDefenceID.value(), true);
    put(ui_->cboBBDD, l.boatBays, p.DDBoatBayID, true, "None");
    put(ui_->cboBBBC, l.boatBays, p.BCBoatBayID, true);
    put(ui_->cboBBCapital, l.boatBays, p.CapitalBoatBayID, true);
    for (int i = 0; i < 6; ++i) put(beamType_[i], l.beamSystems[i], 0, true);
    for (int i = 0; i < 4; ++i) put(missileType_[i], l.missileSystems[i], 0, true);
}

void frmAutoDesign::followResearch() {
    autodesign::AutoDesignLoad l;
    if (!runAction("followResearch", [&] { l = autodesign::loadAutoDesign(access_, raceID_); })) return;
    showEngineNote(l.engineNote);
    // The drive shown as the load gave it follows the research; one the user chose stays.
    if (l.phil && chosen(ui_->cboEngine).value_or(0) == engineShown_) ui_->cboEngine->setCurrentIndex(-1);
    fillTechLists(l, true);
}

void frmAutoDesign::showEngineNote(const std::string& note) {
    ui_->lblEngineNote->setText(text(note));
    ui_->lblEngineNote->setVisible(!note.empty());
}

void frmAutoDesign::weaponTypeChosen(bool beam, int rank) {
    QComboBox* kind = (beam ? beam_.data() : missile_.data())[rank - 1];
    QComboBox* systems = (beam ? beamType_.data() : missileType_.data())[rank - 1];
    const auto type = chosen(kind);
    if (!type) return;
    autodesign::ChooseWeaponType c{access_, raceID_, beam, rank, DesignItemTypeId(*type)};
    if (!runShown(c)) return;
    fill(systems, c.systems, 0, true);
    // Stored at once, without Save RDP: the foot says so.
    static const char* const ranks[] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
    confirmStored(this, "Stored " + kind->currentText() + " as the " + ranks[rank - 1] + " favoured " +
                            (beam ? "beam" : "missile") + " weapon of " + raceTitle_);
}

void frmAutoDesign::newPhilosophy() {
    autodesign::NewPhilosophy c{access_, raceID_};
    const bool rolled = runShown(c) && c.rolled;
    if (rolled)
        for (const std::string& text : c.shortages) dialogs().message(text);
    load();
    if (rolled) confirmStored(this, "Rolled a new design philosophy for " + raceTitle_);
}

autodesign::PhilEdit frmAutoDesign::edit() const {
    autodesign::PhilEdit e;
    auto t = [](const QLineEdit* box) { return box->text().toStdString(); };
    e.shields = t(ui_->txtShields), e.armour = t(ui_->txtArmour), e.pointDefence = t(ui_->txtPD);
    e.cvArmed = t(ui_->txtCVArmed), e.mgTurns = t(ui_->txtMg);
    e.ecm = t(ui_->txtECMPos), e.eccm = t(ui_->txtECCMPos), e.jammer = t(ui_->txtJammerPos);
    e.cloak = t(ui_->txtCloakPos), e.impMultiplex = t(ui_->txtMixPos), e.multiplex = t(ui_->txtMxPos);
    e.pdPosition = t(ui_->txtPDPos), e.boatBay = t(ui_->txtBBPos), e.lifeSupport = t(ui_->txtLhPos);
    e.cmdDatalink = t(ui_->txtCmdZPos), e.engTune2 = t(ui_->txtETPos), e.survey = t(ui_->txtSurvey), e.xr = t(ui_->txtXr);
    e.engine = chosen(ui_->cboEngine), e.cvPassive = chosen(ui_->cboCVPassive), e.ddBoatBay = chosen(ui_->cboBBDD);
    e.bcBoatBay = chosen(ui_->cboBBBC), e.capitalBoatBay = chosen(ui_->cboBBCapital), e.atmos = chosen(ui_->cboAtmos);
    e.z2 = chosen(ui_->cboZ2), e.mix = chosen(ui_->cboMix), e.tuner = chosen(ui_->cboTuner);
    e.tuner2 = chosen(ui_->cboTuner2), e.jammerID = chosen(ui_->cboJammer), e.cloakID = chosen(ui_->cboCloak);
    e.xrID = chosen(ui_->cboXr), e.weaponLayout = chosen(ui_->cboWeaponLayout), e.pdID = chosen(ui_->cboPD);
    for (int i = 0; i < 4; ++i) e.missiles[i] = chosen(missile_[i]);
    for (int i = 0; i < 6; ++i) e.beams[i] = chosen(beam_[i]);
    for (int i = 0; i < 3; ++i) e.configs[i] = chosen(config_[i]);
    for (int i = 0; i < 7; ++i) {
        e.hulls[i] = chosen(hull_[i]);
        e.slotConfigPos[i] = shipConfig_[i]->currentIndex();
        e.slotXOPos[i] = xo_[i]->currentIndex();
    }
    return e;
}

bool frmAutoDesign::SaveDP() {
    autodesign::SaveAutoDesign c{access_, raceID_, edit()};
    const bool saved = runShown(c) && c.saved;
    if (saved) {
        edited_ = false;
        showEngineNote(c.engineNote);
        confirmStored(this, "Saved the design philosophy of " + raceTitle_);
    }
    return saved;
}

void frmAutoDesign::design(int slot) {
    SaveDP();
    const bool noThemed = ui_->chkThemeName->checkState() != Qt::Unchecked;
    // The designs are the race this window shows, whatever the default race has become since it opened.
    QStringList made;
    for (int s = slot > 0 ? slot : 1; s <= (slot > 0 ? slot : autodesign::kHullSlots); ++s) {
        auto r = autodesign::CreateShipDesign(access_, RaceId(raceID_), s, true, noThemed);
        // Without a themed name the run says which design it needs a name for, then makes it.
        if (!r.namePrompt.empty()) {
            auto typed = dialogs().inputText(r.namePrompt, autodesign::kEnterClassNameTitle);
            if (!typed) continue;
            // The name is the design's and the class's: held to what both keep.
            keepNameLength(*typed, std::min(kMaxClassName, kMaxDesignName), "class");
            r = autodesign::CreateShipDesign(access_, RaceId(raceID_), s, true, noThemed, false, *typed);
        }
        if (!r.refusal.empty()) dialogs().message(r.refusal);
        if (r) made << text(r.className);
    }
    // The designs are stored with their classes: the window's foot says which.
    if (made.size() == 1) confirmStored(this, "Designed the " + made.front() + " class and its design");
    if (made.size() > 1)
        confirmStored(this, "Designed " + QString::number(made.size()) + " classes and their designs: " + made.join(", "));
}

void frmAutoDesign::closeEvent(QCloseEvent* e) {
    // Escape and the close box ask about unsaved changes; Close leaves them, as its tooltip says.
    if (!closing_ && edited_) {
        const Answer a = dialogs().yesNoCancel("Save the changes to the design philosophy?");
        if (a == Answer::Cancel || (a == Answer::Yes && !SaveDP())) {
            e->ignore();
            return;
        }
    }
    formUnload(this);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
