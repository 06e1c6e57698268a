// Turn results: each race's PDF holds what its player may see of a month (its letters, turn
// report, fleets and ships, yard tasks, ledger and research) and nothing of another race; a past
// month comes from its kept copy; the writing is the referee's, side by side, and leaves nothing
// half-written and nothing readable by other users.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <malloc.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "core/access.h"
#include "core/passwords.h"
#include "core/context.h"
#include "core/action.h"
#include "core/menuguards.h"
#include "core/messages.h"
#include "core/ui/mainmenu.h"
#include "core/windowids.h"
#include "research/research.h"
#include "results/turnresults.h"
#include "results/ui/frmTurnResults.h"
#include "results/ui/install.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/pdftext.h"
#include "support/widgets.h"

namespace fs = std::filesystem;

namespace vt::results::test {

namespace {

namespace build = vt::test::build;
using vt::test::playerOf;
using vt::test::spaceMaster;

constexpr int kAverage = 4, kElite = 6;  // crew grade ids of the rules

std::string readAll(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned mode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 0777) : 0u;
}

// Every page's text of a PDF, one after the other. Qt's writer maps the space's glyph back to a
// tab (the first character its face gives that glyph to): a space is a space here.
std::string pdfTextOf(const fs::path& f) {
    const auto text = vt::test::pdfText(QByteArray::fromStdString(readAll(f)));
    EXPECT_TRUE(text) << f;
    std::string all;
    if (text)
        for (const auto& page : text->pages) all += page + "\n";
    std::replace(all.begin(), all.end(), '\t', ' ');
    return all;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class TurnResults : public vt::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).name("Road").turn(5).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(5);
        // Two races share one system, each under a name of its own.
        terrans = build::race(db(), gameID).title("Terran Federation").insert();
        kzin = build::race(db(), gameID).title("Kzin Patriarchy").insert();
        const auto shared = build::system(db(), gameID).number(1).surveyedBy(terrans, "Sol").surveyedBy(kzin, "Kzinti Prime").insert();
        const auto hidden = build::system(db(), gameID).number(2).surveyedBy(kzin, "Secret Base").insert();
        const long long tDesign = build::design(db(), terrans).insert(), kDesign = build::design(db(), kzin).insert();
        const long long tClass = build::shipClass(db(), tDesign).name("Kestrel").insert();
        const long long kClass = build::shipClass(db(), kDesign).name("Ripper").insert();
        // The ship's own grade is its crew grade; its old text column stays empty.
        build::fleet(db(), terrans).name("Alpha Fleet").at(shared.id).ship(tClass, "TFS Endeavour", {{"CrewGradeID", kAverage}}).insert();
        build::fleet(db(), terrans).name("Deep Patrol").at(hidden.id).insert();  // at a system it has no record of
        build::fleet(db(), kzin).name("Claw Fleet").at(shared.id).ship(kClass, "Fang of Rrowr", {{"CrewGradeID", kElite}}).insert();
        for (long long r : {terrans, kzin}) {
            insert("ReportTurn", {{"GameID", gameID}, {"RaceID", r}, {"GameTurn", 5}, {"Construction", r == terrans ? "Built TFS Endeavour" : "Built Fang of Rrowr"}});
            insert("EconomicTurns", {{"RaceID", r}, {"Income", r == terrans ? 1234.5 : 777.25}});
            insert("ShipyardTask", {{"GameID", gameID}, {"RaceID", r}, {"UnitName", r == terrans ? "TFS Resolute" : "Claw of Chmee"},
                                    {"TaskDescription", "Build"}, {"TotalSpaces", 10.0}});
        }
        const RaceId t(static_cast<int32_t>(terrans)), k(static_cast<int32_t>(kzin));
        AddRaceMessage(t, msgtype::Diplomatic, "Ambassador", "Greetings from Earth", "Our envoy arrives.", "", 5);
        AddRaceMessage(k, msgtype::Diplomatic, "War Council", "Plans of conquest", "Strike at dawn.", "", 5);
        AddRaceMessage(t, msgtype::Diplomatic, "Ambassador", "An old letter", "Last month's news.", "", 4);
        // A letter of one of the month's impulses, and one the player has thrown away.
        AddRaceMessage(t, msgtype::FleetArrivals, "Commodore", "Fleet Arrival", "Alpha Fleet has arrived.", "Turn 5, Imp 1", 5);
        AddRaceMessage(t, msgtype::Diplomatic, "Spy", "Torn up", "Burn after reading.", "", 5);
        db().execute("UPDATE Message SET \"Delete\" = 1 WHERE Subject = 'Torn up'");
        // The window opens in Space Master mode, as its menu entry demands.
        referee = spaceMaster();
    }
    std::vector<RaceId> both() const { return {RaceId(terrans), RaceId(kzin)}; }
    months::Game kept() { return months::gameOf(db(), GameId(gameID), ctx().settings.databasePassword); }
    ResultTurn current() const { return {5, std::nullopt}; }

    long long gameID = 0, terrans = 0, kzin = 0;
    RaceAccess referee;
};

TEST_F(TurnResults, EachRaceSeesItsOwnMonthAndNothingOfAnother) {
    const std::string t = resultsHtml(referee, GameId(gameID), RaceId(terrans), 5);
    const std::string k = resultsHtml(referee, GameId(gameID), RaceId(kzin), 5);
    struct Case {
        const std::string* html;
        std::vector<const char*> own, others;
    };
    const Case cases[] = {
        {&t,
         {"Terran Federation", "Greetings from Earth", "Fleet Arrival", "Turn 5, Imp 1", "Built TFS Endeavour", "Alpha Fleet",
          "Deep Patrol", "TFS Endeavour", "Kestrel", "\tAverage</p>", "At Sol", "Unknown system", "TFS Resolute", "1234.50"},
         {"Kzin", "Plans of conquest", "Claw Fleet", "Fang of Rrowr", "Ripper", "Kzinti Prime", "Secret Base", "Claw of Chmee",
          "777.25", "An old letter", "Torn up", "Burn after reading", "Elite"}},
        {&k,
         {"Kzin Patriarchy", "Plans of conquest", "Built Fang of Rrowr", "Claw Fleet", "Fang of Rrowr", "Ripper", "\tElite</p>",
          "At Kzinti Prime", "Claw of Chmee", "777.25"},
         {"Terran", "Greetings from Earth", "Fleet Arrival", "Alpha Fleet", "Deep Patrol", "TFS", "Kestrel", "At Sol", "1234.50",
          "Average"}},
    };
    for (const auto& c : cases) {
        for (const char* s : c.own) EXPECT_NE(c.html->find(s), std::string::npos) << "missing " << s;
        for (const char* s : c.others) EXPECT_EQ(c.html->find(s), std::string::npos) << "shows " << s;
    }
    EXPECT_THROW(resultsHtml(referee, GameId(gameID), RaceId(9999), 5), VtError);
    EXPECT_EQ(fileName(5, RaceId(3), "A/B: C?"), "turn5-race3-A_B_ C_.pdf");
}

// A race's results name its research's progress in the research window's words; the points
// themselves are the Space Master's, who sees them there only with "Display Actual Research Points".
TEST_F(TurnResults, ResearchShowsItsProgressNotItsPoints) {
    const long long tech = db().scalar("SELECT MIN(TechSystemID) FROM TechSystem").toLongLong();
    insert("RaceTech", {{"RaceID", terrans}, {"TechID", tech}, {"Researching", 1}, {"Points", 13.75}});
    const std::string progress = research::progressText(13.75, research::kTechPoints);
    ASSERT_FALSE(progress.empty());
    // Written by the referee, the results are the player's all the same.
    const std::string html = resultsHtml(referee, GameId(gameID), RaceId(terrans), 5);
    EXPECT_NE(html.find("Under way, " + progress), std::string::npos) << html;
    EXPECT_EQ(html.find("13.8"), std::string::npos);
    EXPECT_EQ(html.find("of 25 points"), std::string::npos);
}

TEST_F(TurnResults, WritesOneWholeOwnerOnlyPdfPerRaceSideBySide) {
    const fs::path folder = dir / kFolderName;
    // A folder made open to all before is closed to others when results go into it.
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all);
    int lastDone = -1, lastTotal = -1;
    const Written w = writeSheets(readSheets(referee, GameId(gameID), current(), both(), ""), folder,
                                  [&](int done, int total, const std::string&) {
                                      EXPECT_GE(done, lastDone);
                                      lastDone = done, lastTotal = total;
                                      return true;
                                  },
                                  2);
    EXPECT_FALSE(w.cancelled);
    ASSERT_EQ(w.files.size(), 2u);
    EXPECT_EQ(lastDone, 2);
    EXPECT_EQ(lastTotal, 2);
    EXPECT_EQ(w.files[0].filename().string(), "turn5-race" + std::to_string(terrans) + "-Terran Federation.pdf");
    EXPECT_EQ(w.files[1].filename().string(), "turn5-race" + std::to_string(kzin) + "-Kzin Patriarchy.pdf");
    for (const auto& f : w.files) {
        EXPECT_EQ(readAll(f).substr(0, 5), "%PDF-") << f;
        EXPECT_EQ(mode(f), 0600u) << f;
    }
    EXPECT_EQ(mode(folder), 0700u);
    EXPECT_EQ(namesIn(folder).size(), 2u) << "no hidden partial file is left";
    // Each file shows its own race's month and nothing of the other's.
    const std::string terranText = pdfTextOf(w.files[0]), kzinText = pdfTextOf(w.files[1]);
    for (const char* shown : {"Terran Federation: results of turn 5", "Greetings from Earth", "TFS Endeavour", "Kestrel", "Average", "Sol"})
        EXPECT_NE(terranText.find(shown), std::string::npos) << shown;
    for (const char* shown : {"Kzin Patriarchy: results of turn 5", "Plans of conquest", "Fang of Rrowr", "Elite", "Kzinti Prime"})
        EXPECT_NE(kzinText.find(shown), std::string::npos) << shown;
    for (const char* hidden : {"Kzin", "Fang of Rrowr", "Torn up", "An old letter"}) EXPECT_EQ(terranText.find(hidden), std::string::npos) << hidden;
    EXPECT_EQ(kzinText.find("Terran"), std::string::npos);
#ifdef __GLIBC__
    // The heap is the process's own again once written (not the library's defaults): a block of
    // 16 MiB comes from it, not from a mapping of its own.
    const auto mapped = mallinfo2().hblkhd;
    void* volatile block = std::malloc(16u << 20);
    EXPECT_EQ(mallinfo2().hblkhd, mapped);
    std::free(block);
#endif
}

TEST_F(TurnResults, ASheetOfACharacterItsFaceLacksIsWrittenWholeAllTheSame) {
    // A name of a character beyond what the program's own PDF writer draws: the sheet goes to
    // Qt's writer and shows all the same; the other race's is the program's own.
    db().execute("UPDATE Ship SET ShipName = 'TFS Endeavour \xF0\x9F\x9A\x80 II' WHERE ShipName = 'TFS Endeavour'");
    const Written w = writeSheets(readSheets(referee, GameId(gameID), current(), both(), ""), dir / kFolderName, {}, 2);
    ASSERT_EQ(w.files.size(), 2u);
    const auto terran = vt::test::pdfText(QByteArray::fromStdString(readAll(w.files[0])));
    const auto kzinPdf = vt::test::pdfText(QByteArray::fromStdString(readAll(w.files[1])));
    ASSERT_TRUE(terran && kzinPdf);
    EXPECT_NE(terran->producer, "Veltrane Assistant");
    EXPECT_EQ(kzinPdf->producer, "Veltrane Assistant");
    const std::string text = pdfTextOf(w.files[0]);
    for (const char* shown : {"Terran Federation: results of turn 5", "TFS Endeavour", " II", "Kestrel"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
}

// Waits for the thing, not for a time: the limit is reached by a hang alone.
bool waitFor(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::yield();
    }
    return true;
}
constexpr std::chrono::minutes kHang(2);

TEST_F(TurnResults, EachRaceIsWrittenOnceWhateverItIsHanded) {
    const fs::path folder = dir / kFolderName;
    const std::vector<RaceId> twice = {RaceId(terrans), RaceId(kzin), RaceId(terrans), RaceId(kzin), RaceId(terrans)};
    std::vector<std::string> each = {fileName(5, RaceId(terrans), "Terran Federation"), fileName(5, RaceId(kzin), "Kzin Patriarchy")};
    std::atomic<int> written{0};
    const WriteHook count = [&](WriteStep step, RaceId, const auto&) { written += step == WriteStep::Written; };
    int shownTotal = 0;
    const Written w = writeSheets(readSheets(referee, GameId(gameID), current(), twice, ""), folder,
                                  [&](int, int total, const std::string&) { return (shownTotal = total), true; }, 3, count);
    EXPECT_EQ(written, 2);
    EXPECT_EQ(shownTotal, 2);
    ASSERT_EQ(w.files.size(), 2u);
    EXPECT_EQ(w.files[0].filename().string(), each[0]);
    EXPECT_EQ(w.files[1].filename().string(), each[1]);
    std::sort(each.begin(), each.end());
    EXPECT_EQ(namesIn(folder), each);

    // The command line's way: each read once, written once.
    fs::remove_all(openGameFolder());
    written = 0;
    int read = 0;
    const auto files = writeForOpenGame(referee, current(), twice, [&](WriteStep step, RaceId, const auto&) {
        read += step == WriteStep::Read;
        written += step == WriteStep::Written;
    });
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(written, 2);
    EXPECT_EQ(namesIn(openGameFolder()), each);
}

TEST_F(TurnResults, CancelAndFailureLeaveNothingHalfWritten) {
    // Cancelled at a point the test holds the writing at: what remains is only the files whole
    // before the cancel, with no part file of the race under way. One worker: the races one by one.
    struct Case {
        const char* when;
        int heldAt;  // the n-th race written, held there until the cancel is taken (0: cancelled before any)
    };
    for (const Case& c : {Case{"before the work", 0}, Case{"while the first race is written", 1}, Case{"while the second is written", 2}}) {
        const fs::path folder = dir / kFolderName;
        fs::remove_all(folder);
        std::atomic<int> writtenSeen{0};
        std::atomic<bool> held{false}, cancelTaken{false};
        std::vector<RaceId> order;
        const WriteHook hook = [&](WriteStep step, RaceId race, const std::function<bool(std::chrono::milliseconds)>& awaitCancel) {
            if (step != WriteStep::Written) return;
            order.push_back(race);
            if (++writtenSeen != c.heldAt) return;
            held = true;
            cancelTaken = awaitCancel(kHang);
        };
        const Written w = writeSheets(readSheets(referee, GameId(gameID), current(), both(), ""), folder,
                                      [&](int, int, const std::string&) { return c.heldAt != 0 && !held; }, 1, hook);
        EXPECT_TRUE(w.cancelled) << c.when;
        EXPECT_EQ(writtenSeen, std::max(c.heldAt, 0)) << c.when << ": nothing is started after the cancel";
        if (c.heldAt) {
            EXPECT_TRUE(cancelTaken) << c.when;
        }
        std::vector<std::string> whole;
        for (int i = 0; i + 1 < c.heldAt; ++i) whole.push_back(fileName(5, order[i], order[i] == RaceId(terrans) ? "Terran Federation" : "Kzin Patriarchy"));
        std::vector<std::string> listed;
        for (const auto& f : w.files) {
            EXPECT_EQ(readAll(f).substr(0, 5), "%PDF-") << c.when;
            listed.push_back(f.filename().string());
        }
        EXPECT_EQ(listed, whole) << c.when;
        EXPECT_EQ(namesIn(folder), whole) << c.when << ": neither the race's file nor its part file is left";
    }

    // A read failing midway, while the race before it is written or once it is whole: the race
    // under way is removed, the whole one stays, and the failure is told.
    for (const bool firstWhole : {false, true}) {
        fs::remove_all(openGameFolder());
        const std::string terranFile = fileName(5, RaceId(terrans), "Terran Federation");
        std::atomic<bool> held{false}, cancelTaken{false};
        const WriteHook hook = [&](WriteStep step, RaceId race, const std::function<bool(std::chrono::milliseconds)>& awaitCancel) {
            if (step == WriteStep::Written && race == RaceId(terrans) && !firstWhole) {
                held = true;
                cancelTaken = awaitCancel(kHang);
            }
            if (step == WriteStep::Read && race == RaceId(kzin)) {
                EXPECT_TRUE(waitFor([&] { return firstWhole ? fs::exists(openGameFolder() / terranFile) : held.load(); }));
                throw VtError::condition(err::CannotOpen, kProgramSource, "The disk failed midway.");
            }
        };
        try {
            writeForOpenGame(referee, current(), both(), hook);
            ADD_FAILURE() << "a failed read is told";
        } catch (const VtError& e) {
            EXPECT_EQ(e.description(), "The disk failed midway.");
        }
        EXPECT_EQ(cancelTaken, !firstWhole);
        EXPECT_EQ(namesIn(openGameFolder()), firstWhole ? std::vector<std::string>{terranFile} : std::vector<std::string>{});
    }

    // A race whose file cannot be put in place: the error names it, the others are whole, and
    // its half is gone.
    const fs::path folder = dir / kFolderName;
    fs::remove_all(folder);
    const fs::path blocked = folder / fileName(5, RaceId(kzin), "Kzin Patriarchy");
    fs::create_directories(blocked / "in the way");
    try {
        writeSheets(readSheets(referee, GameId(gameID), current(), both(), ""), folder);
        ADD_FAILURE() << "a file that cannot be written is said";
    } catch (const VtError& e) {
        EXPECT_NE(e.description().find(blocked.string()), std::string::npos) << e.description();
    }
    std::vector<std::string> left = {fileName(5, RaceId(kzin), "Kzin Patriarchy"), fileName(5, RaceId(terrans), "Terran Federation")};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(namesIn(folder), left);
}

TEST_F(TurnResults, APastMonthComesWhollyFromItsKeptCopyOpenedReadOnly) {
    // Turn 4 as its month ended: an impulse's letter and one sent late in the month.
    db().execute("UPDATE Game SET GameTurn = 4 WHERE GameID = ?", {Variant(gameID)});
    setCurrentGameTurn(4);
    const RaceId t(static_cast<int32_t>(terrans));
    AddRaceMessage(t, msgtype::FleetArrivals, "Commodore", "Fleet Arrival at Sol", "Arrived.", "Turn 4, Imp 1", 4);
    AddRaceMessage(t, msgtype::Diplomatic, "Minister of Finance", "Money Transfer", "Sent late.", "Turn 4", 4);
    const months::KeptMonth beforeMonth = months::keep(db(), kept(), 4, false);
    // A later copy of the same turn taken before a restore holds less of the month.
    db().execute("DELETE FROM Message WHERE Subject = 'Money Transfer'");
    const months::KeptMonth beforeRestore = months::keep(db(), kept(), 4, true);
    // The month ends; the fleet is renamed since.
    db().execute("UPDATE Game SET GameTurn = 5 WHERE GameID = ?", {Variant(gameID)});
    setCurrentGameTurn(5);
    db().execute("UPDATE Fleet SET FleetName = 'Renamed Fleet' WHERE FleetName = 'Alpha Fleet'");

    const auto turns = openGameTurns(referee);
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0].label(), "Turn 5 (current)");
    EXPECT_FALSE(turns[0].copy);
    ASSERT_TRUE(turns[1].copy);
    EXPECT_EQ(turns[1].turn, 4);
    EXPECT_EQ(turns[1].copy->file, beforeMonth.file) << "the copy that holds the whole month";
    EXPECT_EQ(turns[1].label(), "Turn 4 (kept " + beforeMonth.taken + ")");

    const std::string bytes = readAll(beforeMonth.file);
    const Sheets past = readOpenGameSheets(referee, turns[1], {t});
    ASSERT_EQ(past.races.size(), 1u);
    EXPECT_EQ(past.turn, 4);
    const std::string& h = past.races[0].html;
    for (const char* s : {"results of turn 4", "An old letter", "Fleet Arrival at Sol", "Turn 4, Imp 1", "Money Transfer", "Alpha Fleet"})
        EXPECT_NE(h.find(s), std::string::npos) << "missing " << s;
    for (const char* s : {"Greetings from Earth", "Renamed Fleet"}) EXPECT_EQ(h.find(s), std::string::npos) << "shows " << s;
    EXPECT_EQ(readAll(beforeMonth.file), bytes) << "the kept copy is only read";
    // The open game is back in use, and its rules with it.
    EXPECT_NE(resultsHtml(referee, GameId(gameID), t, 5).find("Renamed Fleet"), std::string::npos);

    // A copy that does not hold the game at the turn it is named for is refused.
    months::KeptMonth wrong = beforeRestore;
    wrong.turn = 3;
    try {
        readOpenGameSheets(referee, {3, wrong}, {t});
        ADD_FAILURE() << "a copy of another turn is read";
    } catch (const VtError& e) {
        EXPECT_NE(e.description().find(kNotThisGame), std::string::npos) << e.description();
    }
}

// Nothing a player receives comes from a damaged file: the game in use (a flipped byte, a page
// zeroed) is refused as the month refuses it, naming the page and the newest kept month that
// passes; a damaged or cut short kept month is refused with what is wrong; no PDF is written.
TEST_F(TurnResults, NoResultsAreWrittenFromADamagedFile) {
    const RaceId t(static_cast<int32_t>(terrans));
    const months::KeptMonth copy = months::keep(db(), kept(), 5, false);
    const auto pageOf = [](const fs::path& f) { return fs::file_size(f) / 4096; };
    const auto damage = [](const fs::path& f, std::uintmax_t page, int at, const std::string& bytes) {
        std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(static_cast<std::streamoff>(page * 4096 + static_cast<std::uintmax_t>(at)));
        io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    struct Case {
        const char* what;
        bool kept;
        std::function<void(const fs::path&)> apply;
        std::vector<std::string> said;
    };
    const std::vector<Case> cases = {
        {"the game, a byte flipped", false, [&](const fs::path& f) { vt::test::flipBytes(f, pageOf(f) / 2 * 4096 + 1000); },
         {"is damaged", "fails its check", "The newest kept month of its line that passes its check is turn 5"}},
        {"the game, its last page zeroed", false, [&](const fs::path& f) { damage(f, pageOf(f) - 1, 0, std::string(4096, '\0')); },
         {"is damaged", "page " , "The newest kept month of its line that passes its check is turn 5"}},
        {"the kept copy, a byte flipped", true, [&](const fs::path& f) { vt::test::flipBytes(f, pageOf(f) / 2 * 4096 + 77, 2); },
         {"The kept copy of turn 5", "fails its check", "No results are written"}},
        {"the kept copy, cut short", true, [&](const fs::path& f) { fs::resize_file(f, (pageOf(f) - 1) * 4096); },
         {"The kept copy of turn 5", "cut short", "No results are written"}},
    };
    const fs::path whole = fs::path(db().path()).parent_path() / "whole.mdb", wholeCopy = copy.file.string() + ".whole";
    fs::copy_file(db().path(), whole);
    fs::copy_file(copy.file, wholeCopy);
    for (const Case& c : cases) {
        fs::copy_file(whole, db().path(), fs::copy_options::overwrite_existing);
        fs::copy_file(wholeCopy, copy.file, fs::copy_options::overwrite_existing);
        c.apply(c.kept ? copy.file : fs::path(db().path()));
        const ResultTurn month = c.kept ? ResultTurn{5, copy} : current();
        try {
            writeForOpenGame(referee, month, {t});
            ADD_FAILURE() << c.what << ": results were written";
        } catch (const VtError& e) {
            EXPECT_EQ(e.number(), err::Damaged) << c.what;
            for (const std::string& part : c.said) EXPECT_NE(e.description().find(part), std::string::npos) << c.what << ": " << e.description();
        }
        EXPECT_FALSE(fs::exists(openGameFolder()) && !fs::is_empty(openGameFolder())) << c.what << ": a file was written";
    }
    // The window says the same and writes nothing.
    fs::copy_file(whole, db().path(), fs::copy_options::overwrite_existing);
    vt::test::flipBytes(db().path(), pageOf(db().path()) / 2 * 4096 + 5);
    ui::frmTurnResults w(referee);
    EXPECT_TRUE(w.cmdWrite_Click().empty());
    EXPECT_TRUE(dlg.sawText("fails its check"));
    EXPECT_FALSE(fs::exists(openGameFolder()) && !fs::is_empty(openGameFolder()));
    fs::copy_file(whole, db().path(), fs::copy_options::overwrite_existing);
}

TEST_F(TurnResults, OnlyTheSpaceMasterWritesAndTheWindowClosesWhenTheModeEnds) {
    // A player, even of a race whose results they would read, is refused at every step.
    const RaceAccess player = playerOf(terrans);
    EXPECT_THROW(openGameTurns(player), VtError);
    EXPECT_THROW(readOpenGameSheets(player, current(), {RaceId(terrans)}), VtError);
    EXPECT_THROW(writeForOpenGame(player, current(), {RaceId(terrans)}), VtError);
    EXPECT_FALSE(fs::exists(openGameFolder()));

    // The menu's window: refused without the Space Master password, closed when the mode ends.
    ui::installResultsWindows();
    dlg.passwords.push_back("not the password");
    EXPECT_EQ(ui::openWindow(win::frmTurnResults), nullptr);
    EXPECT_TRUE(dlg.sawText(kNoSMPermission));
    // The guarded menu entry hands on the access it asked for: no second question (none is
    // answered here).
    setMasterPassword(HashPassword("sm-word"));
    dlg.passwords = {"sm-word"};
    OpenArgs handed;
    handed.access = askSpaceMasterAccess();
    ASSERT_TRUE(handed.access.spaceMaster());
    QPointer<QWidget> fromMenu = ui::openWindow(win::frmTurnResults, handed);
    EXPECT_TRUE(fromMenu) << "the password was asked again";
    delete fromMenu.data();
    setSpaceMasterMode(true);
    QPointer<QWidget> w = ui::openWindow(win::frmTurnResults);
    ASSERT_TRUE(w);
    setSpaceMasterMode(false);
    endSpaceMasterAccess();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!w || !w->isVisible());
}

TEST_F(TurnResults, TheWindowWritesTheChosenMonthAndFollowsTheTurn) {
    months::keep(db(), kept(), 5, false);  // the month about to end
    ui::frmTurnResults w(referee);
    ASSERT_EQ(w.model()->rowCount(), 2);
    auto* turn = vt::test::child<QComboBox>(w, "cboTurn");
    auto* info = vt::test::child<QLabel>(w, "lblInfo");
    EXPECT_EQ(turn->count(), 1);
    EXPECT_NE(info->text().indexOf("turn 5"), -1);

    // The month ends: the window follows it and offers the month just ended from its copy.
    runAction("month", [&] { db().execute("UPDATE Game SET GameTurn = 6 WHERE GameID = ?", {Variant(gameID)}); });
    setCurrentGameTurn(6);
    QApplication::processEvents();
    ASSERT_EQ(turn->count(), 2);
    EXPECT_EQ(turn->itemText(0), "Turn 6 (current)");
    EXPECT_NE(info->text().indexOf("turn 6"), -1) << info->text().toStdString();
    auto files = w.cmdWrite_Click();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename().string().rfind("turn6-", 0), 0u);
    EXPECT_TRUE(dlg.sawText("2 result files written"));
    for (const auto& f : files) EXPECT_EQ(f.parent_path(), fs::absolute(db().path()).parent_path() / kFolderName);

    turn->setCurrentIndex(1);
    EXPECT_NE(info->text().indexOf("turn 5"), -1);
    files = w.cmdWrite_Click();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename().string().rfind("turn5-", 0), 0u);
    EXPECT_EQ(w.progressWindow(), nullptr);

    // Cancel in the progress window: said, and only whole files are left.
    fs::remove_all(openGameFolder());
    QTimer::singleShot(0, &w, [&w] {
        ASSERT_NE(w.progressWindow(), nullptr);
        w.progressWindow()->cancel();
    });
    files = w.cmdWrite_Click();
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(dlg.sawText("Writing was cancelled: 0 result files of 2"));
    std::vector<std::string> whole;
    for (const auto& f : files) whole.push_back(f.filename().string());
    std::sort(whole.begin(), whole.end());
    EXPECT_EQ(namesIn(openGameFolder()), whole);

    // Nothing chosen: said, nothing written.
    vt::test::child<QAbstractItemView>(w, "grdRaces")->clearSelection();
    EXPECT_TRUE(w.cmdWrite_Click().empty());
    EXPECT_TRUE(dlg.sawText(kNoRacesChosen));

    // A kept month chosen stays chosen while the turn stands (a race renamed)...
    turn->setCurrentIndex(1);
    runAction("rename", [&] { db().execute("UPDATE Race SET RaceTitle = RaceTitle || ' ' WHERE RaceID = ?", {Variant(terrans)}); });
    QApplication::processEvents();
    EXPECT_EQ(turn->currentIndex(), 1);
    // ...but once the next month ends, the new month is chosen: not the old kept month again.
    months::keep(db(), kept(), 6, false);
    runAction("month", [&] { db().execute("UPDATE Game SET GameTurn = 7 WHERE GameID = ?", {Variant(gameID)}); });
    setCurrentGameTurn(7);
    QApplication::processEvents();
    EXPECT_EQ(turn->currentIndex(), 0);
    EXPECT_EQ(turn->currentText(), "Turn 7 (current)");
}

}  // namespace

}  // namespace vt::results::test
