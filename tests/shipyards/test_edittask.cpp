// The task editor and the rate buttons against what the rows say: the completed spaces are the
// referee's, and a player's rate rises no further than Add Task would rate the task now.
#include <gtest/gtest.h>

#include "shipyards/lookups.h"
#include "shipyards/panel.h"
#include "support/access.h"
#include "yard_fixture.h"

namespace vt::test {
namespace {

using namespace vt::shipyards;

// A player's honest build of Alpha at the yards (rated 2 a month of the yards' 7.5), and the task
// row an edit stores, read back and undone.
class ForgedEdit : public PanelTest {
protected:
    long long playersBuild(bool planetary) {
        p.access = playerOf(race);
        p.setPlanet(planetary);
        kind(kBuild);
        pickClass(alpha);
        p.chooseFleet(p.fleet.find(static_cast<int32_t>(homeFleet.id)));
        p.box.Ship = "Able Two";
        EXPECT_EQ(add(), "");
        return value("SELECT MAX(TaskID) FROM ShipyardTask").toLongOr(0);
    }
    std::string stored(EditTask e) {
        db().begin();
        const CommandResult r = run(e);
        const std::string out = r.done ? value("SELECT printf('%g %g %s', BuildRate, CompletedSpaces, UnitName) FROM ShipyardTask"
                                               " WHERE TaskID = ?",
                                               {e.taskID})
                                             .toText()
                                       : "refused: " + r.refusal;
        db().rollback();
        return out;
    }
    // The editor's boxes as loaded, the name changed, as the player saves them.
    EditTask honest(long long t) {
        const TaskEdit e = loadTaskEdit(playerOf(race), TaskId(t));
        std::string refusal;
        const auto edit = taskEditOf(playerOf(race), TaskId(t), "Able Three", e.rate, e.completed, FleetId(), refusal);
        EXPECT_TRUE(edit) << refusal;
        return edit.value_or(EditTask{});
    }
};

// Forged as the race's player: completed spaces other than the stored ones are refused, whatever
// they are; a rate may stay or fall, and rise only to the rate Add Task gives the task, on the
// yards or on planetary industry. The referee stores what he types.
TEST_F(ForgedEdit, APlayerCannotBuyCompletedSpacesOrARateHisYardDoesNotHave) {
    const std::string onlyReferee = "refused: Only the Space Master may change the completed spaces";
    for (bool planetary : {false, true}) {
        const long long t = playersBuild(planetary);
        const double most = planetary ? 5 : 2;  // one yard module's rate, or the race's planetary rate
        ASSERT_DOUBLE_EQ(number("SELECT BuildRate FROM ShipyardTask WHERE TaskID = ?", {t}), most);
        const EditTask fair = honest(t);
        EXPECT_EQ(stored(fair), plain(most) + " 0 Able Three") << planetary;
        for (double done : {0.0, 15.0, 30.0, kEditCompletedField.high / 2, kEditCompletedField.high}) {
            EditTask e = fair;
            e.completed = done;
            EXPECT_EQ(stored(e), done == 0 ? stored(fair) : onlyReferee) << planetary << " completed " << done;
        }
        struct Rate { double rate; std::string out; };
        for (const Rate& r : {Rate{0, "0 0 Able Three"}, Rate{1, "1 0 Able Three"}, Rate{most, stored(fair)},
                              Rate{most + 0.5, "refused: " + rateAboveYard(most)},
                              Rate{kEditRateField.high / 2, "refused: " + rateAboveYard(most)},
                              Rate{kEditRateField.high, "refused: " + rateAboveYard(most)}}) {
            EditTask e = fair;
            e.rate = r.rate;
            EXPECT_EQ(stored(e), r.out) << planetary << " rate " << r.rate;
        }
        EditTask referee = fair;
        referee.access = spaceMaster();
        referee.rate = kEditRateField.high;
        referee.completed = 30;
        EXPECT_EQ(stored(referee), "3.4e+38 30 Able Three") << planetary;
        db().execute("DELETE FROM ShipyardTask");
    }
}

// The task's own share of the yards is counted free: a player who lowered his rate takes it back
// up while other work fills the rest of the yards, and no further.
TEST_F(ForgedEdit, ARateLoweredComesBackUpToTheTasksOwnShare) {
    const long long t = playersBuild(false);
    task(kBuild, 5.5, {{"TotalSpaces", 100}, {"ClassID", beta}, {"UnitName", "Other"}});
    EditTask lower = honest(t);
    lower.rate = 1;
    ASSERT_TRUE(run(lower));
    EditTask up = honest(t);
    up.rate = 2;
    EXPECT_EQ(stored(up), "2 0 Able Three");
    up.rate = 2.5;
    EXPECT_EQ(stored(up), "refused: " + rateAboveYard(2));
    // A task whose choices the panel no longer offers keeps or lowers its rate only.
    db().execute("UPDATE ShipClass SET Obsolete = 1 WHERE ShipClassID = ?", {alpha});
    up.rate = 2;
    EXPECT_EQ(stored(up), "refused: " + rateAboveYard(1));
    up.rate = 0.5;
    EXPECT_EQ(stored(up), "0.5 0 Able Three");
}

// The rate buttons forged as the race's player, from stored rates across the ladder: a step down is
// always made, a step up only as far as Add Task rates the task now, on the yards (2 of their 7.5)
// or on planetary industry (5). The referee's steps stop only at the yards' free capacity.
TEST_F(ForgedEdit, APlayersRateStepClimbsNoHigherThanAddTaskRatesTheTask) {
    auto step = [&](long long t, double from, bool up, const RaceAccess& who) {
        db().begin();
        db().execute("UPDATE ShipyardTask SET BuildRate = ? WHERE TaskID = ?", {from, t});
        ChangeTaskRate change{who, TaskId(t), up};
        const CommandResult r = run(change);
        const std::string out =
            r.done ? value("SELECT printf('%g', BuildRate) FROM ShipyardTask WHERE TaskID = ?", {t}).toText() : "refused: " + r.refusal;
        db().rollback();
        return out;
    };
    const double high = kEditRateField.high;
    for (bool planetary : {false, true}) {
        const long long t = playersBuild(planetary);
        const double most = planetary ? 5 : 2;
        const std::string above = "refused: " + rateAboveYard(most);
        // A rate the referee set past the yards fails their capacity first; on planetary industry
        // only the player's bound holds it.
        const std::string highUp =
            "refused: " + (planetary ? rateAboveYard(high) : std::string("Construction rate exceeds construction capacity"));
        struct Step { double from; bool up; std::string out; };
        for (const Step& s : {Step{0, true, "0.1"}, Step{0, false, std::string("refused: ") + kBelowZero}, Step{0.5, true, "0.6"},
                              Step{most - 1, true, plain(most)}, Step{most, true, above}, Step{most, false, plain(most - 1)},
                              Step{most + 0.5, true, "refused: " + rateAboveYard(most + 0.5)}, Step{high, true, highUp},
                              Step{high, false, "3.4e+38"}}) {
            EXPECT_EQ(step(t, s.from, s.up, playerOf(race)), s.out) << planetary << " from " << s.from << (s.up ? " up" : " down");
        }
        EXPECT_EQ(step(t, most, true, spaceMaster()), plain(most + 1)) << planetary;
        // A task whose choices the panel no longer offers keeps or lowers its rate only.
        db().execute("UPDATE ShipClass SET Obsolete = 1 WHERE ShipClassID = ?", {alpha});
        EXPECT_EQ(step(t, 1, true, playerOf(race)), "refused: " + rateAboveYard(1)) << planetary;
        EXPECT_EQ(step(t, 1, false, playerOf(race)), "0.9") << planetary;
        db().execute("UPDATE ShipClass SET Obsolete = 0 WHERE ShipClassID = ?", {alpha});
        db().execute("DELETE FROM ShipyardTask");
    }
}

// Boxes left as shown keep figures the editor shows rounded, so the player's save of the name is
// no change of the referee's spaces; the name and another of the race's fleets are his.
TEST_F(ForgedEdit, UnchangedBoxesKeepTheStoredFiguresAndThePlayerKeepsNameAndFleet) {
    const long long t = playersBuild(false);
    db().execute("UPDATE ShipyardTask SET BuildRate = 1.23456789, CompletedSpaces = 7.000000123 WHERE TaskID = ?", {t});
    const long long second = build::fleet(db(), race).name("Second Fleet").at(sol).insert().id;
    EditTask e = honest(t);
    e.fleetID = FleetId(static_cast<int32_t>(second));
    ASSERT_TRUE(run(e));
    EXPECT_EQ(value("SELECT printf('%.9f %.9f %s', BuildRate, CompletedSpaces, UnitName) FROM ShipyardTask WHERE TaskID = ?", {t}).toText(),
              "1.234567890 7.000000123 Able Three");
    EXPECT_EQ(number("SELECT FleetID FROM ShipyardTask WHERE TaskID = ?", {t}), second);
}

}  // namespace
}  // namespace vt::test
