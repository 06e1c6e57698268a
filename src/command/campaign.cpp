#include "command/campaign.h"

#include <string>
#include <string_view>

#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "row/AdminCommand.h"
#include "row/Race.h"
#include "row/Ranks.h"

namespace vt::command {

namespace {

constexpr const char* kLadder[] = {"Admiral", "Commodore", "Captain", "Commander", "Lieutenant"};

// Officers' own names (an initial and a surname): a signature reads seniority, rank and name, so
// a name must not repeat the rank or the fleet.
constexpr const char* kSurnames =
    "(SELECT 0 AS k, 'Vance' AS n UNION ALL SELECT 1, 'Hale' UNION ALL SELECT 2, 'Okafor' UNION ALL "
    "SELECT 3, 'Marsh' UNION ALL SELECT 4, 'Ibarra' UNION ALL SELECT 5, 'Lindqvist' UNION ALL "
    "SELECT 6, 'Chen' UNION ALL SELECT 7, 'Moreau' UNION ALL SELECT 8, 'Sato' UNION ALL "
    "SELECT 9, 'Brandt' UNION ALL SELECT 10, 'Novak' UNION ALL SELECT 11, 'Quill' UNION ALL "
    "SELECT 12, 'Ruiz' UNION ALL SELECT 13, 'Tarrant' UNION ALL SELECT 14, 'Adeyemi' UNION ALL "
    "SELECT 15, 'Kowalski' UNION ALL SELECT 16, 'Farrow' UNION ALL SELECT 17, 'Delacroix' UNION ALL "
    "SELECT 18, 'Petrov' UNION ALL SELECT 19, 'Whitlock')";
constexpr int kSurnameCount = 20;
constexpr const char* kInitials = "ABCDEFGHJKLMNPRSTW";

}  // namespace

void makeCampaignCommand(const std::vector<int32_t>& raceIDs) {
    Database& db = dbVeltrane();
    for (int32_t race : raceIDs) {
        auto r = rows::find<row::Race>(db, RaceId(race));
        if (!r) continue;
        int32_t rankIDs[5] = {};
        for (int i = 0; i < 5; ++i) {
            row::Ranks rank;
            rank.RaceID = r->RaceID;
            rank.RankName = kLadder[i];
            rank.Priority = i + 1;
            rows::insert(db, rank);
            rankIDs[i] = rank.RankID.value();
        }
        row::AdminCommand top;
        top.RaceID = r->RaceID;
        top.ACDescription = "Fleet Command";
        top.SystemID = r->SystemID;
        top.Orders = "Hold the home systems";
        rows::insert(db, top);
        row::AdminCommand reserve = top;
        reserve.AdminCommandID = AdminCommandId();
        reserve.ACDescription = "Reserve Command";
        reserve.HigherCommandID = top.AdminCommandID.value();
        reserve.Orders = "Train and refit";
        rows::insert(db, reserve);
        // Every other fleet serves under a command; the rest stand free.
        db.execute("UPDATE Fleet SET HigherCommandID = CASE WHEN FleetID % 4 = 0 THEN ? ELSE ? END"
                   " WHERE RaceID = ? AND FleetID % 2 = 0",
                   {reserve.AdminCommandID, top.AdminCommandID, race});
        // A captain leads each fleet, numbered in fleet order; an admiral leads the top command.
        const std::string name = std::string("substr('") + kInitials + "', 1 + (? + f.FleetID) % " +
                                 std::to_string(std::string_view(kInitials).size()) + ", 1) || '. ' || (SELECT n FROM " +
                                 kSurnames + " WHERE k = (? * 7 + f.FleetID) % " + std::to_string(kSurnameCount) + ")";
        db.execute("INSERT INTO Commander (RaceID, Name, RankID, Seniority, GradeID, FleetID, DatePromoted, Notes)"
                   " SELECT f.RaceID, " + name + ", ?,"
                   " (SELECT COUNT(*) FROM Fleet g WHERE g.RaceID = f.RaceID AND g.FleetID <= f.FleetID), 4, f.FleetID, 0,"
                   " 'Promoted to Captain on Turn 0' FROM Fleet f WHERE f.RaceID = ?",
                   {race, race, rankIDs[2], race});
        db.execute("INSERT INTO Commander (RaceID, Name, RankID, Seniority, GradeID, ACID, Notes)"
                   " SELECT ?, 'T. ' || n, ?, 1, 5, ?, 'Promoted to Admiral on Turn 0' FROM " + std::string(kSurnames) +
                   " WHERE k = ? % " + std::to_string(kSurnameCount),
                   {race, rankIDs[0], top.AdminCommandID, race});
        // The sectors get colours of their own.
        db.execute("UPDATE AdminCommand SET Red = AdminCommandID * 53 % 256, Green = AdminCommandID * 97 % 256,"
                   " Blue = AdminCommandID * 151 % 256 WHERE RaceID = ? AND Sector = 1",
                   {race});
    }
}

}  // namespace vt::command
