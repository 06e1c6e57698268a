// The population controls' binder and the planet, moon and asteroid colony dialogs offscreen,
// driven through their controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "core/loggedon.h"
#include "core/passwords.h"
#include "core/statereset.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "universe/ui/frmAstColonies.h"
#include "universe/ui/frmMoon.h"
#include "universe/ui/frmPlanet.h"
#include "universe/systemwindow.h"
#include "universe/ui/populationeditor.h"
#include "universe/ui/systemeditui.h"

namespace vt::test {
namespace {

// The controls of the full-size layout's population panel, bound as a window binds them.
struct Panel {
    QWidget w;
    bool unchanged = true;
    std::unique_ptr<ui::PopulationEditor> editor;
    // `iu` false: the small layout's panel, without IU boxes and growth switches.
    explicit Panel(bool iu = true) {
        auto line = [&](const char* name) {
            auto* e = new QLineEdit(&w);
            e->setObjectName(name);
            return e;
        };
        auto list = [&](const char* name) {
            auto* c = new QComboBox(&w);
            c->setObjectName(name);
            return c;
        };
        auto box = [&](const char* name) {
            auto* c = new QCheckBox(&w);
            c->setObjectName(name);
            return c;
        };
        ui::PopulationControls c;
        c.txtName = line("txtName");
        c.cboRace = list("cboRace");
        c.cboRace2 = list("cboRace2");
        c.txtPop = line("txtPop");
        c.txtPop2 = line("txtPop2");
        if (iu) {
            c.txtIU = line("txtIU");
            c.txtIU2 = line("txtIU2");
            c.chkPop1Growth = box("chkPop1Growth");
            c.chkPop2Growth = box("chkPop2Growth");
        }
        c.cmdUpdate = new QPushButton(&w);
        c.cmdUpdate->setObjectName("cmdUpdate");
        editor = std::make_unique<ui::PopulationEditor>(c, unchanged, loggedOnRace());  // the window shows the logged-on race
        editor->setRaces(SystemWindowModel(SystemLayout::Full).raceLists().races);
    }
};

class SystemEditWindowTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        g = build::game(db()).insert();
        setCurrentGameId(GameId(g));
        a = build::race(db(), g).title("Aster").name("Aster").insert();
        machine = build::race(db(), g).title("Cog").name("Cog").govType(28).insert();
        setLoggedOnRace(RaceId(a));
        setSpaceMasterMode(true);
        setMasterPassword(HashPassword("master"));
        sys = build::system(db(), g).number(1).type(4)
                  .planet("T", {{"Name", "Terra"}, {"RaceID", a}, {"Population", 120}, {"IU", 30},
                                {"RaceID2", machine}, {"Population2", 4}, {"MRGrowth2", 1}, {"HabIndex", 6},
                                {"MinContentID", 3}, {"Distance", 5}, {"Radian", 2}})
                  .planet("G", {{"Name", "Jove"}, {"NumMoons", 1}})
                  .surveyedBy(a, "Home", {{"Probe", 1}})
                  .insert();
        terra = static_cast<int32_t>(sys.planets[0]);
        jove = static_cast<int32_t>(sys.planets[1]);
        io = static_cast<int32_t>(insert("Moon", {{"PlanetID", jove}, {"Name", "Io"}, {"Type", "O2"}, {"Distance", 3},
                                                  {"Radian", 4}, {"MinContentID", 5}, {"EnvValueID", 4}}));
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    long long n(const std::string& sql, Params p = {}) { return db().scalar(sql, p).toLongLong(); }
    QString text(QWidget& w, const char* name) { return child<QLineEdit>(w, name)->text(); }

    long long g = 0, a = 0, machine = 0;
    BuiltSystem sys;
    int32_t terra = 0, jove = 0, io = 0;
};

TEST_F(SystemEditWindowTest, PanelShowsABodyAndMarksEditsOfRacesAndPopulationOne) {
    Panel p;
    QWidget& panel = p.w;
    ui::PopulationEditor& editor = *p.editor;
    EXPECT_EQ(items(child<QComboBox>(panel, "cboRace")), QStringList({"", "Aster", "Cog"}));
    editor.showPlanet(PlanetId(terra));
    EXPECT_EQ(text(panel, "txtName"), "Terra");
    EXPECT_EQ(text(panel, "txtPop"), "120");
    EXPECT_EQ(text(panel, "txtIU"), "30");
    EXPECT_EQ(text(panel, "txtPop2"), "4");
    EXPECT_EQ(child<QComboBox>(panel, "cboRace")->currentText(), "Aster");
    EXPECT_EQ(child<QComboBox>(panel, "cboRace2")->currentText(), "Cog");
    // Only a machine race's slot offers its growth switch.
    EXPECT_TRUE(child<QCheckBox>(panel, "chkPop1Growth")->isHidden());
    EXPECT_FALSE(child<QCheckBox>(panel, "chkPop2Growth")->isHidden());
    EXPECT_TRUE(child<QCheckBox>(panel, "chkPop2Growth")->isChecked());
    EXPECT_TRUE(editor.populationUnchanged());
    child<QLineEdit>(panel, "txtPop2")->setText("9");
    child<QLineEdit>(panel, "txtIU")->setText("9");
    EXPECT_TRUE(editor.populationUnchanged());
    child<QLineEdit>(panel, "txtPop")->setText("121");
    EXPECT_FALSE(editor.populationUnchanged());
    editor.showPlanet(PlanetId(terra));
    child<QComboBox>(panel, "cboRace")->setCurrentIndex(2);
    EXPECT_FALSE(editor.populationUnchanged());
    EXPECT_FALSE(child<QCheckBox>(panel, "chkPop1Growth")->isHidden());

    // A click writes the switch of the body shown, at once.
    child<QCheckBox>(panel, "chkPop1Growth")->click();
    EXPECT_EQ(n("select MRGrowth1 from Planet where PlanetID = ?", {Variant(terra)}), 1);
    // Refused outside Space Master mode: the tick goes back.
    setSpaceMasterMode(false);
    child<QCheckBox>(panel, "chkPop1Growth")->click();
    EXPECT_TRUE(child<QCheckBox>(panel, "chkPop1Growth")->isChecked());
    EXPECT_EQ(n("select MRGrowth1 from Planet where PlanetID = ?", {Variant(terra)}), 1);

    editor.clear();
    EXPECT_FALSE(editor.body().any());
    EXPECT_TRUE(child<QCheckBox>(panel, "chkPop2Growth")->isHidden());
}

TEST_F(SystemEditWindowTest, PanelSaveStoresTheBodyAndSignals) {
    Panel p;
    QWidget& panel = p.w;
    ui::PopulationEditor& editor = *p.editor;
    QSignalSpy saved(&editor, &ui::PopulationEditor::saved);
    editor.showMoon(MoonId(io));
    EXPECT_EQ(text(panel, "txtName"), "Io");
    child<QComboBox>(panel, "cboRace")->setCurrentIndex(1);
    child<QLineEdit>(panel, "txtPop")->setText("25");
    child<QLineEdit>(panel, "txtIU")->setText("20");
    click(panel, "cmdUpdate");
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(n("select IU from Moon where MoonID = ?", {Variant(io)}), 12);
    EXPECT_EQ(text(panel, "txtIU"), "12");
    EXPECT_EQ(editor.lastSave().popCell, "25");
    EXPECT_TRUE(editor.populationUnchanged());
    // Bad input: the message, nothing written, no signal.
    child<QLineEdit>(panel, "txtPop")->setText("abc");
    click(panel, "cmdUpdate");
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(dlg.lastMessage(), "Population 1 must be a number");
    // An unprobed system shows question marks, and saving them keeps the slots.
    db().execute("update RaceSysSurvey set Probe = 0");
    editor.showPlanet(PlanetId(terra));
    EXPECT_EQ(text(panel, "txtPop"), "?");
    EXPECT_EQ(child<QComboBox>(panel, "cboRace")->currentIndex(), -1);
    click(panel, "cmdUpdate");
    EXPECT_EQ(n("select RaceID from Planet where PlanetID = ?", {Variant(terra)}), a);
    EXPECT_EQ(n("select Population from Planet where PlanetID = ?", {Variant(terra)}), 120);
}

TEST_F(SystemEditWindowTest, WithoutIUBoxesASaveKeepsTheStoredIUUpToHalfThePopulation) {
    Panel small(false);
    small.editor->showPlanet(PlanetId(terra));
    EXPECT_EQ(small.w.findChild<QLineEdit*>("txtIU"), nullptr);
    child<QLineEdit>(small.w, "txtName")->setText("Terra Nova");
    click(small.w, "cmdUpdate");
    EXPECT_EQ(n("select IU from Planet where PlanetID = ?", {Variant(terra)}), 30);
    EXPECT_EQ(n("select IU2 from Planet where PlanetID = ?", {Variant(terra)}), 0);
    // A population whose half is below the stored IU asks first; No saves nothing, the name
    // neither.
    const auto questions = [&] {
        std::vector<std::string> q;
        for (const Shown& shown : dlg.shown)
            if (shown.kind == "yesNo") q.push_back(shown.text);
        return q;
    };
    child<QLineEdit>(small.w, "txtName")->setText("Terra Prime");
    child<QLineEdit>(small.w, "txtPop")->setText("25");
    dlg.answers = {Answer::No};
    click(small.w, "cmdUpdate");
    EXPECT_EQ(questions(),
              std::vector<std::string>{"Setting the population to 25 will reduce the IU from 30 to 12\r\n\r\n"
                                       "No credit will be given for this destroyed IU. If you wish to sell it first you "
                                       "must use the Dynamic Economics window Do you still wish to save your changes "
                                       "to this planet?"});
    EXPECT_EQ(n("select Population from Planet where PlanetID = ?", {Variant(terra)}), 120);
    EXPECT_EQ(n("select IU from Planet where PlanetID = ?", {Variant(terra)}), 30);
    EXPECT_EQ(db().scalar("select PlanetName from PlanetName where PlanetID = ?", {Variant(terra)}).toText(),
              "Terra Nova");
    child<QLineEdit>(small.w, "txtName")->setText("Terra Nova");
    child<QLineEdit>(small.w, "txtPop")->setText("40");
    dlg.answers = {Answer::Yes};
    click(small.w, "cmdUpdate");
    EXPECT_TRUE(dlg.answers.empty());
    EXPECT_EQ(n("select Population from Planet where PlanetID = ?", {Variant(terra)}), 40);
    EXPECT_EQ(n("select IU from Planet where PlanetID = ?", {Variant(terra)}), 20);
    EXPECT_EQ(small.editor->lastSave().nameCell, "Terra Nova");
    // With its half at or above the stored IU nothing is asked.
    const auto asked = questions().size();
    child<QLineEdit>(small.w, "txtPop")->setText("60");
    click(small.w, "cmdUpdate");
    EXPECT_EQ(questions().size(), asked);
    EXPECT_EQ(n("select Population from Planet where PlanetID = ?", {Variant(terra)}), 60);
    EXPECT_EQ(n("select IU from Planet where PlanetID = ?", {Variant(terra)}), 20);
}

TEST_F(SystemEditWindowTest, PlanetDialogFollowsTheTypeRules) {
    ui::frmPlanet dlgPlanet(currentAccess(), PlanetId(terra));
    auto* type = child<QComboBox>(dlgPlanet, "cboType");
    auto* min = child<QComboBox>(dlgPlanet, "cboMin");
    auto* hi = child<QLineEdit>(dlgPlanet, "txtHI");
    EXPECT_EQ(type->currentText(), "T");
    EXPECT_EQ(min->currentData().toInt(), 3);
    EXPECT_EQ(hi->text(), "6");
    EXPECT_EQ(text(dlgPlanet, "txtDist"), "5");
    type->setCurrentIndex(type->findText("G"));
    EXPECT_EQ(min->currentIndex(), 5);
    EXPECT_FALSE(min->isEnabled());
    EXPECT_EQ(hi->text(), "0");
    EXPECT_FALSE(hi->isEnabled());
    type->setCurrentIndex(type->findText("T"));
    EXPECT_EQ(min->currentIndex(), 2);
    EXPECT_TRUE(min->isEnabled() && hi->isEnabled());
    EXPECT_EQ(hi->text(), "6");
    // Unminable on a habitable world is refused with the focus on the index.
    min->setCurrentIndex(5);
    child<QLineEdit>(dlgPlanet, "txtRad")->setText("7");
    click(dlgPlanet, "cmdSave");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Invalid Habitability Index"});
    EXPECT_FALSE(dlgPlanet.changed());
    min->setCurrentIndex(2);
    click(dlgPlanet, "cmdSave");
    EXPECT_TRUE(dlgPlanet.changed());
    EXPECT_EQ(n("select Radian from Planet where PlanetID = ?", {Variant(terra)}), 7);
}

TEST_F(SystemEditWindowTest, MoonDialogOffersOnlyTheButtonsOfItsPurpose) {
    ui::frmMoon edit(currentAccess(), MoonId(io));
    EXPECT_FALSE(child<QPushButton>(edit, "cmdAdd")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(edit, "cmdSave")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(edit, "cmdDelete")->isEnabled());
    EXPECT_EQ(child<QComboBox>(edit, "cboType")->currentText(), "O2");
    EXPECT_EQ(child<QComboBox>(edit, "cboMin")->currentData().toInt(), 5);
    EXPECT_EQ(text(edit, "txtDist"), "3");
    EXPECT_EQ(text(edit, "txtRad"), "4");
    // Moon types only.
    EXPECT_EQ(child<QComboBox>(edit, "cboType")->findText("T"), -1);
    click(edit, "cmdAdd");  // disabled: nothing happens
    EXPECT_EQ(n("select count(*) from Moon"), 1);

    ui::frmMoon add(currentAccess(), PlanetId(jove));
    EXPECT_TRUE(child<QPushButton>(add, "cmdAdd")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(add, "cmdSave")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(add, "cmdDelete")->isEnabled());
    EXPECT_EQ(child<QComboBox>(add, "cboType")->currentIndex(), -1);
    child<QComboBox>(add, "cboType")->setCurrentIndex(0);
    child<QComboBox>(add, "cboMin")->setCurrentIndex(0);
    child<QLineEdit>(add, "txtRad")->setText("7");
    click(add, "cmdAdd");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Please pick a radian from 1 to 6"});
    child<QLineEdit>(add, "txtRad")->setText("2");
    click(add, "cmdAdd");
    EXPECT_TRUE(add.changed());
    EXPECT_EQ(n("select count(*) from Moon where PlanetID = ? and Name = 'New Moon'", {Variant(jove)}), 1);
    EXPECT_EQ(n("select NumMoons from Planet where PlanetID = ?", {Variant(jove)}), 2);
}

TEST_F(SystemEditWindowTest, AsteroidColonyDialogAnswersOnlyWhenItsBoxesPass) {
    ui::frmAstColonies ast;
    child<QLineEdit>(ast, "txtPop")->setText("16.5");
    child<QLineEdit>(ast, "txtNum")->setText("3");
    click(ast, "cmdSave");
    EXPECT_FALSE(ast.counts().has_value());
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Maximum population of an asteroid colony is sixteen"});
    child<QLineEdit>(ast, "txtPop")->setText("15.5");
    click(ast, "cmdSave");
    ASSERT_TRUE(ast.counts().has_value());
    EXPECT_EQ(ast.counts()->population, 16);
    EXPECT_EQ(ast.counts()->colonies, 3);
    click(ast, "cmdCancel");
    EXPECT_FALSE(ast.counts().has_value());
}

}  // namespace
}  // namespace vt::test
