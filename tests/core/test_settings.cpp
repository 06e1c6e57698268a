// The settings file: a whole-number setting is taken only as a whole number in its range, the whole
// text of it; anything else is refused with its key, file and range named and the default used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/settings.h"
#include "core/context.h"
#include "support/fixture.h"
#include "support/scripted_dialogs.h"

namespace fs = std::filesystem;

namespace vt::test {
namespace {

InstallSettings loadText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::trunc) << text;
    return InstallSettings::load(file.string());
}

// Every whole-number setting the code reads, each with values it cannot store exactly.
TEST(Settings, EveryWholeSettingRefusesWhatIsNotAWholeNumberInItsRange) {
    const fs::path dir = makeTempDir();
    const fs::path ini = dir / InstallSettings::kFileName;
    const InstallSettings defaults;
    ASSERT_FALSE(InstallSettings::wholeSettings().empty());
    for (const auto& w : InstallSettings::wholeSettings()) {
        const std::string low = std::to_string(w.low), high = std::to_string(w.high);
        const std::vector<std::string> bad = {"0.5", low + ".5", "1e308", "1e3", "12abc", low + " 1", "-1",
                                              "-" + high, std::to_string(static_cast<long long>(w.high) + 1),
                                              "99999999999999999999999", "", "0x10", "+-1", "1,000", "twelve"};
        for (const std::string& value : bad) {
            if (value == "-1" && w.low <= -1) continue;
            const InstallSettings s = loadText(ini, std::string(w.key) + " = " + value + "\n");
            EXPECT_EQ(s.*(w.member), defaults.*(w.member)) << w.key << " = " << value;
            ASSERT_EQ(s.refused.size(), 1u) << w.key << " = " << value;
            const std::string& said = s.refused[0];
            for (const std::string& part : {std::string(w.key), ini.string(), "from " + low + " to " + high, "\"" + value + "\""})
                EXPECT_NE(said.find(part), std::string::npos) << w.key << " = " << value << ": " << said;
        }
        // Its bounds and one between, also with spaces around and a plus sign.
        for (const auto& [value, n] : std::vector<std::pair<std::string, long long>>{
                 {low, w.low}, {high, w.high}, {"  " + high + "  ", w.high}, {"+" + high, w.high}}) {
            const InstallSettings s = loadText(ini, std::string(w.key) + " =" + value + "\n");
            EXPECT_EQ(s.*(w.member), n) << w.key << " = " << value;
            EXPECT_TRUE(s.refused.empty()) << w.key << " = " << value;
        }
    }
    fs::remove_all(dir);
}

// A KeptMonths that was not understood keeps copies as the default but lets no prune drop one.
TEST(Settings, ARefusedKeptMonthsDropsNoCopy) {
    const fs::path dir = makeTempDir();
    const fs::path ini = dir / InstallSettings::kFileName;
    InstallSettings s = loadText(ini, "KeptMonths = 1e308\n");
    EXPECT_EQ(s.keptMonths, InstallSettings{}.keptMonths);
    EXPECT_EQ(s.pruneCount(), 0);
    EXPECT_NE(s.refused.at(0).find("no kept month is deleted"), std::string::npos) << s.refused[0];
    // A later good line of the same key is the one taken.
    s = loadText(ini, "KeptMonths = 12abc\nKeptMonths = 3\n");
    EXPECT_EQ(s.pruneCount(), 3);
    s = loadText(ini, "KeptMonths = 5\n");
    EXPECT_EQ(s.pruneCount(), 5);
    EXPECT_TRUE(s.refused.empty());
    fs::remove_all(dir);
}

// The program says at start what it refused.
TEST(Settings, WhatWasRefusedIsTold) {
    const fs::path dir = makeTempDir();
    const InstallSettings s = loadText(dir / InstallSettings::kFileName, "HashIterations = 600000.0\nKeptMonths = -3\n");
    ScriptedDialogs dlg;
    Dialogs* was = ctx().dialogs;
    ctx().dialogs = &dlg;
    ::testing::internal::CaptureStderr();
    tellRefusedSettings(s);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ctx().dialogs = was;
    for (const char* key : {"HashIterations = \"600000.0\"", "KeptMonths = \"-3\""}) {
        EXPECT_TRUE(dlg.sawText(key)) << key;
        EXPECT_NE(said.find(key), std::string::npos) << said;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vt::test
