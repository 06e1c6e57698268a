#include "turn/monthrecords.h"

#include <string>
#include <vector>

#include "core/db/rows.h"
#include "core/gamesettings.h"
#include "core/shorthand.h"
#include "core/textlog.h"

namespace vt::turn {

namespace {
using vt::shorthand::db;
using vt::shorthand::kCrLf;
using vt::shorthand::L;

struct RaceKey {
    int32_t id{};
    VT_COLUMNS(RaceKey, id)
};

}  // namespace

void OpenTurnRecords() {
    const GameId gameID = game().nGameID;
    const long coming = static_cast<long>(game().nGameTurn) + 1;
    std::vector<int32_t> races;
    for (const RaceKey& r : rows::query<RaceKey>(db(), "SELECT RaceID AS id FROM Race WHERE GameID = ? ORDER BY RaceID", {gameID}))
        races.push_back(r.id);
    const std::string line = std::string(kCrLf) + "TURN " + std::to_string(coming) + kCrLf;
    for (int32_t race : races) appendText(db(), TextLog::RaceHistory, race, line);
    db().execute("INSERT INTO ReportTurn (GameID, RaceID, GameTurn, RaceName, Notes) SELECT ?, r.RaceID, ?, r.RaceTitle, 'None'"
                 " FROM Race r WHERE r.GameID = ? AND NOT EXISTS (SELECT 1 FROM ReportTurn t WHERE t.RaceID = r.RaceID AND t.GameTurn = ?)",
                 {gameID, coming, gameID, coming});
}

void OrbitalMotion() {
    db().execute("UPDATE Planet SET Radian = CASE WHEN Radian + 1 = 13 THEN 1 ELSE Radian + 1 END"
                 " WHERE StarID IN (SELECT st.StarID FROM Star st JOIN System sy ON sy.SystemID = st.SystemID WHERE sy.GameID = ?)"
                 " AND ? % (1 + (CAST(Distance AS INTEGER) - 1) / 12) = 0",
                 {game().nGameID, L(game().nGameTurn)});
}

void UpdateRelationships() {
    // SQLite reads every right-hand side from the row before the update, so the wearing off of
    // the modifier sees the blunder count from before its count-down.
    db().execute(
        "UPDATE Relationship SET InteractionThisMonth = 0,"
        " MonthsInContact = CASE WHEN ContactThisMonth THEN MonthsInContact + 1 ELSE 0 END, ContactThisMonth = 0,"
        " TemporaryRCMod = CASE WHEN OfferMade = 0 AND SocialBlunder = 0 THEN MAX(TemporaryRCMod - 2, 0) ELSE TemporaryRCMod END,"
        " OfferMade = 0,"
        " OfferAccepted = CASE WHEN OfferAccepted > 0 THEN OfferAccepted - 1 ELSE OfferAccepted END,"
        " Irritation = CASE WHEN Irritation > 0 THEN Irritation - 1 ELSE Irritation END,"
        " SocialBlunder = CASE WHEN SocialBlunder > 0 THEN SocialBlunder - 1 ELSE SocialBlunder END"
        " WHERE GameID = ?",
        {game().nGameID});
}

}  // namespace vt::turn
