// The process-wide state's headers stay in few compile steps, so that a change to one rebuilds
// only its readers: each is reached by a third of the build's compile steps or fewer. The steps
// are the build's own (its compile_commands.json, a unity batch read for the sources it holds),
// and what each reaches is followed through the quoted includes of the source tree.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "codebase/sourcetree.h"

using namespace vt::test;
namespace fs = std::filesystem;

namespace {

const fs::path kRoot = sourceRoot().parent_path();

// The log-on state, the game's settings, the rest of the state, the installation's settings and
// their reader, the context that holds the databases and the settings, and the readers of who is
// logged on and of the game in hand.
const std::vector<std::string> kStateHeaders = {"src/core/session.h",  "src/core/gamesettings.h",     "src/core/state.h",
                                                "src/core/installsettings.h", "src/core/settings.h", "src/core/context.h",
                                                "src/core/loggedon.h", "src/core/currentgame.h"};

// Headers still read by more, with the most steps they may reach and why; the bound only falls,
// and one that comes within a third fails until it is taken off this list.
struct Wider {
    double share;
    const char* why;
};
const std::map<std::string, Wider> kWider = {};

std::vector<fs::path> compileSteps() {
    const std::string commands = readFile(fs::path(VT_BINARY_DIR) / "compile_commands.json");
    std::set<fs::path> files;
    const std::regex file(R"re("file"\s*:\s*"([^"]+)")re");
    for (auto it = std::sregex_iterator(commands.begin(), commands.end(), file); it != std::sregex_iterator(); ++it)
        files.insert(fs::path((*it)[1].str()));
    return {files.begin(), files.end()};
}

class Includes {
public:
    // What `file` reaches through quoted includes: itself, and each file found by the including
    // file's folder or one of the trees' roots.
    const std::set<fs::path>& reach(const fs::path& file) {
        if (auto it = memo_.find(file); it != memo_.end()) return it->second;
        std::set<fs::path>& out = memo_[file];
        out.insert(file);
        const std::string code = withoutComments(readFile(file));
        static const std::regex include(R"re(#\s*include\s+"([^"]+)")re");
        for (auto it = std::sregex_iterator(code.begin(), code.end(), include); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1].str();
            for (const fs::path& base : {file.parent_path(), kRoot / "src", kRoot / "tests", kRoot / "tools", kRoot / "bench"}) {
                const fs::path p = (base / name).lexically_normal();
                if (!fs::is_regular_file(p)) continue;
                if (!memo_.count(p)) reach(p);
                const auto& inner = memo_[p];
                memo_[file].insert(inner.begin(), inner.end());
                break;
            }
        }
        return memo_[file];
    }

private:
    std::map<fs::path, std::set<fs::path>> memo_;
};

TEST(HeaderReach, TheStateHeadersAreInAThirdOfTheCompileStepsOrFewer) {
    const std::vector<fs::path> steps = compileSteps();
    ASSERT_GT(steps.size(), 100u) << "the build's compile steps were not found";
    Includes includes;
    std::map<std::string, int> reached;
    const std::regex unitySource(R"re(#include\s+"([^"]+\.cpp)")re");
    for (const fs::path& step : steps) {
        std::vector<fs::path> sources;
        if (step.extension() == ".cxx") {
            const std::string unity = readFile(step);
            for (auto it = std::sregex_iterator(unity.begin(), unity.end(), unitySource); it != std::sregex_iterator(); ++it)
                sources.emplace_back((*it)[1].str());
        } else {
            sources.push_back(step);
        }
        std::set<fs::path> all;
        for (const fs::path& s : sources)
            if (fs::is_regular_file(s)) {
                const auto& r = includes.reach(fs::path(s).lexically_normal());
                all.insert(r.begin(), r.end());
            }
        for (const std::string& h : kStateHeaders)
            if (all.count((kRoot / h).lexically_normal())) ++reached[h];
    }
    const double total = static_cast<double>(steps.size());
    for (const std::string& h : kStateHeaders) {
        ASSERT_TRUE(fs::is_regular_file(kRoot / h)) << h << " is gone: name what replaces it";
        const double share = reached[h] / total;
        const auto wider = kWider.find(h);
        if (wider == kWider.end()) {
            EXPECT_LE(share, 1.0 / 3.0) << h << " is in " << reached[h] << " of " << steps.size() << " compile steps";
            continue;
        }
        EXPECT_LE(share, wider->second.share) << h << " is in " << reached[h] << " of " << steps.size() << " compile steps ("
                                               << wider->second.why << ")";
        EXPECT_GT(share, 1.0 / 3.0) << h << " is within a third now (" << reached[h] << " of " << steps.size()
                                    << " steps): take it off the list of wider headers";
    }
    // A header read in none would say the steps were not followed.
    EXPECT_GT(reached["src/core/context.h"], 0);
}

}  // namespace
