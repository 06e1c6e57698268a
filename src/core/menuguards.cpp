#include "core/menuguards.h"

#include "core/gamesettings.h"
#include "core/loggedon.h"

#include "core/action.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/monthrun.h"
#include "core/passwords.h"
#include "core/state.h"
#include "core/windows.h"
#include "row/ids.h"
#include "core/access.h"

namespace vt {

const std::vector<MenuGuard>& menuGuards() {
    using K = GuardKind;
    static const std::vector<MenuGuard> table = {
        {"mnuRestoreMonth", {K::SpaceMaster, kNoSMPermission}},
        {"mnuTurnResults", {K::SpaceMaster, kNoSMPermission}},
        {"mnuSummary", {K::SpaceMaster, kNoSMPermission, true}},
        {"mnuInteraction", {K::SpaceMaster, kNoSMPermission}},
        {"mnuCompare", {K::SpaceMaster, kNoSMPermission}},
        {"mnuChart", {K::SpaceMaster, kNoSMPermission}},
        {"mnuModifyWarpLinks", {K::SpaceMaster, kNoWarpLinkChange}},
        {"mnuStart", {K::SpaceMaster, kNoSMPermission}},
        {"mnuRaceStatus", {K::SpaceMaster, kNoSMPermission}},
        {"mnuResAvail", {K::SpaceMasterAlways, kNoValidSMPassword}},
        {"munGovt", {K::SpaceMaster, kNoSMPermission}},
        {"mnuTransferFleet", {K::SpaceMaster, kNoSMPermission}},
        // The repairs rewrite every race's rows: the referee's.
        {"mnUDB", {K::SpaceMaster, kNoSMPermission}},
        {"mnuCMG", {K::SpaceMaster, kNoSMPermission}},
        {"mnuDepot", {K::SpaceMaster, kNoSMPermission}},
        {"mnuCargo", {K::DefaultRace, kRaceForMenuOption}},
        {"mnuHierarchy", {K::DefaultRace, kRaceForOrderOfBattle}},
        {"mnuClassDep", {K::DefaultRace, kRaceForClassDeployments}},
        {"mnuCommand", {K::DefaultRace, kRaceForOrderOfBattle}},
        {"mnuMovePop", {K::DefaultRace, kRaceForMap}},
        {"mnuSDT", {K::DefaultRace, kRaceForDistanceTree, true}},
        {"mnuMap", {K::DefaultRace, kRaceForMap, true}},
        {"mnuBattleMap", {K::DefaultRace, kRaceForTacticalMap}},
        {"mnuDesign", {K::DefaultRace, kRaceForDesign}},
        {"mnuAutoDesign", {K::DefaultRace, kRaceForDesign}},
        {"mnuPolitics", {K::DefaultRace, kRaceForRelations}},
        {"mnuRecHist", {K::DefaultRace, kRaceForHistoryNotes}},
        {"mnuUpdatControl", {K::DefaultRace, kSelectRaceForOption}},
        {"mnuMakeFleetsVisible", {K::DefaultRace, kSelectRaceForOption}},
    };
    return table;
}

Guard menuGuard(std::string_view entry) {
    for (const auto& g : menuGuards())
        if (entry == g.entry) return g.guard;
    return {};
}

GuardOutcome decideGuard(const Guard& g) {
    if (g.kind != GuardKind::None && !gameDatabaseOpen()) return {std::nullopt, kNoGameOpen};
    RaceAccess access = currentAccess();
    bool pass = true;
    switch (g.kind) {
        case GuardKind::None: break;
        case GuardKind::DefaultRace: pass = bool(loggedOnRace()); break;
        case GuardKind::SpaceMaster:
        case GuardKind::SpaceMasterAlways:
            access = askSpaceMasterAccess(g.kind == GuardKind::SpaceMasterAlways);
            pass = access.spaceMaster();
            break;
    }
    if (!pass) return {std::nullopt, g.refusal ? g.refusal : ""};
    if (g.needsSystems && !CheckForSystems()) return {std::nullopt, kNoSystems};
    return {access, nullptr};
}

namespace {
struct GameClock {
    int32_t GameTurn{}, GameImpulse{};
    VT_COLUMNS(GameClock, GameTurn, GameImpulse)
};
}  // namespace

bool confirmEndTurn() {
    auto& g = game();
    // Another copy of the program may have moved the game on since this one read it.
    if (const auto stored = rows::queryFirst<GameClock>(
            dbVeltrane(), "SELECT GameTurn, GameImpulse FROM Game WHERE GameID = ?", {g.nGameID})) {
        const int shown = g.nGameTurn;
        g.nGameTurn = stored->GameTurn;
        g.nGameImpulse = stored->GameImpulse;
        if (g.nGameTurn != shown) {
            dialogs().message(month::endedElsewhere(shown, g.nGameTurn));
            return false;
        }
    }
    if (g.nGameImpulse >= 7 || g.nGameTurn <= 0) return dialogs().yesNo(kAskEndTurn);
    if (!dialogs().yesNo(kAskEndTurnImpulses)) return false;
    return dialogs().yesNo(kAskEndTurnReally);
}

OpenArgs treeArgs(int kind) {
    OpenArgs a;
    a.raceID = loggedOnRace();
    a.treeType = kind;
    return a;
}

namespace {
struct MapStart {
    SystemId SystemID;
    int32_t TechLevel{}, MapSize{}, ShowHighlight{};
    VT_COLUMNS(MapStart, SystemID, TechLevel, MapSize, ShowHighlight)
};
}  // namespace

long prepareOldMap() {
    auto& h = windowValues();
    auto race = rows::queryFirst<MapStart>(
        dbVeltrane(), "SELECT SystemID, TechLevel, MapSize, ShowHighlight FROM Race WHERE RaceID = ?",
        {loggedOnRace()});
    if (!race) return 0;
    h.nRaceTechLevel = race->TechLevel;
    h.nMapScale = race->MapSize;
    h.nShowHighlight = race->ShowHighlight;
    const long home = race->SystemID.value();
    if (home > 0) h.nLaunchSystemID = SystemId(home);
    return home;
}

}  // namespace vt
