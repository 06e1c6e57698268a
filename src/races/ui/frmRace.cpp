#include "core/gamesettings.h"
#include "core/ui/accesswatch.h"
#include "core/ui/confirm.h"
#include "races/ui/frmRace.h"

#include "core/ui/inputfilter.h"
#include "core/windowids.h"
#include "ui_frmRace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <filesystem>

#include "core/action.h"
#include "core/dice.h"
#include "core/passwords.h"
#include "core/switches.h"
#include "core/numbers.h"
#include "core/ui/boxes.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/shell.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "races/logon.h"
#include "races/npr.h"
#include "races/race.h"
#include "races/ui/racesave.h"
#include "core/ui/runcommand.h"
#include "races/survey_transfer.h"
#include "core/ui/qstrings.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

// The built-in pictures shown before any race: a plain pennant and a plain hull outline.
QPixmap defaultFlag() {
    QPixmap p(64, 44);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(Qt::darkGray, 2));
    g.drawLine(6, 2, 6, 42);
    g.setBrush(QColor(70, 90, 140));
    g.drawRect(8, 4, 48, 26);
    g.setBrush(QColor(220, 220, 220));
    g.drawEllipse(QPoint(32, 17), 7, 7);
    return p;
}
QPixmap defaultHull() {
    QPixmap p(64, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::darkGray, 1.5));
    g.setBrush(QColor(160, 165, 175));
    const QPointF hull[] = {{4, 12}, {44, 10}, {60, 16}, {44, 22}, {4, 20}};
    g.drawPolygon(hull, 5);
    return p;
}

int findData(QComboBox* c, int32_t value) { return c->findData(value); }

std::optional<FillItem> selectedEntry(QComboBox* c) {
    if (c->currentIndex() < 0) return std::nullopt;
    return FillItem{s(c->currentText()), selectedItemData(c)};
}

}  // namespace

frmRace::frmRace(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmRace>()) {
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    installHotKeys(this);
    // An apostrophe cannot be typed anywhere in the window; the system range boxes act on leaving.
    blockTyped(this);
    for (QWidget* w : {ui_->txtMinSystem, ui_->txtMaxSystem}) w->installEventFilter(this);
    loadWindow();
}

frmRace::~frmRace() = default;

namespace {
// Why the race's buttons are greyed.
const char* kPickARace = "No race is shown: pick one from the list, or press New to make one.";
const char* kSaveTheNewRace = "Save the new race first, or delete it.";
const char* kNoRaceAccess = "The race shown was not opened: pick it again and give its password.";

void usable(std::initializer_list<QWidget*> controls, bool on, const char* why) {
    for (QWidget* w : controls) setUsable(w, on, why);
}
}  // namespace

void frmRace::buildControls() {
    ui_->setupUi(this);
    for (int i = 0; i <= 10; ++i) chkHabIndex[i] = findChild<QCheckBox*>(QString("chkHabIndex_%1").arg(i));

    // Enabled state when the window is created.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->txtName, ui_->txtPassword, ui_->txtMil, ui_->txtDet, ui_->txtCha, ui_->txtOut, ui_->txtLvl,
                                                      ui_->txtContacts, ui_->txtICN, ui_->txtColour, ui_->cboHomeSystem, ui_->cboGovt})
        w->setEnabled(false);
    usable({ui_->cmdWarCheck, ui_->cmdColonize}, false, kPickARace);
    setDefaultPictures();

    // Handlers
    connect(ui_->cboRace, &QComboBox::activated, this, [this](int) { cboRace_Click(); });
    connect(ui_->cboReceiveRace, &QComboBox::activated, this, [this](int) { cboReceiveRace_Click(); });
    connect(ui_->cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(ui_->cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(ui_->cmdColour, &QPushButton::clicked, this, [this] { cmdColour_Click(); });
    for (QLineEdit* box : {ui_->txtRed, ui_->txtGreen, ui_->txtBlue})
        connect(box, &QLineEdit::textChanged, this, [this, box] { colourChanged(box); });
    // Every number Save stores is read by its field; the names keep what the log-on and the
    // wizard take.
    const long systems = game().nNumberOfSystems;
    const std::pair<QLineEdit*, NumberField> numbers[] = {
        {ui_->txtMil, kMilitancyField},   {ui_->txtDet, kDeterminationField},  {ui_->txtCha, kChauvinismField},
        {ui_->txtOut, kOutlookField},     {ui_->txtLvl, kTechLevelField},      {ui_->txtContacts, kContactsField},
        {ui_->txtRed, kRedField},         {ui_->txtGreen, kGreenField},        {ui_->txtBlue, kBlueField},
        {ui_->txtMapSize, kMapSizeField}, {ui_->txtMinSystem, minSystemField(systems)},
        {ui_->txtMaxSystem, maxSystemField(systems)}};
    for (const auto& [box, field] : numbers) numberBox(box, field, ui_->cmdUpdate);
    // Read by the War Check, which stores nothing.
    numberBox(ui_->txtOTL, {"TL of Offending Race", kTechLevelField.low, kTechLevelField.high, true});
    nameBox(ui_->txtName, kMaxRaceNameLength);
    nameBox(ui_->txtPassword, kMaxPassword);
    for (QLineEdit* box : {ui_->txtMil, ui_->txtDet, ui_->txtCha})
        connect(box, &QLineEdit::textChanged, this, [this] { statisticChanged(); });
    connect(ui_->chkWar, &QCheckBox::stateChanged, this, [this] { chkWar_Click(); });
    connect(ui_->chkSelectRace, &QCheckBox::stateChanged, this, [this] { chkSelectRace_Click(); });
    connect(ui_->cmdDefault, &QPushButton::clicked, this, [this] { cmdDefault_Click(); });
    connect(ui_->cmdGiveData, &QPushButton::clicked, this, [this] { cmdGiveData_Click(); });
    connect(ui_->cmdSysData, &QPushButton::clicked, this, [this] { cmdSysData_Click(); });
    connect(ui_->cmdWarCheck, &QPushButton::clicked, this, [this] { cmdWarCheck_Click(); });
    connect(ui_->cmdColonize, &QPushButton::clicked, this, [this] { cmdColonize_Click(); });
    connect(ui_->cmdVisibleToAllies, &QPushButton::clicked, this, [this] { cmdVisibleToAllies_Click(); });
    connect(ui_->cmdFleets, &QPushButton::clicked, this, [this] { openWindowOf(win::frmFleets); });
    connect(ui_->cmdShips, &QPushButton::clicked, this, [this] { openWindowOf(win::frmShip); });
    connect(ui_->cmdClasses, &QPushButton::clicked, this, [this] { openWindowOf(win::frmClass); });
    connect(ui_->cmdPic, &QPushButton::clicked, this, [this] { chooseMedia(MediaKind::RacePicture); });
    connect(ui_->cmdFlag, &QPushButton::clicked, this, [this] { chooseMedia(MediaKind::Flag); });
    connect(ui_->cmdHull, &QPushButton::clicked, this, [this] { chooseMedia(MediaKind::Hull); });
    connect(ui_->cmdTune, &QPushButton::clicked, this, [this] { chooseMedia(MediaKind::Tune); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // What the user changes in the boxes (typed, chosen, ticked, a random colour) holds the race's
    // figures still while it is shown; the list's own choice and the at-once stored tick do not.
    for (QLineEdit* box : findChildren<QLineEdit*>()) connect(box, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    for (QComboBox* list : findChildren<QComboBox*>())
        if (list != ui_->cboRace && list != ui_->cboReceiveRace) connect(list, &QComboBox::activated, this, [this] { edited_ = true; });
    for (QCheckBox* tick : findChildren<QCheckBox*>())
        if (tick != ui_->chkSelectRace && tick != ui_->chkImpulseData && tick != ui_->chkHostile) connect(tick, &QCheckBox::clicked, this, [this] { edited_ = true; });
    connect(ui_->cmdColour, &QPushButton::clicked, this, [this] { edited_ = true; });
    // The race shown changed elsewhere (the month's end, the research window, diplomacy): its
    // figures follow while the user has changed none of them.
    onRecordsChanged(this, {"Race"}, [this](const Changes& c) {
        if (shownRecord_ && !edited_ && c.touchesRow("Race", shownRaceID_)) runAction("cboRace", [&] { followRace(); });
    });
    // Races made or removed elsewhere (the wizard, a deletion) and government types added join
    // the lists; the entries chosen stay chosen.
    onRecordsChanged(this, {"Race", "GovType"}, [this](const Changes& c) {
        runAction("PopulateRaceList", [&] {
            if (c.touches("Race")) {
                const auto items = raceListItems();
                for (QComboBox* box : {ui_->cboRace, ui_->cboReceiveRace}) refillKeeping(box, [&] { fillCombo(box, items); });
            }
            if (c.touches("GovType")) refillKeeping(ui_->cboGovt, [this] { PopulateGovtType(); });
        });
    });
}

void frmRace::refillKeeping(QComboBox* box, const std::function<void()>& fill) {
    const bool chosen = box->currentIndex() >= 0;
    const QVariant data = box->currentData();
    const QString typed = box->currentText();
    const QSignalBlocker quiet(box);
    fill();
    const int at = chosen ? box->findData(data) : -1;
    box->setCurrentIndex(at);
    if (at < 0 && box->isEditable()) box->setEditText(typed);
}

void frmRace::followRace() {
    const auto race = findRaceByTitle(sRaceTitle_);
    if (!race || race->race.RaceID != shownRaceID_ || !shownRecord_ || race->race == *shownRecord_) return;
    // The war mark shown anew is no change of the user's for Save to act on.
    const bool warChanged = bWarChanged_;
    showFigures(*race);
    bWarChanged_ = warChanged;
}

void frmRace::loadWindow() {
    adjustSize();  // placed by its own size, not the default one
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
    DisableNonNew();
    // Each list reports its own error and the others still fill.
    runAction("PopulateGradeList", [&] { PopulateGradeList(); });
    runAction("PopulateNPRExp", [&] { PopulateNPRExp(); });
    runAction("PopulateMC", [&] { PopulateMC(); });
    runAction("PopulateThemes", [&] { PopulateThemes(); });
    runAction("PopulateGovtType", [&] { PopulateGovtType(); });
    runAction("PopulateSystemList", [&] { PopulateSystemList(); });
    // Last: its pre-selection shows the default race, which needs the other lists.
    runAction("PopulateRaceList", [&] { PopulateRaceList(); });
}

// ---- Enabling -------------------------------------------------------------------------------

void frmRace::DisableControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->cboHomeSystem, ui_->cboGovt, ui_->cboThemes, ui_->txtName, ui_->txtPassword,
                                                      ui_->txtLvl, ui_->txtContacts, ui_->txtMil, ui_->txtDet, ui_->txtCha, ui_->txtOut})
        w->setEnabled(false);
}

void frmRace::EnableControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->cboHomeSystem, ui_->cboGovt, ui_->cboThemes, ui_->txtName, ui_->txtPassword,
                                                      ui_->txtLvl, ui_->txtContacts, ui_->txtMil, ui_->txtDet, ui_->txtCha, ui_->txtOut})
        w->setEnabled(true);
    greyRefereeFields();
}

QWidget* frmRace::refereeControl(int32_t RaceRecord::*member) const {
    using R = RaceRecord;
    const std::pair<int32_t R::*, QWidget*> controls[] = {
        {&R::TechLevel, ui_->txtLvl},   {&R::Militancy, ui_->txtMil}, {&R::Determination, ui_->txtDet},
        {&R::Chauvanism, ui_->txtCha},  {&R::Outlook, ui_->txtOut},   {&R::AtWar, ui_->chkWar}};
    for (const auto& [m, w] : controls)
        if (m == member) return w;
    return nullptr;
}

void frmRace::greyRefereeFields() {
    const bool referee = access_.spaceMaster();
    for (const RefereeRaceField& f : refereeRaceFields())
        if (QWidget* w = refereeControl(f.member)) setUsable(w, referee, "Only the Space Master changes this");
}

void frmRace::setOpener(QPushButton* b, const char* formName, bool on, const char* why) {
    // The fleet, unit and class windows come with later parts of the program.
    if (!windowInstalled(formName)) setUsable(b, false, "That window is not part of this installation.");
    else setUsable(b, on, why);
}

void frmRace::DisableNonNew() {
    setOpener(ui_->cmdClasses, win::frmClass, false, kPickARace);
    setOpener(ui_->cmdShips, win::frmShip, false, kPickARace);
    setOpener(ui_->cmdFleets, win::frmFleets, false, kPickARace);
    usable({ui_->cmdDefault, ui_->cmdUpdate, ui_->cmdDelete}, false, kPickARace);
}

void frmRace::EnableRaceButtons() {
    setOpener(ui_->cmdClasses, win::frmClass, true);
    setOpener(ui_->cmdShips, win::frmShip, true);
    setOpener(ui_->cmdFleets, win::frmFleets, true);
    usable({ui_->cmdDefault, ui_->cmdUpdate, ui_->cmdDelete}, true, "");
}

void frmRace::setRaceActionsEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->cmdPic, ui_->cmdFlag, ui_->cmdHull, ui_->cmdTune, ui_->cmdVisibleToAllies,
                                                      ui_->cmdGiveData, ui_->chkSelectRace})
        setUsable(w, on, kPickARace);
}

// ---- Lists ----------------------------------------------------------------------------------

void frmRace::PopulateGradeList() { ComboFiller(ui_->cboGrade, "CrewGrade", "CrewGrade"); }

void frmRace::PopulateNPRExp() { ComboFiller(ui_->cboExp, "NPRExploration", "Description"); }

void frmRace::PopulateMC() {
    ComboFiller(ui_->cboMC, "MinContent", "Description", {}, "NPRColonize", 1, false, "NPRColonizeMod");
    if (ui_->cboMC->count() > 0) ui_->cboMC->setCurrentIndex(0);
}

void frmRace::PopulateThemes() {
    ComboFiller(ui_->cboThemes, "Theme", "ThemeName", "ThemeName");
    if (ui_->cboThemes->count() > 0) ui_->cboThemes->setCurrentIndex(0);
}

void frmRace::PopulateGovtType() { ComboFiller(ui_->cboGovt, "GovType", "GovName"); }

void frmRace::PopulateSystemList(RaceId namedBy) {
    {
        QSignalBlocker quiet(ui_->cboHomeSystem);
        ui_->cboHomeSystem->clear();
    }
    fillCombo(ui_->cboHomeSystem, homeSystemItems(namedBy));
    systemsNamedBy_ = namedBy;
}

void frmRace::PopulateRaceList() {
    {
        QSignalBlocker q1(ui_->cboRace), q2(ui_->cboReceiveRace);
        ui_->cboRace->clear();
        ui_->cboReceiveRace->clear();
    }
    auto items = raceListItems();
    fillCombo(ui_->cboRace, items);
    fillCombo(ui_->cboReceiveRace, items);
    if (const RaceId def = preselectedRaceID(bRaceReselect_)) {
        int i = findData(ui_->cboRace, def.value());
        if (i >= 0) selectRaceEntry(i);
    }
}

void frmRace::selectRaceEntry(int index) {
    {
        QSignalBlocker quiet(ui_->cboRace);
        ui_->cboRace->setCurrentIndex(index);
        if (index < 0) ui_->cboRace->setEditText(QString());
    }
    cboRace_Click();
}

// ---- Showing a race -------------------------------------------------------------------------

void frmRace::cboRace_Click() {
    runAction("cboRace", [&] { showRace(); });
}

void frmRace::showRace() {
    if (ui_->cboRace->currentIndex() < 0) {
        shownRaceID_ = 0;
        shownRecord_.reset();
        if (systemsNamedBy_) PopulateSystemList();
        DisableNonNew();
        DisableControls();
        setWindowTitle("Races - Press New to create a new race");
        return;
    }
    setWindowTitle("Races");
    EnableRaceButtons();
    EnableControls();
    bWarChanged_ = false;
    sRaceTitle_ = s(ui_->cboRace->currentText());

    auto race = findRaceByTitle(sRaceTitle_);
    if (!race) {
        dialogs().message(kRaceNotFoundOnShow);
        // The boxes still hold the race shown before; nothing may be saved into this one.
        shownRaceID_ = 0;
        shownRecord_.reset();
        usable({ui_->cmdUpdate, ui_->cmdDelete}, false, kPickARace);
        setRaceActionsEnabled(false);
        return;
    }

    // The race New or Save re-selects is covered by the access already held. While another race's
    // password is asked, no figure of the race shown before stands under its name.
    if (!access_.covers(RaceId(race->race.RaceID))) clearFigureBoxes();
    access_ = raceWindowAccess(access_, RaceId(race->race.RaceID));
    bRaceReselect_ = false;
    if (!access_.covers(RaceId(race->race.RaceID))) {
        refuseAccess();
        return;
    }

    showFigures(*race);
    const RaceRecord& r = race->race;
    const RacePictureFiles pics = findRacePictures(s(ui_->cboRace->currentText()), r);
    for (const std::string& m : pics.missing) dialogs().message(m);
    for (auto [img, file] : {std::pair{ui_->imgRacePic, &pics.racePic}, std::pair{ui_->imgFlag, &pics.flag},
                             std::pair{ui_->imgHull, &pics.hull}}) {
        if (*file) setPicture(img, q((*file)->string()));
        else img->clear();
    }
    setOpener(ui_->cmdShips, win::frmShip, true);
    setOpener(ui_->cmdClasses, win::frmClass, true);
    setOpener(ui_->cmdFleets, win::frmFleets, true);
    usable({ui_->cmdDefault, ui_->cmdWarCheck, ui_->cmdColonize}, true, "");
    usable({ui_->cmdUpdate, ui_->cmdDelete}, true, "");
    setRaceActionsEnabled(true);
}

// The stored figures of the race into the boxes; what the user then changes is his.
void frmRace::showFigures(const ShownRace& race) {
    shownRaceID_ = race.race.RaceID;
    shownRecord_ = race.race;
    const RaceRecord& r = race.race;
    ui_->txtMil->setText(QString::number(r.Militancy));
    ui_->txtDet->setText(QString::number(r.Determination));
    ui_->txtCha->setText(QString::number(r.Chauvanism));
    ui_->txtOut->setText(QString::number(r.Outlook));
    ui_->txtLvl->setText(QString::number(r.TechLevel));
    ui_->txtName->setText(q(r.RaceName));
    ui_->txtContacts->setText(QString::number(r.Contacts));
    ui_->txtPassword->clear();
    ui_->txtMaxSystem->setText(QString::number(r.MaxSystem));
    ui_->txtMinSystem->setText(QString::number(r.MinSystem));
    ui_->txtMapSize->setText(QString::number(r.MapSize));
    ui_->chkWar->setChecked(r.AtWar != 0);
    ui_->chkRaceText->setChecked(r.InvertText != 0);
    ui_->chkSummary->setChecked(r.SystemSummary != 0);
    ui_->chkComp->setChecked(r.ChartShow != 0);
    // The stored value written back as the race shows is no change of the user's to report.
    showingRace_ = true;
    ui_->chkSelectRace->setChecked(r.SelectRace != 0);
    showingRace_ = false;
    for (int i = 0; i <= 10; ++i) chkHabIndex[i]->setChecked(r.HI[i] != 0);
    ui_->txtICN->setText(q(initialContactNumberText(race.ICN, r.Chauvanism)));
    // The shown race's own names of its systems ("Sol", not "System 490"), as they stand now.
    PopulateSystemList(RaceId(r.RaceID));
    ui_->cboHomeSystem->setCurrentIndex(r.SystemID == 0 ? -1 : findData(ui_->cboHomeSystem, r.SystemID));
    ui_->cboGovt->setCurrentIndex(findData(ui_->cboGovt, r.GovTypeID));
    ui_->cboThemes->setCurrentIndex(findData(ui_->cboThemes, r.ThemeID));
    nShownThemeIndex_ = ui_->cboThemes->currentIndex();
    ui_->cboGrade->setCurrentIndex(findData(ui_->cboGrade, r.BaseGradeID));
    ui_->cboExp->setCurrentIndex(findData(ui_->cboExp, r.NPRexpID));
    ui_->txtRed->setText(QString::number(r.Red));
    ui_->txtGreen->setText(QString::number(r.Green));
    ui_->txtBlue->setText(QString::number(r.Blue));
    shownTexts_.clear();
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (numberFieldOf(box)) shownTexts_[box] = box->text();
    greyRefereeFields();
    edited_ = false;
}

void frmRace::clearFigureBoxes() {
    for (QLineEdit* e : {ui_->txtMil, ui_->txtDet, ui_->txtCha, ui_->txtOut, ui_->txtLvl, ui_->txtName, ui_->txtContacts, ui_->txtPassword}) e->clear();
}

void frmRace::refuseAccess() {
    shownRaceID_ = 0;
    shownRecord_.reset();
    clearFigureBoxes();
    usable({ui_->cmdUpdate, ui_->cmdDefault, ui_->cmdDelete, ui_->cmdShips, ui_->cmdClasses, ui_->cmdFleets,
            ui_->cmdWarCheck, ui_->cmdColonize},
           false, kNoRaceAccess);
    setRaceActionsEnabled(false);
    if (systemsNamedBy_) PopulateSystemList();
    ui_->cboHomeSystem->setCurrentIndex(-1);
    ui_->cboGovt->setCurrentIndex(-1);
    ui_->cboThemes->setCurrentIndex(ui_->cboThemes->count() > 0 ? 0 : -1);
}

void frmRace::setDefaultPictures() {
    ui_->imgRacePic->clear();
    ui_->imgFlag->setPixmap(defaultFlag());
    ui_->imgHull->setPixmap(defaultHull());
}

void frmRace::setPicture(QLabel* img, const QString& file) {
    QPixmap p(file);
    if (p.isNull()) {
        img->clear();
        return;
    }
    img->setPixmap(p.scaled(img->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---- New, Save, Delete ----------------------------------------------------------------------

void frmRace::cmdNew_Click() {
    // Only the referee makes races: outside Space Master mode his password is asked.
    const RaceAccess referee = askSpaceMasterAccess();
    if (!referee) {
        dialogs().message(kRefereeOnly);
        return;
    }
    runAction("cmdNew", [&] { EnableControls(); });
    NewRaceInput in;
    in.access = referee;
    in.homeSystem = selectedEntry(ui_->cboHomeSystem);
    in.themeEntries = ui_->cboThemes->count();
    in.useThemes = game().bUseThemes;
    const NewRaceResult r = createRaceShown(in);
    if (r.RaceID == 0) return;  // nothing created
    runAction("cmdNew", [&] {
        // The maker of a race gets in with its password, which is none yet.
        if (!access_.covers(RaceId(r.RaceID))) access_ = raceAccessByPassword(RaceId(r.RaceID), "");
        if (!r.homeSystemKept) ui_->cboHomeSystem->setCurrentIndex(-1);
        if (int i = findData(ui_->cboThemes, r.ThemeID); i >= 0) ui_->cboThemes->setCurrentIndex(i);
        if (r.GovTypeID) ui_->cboGovt->setCurrentIndex(findData(ui_->cboGovt, *r.GovTypeID));
        if (r.systemGenerated) {
            PopulateSystemList();
            ui_->cboHomeSystem->setCurrentIndex(findData(ui_->cboHomeSystem, r.SystemID));
        }

        bRaceReselect_ = true;
        sRaceTitle_ = kRaceTitlePlaceholder;
        PopulateRaceList();
        selectRaceEntry(ui_->cboRace->count() - 1);
        usable({ui_->cmdNew, ui_->cmdClose, ui_->cmdDefault, ui_->cmdShips, ui_->cmdFleets, ui_->cmdClasses,
                ui_->cmdWarCheck, ui_->cmdColonize},
               false, kSaveTheNewRace);
        ui_->cboRace->setFocus();
    });
}

void frmRace::cmdUpdate_Click() {
    // What the user changed in a number box is read through its field: one out of range is
    // refused before anything, with the focus on it. A box as shown stays as stored.
    std::map<QLineEdit*, std::string> number;
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        if (!numberFieldOf(box)) continue;
        const auto shown = shownTexts_.find(box);
        if (shown != shownTexts_.end() && shown->second == box->text()) {
            number[box] = s(box->text());
            continue;
        }
        const auto value = boxNumber(box);
        if (!value) return;
        number[box] = NumberText(*value);
    }
    RaceEdits e;
    {
        e.title = s(ui_->cboRace->currentText());
        e.name = s(ui_->txtName->text());
        e.techLevel = number[ui_->txtLvl];
        e.contacts = number[ui_->txtContacts];
        e.password = s(ui_->txtPassword->text());
        e.militancy = number[ui_->txtMil];
        e.chauvinism = number[ui_->txtCha];
        e.determination = number[ui_->txtDet];
        e.outlook = number[ui_->txtOut];
        if (ui_->cboGrade->currentIndex() >= 0) e.baseGradeID = CrewGradeId(selectedItemData(ui_->cboGrade));
        e.atWar = ui_->chkWar->isChecked();
        e.invertText = ui_->chkRaceText->isChecked();
        e.systemSummary = ui_->chkSummary->isChecked();
        e.chartShow = ui_->chkComp->isChecked();
        e.maxSystem = number[ui_->txtMaxSystem];
        e.minSystem = number[ui_->txtMinSystem];
        e.mapSize = number[ui_->txtMapSize];
        for (int i = 0; i <= 10; ++i) e.hi[i] = chkHabIndex[i]->isChecked();
        e.govTypeID = GovTypeId(selectedItemData(ui_->cboGovt));
        e.themeID = ThemeId(selectedItemData(ui_->cboThemes));
        e.themeIndex = ui_->cboThemes->currentIndex();
        e.red = number[ui_->txtRed];
        e.green = number[ui_->txtGreen];
        e.blue = number[ui_->txtBlue];
        e.nprExpID = NPRexpId(selectedItemData(ui_->cboExp));
        e.homeSystem = selectedEntry(ui_->cboHomeSystem);
    }
    // A failed save has written nothing: the war mark stands.
    const SaveResult r = saveRaceShown(access_, sRaceTitle_, e, nShownThemeIndex_, bWarChanged_, shownRecord_);
    runAction("cmdUpdate", [&] {
        if (r.changedElsewhere) {
            showRace();  // what the record holds now
            return;
        }
        if (r.outcome == SaveResult::Outcome::Refused) {
            switch (r.focus) {
                case RaceFocus::Title: ui_->cboRace->setFocus(); break;
                case RaceFocus::Name: ui_->txtName->setFocus(); break;
                case RaceFocus::TechLevel: ui_->txtLvl->setFocus(); break;
                case RaceFocus::GovType: ui_->cboGovt->setFocus(); break;
                case RaceFocus::None: break;
            }
            return;
        }
        if (r.outcome == SaveResult::Outcome::Saved) {
            confirmStored(this, "Saved race " + q(r.savedTitle));
            sRaceTitle_ = r.savedTitle;
            bRaceReselect_ = true;
            PopulateRaceList();
            const QString title = q(sRaceTitle_);
            for (int i = 0; i < ui_->cboRace->count(); ++i) {
                if (ui_->cboRace->itemText(i) == title) {
                    selectRaceEntry(i);
                    break;
                }
            }
        }
        usable({ui_->cmdNew, ui_->cmdClose, ui_->cmdDefault}, true, "");
        setOpener(ui_->cmdShips, win::frmShip, true);
        setOpener(ui_->cmdFleets, win::frmFleets, true);
        setOpener(ui_->cmdClasses, win::frmClass, true);
        bRaceReselect_ = false;
    });
}

void frmRace::cmdDelete_Click() {
    if (!dialogs().yesNo(kDeleteQuestion1) || !dialogs().yesNo(kDeleteQuestion2)) return;
    const RaceAccess referee = askSpaceMasterAccess();
    if (!referee) {
        dialogs().message(kRefereeOnly);
        return;
    }
    DeleteRace del{referee, RaceId(shownRaceID_)};
    const CommandResult r = run(del);
    if (r.refused()) dialogs().message(r.refusal);
    else if (!r.done) return;
    runAction("cmdDelete", [&] {
        if (r.done) {
            // The refill comes before the default race is cleared: its pre-selection may show the
            // default race, whose pictures, colour and tolerances then stay on show.
            PopulateRaceList();
            clearDefaultRace();
            for (QComboBox* c : {ui_->cboRace, ui_->cboGovt, ui_->cboThemes, ui_->cboHomeSystem, ui_->cboExp}) {
                QSignalBlocker quiet(c);
                c->setCurrentIndex(-1);
            }
            ui_->cboRace->setEditText(QString());
            for (QLineEdit* e : {ui_->txtMil, ui_->txtDet, ui_->txtCha, ui_->txtOut, ui_->txtLvl, ui_->txtName, ui_->txtPassword, ui_->txtICN, ui_->txtContacts})
                e->clear();
        }
        usable({ui_->cmdNew, ui_->cmdClose}, true, "");
        usable({ui_->cmdDelete, ui_->cmdUpdate, ui_->cmdWarCheck, ui_->cmdColonize}, false, kPickARace);
        bRaceReselect_ = false;
        selectRaceEntry(-1);
    });
}

// ---- Editing aids ---------------------------------------------------------------------------

void frmRace::cmdColour_Click() {
    runAction("cmdColour", [&] {
        ui_->txtRed->setText(QString::number(RollDice(256) - 1));
        ui_->txtBlue->setText(QString::number(RollDice(256) - 1));
        ui_->txtGreen->setText(QString::number(RollDice(256) - 1));
    });
}

void frmRace::colourChanged(QLineEdit*) {
    QColor c(colourComponent(s(ui_->txtRed->text())), colourComponent(s(ui_->txtGreen->text())),
             colourComponent(s(ui_->txtBlue->text())));
    QPalette p = ui_->txtColour->palette();
    p.setColor(QPalette::Base, c);
    ui_->txtColour->setPalette(p);
}

void frmRace::statisticChanged() {
    ui_->txtOut->setText(q(outlookText(s(ui_->txtMil->text()), s(ui_->txtDet->text()), s(ui_->txtCha->text()))));
}

void frmRace::txtMinSystem_LostFocus() {
    auto b = afterMinimumLeft({s(ui_->txtMinSystem->text()), s(ui_->txtMaxSystem->text())}, game().nNumberOfSystems);
    if (q(b.minimum) != ui_->txtMinSystem->text()) ui_->txtMinSystem->setText(q(b.minimum));
    if (q(b.maximum) != ui_->txtMaxSystem->text()) ui_->txtMaxSystem->setText(q(b.maximum));
}

void frmRace::txtMaxSystem_LostFocus() {
    auto b = afterMaximumLeft({s(ui_->txtMinSystem->text()), s(ui_->txtMaxSystem->text())}, game().nNumberOfSystems);
    if (q(b.minimum) != ui_->txtMinSystem->text()) ui_->txtMinSystem->setText(q(b.minimum));
    if (q(b.maximum) != ui_->txtMaxSystem->text()) ui_->txtMaxSystem->setText(q(b.maximum));
}

void frmRace::chkWar_Click() { bWarChanged_ = true; }

// ---- Default, Select Race box, survey transfer, Space Master checks -------------------------

void frmRace::chkSelectRace_Click() {
    const int32_t raceID = ui_->cboRace->currentIndex() >= 0 ? selectedItemData(ui_->cboRace) : 0;
    if (raceID == 0) return;  // no race shown: nothing to write to
    const bool ticked = ui_->chkSelectRace->isChecked();
    SetSelectRace c{access_, RaceId(raceID), ticked};
    if (runShown(c) && !showingRace_)
        confirmStored(this, ui_->cboRace->currentText() + (ticked ? " is offered on" : " is no longer offered on") + " the 'Select Race' window");
}

void frmRace::cmdDefault_Click() {
    runAction("cmdDefault", [&] {
        MakeDefaultRace(access_, RaceId(selectedItemData(ui_->cboRace)), s(ui_->cboRace->currentText()));
    });
}

void frmRace::cboReceiveRace_Click() {
    runAction("cboReceiveRace_Click", [&] {
        ui_->chkImpulseData->setChecked(HasSurveyTransfer(RaceId(selectedItemData(ui_->cboRace)), RaceId(selectedItemData(ui_->cboReceiveRace))));
    });
}

void frmRace::cmdGiveData_Click() {
    GiveSurveyData cmd{access_, RaceId(selectedItemData(ui_->cboRace)), RaceId(selectedItemData(ui_->cboReceiveRace)),
                       ui_->chkImpulseData->isChecked()};
    CommandRefusal refused;
    if (!runAction("cmdGiveData_Click", [&] { refused = refusalNow(cmd); })) return;
    if (refused) {
        dialogs().message(*refused);
        const SurveyFocus focus = surveyFocus(*refused);
        if (focus == SurveyFocus::ReceiveRace) ui_->cboReceiveRace->setFocus();
        if (focus == SurveyFocus::GiveRace) ui_->cboRace->setFocus();
        return;
    }
    if (!dialogs().yesNo(giveSurveyDataQuestion(s(ui_->cboRace->currentText()), s(ui_->cboReceiveRace->currentText()))))
        return;
    if (runShown(cmd))
        confirmStored(this, "Gave the system data of " + ui_->cboRace->currentText() + " to " + ui_->cboReceiveRace->currentText());
}

void frmRace::cmdSysData_Click() {
    GiveAllSystemData cmd{{}, RaceId(selectedItemData(ui_->cboRace))};
    // Without a race the action says so before any password is asked.
    if (!cmd.raceID) {
        dialogs().message(kSelectARace);
        return;
    }
    cmd.access = askSpaceMasterAccess();
    if (!mayRun(cmd) || !dialogs().yesNo(kGiveAllQuestion)) return;
    if (runShown(cmd)) confirmStored(this, "Gave " + ui_->cboRace->currentText() + " the data of every system");
}

void frmRace::cmdWarCheck_Click() {
    // The offending level is read whole within its range; an empty box and one below -2 have the
    // check's own messages.
    std::string offending = s(ui_->txtOTL->text());
    double typed = 0;
    if (!offending.empty() && !(parseNumber(offending, typed) && typed < kTechLevelField.low)) {
        const auto v = boxNumber(ui_->txtOTL);
        if (!v) return;
        offending = NumberText(*v);
    }
    runAction("cmdWarCheck_Click", [&] {
        WarCheckResult r = WarCheck(s(ui_->txtLvl->text()), s(ui_->txtCha->text()), s(ui_->txtMil->text()), offending);
        if (!r.message.empty()) dialogs().message(r.message);
        if (r.setOffendingToZero) ui_->txtOTL->setText("0");
        if (r.focusOffending) ui_->txtOTL->setFocus();
    });
}

void frmRace::cmdColonize_Click() {
    runAction("cmdColonize", [&] {
        std::optional<int32_t> mod;
        if (ui_->cboMC->currentIndex() >= 0) mod = selectedItemData(ui_->cboMC);
        const ColonizeResult r = ColonizeCheck(s(ui_->txtCha->text()), mod, ui_->chkHostile->isChecked(), s(ui_->cboRace->currentText()));
        dialogs().message(r.message);
    });
}

void frmRace::cmdVisibleToAllies_Click() {
    SetFleetVisibility cmd{access_, RaceId(selectedItemData(ui_->cboRace))};
    if (!mayRun(cmd)) return;
    const Answer a = dialogs().yesNoCancel(kFleetVisibilityQuestion, kFleetVisibilityTitle);
    if (a == Answer::Cancel) return;
    cmd.visible = a == Answer::Yes;
    if (runShown(cmd))
        confirmStored(this, QString(cmd.visible ? "Made " : "Hid ") + QString::number(cmd.written) + " fleets of " + ui_->cboRace->currentText() +
                                (cmd.visible ? " visible to its allies" : " from its allies"));
}

void frmRace::openWindowOf(const char* formName) {
    runAction(std::string("cmd") + formName, [&] {
        if (windowInstalled(formName)) openWindow(formName);
    });
}

// ---- Pictures and theme tune ----------------------------------------------------------------

void frmRace::chooseMedia(MediaKind kind) {
    const char* procedure = kind == MediaKind::RacePicture ? "cmdPic"
                            : kind == MediaKind::Flag      ? "cmdFlag"
                            : kind == MediaKind::Hull      ? "cmdHull"
                                                           : "cmdTune";
    WorkingFolderGuard keep;  // the dialog may move the working folder; put it back whatever happens
    const int32_t raceID = ui_->cboRace->currentIndex() >= 0 ? selectedItemData(ui_->cboRace) : 0;
    StoreRaceMedia cmd{access_, kind, RaceId(raceID)};
    if (!mayRun(cmd)) return;
    const auto chosen = dialogs().chooseFile({}, raceMediaFilter(kind), (keep.folder() / mediaFolder(kind)).string());
    if (!chosen) return;
    cmd.chosen = *chosen;
    if (!runShown(cmd) || !cmd.stored) return;
    runAction(procedure, [&] {
        switch (kind) {
            case MediaKind::RacePicture: setPicture(ui_->imgRacePic, q(*chosen)); break;
            case MediaKind::Flag: setPicture(ui_->imgFlag, q(*chosen)); break;
            case MediaKind::Hull: setPicture(ui_->imgHull, q(*chosen)); break;
            case MediaKind::Tune: syncSwitchTicks(); break;
        }
    });
}

// ---- Keys, focus, closing -------------------------------------------------------------------

bool frmRace::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        if (watched == ui_->txtMinSystem) txtMinSystem_LostFocus();
        if (watched == ui_->txtMaxSystem) txtMaxSystem_LostFocus();
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace vt::ui
