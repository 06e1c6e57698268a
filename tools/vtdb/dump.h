#pragma once
// A text dump of every table of a game database, value by value with its stored type (reals to
// 17 digits), in key order: two files hold the same game exactly when their dumps are equal.
#include <string>

namespace vt {
class Database;
}

namespace vt::tools {

std::string dumpTables(Database& db);
// "ok", or what SQLite's integrity check found.
std::string integrityCheck(Database& db);

}  // namespace vt::tools
