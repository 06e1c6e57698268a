// The control sheet has one writer and one reader (supply/controlsheet): no other code stores a
// ship's CurrentControl or compares it with its class's sheet in its own words.
#include <gtest/gtest.h>

#include <regex>

#include "codebase/sourcetree.h"

using namespace vt::test;

namespace {

// Inside an SQL text: "CurrentControl = ..." (a write, or a test of its own), "CurrentControl <> ...".
const std::regex kOwnUse(R"re("(?:[^"\\\n]|\\.)*\bCurrentControl\s*(=|<>|!=))re", std::regex::icase);

std::string ownUses(const std::filesystem::path& file) {
    const std::string code = withoutComments(readFile(file));
    std::string out;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kOwnUse); it != std::sregex_iterator(); ++it)
        out += "  " + file.lexically_relative(sourceRoot()).string() + ":" +
               std::to_string(lineOf(code, static_cast<std::size_t>(it->position()))) + ": " + it->str() + "\n";
    return out;
}

TEST(ControlSheet, OnlyItsOwnModuleWritesOrComparesIt) {
    std::string report;
    for (const auto& file : codeFiles(sourceRoot()))
        if (file.parent_path().filename() != "supply" || file.stem() != "controlsheet") report += ownUses(file);
    EXPECT_TRUE(report.empty()) << "control sheets written or compared outside supply/controlsheet:\n" << report;
    // The rule sees what it is for.
    EXPECT_FALSE(ownUses(sourceRoot() / "supply" / "controlsheet.cpp").empty());
}

}  // namespace
