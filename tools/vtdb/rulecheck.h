#pragma once
// The game rules a database must keep beyond its schema: what `vtdb check` reports besides
// missing tables and orphan rows.
#include <string>
#include <vector>

namespace vt {
class Database;
}

namespace vt::tools {

// One line per broken rule: a population on a body that cannot hold one, a shipyard complex
// outside its complex fleet's system, a class
// whose figures (magazines included) differ from what its design gives at any maintenance rate and
// tech modifier prices the referee may set (prefabricated part classes aside), a ship whose control sheet is not its class's design's (after its damage; a ship without one while its class has one too), a turn report
// whose trade is not the ledger's, a warp link stored at one end only, a map group outside its
// fleet's system, a freight task below Duration 0, a figure that is not a finite number (table,
// column, row), a cost or price the rules charge below 0. Runs on the current game database
// (ctx().game); reads only.
std::vector<std::string> ruleProblems();

}  // namespace vt::tools
