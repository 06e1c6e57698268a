// Forms are kept as Designer writes them, one element to a line, so that a change to a form shows
// as a change to its lines.
#include <gtest/gtest.h>

#include <regex>

#include "codebase/sourcetree.h"

using namespace vt::test;

TEST(Forms, OneElementToALine) {
    const std::regex element("<(widget|layout|item|property|spacer|action|customwidget)\\b");
    int forms = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sourceRoot())) {
        if (e.path().extension() != ".ui") continue;
        ++forms;
        std::istringstream in(readFile(e.path()));
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const auto count = std::distance(std::sregex_iterator(line.begin(), line.end(), element), std::sregex_iterator());
            if (count > 1) {
                ADD_FAILURE() << e.path().lexically_relative(sourceRoot()) << ":" << n
                              << " holds several elements; save the form from Designer";
                break;
            }
        }
    }
    EXPECT_GT(forms, 0);
}
