#include "games/ui/frmGame.h"

#include "core/currentgame.h"
#include "core/ui/boxes.h"

#include "core/ui/confirm.h"
#include "core/ui/runcommand.h"

#include <string_view>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/access.h"
#include "core/action.h"
#include "core/databases.h"
#include "core/numbers.h"
#include "core/services.h"
#include "core/ui/inputfilter.h"
#include "core/ui/mainmenu.h"
#include "core/ui/MDI.h"
#include "core/ui/shell.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmGame.h"
#include "core/ui/qstrings.h"

namespace vt::ui {

const char* gameSwitchBox(const GameSwitch& sw) {
    static const std::pair<std::string_view, const char*> boxes[] = {
    {"PlayerUpdate", "chkPlayerUpdate"}, {"GrowthOff", "chkGrowthOff"}, {"FractionalPUOff", "chkPU"},
    {"NoThemeNexi", "chkNexi"}, {"SupplyRulesActive", "chkSupply"}, {"SYSupplyRulesActive", "chkSYSupply"},
    {"MissileTracking", "chkTracking"}, {"RememberPosition", "chkPos"}, {"OrbitalMotion", "chkOrb"},
    {"UseGrade", "chkGrade"}, {"UseThemes", "chkThemes"}, {"KeepExcessGrowth", "chkXSGrowth"},
    {"NoFlags", "chkFlags"}, {"MSCanRefit", "chkMSCanRefit"}, {"KZR", "chkKZR"}, {"PreKZR", "chkPreKZR"},
    {"PDMod", "chkPD"},
    };
    for (const auto& [column, box] : boxes)
        if (column == sw.column) return box;
    return "";
}

namespace {
const char* kCaption = "Game Details";
const char* kRaceWizard = win::frmRaceCreation;
const char* kCaptionNoGame = "Press New to create game";

// Ticked when the window opens, before any game is shown.
const char* kTickedAtLoad[] = {"chkKZR", "chkMSCanRefit", "chkXSGrowth", "chkGrade", "chkThemes", "chkOrb", "chkPos"};
// The check boxes that EnableControls and DisableControls govern besides the six boxes.
const char* kGovernedChecks[] = {"chkPlayerUpdate", "chkGrowthOff", "chkPU",   "chkPos",
                                 "chkOrb",          "chkGrade",     "chkThemes"};

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;
}  // namespace

void execGameWindow() {
    if (!gameDatabaseOpen()) {
        dialogs().message(kNoGameDatabaseForInfo);
        return;
    }
    frmGame w(mainWindow());
    w.exec();
}

frmGame::frmGame(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmGame>()) {
    ui_->setupUi(this);
    setWindowTitle(kCaption);
    cboGame = ui_->cboGame;
    cboGame->setCompleter(nullptr);
    txtNumSystems = ui_->txtNumSystems;
    txtHTL = ui_->txtHTL;
    txtChance = ui_->txtChance;
    txtSpread = ui_->txtSpread;
    txtPassword = ui_->txtPassword;
    txtConfirm = ui_->txtConfirm;
    txtHGR = ui_->txtHGR;
    txtMGR = ui_->txtMGR;
    txtLGR = ui_->txtLGR;
    txtGF = ui_->txtGF;
    txtPop = ui_->txtPop;
    chkDefault = ui_->chkDefault;
    for (const auto& sw : gameSwitches()) switchBoxes[gameSwitchBox(sw)] = findChild<QCheckBox*>(gameSwitchBox(sw));
    cmdNew = ui_->cmdNew;
    cmdUpdate = ui_->cmdUpdate;
    cmdClose = ui_->cmdClose;
    cmdDeleteGame = ui_->cmdDeleteGame;
    const std::pair<QLineEdit*, const NumberField*> numbers[] = {
        {txtNumSystems, &kNumSystemsField}, {txtHTL, &kHighestTechField},       {txtChance, &kGenChanceField},
        {txtSpread, &kGenSpreadField},      {txtHGR, &kHighGrowthField},        {txtMGR, &kMediumGrowthField},
        {txtLGR, &kLowGrowthField},         {txtGF, &kGrowthFrequencyField},    {txtPop, &kPopSizeField}};
    for (const auto& [box, field] : numbers) numberBox(box, *field, cmdUpdate);

    // Before any game is shown. The growth boxes go grey with the others: New proposes its own
    // rates, so what was typed in them before would be lost.
    for (QLineEdit* e : gameBoxes())
        e->setEnabled(false);
    switchBoxes["chkGrowthOff"]->setEnabled(false);
    for (const char* name : kTickedAtLoad) switchBoxes[name]->setChecked(true);

    connect(cboGame, &QComboBox::currentIndexChanged, this, [this] { cboGame_Click(); });
    connect(cmdNew, &QPushButton::clicked, this, &frmGame::cmdNew_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmGame::cmdUpdate_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmGame::cmdClose_Click);
    connect(cmdDeleteGame, &QPushButton::clicked, this, &frmGame::cmdDeleteGame_Click);

    // No apostrophe is typed into the window. A chance above 100 is not cut to 100 on leaving
    // the box: Save refuses it with the range, so nothing is stored other than typed.
    blockTyped(this);

    adjustSize();
    formLoad(this);
    Form_Load();
}

frmGame::~frmGame() = default;

bool frmGame::entryMode() const { return cmdNew->text() == "&Save"; }

void frmGame::setGameButtons(bool enabled) {
    const QString why = bGamesExist ? "No game is shown: pick one from the list, or press New to make one."
                                    : "There is no game yet: press New to make one.";
    setUsable(cmdClose, enabled, why);
    setUsable(cmdUpdate, enabled, why);
    setUsable(cmdDeleteGame, enabled, why);
    // Enter selects the game shown, whichever control has the focus.
    cmdNew->setDefault(false);
    cmdClose->setDefault(true);
}

void frmGame::Form_Load() {
    bNewGame = false;
    PopulateGameList();
    if (bGamesExist) {
        if (!currentGameId()) {
            cboGame->setCurrentIndex(0);
        } else {
            nPreviousGameID = currentGameId();
            int i = cboGame->findData(QVariant::fromValue<qlonglong>(currentGameId().value()));
            cboGame->setCurrentIndex(i);
            // The current game is not in this database: nothing is shown, so nothing can be
            // saved, selected or deleted until a game is picked.
            if (i < 0) {
                setGameButtons(false);
                cboGame_Click();
            }
        }
    } else {
        setGameButtons(false);
    }
    cmdClose->setDefault(true);
}

void frmGame::PopulateGameList() {
    std::vector<GameListEntry> list;
    bGamesExist = false;
    runAction("PopulateGameList", [&] { list = vt::PopulateGameList(); });
    QSignalBlocker block(cboGame);
    cboGame->clear();
    for (const auto& e : list) cboGame->addItem(q(e.name), QVariant::fromValue<qlonglong>(e.gameID.value()));
    cboGame->setCurrentIndex(-1);
    bGamesExist = !list.empty();
}

void frmGame::selectEntrySilently(GameId gameID) {
    QSignalBlocker block(cboGame);
    cboGame->setCurrentIndex(cboGame->findData(QVariant::fromValue<qlonglong>(gameID.value())));
}

void frmGame::cboGame_Click() {
    if (cboGame->currentIndex() < 0) {
        DisableControls();
        nShownGameID = GameId();
        setWindowTitle(kCaptionNoGame);
        return;
    }
    setGameButtons(true);
    setWindowTitle(kCaption);
    EnableControls();
    const GameId id(static_cast<int32_t>(cboGame->currentData().toLongLong()));
    sGameName = s(cboGame->currentText());
    nShownGameID = GameId();
    GameForm f;
    if (!runAction("cboGame", [&] { f = ShowGame(id); })) return;
    nShownGameID = id;
    showForm(f);
}

std::vector<QLineEdit*> frmGame::gameBoxes() const {
    return {txtNumSystems, txtHTL, txtChance, txtSpread, txtPassword, txtConfirm, txtHGR, txtMGR, txtLGR, txtGF};
}

void frmGame::EnableControls() {
    for (QLineEdit* e : gameBoxes())
        e->setEnabled(true);
    chkDefault->setEnabled(true);
    for (const char* name : kGovernedChecks) switchBoxes[name]->setEnabled(true);
}

void frmGame::DisableControls() {
    for (QLineEdit* e : gameBoxes()) {
        e->clear();
        e->setEnabled(false);
    }
    chkDefault->setEnabled(false);
    for (const char* name : kGovernedChecks) switchBoxes[name]->setEnabled(false);
}

GameForm frmGame::formFromControls() const {
    GameForm f;
    f.name = s(cboGame->currentText());
    f.numSystems = s(txtNumSystems->text());
    f.htl = s(txtHTL->text());
    f.chance = s(txtChance->text());
    f.spread = s(txtSpread->text());
    f.password = s(txtPassword->text());
    f.confirm = s(txtConfirm->text());
    f.highGrowth = s(txtHGR->text());
    f.mediumGrowth = s(txtMGR->text());
    f.lowGrowth = s(txtLGR->text());
    f.growthFreq = s(txtGF->text());
    f.popSize = s(txtPop->text());
    f.isDefault = chkDefault->isChecked();
    for (const auto& sw : gameSwitches()) f.*(sw.tick) = switchBoxes.at(gameSwitchBox(sw))->isChecked();
    return f;
}

void frmGame::showForm(const GameForm& f) {
    cboGame->setEditText(q(f.name));
    txtNumSystems->setText(q(f.numSystems));
    txtHTL->setText(q(f.htl));
    txtChance->setText(q(f.chance));
    txtSpread->setText(q(f.spread));
    txtPassword->setText(q(f.password));
    txtConfirm->setText(q(f.confirm));
    txtHGR->setText(q(f.highGrowth));
    txtMGR->setText(q(f.mediumGrowth));
    txtLGR->setText(q(f.lowGrowth));
    txtGF->setText(q(f.growthFreq));
    txtPop->setText(q(f.popSize));
    chkDefault->setChecked(f.isDefault);
    for (const auto& sw : gameSwitches()) switchBoxes.at(gameSwitchBox(sw))->setChecked(f.*(sw.tick));
}

void frmGame::cmdNew_Click() {
    if (!entryMode()) {
        if (cboGame->currentIndex() >= 0) cboGame->setCurrentIndex(-1);
        nShownGameID = GameId();
        GameForm f = formFromControls();
        proposeNewGame(f);
        showForm(f);
        cmdNew->setText("&Save");
        cmdUpdate->setText("C&ancel");
        setUsable(cmdUpdate, true, {});
        setUsable(cmdClose, false, "Save the new game first, or cancel it.");
        setUsable(cmdDeleteGame, false, "Save the new game first, or cancel it.");
        // Enter saves the new game.
        cmdClose->setDefault(false);
        cmdNew->setDefault(true);
        EnableControls();
        cboGame->setFocus();
        cboGame->lineEdit()->selectAll();
        return;
    }
    GameForm f = formFromControls();
    NewGame made;
    const bool ran = runAction("cmdNew", [&] { made = CreateGame(f); });
    cboGame->setEditText(q(f.name));  // a long name stands cut
    if (!ran) return;
    if (made.nameCut) dialogs().message(kGameNameTooLong);
    if (!made.refusal.empty()) {
        dialogs().message(made.refusal);
        showStoredBoxes(this);
    }
    const GameId id = made.gameID;
    if (!id) return;
    cmdNew->setText("&New");
    cmdUpdate->setText("&Save");
    bNewGame = true;
    nNewGameID = id;
    sGameName = f.name;
    PopulateGameList();
    selectEntrySilently(id);
    cboGame->setEditText(q(sGameName));
    nShownGameID = id;
    setGameButtons(true);
    showStored(id);
    confirmStored(this, "Created game " + q(sGameName));
}

// The boxes as stored, not as typed: an empty box stands for a number the save chose, and a
// rounded one shows what the game will use.
void frmGame::showStored(GameId id) {
    GameForm f;
    if (runAction("cboGame", [&] { f = ShowGame(id); })) showForm(f);
}

// Save asks the shown game's password every time, once its boxes have been read; the password
// gives the Space Master's access the save runs under.
frmGame::SaveOutcome frmGame::saveShownGame(GameForm& f) {
    GameBoxes boxes;
    if (!runAction("cmdUpdate", [&] { boxes = readGameBoxes(f); })) return SaveOutcome::Failed;
    if (!boxes.refusal.empty()) {
        dialogs().message(boxes.refusal);
        showStoredBoxes(this);
        return SaveOutcome::Refused;
    }
    // The shown game is the current one (showing it loaded it): its password is the one asked.
    const RaceAccess access = askSpaceMasterAccess(true);
    if (!access) {
        dialogs().message(kSaveNotCleared);
        return SaveOutcome::NotCleared;
    }
    if (const auto r = confirmRefusal(f)) {
        dialogs().message(*r);
        showStoredBoxes(this);
        return SaveOutcome::Refused;
    }
    if (cutLongGameName(f)) dialogs().message(kGameNameTooLong);
    SaveGame save{access, nShownGameID, boxes.figures, f};
    const CommandResult r = run(save);
    if (r.refused()) {
        dialogs().message(r.refusal);
        showStoredBoxes(this);
        return SaveOutcome::Refused;
    }
    return r.done ? SaveOutcome::Saved : SaveOutcome::Failed;
}

void frmGame::cmdUpdate_Click() {
    if (cmdUpdate->text() == "C&ancel") {
        cmdNew->setText("&New");
        cmdUpdate->setText("&Save");
        if (cboGame->count() > 0) {
            selectEntrySilently(GameId(static_cast<int32_t>(cboGame->itemData(0).toLongLong())));
            cboGame_Click();
        } else {
            cboGame->setEditText(QString());
            txtNumSystems->clear();
            txtHTL->clear();
            setGameButtons(false);
            cboGame_Click();
        }
        return;
    }
    if (!nShownGameID) return;
    GameForm f = formFromControls();
    switch (saveShownGame(f)) {
        case SaveOutcome::Failed:
            break;
        case SaveOutcome::NotCleared:
            // The edits are dropped: the game is shown again from its stored row.
            selectEntrySilently(nShownGameID);
            cboGame_Click();
            break;
        case SaveOutcome::Refused:
            cboGame->setEditText(q(f.name));
            break;
        case SaveOutcome::Saved:
            sGameName = f.name;
            PopulateGameList();
            selectEntrySilently(nShownGameID);
            cboGame->setEditText(q(sGameName));
            showStored(nShownGameID);
            confirmStored(this, "Saved game " + q(sGameName));
            break;
    }
}

void frmGame::cmdClose_Click() {
    const GameId created = bNewGame ? nNewGameID : GameId();
    accept();
    // The wizard opens after the window has closed, for the game created during this visit.
    if (created && created == currentGameId() && windowInstalled(kRaceWizard)) {
        bool yes = false;
        runAction("cmdClose", [&] { yes = dialogs().yesNo(kRaceWizardOffer); });
        if (yes) openWindow(kRaceWizard);
    }
}

void frmGame::done(int r) {
    runAction("Form_Unload", [&] { LeaveGameWindow(nPreviousGameID); });
    QDialog::done(r);
}

void frmGame::cmdDeleteGame_Click() {
    if (!nShownGameID) return;
    // In Space Master mode the game current at opening is the Space Master's already; any other
    // asks its password.
    const RaceAccess access = askSpaceMasterAccess(nShownGameID != nPreviousGameID);
    if (!access) {
        dialogs().message(kDeleteNotCleared);
        return;
    }
    DeleteGame del{access, nShownGameID};
    if (!mayRun(del)) return;
    if (!dialogs().yesNo(kConfirmDeleteGame)) return;
    if (!runShown(del)) return;
    setGameButtons(false);
    Form_Load();
    QSignalBlocker block(cboGame);
    cboGame->setCurrentIndex(-1);
    block.unblock();
    cboGame_Click();
}

void frmGame::keyPressEvent(QKeyEvent* e) {
    if (e->text() == "'") {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace vt::ui
