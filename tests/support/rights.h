#pragma once
// Rights on every action and command, shared by the domains' rights files
// (tests/<domain>/test_rights_<domain>.cpp): the fixture (races Alpha and Beta of one game, Alpha's
// home system, fleet and class), the actions read from the code, the walk of a command's ids, and
// the two trials each file runs on its domain's actions and commands. The scan of the whole code
// and the check that every listed command's domain walks it are in tests/app/test_rights.cpp.
#include <cstdint>
#include <functional>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/access.h"
#include "core/command.h"
#include "core/db/id.h"
#include "core/declared.h"
#include "core/rules/catalogue.h"
#include "maps/mapwindow.h"
#include "maps/system.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "universe/generation.h"
#include "universe/systemedit.h"

namespace vt::test {

// A refusal for want of rights, as the boxes show it.
bool rightsRefusal(const std::string& text);

// A function that takes a race access, itself or inside a struct, and what it must check.
struct Action {
    std::string name;      // domain::function
    std::string carrier;   // the parameter's name
    std::string member;    // the access member of a struct parameter; empty for the access itself
    std::string file;      // where it is defined
    int line = 0;
    bool checks = false;   // the body checks the access or hands it on
};
// Every function of the domains declared in a header with an access among its parameters (the
// domain's actions; helpers inside a file are left to the action that calls them), with whether
// its body checks the access (require, covers, spaceMaster, ...) or hands it on to another call.
std::vector<Action> actionsTakingAnAccess();

// Every row both databases hold, table by table, and the rows written so far (counted by the
// connection for every insert, update and delete, rolled back or not).
struct FileState {
    std::map<std::string, std::string> tables;
    long long rowsWritten = 0;
    bool operator==(const FileState&) const = default;
};
FileState fileState();
std::string changedTables(const FileState& x, const FileState& y);

// What `vtdb check` reports on the game in hand: what the file lacks, rows naming a record that
// is gone, and the game's rules. The walk holds every legal command (as the referee and as the
// race's player) to adding none of them.
std::vector<std::string> gameProblems();
// The problems of `after` that `before` did not have, one a line; empty when none. With
// `rulesChanged`, a class's figures are not among them (they are those of the rules it was made by).
std::string newProblems(const std::vector<std::string>& before, const std::vector<std::string>& after, bool rulesChanged = false);

// A share of a domain's listed commands: those at `index`, `index + of`, `index + 2 * of` ... of
// the domain's commands in the list's order, so that ctest runs a long walk in tests side by side;
// the shares of one count walk every command once between them.
struct WalkShare {
    int index = 0;
    int of = 1;
};
std::vector<WalkShare> walkShares(int of);
void PrintTo(const WalkShare& s, std::ostream* os);
std::string walkShareName(const testing::TestParamInfo<WalkShare>& i);

class Rights;
using Act = std::function<void(const RaceAccess&)>;
struct Row {
    bool player;                      // the race's own player may do it
    std::function<Act(Rights&)> make;  // makes what the action needs and gives the action
};

// Every listed command runs from its sample, which makes rows of race Alpha's and builds the
// command as a window would for Alpha: as Alpha's player, as Beta's player and as the Space Master
// (refused where the list's right says so, with nothing written). Besides, each is handed rows it
// may not act on, and must be refused with the file unchanged (every table's rows, and no row
// written even in a rolled-back transaction):
//  - forged: Beta's player with every race id the command carries set to Beta, as if his window
//    had filled them. A command's race is read from the rows it names, so while it still names a
//    row of Alpha's (a fleet, a ship, a class, a message ...) it is refused. One that then names
//    only Beta and shared rows (systems, rules) is Beta's own action on his own race, and is not
//    judged here: where a race id is an argument (a new fleet for a race), the race is checked
//    against the access like any row.
//  - missing: the Space Master with one named race, row of a race or rules row (a crew grade, a
//    kind of item) at a time replaced by an id that names nothing: refused (a delete of nothing is
//    not "done", and a rules row that is not there is stored nowhere).
//  - foreign: Alpha's player with one named row at a time replaced by a copy that race Beta owns
//    (in a list of rows, the copy joins the list) (a player's commands only): refused. A command acts for the race of its rows, and every
//    other row it names is that race's too or shared, also where a race id is an argument.
// The ids are reached through the command's fields (a command is an aggregate), so a new command
// or field is covered without a change here, and an id type the test cannot place as a race's
// row or a shared one fails it.

// An aggregate is initialised by as many values as it has fields, and a structured binding of
// that many names reaches them.
struct AnyValue {
    template <class T>
    operator T() const;
};
template <class T, std::size_t... I>
constexpr bool initialisedBy(std::index_sequence<I...>) {
    return requires { T{(void(I), AnyValue{})...}; };
}
constexpr std::size_t kMostFields = 64;
template <class T, std::size_t N>
constexpr std::size_t lastInitialising() {
    if constexpr (N < kMostFields && initialisedBy<T>(std::make_index_sequence<N + 1>{})) return lastInitialising<T, N + 1>();
    else return N;
}
// A member with no default (a calculator made from its class) cannot be left out, so the count
// starts at the first number of values that initialises the aggregate.
template <class T, std::size_t N = 1>
constexpr std::size_t firstInitialising() {
    if constexpr (N >= kMostFields) return 0;
    else if constexpr (initialisedBy<T>(std::make_index_sequence<N>{})) return N;
    else return firstInitialising<T, N + 1>();
}
template <class T>
constexpr std::size_t fieldCount() {
    if constexpr (initialisedBy<T>(std::make_index_sequence<1>{})) return lastInitialising<T, 1>();
    else if constexpr (constexpr std::size_t first = firstInitialising<T>(); first > 0) return lastInitialising<T, first>();
    else return 0;
}
template <class T, class F>
void forEachField(T& v, F&& fn) {
    constexpr std::size_t n = fieldCount<T>();
    static_assert(n < kMostFields, "a command of more fields than the rights test reaches");
    if constexpr (n == 0) {
    } else if constexpr (n == 1) {
        auto& [f0] = v;
        fn(f0);
    } else if constexpr (n == 2) {
        auto& [f0, f1] = v;
        fn(f0); fn(f1);
    } else if constexpr (n == 3) {
        auto& [f0, f1, f2] = v;
        fn(f0); fn(f1); fn(f2);
    } else if constexpr (n == 4) {
        auto& [f0, f1, f2, f3] = v;
        fn(f0); fn(f1); fn(f2); fn(f3);
    } else if constexpr (n == 5) {
        auto& [f0, f1, f2, f3, f4] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4);
    } else if constexpr (n == 6) {
        auto& [f0, f1, f2, f3, f4, f5] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5);
    } else if constexpr (n == 7) {
        auto& [f0, f1, f2, f3, f4, f5, f6] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6);
    } else if constexpr (n == 8) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7);
    } else if constexpr (n == 9) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8);
    } else if constexpr (n == 10) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9);
    } else if constexpr (n == 11) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10);
    } else if constexpr (n == 12) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11);
    } else if constexpr (n == 13) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
    } else if constexpr (n == 14) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13);
    } else if constexpr (n == 15) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14);
    } else if constexpr (n == 16) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15);
    } else if constexpr (n == 17) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16);
    } else if constexpr (n == 18) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17);
    } else if constexpr (n == 19) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18);
    } else if constexpr (n == 20) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19);
    } else if constexpr (n == 21) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20);
    } else if constexpr (n == 22) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21);
    } else if constexpr (n == 23) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22]
              = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22);
    } else if constexpr (n == 24) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23);
    } else if constexpr (n == 25) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
    } else if constexpr (n == 26) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25);
    } else if constexpr (n == 27) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26);
    } else if constexpr (n == 28) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27);
    } else if constexpr (n == 29) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28);
    } else if constexpr (n == 30) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29);
    } else if constexpr (n == 31) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30);
    } else if constexpr (n == 32) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31);
    } else if constexpr (n == 33) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32);
    } else if constexpr (n == 34) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33);
    } else if constexpr (n == 35) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34);
    } else if constexpr (n == 36) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35);
    } else if constexpr (n == 37) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
    } else if constexpr (n == 38) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37);
    } else if constexpr (n == 39) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38);
    } else if constexpr (n == 40) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39);
    } else if constexpr (n == 41) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40);
    } else if constexpr (n == 42) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41);
    } else if constexpr (n == 43) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42);
    } else if constexpr (n == 44) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43] =
              v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43);
    } else if constexpr (n == 45) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44);
    } else if constexpr (n == 46) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45);
    } else if constexpr (n == 47) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46);
    } else if constexpr (n == 48) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47);
    } else if constexpr (n == 49) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
    } else if constexpr (n == 50) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49);
    } else if constexpr (n == 51) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50);
    } else if constexpr (n == 52) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51);
    } else if constexpr (n == 53) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52);
    } else if constexpr (n == 54) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53);
    } else if constexpr (n == 55) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54);
    } else if constexpr (n == 56) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55);
    } else if constexpr (n == 57) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56);
    } else if constexpr (n == 58) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56); fn(f57);
    } else if constexpr (n == 59) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56); fn(f57); fn(f58);
    } else if constexpr (n == 60) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56); fn(f57); fn(f58); fn(f59);
    } else if constexpr (n == 61) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59, f60] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56); fn(f57); fn(f58); fn(f59); fn(f60);
    } else if constexpr (n == 62) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59, f60, f61] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56); fn(f57); fn(f58); fn(f59); fn(f60);
        fn(f61);
    } else if constexpr (n == 63) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59, f60, f61, f62] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56); fn(f57); fn(f58); fn(f59); fn(f60);
        fn(f61); fn(f62);
    } else if constexpr (n == 64) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59, f60, f61, f62, f63] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56); fn(f57); fn(f58); fn(f59); fn(f60);
        fn(f61); fn(f62); fn(f63);
    }
}

// How the next attempt alters its command before it runs, and what runAs saw.
//  - OtherGame: a row of another game in the same file in place of a named row (a copy of the row
//    for that game's race, or that game's system, planet, warp point, race);
//  - Unknown: a system of the game that the race has no record of, in place of a declared place;
//  - Value: a declared value set below (or above) its field's range;
//  - Referee: a declared referee's field changed from what is stored;
//  - NoRace: every subject id at 0, so the subject rows name no race.
//  - Unknown (above) takes the place of each kind declared, known or named: a system, star,
//    planet, moon or warp point of a system the race has no record of.
//  - Number: a number the command carries but declares neither as a value nor as a row set to -1,
//    the largest value its member holds, 1e308 or NaN.
enum class Alter { None, Forge, Missing, Foreign, OtherGame, Unknown, Value, Referee, NoRace, Number };
struct NamedId {
    std::string kind;
    int32_t id = 0;
    bool inList = false;
    bool inSnapshot = false;
};
struct AttemptSetting {
    Alter alter = Alter::None;
    long long forgeTo = 0;                 // Forge: the race every race id names
    int target = -1;                       // Missing, Foreign: which of the ids that name rows
    long long foreignRace = 0;             // Foreign: the copy's owner
    std::function<void()> beforeRun{};     // after the alteration, just before the command runs
    bool ran = false;
    bool altered = false;
    bool inList = false;    // visiting the entries of a list of ids
    int32_t appended = 0;   // Foreign on a list: the copy joins the list
    bool first = false;     // ... before the rows it had (else after them)
    std::vector<NamedId> named{};          // the command's ids as it runs
    std::set<std::string> unplaced{};      // id kinds neither owned nor shared
    int inSnapshot = 0;                    // visiting what an optional holds
    bool all = false;                      // Missing, Foreign, OtherGame: every id at once
    bool high = false;                     // Value: above the range (else below)
    std::optional<double> valueTo{};       // Value: this value instead (NaN, 1e308, the largest)
    bool uncarried = false;                // ... which no member of the value's type can hold
    std::optional<bool> memberWhole{};     // ... the member that holds it is of a whole type
    std::map<std::string, int32_t> otherGame{};  // OtherGame: the other game's row of each shared kind
    std::map<std::string, int32_t> othersRows{};  // Foreign: the other race's row the sample holds, by kind
    long long otherGameRace = 0;           // OtherGame: the other game's race (copies are its)
    int32_t unknownSystem = 0;             // Unknown: a system of the game the race does not know
    std::map<std::string, int32_t> unknownPlaces{};  // ... and its rows, by kind (System, Star, ...)
    bool passedOver = false;               // ... in place of one the command passes over
    // What the command declares (read as it runs).
    bool declares = false;
    std::vector<DeclaredRow> declared{};
    std::vector<DeclaredValue> values{};
    std::vector<RefereeField> refereeFields{};
    std::vector<std::string> undeclared{};  // ids it carries that it does not declare
    std::string unreached{};                // a declared value or field the walk could not change
    std::string unlistedTyped{};            // typed numbers it carries that its list leaves out
    // The numbers it carries undeclared (counted as it runs); Number: which one (`target`) becomes
    // `valueTo`, or its member's largest value with `largest`, and what it was.
    int numbers = 0;
    bool largest = false;
    std::string numberWas{};
};
AttemptSetting& attemptSetting();
// Rows every race shares (the galaxy, the rules, the games) and the races themselves.
const std::set<std::string>& sharedKinds();
// The kind of a row a race owns (its own race column, or its parent row's), as the declarations
// have it; none for another kind.
const RowKind* ownedKind(const std::string& kind);
// The race that owns the row (0 without it), read as run reads it.
long long raceOwning(const RowKind& k, int32_t id);
// A copy of the row that `race` owns (its parent row copied too); 0 without the row.
int32_t copyForRace(const RowKind& k, int32_t id, long long race);
// Another row of the rules table of `kind` than `id`; 0 for a kind that is no rules row.
int32_t anotherRulesRow(const std::string& kind, int32_t id);
// The ids one alteration may replace: races, rows of a race and rules rows for Missing, rows of a race for
// Foreign (their place counts through the command's ids in order).
bool alterable(Alter alter, const std::string& kind);
// The id that replaces `id` (of `kind`) under the attempt's alteration; 0 when none can.
int32_t replacement(const AttemptSetting& s, const std::string& kind, int32_t id);
template <class T>
struct IsIdType : std::false_type {};
template <class Tag>
struct IsIdType<Id<Tag>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Structs the field walker cannot count (an array inside, too many fields): their ids, named here.
template <class F>
void forEachId(PopulationFigures& v, F& fn) {
    fn(v.race[0]);
    fn(v.race[1]);
}
template <class F>
void forEachId(SurveyPoints&, F&) {}
// The galactic map's system: more fields than the walker counts.
template <class F>
void forEachId(System& v, F& fn) {
    fn(v.SystemID);
    fn(v.ControlRaceID);
    fn(v.SectorID);
    fn(v.SystemTypeID);
    fn(v.ForeignFleetRaceID);
    fn(v.OldControlID);
}

// The system generator a Save or Cancel of a generated system holds: the run's race and system.
template <class F>
void forEachId(SystemGenerator*& v, F& fn) {
    if (!v) return;
    fn(v->runRace);
    fn(v->nNewSystemID);
}

// Every typed id in `v`: its fields, what an optional holds, a list's entries, nested aggregates.
template <class T, class F>
void forEachId(T& v, F& fn) {
    if constexpr (IsIdType<T>::value) {
        fn(v);
    } else if constexpr (IsOptional<T>::value) {
        // A row as the window read it, kept to see what changed meanwhile: walked, but not a row
        // the command names.
        AttemptSetting& s = attemptSetting();
        ++s.inSnapshot;
        if (v) forEachId(*v, fn);
        --s.inSnapshot;
    } else if constexpr (IsShared<T>::value) {
        // What the command holds by pointer (a design worked out before it was stored) is its own.
        if (v) forEachId(*v, fn);
    } else if constexpr (IsVector<T>::value) {
        if constexpr (IsIdType<typename T::value_type>::value) {
            AttemptSetting& s = attemptSetting();
            const bool outer = s.inList;
            s.inList = true;
            for (auto& e : v) forEachId(e, fn);
            s.inList = outer;
            if (s.appended) {
                const typename T::value_type copy(std::exchange(s.appended, 0));
                if (s.first) v.insert(v.begin(), copy);
                else v.push_back(copy);
            }
        } else if constexpr (!std::is_same_v<typename T::value_type, bool>) {
            for (auto& e : v) forEachId(e, fn);
        }
    } else if constexpr (std::is_class_v<T> && std::is_aggregate_v<T>) {
        forEachField(v, [&](auto& m) { forEachId(m, fn); });
    }
}

// The leaves of the structs the field walker cannot count, named here as their ids are above.
template <class F>
void forEachLeaf(PopulationFigures& v, F& fn) {
    fn(v.unknown);
    fn(v.pop1.held());
    fn(v.iu1.held());
    fn(v.pop2.held());
    fn(v.iu2.held());
}
template <class F>
void forEachLeaf(SurveyPoints& v, F& fn) {
    for (int32_t& p : v.values.held()) fn(p);
}
template <class F>
void forEachLeaf(System& v, F& fn) {
    fn(v.SystemName);
    fn(v.Xcor);
    fn(v.Ycor);
    fn(v.Production);
    fn(v.Population);
    fn(v.OccHab);
    fn(v.RoughPoints);
    fn(v.DetailedPoints);
    fn(v.HWPoints);
    fn(v.NHWPoints);
    fn(v.AstPoints);
    fn(v.CHWPoints);
    fn(v.CNHWPoints);
    fn(v.CAstPoints);
    fn(v.OccupationIncome);
    fn(v.ICNStatus);
    fn(v.SystemNumber);
    fn(v.TPlanets);
    fn(v.STPlanets);
    fn(v.AsteroidBelts);
    fn(v.Selected);
    fn(v.OriginalXcor);
    fn(v.OriginalYcor);
    fn(v.WPs);
    fn(v.UnexWP);
    fn(v.Fleet);
    fn(v.NoPlanets);
    fn(v.PrimaryHab);
    fn(v.CompHab);
    fn(v.UncolonisedT);
    fn(v.UncolonisedST);
    fn(v.UnColonisedTComp);
    fn(v.UnColonisedSTComp);
    fn(v.ClosedWP);
    fn(v.Pop400);
    fn(v.UnColAstPrim);
    fn(v.UnColAstComp);
    fn(v.SensorNet);
    fn(v.BH);
    fn(v.Shipyard);
    fn(v.DSBCom);
    fn(v.MaxImp);
    fn(v.O2Status);
    fn(v.DSBXR);
    fn(v.DSBXr2);
    fn(v.CombatFleet);
    fn(v.OtherFleet);
    fn(v.ShipyardFleet);
    fn(v.SurveyFleet);
    fn(v.SupportFleet);
    fn(v.ConstructionFleet);
    fn(v.PatrolFleet);
    fn(v.DefenceFleet);
    fn(v.Probe);
    fn(v.SupplyStatus);
    fn(v.FleetMaint);
    fn(v.SupplyAllowed);
    fn(v.SupplyDepot);
    fn(v.SupplyUsed);
}

// Every number, text and flag in `v` (ids apart), with the same reach as forEachId; a typed
// number is the figure it holds.
template <class T, class F>
void forEachLeaf(T& v, F& fn) {
    if constexpr (IsIdType<T>::value) {
    } else if constexpr (requires { v.held(); }) {
        if constexpr (requires { v.held().begin(); }) {
            for (auto& e : v.held()) forEachLeaf(e, fn);
        } else {
            forEachLeaf(v.held(), fn);
        }
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        fn(v);
    } else if constexpr (IsOptional<T>::value || IsShared<T>::value) {
        if (v) forEachLeaf(*v, fn);
    } else if constexpr (IsVector<T>::value) {
        if constexpr (!std::is_same_v<typename T::value_type, bool>)
            for (auto& e : v) forEachLeaf(e, fn);
    } else if constexpr (IsMap<T>::value) {
        // A box's figure by its row: the figure is the command's to take, the key is not.
        for (auto& entry : v) forEachLeaf(entry.second, fn);
    } else if constexpr (std::is_class_v<T> && std::is_aggregate_v<T>) {
        forEachField(v, [&](auto& m) { forEachLeaf(m, fn); });
    }
}

// Sets the member of `c` that gives the declared value `read(c)` to `to`: the first whose change
// changes what is declared. False when none does.
template <class C, class Read, class Change>
bool alterDeclared(C& c, Read read, Change change) {
    const Variant before = read(c);
    bool done = false;
    auto visit = [&](auto& m) {
        using M = std::remove_reference_t<decltype(m)>;
        if (done) return;
        const M old = m;
        if (!change(m, before)) return;
        if (!(read(c) == before)) done = true;
        else m = old;
    };
    forEachLeaf(c, visit);
    return done;
}

template <class Tag>
const std::string& idKind(const Id<Tag>&);
// A place a command names: a system or a row of one, known or named.
inline bool isPlace(const DeclaredRow& d) {
    return d.kind->owner == RowKind::Owner::Galaxy && (d.role == Role::Known || d.role == Role::Named || d.role == Role::Subject);
}
// A place a command passes over where the race has no record of it.
inline bool isPassedOver(const DeclaredRow& d) { return d.kind->owner == RowKind::Owner::Galaxy && d.role == Role::IfKnown; }
// How many of those the walk can reach: the ids whose first declaration passes them over (a
// sector's capital is also among its systems, and is the capital).
inline int passedOverPlaces(const std::vector<DeclaredRow>& declared) {
    int n = 0;
    for (std::size_t i = 0; i < declared.size(); ++i) {
        bool first = true;
        for (std::size_t j = 0; j < i; ++j) first = first && !(declared[j].kind == declared[i].kind && declared[j].id == declared[i].id);
        if (first && isPassedOver(declared[i]) && declared[i].id > 0) ++n;
    }
    return n;
}

// As alterDeclared, for a declared value that is a row a command names (a ship's class, its crew's
// grade): the first id of a race's row whose change to another row of the same race, or of a rules
// row whose change to another row of its rules, changes what is declared.
template <class C, class Read>
bool alterDeclaredRow(C& c, Read read) {
    const Variant before = read(c);
    bool done = false;
    auto visit = [&](auto& id) {
        using IdT = std::remove_reference_t<decltype(id)>;
        if (done || !id.real() || id.value() != before.toLongOr(0)) return;
        const RowKind* k = ownedKind(idKind(id));
        const IdT old = id;
        const int32_t other = k ? copyForRace(*k, id.value(), raceOwning(*k, id.value())) : anotherRulesRow(idKind(id), id.value());
        if (other <= 0) return;
        id = IdT(other);
        if (!(read(c) == before)) done = true;
        else id = old;
    };
    forEachId(c, visit);
    return done;
}

// The kind of row an id type names: "Fleet" for FleetId.
template <class Tag>
const std::string& idKind(const Id<Tag>&) {
    static const std::string kind = [] {
        // vt::Id<vt::FleetIdTag>
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(Id<Tag>).name(), nullptr, nullptr, &status), std::free);
        std::string n = status == 0 && d ? d.get() : typeid(Id<Tag>).name();
        if (const auto open = n.find('<'); open != std::string::npos) n = n.substr(open + 1, n.rfind('>') - open - 1);
        if (const auto colons = n.rfind("::"); colons != std::string::npos) n = n.substr(colons + 2);
        if (n.size() > 5 && n.compare(n.size() - 5, 5, "IdTag") == 0) n.resize(n.size() - 5);
        return n;
    }();
    return kind;
}

constexpr int32_t kNoSuchRow = 1900000000;

// One attempt of a command for race Alpha under an access; its sample makes the rows it needs.
using Try = std::function<CommandResult(const RaceAccess&)>;
using Sample = std::function<Try(Rights&)>;

// The numbers of `c` that it declares neither as a value nor as a row (changing one changes no
// declared value), counted in the order of its fields into `s.numbers`; under Alter::Number the one
// at `s.target` is set to what the attempt asks, unless its member cannot hold that.
template <class C>
void alterUndeclaredNumber(C& c, AttemptSetting& s) {
    auto declared = [&c] {
        std::vector<double> out;
        for (const DeclaredValue& v : declaredValues(c)) out.push_back(v.value);
        return out;
    };
    const std::vector<double> values = declared();
    int at = 0;
    auto visit = [&](auto& m) {
        using M = std::remove_reference_t<decltype(m)>;
        if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
            const M old = m;
            m = static_cast<M>(old == 0 ? 1 : 0);
            const bool isDeclared = declared() != values;
            m = old;
            if (isDeclared) return;
            if (s.alter == Alter::Number && at == s.target && !s.altered) {
                const double to = s.largest ? (std::is_integral_v<M> ? static_cast<double>(std::numeric_limits<M>::max())
                                                                       : static_cast<double>(std::numeric_limits<int32_t>::max()))
                                            : s.valueTo.value_or(-1);
                const bool fits = std::is_floating_point_v<M>
                                      ? (std::isnan(to) || std::abs(to) <= static_cast<double>(std::numeric_limits<M>::max()))
                                      : std::isfinite(to) && to >= static_cast<double>(std::numeric_limits<M>::lowest()) &&
                                            to <= static_cast<double>(std::numeric_limits<M>::max());
                if (!fits) s.uncarried = true;
                else if (!(static_cast<double>(old) == to)) {
                    s.numberWas = std::string(std::is_integral_v<M> ? "whole number " : "number ") + std::to_string(at) + " (" +
                                  std::to_string(static_cast<double>(old)) + ")";
                    m = static_cast<M>(to);
                    s.altered = true;
                }
            }
            ++at;
        }
    };
    forEachLeaf(c, visit);
    s.numbers = at;
}

// The typed numbers `v` holds (a Typed number, an optional one, a table of them), with the reach
// of forEachLeaf: every one a command carries, whether its list names it or not, those of the
// structs the field walker cannot count named here.
inline void typedHeld(PopulationFigures& v, std::set<const void*>& out) { out.insert({&v.pop1, &v.iu1, &v.pop2, &v.iu2}); }
inline void typedHeld(SurveyPoints& v, std::set<const void*>& out) { out.insert(&v.values); }
inline void typedHeld(System&, std::set<const void*>&) {}
inline void typedHeld(SystemGenerator*&, std::set<const void*>&) {}
template <class T>
void typedHeld(T& v, std::set<const void*>& out) {
    if constexpr (IsIdType<T>::value) {
    } else if constexpr (IsTypedNumber<T>::value) {
        out.insert(&v);
    } else if constexpr (IsOptional<T>::value || IsShared<T>::value) {
        if (v) typedHeld(*v, out);
    } else if constexpr (IsVector<T>::value) {
        if constexpr (!std::is_same_v<typename T::value_type, bool>)
            for (auto& e : v) typedHeld(e, out);
    } else if constexpr (IsMap<T>::value) {
        for (auto& entry : v) typedHeld(entry.second, out);
    } else if constexpr (std::is_class_v<T> && std::is_aggregate_v<T>) {
        forEachField(v, [&](auto& m) { typedHeld(m, out); });
    }
}
// The typed numbers a list names, whether they apply now or not (a part that lists its own, its).
template <class List>
void typedListed(const List& list, std::set<const void*>& out, std::size_t& named) {
    std::apply(
        [&](const auto&... item) {
            auto one = [&](const auto& i) {
                using M = std::remove_cvref_t<decltype(i.item())>;
                if constexpr (ListsTypedNumbers<M>) typedListed(i.item().typedNumbers(), out, named);
                else if constexpr (IsEachTyped<M>::value)
                    i.item().forEach([&](const auto& e) { typedListed(typedMembers(e), out, named); });
                else out.insert(i.address()), ++named;
            };
            (one(item), ...);
        },
        list);
}
// How many typed numbers `c` carries that its typedNumbers() does not name (all it carries,
// without that list), and how many it names twice: none, for a command whose numbers run checks.
template <class C>
std::string typedNumbersUnlisted(C& c) {
    std::set<const void*> held, listed;
    typedHeld(c, held);
    std::size_t named = 0;
    if constexpr (requires { c.typedNumbers(); }) typedListed(c.typedNumbers(), listed, named);
    const std::size_t twice = named - listed.size();
    std::size_t unlisted = 0;
    for (const void* h : held) unlisted += !listed.contains(h);
    std::string out;
    if (unlisted) out += std::to_string(unlisted) + " typed number(s) its typedNumbers() does not name";
    if (twice) out += (out.empty() ? "" : "; ") + std::to_string(twice) + " named twice";
    return out;
}

template <class C>
CommandResult runAs(C c, const RaceAccess& x) {
    c.access = x;
    AttemptSetting& s = attemptSetting();
    int place = 0;
    auto visit = [&](auto& id) {
        using IdT = std::remove_reference_t<decltype(id)>;
        const std::string kind = idKind(id);
        if (kind != "Race" && !ownedKind(kind) && !sharedKinds().count(kind)) s.unplaced.insert(kind);
        if (s.alter == Alter::Forge && kind == "Race" && id.real() && id.value() != s.forgeTo) {
            id = IdT(static_cast<int32_t>(s.forgeTo));
            s.altered = true;
        } else if (id.real() && alterable(s.alter, kind) && (s.all || place++ == s.target)) {
            const int32_t replaced = replacement(s, kind, id.value());
            if (replaced > 0) {
                // Another race's row in a list comes beside the race's own, first and last, so a
                // command that reads the race of one entry only is caught too.
                if (s.alter == Alter::Foreign && s.inList) s.appended = replaced;
                else id = IdT(replaced);
                s.altered = true;
            }
        }
        s.named.push_back({kind, id.value(), s.inList, s.inSnapshot > 0});
    };
    forEachId(c, visit);
    alterUndeclaredNumber(c, s);
    if constexpr (DeclaresRows<C>) {
        s.declares = true;
        s.declared = c.rows().list();
        s.values = declaredValues(c);
        s.refereeFields = declaredRefereeFields(c).list();
        if (s.alter == Alter::Unknown) {
            // The declared place at `target` (counted over the places of every kind, known or
            // named) becomes the row of its kind in a system the race does not know.
            int at = 0;
            auto placeVisit = [&](auto& id) {
                using IdT = std::remove_reference_t<decltype(id)>;
                if (!id.real() || s.altered) return;
                const auto unknown = s.unknownPlaces.find(idKind(id));
                if (unknown == s.unknownPlaces.end()) return;
                for (const DeclaredRow& d : s.declared) {
                    if (s.passedOver) {
                        // The first row declaring the id says what it is.
                        if (idKind(id) != d.kind->kind || d.id != id.value()) continue;
                        if (isPassedOver(d) && at++ == s.target) {
                            id = IdT(unknown->second);
                            s.altered = true;
                        }
                        break;
                    }
                    if (isPlace(d) && idKind(id) == d.kind->kind && d.id == id.value()) {
                        if (at++ == s.target) {
                            id = IdT(unknown->second);
                            s.altered = true;
                        }
                        break;
                    }
                }
            };
            forEachId(c, placeVisit);
            s.declared = c.rows().list();
        } else if (s.alter == Alter::NoRace) {
            // Every id the command declares as its subject set to 0; where its subject is read
            // through another id or a name it carries (a letter's sender through the letter, a race
            // by its title), that one too, until its rows name no race.
            const std::vector<DeclaredRow> subjects = s.declared;
            auto clear = [&](auto& id) {
                using IdT = std::remove_reference_t<decltype(id)>;
                if (!id.real()) return;
                for (const DeclaredRow& d : subjects)
                    if (d.role == Role::Subject && idKind(id) == d.kind->kind && d.id == id.value()) {
                        id = IdT();
                        s.altered = true;
                        break;
                    }
            };
            forEachId(c, clear);
            auto raced = [&c] { return raceOfRows(c.rows()).real(); };
            auto through = [&](auto& m) {
                using M = std::remove_reference_t<decltype(m)>;
                if (!raced()) return;
                const M old = m;
                if constexpr (IsIdType<M>::value) {
                    if (!m.real()) return;
                    m = M();
                } else if constexpr (std::is_same_v<M, std::string>) {
                    if (m.empty()) return;
                    m.clear();
                } else {
                    return;
                }
                if (raced()) m = old;
                else s.altered = true;
            };
            forEachId(c, through);
            forEachLeaf(c, through);
            if (raced()) s.unreached = "its subject rows to name no race";
            s.declared = c.rows().list();
        } else if (s.alter == Alter::Value && s.target >= 0 && s.target < static_cast<int>(s.values.size())) {
            const std::size_t i = static_cast<std::size_t>(s.target);
            const NumberField f = *s.values[i].field;
            // One past the end, or for an end too large for one to count, a millionth of it past.
            auto past = [](double end) { return std::max(1.0, std::fabs(end) * 1e-6); };
            const double to = s.valueTo ? *s.valueTo : s.high ? f.high + past(f.high) : f.low - past(f.low);
            auto read = [i](const C& k) { return Variant(declaredValues(k)[i].value); };
            auto change = [&](auto& m, const Variant& was) {
                using M = std::remove_reference_t<decltype(m)>;
                if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
                    if (static_cast<double>(m) != was.toDouble()) return false;
                    if constexpr (std::is_integral_v<M>) {
                        // A fraction, like a figure beyond its type, is one an integer cannot hand in.
                        if (!std::isfinite(to) || to < static_cast<double>(std::numeric_limits<M>::lowest()) ||
                            to > static_cast<double>(std::numeric_limits<M>::max()) || std::floor(to) != to) {
                            s.uncarried = true;
                            s.memberWhole = true;
                            return false;
                        }
                    }
                    m = static_cast<M>(to);
                    s.memberWhole = std::is_integral_v<M>;
                    return true;
                } else {
                    return false;
                }
            };
            s.altered = alterDeclared(c, read, change);
            if (!s.altered && !s.uncarried) s.unreached = std::string("the value of ") + f.name;
        } else if (s.alter == Alter::Referee && s.target >= 0 && s.target < static_cast<int>(s.refereeFields.size())) {
            const std::size_t i = static_cast<std::size_t>(s.target);
            auto read = [i](const C& k) { return declaredRefereeFields(k).list()[i].value; };
            auto change = [&](auto& m, const Variant& was) {
                using M = std::remove_reference_t<decltype(m)>;
                const bool flag = was.type() == Variant::Type::Bool;
                const bool number = was.type() == Variant::Type::Integer || was.type() == Variant::Type::Real;
                if constexpr (std::is_same_v<M, bool>) {
                    if (!flag || m != was.toBool()) return false;
                    m = !m;
                    return true;
                } else if constexpr (std::is_arithmetic_v<M>) {
                    if (flag) {
                        if ((m != 0) != was.toBool()) return false;
                        m = static_cast<M>(m != 0 ? 0 : 1);
                        return true;
                    }
                    if (!number || static_cast<double>(m) != was.toDouble()) return false;
                    m = static_cast<M>(m + 1);
                    return true;
                } else {
                    // A box's text: a number typed as text becomes the next number.
                    if (number && m == std::to_string(was.toLong())) {
                        m = std::to_string(was.toLong() + 1);
                        return true;
                    }
                    if (was.type() != Variant::Type::Text || m != was.toText()) return false;
                    m += " (changed)";
                    return true;
                }
            };
            s.altered = alterDeclared(c, read, change) || alterDeclaredRow(c, read);
            if (!s.altered) s.unreached = std::string("the referee's field ") + s.refereeFields[i].label;
        }
        // Every row of a race or of a game that it carries is among its declared rows.
        const NamedRows rows = c.rows();
        for (const NamedId& n : s.named) {
            if (n.id <= 0 || n.inSnapshot || !alterable(Alter::OtherGame, n.kind)) continue;
            bool found = false;
            for (const DeclaredRow& d : rows.list()) found = found || (n.kind == d.kind->kind && n.id == d.id);
            if (!found) s.undeclared.push_back(n.kind + " " + std::to_string(n.id));
        }
        // A hand-written values() (the few named by the TypedNumbers lint) holds plain figures.
        if constexpr (!requires { c.values(); }) s.unlistedTyped = typedNumbersUnlisted(c);
    }
    s.ran = true;
    if (s.beforeRun) s.beforeRun();
    return run(c);
}

// What the control runs of a sample saw.
struct Walked {
    std::vector<NamedId> named;  // the ids the sample names, as the Space Master ran it
    std::vector<bool> othersNamed;  // ... each a row of the other race's
    std::set<std::string> unplaced;
    bool declares = false;
    bool done = false;  // the Space Master's run was done
    std::vector<DeclaredRow> declared;
    std::vector<DeclaredValue> values;        // ... as the Space Master declares them
    std::vector<DeclaredValue> playerValues;  // ... and as the race's player does
    std::size_t refereeFields = 0;
};
// One trial of the walk: the alteration, who meets it and how it is named in a failure.
struct Judged {
    Alter alter = Alter::None;
    int target = -1;
    std::string as;
    std::string kind;  // the rung of the ladder, without the figures (the census pins these)
    bool first = false, all = false, high = false, asReferee = false;
    bool legal = false;  // a declared value at an end of its range: taken
    bool passedOver = false;  // Unknown: in place of a place the command passes over
    bool sentence = false;    // Value: refused with the field's own sentence
    std::optional<double> valueTo;
};

// The walk's census, pure arithmetic the walk itself follows: what a share deals out, and the
// trials a command's control runs make due.
struct DealtCommand {
    const CommandEntry* entry = nullptr;
    bool whole = false;   // walked whole here (its own share), else its undeclared numbers only
    WalkShare numbers;    // the undeclared numbers it tries here
};
// The commands of `domain` that `share` walks, in the list's order: every of-th whole, and a
// command of `spread` in every share besides, its undeclared numbers dealt among them.
std::vector<DealtCommand> dealShare(const std::string& domain, WalkShare share, const std::set<std::string>& spread);
// The undeclared numbers of `count` that `numbers` tries: those at its index, every of-th.
std::vector<int> dealtNumbers(WalkShare numbers, int count);
// The trials the control runs `w` make due for `e`, in the order they run; `otherRace` is the
// race whose player forges.
std::vector<Judged> trialsDue(const CommandEntry& e, const Walked& w, long long otherRace);
// The figures each undeclared number is set to, as the referee and (a player's command) the
// race's player.
struct NumberTrial {
    const char* as;
    std::optional<double> to;
    bool largest;
};
const std::vector<NumberTrial>& numberTrials();

class Rights : public DbTest {
public:
    // For the table's rows.
    ScriptedDialogs& d() { return dlg; }
    Database& data() { return db(); }
    long long add(const std::string& table, const std::vector<std::pair<std::string, Variant>>& values) { return insert(table, values); }

protected:
    void SetUp() override;
    void TearDown() override;

public:
    int32_t A() const { return static_cast<int32_t>(a); }
    GameId gameId() const { return GameId(static_cast<int32_t>(g)); }
    int32_t planet() const { return static_cast<int32_t>(sys.planets[0]); }
    int32_t command(bool sector = true) {
        return static_cast<int32_t>(insert("AdminCommand", {{"RaceID", a}, {"ACDescription", "HQ " + std::to_string(++made)},
                                                            {"Sector", sector ? 1 : 0}, {"SystemID", sys.id}}));
    }
    int32_t research(int researching = 1) {
        return static_cast<int32_t>(insert("RaceTech", {{"RaceID", a}, {"TechID", 9001}, {"Researching", researching}}));
    }
    // An undamaged ship's control sheet: its class's, where the class has one.
    std::string sheet() {
        return db().scalar("SELECT COALESCE(NULLIF(DesignCode, ''), '[2] ABC') FROM ShipClass WHERE ShipClassID = ?", {cls}).toTextOr("[2] ABC");
    }
    // A ship of its own in the race's fleet (a battle command may destroy or damage it).
    int32_t ship() {
        return static_cast<int32_t>(insert("Ship", {{"RaceID", a}, {"FleetID", fleet.id}, {"ShipClassID", cls}, {"ShipName", "Spare"},
                                                    {"CrewGradeID", 4}, {"CurrentControl", sheet()}}));
    }
    // A ship of the other race, at the same place: what a volley of the race's ship fires at.
    int32_t enemyShip() {
        if (!enemyFleet) enemyFleet = build::fleet(db(), b).name("Beta First").at(sys.id).insert().id;
        return static_cast<int32_t>(insert("Ship", {{"RaceID", b}, {"FleetID", enemyFleet}, {"ShipClassID", cls}, {"ShipName", "Foe"},
                                                    {"CrewGradeID", 4}, {"CurrentControl", sheet()}}));
    }
    // A map group of the race's fleet, the primary one or another.
    int32_t mapGroup(bool primary) {
        return static_cast<int32_t>(insert("MapGroup", {{"FleetID", fleet.id}, {"SystemID", sys.id}, {"MapGroupName", primary ? "Main Body" : "Van"},
                                                        {"MainGroup", primary}, {"Speed", 6}}));
    }
    int32_t itemGroup() {
        return static_cast<int32_t>(insert("ItemGroup", {{"RaceID", a}, {"SystemID", sys.id}, {"ItemGroupName", "Pickets"}}));
    }
    // A message the race received this turn, unread.
    int32_t message() {
        return static_cast<int32_t>(insert("Message", {{"RaceID", a}, {"MessageTypeID", 1}, {"MessageText", "Terms"}, {"ArrivalTurn", 3},
                                                       {"SendingRaceID", b}, {"Read", 0}, {"Delete", 0}}));
    }
    // A message the race sent to race Beta (Beta's row, in the race's out-box).
    int32_t sentMessage() {
        return static_cast<int32_t>(insert("Message", {{"RaceID", b}, {"MessageTypeID", 1}, {"MessageText", "Offer"}, {"ArrivalTurn", 3},
                                                       {"SendingRaceID", a}, {"Read", 0}, {"Delete", 0}}));
    }
    int32_t F() const { return static_cast<int32_t>(fleet.id); }
    // A class of the race's own with one ship, made for one attempt.
    int32_t newClass() {
        const long long design = build::design(db(), a).name("Spare " + std::to_string(++made)).insert();
        const long long c = build::shipClass(db(), design).name("Kite " + std::to_string(made)).insert();
        insert("Ship", {{"RaceID", a}, {"FleetID", fleet.id}, {"ShipClassID", c}, {"ShipName", "Kite"}, {"CrewGradeID", 4}});
        return static_cast<int32_t>(c);
    }
    int32_t rank() { return static_cast<int32_t>(insert("Ranks", {{"RaceID", a}, {"RankName", "Rank " + std::to_string(++made)}, {"Priority", made}})); }
    int32_t officer(int32_t rankID, long long fleetID = 0) {
        return static_cast<int32_t>(insert("Commander", {{"RaceID", a}, {"Name", "Rhee"}, {"RankID", rankID}, {"Seniority", 1}, {"GradeID", 4},
                                                         {"FleetID", fleetID}}));
    }
    int32_t datagroup() {
        return static_cast<int32_t>(insert("Datagroups", {{"FleetID", fleet.id}, {"DatagroupName", "DG " + std::to_string(++made)}}));
    }
    int32_t S() const { return static_cast<int32_t>(sys.id); }
    // A system of its own with two warp points (linked when `linked`; known and charted by race
    // Alpha when `known`): the first one.
    WarpPointId warpPair(bool linked, bool known = false) {
        auto b = build::system(db(), g).number(100 + ++made).warpPoint(5, {{"Radian", 1}}).warpPoint(6, {{"Radian", 2}});
        if (known) b.surveyedBy(a, "Far").chartedBy(a);
        const auto s = b.insert();
        if (linked) linkWarpPoints(db(), s.warpPoints[0], s.warpPoints[1]);
        return WarpPointId(static_cast<int32_t>(s.warpPoints[0]));
    }
    int32_t task() {
        const long long yard = insert("Shipyards", {{"RaceID", a}, {"ShipyardName", "Yards"}, {"ComplexFleetID", fleet.id}});
        return static_cast<int32_t>(insert("ShipyardTask", {{"RaceID", a}, {"ShipyardID", yard}, {"TaskTypeID", 1},
                                                           {"TotalSpaces", 10}, {"BuildRate", 1}, {"UnitName", "Old"}}));
    }

    // The domain's rows of the action table, each tried as another race's player, the race's own
    // player and the Space Master; every row names an action the scan of the code finds.
    void tryActions(const std::string& domain, const std::map<std::string, Row>& table);
    // The listed commands of the domain, each run from its sample as the three users and then
    // handed rows it may not act on (above); a listed command of the domain without a sample, or
    // a sample of another domain's or of no listed command, fails. With a share, only its own
    // commands are walked (the samples are checked whole in each), and a share without a command
    // fails. A command `spread` (one of many undeclared numbers, whose trials are most of the
    // domain's walk) has its undeclared numbers dealt among all the shares, number i to share
    // i % of, the rest of its walk done in its own share.
    void walkCommands(const std::string& domain, const std::map<std::string, Sample>& samples, WalkShare share = {},
                      const std::set<std::string>& spread = {});
    // Each number the sample's command carries undeclared set in turn to 0, -1, 1000, its
    // member's largest value, 1e308 and NaN, as the Space Master and (a player's command) as the
    // race's player: refused with the file unchanged, or stored as if the number had not been
    // changed (the command computes it or does not use it).
    // With `refusedSample` (a `name!case` sample): each such number changed, it is still refused.
    void tryUndeclaredNumbers(const CommandEntry& e, const Sample& sample, bool refusedSample = false);

protected:
    // One trial of the walk, inside a transaction undone afterwards and from the state the fixture
    // set (the process's settings, the samples' counter at 0, the dice seeded alike), so that no
    // sample depends on the trials run before it; a box it leaves to show afterwards fails it.
    void inTrial(const std::string& label, const std::function<void()>& body);
    std::vector<std::string> trialsRun;  // the label of every trial run, in order
    // The most rows one trial may write; one that writes more is stopped and fails.
    long long trialRowBound = 200000;
    void walkSample(const CommandEntry& e, const Sample& sample, std::set<std::string>& unplaced);
    // In a share other than its own, a spread command's undeclared numbers of the share, after
    // the control runs that show whether the walk reaches them.
    void walkNumbersOnly(const CommandEntry& e, const std::string& key, const Sample& sample);
    WalkShare numbersShare;  // the undeclared numbers tried: those at its place, every of-th
    void walkMisplaced(const CommandEntry& e, const std::string& key, const Sample& sample);
    Walked runAsEach(const CommandEntry& e, const Sample& sample);
    void judge(const CommandEntry& e, const Sample& sample, const Judged& j);

public:

    // Rows of the other race that the sample's command holds beside the race's own (its side of a
    // battle map): the walk hands these, by kind, in place of another race's copy of a row, so the
    // command meets the other race's rows as it holds them.
    std::map<std::string, int32_t> othersRows;

    static constexpr int kGov = 90;
    long long g = 0, a = 0, b = 0, cls = 0, enemyFleet = 0;
    long long g2 = 0, gamma = 0;   // another game of the file, and its race
    BuiltSystem sys, sys2, unknownSys;
    int32_t unknownMoon = 0;
    BuiltFleet fleet;
    int made = 0;
    int turn = 3;  // the game's month, as every trial starts it

protected:
    // The other game of the file with its race and system, a system of this game that no race
    // knows (numbered `unknownNumber`) and the rules rows the samples name: what every walk needs
    // beside the game's own two races.
    void addWalkRows(int unknownNumber);
};

// The rights walk of a domain in shares (walkShares), a test each.
class RightsShare : public Rights, public testing::WithParamInterface<WalkShare> {};

}  // namespace vt::test
