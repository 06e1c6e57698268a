#include "races/ui/racesave.h"

#include "core/action.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/services.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ui/runcommand.h"

namespace vt::ui {

NewRaceResult createRaceShown(const NewRaceInput& in) {
    CreateRace cmd{in.access, in.homeSystem, in.themeEntries, in.useThemes};
    if (!mayRun(cmd)) return {};
    bool offered = false;
    if (!runAction("cmdNew", [&] { offered = in.homeSystem && offersHomeSystem(*in.homeSystem); })) return {};
    if (offered) cmd.keepHome = dialogs().yesNo(homeSystemQuestion(*in.homeSystem));
    cmd.player = dialogs().yesNo(kPlayerRaceQuestion);
    if (!cmd.keepHome && offersGeneratedHome()) cmd.generateHome = dialogs().yesNo(kGenerateHomeQuestion);
    if (offersDesignPhilosophy()) cmd.philosophy = dialogs().yesNo(kDesignPhilQuestion);
    if (cmd.generateHome) dialogs().message(kGenerateHomeNotice);
    if (!runShown(cmd)) return {};
    NewRaceResult out = cmd.out;
    if (out.homeToGenerate) {
        // The system window shows the race it generates for: the new race is logged on meanwhile.
        logon().nDefaultRaceID = RaceId(out.RaceID);
        logon().sDefaultRaceTitle = kRaceTitlePlaceholder;
        int32_t generated = 0;
        runAction("cmdNew", [&] { outsideAction([&] { generated = services().generateHomeSystem(in.access, RaceId(out.RaceID)); }); });
        if (generated > 0) {
            out.SystemID = generated;
            out.systemGenerated = true;
        }
        SetMDICaption();
    }
    return out;
}

RaceAccess raceWindowAccess(const RaceAccess& held, RaceId RaceID) {
    if (held.covers(RaceID)) return held;
    try {
        return askRaceAccess(RaceID);
    } catch (...) {
        try {
            rethrowIn("cboRace");
        } catch (const VtError& e) {
            showErrorBox(e);
        }
        return {};
    }
}

SaveResult saveRaceShown(const RaceAccess& access, const std::string& shownTitle, const RaceEdits& edits,
                         int shownThemeIndex, bool& warChanged, const std::optional<RaceRecord>& shown) {
    SaveRace cmd{access, shownTitle, edits, shownThemeIndex, warChanged};
    cmd.shown = shown;
    const std::string changed = changedElsewhere("race");
    CommandRefusal refused;
    if (!runAction("cmdUpdate", [&] { refused = refusalNow(cmd); })) return {};
    if (refused) {
        dialogs().message(*refused);
        SaveResult out;
        const bool gone = refused->rfind("No Record of Race in cmdUpdate", 0) == 0;
        out.outcome = gone ? SaveResult::Outcome::NotFound : SaveResult::Outcome::Refused;
        out.focus = saveFocus(*refused);
        out.changedElsewhere = *refused == changed;
        return out;
    }
    for (const std::string& notice : saveNotices(edits)) dialogs().message(notice);
    bool moves = false;
    if (!runAction("cmdUpdate", [&] { moves = movesHomeSystem(shownTitle, edits.homeSystem); })) return {};
    if (moves && !access.spaceMaster()) {
        // Another existing system as home needs the referee's password; without it the rest is saved.
        dialogs().message(kSMForHomeSystem);
        cmd.homeAccess = askSpaceMasterAccess();
        if (!cmd.homeAccess.spaceMaster()) dialogs().message(kNoSMForHomeSystem);
    }
    const CommandResult r = run(cmd);
    if (r.refused()) dialogs().message(r.refusal);
    if (!r.done) {
        SaveResult out;
        out.changedElsewhere = r.refused() && r.refusal == changed;
        return out;
    }
    warChanged = false;
    // The main caption names the logged-on race by its saved title.
    if (cmd.out.outcome == SaveResult::Outcome::Saved && cmd.out.RaceID == logon().nDefaultRaceID.value()) {
        logon().sDefaultRaceTitle = cmd.out.savedTitle;
        SetMDICaption();
    }
    return cmd.out;
}

}  // namespace vt::ui
