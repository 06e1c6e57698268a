// Every number box of every window, found on the windows of the window table (and on the dialogs
// other windows open), typed with what a box must refuse or keep exactly: each value is either
// refused with the message naming the box's range, with nothing written and the box showing again
// what it showed before, or stored as typed. The
// same for every prompt a window's button asks, found by pressing each button once.
// One test a window, so that the test runner spreads the walks over its processes.
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/boxes.h"
#include "core/ui/mainmenu.h"
#include "economy/ui/frmModifyPlanet.h"
#include "games/ui/frmGame.h"
#include "numberboxes.h"

namespace vt::test {
namespace {

// The windows of the table, and those other windows open over what they show: the planet editor
// (on a row of the system window) and the game window (a dialog of the main menu's own).
std::vector<std::string> boxWindows() {
    std::vector<std::string> names = windowNames();
    names.push_back("frmModifyPlanet");
    names.push_back("frmGame");
    return names;
}

class BoxesOfTheWindow : public NumberBoxes, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        NumberBoxes::SetUp();
        // The fleet at home with a ship, so the movement and unit windows have one to act on.
        db().execute("update Fleet set SystemID = ? where FleetID = ?", {Variant(homeSystemID), Variant(fleetID)});
        insertRow(db(), "Ship", {{"RaceID", Variant(raceID)}, {"FleetID", Variant(fleetID)}, {"ShipClassID", Variant(classID)},
                                 {"ShipName", Variant("Kestrel One")}});
    }
    std::function<QWidget*()> maker(const std::string& window) {
        if (window == "frmModifyPlanet")
            return [this]() -> QWidget* {
                return new ui::frmModifyPlanet({"P", static_cast<int32_t>(homePlanet()), "Sol I", RaceId(static_cast<int32_t>(raceID)), {}});
            };
        if (window == "frmGame") return []() -> QWidget* { return new ui::frmGame; };
        const QString name = QString::fromStdString(window);
        return [this, name] { return ui::openWindow(name, campaignArgs()); };
    }
};

TEST_P(BoxesOfTheWindow, RefuseWithTheirRangeOrStoreExactly) {
    const auto make = maker(GetParam());
    QPointer<QWidget> w = make();
    ASSERT_TRUE(w) << GetParam() << " does not open";
    shut(w);
    typeIntoEveryBox(GetParam(), make);
}

INSTANTIATE_TEST_SUITE_P(Window, BoxesOfTheWindow, testing::ValuesIn(boxWindows()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

// The walk above types into each box it reaches, and fails a box that a button stores which it
// cannot reach: between them the windows hold this many that it reaches (others wait behind a
// choice: a loadout row, a wizard page after the names).
TEST_F(BoxesOfTheWindow, TheWalkReachesTheBoxesOfEveryWindow) {
    int reached = 0;
    for (const std::string& window : boxWindows()) reached += typeIntoEveryBox(window, maker(window), true);
    EXPECT_GE(reached, 26) << reachedBoxes;
}

class PromptsOfTheWindow : public NumberBoxes, public testing::WithParamInterface<std::string> {};

TEST_P(PromptsOfTheWindow, RefuseWithTheirRangeOrStoreExactly) {
    // The referee's password opens the prompts behind it.
    answers.password = "master";
    const QString name = QString::fromStdString(GetParam());
    const std::function<QWidget*()> make = [this, name] { return ui::openWindow(name, campaignArgs()); };
    QPointer<QWidget> w = make();
    ASSERT_TRUE(w) << GetParam() << " does not open";
    shut(w);
    for (const PromptButton& p : promptButtons(GetParam(), make)) typeIntoEveryPrompt(p, make);
}

INSTANTIATE_TEST_SUITE_P(Window, PromptsOfTheWindow, testing::ValuesIn(windowNames()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

// The walk above finds the prompts by pressing each button: between them the windows ask this
// many (others wait behind a question or a row the campaign lacks). The search ends once they
// are found.
TEST_F(PromptsOfTheWindow, TheWalkFindsThePromptsOfEveryWindow) {
    answers.password = "master";
    std::size_t found = 0;
    std::string reached;
    for (const std::string& window : windowNames()) {
        if (found >= 8) break;
        const QString name = QString::fromStdString(window);
        for (const PromptButton& p : promptButtons(window, [this, name] { return ui::openWindow(name, campaignArgs()); }))
            ++found, reached += p.window + ":" + p.button.toStdString() + " ";
    }
    EXPECT_GE(found, 8u) << reached;
}

}  // namespace
}  // namespace vt::test
