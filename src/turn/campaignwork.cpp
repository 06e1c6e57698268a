#include "turn/campaignwork.h"
#include "core/gamesettings.h"

#include "core/db/database.h"
#include "core/shorthand.h"

namespace vt::turn {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

}  // namespace

void makeCampaignMonthWork(const std::vector<int32_t>& raceIDs) {
    if (raceIDs.empty()) return;
    const Variant gameID = db().scalar("SELECT GameID FROM Race WHERE RaceID = ?", {L(raceIDs.front())});
    // Populations grow every second month; the months between pay the bonus PTU.
    db().execute("UPDATE Game SET GrowthFreq = 2 WHERE GameID = ?", {gameID});
    game().nGrowthFreq = 2;
    // The races that trade met this month; the offer made to each other and a blunder wear off.
    db().execute("UPDATE Relationship SET ContactThisMonth = 1, InteractionThisMonth = 1, TemporaryRCMod = 4, Irritation = 2"
                 " WHERE GameID = ?",
                 {gameID});
    // Each race passes what it surveys on to the next, every month.
    for (size_t i = 0; i + 1 < raceIDs.size(); ++i)
        db().execute("INSERT OR IGNORE INTO SurveyTransfer (SendRaceID, ReceiveRaceID, GameID) VALUES (?, ?, ?)",
                     {L(raceIDs[i]), L(raceIDs[i + 1]), gameID});
    // The first letter each race has read is marked for deletion.
    for (int32_t race : raceIDs)
        db().execute("UPDATE Message SET \"Delete\" = 1 WHERE MessageID = (SELECT MIN(MessageID) FROM Message WHERE RaceID = ?)",
                     {L(race)});
}

}  // namespace vt::turn
