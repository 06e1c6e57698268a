#include "command/campaign.h"

#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "row/AdminCommand.h"
#include "row/Race.h"
#include "row/Ranks.h"

namespace vt::command {

namespace {

constexpr const char* kLadder[] = {"Admiral", "Commodore", "Captain", "Commander", "Lieutenant"};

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
        db.execute("INSERT INTO Commander (RaceID, Name, RankID, Seniority, GradeID, FleetID, DatePromoted, Notes)"
                   " SELECT f.RaceID, 'Captain of ' || f.FleetName, ?,"
                   " (SELECT COUNT(*) FROM Fleet g WHERE g.RaceID = f.RaceID AND g.FleetID <= f.FleetID), 4, f.FleetID, 0,"
                   " 'Promoted to Captain on Turn 0' FROM Fleet f WHERE f.RaceID = ?",
                   {rankIDs[2], race});
        db.execute("INSERT INTO Commander (RaceID, Name, RankID, Seniority, GradeID, ACID, Notes)"
                   " VALUES (?, 'Admiral of the Fleet', ?, 1, 5, ?, 'Promoted to Admiral on Turn 0')",
                   {race, rankIDs[0], top.AdminCommandID});
        // The sectors get colours of their own.
        db.execute("UPDATE AdminCommand SET Red = AdminCommandID * 53 % 256, Green = AdminCommandID * 97 % 256,"
                   " Blue = AdminCommandID * 151 % 256 WHERE RaceID = ? AND Sector = 1",
                   {race});
    }
}

}  // namespace vt::command
