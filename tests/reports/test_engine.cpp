// The report engine: layouts, the document it lays out, PDF output and the shared report run.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPageLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <fstream>
#include <regex>

#include "reports/engine.h"
#include "core/errors.h"
#include "reports/ui/reportrun.h"
#include "support/fixture.h"

namespace vt::reports {
namespace {

class ReportEngine : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        pdf = std::make_unique<PdfFileOutput>((dir / "out.pdf").string());
        setReportOutput(pdf.get());
    }
    void TearDown() override {
        setReportOutput(nullptr);
        DbTest::TearDown();
    }
    void row(const std::string& table, const std::vector<std::pair<std::string, Variant>>& values) {
        std::string cols, qs;
        Params ps;
        for (const auto& [c, v] : values) {
            cols += (cols.empty() ? "" : ", ") + c;
            qs += qs.empty() ? "?" : ", ?";
            ps.push_back(v);
        }
        report().execute("INSERT INTO " + table + " (" + cols + ") VALUES (" + qs + ")", ps);
    }
    std::string build(const std::string& layout) {
        auto doc = buildReport(loadLayout(layout), report());
        return doc->toPlainText().toStdString();
    }
    std::unique_ptr<PdfFileOutput> pdf;
};

int pdfPages(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const std::string bytes = f.readAll().toStdString();
    static const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every layout, run to PDF over one or two fixture rows: one page holding its headings and the
// rows' values.
TEST_F(ReportEngine, EveryLayoutRendersItsRowsToPdf) {
    row("ReportOOB", {{"DatagroupName", "Alpha Group  (First Captain Vance)"}, {"DatagroupShips", "DD Ajax (Fleet Flag), CT Brisk"}, {"DisplayOrder", 130}});
    row("ReportDeploy", {{"ClassDetail", "3x Hunter"}, {"FleetID", 4}, {"FleetName", "Home Fleet"}, {"Location", "Sol"}, {"CommanderName", "No commander assigned"}});
    row("ReportFleet", {{"DatagroupID", 100000}, {"DatagroupName", ""}, {"ReportTitle", "HOME FLEET"}, {"ShipName", "HUNTER class - Ajax"},
                        {"Crew", "Crew: Veteran  (+1 grade bonus)"}, {"SmallCraft", "2x Fighter   "}, {"DesignCode", "(AA)SSHH"},
                        {"HullMods", "HM text"}, {"Racks", "Racks text"}, {"FireMods", "FM text"}, {"CostMaint", "CM text"},
                        {"WeaponList", "WL text"}, {"HullSpaces", 30}, {"TL", 2.5}});
    row("ReportClass", {{"ReportTitle", "Terran Navy"}, {"GroupID", 1}, {"GroupName", "BATTLE FLEET"}, {"NameAndType", "Hunter class DD"},
                        {"DesignCode", "(AA)SS"}, {"NotesTitle", "Notes:"}, {"Notes", "Good ship"}});
    row("ReportSY", {{"ShipyardName", "Yard One (Sol)"}, {"Description", "Build Ajax"}, {"Rate", 1.5}, {"Completed", 12}, {"UnitName", "Ajax"}, {"Fleet", "N/A"}});
    row("ReportTech", {{"TechSystemID", 7}, {"Name", "Laser"}, {"Code", "L"}, {"TechLevel", 3}, {"Cost", 4.25}, {"Spaces", 1}, {"DevelopCost", 90}});
    row("ReportCommander", {{"Name", "Vance"}, {"Rank", "Captain"}, {"CmdrSeniority", 2}, {"RankSeniority", 5}, {"Battles", 3}, {"Grade", "Veteran"}, {"FleetName", "Home Fleet"}, {"AdminName", ""}});
    row("ReportTurn", {{"GameTurn", 12}, {"RaceName", "Terrans"}, {"RaceID", 1}, {"Income", "1234.50"}, {"Trade", "20.00"}, {"Maintenance", "12.00"}, {"Research", "0.00"}, {"Balance", "1222.50"}, {"Notes", "Quiet"},
                       {"TechAdvance", "None"}, {"Construction", "Ajax"}, {"Grade", "None"}, {"MultiCFN", "None"}});
    row("ReportLedger", {{"LineNo", 2}, {"ReportTitle", "Terrans Turn 4"}, {"Label", "Production"}, {"Amount", "1216.80"}});
    row("ReportPopulation", {{"LineNo", 1}, {"ReportTitle", "Terrans Populations     Turn 4"}, {"PlanetName", "Earth"}, {"SystemName", "Sol"},
                             {"Environment", "T"}, {"Value", "80%"}, {"AstBelts", "2"}, {"Population", "1500"}, {"IU", "750"}, {"GPV", "1216.80"}});

    struct Case {
        const char* layout;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"report-OOB.rpt", {"Order of Battle", "Datagroup", "Ships", "Alpha Group  (First Captain Vance)", "DD Ajax (Fleet Flag), CT Brisk"}},
        {"report-deploy.rpt", {"Fleet Deployment Report", "Sol: Home Fleet", "No commander assigned", "3x Hunter"}},
        {"report-fleet.rpt", {"HOME FLEET", "Fleet Report", "Ships outside the datagroups", "HUNTER class - Ajax", "Crew: Veteran  (+1 grade bonus)",
                              "30 hull spaces, TL 2.5", "WL text", "Small craft: 2x Fighter", "(AA)SSHH"}},
        {"report-fleetbrief.rpt", {"HOME FLEET", "Ship", "Crew", "Hull spaces", "TL", "HUNTER class - Ajax", "2.5"}},
        {"report-class.rpt", {"Terran Navy", "BATTLE FLEET", "Hunter class DD", "(AA)SS", "Notes:", "Good ship"}},
        {"report-sy.rpt", {"Shipyard Tasks", "Yard One (Sol)", "Task", "Completed", "Build Ajax", "1.5", "N/A"}},
        {"report-tech.rpt", {"Tech Systems", "Tech system", "Development", "Laser", "4.25", "90"}},
        {"report-commander.rpt", {"Commanders", "Captain", "Administrative command", "Vance", "Veteran", "Home Fleet"}},
        {"report-turn.rpt", {"Game History", "Turn 12", "Terrans", "Income 1234.50 MCr, trade 20.00 MCr",
                             "Maintenance 12.00 MCr, research 0.00 MCr, remaining balance 1222.50 MCr", "Construction: Ajax"}},
        {"report-ledger.rpt", {"Terrans Turn 4", "Item", "MCr", "Production", "1216.80"}},
        {"report-pop.rpt", {"Terrans Populations     Turn 4", "Planet Name", "GPV", "Earth", "Sol", "80%", "1216.80"}},
    };
    EXPECT_EQ(installedLayouts().size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const Layout l = loadLayout(c.layout);
        auto doc = buildReport(l, report());
        const std::string text = doc->toPlainText().toStdString();
        for (const auto& t : c.texts) EXPECT_TRUE(contains(text, t)) << t << "\n" << text;
        const std::string path = (dir / (std::string(c.layout) + ".pdf")).string();
        ASSERT_EQ(writePdf(*doc, l, path, "T"), 0);
        EXPECT_EQ(pdfPages(path), 1);
        EXPECT_EQ(doc->pageCount(), 1);
    }
}

TEST_F(ReportEngine, ControlRunsTheLayoutToTheOutput) {
    row("ReportOOB", {{"DatagroupName", "Alpha"}, {"DatagroupShips", "DD Ajax"}, {"DisplayOrder", 130}});
    ReportControl c{"report-OOB.rpt", "Order of Battle", Destination::Printer};
    EXPECT_EQ(c.run(), 0);
    EXPECT_EQ(pdf->deliveries(), 1);
    EXPECT_EQ(pdf->lastDestination(), Destination::Printer);
    EXPECT_EQ(pdfPages(pdf->path()), 1);
    // Layout names are found whatever their case, as on the original file system.
    EXPECT_EQ((ReportControl{"REPORT-oob.RPT", "x"}.run()), 0);
}

// A long table breaks across pages; each page carries the heading row again.
TEST_F(ReportEngine, LongTablesRepeatTheirHeadingRowOnEveryPage) {
    for (int i = 0; i < 150; ++i)
        row("ReportOOB", {{"DatagroupName", "Group " + std::to_string(1000 + i)}, {"DatagroupShips", "DD Ship"}, {"DisplayOrder", 100}});
    const Layout l = loadLayout("report-OOB.rpt");
    auto doc = buildReport(l, report());
    const int pages = paginate(*doc, pageLayoutFor(l));
    ASSERT_GE(pages, 3);
    ASSERT_EQ(writePdf(*doc, l, pdf->path(), "T"), 0);
    EXPECT_EQ(pdfPages(pdf->path()), pages);

    QTextTable* table = nullptr;
    for (QTextFrame* f : doc->rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(f))) break;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->format().headerRowCount(), 1);
    const qreal pageH = doc->pageSize().height();
    auto* lay = doc->documentLayout();
    const qreal headH = lay->blockBoundingRect(table->cellAt(0, 0).firstCursorPosition().block()).height();
    // The first row that starts on each later page sits below a repeated heading row.
    int checked = 0;
    int lastPage = 0;
    for (int r = 1; r < table->rows(); ++r) {
        const QRectF rect = lay->blockBoundingRect(table->cellAt(r, 0).firstCursorPosition().block());
        const int page = static_cast<int>(rect.top() / pageH);
        if (page > lastPage) {
            EXPECT_GT(rect.top() - page * pageH, headH) << "row " << r;
            lastPage = page;
            ++checked;
        }
    }
    EXPECT_EQ(checked, pages - 1);
}

TEST_F(ReportEngine, RowsAreSortedAndGroupedAsTheLayoutSays) {
    // Written out of order; two fleets named alike at one location stay apart.
    row("ReportDeploy", {{"ClassDetail", "1x Zulu"}, {"FleetID", 9}, {"FleetName", "Picket"}, {"Location", "Vega"}, {"CommanderName", "No commander assigned"}});
    row("ReportDeploy", {{"ClassDetail", "2x Alpha"}, {"FleetID", 3}, {"FleetName", "Picket"}, {"Location", "Sol"}, {"CommanderName", "First Admiral Ruiz"}});
    row("ReportDeploy", {{"ClassDetail", "1x Beta"}, {"FleetID", 3}, {"FleetName", "Picket"}, {"Location", "Sol"}, {"CommanderName", "First Admiral Ruiz"}});
    row("ReportDeploy", {{"ClassDetail", "4x Gamma"}, {"FleetID", 5}, {"FleetName", "Picket"}, {"Location", "Sol"}, {"CommanderName", "No commander assigned"}});
    row("ReportDeploy", {{"ClassDetail", "5x Delta"}, {"FleetID", 6}, {"FleetName", "Arrow"}, {"Location", "Sol"}, {"CommanderName", "No commander assigned"}});
    const std::string text = build("report-deploy.rpt");
    std::vector<std::string> order = {"Sol: Arrow", "5x Delta", "Sol: Picket", "First Admiral Ruiz", "2x Alpha", "1x Beta",
                                      "Sol: Picket", "4x Gamma", "Vega: Picket", "1x Zulu"};
    size_t pos = 0;
    for (const auto& t : order) {
        size_t p = text.find(t, pos);
        ASSERT_NE(p, std::string::npos) << t << " after " << pos << "\n" << text;
        pos = p + t.size();
    }
    auto doc = buildReport(loadLayout("report-deploy.rpt"), report());
    int tables = 0;
    for (QTextFrame* f : doc->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) {
            ++tables;
            EXPECT_EQ(t->format().headerRowCount(), 2);  // group heading and column headings
        }
    EXPECT_EQ(tables, 4);

    // Descending keys: the class report lists larger hulls first within a group.
    row("ReportClass", {{"GroupID", 1}, {"GroupName", "BATTLE FLEET"}, {"NameAndType", "Small"}, {"HullSpaces", 10}});
    row("ReportClass", {{"GroupID", 2}, {"GroupName", "FLEET TRAIN"}, {"NameAndType", "Tender"}, {"HullSpaces", 90}});
    row("ReportClass", {{"GroupID", 1}, {"GroupName", "BATTLE FLEET"}, {"NameAndType", "Big"}, {"HullSpaces", 60}});
    const std::string cls = build("report-class.rpt");
    EXPECT_LT(cls.find("BATTLE FLEET"), cls.find("Big"));
    EXPECT_LT(cls.find("Big"), cls.find("Small"));
    EXPECT_LT(cls.find("Small"), cls.find("FLEET TRAIN"));
    EXPECT_LT(cls.find("FLEET TRAIN"), cls.find("Tender"));

    // Names sort their numbers by value.
    row("ReportTurn", {{"GameTurn", 1}, {"RaceName", "Race 10"}, {"RaceID", 1}});
    row("ReportTurn", {{"GameTurn", 1}, {"RaceName", "Race 2"}, {"RaceID", 2}});
    const std::string turn = build("report-turn.rpt");
    ASSERT_NE(turn.find("Race 10"), std::string::npos) << turn;
    EXPECT_LT(turn.find("Race 2"), turn.find("Race 10"));
}

TEST_F(ReportEngine, OddTextsPrintWholeAndLongLinesWrap) {
    std::string longShips;
    for (int i = 0; i < 400; ++i) longShips += "X";
    longShips += "END";
    row("ReportOOB", {{"DatagroupName", "O'Brien's \"Ærø\" Gruppe Ω"}, {"DatagroupShips", longShips}, {"DisplayOrder", 1}});
    const Layout l = loadLayout("report-OOB.rpt");
    auto doc = buildReport(l, report());
    paginate(*doc, pageLayoutFor(l));
    const std::string text = doc->toPlainText().toStdString();
    EXPECT_TRUE(contains(text, "O'Brien's \"Ærø\" Gruppe Ω"));
    EXPECT_TRUE(contains(text, longShips));
    QTextBlock b = doc->find(QString::fromStdString(longShips)).block();
    ASSERT_TRUE(b.isValid());
    EXPECT_GT(b.layout()->lineCount(), 1);  // wrapped, not cut
}

TEST_F(ReportEngine, AnEmptyTablePrintsItsTitleAndNote) {
    const std::string text = build("report-OOB.rpt");
    EXPECT_TRUE(contains(text, "Order of Battle"));
    EXPECT_TRUE(contains(text, "This fleet has no datagroups."));
    EXPECT_EQ((ReportControl{"report-OOB.rpt", "Order of Battle"}.run()), 0);
}

TEST_F(ReportEngine, FailuresGiveTheEngineErrorCodes) {
    // A layout dropped into the working folder is never run, nor is a path.
    {
        std::ofstream f(dir / "report-mine.rpt");
        f << "table: ReportOOB\ncolumn: A | {DatagroupName} | 100\n";
    }
    EXPECT_EQ((ReportControl{"report-mine.rpt", "x"}.run()), kLayoutNotFound);
    EXPECT_EQ((ReportControl{(dir / "report-mine.rpt").string(), "x"}.run()), kLayoutNotFound);
    EXPECT_EQ((ReportControl{"./report-OOB.rpt", "x"}.run()), kLayoutNotFound);
    EXPECT_EQ((ReportControl{"", "x"}.run()), kLayoutNotFound);

    setReportOutput(nullptr);
    EXPECT_EQ((ReportControl{"report-OOB.rpt", "x"}.run()), kNoOutput);
    setReportOutput(pdf.get());

    report().execute("DROP TABLE ReportOOB");
    EXPECT_EQ((ReportControl{"report-OOB.rpt", "x"}.run()), kNoReportTable);
    report().execute("ALTER TABLE ReportDeploy RENAME TO Old");
    report().execute("CREATE TABLE ReportDeploy (FleetID INTEGER)");
    EXPECT_EQ((ReportControl{"report-deploy.rpt", "x"}.run()), kUnknownColumn);
    EXPECT_EQ(pdf->deliveries(), 0);
}

TEST_F(ReportEngine, BadLayoutsAreRefusedWithTheLineAtFault) {
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"column: A | {X} | 100\n", "names no table"},
        {"table: ReportOOB\n", "has no columns"},
        {"table: ReportOOB\nstyle: record\n", "has no fields"},
        {"table: Report OOB\n", "line 1"},
        {"table: ReportOOB\ncolumn: A | {X | 100\n", "line 2"},
        {"table: ReportOOB\ncolumn: A | {X} | wide\n", "line 2"},
        {"table: ReportOOB\nsort: X sideways\n", "line 2"},
        {"table: ReportOOB\n\n# note\ncolour: red\n", "line 4"},
        {"table: ReportOOB\nno colon here\n", "line 2"},
        {"table: ReportOOB\ncolumn: A | {X;DROP} | 100\n", "line 2"},
    };
    for (const auto& [text, where] : bad) {
        SCOPED_TRACE(text);
        try {
            parseLayout(text, "t.rpt");
            ADD_FAILURE() << "accepted";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.code, kLayoutInvalid);
            EXPECT_TRUE(contains(e.message, where)) << e.message;
        }
    }
    const Layout ok = parseLayout("table: T\nsort: A desc, B\ngroup: C\nfield: mono {D|none}\n", "t.rpt");
    EXPECT_EQ(ok.style, LayoutStyle::Record);
    ASSERT_EQ(ok.sort.size(), 2u);
    EXPECT_TRUE(ok.sort[0].descending);
    EXPECT_FALSE(ok.sort[1].descending);
    EXPECT_EQ(ok.fields[0].style, FieldStyle::Mono);
    EXPECT_EQ(ok.columnsUsed(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

// The run every print command shares.
class ReportRunTest : public ReportEngine {
protected:
    ReportRun oob(std::function<void()> fill) {
        ReportRun r;
        r.procedure = "DetailedOOB";
        r.table = "ReportOOB";
        r.control = {"report-OOB.rpt", "Order of Battle"};
        r.fill = std::move(fill);
        return r;
    }
    long long rows(const std::string& table) { return report().scalar("SELECT COUNT(*) FROM " + table).toLongLong(); }
    void addOOB(const std::string& name) {
        report().execute("INSERT INTO ReportOOB (DatagroupName, DatagroupShips) VALUES (?, 'DD X')", {name});
    }
};

TEST_F(ReportRunTest, NoRaceStopsAtOnce) {
    addOOB("Old");
    auto r = runReport(false, oob([&] { addOOB("New"); }));
    EXPECT_EQ(r.outcome, RunOutcome::NoRace);
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{"Please choose a race"}));
    EXPECT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(rows("ReportOOB"), 1);
    EXPECT_EQ(pdf->deliveries(), 0);
}

TEST_F(ReportRunTest, FillsAsksRunsAndEmptiesTheTableAgain) {
    addOOB("Left from before");
    for (Answer a : {Answer::Yes, Answer::No}) {
        dlg.clear();
        dlg.answers = {a};
        long long seen = -1;
        auto run = oob([&] {
            seen = rows("ReportOOB");
            addOOB("Alpha");
        });
        auto r = runReport(true, run);
        EXPECT_EQ(r.outcome, RunOutcome::Ran);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(seen, 0);  // emptied before the fill
        ASSERT_EQ(dlg.shown.size(), 1u);
        EXPECT_EQ(dlg.shown[0].kind, "yesNo");
        EXPECT_EQ(dlg.shown[0].text, "Do you want to view the information before printing?");
        EXPECT_EQ(dlg.shown[0].title, "");
        EXPECT_EQ(pdf->lastDestination(), a == Answer::Yes ? Destination::Preview : Destination::Printer);
        EXPECT_EQ(rows("ReportOOB"), 0);  // the report database is not encrypted
    }
    EXPECT_EQ(pdf->deliveries(), 2);
}

TEST_F(ReportRunTest, AFailedFillPrintsNothing) {
    auto r = runReport(true, oob([&] {
        addOOB("Half");
        throw VtError(3022, kDatabaseSource, "The fill broke.");
    }));
    EXPECT_EQ(r.outcome, RunOutcome::FillFailed);
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].title, "Error in DetailedOOB");
    EXPECT_TRUE(contains(dlg.shown[0].text, "The fill broke."));
    EXPECT_EQ(pdf->deliveries(), 0);
    EXPECT_EQ(rows("ReportOOB"), 0);
}

TEST_F(ReportRunTest, AnEngineErrorShowsTheReportFailureMessage) {
    dlg.answers = {Answer::Yes};
    auto run = oob([&] { addOOB("Alpha"); });
    run.control.layoutFile = "report-nothing.rpt";
    auto r = runReport(true, run);
    EXPECT_EQ(r.code, kLayoutNotFound);
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{"Report Failure - Error Code 1"}));
    EXPECT_EQ(rows("ReportOOB"), 0);
}

TEST_F(ReportRunTest, ACancelledQuestionTouchesNothing) {
    addOOB("Kept");
    auto run = oob([&] { addOOB("New"); });
    run.prepare = [](ReportControl&) { return false; };
    EXPECT_EQ(runReport(true, run).outcome, RunOutcome::Cancelled);
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(rows("ReportOOB"), 1);
}

}  // namespace
}  // namespace vt::reports
