#include "racewizard/ui/frmRaceCreation.h"

#include "core/gamesettings.h"
#include "core/ui/runcommand.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/media.h"
#include "core/namelength.h"
#include "core/services.h"
#include "core/ui/boxes.h"
#include "core/ui/inputfilter.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/shell.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "autodesign/designrun.h"
#include "races/race.h"
#include "ui_frmRaceCreation.h"

namespace vt::ui {

using namespace racewizard;
using shorthand::q;
using shorthand::s;

namespace {

enum Page {
    kRacePic = 0, kFlag, kHull, kStats, kGovt, kTheme, kColour, kNames, kHome, kSelectPlanet, kStandard, kCustom,
    kSysComplete, kTech, kResComplete, kFleets, kShipyard, kDesign, kDesigns, kComplete
};

const char* kShipyardFinishText = "Shipyard Complex. Press Finish to complete Race Creation";
const char* kShipyardNextText = "Shipyard Complex. Press Next when finished with shipyard complex";

void fillCombo(QComboBox* box, const std::vector<FillItem>& items) {
    box->clear();
    for (const auto& i : items) box->addItem(q(i.text), i.itemData);
    box->setCurrentIndex(-1);
}

}  // namespace

frmRaceCreation::frmRaceCreation(bool player, RaceAccess access, QWidget* parent)
    : QWizard(parent), ui_(std::make_unique<Ui::frmRaceCreation>()) {
    access_ = access;
    ui_->setupUi(this);
    setObjectName(win::frmRaceCreation);
    setAttribute(Qt::WA_DeleteOnClose);
    setButtonText(BackButton, "&Back");
    setButtonText(NextButton, "&Next");
    setButtonText(CommitButton, "&Next");
    setButtonText(CancelButton, "&Cancel");
    setButtonText(FinishButton, "&Finish");
    setButtonText(CustomButton1, "&Random Change");
    setButtonText(CustomButton2, "&Manual Change");
    button(BackButton)->setToolTip("Go back to previous screen");
    button(NextButton)->setToolTip("advance to next screen");
    button(CancelButton)->setToolTip("Cancel Race Creation");
    button(FinishButton)->setToolTip("Create the race with everything chosen so far and end Race Creation");
    button(CustomButton2)->setToolTip("Select Picture manually");
    setOption(NoBackButtonOnStartPage);
    // Finish stays out of the button row before the home system page.
    setOption(HaveFinishButtonOnEarlyPages);
    for (int id = kHome; id <= kComplete; ++id)
        if (QWizardPage* p = page(id)) p->setFinalPage(true);
    setOption(HaveCustomButton1);
    setOption(HaveCustomButton2);
    connect(this, &QWizard::customButtonClicked, this, [this](int which) {
        if (which == CustomButton1) randomChange();
        if (which == CustomButton2) manualChange();
    });
    connect(this, &QWizard::currentIdChanged, this, &frmRaceCreation::enterPage);
    // Every step has the room of the largest, so that no step squeezes its figures or boxes and
    // the window keeps one size through the steps.
    QSize largest;
    for (const int id : pageIds()) largest = largest.expandedTo(page(id)->minimumSizeHint()).expandedTo(page(id)->sizeHint());
    setMinimumSize(largest.width() + 40, largest.height() + 160);
    // The notes that speak of when things are stored say what this window does: nothing exists
    // before Finish, so none may send the referee to a window to see it yet.
    ui_->lblStandardNote->setText(
        "A standard system with one habitable world and one asteroid belt is created when you press Finish, with a "
        "population of 2000 PU plus 100 IU on the habitable world. Please choose a name for the new system.");
    ui_->lblResComplete->setText(
        "The tech systems of the starting tech level and the wild cards chosen are given to the race when you press "
        "Finish. Then press Ctrl-F12 if you wish to view a list of all racial tech systems.");
    ui_->lblFleets->setText(
        "A home fleet, a survey fleet, a mothball fleet and a fleet for a shipyard complex are created for you when "
        "you press Finish. If you wish to create any additional fleets, press F4 after Finish to open the Fleet "
        "Window.");
    ui_->lblFleets2->setText(
        "On the Fleet window, press New, then type in the name of the new fleet and press Save. Repeat as necessary. "
        "You can add additional fleets at any time.");
    ui_->lblSC->setText(
        "A shipyard complex is created when you press Finish, with the Shipyard Complex fleet as its holding fleet. "
        "Once the wizard is complete, you will need to create a space station with shipyard modules and place it in "
        "the Shipyard Complex fleet. Until this happens, the shipyard complex will have no building capacity. Press "
        "Ctrl-F3 after Finish to view the shipyard complex");
    if (QWizardPage* p = page(kDesigns))
        p->setSubTitle("Ship Designs and Classes based on the Design Philosophy are created when you press Finish. "
                       "Press F5 afterwards to view them");
    ui_->lblNameNote->setText(
        "Note that nothing is saved until you press Finish. From the next screen on, Finish creates the race with "
        "everything chosen so far; further screens add its home system, technology, fleets and designs.");
    ui_->lblCustom1->setText(
        "When you press Finish, the System View will open and you will be able to create a custom system. Once in the "
        "System View, press the New System button to begin. Do not forget to press Save once the system has been "
        "generated");

    blockTyped(this);
    installHotKeys(this);

    // Each page's boxes are read when the page is left by Next (or Finish).
    for (int i = 0; QLineEdit* box : {ui_->txtMil, ui_->txtDet, ui_->txtCha}) numberBox(box, kWizardCharacteristicFields[i++], button(NextButton));
    for (int i = 0; QLineEdit* box : {ui_->txtRed, ui_->txtGreen, ui_->txtBlue}) numberBox(box, kWizardColourFields[i++], button(NextButton));
    numberBox(ui_->txtNewPop, kWizardPopulationField, button(NextButton));
    numberBox(ui_->txtNewIU, kWizardIUField, button(NextButton));
    numberBox(ui_->txtATL, kWizardTechLevelField, button(NextButton));
    nameBox(ui_->txtRaceName, kMaxRaceTitleLength);
    nameBox(ui_->txtShortName, kMaxRaceTitleLength);
    nameBox(ui_->txtPassword, kMaxPassword);
    nameBox(ui_->txtPassword2, kMaxPassword);
    nameBox(ui_->txtNewSysName, kMaxSystemName);
    nameBox(ui_->txtNewStandardName, kMaxSystemName);
    connect(ui_->txtMil, &QLineEdit::textChanged, this, [this] { statChanged(); });
    connect(ui_->txtDet, &QLineEdit::textChanged, this, [this] { statChanged(); });
    connect(ui_->txtCha, &QLineEdit::textChanged, this, [this] { statChanged(); });
    connect(ui_->cboGovt, &QComboBox::activated, this, [this] {
        race_.govTypeID = GovTypeId(ui_->cboGovt->currentData().toInt());
        showGovernment(race_.govTypeID);
    });
    connect(ui_->cboThemes, &QComboBox::activated, this, [this] { themeChosen(); });
    connect(ui_->txtRed, &QLineEdit::textChanged, this, [this] { colourChanged(0); });
    connect(ui_->txtGreen, &QLineEdit::textChanged, this, [this] { colourChanged(1); });
    connect(ui_->txtBlue, &QLineEdit::textChanged, this, [this] { colourChanged(2); });
    connect(ui_->cboSystem, &QComboBox::currentIndexChanged, this, [this] { systemChosen(); });
    connect(ui_->cboPlanet, &QComboBox::currentIndexChanged, this, [this] { planetChosen(); });
    connect(ui_->txtATL, &QLineEdit::textChanged, this, [this] { tableTechLevel(); });
    connect(ui_->cmdTech, &QPushButton::clicked, this, [this] { addWildcard(); });
    ui_->optSys2->setChecked(true);

    formLoad(this);
    runAction("Form_Load", [&] {
        race_ = startNewRace(player);
        fillCombo(ui_->cboGovt, govTypeItems());
        fillCombo(ui_->cboThemes, themeItems());
        const int theme = ui_->cboThemes->findData(race_.themeID.value());
        if (race_.themeID.value() > 0 && theme >= 0) {
            ui_->cboThemes->setCurrentIndex(theme);
            themeChosen();
        }
    });
    ui_->txtATL->setText("1");
    enterPage(currentId());
}

frmRaceCreation::~frmRaceCreation() = default;

// ---- Navigation -----------------------------------------------------------------------------

int frmRaceCreation::nextId() const {
    switch (currentId()) {
        case kHome:
            if (ui_->optSys3->isChecked()) return kStandard;
            if (ui_->optSys4->isChecked()) return kCustom;
            if (ui_->optSys1->isChecked()) return kTech;
            return kSelectPlanet;
        case kSelectPlanet:
        case kStandard:
        case kCustom: return kSysComplete;
        case kResComplete: return race_.home == HomeOption::None ? kShipyard : kFleets;
        case kShipyard: return race_.techLevel > 0 ? kDesign : -1;
        case kComplete: return -1;
        default: return currentId() + 1;
    }
}

bool frmRaceCreation::validateCurrentPage() {
    bool ok = true;
    runAction("cmdNext", [&] {
        switch (currentId()) {
            case kGovt:
                if (race_.govTypeID.value() <= 0) {
                    dialogs().message(kChooseGovType);
                    ok = false;
                }
                break;
            case kStats:
                for (QLineEdit* box : {ui_->txtMil, ui_->txtDet, ui_->txtCha})
                    if (ok && !boxNumber(box)) ok = false;
                if (ok) statChanged();
                break;
            case kColour:
                for (QLineEdit* box : {ui_->txtRed, ui_->txtGreen, ui_->txtBlue})
                    if (ok && !boxNumber(box)) ok = false;
                break;
            case kNames: {
                race_.title = s(ui_->txtRaceName->text());
                race_.shortName = s(ui_->txtShortName->text());
                race_.password = s(ui_->txtPassword->text());
                race_.confirmPassword = s(ui_->txtPassword2->text());
                if (Refusal no = checkNames(race_)) {
                    dialogs().message(no.message);
                    focusName(no.field);
                    ok = false;
                }
                break;
            }
            case kHome: {
                QCheckBox* boxes[] = {ui_->chkHabIndex_0, ui_->chkHabIndex_1, ui_->chkHabIndex_2, ui_->chkHabIndex_3,
                                      ui_->chkHabIndex_4, ui_->chkHabIndex_5, ui_->chkHabIndex_6, ui_->chkHabIndex_7,
                                      ui_->chkHabIndex_8, ui_->chkHabIndex_9, ui_->chkHabIndex_10};
                for (int i = 0; i <= 10; ++i) race_.hi[i] = boxes[i]->isChecked() ? 1 : 0;
                // The home system is chosen afresh on the page this one leads to.
                race_.home = HomeOption::None;
                race_.homeSystemID = SystemId();
                race_.homePlanetID = PlanetId();
                break;
            }
            case kSelectPlanet: {
                if (ui_->cboSystem->currentData().toInt() > 0 && (!boxNumber(ui_->txtNewPop) || !boxNumber(ui_->txtNewIU))) {
                    ok = false;
                    break;
                }
                std::optional<std::string> cut;
                HomeRefusal no = takeExistingHome(race_, SystemId(ui_->cboSystem->currentData().toInt()),
                                                  PlanetId(ui_->cboPlanet->currentData().toInt()), s(ui_->txtNewPop->text()),
                                                  s(ui_->txtNewIU->text()), s(ui_->txtNewSysName->text()), &cut);
                if (cut) ui_->txtNewIU->setText(q(*cut));
                if (no) {
                    if (no.message != " ") dialogs().message(no.message);
                    if (no.field == HomeField::Population) ui_->txtNewPop->setFocus();
                    if (no.field == HomeField::Name) ui_->txtNewSysName->setFocus();
                    if (no.field == HomeField::Planet) ui_->cboPlanet->setFocus();
                    ok = false;
                } else if (auto note = homeAboveMaximum(race_)) {
                    dialogs().message(*note);
                }
                break;
            }
            case kStandard:
                if (ui_->txtNewStandardName->text().isEmpty()) {
                    dialogs().message(kSelectSystemName);
                    ui_->txtNewStandardName->setFocus();
                    ok = false;
                } else {
                    race_.home = HomeOption::Standard;
                    race_.homeName = s(ui_->txtNewStandardName->text());
                }
                break;
            case kCustom: race_.home = HomeOption::Custom; break;
            case kTech:
                if (const auto level = boxNumber(ui_->txtATL)) {
                    // The home world's production grows with the level: its population must still
                    // be one the month can work.
                    NewRace at = race_;
                    at.techLevel = static_cast<int32_t>(*level);
                    at.assignTech = true;
                    if (auto no = homePopulationRefusal(at)) {
                        dialogs().message(*no + ". A lower starting tech level takes more.");
                        ui_->txtATL->setFocus();
                        ui_->txtATL->selectAll();
                        ok = false;
                        break;
                    }
                    race_ = std::move(at);
                } else {
                    ok = false;
                    break;
                }
                if (auto note = aboveHighestPlayerTechLevel(race_)) dialogs().message(*note);
                break;
            case kResComplete:
                if (race_.home == HomeOption::None) dialogs().message(kNoHomeForFleets);
                else race_.makeFleets = true;
                break;
            case kFleets:
                if (race_.home == HomeOption::None) dialogs().message(kNoHomeForShipyards);
                break;
            case kShipyard: race_.makeDesigns = race_.techLevel > 0; break;
            default: break;
        }
    });
    return ok;
}

void frmRaceCreation::focusName(NameField f) {
    if (f == NameField::Title) ui_->txtRaceName->setFocus();
    if (f == NameField::ShortName) ui_->txtShortName->setFocus();
    if (f == NameField::Password) ui_->txtPassword->setFocus();
}

void frmRaceCreation::arrangeButtons(int id) {
    QList<WizardButton> layout{Stretch};
    if (id == kRacePic || id == kFlag || id == kHull) layout << CustomButton2;
    if (id <= kGovt || id == kColour) layout << CustomButton1;
    if ((id >= kFlag && id <= kNames) || (id >= kSelectPlanet && id <= kCustom)) layout << BackButton;
    layout << NextButton << CommitButton;
    if (id >= kHome) layout << FinishButton;
    else layout << CancelButton;
    setButtonLayout(layout);
}

void frmRaceCreation::enterPage(int id) {
    if (id < 0) return;
    arrangeButtons(id);
    // A page without a box of its own hands the focus to the first button of the row; Enter would
    // then press Manual Change instead of going on. The way on takes it instead.
    QTimer::singleShot(0, this, [this] {
        QWidget* f = focusWidget();
        if (f != button(CustomButton1) && f != button(CustomButton2) && f != button(BackButton)) return;
        for (WizardButton on : {NextButton, CommitButton, FinishButton})
            if (button(on)->isVisible() && button(on)->isEnabled()) {
                button(on)->setFocus();
                return;
            }
    });
    if (QWizardPage* p = page(id)) setWindowTitle(p->title());
    runAction("DisplayControls", [&] {
        switch (id) {
            case kRacePic:
            case kFlag:
            case kHull: {
                const std::string& name = id == kRacePic ? race_.racePic : id == kFlag ? race_.flagPic : race_.hullPic;
                if (name.empty()) randomChange();
                showPicture(id);
                break;
            }
            case kStats:
                if (race_.militancy == 0) rollCharacteristics(race_);
                filling_ = true;
                ui_->txtMil->setText(QString::number(race_.militancy));
                ui_->txtDet->setText(QString::number(race_.determination));
                ui_->txtCha->setText(QString::number(race_.chauvanism));
                filling_ = false;
                statChanged();
                break;
            case kGovt:
                if (race_.govTypeID == GovTypeId(1) && race_.player && ui_->cboGovt->count() > 0) {
                    ui_->cboGovt->setCurrentIndex(0);
                    race_.govTypeID = GovTypeId(ui_->cboGovt->currentData().toInt());
                } else if (!race_.govTypeID) {
                    rollGovernment(race_);
                }
                if (race_.govTypeID.value() > 0) ui_->cboGovt->setCurrentIndex(ui_->cboGovt->findData(race_.govTypeID.value()));
                showGovernment(race_.govTypeID);
                break;
            case kColour:
                ui_->txtRed->setText(QString::number(race_.red));
                ui_->txtBlue->setText(QString::number(race_.blue));
                ui_->txtGreen->setText(QString::number(race_.green));
                break;
            case kHome: {
                // A new game has no system to choose from: a new standard system is the way on.
                const bool any = !systemItems().empty();
                if (!any && ui_->optSys2->isChecked()) ui_->optSys3->setChecked(true);
                setUsable(ui_->optSys2, any, "There is no system in the game yet: generate a new one.");
                break;
            }
            case kSelectPlanet: {
                fillCombo(ui_->cboSystem, systemItems());
                if (ui_->cboSystem->count() > 0) ui_->cboSystem->setCurrentIndex(0);
                break;
            }
            case kSysComplete:
                ui_->lblSysComplete->setText(
                    race_.home == HomeOption::Custom
                        ? "Your new home system will be created in the System View when you press Finish. When you "
                          "are ready to proceed to racial technology, press Next."
                        : "Your new home system is chosen and will be created with the race when you press Finish. "
                          "When you are ready to proceed to racial technology, press Next.");
                break;
            case kTech:
                race_.wildcards.clear();
                ui_->lstWildcards->clear();
                fillCombo(ui_->cboNewTech, wildcardCandidates(1, race_.wildcards));
                break;
            case kShipyard:
                if (QWizardPage* p = page(kShipyard))
                    p->setSubTitle(race_.techLevel > 0 ? kShipyardNextText : kShipyardFinishText);
                break;
            case kDesign:
                ui_->txtDesign->setPlainText(
                    "A random design philosophy is rolled for the race when you press Finish, and the first ship "
                    "designs and classes are made from it.");
                break;
            default: break;
        }
    });
}

// ---- Pictures, characteristics, government --------------------------------------------------

void frmRaceCreation::showPicture(int pageId) {
    QLabel* image = pageId == kRacePic ? ui_->imgRacePic : pageId == kFlag ? ui_->imgFlag : ui_->imgHull;
    const MediaKind kind = pageId == kRacePic ? MediaKind::RacePicture : pageId == kFlag ? MediaKind::Flag : MediaKind::Hull;
    const std::string& name = pageId == kRacePic ? race_.racePic : pageId == kFlag ? race_.flagPic : race_.hullPic;
    auto file = findMediaFile(kind, name);
    QPixmap pix;
    if (file && pix.load(q(file->string()))) {
        image->setPixmap(pix.scaled(400, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        image->setPixmap({});
        image->setText(name.empty() ? "No picture found" : q(name));
    }
}

void frmRaceCreation::randomChange() {
    runAction("cmdRandom", [&] {
        switch (currentId()) {
            case kRacePic: race_.racePic = randomRacePicture(); break;
            case kFlag: race_.flagPic = randomFlagPicture(); break;
            case kHull: race_.hullPic = randomHullPicture(); break;
            case kStats:
                rollCharacteristics(race_);
                ui_->txtMil->setText(QString::number(race_.militancy));
                ui_->txtDet->setText(QString::number(race_.determination));
                ui_->txtCha->setText(QString::number(race_.chauvanism));
                return;
            case kGovt:
                // Another roll by the characteristics; a player race too, when the referee asks.
                rollGovernment(race_);
                if (race_.govTypeID.value() > 0) ui_->cboGovt->setCurrentIndex(ui_->cboGovt->findData(race_.govTypeID.value()));
                showGovernment(race_.govTypeID);
                return;
            case kColour:
                rollColour(race_);
                ui_->txtRed->setText(QString::number(race_.red));
                ui_->txtGreen->setText(QString::number(race_.green));
                ui_->txtBlue->setText(QString::number(race_.blue));
                return;
            default: return;
        }
        showPicture(currentId());
    });
}

void frmRaceCreation::manualChange() {
    const int id = currentId();
    if (id != kRacePic && id != kFlag && id != kHull) return;
    runAction("cmdSelect", [&] {
        if (id != kHull && game().bNoFlags) {
            dialogs().message(id == kRacePic ? kRacePicturesDisabled : kRaceFlagsDisabled);
            return;
        }
        const MediaKind kind = id == kRacePic ? MediaKind::RacePicture : id == kFlag ? MediaKind::Flag : MediaKind::Hull;
        const char* filter = id == kRacePic ? "Race Pictures (Race***.bmp)|Race*.bmp"
                             : id == kFlag  ? "Flags (flag***.jpg)|flag*.jpg"
                                            : "Hull Designs (.gif)|*.gif";
        WorkingFolderGuard keep;
        auto chosen = dialogs().chooseFile("", filter, (keep.folder() / mediaFolder(kind)).string());
        if (!chosen || chosen->empty()) return;
        const AdoptedPicture picture = adoptPicture(kind, *chosen, keep.folder());
        if (!picture.refusal.empty()) {
            dialogs().message(picture.refusal);
            return;
        }
        (id == kRacePic ? race_.racePic : id == kFlag ? race_.flagPic : race_.hullPic) = picture.name;
        showPicture(id);
    });
}

void frmRaceCreation::statChanged() {
    if (filling_) return;
    // Only what reads in range is taken; Next refuses the rest with its range.
    const auto mil = boxNumberQuietly(ui_->txtMil), det = boxNumberQuietly(ui_->txtDet), cha = boxNumberQuietly(ui_->txtCha);
    if (!mil || !det || !cha) {
        ui_->txtOut->clear();
        return;
    }
    race_.militancy = static_cast<int32_t>(*mil);
    race_.determination = static_cast<int32_t>(*det);
    race_.chauvanism = static_cast<int32_t>(*cha);
    ui_->txtOut->setText(q(outlookText(s(ui_->txtMil->text()), s(ui_->txtDet->text()), s(ui_->txtCha->text()))));
}

void frmRaceCreation::showGovernment(GovTypeId govTypeID) {
    runAction("cboGovt", [&] {
        auto f = govFigures(govTypeID);
        if (!f) return;
        ui_->lblRR->setText(q(f->researchRate));
        ui_->lblRC->setText(q(f->researchCost));
        ui_->lblGR->setText(q(f->growthRate));
        ui_->lblPR->setText(q(f->productionRate));
        ui_->lblBR->setText(q(f->buildRate));
        if (!f->crewGrade.empty()) ui_->lblBCG->setText(q(f->crewGrade));
    });
}

// ---- Theme and colour -----------------------------------------------------------------------

void frmRaceCreation::themeChosen() {
    const ThemeId theme(ui_->cboThemes->currentData().toInt());
    ui_->lstSystem->clear();
    ui_->lstClass->clear();
    ui_->lstRank->clear();
    runAction("cboThemes", [&] {
        ThemeNames n = themeNames(theme);
        for (const auto& x : n.systems) ui_->lstSystem->addItem(q(x));
        for (const auto& x : n.classes) ui_->lstClass->addItem(q(x));
        for (const auto& x : n.ranks) ui_->lstRank->addItem(q(x));
    });
    race_.themeID = theme;
}

void frmRaceCreation::colourChanged(int which) {
    // A value out of range is not narrowed to fit: the colour follows what reads, Next refuses the rest.
    QLineEdit* boxes[] = {ui_->txtRed, ui_->txtGreen, ui_->txtBlue};
    const auto typed = boxNumberQuietly(boxes[which]);
    if (!typed) return;
    (which == 0 ? race_.red.held() : which == 1 ? race_.green.held() : race_.blue.held()) = static_cast<int>(*typed);
    ui_->txtColour->setStyleSheet(QString("background-color: rgb(%1, %2, %3);").arg(race_.red).arg(race_.green).arg(race_.blue));
}

// ---- Home system ----------------------------------------------------------------------------

void frmRaceCreation::systemChosen() {
    if (ui_->cboSystem->currentIndex() < 0) return;
    std::array<int, 11> hi{};
    QCheckBox* boxes[] = {ui_->chkHabIndex_0, ui_->chkHabIndex_1, ui_->chkHabIndex_2, ui_->chkHabIndex_3,
                          ui_->chkHabIndex_4, ui_->chkHabIndex_5, ui_->chkHabIndex_6, ui_->chkHabIndex_7,
                          ui_->chkHabIndex_8, ui_->chkHabIndex_9, ui_->chkHabIndex_10};
    for (int i = 0; i <= 10; ++i) hi[i] = boxes[i]->isChecked() ? 1 : 0;
    runAction("PopulatePlanets", [&] {
        fillCombo(ui_->cboPlanet, planetItems(SystemId(ui_->cboSystem->currentData().toInt()), hi));
    });
    if (ui_->cboPlanet->count() > 0) ui_->cboPlanet->setCurrentIndex(0);
}

void frmRaceCreation::planetChosen() {
    if (ui_->cboPlanet->currentIndex() < 0) return;
    runAction("cboPlanet", [&] {
        auto f = planetFacts(PlanetId(ui_->cboPlanet->currentData().toInt()), racewizard::benignWorlds(race_));
        if (!f) return;
        ui_->txtPop->setText(q(f->population));
        ui_->txtOwner->setText(q(f->owner));
        if (!f->minerals.empty()) ui_->txtMC->setText(q(f->minerals));
        if (!f->environment.empty()) ui_->txtEV->setText(q(f->environment));
    });
}

// ---- Starting technology --------------------------------------------------------------------

void frmRaceCreation::tableTechLevel() {
    if (currentId() != kTech) return;
    runAction("DisplayTechSystems", [&] {
        const auto level = boxNumberQuietly(ui_->txtATL);
        fillCombo(ui_->cboNewTech, level ? wildcardCandidates(static_cast<int32_t>(*level), race_.wildcards) : std::vector<FillItem>{});
    });
}

void frmRaceCreation::addWildcard() {
    if (ui_->cboNewTech->currentIndex() < 0) return;
    const QString text = ui_->cboNewTech->currentText();
    runAction("AssignWCTech", [&] {
        if (!dialogs().yesNo("Are you sure you want to assign " + s(text) + " as a Wild Card Tech System?")) return;
        if (race_.wildcards.insert(ui_->cboNewTech->currentData().toInt()).second) ui_->lstWildcards->addItem(text);
    });
}

// ---- Leaving --------------------------------------------------------------------------------

bool frmRaceCreation::finish() {
    CreateNewRace create{access_, race_};
    if (!runShown(create)) return false;
    const Created made = create.made;
    createdRaceID_ = made.raceID;
    logOnAs(made.raceID, race_.title);
    SetMDICaption();
    // The windows that showed the old default race.
    for (const char* name : {win::frmMap, win::frmAltMap, win::frmSystemMap, win::frmSystem, win::frmSystem1024,
                             win::frmDesign, win::frmFleetTree})
        if (QWidget* w = findForm(name)) w->close();

    // The custom home system is made in the full-size system window, whatever the referee's
    // layout switch: only there does the first habitable world generated become the race's
    // benign home world, as the custom system page says.
    if (race_.home == HomeOption::Custom && services().generateWizardHomeSystem) {
        int32_t generated = 0;
        runAction("cmdFinish", [&] { outsideAction([&] { generated = services().generateWizardHomeSystem(access_, made.raceID); }); });
        if (generated > 0) {
            AdoptCustomHome adopt{access_, made.raceID, SystemId(generated), race_.makeFleets};
            runShown(adopt);
        }
    }
    if (!made.philosophy.empty()) makeFirstDesigns(made.raceID);
    return true;
}

// The first ship designs and classes of the race from its philosophy, one run per hull slot of
// designSlots, each its own action, for the new race whatever another window did to the default
// race meanwhile; a run without a themed name asks it, naming the design.
void frmRaceCreation::makeFirstDesigns(RaceId raceID) {
    std::vector<int> hullSlots;
    runAction("cmdNext", [&] { hullSlots = designSlots(raceID); });
    for (int slot : hullSlots) {
        auto r = autodesign::CreateShipDesign(access_, raceID, slot, false, false, true);
        if (!r.namePrompt.empty()) {
            auto typed = dialogs().inputText(r.namePrompt, autodesign::kEnterClassNameTitle);
            if (!typed) continue;
            // The name is the design's and the class's: held to what both keep.
            keepNameLength(*typed, std::min(kMaxClassName, kMaxDesignName), "class");
            r = autodesign::CreateShipDesign(access_, raceID, slot, false, false, true, *typed);
        }
        if (!r.refusal.empty()) dialogs().message(r.refusal);
    }
}

void frmRaceCreation::accept() {
    if (closing_) {
        QWizard::accept();
        return;
    }
    // Like the pages' own steps, the page shown is taken only by Next.
    if (currentId() < kHome || !finish()) return;
    closing_ = true;
    close();
}

// On the first page nothing has been chosen yet that leaving could lose.
bool frmRaceCreation::abandonConfirmed() { return currentId() <= kRacePic || dialogs().yesNo(kAbandonQuestion); }

// Cancel, Escape and the close box: nothing has been written, so leaving only needs a yes.
void frmRaceCreation::reject() {
    if (closing_) {
        QWizard::reject();
        return;
    }
    if (!abandonConfirmed()) return;
    closing_ = true;
    close();
}

void frmRaceCreation::closeEvent(QCloseEvent* e) {
    if (!closing_ && !abandonConfirmed()) {
        e->ignore();
        return;
    }
    closing_ = true;
    if (!unloaded_) formUnload(this);
    unloaded_ = true;
    QWizard::closeEvent(e);
}

}  // namespace vt::ui
