#include "games/ui/frmGame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/action.h"
#include "core/context.h"
#include "core/numbers.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/mainmenu.h"
#include "core/ui/MDI.h"
#include "core/ui/shell.h"
#include "core/ui/windowregistry.h"

namespace vt::ui {

namespace {
const char* kCaption = "Game Details";
const char* kRaceWizard = "frmRaceCreation";
const char* kCaptionNoGame = "Press New to create game";

// Captions and hover texts of the rule switches' check boxes.
struct SwitchView {
    const char* name;
    const char* caption;
    const char* tip;
};
const SwitchView kSwitchViews[] = {
    {"chkGrowthOff", "Population growth off", "Check the box if you do not want population growth in this game"},
    {"chkSYSupply", "Use Shipyard Supply Rules", "Check the box if shipyard tasks are to draw on supply"},
    {"chkSupply", "Use Maintenance Supply Rules",
     "Check the box if maintenance is to be paid through supply at the end of the turn"},
    {"chkTracking", "Use Missile Tracking",
     "Tick this box if you want the program to use tracking of individual missiles rather than using the Missile Fund"},
    {"chkPD", "Modify Point Defence to hit by -1",
     "Tick this box if you want the program to treat all PD as if the intercept numbers were one lower. e.g. D is 4 "
     "shots at 6."},
    {"chkPreKZR", "Include pre-KZR EW tech systems",
     "Check this box if you want to use the old EW systems which were replaced bythe KZR"},
    {"chkKZR", "Include KZR EW tech systems",
     "Check this box if you want to use the new EW systems included in the KZR"},
    {"chkMSCanRefit", "Machine Shops can refit",
     "Check this box if you want machine shop modules to be able to carry out refits"},
    {"chkFlags", "No racial pictures or flags", "Check this box if you don't want racial pictures or flags"},
    {"chkXSGrowth", "Excess growth PTUs accumulate",
     "Check this box if you want to use the optional rule which allows excess growth PTU to accumulate"},
    {"chkNexi", "No Theme names for Nexi",
     "Check this box if you don't want theme names to be applied to Starless Nexi"},
    {"chkGrade", "Use Crew Grade Rules (Rules Bulletin 2)",
     "Check the box if you want to use the optional crew grade rules"},
    {"chkThemes", "Use Veltrane Assistant Themes",
     "Check the box if you want suggested ranks and system names for each race based on a selected theme"},
    {"chkOrb", "Orbital Motion of Planets",
     "Check the box if you want planets to orbit their star. Planets will move to the next radian at the appropriate "
     "time"},
    {"chkPlayerUpdate", "Players can conduct surveys",
     "Players can use the various survey options in the View Systems screen"},
    {"chkPU", "Fractional PU Growth Off",
     "Check the box if you do not want fractional PU to be used in calculation of income"},
    {"chkPos", "Recall window positions",
     "Check the box if you want windows to appear in the same position in which they were last closed"},
};

// Ticked when the window opens, before any game is shown.
const char* kTickedAtLoad[] = {"chkKZR", "chkMSCanRefit", "chkXSGrowth", "chkGrade", "chkThemes", "chkOrb", "chkPos"};
// The check boxes that EnableControls and DisableControls govern besides the six boxes.
const char* kGovernedChecks[] = {"chkPlayerUpdate", "chkGrowthOff", "chkPU",   "chkPos",
                                 "chkOrb",          "chkGrade",     "chkThemes"};

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }
}  // namespace

void execGameWindow() {
    frmGame w(mainWindow());
    w.exec();
}

frmGame::frmGame(QWidget* parent) : QDialog(parent) {
    setObjectName("frmGame");
    setWindowTitle(kCaption);
    setModal(true);

    auto box = [this](const char* name, const char* tip) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setToolTip(tip);
        e->setMinimumWidth(110);
        return e;
    };
    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };

    cboGame = new QComboBox(this);
    cboGame->setObjectName("cboGame");
    cboGame->setEditable(true);
    cboGame->setInsertPolicy(QComboBox::NoInsert);
    cboGame->setCompleter(nullptr);
    cboGame->setToolTip("Currently selected game");
    cboGame->setMinimumWidth(300);

    txtNumSystems = box("txtNumSystems", "Maximum number of system. This may be changed during a game");
    txtHTL = box("txtHTL", "The highest current player tech level. This must be manually updated when it changes");
    txtChance = box("txtChance",
                    "The chance of a newly discovered system having a system number close to that of the system from "
                    "which it is entered.");
    txtSpread = box("txtSpread",
                    "The maximum difference in system numbers between a newly discovered local system and the system "
                    "from which it was entered.");
    txtPassword = box("txtPassword",
                      "Password required to enter certain SM-only screen and to press SM-only buttons - case sensitive");
    txtConfirm = box("txtConfirm", "Same as SM password. Both must be entered to confirm password - case sensitive");
    for (QLineEdit* p : {txtPassword, txtConfirm}) {
        p->setEchoMode(QLineEdit::Password);
        p->setMaxLength(kPasswordLength);
    }
    txtHGR = box("txtHGR", "Rate used for normal growth of populations below medium size");
    txtMGR = box("txtMGR", "Rate used for growth of populations of medium size or greater");
    txtLGR = box("txtLGR", "Rate used when medium growth rate is halved. e.g. Medium Occupied Populations");
    txtGF = box("txtGF", "How often growth occurs. 1 = every turn, 5 = every five turns, etc.");
    txtPop = box("txtPop", "Enter Size of planetary population required to replenish missile magazines");

    chkDefault = new QCheckBox("Set this as the default game", this);
    chkDefault->setObjectName("chkDefault");
    chkDefault->setToolTip("Check the box to make this game the one listed first and shown when the program starts");
    for (const auto& v : kSwitchViews) {
        auto* c = new QCheckBox(v.caption, this);
        c->setObjectName(v.name);
        c->setToolTip(v.tip);
        switchBoxes[v.name] = c;
    }

    cmdNew = new QPushButton("&New", this);
    cmdNew->setObjectName("cmdNew");
    cmdNew->setToolTip("Create a new game. Press this button and then enter details of new game");
    cmdUpdate = new QPushButton("&Save", this);
    cmdUpdate->setObjectName("cmdUpdate");
    cmdUpdate->setToolTip("Save or update selected game");
    cmdClose = new QPushButton("S&elect", this);
    cmdClose->setObjectName("cmdClose");
    cmdDeleteGame = new QPushButton("&Delete Game", this);
    cmdDeleteGame->setObjectName("cmdDeleteGame");
    cmdDeleteGame->setToolTip(
        "Delete the shown game. Its races, systems and fleets stay in the database but can no longer be reached");
    for (QPushButton* b : {cmdNew, cmdUpdate, cmdClose, cmdDeleteGame}) b->setAutoDefault(false);

    // Layout.
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(label("Game Name", cboGame));
    nameRow->addWidget(cboGame, 1);

    auto* Frame1 = new QGroupBox("Basic Information", this);
    Frame1->setObjectName("Frame1");
    auto* g1 = new QGridLayout(Frame1);
    int r = 0;
    for (auto [text, edit] : std::initializer_list<std::pair<const char*, QLineEdit*>>{
             {"Maximum Number of Systems", txtNumSystems},
             {"Highest Player Tech Level", txtHTL},
             {"Local System Gen. Chance (%)", txtChance},
             {"Local System Gen. Spread", txtSpread},
             {"SM Password", txtPassword},
             {"Confirm Password", txtConfirm}}) {
        g1->addWidget(label(text, edit), r, 0);
        g1->addWidget(edit, r++, 1);
    }

    auto* Frame2 = new QGroupBox("Population Growth", this);
    Frame2->setObjectName("Frame2");
    auto* g2 = new QGridLayout(Frame2);
    r = 0;
    for (auto [text, edit] : std::initializer_list<std::pair<const char*, QLineEdit*>>{
             {"High Growth Rate", txtHGR}, {"Medium Growth Rate", txtMGR}, {"Low Growth Rate", txtLGR}}) {
        g2->addWidget(label(text, edit), r, 0);
        g2->addWidget(edit, r, 1);
        g2->addWidget(new QLabel("%", this), r++, 2);
    }
    g2->addWidget(label("Growth Frequency", txtGF), r, 0);
    g2->addWidget(txtGF, r++, 1);
    g2->addWidget(switchBoxes["chkGrowthOff"], r, 0, 1, 3);

    auto* Frame3 = new QGroupBox("Options", this);
    Frame3->setObjectName("Frame3");
    auto* g3 = new QGridLayout(Frame3);
    const char* optionOrder[] = {"chkSYSupply", "chkSupply", "chkTracking", "chkPD",    "chkPreKZR", "chkKZR",
                                 "chkMSCanRefit", "chkFlags", "chkXSGrowth", "chkNexi", "chkGrade",  "chkThemes",
                                 "chkOrb",        "chkPlayerUpdate", "chkPU", "chkPos"};
    r = 0;
    int col = 0;
    for (const char* name : optionOrder) {
        g3->addWidget(switchBoxes[name], r, col);
        if (++col == 2) col = 0, ++r;
    }
    g3->addWidget(chkDefault, r++, col);
    auto* popRow = new QHBoxLayout;
    popRow->addWidget(label("Required Pop Size", txtPop));
    popRow->addWidget(txtPop);
    g3->addLayout(popRow, ++r, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdUpdate, cmdClose, cmdDeleteGame}) buttons->addWidget(b);

    auto* left = new QVBoxLayout;
    left->addWidget(Frame1);
    left->addWidget(Frame2);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addWidget(Frame3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    // Before any game is shown.
    for (QLineEdit* e : {txtNumSystems, txtHTL, txtChance, txtSpread, txtPassword, txtConfirm})
        e->setEnabled(false);
    switchBoxes["chkGrowthOff"]->setEnabled(false);
    for (const char* name : kTickedAtLoad) switchBoxes[name]->setChecked(true);

    connect(cboGame, &QComboBox::currentIndexChanged, this, [this] { cboGame_Click(); });
    connect(cmdNew, &QPushButton::clicked, this, &frmGame::cmdNew_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmGame::cmdUpdate_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmGame::cmdClose_Click);
    connect(cmdDeleteGame, &QPushButton::clicked, this, &frmGame::cmdDeleteGame_Click);

    // The window sees every key first (the apostrophe is discarded) and the chance box's leaving.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    adjustSize();
    formLoad(this);
    Form_Load();
}

bool frmGame::entryMode() const { return cmdNew->text() == "&Save"; }

void frmGame::setGameButtons(bool enabled) {
    cmdClose->setEnabled(enabled);
    cmdUpdate->setEnabled(enabled);
    cmdDeleteGame->setEnabled(enabled);
}

void frmGame::Form_Load() {
    bNewGame = false;
    PopulateGameList();
    if (bGamesExist) {
        if (game().nGameID == 0) {
            cboGame->setCurrentIndex(0);
        } else {
            nPreviousGameID = game().nGameID;
            int i = cboGame->findData(QVariant::fromValue<qlonglong>(game().nGameID));
            cboGame->setCurrentIndex(i);
            // The current game is not in this database: nothing is shown, so nothing can be
            // saved, selected or deleted until a game is picked.
            if (i < 0) {
                setGameButtons(false);
                cboGame_Click();
            }
        }
        cmdClose->setDefault(true);
    } else {
        setGameButtons(false);
    }
}

void frmGame::PopulateGameList() {
    std::vector<GameListEntry> list;
    bGamesExist = false;
    runAction("PopulateGameList", [&] { list = vt::PopulateGameList(); });
    QSignalBlocker block(cboGame);
    cboGame->clear();
    for (const auto& e : list) cboGame->addItem(q(e.name), QVariant::fromValue<qlonglong>(e.gameID));
    cboGame->setCurrentIndex(-1);
    bGamesExist = !list.empty();
}

void frmGame::selectEntrySilently(long gameID) {
    QSignalBlocker block(cboGame);
    cboGame->setCurrentIndex(cboGame->findData(QVariant::fromValue<qlonglong>(gameID)));
}

void frmGame::cboGame_Click() {
    if (cboGame->currentIndex() < 0) {
        DisableControls();
        nShownGameID = 0;
        setWindowTitle(kCaptionNoGame);
        return;
    }
    setGameButtons(true);
    setWindowTitle(kCaption);
    EnableControls();
    const long id = static_cast<long>(cboGame->currentData().toLongLong());
    sGameName = s(cboGame->currentText());
    nShownGameID = 0;
    GameForm f;
    if (!runAction("cboGame", [&] { f = ShowGame(id); })) return;
    nShownGameID = id;
    showForm(f);
}

void frmGame::EnableControls() {
    for (QLineEdit* e : {txtNumSystems, txtHTL, txtChance, txtSpread, txtPassword, txtConfirm}) e->setEnabled(true);
    chkDefault->setEnabled(true);
    for (const char* name : kGovernedChecks) switchBoxes[name]->setEnabled(true);
}

void frmGame::DisableControls() {
    for (QLineEdit* e : {txtNumSystems, txtHTL, txtChance, txtSpread, txtPassword, txtConfirm}) {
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
    for (const auto& sw : gameSwitches()) f.*(sw.tick) = switchBoxes.at(sw.checkBox)->isChecked();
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
    for (const auto& sw : gameSwitches()) switchBoxes.at(sw.checkBox)->setChecked(f.*(sw.tick));
}

void frmGame::cmdNew_Click() {
    if (!entryMode()) {
        if (cboGame->currentIndex() >= 0) cboGame->setCurrentIndex(-1);
        nShownGameID = 0;
        GameForm f = formFromControls();
        proposeNewGame(f);
        showForm(f);
        cmdNew->setText("&Save");
        cmdUpdate->setText("C&ancel");
        cmdUpdate->setEnabled(true);
        cmdClose->setEnabled(false);
        cmdDeleteGame->setEnabled(false);
        EnableControls();
        cboGame->setFocus();
        cboGame->lineEdit()->selectAll();
        return;
    }
    GameForm f = formFromControls();
    long id = 0;
    bool ran = runAction("cmdNew", [&] { id = CreateGame(f); });
    cboGame->setEditText(q(f.name));  // a long name stands cut
    if (!ran || id == 0) return;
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
}

void frmGame::cmdUpdate_Click() {
    if (cmdUpdate->text() == "C&ancel") {
        cmdNew->setText("&New");
        cmdUpdate->setText("&Save");
        if (cboGame->count() > 0) {
            selectEntrySilently(cboGame->itemData(0).toLongLong());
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
    if (nShownGameID == 0) return;
    GameForm f = formFromControls();
    SaveOutcome outcome = SaveOutcome::Refused;
    if (!runAction("cmdUpdate", [&] { outcome = SaveGame(nShownGameID, f); })) return;
    switch (outcome) {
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
            break;
    }
}

void frmGame::cmdClose_Click() {
    const long created = bNewGame ? nNewGameID : 0;
    accept();
    // The wizard opens after the window has closed, for the game created during this visit.
    if (created != 0 && created == game().nGameID && windowInstalled(kRaceWizard)) {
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
    if (nShownGameID == 0) return;
    bool deleted = false;
    if (!runAction("cmdDeleteGame", [&] { deleted = DeleteGame(nShownGameID, nPreviousGameID); })) return;
    if (!deleted) return;
    setGameButtons(false);
    Form_Load();
    QSignalBlocker block(cboGame);
    cboGame->setCurrentIndex(-1);
    block.unblock();
    cboGame_Click();
}

void frmGame::txtChance_LostFocus() {
    if (LeadingNumber(s(txtChance->text())) > 100) txtChance->setText("100");
}

bool frmGame::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == "'") return true;
    if (e->type() == QEvent::FocusOut && watched == txtChance) txtChance_LostFocus();
    return QDialog::eventFilter(watched, e);
}

void frmGame::keyPressEvent(QKeyEvent* e) {
    if (e->text() == "'") {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace vt::ui
