#include "races/logon.h"

#include "core/access.h"
#include "core/action.h"
#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/session.h"
#include "row/Race.h"
#include "row/ids.h"
#include "core/errors.h"
#include "core/fields.h"
#include "core/passwords.h"
#include "core/state.h"
#include "core/switches.h"
#include "core/windows.h"
#include "core/media.h"

namespace vt {

namespace {
struct SelectRaceRow {
    RaceId RaceID;
    std::string RaceTitle, Password;
    VT_COLUMNS(SelectRaceRow, RaceID, RaceTitle, Password)
};
}  // namespace

std::vector<SelectRaceEntry> PopulateRaces(RaceId pickRaceID) {
    return trap("PopulateRaces", [&] {
        std::vector<SelectRaceEntry> out;
        if (!currentGameId()) return out;
        std::string sql =
            "select RaceID, RaceTitle, Password from Race where GameID = ? and \"Default\" = 0 and SelectRace = 1";
        Params params{currentGameId()};
        if (pickRaceID.value() > 0) {
            sql += " and RaceID <> ?";
            params.emplace_back(pickRaceID);
        }
        sql += " order by RaceTitle COLLATE NATURALSORT";
        for (const SelectRaceRow& r : rows::query<SelectRaceRow>(dbVeltrane(), sql, params))
            out.push_back({r.RaceID, r.RaceTitle, r.Password});
        return out;
    });
}

bool LogOnAsRace(const SelectRaceEntry& race, const std::string& entered, std::string& refusal) {
    return trap("cmdSelect", [&] {
        auto& l = logon();
        if (!l.bSM) {
            // The row's value now, not the one listed when the window opened.
            std::optional<std::string> stored = GetRacePassword(race.RaceID);
            if (!VerifyPassword(entered, stored)) {
                refusal = "Incorrect Password";
                return false;
            }
            if (!stored->empty() && !IsPasswordHash(*stored))
                dbVeltrane().execute("update Race set Password = ? where RaceID = ?",
                                     {Variant(HashPassword(entered)), Variant(race.RaceID)});
        }
        const bool changed = l.nDefaultRaceID != race.RaceID;
        l.nDefaultRaceID = race.RaceID;
        l.sDefaultRaceTitle = race.RaceTitle;
        // Without its password the race stays logged on only while Space Master mode does.
        l.bDefaultRaceUnderSM = l.bSM;
        SetMDICaption();
        if (changed) endLoggedOnAccess();
        if (switches().bMusicOn) PlayRaceTune(race.RaceID);
        return true;
    });
}

void PlayRaceTune(RaceId RaceID) { playRaceThemeTune(RaceID); }

bool MakeDefaultRace(const RaceAccess& access, RaceId RaceID, const std::string& RaceTitle) {
    return trap("cmdDefault", [&] {
        if (!RaceID) return false;
        access.require(RaceID);
        auto& l = logon();
        const bool changed = l.nDefaultRaceID != RaceID;
        // Let in by Space Master mode, no password was given for the race.
        const bool underSM = access.spaceMaster() && l.bSM;
        l.nDefaultRaceID = RaceID;
        l.sDefaultRaceTitle = RaceTitle;
        if (changed) l.bDefaultRaceUnderSM = underSM;
        if (switches().bMusicOn) PlayRaceTune(RaceID);
        SetMDICaption();
        if (changed) endLoggedOnAccess();
        return true;
    });
}

CommandRefusal SetSelectRace::check() const {
    if (!rows::find<row::Race>(dbVeltrane(), raceID)) return std::string("ERROR: No Record");
    return std::nullopt;
}

void SetSelectRace::apply() {
    auto r = rows::find<row::Race>(dbVeltrane(), raceID);
    r->SelectRace = ticked ? 1 : 0;
    rows::update(dbVeltrane(), *r, &row::Race::SelectRace);
}

}  // namespace vt
