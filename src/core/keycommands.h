#pragma once
// The hot keys of every window but the main one: one table from a key (virtual-key code) and
// its shift state to the command it runs and the guard in front of it. Most rows run exactly
// what a main-menu entry runs; the rest are the hot keys' own variants.
#include <cstdint>
#include <string>
#include <vector>

#include "core/menuguards.h"

namespace vt {

// Virtual-key codes of the keys the table and its callers name.
namespace vk {
constexpr int Digit0 = 48;
constexpr int A = 65;
constexpr int Numpad0 = 96;
constexpr int Multiply = 106, Add = 107, Subtract = 109;
constexpr int Delete = 46, PageUp = 33, PageDown = 34, Control = 17, Menu = 18;
constexpr int F(int n) { return 111 + n; }  // F1 = 112 ... F12 = 123
constexpr int Letter(char c) { return A + (c - 'A'); }
}  // namespace vk

// Shift state bits.
constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

// What a key runs besides the menu entries.
enum class HotKeyCommand {
    None,
    MenuEntry,                      // exactly what the named main-menu entry does
    CommandStructureTree,           // the command tree with its own refusal text
    EconomicsThenCommandStructure,  // turn-based economics, then the command tree
    NextImpulse,                    // the movement impulse, without the hourglass
    FreightNetwork,                 // frmSelectSystem with its loading caption
    RelationsBehindSM,              // frmRelations behind the Space Master guard
    DesignKeepingHandOver,          // frmDesign on the design the calling window handed over
    OldMapWithHabitability,         // frmMap, caption "Loading System Map...", race's HI values
    EditTechOld,                    // frmEditTech
};

// Which shift states a row answers to (Alt never matters).
enum class KeyMods : uint8_t { Alone, Shift, Ctrl, CtrlShift, CtrlWithOrWithoutShift };

struct HotKey {
    int key;
    KeyMods mods;
    HotKeyCommand command;
    const char* menuEntry;  // MenuEntry rows: the entry's objectName
    Guard guard;            // the hot key's own guard (MenuEntry rows use the entry's)
};

// The table, in the dispatcher's order.
const std::vector<HotKey>& hotKeys();

// The decision for one key press: which row (nullptr: the key does nothing), and the guard that
// runs first (for MenuEntry rows, that entry's guard).
struct KeyDecision {
    const HotKey* row = nullptr;
    Guard guard;
    explicit operator bool() const { return row != nullptr; }
};
KeyDecision decideKey(int keyCode, int shiftState);

// Loading captions of the hot keys' own commands.
inline const char* kLoadingCFN = "Loading CFN and Colonization...";
inline const char* kLoadingSystemMap = "Loading System Map...";
inline const char* kLoadingUnitDesign = "Loading Unit Design...";
inline const char* kLoadingCommandStructure = "Loading Command Structure...";

}  // namespace vt
