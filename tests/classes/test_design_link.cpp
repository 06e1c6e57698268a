// The design window's Create Class with "Get Class Name from List": the picker's race and name
// make the class, Cancel makes none, and an open class window lists the new class at once.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "classes/class_fixture.h"
#include "classes/ui/frmClass.h"
#include "designs/ui/frmDesign.h"
#include "support/widgets.h"

namespace vt::ui {
namespace {

using test::child;
using test::click;
using test::items;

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

}  // namespace
}  // namespace vt::ui
