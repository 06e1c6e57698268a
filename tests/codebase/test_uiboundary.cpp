// Windows (everything under src/<domain>/ui/) hold no SQL, touch no database, check no password
// and read no Space Master flag: they call their domain or ask their access for that.
#include <gtest/gtest.h>

#include <regex>

#include "codebase/sourcetree.h"

using namespace vt::test;

namespace {

struct Rule {
    const char* what;
    std::regex pattern;
    bool inStrings = false;  // looks into string literals (only there)
};

// A string literal up to the point the pattern continues from.
#define VT_IN_LITERAL R"re("(?:[^"\\\n]|\\.)*)re"

const std::vector<Rule>& rules() {
    static const std::vector<Rule> r{
        {"database access",
         std::regex(R"re(\b(dbVeltrane|dbReport|openRecordset|Recordset|Database|Transaction)\b|ctx\(\)\s*\.\s*(game|report)\b)re")},
        {"database access", std::regex(R"re(#include\s+"core/db/)re"), true},
        {"SQL",
         std::regex(VT_IN_LITERAL R"re(\b(SELECT\b(?:[^"\\\n]|\\.)*\bFROM(\s*"|\s+\w+\s*("|,|\b(WHERE|ORDER|GROUP|JOIN|INNER|LEFT|AS|LIMIT|UNION)\b)|\s+\w+\s+\w+\s+(WHERE|JOIN|INNER|LEFT|ORDER)\b)|(INSERT\s+INTO|UPDATE\s+\w+\s+SET|DELETE\s+FROM)\b))re",
                    std::regex::icase),
         true},
        {"password check",
         std::regex(R"re(\b(CheckRacePassword|GetRacePassword|askPassword|askSpaceMasterPassword|acceptPasswordEntry|HashPassword|VerifyPassword|rehashClearPassword)\b)re")},
        // A window asks its access whether it acts as the referee; the flag outlives the access.
        {"Space Master flag", std::regex(R"re(\b(bSM|spaceMasterMode)\b)re")},
    };
    return r;
}

TEST(WindowBoundary, WindowsHoldNoSqlDatabaseOrPasswordCalls) {
    std::string report;
    int files = 0;
    for (const auto& domain : std::filesystem::directory_iterator(sourceRoot())) {
        const auto ui = domain.path() / "ui";
        if (!std::filesystem::is_directory(ui)) continue;
        for (const auto& file : codeFiles(ui)) {
            ++files;
            const std::string rel = file.lexically_relative(sourceRoot()).string();
            const std::string text = readFile(file);
            for (const Rule& rule : rules()) {
                const std::string code = withoutComments(text, !rule.inStrings);
                std::smatch m;
                if (!std::regex_search(code, m, rule.pattern)) continue;
                report += "  " + rel + ":" + std::to_string(lineOf(code, static_cast<std::size_t>(m.position()))) +
                          " " + rule.what + ": " + m.str() + "\n";
            }
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(report.empty()) << "windows doing their domain's work:\n" << report;
}

// The rules themselves catch what they are for, and not the window words that only look alike.
TEST(WindowBoundary, RulesCatchTheirCallsOnly) {
    struct Case {
        const char* code;
        const char* rule;  // nullptr: no rule
    };
    const Case cases[] = {
        {R"(dbVeltrane().execute(q, {});)", "database access"},
        {R"(auto rs = db.openRecordset(sql);)", "database access"},
        {R"(#include "core/db/database.h")", "database access"},
        {R"(ctx().game->scalar(q);)", "database access"},
        {R"(const char* q = "select Name from Race where RaceID = ?";)", "SQL"},
        {R"(x("UPDATE Fleet SET ShowFleet = ? WHERE FleetID = ?");)", "SQL"},
        {R"(x("delete from Ship where ShipID = ?");)", "SQL"},
        {R"(if (!CheckRacePassword(raceID)) return;)", "password check"},
        {R"(if (askSpaceMasterPassword()) go();)", "password check"},
        {R"(ui_->txtPassword->clear(); dialogs().message("Select a race to update");)", nullptr},
        {R"(label->setText("Update the map");)", nullptr},
        {R"(dialogs().message("Please select a fleet from the list");)", nullptr},
        {R"(x("SELECT * FROM TechSystem");)", "SQL"},
        {R"(x("SELECT f.Name FROM Fleet f JOIN Race r ON r.RaceID = f.RaceID");)", "SQL"},
        {R"(q("select RaceID from Race where Title = \"x\" order by ");)", "SQL"},
        {R"(setWindowTitle("Compact Database");)", nullptr},
        {R"(SpacemasterOn();)", nullptr},
        {R"(const bool sm = logon().bSM;)", "Space Master flag"},
        {R"(const bool sm = spaceMasterMode();)", "Space Master flag"},
        {R"(const bool sm = access_.spaceMaster();)", nullptr},
    };
    for (const Case& c : cases) {
        std::string hit;
        for (const Rule& rule : rules())
            if (std::regex_search(withoutComments(c.code, !rule.inStrings), rule.pattern)) hit = rule.what;
        EXPECT_EQ(hit, c.rule ? c.rule : "") << c.code;
    }
}

}  // namespace
