// The fleet window's printed reports: order of battle, fleet list and deployment.
#include <QTextDocument>

#include "fleets/reports.h"
#include "reports/ui/reportrun.h"
#include "support/fixture.h"

namespace vt::fleets {
namespace {

// Records what reached the engine's output: the layout, the title and the report's text.
struct RecordingOutput : reports::ReportOutput {
    int deliver(QTextDocument& doc, const reports::Layout& layout, const std::string& title,
                reports::Destination dest) override {
        layouts.push_back(layout.name);
        titles.push_back(title);
        texts.push_back(doc.toPlainText().toStdString());
        last = dest;
        return 0;
    }
    std::vector<std::string> layouts, titles, texts;
    reports::Destination last = reports::Destination::Preview;
};

using Rows = std::vector<std::vector<std::string>>;

class FleetReports : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        reports::setReportOutput(&out);
        race = insert("Race", {{"RaceTitle", "Terrans"}});
        other = insert("Race", {{"RaceTitle", "Others"}});
        const long long sol = insert("System", {{"SystemNumber", 1}});
        const long long altair = insert("System", {{"SystemNumber", 2}});
        const long long unknown = insert("System", {{"SystemNumber", 3}});
        insert("RaceSysSurvey", {{"RaceID", race}, {"SystemID", sol}, {"Name", "Sol"}});
        insert("RaceSysSurvey", {{"RaceID", race}, {"SystemID", altair}, {"Name", "Altair"}});
        insert("RaceSysSurvey", {{"RaceID", other}, {"SystemID", unknown}, {"Name", "Theirs"}});
        const long long captain = insert("Ranks", {{"RaceID", race}, {"RankName", "Captain"}});
        const long long commodore = insert("Ranks", {{"RaceID", race}, {"RankName", "Commodore"}});

        fleet = insert("Fleet", {{"RaceID", race}, {"FleetName", "Home Fleet"}, {"SystemID", sol}});
        alpha = insert("Datagroups", {{"FleetID", fleet}, {"DatagroupName", "Alpha"}});
        bravo = insert("Datagroups", {{"FleetID", fleet}, {"DatagroupName", "Bravo"}});
        charlie = insert("Datagroups", {{"FleetID", fleet}, {"DatagroupName", "Charlie"}});

        // Three hull sizes: battleship (120, display 220), destroyer (30, 130), corvette (12, 112).
        auto cls = [&](long long hull, const char* name, int spaces) {
            const long long design = insert("ShipDesign", {{"RaceID", race}, {"HullTypeID", hull}});
            return insert("ShipClass", {{"RaceID", race}, {"DesignID", design}, {"HullTypeID", hull}, {"ClassName", name},
                                        {"HullSpaces", spaces}, {"TL", 4.5}, {"HullMods", std::string(name) + " hull mods"},
                                        {"Racks", "racks"}, {"FireMods", "fire mods"}, {"CostMaint", "cost"}, {"WeaponList", "weapons"}});
        };
        warlord = cls(22, "Warlord", 120);
        hunter = cls(15, "Hunter", 30);
        swift = cls(3, "Swift", 12);
        auto ship = [&](long long f, long long dg, long long c, const char* name, int grade) {
            return insert("Ship", {{"RaceID", race}, {"FleetID", f}, {"DatagroupID", dg}, {"ShipClassID", c},
                                   {"ShipName", name}, {"CrewGradeID", grade}, {"CurrentControl", std::string("[") + name + "]"}});
        };
        bismarck = ship(fleet, alpha, warlord, "Bismarck", 4);
        ship(fleet, alpha, hunter, "Ajax", 5);
        ship(fleet, alpha, swift, "Zest", 4);
        ship(fleet, bravo, hunter, "Cobra", 4);
        brisk = ship(fleet, bravo, hunter, "Brisk", 4);
        lone = ship(fleet, 0, swift, "Lone", 2);

        // The fleet commander flies in Bismarck, which is also Alpha's flagship.
        insert("Commander", {{"RaceID", race}, {"Name", "Ruiz"}, {"RankID", commodore}, {"Seniority", 1}, {"FleetID", fleet},
                             {"DatagroupID", 0}, {"FlagshipID", bismarck}});
        insert("Commander", {{"RaceID", race}, {"Name", "Vance"}, {"RankID", captain}, {"Seniority", 2}, {"FleetID", fleet},
                             {"DatagroupID", alpha}, {"FlagshipID", bismarck}});
        insert("Commander", {{"RaceID", race}, {"Name", "Hale"}, {"RankID", captain}, {"Seniority", 3}, {"FleetID", fleet},
                             {"DatagroupID", bravo}, {"FlagshipID", brisk}});
        // Charlie's commander has a rank that no longer exists: Charlie counts as without one.
        insert("Commander", {{"RaceID", race}, {"Name", "Gone"}, {"RankID", 999}, {"Seniority", 1}, {"FleetID", fleet},
                             {"DatagroupID", charlie}, {"FlagshipID", lone}});

        // Two fleets named alike at Altair, one fleet without ships, one where the race knows nothing.
        picket1 = insert("Fleet", {{"RaceID", race}, {"FleetName", "Picket"}, {"SystemID", altair}});
        picket2 = insert("Fleet", {{"RaceID", race}, {"FleetName", "Picket"}, {"SystemID", altair}});
        insert("Fleet", {{"RaceID", race}, {"FleetName", "Empty"}, {"SystemID", altair}});
        lost = insert("Fleet", {{"RaceID", race}, {"FleetName", "Lost"}, {"SystemID", unknown}});
        for (const char* n : {"P1", "P2", "P3"}) ship(picket1, 0, hunter, n, 4);
        ship(picket1, 0, swift, "P4", 4);
        ship(picket2, 0, hunter, "Q1", 4);
        ship(lost, 0, hunter, "L1", 4);
        insert("Commander", {{"RaceID", race}, {"Name", "Dgonly"}, {"RankID", captain}, {"Seniority", 1}, {"FleetID", picket1},
                             {"DatagroupID", 77}});
    }
    void TearDown() override {
        reports::setReportOutput(nullptr);
        DbTest::TearDown();
    }
    Rows table(const std::string& sql) {
        Rows rows;
        Recordset rs = report().openRecordset(sql, {}, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            std::vector<std::string> r;
            for (int i = 0; i < rs.fieldCount(); ++i) r.push_back(rs.field(i).toTextOr("<null>"));
            rows.push_back(r);
        }
        return rows;
    }
    long long count(const std::string& t) { return report().scalar("SELECT COUNT(*) FROM " + t).toLongLong(); }
    // The window's context; its list kind question must not be reached unless a test answers it.
    FleetReportContext window(long long fleetID) {
        return {true, RaceId(race), FleetId(fleetID), {}, [] {
                    ADD_FAILURE() << "the list kind was asked";
                    return std::optional<FleetListKind>();
                }};
    }

    RecordingOutput out;
    long long race = 0, other = 0, fleet = 0, alpha = 0, bravo = 0, charlie = 0, warlord = 0, hunter = 0, swift = 0;
    long long bismarck = 0, brisk = 0, lone = 0, picket1 = 0, picket2 = 0, lost = 0;
};

TEST_F(FleetReports, OrderOfBattleRowsByDatagroup) {
    // Display orders of 100 or more leave the entry at 100; the corvette's is made lower.
    db().execute("UPDATE HullType SET DisplayOrder = 12 WHERE HullTypeID = 3");
    FillOOB(FleetId(fleet));
    EXPECT_EQ(table("SELECT DatagroupName, DatagroupShips, DisplayOrder FROM ReportOOB ORDER BY rowid"),
              (Rows{{"Alpha  (Second Captain Vance)", "BB Bismarck (Fleet Flag), DD Ajax, CT Zest", "12"},
                    {"Bravo  (Third Captain Hale)", "DD Brisk (Flag), DD Cobra", "100"},
                    {"Charlie", "", "100"}}));

    // A fleet without datagroups, and no fleet at all, give no rows.
    report().execute("DELETE FROM ReportOOB");
    FillOOB(FleetId(picket1));
    FillOOB(FleetId(0));
    EXPECT_EQ(count("ReportOOB"), 0);
}

TEST_F(FleetReports, DetailedFleetListWithSmallCraft) {
    const long long pinnace = insert("TechSystem", {{"Name", "Pinnace"}});
    const long long fighter = insert("TechSystem", {{"Name", "Fighter \"Ω\""}});
    insert("ShipSC", {{"ShipID", bismarck}, {"ExpendID", insert("Expendables", {{"TechSystemID", fighter}})}, {"Number", 6}});
    insert("ShipSC", {{"ShipID", bismarck}, {"ExpendID", insert("Expendables", {{"TechSystemID", pinnace}})}, {"Number", 2}, {"Destroyed", true}});
    FillFleetReport(RaceId(race), FleetId(fleet), true, true, {});
    const std::string a = "Alpha  (Second Captain Vance)", b = "Bravo  (Third Captain Hale)";
    const std::string dA = std::to_string(alpha), dB = std::to_string(bravo);
    EXPECT_EQ(table("SELECT DatagroupID, DatagroupName, ReportTitle, ShipName, Crew, SmallCraft, DesignCode FROM ReportFleet ORDER BY rowid"),
              (Rows{{dA, a, "HOME FLEET", "WARLORD class - Bismarck (Fleet Flag)", "Crew: Average", "6x Fighter \"Ω\"   2x Pinnace   ", "[Bismarck]"},
                    {dA, a, "HOME FLEET", "HUNTER class - Ajax", "Crew: Crack  (+1 grade bonus)", "", "[Ajax]"},
                    {dB, b, "HOME FLEET", "HUNTER class - Brisk (Flag)", "Crew: Average", "", "[Brisk]"},
                    {dB, b, "HOME FLEET", "HUNTER class - Cobra", "Crew: Average", "", "[Cobra]"},
                    {dA, a, "HOME FLEET", "SWIFT class - Zest", "Crew: Average", "", "[Zest]"},
                    {"100000", "", "HOME FLEET", "SWIFT class - Lone", "Crew: Poor  (-2 grade penalty)", "", "[Lone]"}}));
    EXPECT_EQ(table("SELECT HullMods, Racks, FireMods, CostMaint, WeaponList, HullSpaces, TL FROM ReportFleet LIMIT 1"),
              (Rows{{"Warlord hull mods", "racks", "fire mods", "cost", "weapons", "120", "4.5"}}));
}

TEST_F(FleetReports, BriefFleetListAndNoSmallCraft) {
    const long long fighter = insert("TechSystem", {{"Name", "Fighter"}});
    insert("ShipSC", {{"ShipID", bismarck}, {"ExpendID", insert("Expendables", {{"TechSystemID", fighter}})}, {"Number", 6}});
    FillFleetReport(RaceId(race), FleetId(fleet), false, false, {});
    EXPECT_EQ(table("SELECT DatagroupName, ShipName, Crew, SmallCraft FROM ReportFleet ORDER BY rowid"),
              (Rows{{"Alpha  (Second Captain Vance)", "Bismarck", "Crew: Average", ""},
                    {"Alpha  (Second Captain Vance)", "Ajax", "Crew: Crack", ""},
                    {"Bravo  (Third Captain Hale)", "Brisk", "Crew: Average", ""},
                    {"Bravo  (Third Captain Hale)", "Cobra", "Crew: Average", ""},
                    {"Alpha  (Second Captain Vance)", "Zest", "Crew: Average", ""},
                    {"", "Lone", "Crew: Poor", ""}}));
    report().execute("DELETE FROM ReportFleet");
    FillFleetReport(RaceId(race), FleetId(fleet), true, false, {});
    EXPECT_EQ(report().scalar("SELECT SmallCraft FROM ReportFleet WHERE ShipName LIKE '%Bismarck%'").toText(), "");
    // Another race's fleet, and no fleet, give no rows.
    report().execute("DELETE FROM ReportFleet");
    FillFleetReport(RaceId(other), FleetId(fleet), true, false, {});
    FillFleetReport(RaceId(race), FleetId(0), true, false, {});
    EXPECT_EQ(count("ReportFleet"), 0);
}

TEST_F(FleetReports, ControlSheetsBreakAtTheirBrackets) {
    auto width = [](const std::string& s) { return 100.0 * s.size(); };  // 100 twips a character
    auto text = [](int n, std::vector<std::pair<int, char>> marks = {}) {
        std::string t(n, 'A');
        for (auto [pos, c] : marks) t[pos - 1] = c;
        return t;
    };
    struct Case {
        std::string in;
        std::vector<size_t> lines;  // line lengths after breaking
    };
    const std::vector<Case> cases = {
        {text(87), {87}},                         // not wider than the line
        {text(120), {80, 40}},                    // R 1.51: one break at N = 80
        {text(120, {{78, ')'}}), {78, 42}},       // right after a ")" found nearby
        {text(120, {{78, '('}}), {77, 43}},       // right before a "(" found nearby
        {text(120, {{73, ')'}}), {80, 40}},       // too far back: the computed place
        {text(200), {80, 78, 42}},                // R 2.51: two breaks, the second counted with the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const std::string out = BreakControlSheet(c.in, width);
        std::vector<size_t> lens;
        size_t start = 0;
        for (size_t p; (p = out.find("\r\n", start)) != std::string::npos; start = p + 2) lens.push_back(p - start);
        lens.push_back(out.size() - start);
        EXPECT_EQ(lens, c.lines);
        std::string joined = out;
        for (size_t p; (p = joined.find("\r\n")) != std::string::npos;) joined.erase(p, 2);
        EXPECT_EQ(joined, c.in);
    }
}

TEST_F(FleetReports, DeploymentRowsByLocationFleetAndClass) {
    FillDeploy(RaceId(race));
    const std::string p1 = std::to_string(picket1), p2 = std::to_string(picket2), h = std::to_string(fleet);
    EXPECT_EQ(table("SELECT ClassDetail, FleetID, FleetName, Location, CommanderName FROM ReportDeploy ORDER BY rowid"),
              (Rows{{"3x Hunter", p1, "Picket", "Altair", "No commander assigned"},
                    {"1x Swift", p1, "Picket", "Altair", "No commander assigned"},
                    {"1x Hunter", p2, "Picket", "Altair", "No commander assigned"},
                    {"1x Warlord", h, "Home Fleet", "Sol", "First Commodore Ruiz"},
                    {"3x Hunter", h, "Home Fleet", "Sol", "First Commodore Ruiz"},
                    {"2x Swift", h, "Home Fleet", "Sol", "First Commodore Ruiz"},
                    {"1x Hunter", std::to_string(lost), "Lost", "Unknown System", "No commander assigned"}}));
    report().execute("DELETE FROM ReportDeploy");
    FillDeploy(RaceId(other));
    EXPECT_EQ(count("ReportDeploy"), 0);
}

// Every report lists every ship, also one whose class, crew grade, design or hull row is missing.
TEST_F(FleetReports, ShipsLackingALookUpAreStillListed) {
    const long long ghost = insert("ShipClass", {{"RaceID", race}, {"DesignID", 9999}, {"ClassName", "Ghost"}, {"HullSpaces", 5}});
    struct Case {
        const char* name;
        long long classID;
        int grade;
    } cases[] = {{"NoClass", 0, 4}, {"NoGrade", hunter, 0}, {"NoDesign", ghost, 4}};
    for (const auto& c : cases)
        insert("Ship", {{"RaceID", race}, {"FleetID", fleet}, {"DatagroupID", charlie}, {"ShipClassID", c.classID},
                        {"ShipName", c.name}, {"CrewGradeID", c.grade}});
    FillOOB(FleetId(fleet));
    const std::string oob = report().scalar("SELECT DatagroupShips FROM ReportOOB WHERE DatagroupName = 'Charlie'").toText();
    FillFleetReport(RaceId(race), FleetId(fleet), true, true, {});
    FillDeploy(RaceId(race));
    for (const auto& c : cases) {
        EXPECT_NE(oob.find(c.name), std::string::npos) << c.name;
        EXPECT_EQ(report().scalar("SELECT COUNT(*) FROM ReportFleet WHERE ShipName LIKE ?", {std::string("%") + c.name}).toLong(), 1)
            << c.name;
    }
    EXPECT_EQ(report().scalar("SELECT Crew FROM ReportFleet WHERE ShipName LIKE '%NoGrade'").toText(), "Crew: ");
    EXPECT_EQ(count("ReportFleet"), 9);
    EXPECT_EQ(report().scalar("SELECT COUNT(*) FROM ReportDeploy WHERE ClassDetail IN ('1x Unknown Class', '1x Ghost')").toLong(), 2);
}

TEST_F(FleetReports, DeploymentCommanderWithEmptyRankName) {
    const long long blank = insert("Ranks", {{"RaceID", race}, {"RankName", ""}});
    insert("Commander", {{"RaceID", race}, {"Name", "Ng"}, {"RankID", blank}, {"Seniority", 4}, {"FleetID", picket2}, {"DatagroupID", 0}});
    FillDeploy(RaceId(race));
    EXPECT_EQ(report().scalar("SELECT CommanderName FROM ReportDeploy WHERE FleetID = ?", {picket2}).toText(), "Fourth  Ng");
}

TEST_F(FleetReports, PrintCommandsRunTheirLayoutsAndLeaveNothingBehind) {
    dlg.answers = {Answer::Yes};
    auto r = reports::runReport(DetailedOOB(window(fleet)));
    EXPECT_EQ(r.outcome, reports::RunOutcome::Ran);
    EXPECT_EQ(r.code, 0);
    dlg.answers = {Answer::No};
    reports::runReport(PrintDeploy(window(0)));
    EXPECT_EQ(out.last, reports::Destination::Printer);
    ASSERT_EQ(out.layouts, (std::vector<std::string>{"report-OOB.rpt", "report-deploy.rpt"}));
    EXPECT_EQ(out.titles, (std::vector<std::string>{"Order of Battle", "Fleet Deployment Report"}));
    EXPECT_NE(out.texts[0].find("BB Bismarck (Fleet Flag), DD Ajax, CT Zest"), std::string::npos);
    EXPECT_NE(out.texts[1].find("Altair: Picket"), std::string::npos);
    EXPECT_EQ(count("ReportOOB") + count("ReportDeploy"), 0);
}

TEST_F(FleetReports, PrintFleetAsksForTheLayout) {
    // The window's answers, one list kind per print; each asked once the report may run.
    std::vector<std::optional<FleetListKind>> answers = {FleetListKind{true, true}, FleetListKind{false, true}, std::nullopt};
    int asked = 0;
    FleetReportContext w = window(fleet);
    w.askListKind = [&] { return answers.at(static_cast<size_t>(asked++)); };
    // Detailed with small craft, viewed.
    dlg.answers = {Answer::Yes};
    reports::runReport(PrintFleet(w));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].text, "Do you want to view the information before printing?");
    // Brief: the small craft answer counts for nothing.
    dlg.clear();
    dlg.answers = {Answer::Yes};
    reports::runReport(PrintFleet(w));
    ASSERT_EQ(out.layouts, (std::vector<std::string>{"report-fleet.rpt", "report-fleetbrief.rpt"}));
    EXPECT_EQ(out.titles, (std::vector<std::string>{"Fleet Report", "Fleet Report"}));
    EXPECT_NE(out.texts[0].find("WARLORD class - Bismarck (Fleet Flag)"), std::string::npos);
    EXPECT_NE(out.texts[1].find("HOME FLEET"), std::string::npos);
    EXPECT_EQ(count("ReportFleet"), 0);

    // Cancel: nothing more happens.
    dlg.clear();
    EXPECT_EQ(reports::runReport(PrintFleet(w)).outcome, reports::RunOutcome::Cancelled);
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(out.layouts.size(), 2u);
    EXPECT_EQ(asked, 3);
}

TEST_F(FleetReports, NoRaceChosen) {
    FleetReportContext none = window(fleet);
    none.raceSelected = false;
    for (auto cmd : {&DetailedOOB, &PrintFleet, &PrintDeploy}) {
        dlg.clear();
        EXPECT_EQ(reports::runReport(cmd(none)).outcome, reports::RunOutcome::NoRace);
        EXPECT_EQ(dlg.messages(), (std::vector<std::string>{"Please choose a race"}));
        EXPECT_EQ(dlg.shown.size(), 1u);
    }
    EXPECT_TRUE(out.layouts.empty());
}

// A fleet report without a fleet says so at once: no questions, nothing printed.
TEST_F(FleetReports, NoFleetChosen) {
    for (auto cmd : {&DetailedOOB, &PrintFleet}) {
        dlg.clear();
        EXPECT_EQ(reports::runReport(cmd(window(0))).outcome, reports::RunOutcome::Cancelled);
        EXPECT_EQ(dlg.messages(), (std::vector<std::string>{kChooseFleetToPrint}));
        EXPECT_EQ(dlg.shown.size(), 1u);
    }
    EXPECT_TRUE(out.layouts.empty());
}

}  // namespace
}  // namespace vt::fleets

namespace vt::fleets {
namespace {

TEST_F(FleetReports, AFailedFillShowsTheCommandsErrorBoxAndPrintsNothing) {
    db().execute("DROP TABLE ShipDesign");
    dlg.answers = {Answer::Yes};
    EXPECT_EQ(reports::runReport(DetailedOOB(window(fleet))).outcome, reports::RunOutcome::FillFailed);
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].title, "Error in DetailedOOB");
    EXPECT_TRUE(out.layouts.empty());
    EXPECT_EQ(count("ReportOOB"), 0);
}

}  // namespace
}  // namespace vt::fleets
