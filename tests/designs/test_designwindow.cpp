// The design window offscreen: opening by hand-over, steps, warnings, type changes, saving.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "design_fixture.h"
#include "designs/ui/frmDesign.h"

using namespace vt;

namespace {

class DesignWindowTest : public test::DesignTest {
protected:
    template <class T>
    T* child(QWidget& w, const char* name) {
        auto* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void selectTech(ui::frmDesign& w, int32_t tech) {
        auto* grid = child<QTableWidget>(w, "grdUnitDesign");
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 6)->text().toInt() == tech) return grid->setCurrentCell(r, 0);
        ADD_FAILURE() << "tech " << tech << " not listed";
    }
    void chooseCombo(ui::frmDesign& w, const char* name, int32_t data) {
        auto* box = child<QComboBox>(w, name);
        int i = box->findData(data);
        ASSERT_GE(i, 0);
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
};

TEST_F(DesignWindowTest, OpensByHandOver) {
    {
        ui::frmDesign w(raceID, -1);
        EXPECT_EQ(w.windowTitle(), "Ship Class Design - Designs must be saved before a new ship class can be created. ");
        EXPECT_EQ(child<QComboBox>(w, "cboDesigns")->currentText(), "Enter Design Name");
        EXPECT_FALSE(child<QPushButton>(w, "cmdDelete")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(w, "cmdAuto")->isEnabled());  // automatic design comes later
        EXPECT_GT(child<QTableWidget>(w, "grdUnitDesign")->rowCount(), 0);
    }
    db().execute("insert into ShipDesign (RaceID, Name, DesignTypeID, HullTypeID) values (?, 'Alpha', 1, 16)", {raceID});
    db().execute("insert into ShipComponent (ShipDesignID, TechSystemID, NumberOfSystems) values (1, 22, 9)");
    {
        ui::frmDesign w(raceID, 0);
        EXPECT_EQ(child<QComboBox>(w, "cboDesigns")->currentText(), "Alpha");
        EXPECT_EQ(child<QComboBox>(w, "cboHullTypes")->currentText(), "Heavy Destroyer");
        EXPECT_EQ(child<QListWidget>(w, "lstDesign")->item(0)->text(), " 9x   Military Drive");
        EXPECT_TRUE(child<QPushButton>(w, "cmdCreate")->isEnabled());
        EXPECT_FALSE(w.session().unsaved());
    }
    {
        ui::frmDesign w(raceID, 4711);  // no such design of the race
        EXPECT_EQ(w.session().design().designID, 0);
        EXPECT_EQ(child<QListWidget>(w, "lstDesign")->count(), 0);
    }
}

TEST_F(DesignWindowTest, StepsWarningAndTypeChange) {
    ui::frmDesign w(raceID, -1);
    chooseCombo(w, "cboHullTypes", 3);  // corvette, 12 spaces
    selectTech(w, 22);
    child<QPushButton>(w, "cmdAdd")->click();
    child<QCheckBox>(w, "chk10")->click();
    child<QPushButton>(w, "cmdAdd")->click();
    EXPECT_EQ(w.session().design().number(22), 11);
    EXPECT_TRUE(dlg.messages().empty());
    child<QCheckBox>(w, "chk100")->click();
    EXPECT_FALSE(child<QCheckBox>(w, "chk10")->isChecked());
    child<QPushButton>(w, "cmdAdd")->click();
    EXPECT_EQ(w.session().design().number(22), 111);
    EXPECT_EQ(dlg.messages().back(), kHullWarning);
    EXPECT_FALSE(child<QPushButton>(w, "cmdCreate")->isEnabled());

    selectTech(w, 124);
    child<QCheckBox>(w, "chk100")->click();  // back to single steps
    child<QPushButton>(w, "cmdAdd")->click();
    chooseCombo(w, "cboType", 3);  // a base: drives leave the design
    EXPECT_EQ(w.session().design().number(22), 0);
    EXPECT_EQ(w.session().design().number(124), 1);
    EXPECT_EQ(child<QListWidget>(w, "lstDesign")->count(), 1);
    EXPECT_FALSE(child<QCheckBox>(w, "chkAM")->isVisibleTo(&w));
    EXPECT_TRUE(child<QCheckBox>(w, "chkCloak")->isVisibleTo(&w));
}

TEST_F(DesignWindowTest, SaveFromTheWindow) {
    ui::frmDesign w(raceID, -1);
    selectTech(w, 22);
    child<QPushButton>(w, "cmdAdd")->click();
    child<QPushButton>(w, "cmdUpdate")->click();
    EXPECT_EQ(dlg.messages().back(), "Please enter a unique Design Name");
    child<QComboBox>(w, "cboDesigns")->setEditText("Bravo");
    child<QPlainTextEdit>(w, "txtControl")->setPlainText("(I)");
    child<QLineEdit>(w, "txtXO")->setText("abc");
    child<QPushButton>(w, "cmdUpdate")->click();
    EXPECT_EQ(count("select count(*) from ShipDesign where Name = 'Bravo'"), 1);
    EXPECT_EQ(db().scalar("select ControlSheet from ShipDesign").toText(), "(I)");
    EXPECT_FALSE(w.session().unsaved());
    EXPECT_TRUE(child<QPushButton>(w, "cmdCreate")->isEnabled());
    EXPECT_EQ(child<QComboBox>(w, "cboDesigns")->currentText(), "Bravo");

    w.show();
    child<QPushButton>(w, "cmdAdd")->click();
    dlg.answers = {Answer::No};
    child<QPushButton>(w, "cmdClose")->click();
    EXPECT_EQ(dlg.shown.back().text, "The current design has been updated but not saved. Do you still wish to quit?");
    EXPECT_TRUE(w.isVisible());
    dlg.answers = {Answer::Yes};
    child<QPushButton>(w, "cmdClose")->click();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
