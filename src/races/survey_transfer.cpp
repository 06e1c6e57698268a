#include "races/survey_transfer.h"

#include <algorithm>
#include <array>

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

// Interconnection status: 2 (warp point to warp point) and 3 (via the star) together make 4 (both).
int64_t mergedICN(int64_t mine, int64_t given) {
    if (given == 4 || (mine == 2 && given == 3) || (mine == 3 && given == 2)) return 4;
    return std::max(mine, given);
}

void copySystems(Database& db, int32_t give, int32_t receive) {
    auto giver = db.openRecordset("select * from RaceSysSurvey where RaceID = ? order by SystemID", {Variant(give)},
                                  RecordsetType::Snapshot);
    for (; !giver.eof(); giver.moveNext()) {
        Variant systemID = giver["SystemID"];
        auto mine = db.openRecordset("select * from RaceSysSurvey where RaceID = ? and SystemID = ?",
                                     {Variant(receive), systemID});
        if (mine.eof()) {
            mine.addNew();
            mine.set("RaceID", Variant(receive));
            for (const char* c : {"SystemID", "Name", "ControlRaceID", "Probe", "TurnDiscovered", "LastSaved",
                                  "ICNStatus", "Xcor", "Ycor"})
                mine.set(c, giver[c]);
            for (const char* c : kPointColumns) mine.set(c, giver[c]);
        } else {
            mine.edit();
            // Probe values other than 1 mark other full knowledge; an existing one is kept.
            if (giver["Probe"].toLongOr(0) != 0 && mine["Probe"].toLongOr(0) == 0) mine.set("Probe", giver["Probe"]);
            for (const char* c : kPointColumns)
                if (giver[c].toLongOr(0) > mine[c].toLongOr(0)) mine.set(c, giver[c]);
            mine.set("ICNStatus",
                     Variant(static_cast<long>(mergedICN(mine["ICNStatus"].toLongOr(0), giver["ICNStatus"].toLongOr(0)))));
        }
        if (mine["ControlRaceID"].toLongOr(0) == give) mine.set("ControlRaceID", Variant(receive));
        mine.update();
    }
}

void copyWarpPoints(Database& db, int32_t give, int32_t receive) {
    auto giver = db.openRecordset("select WarpPointID, Charted, Explored from RaceWPSurvey where RaceID = ? "
                                  "order by WarpPointID",
                                  {Variant(give)}, RecordsetType::Snapshot);
    for (; !giver.eof(); giver.moveNext()) {
        Variant wp = giver["WarpPointID"];
        auto mine = db.openRecordset("select * from RaceWPSurvey where RaceID = ? and WarpPointID = ?",
                                     {Variant(receive), wp});
        if (mine.eof()) {
            mine.addNew();
            mine.set("RaceID", Variant(receive));
            mine.set("WarpPointID", wp);
            mine.set("Charted", giver["Charted"]);
            mine.set("Explored", giver["Explored"]);
        } else {
            mine.edit();
            if (giver["Charted"].toLongOr(0) == 1) mine.set("Charted", Variant(1L));
            if (giver["Explored"].toLongOr(0) == 1) mine.set("Explored", Variant(1L));
        }
        mine.update();
    }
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
