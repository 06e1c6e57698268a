#include "core/keycommands.h"

namespace vt {

namespace {

using C = HotKeyCommand;
using M = KeyMods;
using vk::F;
using vk::Letter;

HotKey menu(int key, M mods, const char* entry) { return {key, mods, C::MenuEntry, entry, {}}; }
HotKey own(int key, M mods, C command, Guard guard = {}) { return {key, mods, command, nullptr, guard}; }
HotKey ctrl(char letter, const char* entry) { return menu(Letter(letter), M::CtrlWithOrWithoutShift, entry); }

}  // namespace

const std::vector<HotKey>& hotKeys() {
    const Guard raceForCommand{GuardKind::DefaultRace, kRaceForCommandStructure};
    const Guard raceForMap{GuardKind::DefaultRace, kRaceForMap};
    const Guard raceForMapWithSystems{GuardKind::DefaultRace, kRaceForMap, true};
    const Guard raceForDesign{GuardKind::DefaultRace, kRaceForDesign};
    const Guard smPermission{GuardKind::SpaceMaster, kNoSMPermission};
    // Function keys: Ctrl is tested before Shift, so Ctrl+Shift mostly repeats Ctrl. F1 alone,
    // F10, Ctrl+C, Ctrl+O, Ctrl+P and unlisted keys do nothing.
    static const std::vector<HotKey> table = {
        own(F(1), M::Shift, C::CommandStructureTree, raceForCommand),
        menu(F(1), M::Ctrl, "mnuEconomics"),
        own(F(1), M::CtrlShift, C::EconomicsThenCommandStructure),
        menu(F(2), M::Alone, "mnuRaceDetails"),
        menu(F(2), M::Shift, "mnuCalc"),
        menu(F(2), M::Ctrl, "mnuPopulations"),
        own(F(2), M::CtrlShift, C::NextImpulse),
        menu(F(3), M::Alone, "mnuCommanders"),
        menu(F(3), M::Shift, "mnuResolver"),
        menu(F(3), M::Ctrl, "mnuShipyard"),
        menu(F(3), M::CtrlShift, "mnuShipyard"),
        menu(F(4), M::Alone, "mnuFleets"),
        menu(F(4), M::Shift, "mnuQuick"),
        menu(F(4), M::Ctrl, "mnuAdmin"),
        menu(F(4), M::CtrlShift, "mnuAdmin"),
        menu(F(5), M::Alone, "mnuClasses"),
        menu(F(5), M::Shift, "mnuRecHist"),
        menu(F(5), M::Ctrl, "mnuHistory"),
        menu(F(5), M::CtrlShift, "mnuHistory"),
        menu(F(6), M::Alone, "mnuShips"),
        menu(F(6), M::Shift, "mnuStats"),
        own(F(6), M::Ctrl, C::FreightNetwork, raceForMap),
        own(F(6), M::CtrlShift, C::FreightNetwork, raceForMap),
        menu(F(7), M::Alone, "mnuNewResearch"),
        menu(F(7), M::Shift, "mnuRam"),
        own(F(7), M::Ctrl, C::RelationsBehindSM, smPermission),
        own(F(7), M::CtrlShift, C::RelationsBehindSM, smPermission),
        own(F(8), M::Alone, C::DesignKeepingHandOver, raceForDesign),
        menu(F(8), M::Shift, "mnuRIA"),
        menu(F(8), M::Ctrl, "mnuAutoDesign"),
        menu(F(8), M::CtrlShift, "mnuAutoDesign"),
        menu(F(9), M::Alone, "mnuGen"),
        menu(F(9), M::Shift, "mnuPath"),
        menu(F(9), M::Ctrl, "mnuSummary"),
        menu(F(9), M::CtrlShift, "mnuSummary"),
        menu(F(11), M::Alone, "mnuGGM"),
        menu(F(11), M::Shift, "mnuGGM"),
        own(F(11), M::Ctrl, C::OldMapWithHabitability, raceForMapWithSystems),
        menu(F(11), M::CtrlShift, "mnuTransferFleet"),
        menu(F(12), M::Alone, "mnuMoves"),
        menu(F(12), M::Shift, "mnuDamShips"),
        menu(F(12), M::Ctrl, "mnuTechSys"),
        menu(F(12), M::CtrlShift, "mnuTechSys"),
        // Letters and the main keyboard's 0 act only with Ctrl; Shift makes no difference.
        ctrl('A', "mnuACS"),
        // The battle window's menu shortcut, so that it opens from every window as from the menu.
        ctrl('B', "mnuBattleWindow"),
        ctrl('D', "mnuPhil"),
        own(Letter('E'), M::CtrlWithOrWithoutShift, C::EditTechOld),
        ctrl('F', "mnuItems"),
        ctrl('G', "mnuStart"),
        ctrl('H', "mnuHierarchy"),
        ctrl('I', "mnuGame"),
        ctrl('J', "mnuJRill"),
        ctrl('K', "mnuDist"),
        ctrl('L', "mnuModifyWarpLinks"),
        ctrl('M', "mnuMessages"),
        ctrl('N', "mnuGround"),
        menu(vk::Digit0, M::CtrlWithOrWithoutShift, "mnuSMOff"),
        ctrl('Q', "mnuInteraction"),
        ctrl('R', "mnuSelectDefault"),
        ctrl('S', "mnuSM"),
        ctrl('U', "mnuMines"),
        ctrl('W', "mnuRSA"),
        ctrl('Y', "mnuClassDep"),
    };
    return table;
}

KeyDecision decideKey(int keyCode, int shiftState) {
    const int m = shiftState & (kShiftMask | kCtrlMask);  // Alt is ignored
    auto answers = [m](KeyMods mods) {
        switch (mods) {
            case KeyMods::Alone: return m == 0;
            case KeyMods::Shift: return m == kShiftMask;
            case KeyMods::Ctrl: return m == kCtrlMask;
            case KeyMods::CtrlShift: return m == (kCtrlMask | kShiftMask);
            case KeyMods::CtrlWithOrWithoutShift: return (m & kCtrlMask) != 0;
        }
        return false;
    };
    for (const auto& row : hotKeys()) {
        if (row.key != keyCode || !answers(row.mods)) continue;
        KeyDecision d;
        d.row = &row;
        d.guard = row.command == HotKeyCommand::MenuEntry ? menuGuard(row.menuEntry) : row.guard;
        return d;
    }
    return {};
}

}  // namespace vt
