#include "races/survey_transfer.h"

#include <array>
#include <string>

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/errors.h"
#include "core/passwords.h"
#include "core/state.h"
#include "races/logon.h"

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
    const Params ids{Variant(static_cast<long>(give)), Variant(static_cast<long>(receive))};
    // Shared records first, so that the records added below are not merged with themselves.
    // Survey points keep the greater value; a probe mark is taken only where there is none;
    // interconnection status 2 (warp point to warp point) and 3 (via the star) together make 4
    // (both), and a given 4 always stands; otherwise the greater status.
    std::string sets = "Probe = case when " + given("Probe") + " <> 0 and Probe = 0 then " + given("Probe") +
                       " else Probe end, ICNStatus = case when " + given("ICNStatus") + " = 4 or (ICNStatus = 2 and " +
                       given("ICNStatus") + " = 3) or (ICNStatus = 3 and " + given("ICNStatus") +
                       " = 2) then 4 else max(ICNStatus, " + given("ICNStatus") + ") end";
    for (const char* c : kPointColumns)
        sets += std::string(", ") + c + " = max(" + c + ", " + given(c) + ")";
    db.execute("update RaceSysSurvey set " + sets +
                   ", ControlRaceID = case when ControlRaceID = ?1 then ?2 else ControlRaceID end "
                   "where RaceID = ?2 and SystemID in (select SystemID from RaceSysSurvey where RaceID = ?1)",
               ids);
    // Records the receiver lacks are copied; a system the giver controls shows the receiver.
    std::string cols = "SystemID, Name, Probe, TurnDiscovered, LastSaved, ICNStatus, Xcor, Ycor";
    for (const char* c : kPointColumns) cols += std::string(", ") + c;
    db.execute("insert into RaceSysSurvey (RaceID, ControlRaceID, " + cols +
                   ") select ?2, case when g.ControlRaceID = ?1 then ?2 else g.ControlRaceID end, " + cols +
                   " from RaceSysSurvey g where g.RaceID = ?1 and not exists "
                   "(select 1 from RaceSysSurvey r where r.RaceID = ?2 and r.SystemID = g.SystemID) "
                   "order by g.SystemID",
               ids);
}

void copyWarpPoints(Database& db, int32_t give, int32_t receive) {
    const Params ids{Variant(static_cast<long>(give)), Variant(static_cast<long>(receive))};
    db.execute("update RaceWPSurvey set "
               "Charted = case when (select g.Charted from RaceWPSurvey g where g.RaceID = ?1 and "
               "g.WarpPointID = RaceWPSurvey.WarpPointID) = 1 then 1 else Charted end, "
               "Explored = case when (select g.Explored from RaceWPSurvey g where g.RaceID = ?1 and "
               "g.WarpPointID = RaceWPSurvey.WarpPointID) = 1 then 1 else Explored end "
               "where RaceID = ?2 and WarpPointID in (select WarpPointID from RaceWPSurvey where RaceID = ?1)",
               ids);
    db.execute("insert into RaceWPSurvey (RaceID, WarpPointID, Charted, Explored) "
               "select ?2, g.WarpPointID, g.Charted, g.Explored from RaceWPSurvey g where g.RaceID = ?1 and "
               "not exists (select 1 from RaceWPSurvey r where r.RaceID = ?2 and r.WarpPointID = g.WarpPointID) "
               "order by g.WarpPointID",
               ids);
}

}  // namespace

void CopyRaceSysData(int32_t GiveRaceID, int32_t ReceiveRaceID) {
    trap("CopyRaceSysData", [&] {
        Database& db = dbVeltrane();
        copySystems(db, GiveRaceID, ReceiveRaceID);
        copyWarpPoints(db, GiveRaceID, ReceiveRaceID);
    });
}

void SetupAllSystemData(int32_t RaceID) {
    trap("SetupAllSystemData", [&] {
        Database& db = dbVeltrane();
        const Variant game(static_cast<long>(vt::game().nGameID));
        const Variant race(static_cast<long>(RaceID));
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
        auto rs = dbVeltrane().openRecordset("select SendRaceID, ReceiveRaceID from SurveyTransfer where GameID = ?",
                                             {Variant(static_cast<long>(game().nGameID))}, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            CopyRaceSysData(static_cast<int32_t>(rs["SendRaceID"].toLong()),
                            static_cast<int32_t>(rs["ReceiveRaceID"].toLong()));
    });
}

bool HasSurveyTransfer(int32_t SendRaceID, int32_t ReceiveRaceID) {
    return trap("cboReceiveRace_Click", [&] {
        if (SendRaceID == 0 || ReceiveRaceID == 0) return false;
        Variant v = dbVeltrane().scalar("select count(*) from SurveyTransfer where SendRaceID = ? and ReceiveRaceID = ?",
                                        {Variant(static_cast<long>(SendRaceID)), Variant(static_cast<long>(ReceiveRaceID))});
        return v.toLongOr(0) > 0;
    });
}

GiveDataResult GiveSurveyData(int32_t GiveRaceID, const std::string& GiveTitle, int32_t ReceiveRaceID,
                              const std::string& ReceiveTitle, bool standing, int32_t grantedRaceID) {
    return trap("cmdGiveData_Click", [&] {
        GiveDataResult r;
        if (ReceiveRaceID == 0) {
            dialogs().message("Please select race to receive system and warp point data");
            r.focus = SurveyFocus::ReceiveRace;
            return r;
        }
        if (GiveRaceID == 0) {
            dialogs().message("Please select race giving system and warp point data");
            r.focus = SurveyFocus::GiveRace;
            return r;
        }
        // The window only offers this with access to the giving race; the action holds to it too.
        if (!ensureRaceAccess(GiveRaceID, grantedRaceID)) return r;
        if (!dialogs().yesNo("Are you really sure you want the " + GiveTitle +
                             " to give all systems and warp point data to the " + ReceiveTitle))
            return r;
        CopyRaceSysData(GiveRaceID, ReceiveRaceID);
        r.copied = true;
        const Params pair{Variant(static_cast<long>(GiveRaceID)), Variant(static_cast<long>(ReceiveRaceID))};
        bool exists = HasSurveyTransfer(GiveRaceID, ReceiveRaceID);
        if (!exists && standing)
            dbVeltrane().execute("insert into SurveyTransfer (SendRaceID, ReceiveRaceID, GameID) values (?, ?, ?)",
                                 {pair[0], pair[1], Variant(static_cast<long>(game().nGameID))});
        else if (exists && !standing)
            dbVeltrane().execute("delete from SurveyTransfer where SendRaceID = ? and ReceiveRaceID = ?", pair);
        return r;
    });
}

bool GiveAllSystemData(int32_t RaceID) {
    return trap("cmdSysData_Click", [&] {
        if (RaceID == 0) {
            dialogs().message("Please select a race");
            return false;
        }
        if (!logon().bSM && !askSpaceMasterPassword()) {
            dialogs().message("Only the spacemaster may use this function");
            return false;
        }
        if (!dialogs().yesNo("Are you really sure you want to give all system and warp point data in the current "
                             "universe to this race?"))
            return false;
        SetupAllSystemData(RaceID);
        return true;
    });
}

}  // namespace vt
