#pragma once
// A game with one race at the keyboard, and a chooser that plays prepared answers.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/action.h"
#include "core/command.h"
#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "universe/generation.h"

namespace vt::test {

class ScriptedChooser : public GenerationChooser {
public:
    // Answers by question code, in order; a question without one is answered "Random".
    std::map<int, std::deque<OptionAnswer>> answers;
    std::deque<Answer> decisions;  // then Cancel (a roll)
    std::deque<bool> yesNos;       // then the scripted dialogs (a window test answers there)
    std::vector<OptionQuestion> asked;
    std::vector<std::string> decided;
    int placeholderCalls = 0;

    void select(int code, int32_t value) { answers[code].push_back({OptionButton::Select, value}); }
    void press(int code, OptionButton b) { answers[code].push_back({b, 0}); }

    OptionAnswer choose(const OptionQuestion& q) override {
        asked.push_back(q);
        auto& d = answers[q.nOptionType];
        if (d.empty()) return {OptionButton::Random, 0};
        OptionAnswer a = d.front();
        d.pop_front();
        return a;
    }
    Answer decide(const std::string& text) override {
        decided.push_back(text);
        if (decisions.empty()) return Answer::Cancel;
        Answer a = decisions.front();
        decisions.pop_front();
        return a;
    }
    bool yesNo(const std::string& text) override {
        decided.push_back(text);
        if (yesNos.empty()) return dialogs().yesNo(text);
        const bool a = yesNos.front();
        yesNos.pop_front();
        return a;
    }
    void showPlaceholders(bool, const std::vector<OrbitPlaceholder>&) override { ++placeholderCalls; }
    std::vector<std::string> captions() const {
        std::vector<std::string> c;
        for (const auto& q : asked) c.push_back(q.sOptionCaption);
        return c;
    }
};

// The generation commands as the system window runs them, with the access the user has now (the
// Space Master's in Space Master mode). A refused run comes back Refused with the refusal as its
// message.
template <class C>
RunResult ranRun(C& cmd) {
    const CommandResult r = run(cmd);
    if (r.refused()) return RunResult{RunOutcome::Refused, {}, r.refusal};
    return cmd.out;
}
// New System for the logged-on race answered `controlled` and, when the generator has no chooser
// of its own, `fullSurvey`; `home` makes it the run of a new race's home system.
inline RunResult newSystem(SystemGenerator& g, bool controlled = false, bool fullSurvey = false, bool home = false) {
    ScriptedChooser own;
    own.yesNos = {fullSurvey};
    const bool lent = g.chooser == nullptr;
    if (lent) g.chooser = &own;
    GenerateNewSystem c{currentAccess(), &g, controlled, loggedOnRace(), home};
    const RunResult r = ranRun(c);
    if (lent) g.chooser = nullptr;
    return r;
}
inline RunResult explore(SystemGenerator& g, int32_t warpPointID, const std::string& destination = "Unexplored") {
    ExploreWarpPoint c{currentAccess(), &g, WarpPointId(warpPointID), destination, loggedOnRace()};
    return ranRun(c);
}
inline CommandResult saveSystem(SystemGenerator& g, const std::string& name) {
    SaveGeneratedSystem c{currentAccess(), &g, name};
    return run(c);
}
inline CommandResult cancelSystem(SystemGenerator& g) {
    CancelGeneratedSystem c{currentAccess(), &g};
    return run(c);
}

class GenTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = static_cast<int32_t>(insert("Game", {{"GameName", "Test"}, {"NumberOfSystems", 50}, {"GameTurn", 3}}));
        auto& g = game();
        g.nGameID = GameId(gameID);
        g.nNumberOfSystems = 50;
        g.nGameTurn = 3;
        g.nHighestPlayerTechLevel = 5;
        raceID = static_cast<int32_t>(insert("Race", {{"GameID", gameID}, {"RaceTitle", "Humans"}, {"ThemeID", 1}}));
        setLoggedOnRace(RaceId(raceID));
        setSpaceMasterMode(true);
    }
    int64_t count(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
    // A system of the game known to the race, with warp points at the given links.
    int32_t addSystem(int number, int typeID = 4, bool known = true, const std::string& name = {}) {
        auto id = static_cast<int32_t>(
            insert("System", {{"GameID", gameID}, {"SystemNumber", number}, {"SystemTypeID", typeID}}));
        if (known)
            insert("RaceSysSurvey", {{"RaceID", raceID},
                                     {"SystemID", id},
                                     {"Name", name.empty() ? "System " + std::to_string(number) : name},
                                     {"Xcor", 1000},
                                     {"Ycor", 2000}});
        return id;
    }
    int32_t addWarpPoint(int32_t systemID, int32_t link = 0, bool charted = true, int distance = 10, int radian = 1) {
        auto id = static_cast<int32_t>(insert("WarpPoint", {{"SystemID", systemID},
                                                            {"WarpPointType", 3},
                                                            {"Distance", distance},
                                                            {"Radian", radian},
                                                            {"WPLink", link}}));
        insert("RaceWPSurvey", {{"RaceID", raceID}, {"WarpPointID", id}, {"Charted", charted ? 1 : 0}});
        return id;
    }

    int32_t gameID = 0;
    int32_t raceID = 0;
};

}  // namespace vt::test
