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
//   NamedRows rows() const;  // the rows it acts on and the rows it names (core/declared.h):
//                            // run refuses a row gone, of another game, of another race where
//                            // it must be the subject's, a place the player's race does not know
//   auto typedNumbers() const;  // (optional) its typed members, named once (core/typednumber.h):
//                               // run checks each against its field's range, for who may type it
//   Values values() const;   // (in place of typedNumbers(), where a figure is no Typed member yet)
//   RefereeFields refereeFields() const;  // (optional) the referee's fields it would store
//   CommandRefusal check(RaceId) const;  // (optional) the rules of the action itself, read inside
//                                        // the transaction; one with no rules beyond its declarations has none
//   void apply(RaceId);      // the writes
// Both take the race run read from the subject rows (check() and apply() without it, for a command
// that needs no race); raceOf(cmd) reads the same. A command may name its own refusal for a player of another race, for a player where only the
// referee may run it, and for subject rows that name no race (a player's command, see
// CommandEntry::withoutRace):
//   static constexpr const char* notCovered;
//   static constexpr const char* refereeOnly;
//   static constexpr const char* noRace;
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/access.h"
#include "core/action.h"
#include "core/declared.h"
#include "core/monthwatch.h"
#include "core/typednumber.h"

namespace vt {

// Who may run a command: the race's player (and the referee), or the referee only.
enum class Right { Player, Referee };

// What a command may do to a second race's rows.
enum class TwoRaces : std::uint8_t {
    No,      // it writes its own race's rows and shared ones only
    Writes,  // it writes rows of another race too (a letter's recipient, a gift's receiver): the
             // right is its subject race's, the other race is not asked
    Each,    // its subject rows may be of two races (craft moved between two races' ships): the
             // right is needed for each of them
};

struct CommandEntry {
    const char* name;
    Right right;
    TwoRaces twoRaces = TwoRaces::No;
    // Why it may run with subject rows that name no race (a race's own rows are what every other
    // command of a player acts on). Without a reason, a player's command whose rows name no race
    // is refused to everyone, the referee too.
    const char* withoutRace = nullptr;
};

// The one list of commands (src/core/commandlist.cpp).
const std::vector<CommandEntry>& commandList();
// The right the list names for `command`; none for a command the list lacks.
std::optional<Right> rightOf(std::string_view command);
// What the list says `command` may do to a second race's rows (No for a command it lacks).
TwoRaces twoRacesOf(std::string_view command);
// Whether `command` is a player's command that its subject rows must name a race for.
bool needsRace(std::string_view command);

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
concept DeclaresRows = requires(const C& k) {
    { k.rows() } -> std::convertible_to<NamedRows>;
};

// A command's race is read from the rows it declares, never handed to it: one without rows() is
// no command.
template <class C>
concept Command = requires(C c, const C& k) {
    { C::command } -> std::convertible_to<const char*>;
    { k.access } -> std::convertible_to<const RaceAccess&>;
} && (requires(C c) { c.apply(); } || requires(C c, RaceId r) { c.apply(r); }) && DeclaresRows<C>;

template <class C>
Values declaredValues(const C& cmd) {
    constexpr bool listed = requires { cmd.typedNumbers(); };
    constexpr bool byHand = requires { { cmd.values() } -> std::convertible_to<Values>; };
    static_assert(!(listed && byHand), "a command names its numbers once: typedNumbers() or values(), not both");
    if constexpr (listed) return typedValues(cmd.typedNumbers(), cmd.access.spaceMaster());
    else if constexpr (byHand) return cmd.values();
    else return {};
}
template <class C>
RefereeFields declaredRefereeFields(const C& cmd) {
    if constexpr (requires { { cmd.refereeFields() } -> std::convertible_to<RefereeFields>; }) return cmd.refereeFields();
    else return {};
}

// The race a command acts for: its subject rows' race, read inside the transaction.
template <DeclaresRows C>
RaceId raceOf(const C& cmd) {
    return raceOfRows(cmd.rows());
}

template <Command C>
constexpr const char* notCoveredText() {
    if constexpr (requires { C::notCovered; }) return C::notCovered;
    else return kRaceNotCovered;
}
// A command may name its own sentence for a row that is gone (`rowGone`: the one its window has
// always said).
template <class C>
std::string goneText(const std::string& refusal) {
    if constexpr (requires { C::rowGone; }) return C::rowGone;
    else return refusal;
}
// What a player's command says when its subject rows name no race.
inline const char* kNoRaceChosen = "Please choose a race";
template <class C>
CommandRefusal checkOf(const C& cmd, RaceId race) {
    if constexpr (requires { { cmd.check(race) } -> std::convertible_to<CommandRefusal>; }) return cmd.check(race);
    else if constexpr (requires { { cmd.check() } -> std::convertible_to<CommandRefusal>; }) return cmd.check();
    else {
        // A check of another shape (not const, another answer) is a mistake, not a command without rules.
        static_assert(!requires { &C::check; }, "a command's check() is const and returns a CommandRefusal");
        return std::nullopt;
    }
}
template <class C>
void applyOf(C& cmd, RaceId race) {
    if constexpr (requires { cmd.apply(race); }) cmd.apply(race);
    else cmd.apply();
}
template <Command C>
constexpr const char* refereeOnlyText() {
    if constexpr (requires { C::refereeOnly; }) return C::refereeOnly;
    else return kRefereeOnly;
}

// What run decides before the command's own check: the refusal, or the race it read.
struct RunDecision {
    CommandRefusal refusal;
    RaceId race;
};

// The refusal `cmd` meets now: the month it was opened in (another copy may have ended it), its
// right, then its check.
template <Command C>
RunDecision decideNow(const C& cmd) {
    if (CommandRefusal moved = monthRefusal(cmd.access)) return {moved, {}};
    const NamedRows rows = cmd.rows();
    const DeclaredRace d = readDeclaredRows(rows, twoRacesOf(C::command) == TwoRaces::Each);
    // Rows that are gone or of another game: any live access may learn that.
    if (!d.refusal.empty())
        return {cmd.access.live() ? (d.gone ? goneText<C>(d.refusal) : d.refusal) : std::string(notCoveredText<C>()), {}};
    for (RaceId race : d.races)
        if (CommandRefusal r = checkRight(C::command, cmd.access, race, notCoveredText<C>(), refereeOnlyText<C>())) return {r, {}};
    if (d.races.empty()) {
        if (CommandRefusal r = checkRight(C::command, cmd.access, RaceId(), notCoveredText<C>(), refereeOnlyText<C>())) return {r, {}};
        // A player's command acts for a race: with none named it has nothing to act for, for
        // the referee as for a player. A command that names its sentence says it; another says
        // its check()'s first, and is refused even where its check() lets it through.
        if (needsRace(C::command)) {
            if constexpr (requires { C::noRace; }) return {std::string(C::noRace), {}};
            if (CommandRefusal own = checkOf(cmd, RaceId())) return {own, {}};
            return {std::string(kNoRaceChosen), {}};
        }
    }
    const std::string r = refuseDeclared(rows, d.race, cmd.access, declaredValues(cmd), declaredRefereeFields(cmd));
    if (!r.empty()) return {r, {}};
    return {checkOf(cmd, d.race), d.race};
}
template <Command C>
CommandRefusal refusalNow(const C& cmd) {
    return decideNow(cmd).refusal;
}

// Runs `cmd` in one action: the right, the check, the writes. An unexpected error has shown the
// standard error box (done and refusal both empty).
template <Command C>
CommandResult run(C& cmd) {
    CommandResult out;
    const bool committed = runAction(C::command, [&] {
        const RunDecision d = decideNow(cmd);
        if (d.refusal) {
            out.refusal = *d.refusal;
            return;
        }
        applyOf(cmd, d.race);
        out.done = true;
    });
    if (!committed) out.done = false;
    return out;
}

}  // namespace vt
