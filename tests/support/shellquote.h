#pragma once
// A path given to the shell (std::system, popen) whole, whatever it holds: in single quotes, each
// of its own single quotes closed, escaped and opened again. A temporary folder's path may hold
// an apostrophe (TMPDIR).
#include <string>

namespace vt::test {

inline std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace vt::test
