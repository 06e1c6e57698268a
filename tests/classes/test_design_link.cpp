// The design window's Create Class with "Get Class Name from List": the picker's race and name
// make the class, Cancel makes none, and an open class window lists the new class at once.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QComboBox>
#include <QPushButton>

#include "core/numbers.h"
#include "classes/class_fixture.h"
#include "classes/ui/frmClass.h"
#include "designs/ui/frmDesign.h"
#include "core/ui/tablemodel.h"
#include "support/widgets.h"

namespace vt::ui {
namespace {

using test::child;
using test::click;
using test::items;
using vt::Answer;

class DesignLink : public test::ClassTest {};

TEST_F(DesignLink, CreateClassTakesTheNameFromThePicker) {
    db().execute("INSERT INTO RaceTech (RaceID, TechID) SELECT ?, TechSystemID FROM TechSystem", {race});
    db().execute("UPDATE Race SET TechLevel = 10 WHERE RaceID = ?", {race});
    const long long alpha = insert("ShipDesign", {{"RaceID", race}, {"Name", "Alpha"}, {"DesignTypeID", 1}, {"HullTypeID", 16},
                                                  {"ControlSheet", "[9 Mil]"}});
    insert("ShipComponent", {{"ShipDesignID", alpha}, {"TechSystemID", 22}, {"NumberOfSystems", 9}});
    std::optional<std::pair<long, std::string>> answer;
    int asked = 0;
    services().pickClassName = [&] {
        ++asked;
        return answer;
    };
    frmClass classes;
    classes.setAttribute(Qt::WA_DeleteOnClose, false);
    frmDesign w(RaceId(race), static_cast<int32_t>(alpha));
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* fromList = child<QCheckBox>(w, "chkNameFromList");
    ASSERT_TRUE(fromList->isEnabled());
    fromList->setChecked(true);

    click(w, "cmdCreate");  // cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(count("ShipClass", "DesignID = ?", {alpha}), 0);

    answer = std::pair<long, std::string>(race, "Arrow");
    click(w, "cmdCreate");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(value("SELECT ClassName FROM ShipClass WHERE DesignID = ?", {alpha}).toText(), "Arrow");
    test::refreshWindows();
    EXPECT_TRUE(items(child<QComboBox>(classes, "cboClass")).contains("Arrow"));
}

// Ship Classes left open on a class follows its design's save: the figures the save rewrote show
// at once, and what was typed into the class's boxes stays typed.
TEST_F(DesignLink, AnOpenClassWindowFollowsItsDesignsSave) {
    db().execute("INSERT INTO RaceTech (RaceID, TechID) SELECT ?, TechSystemID FROM TechSystem", {race});
    db().execute("UPDATE Race SET TechLevel = 10 WHERE RaceID = ?", {race});
    const long long alpha = insert("ShipDesign", {{"RaceID", race}, {"Name", "Alpha"}, {"DesignTypeID", 1}, {"HullTypeID", 16},
                                                  {"ControlSheet", ""}});
    insert("ShipComponent", {{"ShipDesignID", alpha}, {"TechSystemID", 22}, {"NumberOfSystems", 9}});
    const long long arrow = test::build::shipClass(db(), alpha).name("Arrow").set("Cost", 1).insert();
    frmDesign w(RaceId(race), static_cast<int32_t>(alpha));
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    OpenArgs a;
    a.classID = ShipClassId(static_cast<int32_t>(arrow));
    frmClass classes(a);
    classes.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_EQ(classes.nClassID(), ShipClassId(static_cast<int32_t>(arrow)));
    const QString costBefore = child<QLineEdit>(classes, "txtCost")->text();
    child<QPlainTextEdit>(classes, "txtDetails")->setPlainText("Typed notes");

    ASSERT_TRUE(selectId(*child<QTableView>(w, "grdUnitDesign")->selectionModel(), 22));
    click(w, "cmdAdd");
    dlg.answers = {Answer::Yes, Answer::No};  // update the class; leave the ships' sheets
    click(w, "cmdUpdate");
    const std::string stored = value("SELECT Cost FROM ShipClass WHERE ShipClassID = ?", {arrow}).toText();
    test::refreshWindows();
    EXPECT_NE(child<QLineEdit>(classes, "txtCost")->text(), costBefore);
    EXPECT_EQ(LeadingNumber(child<QLineEdit>(classes, "txtCost")->text().toStdString()), LeadingNumber(stored));
    EXPECT_EQ(child<QPlainTextEdit>(classes, "txtDetails")->toPlainText(), "Typed notes");
    // The save of the class takes the design's figures as they are stored now.
    click(classes, "cmdUpdate");
    EXPECT_EQ(value("SELECT Notes FROM ShipClass WHERE ShipClassID = ?", {arrow}).toText(), "Typed notes");
    EXPECT_EQ(value("SELECT Cost FROM ShipClass WHERE ShipClassID = ?", {arrow}).toText(), stored);
}

}  // namespace
}  // namespace vt::ui
