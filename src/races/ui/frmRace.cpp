#include "races/ui/frmRace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <filesystem>

#include "core/action.h"
#include "core/context.h"
#include "core/dice.h"
#include "core/passwords.h"
#include "core/state.h"
#include "core/switches.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/shell.h"
#include "core/ui/windowregistry.h"
#include "races/logon.h"
#include "races/npr.h"
#include "races/race.h"
#include "races/survey_transfer.h"

namespace vt::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& tip = {}) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (!tip.isEmpty()) e->setToolTip(tip);
    return e;
}
QComboBox* combo(QWidget* parent, const char* name, const QString& tip = {}) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    if (!tip.isEmpty()) c->setToolTip(tip);
    return c;
}
QCheckBox* check(QWidget* parent, const char* name, const QString& caption, const QString& tip = {}) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    if (!tip.isEmpty()) c->setToolTip(tip);
    return c;
}
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}
QLabel* picture(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFixedSize(96, 72);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}
QGroupBox* group(QWidget* parent, const char* title) { return new QGroupBox(title, parent); }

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

void fill(QComboBox* c, const std::vector<FillItem>& items) {
    QSignalBlocker quiet(c);
    c->clear();
    for (const auto& item : items) c->addItem(q(item.text), item.itemData);
    c->setCurrentIndex(-1);
}

}  // namespace

frmRace::frmRace(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmRace");
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    installHotKeys(this);
    qApp->installEventFilter(this);
    loadWindow();
}

frmRace::~frmRace() = default;

void frmRace::buildControls() {
    setWindowTitle("Races - Press New to create a new race");
    const QString raceTip = "Select race to view details. The full title of the race";

    // Main Information
    auto* main = group(this, "Main Information");
    cboRace = combo(main, "cboRace", raceTip);
    cboRace->setEditable(true);
    cboRace->setInsertPolicy(QComboBox::NoInsert);
    cboHomeSystem = combo(main, "cboHomeSystem",
                          "Selecting a home system gives a race full survey information for that system. This "
                          "cannot be set if no systems exist in the game");
    cboGovt = combo(main, "cboGovt", "Racial government type");
    cboThemes = combo(main, "cboThemes",
                      "Selecting a theme will provide themed system names, ship classes and commander ranks");
    txtName = lineEdit(main, "txtName", "An abbreviated version of the race's name");
    txtPassword = lineEdit(main, "txtPassword", "A password which someone must enter to view details of this race in any screen");
    txtPassword->setEchoMode(QLineEdit::Password);
    chkSelectRace = check(main, "chkSelectRace", "Include on 'Select Race' window.",
                          "This race will be included on the Select Race window, which is used for selecting the "
                          "current default race");
    auto* mainForm = new QFormLayout(main);
    mainForm->addRow("Race Name", cboRace);
    mainForm->addRow("Home System", cboHomeSystem);
    mainForm->addRow("Govt. Type", cboGovt);
    mainForm->addRow("Theme", cboThemes);
    mainForm->addRow("Short Name", txtName);
    mainForm->addRow("Password", txtPassword);
    mainForm->addRow(chkSelectRace);

    auto* picGroup = group(this, "Race Picture");
    imgRacePic = picture(picGroup, "imgRacePic");
    (new QVBoxLayout(picGroup))->addWidget(imgRacePic);
    auto* flagGroup = group(this, "Race Flag");
    imgFlag = picture(flagGroup, "imgFlag");
    (new QVBoxLayout(flagGroup))->addWidget(imgFlag);
    auto* hullGroup = group(this, "Hull Design");
    imgHull = picture(hullGroup, "imgHull");
    (new QVBoxLayout(hullGroup))->addWidget(imgHull);

    // Race Statistics
    auto* stats = group(this, "Race Statistics");
    cboGrade = combo(stats, "cboGrade",
                     "Shows or sets the racial crew grade, used when the optional crew grade rules are in effect");
    txtMil = lineEdit(stats, "txtMil");
    txtDet = lineEdit(stats, "txtDet");
    txtCha = lineEdit(stats, "txtCha");
    txtOut = lineEdit(stats, "txtOut");
    txtLvl = lineEdit(stats, "txtLvl", "Current tech Level of race. 0 = IND2, -1 = IND1, -2 = PreInd");
    txtContacts = lineEdit(stats, "txtContacts", "Number of races with whom Full Communication has been established.");
    txtICN = lineEdit(stats, "txtICN",
                      "The initial contact number of the race, as the rules on first contact define it");
    auto* statsForm = new QFormLayout(stats);
    statsForm->addRow("Base crew grade", cboGrade);
    statsForm->addRow("Racial Militancy", txtMil);
    statsForm->addRow("Racial Determination", txtDet);
    statsForm->addRow("Racial Chauvinism", txtCha);
    statsForm->addRow("Racial Outlook", txtOut);
    statsForm->addRow("Current Tech Level", txtLvl);
    statsForm->addRow("Successful Contacts", txtContacts);
    statsForm->addRow("Initial Contact Number", txtICN);

    // Race Colour
    auto* colour = group(this, "Race Colour");
    cmdColour = button(colour, "cmdColour", "Random Colour", "Randomly picks a new colour for the race");
    txtRed = lineEdit(colour, "txtRed", "Red value from 0 to 255");
    txtGreen = lineEdit(colour, "txtGreen", "Green value from 0 to 255");
    txtBlue = lineEdit(colour, "txtBlue", "Blue value from 0 to 255");
    txtColour = lineEdit(colour, "txtColour", "Modify the red, green and blue values from 0 to 255 to create the racial colour");
    txtColour->setReadOnly(true);
    chkRaceText = check(colour, "chkRaceText", "Race Text White", "Changes text used for race on galactic map to white");
    auto* colourForm = new QFormLayout(colour);
    colourForm->addRow(cmdColour);
    colourForm->addRow("Red", txtRed);
    colourForm->addRow("Green", txtGreen);
    colourForm->addRow("Blue", txtBlue);
    colourForm->addRow(txtColour);
    colourForm->addRow(chkRaceText);

    // Tolerances
    auto* tol = group(this, "Tolerances - select hab indexes which represent benign environments");
    auto* tolGrid = new QGridLayout(tol);
    for (int i = 0; i <= 10; ++i) {
        auto* head = new QLabel(i == 0 ? QString("ST World") : QString::number(i), tol);
        head->setAlignment(Qt::AlignCenter);
        chkHabIndex[i] = check(tol, "", "");
        chkHabIndex[i]->setObjectName(QString("chkHabIndex_%1").arg(i));
        tolGrid->addWidget(head, 0, i, Qt::AlignCenter);
        tolGrid->addWidget(chkHabIndex[i], 1, i, Qt::AlignCenter);
    }

    // Spacemaster Displays
    auto* smd = group(this, "Spacemaster Displays");
    chkSummary = check(smd, "chkSummary", "System Summary",
                       "If this box is checked, the race's systems will be displayed in the system summary window");
    chkComp = check(smd, "chkComp", "Charts\\Compare",
                    "If this box is checked, the race will be listed on the comparison and chart windows");
    chkWar = check(smd, "chkWar", "Actively at War",
                   "The race is actively at war as the rules define it (its crews then gain experience faster)");
    auto* smdLayout = new QVBoxLayout(smd);
    smdLayout->addWidget(chkSummary);
    smdLayout->addWidget(chkComp);
    smdLayout->addWidget(chkWar);

    // Exploration
    auto* expl = group(this, "Exploration");
    txtMinSystem = lineEdit(expl, "txtMinSystem",
                            "Minimum system number which will be generated when this race explores a warp point. Set "
                            "to zero for no restriction");
    txtMaxSystem = lineEdit(expl, "txtMaxSystem",
                            "Maximum system number which will be generated when this race explores a warp point. Set "
                            "to zero for no restriction");
    txtMapSize = lineEdit(expl, "txtMapSize",
                          "Affects the area usuable on the system map. It should be only changed for large empires "
                          "which have run out of room. The map area will be multiplied by this number squared . e.g. "
                          "3 = 9x as big.");
    auto* explForm = new QFormLayout(expl);
    explForm->addRow("Minimum", txtMinSystem);
    explForm->addRow("Maximum", txtMaxSystem);
    explForm->addRow("Map Size", txtMapSize);

    // Give All System Data to specified race
    auto* give = group(this, "Give All System Data to specified race");
    cboReceiveRace = combo(give, "cboReceiveRace", raceTip);
    chkImpulseData = check(give, "chkImpulseData", "Give Data every Impulse",
                           "If this box is checked, all system data will be passed");
    cmdGiveData = button(give, "cmdGiveData", "Give Data",
                         "Give data on all systems and warp points known by current race to selected race");
    auto* giveLayout = new QHBoxLayout(give);
    giveLayout->addWidget(cboReceiveRace, 1);
    giveLayout->addWidget(chkImpulseData);
    giveLayout->addWidget(cmdGiveData);

    // NPR groups
    auto* exp = group(this, "NPR Exploration Policy");
    cboExp = combo(exp, "cboExp", "How boldly the race explores when it is not run by a player (see the rules on "
                                  "non-player races)");
    (new QVBoxLayout(exp))->addWidget(cboExp);
    auto* col = group(this, "NPR Colonization Check");
    cboMC = combo(col, "cboMC", "Mineral content of prospective colony planet");
    chkHostile = check(col, "chkHostile", "Hostile", "Click if prospective colony planet is Hostile");
    cmdColonize = button(col, "cmdColonize", "Colonize?",
                         "Set the mineral content and the Hostile box, then click to check whether the race would "
                         "colonise the planet (see the rules on non-player colonisation)");
    auto* colLayout = new QHBoxLayout(col);
    colLayout->addWidget(cboMC, 1);
    colLayout->addWidget(chkHostile);
    colLayout->addWidget(cmdColonize);
    auto* war = group(this, "NPR War Check");
    txtOTL = lineEdit(war, "txtOTL", "The observed or known tech level of the offending empire (see the rules on "
                                     "non-player war checks)");
    cmdWarCheck = button(war, "cmdWarCheck", "&War Check",
                         "Conducts a war check for the selected race (see the rules on non-player war checks)");
    auto* warLayout = new QFormLayout(war);
    warLayout->addRow("TL of Offending Race", txtOTL);
    warLayout->addRow(cmdWarCheck);

    // Buttons
    cmdFleets = button(this, "cmdFleets", "Flee&ts", "View\\Update fleet details for race");
    cmdClasses = button(this, "cmdClasses", "C&lasses", "View\\Update ship classes for race");
    cmdShips = button(this, "cmdShips", "S&hips", "View\\Update ship details for race");
    cmdSysData = button(this, "cmdSysData", "All Sys Data",
                        "Gives data on all systems and warp points in current universe to current race.");
    cmdVisibleToAllies = button(this, "cmdVisibleToAllies", "Fleet Visibility",
                                "Allows the current race to set all of its cyrrent fleets as either visible or "
                                "invisible to allies");
    cmdDefault = button(this, "cmdDefault", "D&efault",
                        "Set this race as default. This race will now be selected in screens with a race dropdown list");
    cmdNew = button(this, "cmdNew", "&New", "Create a new race. ");
    cmdUpdate = button(this, "cmdUpdate", "&Save", "Save or update race details");
    cmdDelete = button(this, "cmdDelete", "&Delete", "Permanently delete race and all associated ships, etc.");
    cmdPic = button(this, "cmdPic", "Select Image", "Choose an image to represent the race");
    cmdFlag = button(this, "cmdFlag", "Select Flag", "Choose a flag for the race");
    cmdTune = button(this, "cmdTune", "Select Tune", "Choose an MP3 theme tune for the race.");
    cmdHull = button(this, "cmdHull", "Select Hull", "Choose an icon which shows the racial hull design.");
    cmdClose = button(this, "cmdClose", "&Close");

    // Arrangement
    auto* row1 = new QHBoxLayout;
    row1->addWidget(main, 2);
    row1->addWidget(picGroup);
    row1->addWidget(flagGroup);
    auto* middle = new QVBoxLayout;
    middle->addWidget(tol);
    middle->addWidget(give);
    middle->addWidget(expl);
    auto* right = new QVBoxLayout;
    right->addWidget(hullGroup);
    right->addWidget(smd);
    right->addStretch();
    auto* row2 = new QHBoxLayout;
    row2->addWidget(stats);
    row2->addWidget(colour);
    row2->addLayout(middle, 2);
    row2->addLayout(right);
    auto* row3 = new QHBoxLayout;
    row3->addWidget(exp);
    row3->addWidget(col);
    row3->addWidget(war);
    auto* buttons1 = new QHBoxLayout;
    for (auto* b : {cmdFleets, cmdClasses, cmdShips, cmdSysData, cmdVisibleToAllies}) buttons1->addWidget(b);
    buttons1->addStretch();
    buttons1->addWidget(cmdDefault);
    auto* buttons2 = new QHBoxLayout;
    for (auto* b : {cmdNew, cmdUpdate, cmdDelete, cmdPic, cmdFlag, cmdTune, cmdHull}) buttons2->addWidget(b);
    buttons2->addStretch();
    buttons2->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addLayout(row3);
    layout->addLayout(buttons1);
    layout->addLayout(buttons2);

    // Enabled state when the window is created.
    for (QWidget* w : std::initializer_list<QWidget*>{txtName, txtPassword, txtMil, txtDet, txtCha, txtOut, txtLvl,
                                                      txtContacts, txtICN, txtColour, cboHomeSystem, cboGovt,
                                                      cmdWarCheck, cmdColonize})
        w->setEnabled(false);
    setDefaultPictures();

    // Handlers
    connect(cboRace, &QComboBox::activated, this, [this](int) { cboRace_Click(); });
    connect(cboReceiveRace, &QComboBox::activated, this, [this](int) { cboReceiveRace_Click(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdColour, &QPushButton::clicked, this, [this] { cmdColour_Click(); });
    for (QLineEdit* box : {txtRed, txtGreen, txtBlue})
        connect(box, &QLineEdit::textChanged, this, [this, box] { colourChanged(box); });
    for (QLineEdit* box : {txtMil, txtDet, txtCha})
        connect(box, &QLineEdit::textChanged, this, [this] { statisticChanged(); });
    connect(chkWar, &QCheckBox::stateChanged, this, [this] { chkWar_Click(); });
    connect(chkSelectRace, &QCheckBox::stateChanged, this, [this] { chkSelectRace_Click(); });
    connect(cmdDefault, &QPushButton::clicked, this, [this] { cmdDefault_Click(); });
    connect(cmdGiveData, &QPushButton::clicked, this, [this] { cmdGiveData_Click(); });
    connect(cmdSysData, &QPushButton::clicked, this, [this] { cmdSysData_Click(); });
    connect(cmdWarCheck, &QPushButton::clicked, this, [this] { cmdWarCheck_Click(); });
    connect(cmdColonize, &QPushButton::clicked, this, [this] { cmdColonize_Click(); });
    connect(cmdVisibleToAllies, &QPushButton::clicked, this, [this] { cmdVisibleToAllies_Click(); });
    connect(cmdFleets, &QPushButton::clicked, this, [this] { openWindowOf("frmFleets"); });
    connect(cmdShips, &QPushButton::clicked, this, [this] { openWindowOf("frmShip"); });
    connect(cmdClasses, &QPushButton::clicked, this, [this] { openWindowOf("frmClass"); });
    connect(cmdPic, &QPushButton::clicked, this, [this] { chooseMedia(MediaKind::RacePicture); });
    connect(cmdFlag, &QPushButton::clicked, this, [this] { chooseMedia(MediaKind::Flag); });
    connect(cmdHull, &QPushButton::clicked, this, [this] { chooseMedia(MediaKind::Hull); });
    connect(cmdTune, &QPushButton::clicked, this, [this] { chooseMedia(MediaKind::Tune); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmRace::loadWindow() {
    formLoad(this);
    const bool sm = logon().bSM;
    txtMil->setEnabled(sm);
    txtCha->setEnabled(sm);
    txtDet->setEnabled(sm);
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
    for (QWidget* w : std::initializer_list<QWidget*>{cboHomeSystem, cboGovt, cboThemes, txtName, txtPassword,
                                                      txtLvl, txtContacts, txtMil, txtDet, txtCha, txtOut})
        w->setEnabled(false);
}

void frmRace::EnableControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{cboHomeSystem, cboGovt, cboThemes, txtName, txtPassword,
                                                      txtLvl, txtContacts, txtMil, txtDet, txtCha, txtOut})
        w->setEnabled(true);
}

void frmRace::setOpener(QPushButton* b, const char* formName, bool on) {
    // The fleet, unit and class windows come with later parts of the program.
    b->setEnabled(on && windowInstalled(formName));
}

void frmRace::DisableNonNew() {
    cmdDefault->setEnabled(false);
    setOpener(cmdClasses, "frmClass", false);
    setOpener(cmdShips, "frmShip", false);
    setOpener(cmdFleets, "frmFleets", false);
    cmdUpdate->setEnabled(false);
    cmdDelete->setEnabled(false);
}

void frmRace::EnableRaceButtons() {
    cmdDefault->setEnabled(true);
    setOpener(cmdClasses, "frmClass", true);
    setOpener(cmdShips, "frmShip", true);
    setOpener(cmdFleets, "frmFleets", true);
    cmdUpdate->setEnabled(true);
    cmdDelete->setEnabled(true);
}

void frmRace::setRaceActionsEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdPic, cmdFlag, cmdHull, cmdTune, cmdVisibleToAllies,
                                                      cmdGiveData, chkSelectRace})
        w->setEnabled(on);
}

// ---- Lists ----------------------------------------------------------------------------------

void frmRace::PopulateGradeList() { ComboFiller(cboGrade, "CrewGrade", "CrewGrade"); }

void frmRace::PopulateNPRExp() { ComboFiller(cboExp, "NPRExploration", "Description"); }

void frmRace::PopulateMC() {
    ComboFiller(cboMC, "MinContent", "Description", {}, "NPRColonize", 1, false, "NPRColonizeMod");
    if (cboMC->count() > 0) cboMC->setCurrentIndex(0);
}

void frmRace::PopulateThemes() {
    ComboFiller(cboThemes, "Theme", "ThemeName", "ThemeName");
    if (cboThemes->count() > 0) cboThemes->setCurrentIndex(0);
}

void frmRace::PopulateGovtType() { ComboFiller(cboGovt, "GovType", "GovName"); }

void frmRace::PopulateSystemList() {
    {
        QSignalBlocker quiet(cboHomeSystem);
        cboHomeSystem->clear();
    }
    fill(cboHomeSystem, homeSystemItems());
}

void frmRace::PopulateRaceList() {
    {
        QSignalBlocker q1(cboRace), q2(cboReceiveRace);
        cboRace->clear();
        cboReceiveRace->clear();
    }
    auto items = raceListItems();
    fill(cboRace, items);
    fill(cboReceiveRace, items);
    const long def = logon().nDefaultRaceID;
    if (def > 0 && !bRaceReselect_) {
        int i = findData(cboRace, static_cast<int32_t>(def));
        if (i >= 0) selectRaceEntry(i);
    }
}

void frmRace::selectRaceEntry(int index) {
    {
        QSignalBlocker quiet(cboRace);
        cboRace->setCurrentIndex(index);
        if (index < 0) cboRace->setEditText(QString());
    }
    cboRace_Click();
}

// ---- Showing a race -------------------------------------------------------------------------

void frmRace::cboRace_Click() {
    runAction("cboRace", [&] { showRace(); });
}

void frmRace::showRace() {
    if (cboRace->currentIndex() < 0) {
        grantedRaceID_ = 0;
        DisableNonNew();
        DisableControls();
        setWindowTitle("Races - Press New to create a new race");
        return;
    }
    setWindowTitle("Races");
    EnableRaceButtons();
    EnableControls();
    bWarChanged_ = false;
    sRaceTitle_ = s(cboRace->currentText());

    auto race = findRaceByTitle(sRaceTitle_);
    if (!race) {
        dialogs().message(kRaceNotFoundOnShow);
        // The boxes still hold the race shown before; nothing may be saved into this one.
        grantedRaceID_ = 0;
        cmdUpdate->setEnabled(false);
        cmdDelete->setEnabled(false);
        setRaceActionsEnabled(false);
        return;
    }

    auto& l = logon();
    bool granted = false;
    if (race->RaceID == l.nDefaultRaceID || l.bSM || bRaceReselect_) {
        l.bCorrectPassword = true;
        bRaceReselect_ = false;
        granted = true;
    } else {
        try {
            granted = CheckRacePassword(race->RaceID);
        } catch (...) {
            // An error while deciding counts as a refusal, after its error box.
            try {
                rethrowIn("cboRace");
            } catch (const VtError& e) {
                showErrorBox(e);
            }
            granted = false;
        }
    }
    if (!granted) {
        refuseAccess();
        return;
    }

    grantedRaceID_ = race->RaceID;
    const RaceRecord& r = *race;
    txtMil->setText(QString::number(r.Militancy));
    txtDet->setText(QString::number(r.Determination));
    txtCha->setText(QString::number(r.Chauvanism));
    txtOut->setText(QString::number(r.Outlook));
    txtLvl->setText(QString::number(r.TechLevel));
    txtName->setText(q(r.RaceName));
    txtContacts->setText(QString::number(r.Contacts));
    txtPassword->clear();
    txtMaxSystem->setText(QString::number(r.MaxSystem));
    txtMinSystem->setText(QString::number(r.MinSystem));
    txtMapSize->setText(QString::number(r.MapSize));
    chkWar->setChecked(r.AtWar != 0);
    chkRaceText->setChecked(r.InvertText != 0);
    chkSummary->setChecked(r.SystemSummary != 0);
    chkComp->setChecked(r.ChartShow != 0);
    chkSelectRace->setChecked(r.SelectRace != 0);
    showPictures(r.RacePic, r.FlagPic, r.HullPic);
    cmdDefault->setEnabled(true);
    setOpener(cmdShips, "frmShip", true);
    setOpener(cmdClasses, "frmClass", true);
    setOpener(cmdFleets, "frmFleets", true);
    cmdWarCheck->setEnabled(true);
    cmdColonize->setEnabled(true);
    for (int i = 0; i <= 10; ++i) chkHabIndex[i]->setChecked(r.HI[i] != 0);
    txtICN->setText(q(initialContactNumberText(r.ICN, r.Chauvanism)));
    cboHomeSystem->setCurrentIndex(r.SystemID == 0 ? -1 : findData(cboHomeSystem, r.SystemID));
    cboGovt->setCurrentIndex(findData(cboGovt, r.GovTypeID));
    cboThemes->setCurrentIndex(findData(cboThemes, r.ThemeID));
    nShownThemeIndex_ = cboThemes->currentIndex();
    cboGrade->setCurrentIndex(findData(cboGrade, r.BaseGradeID));
    cboExp->setCurrentIndex(findData(cboExp, r.NPRexpID));
    txtRed->setText(QString::number(r.Red));
    txtGreen->setText(QString::number(r.Green));
    txtBlue->setText(QString::number(r.Blue));
    cmdUpdate->setEnabled(true);
    cmdDelete->setEnabled(true);
    setRaceActionsEnabled(true);
}

void frmRace::refuseAccess() {
    grantedRaceID_ = 0;
    for (QLineEdit* e : {txtMil, txtDet, txtCha, txtOut, txtLvl, txtName, txtContacts, txtPassword}) e->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{cmdUpdate, cmdDefault, cmdDelete, cmdShips, cmdClasses,
                                                      cmdFleets, cmdWarCheck, cmdColonize})
        w->setEnabled(false);
    setRaceActionsEnabled(false);
    cboHomeSystem->setCurrentIndex(-1);
    cboGovt->setCurrentIndex(-1);
    cboThemes->setCurrentIndex(cboThemes->count() > 0 ? 0 : -1);
}

void frmRace::setDefaultPictures() {
    imgRacePic->clear();
    imgFlag->setPixmap(defaultFlag());
    imgHull->setPixmap(defaultHull());
}

void frmRace::setPicture(QLabel* img, const QString& file) {
    QPixmap p(file);
    if (p.isNull()) {
        img->clear();
        return;
    }
    img->setPixmap(p.scaled(img->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void frmRace::showPictures(const std::string& racePic, const std::string& flagPic, const std::string& hullPic) {
    const std::string title = s(cboRace->currentText());
    struct Item {
        QLabel* img;
        MediaKind kind;
        const std::string& stored;
        std::string (*missing)(const std::string&, const std::string&);
    };
    const Item items[] = {{imgRacePic, MediaKind::RacePicture, racePic, &missingRacePictureMessage},
                          {imgFlag, MediaKind::Flag, flagPic, &missingFlagMessage},
                          {imgHull, MediaKind::Hull, hullPic, &missingHullMessage}};
    for (const Item& it : items) {
        if (game().bNoFlags && it.kind != MediaKind::Hull) {
            it.img->clear();
            continue;
        }
        if (it.stored.empty()) {
            it.img->clear();
            continue;
        }
        auto file = findMediaFile(it.kind, it.stored);
        if (!file) {
            it.img->clear();
            dialogs().message(it.missing(title, it.stored));
            continue;
        }
        setPicture(it.img, q(file->string()));
    }
}

// ---- New, Save, Delete ----------------------------------------------------------------------

void frmRace::cmdNew_Click() {
    runAction("cmdNew", [&] {
        EnableControls();
        NewRaceInput in;
        in.homeSystem = selectedEntry(cboHomeSystem);
        in.themeEntries = cboThemes->count();
        in.useThemes = game().bUseThemes;
        NewRaceResult r = createRace(in);
        if (!r.homeSystemKept) cboHomeSystem->setCurrentIndex(-1);
        if (int i = findData(cboThemes, r.ThemeID); i >= 0) cboThemes->setCurrentIndex(i);
        if (r.GovTypeID) cboGovt->setCurrentIndex(findData(cboGovt, *r.GovTypeID));
        if (r.systemGenerated) {
            PopulateSystemList();
            cboHomeSystem->setCurrentIndex(findData(cboHomeSystem, r.SystemID));
        }

        bRaceReselect_ = true;
        sRaceTitle_ = kRaceTitlePlaceholder;
        PopulateRaceList();
        selectRaceEntry(cboRace->count() - 1);
        for (QWidget* w : std::initializer_list<QWidget*>{cmdNew, cmdClose, cmdDefault, cmdShips, cmdFleets,
                                                          cmdClasses, cmdWarCheck, cmdColonize})
            w->setEnabled(false);
        cboRace->setFocus();
    });
}

void frmRace::cmdUpdate_Click() {
    const bool warChangedBefore = bWarChanged_;
    const bool ok = runAction("cmdUpdate", [&] {
        RaceEdits e;
        e.title = s(cboRace->currentText());
        e.name = s(txtName->text());
        e.techLevel = s(txtLvl->text());
        e.contacts = s(txtContacts->text());
        e.password = s(txtPassword->text());
        e.militancy = s(txtMil->text());
        e.chauvinism = s(txtCha->text());
        e.determination = s(txtDet->text());
        e.outlook = s(txtOut->text());
        if (cboGrade->currentIndex() >= 0) e.baseGradeID = selectedItemData(cboGrade);
        e.atWar = chkWar->isChecked();
        e.invertText = chkRaceText->isChecked();
        e.systemSummary = chkSummary->isChecked();
        e.chartShow = chkComp->isChecked();
        e.maxSystem = s(txtMaxSystem->text());
        e.minSystem = s(txtMinSystem->text());
        e.mapSize = s(txtMapSize->text());
        for (int i = 0; i <= 10; ++i) e.hi[i] = chkHabIndex[i]->isChecked();
        e.govTypeID = selectedItemData(cboGovt);
        e.themeID = selectedItemData(cboThemes);
        e.themeIndex = cboThemes->currentIndex();
        e.red = s(txtRed->text());
        e.green = s(txtGreen->text());
        e.blue = s(txtBlue->text());
        e.nprExpID = selectedItemData(cboExp);
        e.homeSystem = selectedEntry(cboHomeSystem);

        SaveResult r = saveRace(sRaceTitle_, e, nShownThemeIndex_, bWarChanged_, grantedRaceID_);
        if (r.outcome == SaveResult::Outcome::Refused) {
            switch (r.focus) {
                case RaceFocus::Title: cboRace->setFocus(); break;
                case RaceFocus::Name: txtName->setFocus(); break;
                case RaceFocus::TechLevel: txtLvl->setFocus(); break;
                case RaceFocus::GovType: cboGovt->setFocus(); break;
                case RaceFocus::None: break;
            }
            return;
        }
        if (r.outcome == SaveResult::Outcome::Saved) {
            sRaceTitle_ = r.savedTitle;
            bRaceReselect_ = true;
            PopulateRaceList();
            const QString title = q(sRaceTitle_);
            for (int i = 0; i < cboRace->count(); ++i) {
                if (cboRace->itemText(i) == title) {
                    selectRaceEntry(i);
                    break;
                }
            }
        }
        for (QWidget* w : std::initializer_list<QWidget*>{cmdNew, cmdClose, cmdDefault})
            w->setEnabled(true);
        setOpener(cmdShips, "frmShip", true);
        setOpener(cmdFleets, "frmFleets", true);
        setOpener(cmdClasses, "frmClass", true);
        bRaceReselect_ = false;
    });
    if (!ok) bWarChanged_ = warChangedBefore;  // nothing was written, the mark stands
}

void frmRace::cmdDelete_Click() {
    runAction("cmdDelete", [&] {
        // The refill comes before the default race is cleared: its pre-selection may show the
        // default race, whose pictures, colour and tolerances then stay on show.
        DeleteOutcome r = deleteRace(sRaceTitle_, grantedRaceID_, [this] { PopulateRaceList(); });
        if (r == DeleteOutcome::Declined || r == DeleteOutcome::Refused) return;
        if (r == DeleteOutcome::Deleted) {
            for (QComboBox* c : {cboRace, cboGovt, cboThemes, cboHomeSystem, cboExp}) {
                QSignalBlocker quiet(c);
                c->setCurrentIndex(-1);
            }
            cboRace->setEditText(QString());
            for (QLineEdit* e : {txtMil, txtDet, txtCha, txtOut, txtLvl, txtName, txtPassword, txtICN, txtContacts})
                e->clear();
        }
        cmdNew->setEnabled(true);
        cmdClose->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{cmdDelete, cmdUpdate, cmdWarCheck, cmdColonize})
            w->setEnabled(false);
        bRaceReselect_ = false;
        selectRaceEntry(-1);
    });
}

// ---- Editing aids ---------------------------------------------------------------------------

void frmRace::cmdColour_Click() {
    runAction("cmdColour", [&] {
        txtRed->setText(QString::number(RollDice(256) - 1));
        txtBlue->setText(QString::number(RollDice(256) - 1));
        txtGreen->setText(QString::number(RollDice(256) - 1));
    });
}

void frmRace::colourChanged(QLineEdit* box) {
    if (auto fixed = colourBoxCorrection(s(box->text()))) {
        box->setText(q(*fixed));  // runs this rule again, now in range
        return;
    }
    QColor c(colourComponent(s(txtRed->text())), colourComponent(s(txtGreen->text())),
             colourComponent(s(txtBlue->text())));
    QPalette p = txtColour->palette();
    p.setColor(QPalette::Base, c);
    txtColour->setPalette(p);
}

void frmRace::statisticChanged() {
    txtOut->setText(q(outlookText(s(txtMil->text()), s(txtDet->text()), s(txtCha->text()))));
}

void frmRace::txtMinSystem_LostFocus() {
    auto b = afterMinimumLeft({s(txtMinSystem->text()), s(txtMaxSystem->text())});
    if (q(b.minimum) != txtMinSystem->text()) txtMinSystem->setText(q(b.minimum));
    if (q(b.maximum) != txtMaxSystem->text()) txtMaxSystem->setText(q(b.maximum));
}

void frmRace::txtMaxSystem_LostFocus() {
    auto b = afterMaximumLeft({s(txtMinSystem->text()), s(txtMaxSystem->text())}, game().nNumberOfSystems);
    if (q(b.minimum) != txtMinSystem->text()) txtMinSystem->setText(q(b.minimum));
    if (q(b.maximum) != txtMaxSystem->text()) txtMaxSystem->setText(q(b.maximum));
}

void frmRace::chkWar_Click() { bWarChanged_ = true; }

// ---- Default, Select Race box, survey transfer, Space Master checks -------------------------

void frmRace::chkSelectRace_Click() {
    const int32_t raceID = cboRace->currentIndex() >= 0 ? selectedItemData(cboRace) : 0;
    if (raceID == 0) return;  // no race shown: nothing to write to
    const bool ticked = chkSelectRace->isChecked();
    runAction("chkSelectRace", [&] { SetSelectRace(raceID, ticked, grantedRaceID_); });
}

void frmRace::cmdDefault_Click() {
    runAction("cmdDefault", [&] {
        MakeDefaultRace(selectedItemData(cboRace), s(cboRace->currentText()), grantedRaceID_);
    });
}

void frmRace::cboReceiveRace_Click() {
    runAction("cboReceiveRace_Click", [&] {
        chkImpulseData->setChecked(HasSurveyTransfer(selectedItemData(cboRace), selectedItemData(cboReceiveRace)));
    });
}

void frmRace::cmdGiveData_Click() {
    runAction("cmdGiveData_Click", [&] {
        GiveDataResult r = GiveSurveyData(selectedItemData(cboRace), s(cboRace->currentText()),
                                          selectedItemData(cboReceiveRace), s(cboReceiveRace->currentText()),
                                          chkImpulseData->isChecked(), grantedRaceID_);
        if (r.focus == SurveyFocus::ReceiveRace) cboReceiveRace->setFocus();
        if (r.focus == SurveyFocus::GiveRace) cboRace->setFocus();
    });
}

void frmRace::cmdSysData_Click() {
    runAction("cmdSysData", [&] { GiveAllSystemData(selectedItemData(cboRace)); });
}

void frmRace::cmdWarCheck_Click() {
    runAction("cmdWarCheck_Click", [&] {
        WarCheckResult r = WarCheck(s(txtLvl->text()), s(txtCha->text()), s(txtMil->text()), s(txtOTL->text()));
        if (r.setOffendingToZero) txtOTL->setText("0");
        if (r.focusOffending) txtOTL->setFocus();
    });
}

void frmRace::cmdColonize_Click() {
    runAction("cmdColonize", [&] {
        if (cboMC->currentIndex() < 0) {
            dialogs().message("Please select the mineral content of the planet");
            return;
        }
        ColonizeCheck(s(txtCha->text()), selectedItemData(cboMC), chkHostile->isChecked(), s(cboRace->currentText()));
    });
}

void frmRace::cmdVisibleToAllies_Click() {
    runAction("cmdVisibleToAllies_Click", [&] {
        const int32_t raceID = selectedItemData(cboRace);
        if (raceID == 0) {
            dialogs().message("Please select a race");
            return;
        }
        SetFleetVisibility(raceID, grantedRaceID_);
    });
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
    runAction(procedure, [&] {
        if (game().bNoFlags && kind == MediaKind::RacePicture) {
            dialogs().message("Racial Pictures are currently disabled. This can be changed on the Game window");
            return;
        }
        if (game().bNoFlags && kind == MediaKind::Flag) {
            dialogs().message("Racial Flags are currently disabled. This can be changed on the Game window");
            return;
        }
        const int32_t raceID = cboRace->currentIndex() >= 0 ? selectedItemData(cboRace) : 0;
        if (raceID == 0) {
            dialogs().message("Please select a race");
            return;
        }
        // Only for a race the user may act for, whatever state the buttons are in.
        if (!ensureRaceAccess(raceID, grantedRaceID_)) return;

        const char* filter = kind == MediaKind::RacePicture ? "Race Pictures (Race***.bmp)"
                             : kind == MediaKind::Flag      ? "Flags (flag***.jpg)"
                             : kind == MediaKind::Hull      ? "Hull Designs (*.gif)"
                                                            : "Theme Tunes (*.mp3)";
        std::filesystem::path start = keep.folder() / mediaFolder(kind);
        auto chosen = dialogs().chooseFile({}, filter, start.string());
        if (!chosen) return;
        storeRaceMedia(raceID, kind, *chosen);
        switch (kind) {
            case MediaKind::RacePicture: setPicture(imgRacePic, q(*chosen)); break;
            case MediaKind::Flag: setPicture(imgFlag, q(*chosen)); break;
            case MediaKind::Hull: setPicture(imgHull, q(*chosen)); break;
            case MediaKind::Tune:
                if (!switches().bMusicOn) {
                    setSwitchOn(SwitchKind::MusicOn);
                    syncSwitchTicks();
                }
                if (MusicPlayer* player = musicPlayer()) player->play(*chosen);
                break;
        }
    });
}

// ---- Keys, focus, closing -------------------------------------------------------------------

bool frmRace::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        if (watched == txtMinSystem) txtMinSystem_LostFocus();
        if (watched == txtMaxSystem) txtMaxSystem_LostFocus();
    }
    // An apostrophe cannot be typed anywhere in the window.
    if (e->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->text() == "'") return true;
    }
    return QWidget::eventFilter(watched, e);
}

void frmRace::closeEvent(QCloseEvent* e) {
    formUnload(this);
    QWidget::closeEvent(e);
}

void installRaceWindow() {
    installWindow("frmRace", [] { return static_cast<QWidget*>(new frmRace); });
}

}  // namespace vt::ui
