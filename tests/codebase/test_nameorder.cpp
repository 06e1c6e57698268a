// Lists of races, systems, fleets, classes, ships and yards sort the numbers inside names as
// numbers ("Race 2" before "Race 10"): every ORDER BY on a name column uses the natural collation.
#include <gtest/gtest.h>

#include <regex>

#include "codebase/sourcetree.h"

using namespace vt::test;

TEST(NameOrder, EveryOrderByANameSortsNumbersAsNumbers) {
    // Names of things that are no race's, system's or unit's: table names, themes, tech systems.
    const std::regex exempt(R"re(sqlite_master|ThemeName|TechSystem T on|TechSystem\.Name|\bt\.Name)re");
    const std::regex nameOrder(
        R"re(order\s+by\s+(?:[\w.]+(?:\s+COLLATE\s+\w+)?(?:\s+(?:ASC|DESC))?\s*,\s*)*[\w.]*(?:Title|Name)\b(?!\s+COLLATE\s+NATURALSORT))re",
        std::regex::icase);
    std::string report;
    int files = 0;
    for (const auto& file : codeFiles(sourceRoot())) {
        ++files;
        std::istringstream lines(withoutComments(readFile(file)));
        std::string line;
        for (int n = 1; std::getline(lines, line); ++n)
            if (std::regex_search(line, nameOrder) && !std::regex_search(line, exempt))
                report += file.string() + ":" + std::to_string(n) + ": " + line + "\n";
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(report.empty()) << "names ordered as text:\n" << report;
}
