#pragma once
// The controls whose handlers write, read from the windows' own code: every `connect` of a named
// control of a window's form whose handler (its lambda, or the member function it names, and the
// functions of the file those call in turn) runs a command. A walk over the windows uses each
// control and fails the ones whose command it never reached.
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace vt::test {

// Class name (without namespace) -> the object names of its controls whose handlers write; read
// once for the whole test program.
const std::map<std::string, std::set<std::string>>& writingHandlers();
std::map<std::string, std::set<std::string>> readWritingHandlers();
// The reading kept in `file` when it was made from the sources as they stand by this build of the
// program; else read afresh and kept there for the next start.
std::map<std::string, std::set<std::string>> writingHandlersKeptIn(const std::filesystem::path& file);

}  // namespace vt::test
