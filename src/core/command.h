#pragma once
// An action as a value. A command holds everything the action needs, already read and answered
// by its window (typed ids, numbers parsed from the boxes, the answers to its questions, the
// access); `run` checks the right the command list names for it, then the command's own check(),
// then applies it, all in one transaction. A command never asks anything and never shows a
// message: a refusal comes back to the window, which shows it.
//
// A command type has
//   static constexpr const char* command;   // its name in the command list (commandlist.cpp)
//   RaceAccess access;
//   RaceId race() const;     // the race whose rows it touches, read from those rows (none when
//                            // they are gone: check() then says so)
//   CommandRefusal check() const;   // what stands in the way, read inside the transaction
//   void apply();            // the writes
// and may name its own refusal for a player of another race, and for a player where only the
// referee may run it:
//   static constexpr const char* notCovered;
//   static constexpr const char* refereeOnly;
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/access.h"
#include "core/action.h"
#include "core/monthwatch.h"

namespace vt {

// Who may run a command: the race's player (and the referee), or the referee only.
enum class Right { Player, Referee };

struct CommandEntry {
    const char* name;
    Right right;
};

// The one list of commands (src/core/commandlist.cpp).
const std::vector<CommandEntry>& commandList();
// The right the list names for `command`; none for a command the list lacks.
std::optional<Right> rightOf(std::string_view command);

// A refusal says what to do instead; none lets the command run.
using CommandRefusal = std::optional<std::string>;

struct CommandResult {
    bool done = false;     // applied and stored
    std::string refusal;   // why it was refused (the window shows it)
    bool refused() const { return !refusal.empty(); }
    explicit operator bool() const { return done; }
};

// The right of `command` for `access` on `race`: a refusal (rights) or none. A command the list
// lacks is refused to everyone.
CommandRefusal checkRight(std::string_view command, const RaceAccess& access, RaceId race, const char* notCovered = kRaceNotCovered,
                          const char* refereeOnly = kRefereeOnly);

template <class C>
concept Command = requires(C c, const C& k) {
    { C::command } -> std::convertible_to<const char*>;
    { k.access } -> std::convertible_to<const RaceAccess&>;
    { k.race() } -> std::convertible_to<RaceId>;
    { k.check() } -> std::convertible_to<CommandRefusal>;
    c.apply();
};

template <Command C>
constexpr const char* notCoveredText() {
    if constexpr (requires { C::notCovered; }) return C::notCovered;
    else return kRaceNotCovered;
}
template <Command C>
constexpr const char* refereeOnlyText() {
    if constexpr (requires { C::refereeOnly; }) return C::refereeOnly;
    else return kRefereeOnly;
}

// The refusal `cmd` meets now: the month it was opened in (another copy may have ended it), its
// right, then its check.
template <Command C>
CommandRefusal refusalNow(const C& cmd) {
    if (CommandRefusal moved = monthRefusal(cmd.access)) return moved;
    CommandRefusal r = checkRight(C::command, cmd.access, cmd.race(), notCoveredText<C>(), refereeOnlyText<C>());
    if (!r) r = cmd.check();
    return r;
}

// Runs `cmd` in one action: the right, the check, the writes. An unexpected error has shown the
// standard error box (done and refusal both empty).
template <Command C>
CommandResult run(C& cmd) {
    CommandResult out;
    const bool committed = runAction(C::command, [&] {
        const CommandRefusal r = refusalNow(cmd);
        if (r) {
            out.refusal = *r;
            return;
        }
        cmd.apply();
        out.done = true;
    });
    if (!committed) out.done = false;
    return out;
}

}  // namespace vt
