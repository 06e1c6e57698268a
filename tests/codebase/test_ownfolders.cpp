// The program's folders are made in one place (core/ownfolder), which refuses a link in a folder's
// place and sets the mode only of what it made: no other code makes a folder or changes a mode.
#include <gtest/gtest.h>

#include <regex>

#include "codebase/sourcetree.h"

using namespace vt::test;

namespace {

const std::regex kMakesOrChmods(R"re(\bcreate_director(y|ies)\s*\(|\bmkdir\s*\(|\bmkpath\s*\(|\bpermissions\s*\(|\bf?chmod\s*\()re");

std::string uses(const std::filesystem::path& file) {
    const std::string code = withoutComments(readFile(file), true);
    std::string out;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kMakesOrChmods); it != std::sregex_iterator(); ++it)
        out += "  " + file.string() + ":" + std::to_string(lineOf(code, static_cast<std::size_t>(it->position()))) + ": " + it->str() + "\n";
    return out;
}

TEST(OwnFolders, OnlyOneModuleMakesFoldersOrChangesModes) {
    const std::filesystem::path own = sourceRoot() / "core" / "ownfolder.cpp";
    std::string report;
    // The build's own code generator writes into the build tree, not a user's folder.
    for (const auto& root : {sourceRoot(), sourceRoot().parent_path() / "tools" / "vtdb"})
        for (const auto& file : codeFiles(root))
            if (file != own) report += uses(file);
    EXPECT_TRUE(report.empty()) << "folders made or modes changed outside core/ownfolder:\n" << report;
    EXPECT_FALSE(uses(own).empty());
}

}  // namespace
