// The game window: listing and showing games (which loads their settings), New in two presses,
// Save under the Space Master password, Delete, Select and the window's keys.
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMultiHash>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <limits>

#include "core/context.h"
#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "core/session.h"
#include "games/games.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/confirm.h"
#include "core/ui/windowprep.h"
#include "games/ui/frmGame.h"
#include "core/windows.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

using ui::frmGame;

class GameWindowTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
    }
    void TearDown() override {
        resetServices();
        resetStateForStartUp();
        DbTest::TearDown();
    }

    // A game as the window would have made it; `more` overrides columns.
    long addGame(const std::string& name, const std::string& smPassword = "sm",
                 const std::vector<std::pair<std::string, Variant>>& more = {}) {
        std::vector<std::pair<std::string, Variant>> cols{
            {"GameName", Variant(name)}, {"SMPassword", Variant(HashPassword(smPassword))},
            {"NumberOfSystems", Variant(1000)}, {"HighestPlayerTechLevel", Variant(1)},
            {"HighGrowth", Variant(1.042)}, {"MediumGrowth", Variant(1.023)},
            {"LowGrowth", Variant(1.012)}, {"GrowthFreq", Variant(1)}};
        for (const auto& [c, v] : more) {
            auto it = std::find_if(cols.begin(), cols.end(), [&](const auto& p) { return p.first == c; });
            if (it != cols.end())
                it->second = v;
            else
                cols.emplace_back(c, v);
        }
        return static_cast<long>(insert("Game", cols));
    }
    long long games() { return db().scalar("select count(*) from Game").toLongLong(); }
    Variant col(long id, const std::string& column) {
        return db().scalar("select " + column + " from Game where GameID = ?", {Variant(id)});
    }
    // Every stored value of a game, to show that nothing was written.
    std::vector<Variant> row(long id) {
        auto rs = db().openRecordset("select * from Game where GameID = ?", {Variant(id)}, RecordsetType::Snapshot);
        std::vector<Variant> out;
        for (int i = 0; i < rs.fieldCount(); ++i) out.push_back(rs.field(i));
        return out;
    }

    static QString caption(frmGame& f, const char* name) { return child<QPushButton>(f, name)->text(); }
    static void setName(frmGame& f, const QString& n) { child<QComboBox>(f, "cboGame")->setEditText(n); }
    static void pick(frmGame& f, const QString& name) {
        auto* c = child<QComboBox>(f, "cboGame");
        c->setCurrentIndex(c->findText(name));
    }
    static bool enabled(frmGame& f, const char* name) { return child<QWidget>(f, name)->isEnabled(); }
    long newestGame() { return static_cast<long>(db().scalar("select max(GameID) from Game").toLong()); }
};

TEST_F(GameWindowTest, EmptyDatabaseOffersOnlyNew) {
    frmGame f;
    EXPECT_EQ(f.windowTitle(), "Game Details");
    EXPECT_TRUE(items(child<QComboBox>(f, "cboGame")).isEmpty());
    for (const char* b : {"cmdUpdate", "cmdClose", "cmdDeleteGame"}) {
        EXPECT_FALSE(enabled(f, b)) << b;
        EXPECT_EQ(child<QWidget>(f, b)->toolTip(), "There is no game yet: press New to make one.") << b;
    }
    EXPECT_TRUE(enabled(f, "cmdNew"));
    EXPECT_FALSE(game().nGameID);
    EXPECT_TRUE(game().bOrbitalMotion);
    // Before any game is shown: these boxes are ticked, the basic boxes and growth-off disabled.
    for (const char* c : {"chkKZR", "chkMSCanRefit", "chkXSGrowth", "chkGrade", "chkThemes", "chkOrb", "chkPos"})
        EXPECT_TRUE(child<QCheckBox>(f, c)->isChecked()) << c;
    for (const char* c : {"chkPD", "chkTracking", "chkSupply", "chkDefault", "chkFlags"})
        EXPECT_FALSE(child<QCheckBox>(f, c)->isChecked()) << c;
    for (const char* c : {"txtNumSystems", "txtHTL", "txtChance", "txtSpread", "txtPassword", "txtConfirm",
                          "txtHGR", "txtMGR", "txtLGR", "txtGF", "chkGrowthOff"})
        EXPECT_FALSE(enabled(f, c)) << c;

    // New then Cancel with no game leaves the empty window.
    click(f, "cmdNew");
    EXPECT_TRUE(enabled(f, "txtHGR"));
    EXPECT_EQ(child<QLineEdit>(f, "txtHGR")->text(), "4.2");
    click(f, "cmdUpdate");
    EXPECT_EQ(caption(f, "cmdNew"), "&New");
    EXPECT_EQ(caption(f, "cmdUpdate"), "&Save");
    EXPECT_EQ(f.windowTitle(), "Press New to create game");
    for (const char* b : {"cmdUpdate", "cmdClose", "cmdDeleteGame"}) EXPECT_FALSE(enabled(f, b)) << b;
    EXPECT_TRUE(child<QLineEdit>(f, "txtNumSystems")->text().isEmpty());
    EXPECT_FALSE(enabled(f, "txtHGR"));
    EXPECT_TRUE(child<QLineEdit>(f, "txtHGR")->text().isEmpty());
    EXPECT_EQ(games(), 0);
}

// New's entry mode turns the buttons into "&Save" and "C&ancel": the tick box that held A moves to
// another letter, every shown letter is one control's, and Alt+A cancels.
TEST_F(GameWindowTest, EntryModeLettersAreUniqueAndAltACancels) {
    addGame("Alpha");
    frmGame f;
    f.show();
    ui::prepareWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    click(f, "cmdNew");
    ASSERT_EQ(caption(f, "cmdUpdate"), "C&ancel");
    auto* growth = child<QCheckBox>(f, "chkPU");  // "Fractional PU Growth Off"
    for (int i = 0; i < 5 && ui::mnemonicOf(growth->text()) == 'A'; ++i) {
        f.repaint();
        QApplication::processEvents();
    }
    QMultiHash<QChar, QString> shown;
    for (auto* b : f.findChildren<QAbstractButton*>())
        if (b->isVisibleTo(&f) && !ui::mnemonicOf(b->text()).isNull()) shown.insert(ui::mnemonicOf(b->text()), b->text());
    for (auto* l : f.findChildren<QLabel*>())
        if (l->buddy() && l->isVisibleTo(&f) && !ui::mnemonicOf(l->text()).isNull()) shown.insert(ui::mnemonicOf(l->text()), l->text());
    for (const QChar c : shown.uniqueKeys())
        EXPECT_EQ(shown.count(c), 1) << QString(c).toStdString() << ": " << shown.values(c).join(", ").toStdString();
    EXPECT_EQ(shown.values('A'), QStringList{"C&ancel"});
    EXPECT_NE(ui::mnemonicOf(growth->text()), QChar());

    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QKeyEvent altA(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, "a");
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &f, &altA);
    // The letter presses its button as a click shown for a moment: waited for, with a limit only
    // a hang reaches.
    EXPECT_TRUE(QTest::qWaitFor([&] { return caption(f, "cmdUpdate") == "&Save"; }, 20000));
    EXPECT_EQ(caption(f, "cmdNew"), "&New");
}

// Game Info with no game database open (a damaged one refused at start) says what is wrong and
// what to do, and opens no window that could only fail.
TEST_F(GameWindowTest, GameInfoWithNoDatabaseOpenSaysSoAndOpensNothing) {
    const auto held = ctx().game;
    ctx().game.reset();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    ui::execGameWindow();
    QApplication::processEvents();
    ctx().game = held;
    EXPECT_FALSE(opened);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kNoGameDatabaseForInfo});
}

TEST_F(GameWindowTest, NewGameStoresProposedDefaultsAndBecomesCurrent) {
    long raceID = static_cast<long>(insert("Race", {{"RaceTitle", Variant("Zorn")}}));
    setLoggedOnRace(RaceId(raceID));
    setLoggedOnRaceTitle("Zorn");
    habitability().RaceHI[0] = 1;
    habitability().nHIMode = 0;
    setSpaceMasterMode(true);
    frmGame f;

    click(f, "cmdNew");
    EXPECT_EQ(caption(f, "cmdNew"), "&Save");
    EXPECT_EQ(caption(f, "cmdUpdate"), "C&ancel");
    EXPECT_TRUE(enabled(f, "cmdUpdate"));
    EXPECT_FALSE(enabled(f, "cmdClose"));
    EXPECT_FALSE(enabled(f, "cmdDeleteGame"));
    EXPECT_EQ(child<QWidget>(f, "cmdClose")->toolTip(), "Save the new game first, or cancel it.");
    // Enter saves the new game (the greyed Select is no longer the default).
    EXPECT_TRUE(child<QPushButton>(f, "cmdNew")->isDefault());
    EXPECT_FALSE(child<QPushButton>(f, "cmdClose")->isDefault());
    EXPECT_EQ(child<QComboBox>(f, "cboGame")->currentText(), "Enter Game Name");
    EXPECT_EQ(child<QLineEdit>(f, "txtNumSystems")->text(), "1000");
    EXPECT_EQ(child<QLineEdit>(f, "txtHTL")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(f, "txtHGR")->text(), "4.2");
    EXPECT_EQ(child<QLineEdit>(f, "txtMGR")->text(), "2.3");
    EXPECT_EQ(child<QLineEdit>(f, "txtLGR")->text(), "1.2");
    EXPECT_EQ(child<QLineEdit>(f, "txtGF")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(f, "txtChance")->text(), "0");
    EXPECT_TRUE(enabled(f, "txtNumSystems"));

    setName(f, "Rim Wars");
    child<QCheckBox>(f, "chkTracking")->setChecked(true);
    child<QLineEdit>(f, "txtPop")->setText("14");
    click(f, "cmdNew");

    ASSERT_EQ(games(), 1);
    long id = newestGame();
    EXPECT_EQ(col(id, "GameName").toText(), "Rim Wars");
    EXPECT_EQ(col(id, "NumberOfSystems").toLong(), 1000);
    EXPECT_EQ(col(id, "HighestPlayerTechLevel").toLong(), 1);
    EXPECT_EQ(col(id, "LocalSystemChance").toLong(), 0);
    EXPECT_EQ(col(id, "LocalSystemSpread").toLong(), 0);
    EXPECT_FLOAT_EQ(col(id, "HighGrowth").toSingle(), 1.042f);
    EXPECT_FLOAT_EQ(col(id, "MediumGrowth").toSingle(), 1.023f);
    EXPECT_FLOAT_EQ(col(id, "LowGrowth").toSingle(), 1.012f);
    EXPECT_EQ(col(id, "GrowthFreq").toLong(), 1);
    EXPECT_EQ(col(id, "ReplenishPopSize").toLong(), 14);
    EXPECT_EQ(col(id, "GameTurn").toLong(), 0);
    EXPECT_EQ(col(id, "GameImpulse").toLong(), 1);
    // Two empty password boxes: the empty password, which an empty entry matches.
    EXPECT_TRUE(VerifyPassword("", col(id, "SMPassword").toTextOr("")));
    for (const char* on : {"KZR", "MSCanRefit", "KeepExcessGrowth", "UseGrade", "UseThemes", "OrbitalMotion",
                           "RememberPosition", "MissileTracking"})
        EXPECT_TRUE(col(id, on).toBool()) << on;
    for (const char* off : {"PlayerUpdate", "GrowthOff", "FractionalPUOff", "NoThemeNexi", "SupplyRulesActive",
                            "SYSupplyRulesActive", "NoFlags", "PreKZR", "PDMod"})
        EXPECT_FALSE(col(id, off).toBool()) << off;

    // The new game is current; nobody is logged on any more, Space Master mode unchanged.
    EXPECT_EQ(game().nGameID, GameId(id));
    EXPECT_FLOAT_EQ(game().nHighGrowth, 1.042f);
    EXPECT_EQ(game().nNumberOfSystems, 1000);
    EXPECT_EQ(game().nReplenishPopSize, 14);
    EXPECT_TRUE(game().bKZR);
    EXPECT_FALSE(game().bPDMod);
    EXPECT_EQ(loggedOnRace(), RaceId());
    EXPECT_TRUE(loggedOnRaceTitle().empty());
    EXPECT_EQ(habitability().nHIMode, 3);
    EXPECT_EQ(habitability().RaceHI[0], 0);
    EXPECT_TRUE(spaceMasterMode());
    EXPECT_EQ(db().scalar("select DefaultGameID from App").toLong(), 0);  // box unticked: unchanged

    EXPECT_EQ(caption(f, "cmdNew"), "&New");
    EXPECT_EQ(caption(f, "cmdUpdate"), "&Save");
    EXPECT_TRUE(enabled(f, "cmdClose"));
    EXPECT_TRUE(child<QPushButton>(f, "cmdClose")->isDefault());  // Enter selects the new game
    EXPECT_EQ(items(child<QComboBox>(f, "cboGame")), (QStringList{"Rim Wars"}));
    EXPECT_EQ(child<QComboBox>(f, "cboGame")->currentText(), "Rim Wars");
    // The boxes show the game as stored, and the foot says what was made.
    EXPECT_EQ(child<QLineEdit>(f, "txtPop")->text(), "14");
    EXPECT_EQ(child<QLineEdit>(f, "txtChance")->text(), "0");
    EXPECT_EQ(child<QLineEdit>(f, "txtSpread")->text(), "0");
    EXPECT_EQ(ui::storedConfirmation(&f), "Created game Rim Wars");

    // The next New keeps the ticks shown, as the user leaves or changes them.
    click(f, "cmdNew");
    EXPECT_EQ(f.windowTitle(), "Press New to create game");
    EXPECT_TRUE(child<QCheckBox>(f, "chkTracking")->isChecked());
    child<QCheckBox>(f, "chkKZR")->setChecked(false);
    child<QCheckBox>(f, "chkDefault")->setChecked(true);
    setName(f, "Second Front");
    click(f, "cmdNew");
    long second = newestGame();
    EXPECT_FALSE(col(second, "KZR").toBool());
    EXPECT_TRUE(col(second, "MissileTracking").toBool());
    EXPECT_EQ(db().scalar("select DefaultGameID from App").toLong(), second);
    EXPECT_EQ(items(child<QComboBox>(f, "cboGame")), (QStringList{"Second Front", "Rim Wars"}));
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(GameWindowTest, NewGameBoxesAreReadAsTheirRulesSay) {
    struct Case {
        const char *hgr, *gf, *chance, *pop;
        bool tracking;
        float high;
        long freq, chanceStored, popStored;
    };
    const Case cases[] = {
        {"0", "2", "0", "500", false, 1.0f, 2, 0, 0},          // unticked: no pop size
        {" 4.2 ", "1", " 30 ", "12", true, 1.042f, 1, 30, 12},  // blanks at the ends
        {"-0.5", "32767", "100", "7", true, 0.995f, 32767, 100, 7},
    };
    int n = 0;
    for (const auto& c : cases) {
        frmGame f;
        click(f, "cmdNew");
        setName(f, QString("Case %1").arg(++n));
        child<QLineEdit>(f, "txtHGR")->setText(c.hgr);
        child<QLineEdit>(f, "txtGF")->setText(c.gf);
        child<QLineEdit>(f, "txtChance")->setText(c.chance);
        child<QLineEdit>(f, "txtPop")->setText(c.pop);
        child<QCheckBox>(f, "chkTracking")->setChecked(c.tracking);
        click(f, "cmdNew");
        ASSERT_TRUE(dlg.shown.empty()) << dlg.shown.front().text;
        long id = newestGame();
        EXPECT_FLOAT_EQ(col(id, "HighGrowth").toSingle(), c.high) << n;
        EXPECT_EQ(col(id, "GrowthFreq").toLong(), c.freq) << n;
        EXPECT_EQ(col(id, "LocalSystemChance").toLong(), c.chanceStored) << n;
        EXPECT_EQ(col(id, "ReplenishPopSize").toLong(), c.popStored) << n;
        EXPECT_EQ(game().nReplenishPopSize, c.popStored) << n;
    }

    // A game whose players are all below industrial tech keeps its negative highest level.
    frmGame f;
    click(f, "cmdNew");
    setName(f, "Stone Age");
    child<QLineEdit>(f, "txtHTL")->setText("-1");
    click(f, "cmdNew");
    ASSERT_TRUE(dlg.shown.empty()) << dlg.shown.front().text;
    EXPECT_EQ(col(newestGame(), "HighestPlayerTechLevel").toLong(), -1);
    EXPECT_EQ(game().nHighestPlayerTechLevel, -1);
}

TEST_F(GameWindowTest, NewGameRefusalsWriteNothingAndStayInEntryMode) {
    addGame("Rim Wars");
    struct Case {
        const char* what;
        QString name;
        const char *password, *confirm, *box, *text;
        std::string message;
    };
    const Case cases[] = {
        {"no name", "", "", "", nullptr, nullptr, kUniqueGameName},
        {"prompt left", "Enter Game Name", "", "", nullptr, nullptr, kUniqueGameName},
        {"other case", "RIM wars", "", "", nullptr, nullptr, kUniqueGameName},
        {"confirm differs", "New One", "abc", "ABC", nullptr, nullptr, kPasswordsDiffer},
        {"growth no number", "New One", "", "", "txtMGR", "fast", "Medium Growth Rate must be a number from -100 to 3.4e+40"
         ": below -100 a population would grow to less than nothing, above the factor outgrows its stored figure"},
        {"growth with a sign after", "New One", "", "", "txtHGR", "4.2 %", "High Growth Rate must be a number from -100 to 3.4e+40"
         ": below -100 a population would grow to less than nothing, above the factor outgrows its stored figure"},
        {"frequency trailing letters", "New One", "", "", "txtGF", "12abc", "Growth Frequency must be a whole number from -32768 to 32767"},
        {"frequency two numbers", "New One", "", "", "txtGF", "1 2", "Growth Frequency must be a whole number from -32768 to 32767"},
        {"chance empty", "New One", "", "", "txtChance", "", "Local System Gen. Chance must be a whole number from 0 to 100"},
        {"systems no number", "New One", "", "", "txtNumSystems", "lots",
         "Maximum Number of Systems must be a whole number from -32768 to 32767"},
        {"systems too many", "New One", "", "", "txtNumSystems", "40000",
         "Maximum Number of Systems must be a whole number from -32768 to 32767"},
        {"tech level empty", "New One", "", "", "txtHTL", "",
         "Highest Player Tech Level must be a whole number from -2 to 32767"},
        {"tech level below pre-industrial", "New One", "", "", "txtHTL", "-3",
         "Highest Player Tech Level must be a whole number from -2 to 32767"},
        {"chance over 100", "New One", "", "", "txtChance", "150",
         "Local System Gen. Chance must be a whole number from 0 to 100"},
        {"frequency beyond 16 bits", "New One", "", "", "txtGF", "-40000", "Growth Frequency must be a whole number from -32768 to 32767"},
        {"spread words", "New One", "", "", "txtSpread", "near", "Local System Gen. Spread must be a whole number from -32768 to 32767"},
    };
    for (const auto& c : cases) {
        dlg.clear();
        frmGame f;
        click(f, "cmdNew");
        setName(f, c.name);
        child<QLineEdit>(f, "txtPassword")->setText(c.password);
        child<QLineEdit>(f, "txtConfirm")->setText(c.confirm);
        if (c.box) child<QLineEdit>(f, c.box)->setText(c.text);
        click(f, "cmdNew");
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(games(), 1) << c.what;
        EXPECT_EQ(caption(f, "cmdNew"), "&Save") << c.what;
        EXPECT_EQ(child<QComboBox>(f, "cboGame")->currentText(), c.name) << c.what;
    }
}

TEST_F(GameWindowTest, LongNameIsAnnouncedAndCut) {
    const QString fifty = QString(50, QChar('a'));
    frmGame f;
    click(f, "cmdNew");
    setName(f, fifty + "b");
    click(f, "cmdNew");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Maximum length of game name is  50 characters"});
    ASSERT_EQ(games(), 1);
    EXPECT_EQ(col(newestGame(), "GameName").toText(), fifty.toStdString());
    EXPECT_EQ(child<QComboBox>(f, "cboGame")->currentText(), fifty);

    // A cut name that another game already has is refused after the announcement.
    dlg.clear();
    click(f, "cmdNew");
    setName(f, fifty.toUpper() + "cc");
    click(f, "cmdNew");
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{kGameNameTooLong, kUniqueGameName}));
    EXPECT_EQ(games(), 1);
}

TEST_F(GameWindowTest, ShowingAGameLoadsItsSettingsAndTheDefaultGameLeadsTheList) {
    long g1 = addGame("First", "sm", {{"HighGrowth", Variant(1.0)}});
    long g2 = addGame("Second", "sm",
                      {{"HighGrowth", Variant(1.042)}, {"NumberOfSystems", Variant(250)}, {"GameTurn", Variant(12)},
                       {"GameImpulse", Variant(7)}, {"LocalSystemChance", Variant(30)}, {"PDMod", Variant(true)},
                       {"GrowthFreq", Variant(3)}, {"ReplenishPopSize", Variant(4000)}});
    addGame("Third");
    db().execute("update App set DefaultGameID = ?", {Variant(g2)});

    frmGame f;
    EXPECT_EQ(items(child<QComboBox>(f, "cboGame")), (QStringList{"Second", "First", "Third"}));
    EXPECT_EQ(game().nGameID, GameId(g2));
    EXPECT_EQ(game().nGameTurn, 12);
    EXPECT_EQ(game().nGameImpulse, 7);
    EXPECT_EQ(game().nNumberOfSystems, 250);
    EXPECT_EQ(game().nLocalSystemChance, 30);
    EXPECT_EQ(game().nGrowthFreq, 3);
    EXPECT_EQ(game().nReplenishPopSize, 4000);
    EXPECT_FLOAT_EQ(game().nHighGrowth, 1.042f);
    EXPECT_TRUE(game().bPDMod);
    EXPECT_TRUE(VerifyPassword("sm", logon().MasterPassword));
    EXPECT_EQ(child<QLineEdit>(f, "txtHGR")->text(), "4.2");
    EXPECT_EQ(child<QLineEdit>(f, "txtNumSystems")->text(), "250");
    EXPECT_TRUE(child<QLineEdit>(f, "txtPassword")->text().isEmpty());
    EXPECT_TRUE(child<QCheckBox>(f, "chkDefault")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(f, "chkPD")->isChecked());
    EXPECT_TRUE(enabled(f, "txtNumSystems"));

    pick(f, "First");
    EXPECT_EQ(game().nGameID, GameId(g1));
    EXPECT_EQ(child<QLineEdit>(f, "txtHGR")->text(), "0.0");
    EXPECT_FALSE(child<QCheckBox>(f, "chkDefault")->isChecked());
    EXPECT_FALSE(game().bPDMod);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(GameWindowTest, OpeningWithACurrentGameShowsItAndADeletedDefaultIsSkipped) {
    addGame("First");
    long g2 = addGame("Second");
    db().execute("update App set DefaultGameID = 999");
    {
        frmGame f;
        EXPECT_EQ(items(child<QComboBox>(f, "cboGame")), (QStringList{"First", "Second"}));
        EXPECT_EQ(child<QComboBox>(f, "cboGame")->currentText(), "First");
    }
    game().nGameID = GameId(g2);
    frmGame f;
    EXPECT_EQ(child<QComboBox>(f, "cboGame")->currentText(), "Second");
    EXPECT_EQ(game().nGameID, GameId(g2));
}

TEST_F(GameWindowTest, EverySwitchComesFromItsOwnColumn) {
    for (const auto& sw : gameSwitches()) {
        long id = addGame(sw.column, "sm", {{sw.column, Variant(true)}});
        game() = GameSettings{};
        frmGame f;
        pick(f, sw.column);
        ASSERT_EQ(game().nGameID, GameId(id));
        for (const auto& other : gameSwitches()) {
            bool expected = std::string(other.column) == sw.column;
            EXPECT_EQ(game().*(other.setting), expected) << sw.column << " / " << other.column;
            EXPECT_EQ(child<QCheckBox>(f, ui::gameSwitchBox(other))->isChecked(), expected) << sw.column << " / " << ui::gameSwitchBox(other);
        }
    }
}

TEST_F(GameWindowTest, AStoredNumberOutOfRangeLoadsNothing) {
    long good = addGame("Good", "sm", {{"NumberOfSystems", Variant(300)}});
    addGame("Huge", "sm", {{"NumberOfSystems", Variant(40000)}});
    frmGame f;
    ASSERT_EQ(game().nGameID, GameId(good));
    pick(f, "Huge");
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].title, "Error in cboGame");
    EXPECT_NE(dlg.shown[0].text.find("Error 6 "), std::string::npos) << dlg.shown[0].text;
    EXPECT_EQ(game().nGameID, GameId(good));
    EXPECT_EQ(game().nNumberOfSystems, 300);
}

TEST_F(GameWindowTest, SaveWithAWrongPasswordWritesNothingAndDropsTheEdits) {
    long id = addGame("Rim Wars", "Secret", {{"NumberOfSystems", Variant(300)}});
    auto before = row(id);
    frmGame f;
    setName(f, "Renamed");
    child<QLineEdit>(f, "txtNumSystems")->setText("900");
    child<QLineEdit>(f, "txtHGR")->setText("9");
    child<QCheckBox>(f, "chkPD")->setChecked(true);

    dlg.passwords = {"secret"};  // letter case counts
    click(f, "cmdUpdate");
    EXPECT_EQ(dlg.shown.front().kind, "password");
    EXPECT_EQ(dlg.shown.front().text, "Please Enter SM Password");
    EXPECT_EQ(dlg.lastMessage(), kSaveNotCleared);
    EXPECT_EQ(row(id), before);
    EXPECT_EQ(child<QComboBox>(f, "cboGame")->currentText(), "Rim Wars");
    EXPECT_EQ(child<QLineEdit>(f, "txtNumSystems")->text(), "300");
    EXPECT_FALSE(child<QCheckBox>(f, "chkPD")->isChecked());
    EXPECT_EQ(game().nNumberOfSystems, 300);
    EXPECT_FALSE(logon().bSMPrompt);
}

TEST_F(GameWindowTest, SaveWritesTheRowUnderItsKeyAndAsksThePasswordEveryTime) {
    long id = addGame("Rim Wars", "Secret");
    addGame("Core Worlds");
    const std::string oldHash = col(id, "SMPassword").toText();
    setSpaceMasterMode(true);  // Space Master mode does not spare the password
    frmGame f;
    ASSERT_EQ(game().nGameID, GameId(id));

    // Refused for its name, then for its confirmation: each press asks again, nothing is written.
    auto before = row(id);
    dlg.passwords = {"Secret"};
    setName(f, "core WORLDS");
    click(f, "cmdUpdate");
    dlg.passwords = {"Secret"};
    setName(f, "Rim Wars");
    child<QLineEdit>(f, "txtPassword")->setText("new");
    click(f, "cmdUpdate");
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{kUniqueGameName, kPasswordsDiffer}));
    int asked = 0;
    for (const auto& s : dlg.shown) asked += s.kind == "password";
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(row(id), before);

    // Empty password boxes keep the stored password; a free new name goes into the same row.
    dlg.clear();
    dlg.passwords = {"Secret"};
    child<QLineEdit>(f, "txtPassword")->clear();
    setName(f, "Rim Wars Two");
    child<QLineEdit>(f, "txtMGR")->setText("5");
    child<QCheckBox>(f, "chkTracking")->setChecked(false);
    child<QLineEdit>(f, "txtPop")->setText("800");
    child<QCheckBox>(f, "chkDefault")->setChecked(true);
    click(f, "cmdUpdate");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{});
    EXPECT_EQ(col(id, "GameName").toText(), "Rim Wars Two");
    EXPECT_EQ(col(id, "SMPassword").toText(), oldHash);
    EXPECT_FLOAT_EQ(col(id, "MediumGrowth").toSingle(), 1.05f);
    EXPECT_EQ(col(id, "ReplenishPopSize").toLong(), 0);
    EXPECT_EQ(db().scalar("select DefaultGameID from App").toLong(), id);
    EXPECT_EQ(games(), 2);
    EXPECT_FLOAT_EQ(game().nMediumGrowth, 1.05f);
    EXPECT_EQ(game().nReplenishPopSize, 0);
    EXPECT_EQ(items(child<QComboBox>(f, "cboGame")), (QStringList{"Rim Wars Two", "Core Worlds"}));
    EXPECT_EQ(child<QComboBox>(f, "cboGame")->currentText(), "Rim Wars Two");
    EXPECT_NE(currentCaption().find("Rim Wars Two"), std::string::npos);
    // The box shows the size the game will use, not the one typed.
    EXPECT_EQ(child<QLineEdit>(f, "txtPop")->text(), "0");
    EXPECT_EQ(ui::storedConfirmation(&f), "Saved game Rim Wars Two");

    // A typed password with its confirmation replaces the stored one; a long name is cut.
    dlg.clear();
    dlg.passwords = {"Secret"};
    child<QLineEdit>(f, "txtPassword")->setText("Fresh");
    child<QLineEdit>(f, "txtConfirm")->setText("Fresh");
    setName(f, QString(51, QChar('x')));
    child<QCheckBox>(f, "chkDefault")->setChecked(false);
    click(f, "cmdUpdate");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kGameNameTooLong});
    EXPECT_EQ(col(id, "GameName").toText(), std::string(50, 'x'));
    EXPECT_TRUE(VerifyPassword("Fresh", col(id, "SMPassword").toText()));
    EXPECT_TRUE(VerifyPassword("Fresh", logon().MasterPassword));
    EXPECT_EQ(db().scalar("select DefaultGameID from App").toLong(), id);  // unticking never clears it
}

TEST_F(GameWindowTest, SaveWithABadNumberWritesNothingAndKeepsTheEdits) {
    long id = addGame("Rim Wars", "Secret");
    auto before = row(id);
    frmGame f;
    dlg.passwords = {"Secret"};
    setName(f, "Renamed");
    child<QLineEdit>(f, "txtLGR")->setText("slow");
    click(f, "cmdUpdate");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Low Growth Rate must be a number from -100 to 3.4e+40"
         ": below -100 a population would grow to less than nothing, above the factor outgrows its stored figure"});
    EXPECT_EQ(row(id), before);
    EXPECT_EQ(child<QComboBox>(f, "cboGame")->currentText(), "Renamed");
    EXPECT_EQ(child<QLineEdit>(f, "txtLGR")->text(), "slow");
}

// A growth rate whose factor the game's largest population could not be grown by in single
// precision is refused naming the rate; 99,999,900 % (a factor of a million) grows a 3200 PU
// world to a figure and is saved, and a rate left as stored is never refused.
TEST_F(GameWindowTest, SaveRefusesAGrowthRateTheLargestPopulationCannotGrowBy) {
    const long id = addGame("Rim Wars", "Secret");
    const long long race = test::build::race(db(), id).title("Terrans").insert();
    db().execute("UPDATE Race SET GovTypeID = (SELECT GovTypeID FROM GovType ORDER BY GrowthMod DESC LIMIT 1) WHERE RaceID = ?", {race});
    const auto sys = test::build::system(db(), id).planet("T", {{"Name", "Terra"}}).insert();
    db().execute("UPDATE Planet SET RaceID = ?, Population = 3200 WHERE PlanetID = ?", {race, sys.planets[0]});
    frmGame f;
    ASSERT_EQ(game().nGameID, GameId(id));
    dlg.passwords = {"Secret"};
    child<QLineEdit>(f, "txtHGR")->setText("99999900");
    click(f, "cmdUpdate");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{});
    EXPECT_FLOAT_EQ(col(id, "HighGrowth").toSingle(), 1e6f);
    const auto before = row(id);
    dlg.clear();
    dlg.passwords = {"Secret"};
    child<QLineEdit>(f, "txtMGR")->setText("3.4e40");
    click(f, "cmdUpdate");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Medium Growth Rate cannot be saved at 3.4e40 %: the month's growth of the "
                                                         "game's largest population would be larger than a figure can hold"});
    EXPECT_EQ(row(id), before);
    // Stored so by an older copy, a rate is kept while another box changes.
    db().execute("UPDATE Game SET MediumGrowth = 3.4e38 WHERE GameID = ?", {id});
    frmGame again;
    dlg.clear();
    dlg.passwords = {"Secret"};
    child<QLineEdit>(again, "txtNumSystems")->setText("900");
    click(again, "cmdUpdate");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{});
    EXPECT_EQ(col(id, "NumberOfSystems").toLong(), 900);
}

TEST_F(GameWindowTest, SelectingAnotherGameClearsTheDefaultRaceAndSpaceMasterMode) {
    long a = addGame("Alpha");
    addGame("Beta");
    long race = static_cast<long>(insert("Race", {{"GameID", Variant(a)}, {"RaceTitle", Variant("Zorn")}}));
    struct Case {
        const char* picked;
        bool byCloseBox;
        bool cleared;
    };
    for (const Case& c : {Case{"Alpha", false, false}, Case{"Beta", false, true}, Case{"Beta", true, true}}) {
        game().nGameID = GameId(a);
        setLoggedOnRace(RaceId(race));
        setLoggedOnRaceTitle("Zorn");
        setSpaceMasterMode(true);
        frmGame f;
        pick(f, c.picked);
        if (c.byCloseBox)
            f.reject();
        else
            click(f, "cmdClose");
        EXPECT_EQ(loggedOnRace(), RaceId(c.cleared ? 0 : race)) << c.picked << c.byCloseBox;
        EXPECT_EQ(spaceMasterMode(), !c.cleared) << c.picked << c.byCloseBox;
        EXPECT_NE(currentCaption().find(c.picked), std::string::npos) << currentCaption();
    }
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(GameWindowTest, SelectOffersTheRaceWizardOnlyForTheGameCreatedInTheVisit) {
    addGame("Alpha");
    int opened = 0;
    {
        // Without the wizard nothing is offered.
        frmGame f;
        click(f, "cmdNew");
        setName(f, "Fresh One");
        click(f, "cmdNew");
        click(f, "cmdClose");
        EXPECT_TRUE(dlg.shown.empty());
    }
    services().windows["frmRaceCreation"] = [&](const OpenArgs&) -> QWidget* {
        ++opened;
        return nullptr;
    };
    {
        frmGame f;
        click(f, "cmdNew");
        setName(f, "Fresh Two");
        click(f, "cmdNew");
        pick(f, "Alpha");
        pick(f, "Fresh Two");
        dlg.answers = {Answer::Yes};
        click(f, "cmdClose");
        ASSERT_EQ(dlg.shown.size(), 1u);
        EXPECT_EQ(dlg.shown[0].kind, "yesNo");
        EXPECT_EQ(dlg.shown[0].text, kRaceWizardOffer);
        EXPECT_EQ(opened, 1);
    }
    dlg.clear();
    {
        frmGame f;
        click(f, "cmdNew");
        setName(f, "Fresh Three");
        click(f, "cmdNew");
        pick(f, "Alpha");
        click(f, "cmdClose");
        EXPECT_TRUE(dlg.shown.empty());
    }
    EXPECT_EQ(opened, 1);
}

TEST_F(GameWindowTest, DeleteRemovesTheGameWithEverythingInIt) {
    long a = addGame("Alpha", "Secret");
    insert("Race", {{"GameID", Variant(a)}, {"RaceTitle", Variant("Zorn")}});
    db().execute("update App set DefaultGameID = ?", {Variant(a)});
    game().nGameID = GameId(a);
    setSpaceMasterMode(true);
    frmGame f;

    // Space Master mode and the game current at opening: no password, only the confirmation.
    dlg.answers = {Answer::No};
    click(f, "cmdDeleteGame");
    EXPECT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].text, kConfirmDeleteGame);
    EXPECT_EQ(games(), 1);

    dlg.clear();
    dlg.answers = {Answer::Yes};
    click(f, "cmdDeleteGame");
    EXPECT_EQ(games(), 0);
    // No row is left naming the game: its races go, the default game is none.
    EXPECT_EQ(db().scalar("select count(*) from Race where GameID = ?", {Variant(a)}).toLong(), 0);
    EXPECT_EQ(db().scalar("select DefaultGameID from App").toLong(), 0);
    EXPECT_TRUE(items(child<QComboBox>(f, "cboGame")).isEmpty());
    EXPECT_EQ(f.windowTitle(), "Press New to create game");
    for (const char* b : {"cmdUpdate", "cmdClose", "cmdDeleteGame"}) EXPECT_FALSE(enabled(f, b)) << b;
    for (const char* c : {"txtNumSystems", "txtHTL", "txtChance", "txtSpread", "txtPassword", "txtConfirm"}) {
        EXPECT_FALSE(enabled(f, c)) << c;
        EXPECT_TRUE(child<QLineEdit>(f, c)->text().isEmpty()) << c;
    }
    EXPECT_EQ(game().nGameID, GameId(a));  // until the window closes

    // Closing with the current game deleted leaves no game current.
    f.reject();
    EXPECT_FALSE(game().nGameID);
    EXPECT_TRUE(dlg.messages().empty());
}

// A game another copy of the program deleted meanwhile is neither saved again nor deleted twice:
// both are refused, writing nothing; another game of the file than the one in hand is saved.
TEST_F(GameWindowTest, SaveAndDeleteOfAGameGoneMeanwhileAreRefused) {
    const long kept = addGame("Alpha", "Secret");
    const long gone = addGame("Beta", "Other");
    game().nGameID = GameId(kept);
    db().execute("delete from Game where GameID = ?", {Variant(gone)});
    GameForm f;
    proposeNewGame(f);
    f.name = "Beta again";
    SaveGame save{test::spaceMaster(), GameId(gone), readGameBoxes(f).figures, f};
    EXPECT_EQ(run(save).refusal, "The game is gone");
    DeleteGame del{test::spaceMaster(), GameId(gone)};
    EXPECT_EQ(run(del).refusal, "The game is gone");
    EXPECT_EQ(games(), 1);
    EXPECT_EQ(col(kept, "GameName").toText(), "Alpha");
    const long other = addGame("Gamma", "Third");
    f.name = "Gamma renamed";
    SaveGame again{test::spaceMaster(), GameId(other), readGameBoxes(f).figures, f};
    const CommandResult r = run(again);
    EXPECT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(col(other, "GameName").toText(), "Gamma renamed");
}

// Save holds each figure it is handed to its box's range, whoever built it: a rate of 1e308, a
// count beyond 16 bits, NaN refuse it with the box's range, writing nothing.
TEST_F(GameWindowTest, SaveRefusesWhatTheBoxesCannotStoreWhoeverBuiltIt) {
    const long kept = addGame("Alpha", "Secret");
    game().nGameID = GameId(kept);
    GameForm f;
    proposeNewGame(f);
    f.name = "Alpha";
    const GameFigures read = readGameBoxes(f).figures;
    const std::vector<Variant> before = row(kept);
    const struct {
        std::function<void(GameFigures&)> forge;
        const NumberField& field;
    } cases[] = {
        {[](GameFigures& v) { v.highGrowth = 1e308; }, kHighGrowthField},
        {[](GameFigures& v) { v.numSystems = -40000; }, kNumSystemsField},
        {[](GameFigures& v) { v.lowGrowth = std::numeric_limits<double>::quiet_NaN(); }, kLowGrowthField},
        {[](GameFigures& v) { v.growthFreq = 40000; }, kGrowthFrequencyField},
    };
    for (const auto& c : cases) {
        GameFigures forged = read;
        c.forge(forged);
        SaveGame save{test::spaceMaster(), GameId(kept), forged, f};
        EXPECT_EQ(run(save).refusal, rangeMessage(c.field)) << c.field.name;
    }
    EXPECT_EQ(row(kept), before);
    SaveGame save{test::spaceMaster(), GameId(kept), read, f};
    EXPECT_TRUE(run(save).done);
}

TEST_F(GameWindowTest, DeleteOfAnotherGameNeedsItsPassword) {
    long a = addGame("Alpha", "One");
    addGame("Beta", "Two");
    game().nGameID = GameId(a);
    setSpaceMasterMode(true);
    frmGame f;
    pick(f, "Beta");
    dlg.passwords = {"One"};
    click(f, "cmdDeleteGame");
    EXPECT_EQ(dlg.lastMessage(), kDeleteNotCleared);
    EXPECT_EQ(games(), 2);

    dlg.clear();
    dlg.passwords = {"Two"};
    dlg.answers = {Answer::Yes};
    click(f, "cmdDeleteGame");
    EXPECT_EQ(games(), 1);
    EXPECT_EQ(items(child<QComboBox>(f, "cboGame")), QStringList{"Alpha"});
    EXPECT_EQ(child<QComboBox>(f, "cboGame")->currentIndex(), -1);
}

// What is typed stays as typed on leaving a box: a chance above 100 is refused by Save with the
// range, never cut to 100 without a word.
TEST_F(GameWindowTest, ApostrophesAreDiscardedAndTheChanceBoxKeepsWhatIsTyped) {
    const long id = addGame("Alpha", "Secret");
    frmGame f;
    child<QLineEdit>(f, "txtHGR")->clear();
    QTest::keyClicks(child<QLineEdit>(f, "txtHGR"), "4'2");
    QTest::keyClicks(child<QComboBox>(f, "cboGame")->lineEdit(), "'s");
    EXPECT_EQ(child<QLineEdit>(f, "txtHGR")->text(), "42");
    EXPECT_EQ(child<QComboBox>(f, "cboGame")->currentText(), "Alphas");

    QLineEdit* chance = child<QLineEdit>(f, "txtChance");
    for (const char* typed : {"150", "100", "99.5", "x200"}) {
        chance->setText(typed);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(chance, &out);
        EXPECT_EQ(chance->text(), typed);
    }
    const auto before = row(id);
    chance->setText("150");
    dlg.passwords = {"Secret"};
    click(f, "cmdUpdate");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{rangeMessage(kGenChanceField)});
    EXPECT_EQ(row(id), before);
}

}  // namespace
}  // namespace vt::test
