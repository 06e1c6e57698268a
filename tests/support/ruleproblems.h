#pragma once
// The problems `vtdb check` reports of the game in hand that name `about` (a kind of row or rule),
// one a line: a test of one rule is blind to the others' findings on its small fixture.
#include <string>

#include "vtdb/rulecheck.h"

namespace vt::test {

inline std::string ruleProblemsNaming(const std::string& about) {
    std::string out;
    for (const std::string& p : tools::ruleProblems())
        if (p.find(about) != std::string::npos) out += p + "\n";
    return out;
}

}  // namespace vt::test
