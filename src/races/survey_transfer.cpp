#include "races/survey_transfer.h"

#include <array>
#include <string>

#include "core/currentgame.h"
#include "races/race.h"
#include "core/action.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "races/logon.h"
#include "row/SurveyTransfer.h"

namespace vt {

namespace {

constexpr std::array<const char*, 8> kPointColumns = {"RoughPoints", "DetailedPoints", "HWPoints",  "NHWPoints",
                                                      "AstPoints",   "CHWPoints",      "CNHWPoints", "CAstPoints"};

// The giver's value of `column` for the receiver's row being updated.
std::string given(const char* column) {
    return std::string("(select g.") + column +
           " from RaceSysSurvey g where g.RaceID = ?1 and g.SystemID = RaceSysSurvey.SystemID)";
}

void copySystems(Database& db, int32_t give, int32_t receive) {
    const Params ids{Variant(give), Variant(receive)};
    // Shared records first, so that the records added below are not merged with themselves.
    // Survey points keep the greater value; a probe mark is taken only where there is none;
    // interconnection status 2 (warp point to warp point) and 3 (via the star) together make 4
    // (both), and a given 4 always stands; otherwise the greater status.
    std::string sets = "Probe = case when " + given("Probe") + " <> 0 and Probe = 0 then " + given("Probe") +
                       " else Probe end, ICNStatus = case when " + given("ICNStatus") + " = 4 or (ICNStatus = 2 and " +
                       given("ICNStatus") + " = 3) or (ICNStatus = 3 and " + given("ICNStatus") +
                       " = 2) then 4 when " + given("ICNStatus") + " > ICNStatus then " + given("ICNStatus") +
                       " else ICNStatus end";
    // An empty value on either side fails the comparison and leaves the receiver's value.
    for (const char* c : kPointColumns)
        sets += std::string(", ") + c + " = case when " + given(c) + " > " + c + " then " + given(c) + " else " + c + " end";
    db.execute("update RaceSysSurvey set " + sets +
                   ", ControlRaceID = case when ControlRaceID = ?1 then ?2 else ControlRaceID end "
                   "where RaceID = ?2 and SystemID in (select g.SystemID from RaceSysSurvey g join System s on "
                   "s.SystemID = g.SystemID where g.RaceID = ?1)",
               ids);
    // Records the receiver lacks are copied; a system the giver controls shows the receiver.
    std::string cols = "SystemID, Name, Probe, TurnDiscovered, LastSaved, ICNStatus, Xcor, Ycor";
    std::string from = "g.SystemID, g.Name, g.Probe, g.TurnDiscovered, g.LastSaved, g.ICNStatus, g.Xcor, g.Ycor";
    for (const char* c : kPointColumns) {
        cols += std::string(", ") + c;
        from += std::string(", g.") + c;
    }
    db.execute("insert into RaceSysSurvey (RaceID, ControlRaceID, " + cols +
                   ") select ?2, case when g.ControlRaceID = ?1 then ?2 else g.ControlRaceID end, " + from +
                   " from RaceSysSurvey g join System s on s.SystemID = g.SystemID where g.RaceID = ?1 and not exists "
                   "(select 1 from RaceSysSurvey r where r.RaceID = ?2 and r.SystemID = g.SystemID) "
                   "order by g.SystemID",
               ids);
}

void copyWarpPoints(Database& db, int32_t give, int32_t receive) {
    const Params ids{Variant(give), Variant(receive)};
    db.execute("update RaceWPSurvey set "
               "Charted = case when (select g.Charted from RaceWPSurvey g where g.RaceID = ?1 and "
               "g.WarpPointID = RaceWPSurvey.WarpPointID) = 1 then 1 else Charted end, "
               "Explored = case when (select g.Explored from RaceWPSurvey g where g.RaceID = ?1 and "
               "g.WarpPointID = RaceWPSurvey.WarpPointID) = 1 then 1 else Explored end "
               "where RaceID = ?2 and WarpPointID in (select g.WarpPointID from RaceWPSurvey g join WarpPoint w on "
               "w.WarpPointID = g.WarpPointID where g.RaceID = ?1)",
               ids);
    db.execute("insert into RaceWPSurvey (RaceID, WarpPointID, Charted, Explored) "
               "select ?2, g.WarpPointID, g.Charted, g.Explored from RaceWPSurvey g join WarpPoint w on "
               "w.WarpPointID = g.WarpPointID where g.RaceID = ?1 and "
               "not exists (select 1 from RaceWPSurvey r where r.RaceID = ?2 and r.WarpPointID = g.WarpPointID) "
               "order by g.WarpPointID",
               ids);
}

}  // namespace

void CopyRaceSysData(RaceId GiveRaceID, RaceId ReceiveRaceID) {
    trap("CopyRaceSysData", [&] {
        if (GiveRaceID == ReceiveRaceID) return;  // a race knows what it knows
        Database& db = dbVeltrane();
        copySystems(db, GiveRaceID.value(), ReceiveRaceID.value());
        copyWarpPoints(db, GiveRaceID.value(), ReceiveRaceID.value());
    });
}

void SetupAllSystemData(RaceId RaceID) {
    trap("SetupAllSystemData", [&] {
        Database& db = dbVeltrane();
        const Variant game(currentGameId());
        const Variant race(RaceID);
        db.execute("insert into RaceSysSurvey (RaceID, SystemID, Name, Probe, RoughPoints, DetailedPoints, "
                   "HWPoints, NHWPoints, AstPoints, CHWPoints, CNHWPoints, CAstPoints) "
                   "select ?, s.SystemID, 'System ' || s.SystemNumber, 1, 200, 200, 50, 50, 50, 50, 50, 50 "
                   "from System s where s.GameID = ? and not exists "
                   "(select 1 from RaceSysSurvey r where r.RaceID = ? and r.SystemID = s.SystemID) "
                   "order by s.SystemID",
                   {race, game, race});
        db.execute("insert into RaceWPSurvey (WarpPointID, RaceID, Charted, Explored) "
                   "select w.WarpPointID, ?, 1, 1 from WarpPoint w join System s on s.SystemID = w.SystemID "
                   "where s.GameID = ? and not exists "
                   "(select 1 from RaceWPSurvey r where r.RaceID = ? and r.WarpPointID = w.WarpPointID) "
                   "order by w.WarpPointID",
                   {race, game, race});
    });
}

void ApplySurveyTransfers() {
    trap("ApplySurveyTransfers", [&] {
        // A transfer from or to a race that no longer exists is dropped, not applied.
        dbVeltrane().execute("delete from SurveyTransfer where GameID = ? and (not exists (select 1 from Race r where "
                             "r.RaceID = SendRaceID) or not exists (select 1 from Race r where r.RaceID = ReceiveRaceID))",
                             {currentGameId()});
        for (const row::SurveyTransfer& t :
             rows::select<row::SurveyTransfer>(dbVeltrane(), "WHERE GameID = ?", {currentGameId()}))
            CopyRaceSysData(t.SendRaceID, t.ReceiveRaceID);
    });
}

bool HasSurveyTransfer(RaceId SendRaceID, RaceId ReceiveRaceID) {
    return trap("cboReceiveRace_Click", [&] {
        if (!SendRaceID || !ReceiveRaceID) return false;
        Variant v = dbVeltrane().scalar("select count(*) from SurveyTransfer where SendRaceID = ? and ReceiveRaceID = ?",
                                        {Variant(SendRaceID), Variant(ReceiveRaceID)});
        return v.toLongOr(0) > 0;
    });
}

SurveyFocus surveyFocus(const std::string& refusal) {
    if (refusal == kSelectReceivingRace) return SurveyFocus::ReceiveRace;
    if (refusal == kSelectGivingRace) return SurveyFocus::GiveRace;
    return SurveyFocus::None;
}

std::string giveSurveyDataQuestion(const std::string& giveTitle, const std::string& receiveTitle) {
    return "Are you really sure you want the " + giveTitle + " to give all systems and warp point data to the " + receiveTitle;
}

CommandRefusal GiveSurveyData::check() const {
    if (!raceOfTheGame(receiveRaceID)) return kSelectReceivingRace;
    if (!raceOfTheGame(giveRaceID)) return kSelectGivingRace;
    return std::nullopt;
}

void GiveSurveyData::apply() {
    trap("cmdGiveData_Click", [&] {
        CopyRaceSysData(giveRaceID, receiveRaceID);
        const Params pair{Variant(giveRaceID), Variant(receiveRaceID)};
        const bool exists = HasSurveyTransfer(giveRaceID, receiveRaceID);
        if (!exists && standing)
            dbVeltrane().execute("insert into SurveyTransfer (SendRaceID, ReceiveRaceID, GameID) values (?, ?, ?)",
                                 {pair[0], pair[1], currentGameId()});
        else if (exists && !standing)
            dbVeltrane().execute("delete from SurveyTransfer where SendRaceID = ? and ReceiveRaceID = ?", pair);
    });
}

CommandRefusal GiveAllSystemData::check() const {
    if (!raceOfTheGame(raceID)) return kSelectARace;
    return std::nullopt;
}

void GiveAllSystemData::apply() {
    trap("cmdSysData_Click", [&] { SetupAllSystemData(raceID); });
}

}  // namespace vt

namespace vt {

namespace {

// The chosen systems go into a temporary table, so any number of them fits one statement.
constexpr const char* kChosen = "(select SystemID from temp.TransferSystem)";

void fillChosenSystems(Database& db, const std::vector<SystemId>& ids) {
    db.execute("create temp table if not exists TransferSystem (SystemID integer primary key)");
    db.execute("delete from temp.TransferSystem");
    for (SystemId id : ids)
        db.execute("insert or ignore into temp.TransferSystem (SystemID) values (?)", {Variant(id)});
}

std::string raised(const char* c) {
    return std::string(c) + " = case when (select g." + c +
           " from RaceSysSurvey g where g.RaceID = ?1 and g.SystemID = RaceSysSurvey.SystemID) > " + c +
           " then (select g." + c + " from RaceSysSurvey g where g.RaceID = ?1 and g.SystemID = RaceSysSurvey.SystemID) else " +
           c + " end, ";
}

void transferSystems(Database& db, const TransferSystemKnowledge& t) {
    const Params p{Variant(t.giveRaceID), Variant(t.receiveRaceID),
                   Variant(currentGameTurn())};
    db.execute(std::string("insert into RaceSysSurvey (RaceID, SystemID, Name, ControlRaceID, Probe, Xcor, Ycor, TurnDiscovered) "
               "select ?2, g.SystemID, g.Name, g.ControlRaceID, g.Probe, g.Xcor, g.Ycor, ?3 from RaceSysSurvey g "
               "where g.RaceID = ?1 and g.SystemID in ") + kChosen + " and not exists (select 1 from RaceSysSurvey r "
               "where r.RaceID = ?2 and r.SystemID = g.SystemID) order by g.Name COLLATE NATURALSORT",
               p);
    std::string sets;
    if (t.wpData)
        sets += raised("RoughPoints") + raised("DetailedPoints") +
                "ClosedWP = case when ClosedWP = 0 and (select g.ClosedWP from RaceSysSurvey g where g.RaceID = ?1 and "
                "g.SystemID = RaceSysSurvey.SystemID) = 1 then 1 else ClosedWP end, ";
    if (t.bodyData)
        for (const char* c : {"HWPoints", "NHWPoints", "CHWPoints", "CNHWPoints", "AstPoints", "CAstPoints"})
            sets += raised(c);
    db.execute("update RaceSysSurvey set " + sets + "LastSaved = ?3 where RaceID = ?2 and SystemID in " + kChosen +
                   " and SystemID in (select g.SystemID from RaceSysSurvey g where g.RaceID = ?1)",
               p);
}

void transferWarpPoints(Database& db, const TransferSystemKnowledge& t) {
    const Params p{Variant(t.giveRaceID), Variant(t.receiveRaceID)};
    const std::string giverWPs = std::string("from RaceWPSurvey g join WarpPoint w on w.WarpPointID = g.WarpPointID "
                                             "where g.RaceID = ?1 and w.SystemID in ") + kChosen;
    db.execute("insert into RaceWPSurvey (RaceID, WarpPointID) select ?2, g.WarpPointID " + giverWPs +
                   " and not exists (select 1 from RaceWPSurvey r where r.RaceID = ?2 and r.WarpPointID = g.WarpPointID) "
                   "order by g.WarpPointID",
               p);
    db.execute("update RaceWPSurvey set Charted = 1 where RaceID = ?2 and Charted = 0 and WarpPointID in "
               "(select g.WarpPointID " + giverWPs + " and g.Charted = 1)",
               p);
    // A link counts as explored for the receiver only once it knows both ends; the set is taken
    // before any flag changes, so the order of the systems does not matter.
    db.execute("create temp table if not exists TransferLink (WarpPointID integer, WPLink integer)");
    db.execute("delete from temp.TransferLink");
    db.execute("insert into temp.TransferLink (WarpPointID, WPLink) select w.WarpPointID, w.WPLink " + giverWPs +
                   " and g.Explored = 1 and w.WPLink <> 0 and exists (select 1 from RaceWPSurvey r where "
                   "r.RaceID = ?2 and r.WarpPointID = w.WarpPointID and r.Explored = 0) and exists "
                   "(select 1 from RaceWPSurvey f where f.RaceID = ?2 and f.WarpPointID = w.WPLink)",
               p);
    const Params receiver{p[1]};
    db.execute("update RaceWPSurvey set Explored = 1 where RaceID = ? and WarpPointID in "
               "(select WarpPointID from temp.TransferLink)",
               receiver);
    db.execute("update RaceWPSurvey set Charted = 1, Explored = 1 where RaceID = ? and WarpPointID in "
               "(select WPLink from temp.TransferLink)",
               receiver);
    db.execute("delete from temp.TransferLink");
}

}  // namespace

std::string transferQuestion(const std::string& giveTitle, const std::string& receiveTitle) {
    return "Are you sure you want the " + giveTitle + " to transfer their knowledge of the selected systems to the " +
           receiveTitle + "?";
}

CommandRefusal TransferSystemKnowledge::check() const {
    if (!raceOfTheGame(giveRaceID) || !raceOfTheGame(receiveRaceID))
        return "Please select the race giving and the race receiving the system knowledge";
    if (giveRaceID == receiveRaceID) return "A race cannot transfer system knowledge to itself";
    if (systems.empty()) return "Please select the systems to transfer";
    return std::nullopt;
}

void TransferSystemKnowledge::apply() {
    trap("cmdTransfer_Click", [&] {
        Database& db = dbVeltrane();
        fillChosenSystems(db, systems);
        transferSystems(db, *this);
        if (wpData) transferWarpPoints(db, *this);
        db.execute("delete from temp.TransferSystem");
    });
}

}  // namespace vt
