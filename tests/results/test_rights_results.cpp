// Rights on the results actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "support/rights.h"

#include "results/turnresults.h"

namespace vt::test {
namespace {

TEST_F(Rights, ResultsActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // Turn results: every race's private results, the referee's alone.
        {"results::resultsHtml", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { results::resultsHtml(x, t.gameId(), RaceId(t.A()), 3); };
         }}},
        {"results::openGameTurns", {false, [](Rights&) -> Act { return [](const RaceAccess& x) { results::openGameTurns(x); }; }}},
        {"results::readOpenGameSheets", {false, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { results::readOpenGameSheets(x, {3, std::nullopt}, {RaceId(t.A())}); };
         }}},
        {"results::writeForOpenGame", {false, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { results::writeForOpenGame(x, {3, std::nullopt}, {RaceId(t.A())}); };
         }}},
    };
    tryActions("results", table);
}

}  // namespace
}  // namespace vt::test
