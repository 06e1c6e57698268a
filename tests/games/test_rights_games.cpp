// Rights on the games actions and commands: each tried as another race's player, the race's own
// player and the Space Master, and each command handed rows it may not act on (support/rights.h).
#include "core/context.h"
#include "core/gamesettings.h"
#include "core/session.h"
#include "support/logon.h"
#include "support/campaignrights.h"
#include "support/rights.h"

#include "games/earliermonths.h"
#include "games/games.h"

namespace vt::test {
namespace {

TEST_F(Rights, GamesActionsRefuseOthersAndLetThoseTheyShould) {
    const std::map<std::string, Row> table = {
        // The kept months of the game: listed, checked and restored by the referee alone. The copy
        // is of the game as it stands, so the restore changes no row the rows after this one need.
        {"games::keptMonthsOfOpenGame", {false, [](Rights& t) -> Act {
             months::keep(t.data(), months::gameOf(t.data(), t.gameId(), ctx().settings.databasePassword), 3, false);
             return [&t](const RaceAccess& x) { keptMonthsOfOpenGame(x, t.gameId()); };
         }}},
        {"games::checkKeptMonth", {false, [](Rights& t) -> Act {
             const auto copy = months::keep(t.data(), months::gameOf(t.data(), t.gameId(), ctx().settings.databasePassword), 3, false);
             return [copy](const RaceAccess& x) { checkKeptMonth(x, copy); };
         }}},
        {"games::restoreKeptMonth", {false, [](Rights& t) -> Act {
             const auto copy = months::keep(t.data(), months::gameOf(t.data(), t.gameId(), ctx().settings.databasePassword), 3, false);
             return [copy](const RaceAccess& x) { outsideAction([&] { restoreKeptMonth(x, copy); }); };
         }}},
    };
    tryActions("games", table);
}

void addGamesSamples(std::map<std::string, Sample>& m) {
    m.insert({

        // A game's settings are its Space Master's: the game in hand saved with what its window
        // shows, so the month after meets every figure the save takes; the settings and password
        // in hand put back after the save loaded them.
        {"games.saveGame", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 const GameSettings kept = game();
                 const std::string password = logon().MasterPassword;
                 const GameForm f = ShowGame(t.gameId());
                 const GameBoxes boxes = readGameBoxes(f);
                 EXPECT_EQ(boxes.refusal, "") << "the game's own boxes";
                 const CommandResult r = runAs(SaveGame{{}, t.gameId(), boxes.figures, f}, x);
                 game() = kept;
                 setMasterPassword(password);
                 return r;
             };
         }},
        // Its removal too: a spare game.
        {"games.deleteGame", [](Rights& t) -> Try {
             const GameId spare(static_cast<int32_t>(build::game(t.data()).name("Spare " + std::to_string(++t.made)).insert()));
             return [spare](const RaceAccess& x) { return runAs(DeleteGame{{}, spare}, x); };
         }},
    });
}

TEST_F(Rights, GamesCommandsRefuseOthersAndLetThoseTheyShould) {
    std::map<std::string, Sample> samples;
    addGamesSamples(samples);
    walkCommands("games", samples);
}

TEST_F(CampaignRights, GamesCommandsOnACampaignWithABattle) {
    std::map<std::string, Sample> samples;
    addGamesSamples(samples);
    walkCommands("games", samples);
}
TEST_F(CampaignRights, GamesFiguresAtTheirEndsLeaveAMonthOfFigures) {
    std::map<std::string, Sample> samples;
    addGamesSamples(samples);
    walkFigureEnds("games", samples, WalkShare{});
}

}  // namespace
}  // namespace vt::test
