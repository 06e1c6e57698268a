#include "results/turnresults.h"

#include <QBuffer>
#include <QFile>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>
#include <QFont>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include "core/context.h"
#include "core/heap.h"
#include "core/db/database.h"
#include "core/db/diskerrors.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/gamesettings.h"
#include "core/lookups.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/ownfolder.h"
#include "core/shorthand.h"
#include "core/textlog.h"
#include "economy/ledger.h"
#include "reports/engine.h"
#include "reports/pdfpages.h"
#include "research/research.h"
#include "row/TechSystem.h"
#include "row/rules.h"

namespace fs = std::filesystem;

namespace vt::results {

namespace {

using vt::shorthand::db;

std::string esc(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\r': break;
            case '\n': out += "<br>"; break;
            default: out += c;
        }
    }
    return out;
}

std::string cell(const std::string& s, bool right = false) {
    return std::string(right ? "<td align=\"right\">" : "<td>") + esc(s) + "</td>";
}

// A shaded row of column names with their widths in percent. Columns of fixed widths spare the
// layout measuring every cell twice, and tables without cell borders are drawn in half the time,
// which matters for a race of a thousand ships.
// A column heading: its name, its width in percent, and whether its figures stand to the right.
struct Col {
    const char* name;
    int width;
    bool right = false;
};
std::string heading(const std::vector<Col>& columns) {
    std::string h = "<tr bgcolor=\"#dddddd\">";
    for (const Col& c : columns)
        h += std::string("<th align=\"") + (c.right ? "right" : "left") + "\" width=\"" + std::to_string(c.width) + "%\">" + esc(c.name) + "</th>";
    return h + "</tr>";
}

// A new fleet's orders until the player writes some.
const char* kNoOrders = "Enter Fleet Orders";

// The ship lines: marked by their block state, which the layout gives the columns' tab stops.
constexpr int kShipLineState = 1;
// Their style is given once in the sheet's head: read for each of ten thousand lines, an inline
// style was a tenth of the layout.
const char* kShipLineStyle =
    "<style>p.ship { white-space:pre; margin-top:1px; margin-bottom:1px; margin-left:2px; -qt-user-state:1 }</style>";
const char* kShipLine = "<p class=\"ship\"";

const char* kTable = "<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">";

struct RaceRow {
    RaceId id;
    std::string title;
    int64_t status{};
    VT_COLUMNS(RaceRow, id, title, status)
};

struct LetterRow {
    std::string author, subject, time, text;
    VT_COLUMNS(LetterRow, author, subject, time, text)
};

struct ReportRow {
    double income{}, trade{};
    std::string grade, construction, cfn, tech, notes;
    VT_COLUMNS(ReportRow, income, trade, grade, construction, cfn, tech, notes)
};

struct FleetRow {
    int64_t id{};
    std::string name, place, orders;
    VT_COLUMNS(FleetRow, id, name, place, orders)
};

struct ShipRow {
    int64_t fleet{}, grade{};
    std::string name, className;
    VT_COLUMNS(ShipRow, fleet, name, className, grade)
};

struct TaskRow {
    std::string yard, unit, work;
    double done{}, total{}, cost{};
    VT_COLUMNS(TaskRow, yard, unit, work, done, total, cost)
};

struct TechRow {
    int64_t tech{}, state{};
    double points{};
    VT_COLUMNS(TechRow, tech, state, points)
};

void letters(std::string& h, RaceId race, int turn) {
    h += "<h2>Letters of the month</h2>";
    const auto rows = rows::query<LetterRow>(
        db(),
        "SELECT COALESCE(Author, '') AS author, COALESCE(Subject, '') AS subject, COALESCE(\"Time\", '') AS time,"
        " COALESCE(MessageText, '') AS text FROM Message WHERE RaceID = ? AND ArrivalTurn = ? AND \"Delete\" = 0 ORDER BY MessageID",
        {race, turn});
    if (rows.empty()) h += "<p>No letters arrived this month.</p>";
    for (const auto& l : rows)
        h += "<h3>" + esc(l.subject) + "</h3><p><i>From " + esc(l.author) + (l.time.empty() ? "" : ", " + esc(l.time)) +
             "</i></p><p>" + esc(l.text) + "</p>";
}

void turnReport(std::string& h, RaceId race, int turn) {
    h += "<h2>Turn report</h2>";
    const auto r = rows::queryFirst<ReportRow>(
        db(),
        "SELECT Income AS income, Trade AS trade, COALESCE(Grade, '') AS grade, COALESCE(Construction, '') AS construction,"
        " COALESCE(MultiCFN, '') AS cfn, COALESCE(TechAdvance, '') AS tech, COALESCE(Notes, '') AS notes"
        " FROM ReportTurn WHERE RaceID = ? AND GameTurn = ?",
        {race, turn});
    if (!r) {
        h += "<p>No turn report for this month.</p>";
        return;
    }
    auto line = [&h](const char* label, const std::string& text) {
        h += "<p><b>" + std::string(label) + ":</b> " + esc(text.empty() ? "None" : text) + "</p>";
    };
    line("Income", FixedText(r->income, 2) + " MCr, trade " + FixedText(r->trade, 2) + " MCr");
    line("Survey", shownText(db(), TextLog::ReportSurvey, race.value(), turn));
    line("Crew grades", r->grade);
    line("Construction", r->construction);
    line("Commercial freight", r->cfn);
    line("Tech advances", r->tech);
    line("Notes", r->notes);
}

void fleets(std::string& h, RaceId race) {
    h += "<h2>Fleets</h2>";
    // Places by the race's own names for its systems; a system it has no record of is unknown to it.
    const auto fleetRows = rows::query<FleetRow>(
        db(),
        "SELECT f.FleetID AS id, COALESCE(f.FleetName, '') AS name,"
        " CASE WHEN f.SystemID = 0 THEN 'No system' ELSE COALESCE(s.Name, 'Unknown system') END AS place,"
        " COALESCE(f.Orders, '') AS orders"
        " FROM Fleet f LEFT JOIN RaceSysSurvey s ON s.RaceID = f.RaceID AND s.SystemID = f.SystemID"
        " WHERE f.RaceID = ? ORDER BY f.FleetName COLLATE NATURALSORT, f.FleetID",
        {race});
    std::map<int64_t, std::vector<ShipRow>> ships;
    for (auto& s : rows::query<ShipRow>(
             db(),
             "SELECT s.FleetID AS fleet, COALESCE(s.ShipName, '') AS name, COALESCE(c.ClassName, '') AS className,"
             " COALESCE(s.CrewGradeID, 0) AS grade FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID"
             " LEFT JOIN ShipClass c ON c.ShipClassID = s.ShipClassID AND c.RaceID = f.RaceID"
             " WHERE f.RaceID = ? ORDER BY s.ShipName COLLATE NATURALSORT, s.ShipID",
             {race}))
        ships[s.fleet].push_back(std::move(s));
    if (fleetRows.empty()) h += "<p>No fleets.</p>";
    for (const auto& f : fleetRows) {
        const auto& list = ships[f.id];
        h += "<h3>" + esc(f.name) + "</h3><p>At " + esc(f.place) + "; " + std::to_string(list.size()) +
             (list.size() == 1 ? " ship" : " ships") + (f.orders.empty() || f.orders == kNoOrders ? "" : ". Orders: " + esc(f.orders)) + "</p>";
        if (list.empty()) continue;
        // A fleet can hold hundreds of ships: one line each, in columns by tab stops (a table
        // cell per name costs four times the layout).
        h += std::string(kShipLine) + " style=\"background-color:#dddddd\"><b>Ship\tClass\tGrade</b></p>";
        for (const auto& s : list)
            h += std::string(kShipLine) + ">" + esc(s.name) + "\t" + esc(s.className) + "\t" +
                 esc(GetGradeFromGradeID(CrewGradeId(static_cast<int32_t>(s.grade)))) + "</p>";
    }
}

void yardTasks(std::string& h, RaceId race) {
    h += "<h2>Shipyard tasks</h2>";
    const auto tasks = rows::query<TaskRow>(
        db(),
        "SELECT COALESCE(y.ShipyardName, '') AS yard, COALESCE(t.UnitName, '') AS unit, COALESCE(t.TaskDescription, '') AS work,"
        " t.CompletedSpaces AS done, t.TotalSpaces AS total, t.Cost AS cost"
        " FROM ShipyardTask t LEFT JOIN Shipyards y ON y.ShipyardID = t.ShipyardID AND y.RaceID = t.RaceID"
        " WHERE t.RaceID = ? ORDER BY y.ShipyardName COLLATE NATURALSORT, t.TaskID",
        {race});
    if (tasks.empty()) {
        h += "<p>No shipyard tasks.</p>";
        return;
    }
    h += std::string(kTable) + heading({{"Yard", 22}, {"Unit", 24}, {"Task", 24}, {"Spaces done", 16, true}, {"Cost (MCr)", 14, true}});
    for (const auto& t : tasks)
        h += "<tr>" + cell(t.yard) + cell(t.unit) + cell(t.work) + cell(FixedText(t.done, 1) + " of " + FixedText(t.total, 1), true) +
             cell(FixedText(t.cost, 2), true) + "</tr>";
    h += "</table>";
}

void ledger(std::string& h, RaceId race) {
    h += "<h2>Economics</h2>";
    const economy::Ledger l = economy::readLedger(race);
    if (!l.found) {
        h += "<p>No ledger for this month.</p>";
        return;
    }
    using economy::money;
    const std::vector<std::pair<const char*, double>> income = {
        {"Starting balance", l.startingBalance}, {"Production", l.production}, {"Trade", l.trade}, {"Occupied systems", l.occupied},
        {"Freight income", l.cfnIncome}, {"Freight sales", l.cfnSales}, {"Scrap missiles", l.scrapMissiles},
        {"Scrap ships", l.scrapShips}, {"Sell IU", l.sellIU}, {"Transfers in", l.transferIn}, {"Misc income", l.miscIncome}};
    const std::vector<std::pair<const char*, double>> spent = {
        {"Maintenance", l.maintenance}, {"Construction", l.construction}, {"New PCF", l.newPCF}, {"Upgrade PCF", l.upgradePCF},
        {"Research", l.research}, {"Colonisation", l.colonisation}, {"Industrial expansion", l.industrialExpansion},
        {"Growth costs", l.growthCosts}, {"Freight costs", l.cfnCosts}, {"Increase funds", l.increaseFunds},
        {"Transfers out", l.transferOut}, {"Misc expenditure", l.miscExp}};
    h += std::string(kTable) + heading({{"Income", 30}, {"MCr", 16, true}, {"", 6}, {"Expenditure", 32}, {"MCr", 16, true}});
    for (std::size_t i = 0; i < std::max(income.size(), spent.size()); ++i) {
        h += "<tr>";
        h += i < income.size() ? cell(income[i].first) + cell(money(income[i].second), true) : "<td></td><td></td>";
        h += "<td></td>";
        h += i < spent.size() ? cell(spent[i].first) + cell(money(spent[i].second), true) : "<td></td><td></td>";
        h += "</tr>";
    }
    h += "<tr>" + cell("Total income") + cell(money(l.totalIncome()), true) + "<td></td>" + cell("Total expenditure") +
         cell(money(l.totalExpenditure()), true) + "</tr></table>";
    const std::string share = l.maintenanceShare();
    h += "<p><b>Remaining balance:</b> " + money(l.balance()) + " MCr; maintenance " +
         (share == "N/A" ? std::string("N/A (no maintenance or no income)") : share + "% of income") + ".</p>";
}

// A player's results say how far a research has come in the research window's own words: the
// points themselves are the Space Master's to see.
std::string progressOf(double points) {
    const std::string text = research::progressText(points, research::kTechPoints);
    return text.empty() ? std::string() : ", " + text;
}

void research(std::string& h, RaceId race, int64_t levelStatus) {
    h += "<h2>Research</h2>";
    static const char* kLevel[] = {"No economic level research", "Economic level research: start-up month",
                                   "Economic level research under way", "Next economic level reached"};
    h += "<p>" + std::string(levelStatus >= 0 && levelStatus <= 3 ? kLevel[levelStatus] : "") + ".</p>";
    const auto techs = rows::query<TechRow>(
        db(), "SELECT TechID AS tech, Researching AS state, Points AS points FROM RaceTech WHERE RaceID = ? AND Researching IN (1, 2, 3) ORDER BY Researching, RaceTechID",
        {race});
    if (techs.empty()) {
        h += "<p>No tech systems under research.</p>";
        return;
    }
    const auto catalogue = rules<row::TechSystem>();
    h += std::string(kTable) + heading({{"Tech system", 50}, {"State", 50}});
    for (const auto& t : techs) {
        const row::TechSystem* ts = catalogue->find(TechSystemId(t.tech));
        const std::string name = ts ? ts->Name : "Tech system " + std::to_string(t.tech);
        const std::string state = t.state == 2 ? "Completed last month"
                                  : t.state == 3 ? "Ordered this month"
                                                 : "Under way" + progressOf(t.points);
        h += "<tr>" + cell(name) + cell(state) + "</tr>";
    }
    h += "</table>";
}

}  // namespace

std::string resultsHtml(const RaceAccess& access, GameId gameID, RaceId raceID, int turn) {
    access.require(raceID);
    const auto race = rows::queryFirst<RaceRow>(
        db(), "SELECT RaceID AS id, COALESCE(RaceTitle, '') AS title, ResearchStatus AS status FROM Race WHERE RaceID = ? AND GameID = ?",
        {raceID, gameID});
    if (!race) throw VtError(err::NoCurrentRecord, kProgramSource, "Race " + std::to_string(raceID.value()) + " is not in the game");
    std::string h = std::string("<html><head>") + kShipLineStyle + "</head><body><h1>" + esc(race->title) + ": results of turn " + std::to_string(turn) + "</h1>";
    letters(h, raceID, turn);
    turnReport(h, raceID, turn);
    fleets(h, raceID);
    yardTasks(h, raceID);
    ledger(h, raceID);
    research(h, raceID, race->status);
    return h + "</body></html>";
}

fs::path folderFor(const std::string& gameFile) { return fs::absolute(fs::path(gameFile)).parent_path() / kFolderName; }

std::string fileName(int turn, RaceId raceID, const std::string& title) {
    std::string clean;
    for (char c : title) clean += (std::string("/\\:*?\"<>|").find(c) != std::string::npos || static_cast<unsigned char>(c) < 32) ? '_' : c;
    return "turn" + std::to_string(turn) + "-race" + std::to_string(raceID.value()) + (clean.empty() ? "" : "-" + clean) + ".pdf";
}

namespace {

// For a kept month the rows come from its copy: the readers (and the ledger's, the rules') use
// the game database in use, so the copy stands in for it while they read, and the open game is
// put back however the read ends.
class ReadingCopy {
public:
    explicit ReadingCopy(std::shared_ptr<Database> copy) : before_(ctx().game) { ctx().game = std::move(copy); }
    ~ReadingCopy() { ctx().game = before_; }
    ReadingCopy(const ReadingCopy&) = delete;
    ReadingCopy& operator=(const ReadingCopy&) = delete;

private:
    std::shared_ptr<Database> before_;
};

std::shared_ptr<Database> openReadOnly(const months::KeptMonth& m, const std::string& key, GameId gameID) {
    // Only a copy of this very game, whole as far as its listing reads.
    if (auto why = months::damage(months::gameOf(dbVeltrane(), gameID, key), m, false))
        throw VtError::condition(err::Damaged, kProgramSource, std::string(kNotThisGame) + ": " + *why);
    auto copy = Database::open(m.file.string(), key);
    // Nothing read from a kept month may change it.
    copy->execute("PRAGMA query_only = ON");
    const long long turn =
        copy->scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {gameID}).toLongOr(-1);
    if (turn != m.turn) throw VtError::condition(err::NoCurrentRecord, kProgramSource, std::string(kNotThisGame) + ".");
    return copy;
}

// Nothing a player receives is read from a file before its pages passed their check, as before a
// month: the game in use (the month's message, naming the newest kept month that passes) or the
// kept copy of the month.
void checkSource(GameId gameID, const ResultTurn& month, const std::string& key) {
    if (!month.copy) {
        months::checkPages(dbVeltrane(), months::gameOf(dbVeltrane(), gameID, key));
        return;
    }
    const months::PageCheck pages = months::checkFilePages(month.copy->file, key);
    // Out of reach (a right, the disk) is not damage: said as the listing says it.
    const bool unread = pages.state == months::PageCheck::State::NotRead;
    if (!pages.whole())
        throw VtError::condition(unread ? err::CannotOpen : err::Damaged, kProgramSource,
                                 "The kept copy of turn " + std::to_string(month.turn) + " (taken " + month.copy->taken + ", " +
                                     month.copy->file.filename().string() + (unread ? ") cannot be read: " : ") is damaged: ") +
                                     pages.reason() + " No results are written from it.");
}

// Hands each chosen race's sheet over as it is read, on this thread, in the order asked for.
using TakeSheet = std::function<void(std::size_t, Sheet&&)>;
using BeforeRead = std::function<void(RaceId)>;
void readRaces(const RaceAccess& access, GameId gameID, int turn, const std::vector<RaceId>& races, const TakeSheet& take,
               const BeforeRead& before) {
    std::map<RaceId, std::string> titles;
    for (const auto& r : resultRaces(gameID)) titles[r.raceID] = r.title;
    for (std::size_t i = 0; i < races.size(); ++i) {
        if (before) before(races[i]);
        take(i, {races[i], titles[races[i]], resultsHtml(access, gameID, races[i], turn)});
    }
}

// The HTML of a line or paragraph back as its text: what esc() wrote, with the entities and the
// breaks (as line separators, marked in `breaks`) back. Nothing else is in it (esc() leaves no
// other tag or entity); anything else makes it not a text of ours.
struct PlainText {
    QString text;
    std::vector<bool> breaks;  // text[i] stands for a break
};
std::optional<PlainText> plainText(std::string_view html) {
    PlainText out;
    std::size_t start = 0;
    // Pieces end before an ASCII character, so no character of UTF-8 is cut.
    const auto piece = [&](std::size_t end) { out.text += QString::fromUtf8(html.data() + start, static_cast<qsizetype>(end - start)); };
    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c != '&' && c != '<') {
            ++i;
            continue;
        }
        piece(i);
        static constexpr std::pair<std::string_view, char16_t> kBack[] = {
            {"&amp;", u'&'}, {"&lt;", u'<'}, {"&gt;", u'>'}, {"&quot;", u'"'}, {"<br>", QChar::LineSeparator}};
        bool known = false;
        for (const auto& [from, to] : kBack) {
            if (html.compare(i, from.size(), from) != 0) continue;
            out.text += QChar(to);
            out.breaks.resize(static_cast<std::size_t>(out.text.size()), false);
            out.breaks.back() = from == "<br>";
            i += from.size();
            known = true;
            break;
        }
        if (!known) return std::nullopt;
        start = i;
    }
    piece(html.size());
    out.breaks.resize(static_cast<std::size_t>(out.text.size()), false);
    // A text the import would make empty or split into blocks is not one of ours either (esc()
    // leaves no line end).
    if (out.text.isEmpty()) return std::nullopt;
    for (const QChar c : std::as_const(out.text))
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1) return std::nullopt;
    return out;
}

// A paragraph's text as the HTML import makes it in a normal paragraph: no space at the start or
// after a break, every other run of spaces one space, breaks kept (a line separator written in the
// text is a space).
QString collapsed(const PlainText& p) {
    QString out;
    out.reserve(p.text.size());
    bool drop = true;
    for (qsizetype i = 0; i < p.text.size(); ++i) {
        const QChar c = p.text[i];
        if (p.breaks[static_cast<std::size_t>(i)]) {
            out += c;
            drop = true;
        } else if (c.isSpace() && c != QChar::Nbsp) {
            if (!drop) out += u' ';
            drop = true;
        } else {
            out += c;
            drop = false;
        }
    }
    return out;
}

reports::Layout resultsLayout() {
    reports::Layout layout;
    layout.name = "turn results";
    return layout;
}

// While the sheets are laid out, freed memory stays with the process for the next page and the
// next sheet: given back and faulted in again, the large buffers of the layout and the PDF cost a
// tenth of the time in the kernel. Afterwards it is given back.
class KeepFreedMemory {
public:
#ifdef __GLIBC__
    KeepFreedMemory() {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_TOP_PAD, 64 << 20);
    }
    // Back to the process's own settings (core's, for a program that reads a large game whole),
    // not the library's defaults.
    ~KeepFreedMemory() {
        keepHeapForGames();
        malloc_trim(0);
    }
#else
    KeepFreedMemory() = default;
#endif
    KeepFreedMemory(const KeepFreedMemory&) = delete;
    KeepFreedMemory& operator=(const KeepFreedMemory&) = delete;
};

// Every race's private results lie in it.
void makeOwnerOnlyFolder(const fs::path& folder) { ownFolder(folder, true); }

// Lays out one race's PDF into `partial`, made owner-only as it is created. Runs on a worker
// thread: a document and a PDF writer of its own, no widget, no database. The error; empty when whole.
std::string writeOnePdf(const Sheet& sheet, int turn, const QSizeF& page, const fs::path& partial) {
    // Laid out in memory and written by us, so a failing write is told by its own cause (a full
    // disk), not by whatever error a later call of the layout's left behind.
    QByteArray bytes;
    {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);  // the lines' tab stops below would each be kept for an undo
        // One face of a size that fits a sheet of tables; the layout needs no fallback faces, and
        // Latin text needs no shaping (half the layout's time went to it).
        QFont face(QStringLiteral("DejaVu Sans"), 9);
        face.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
        face.setKerning(false);
        doc.setDefaultFont(face);
        // Ship, class and grade at the ship table's widths.
        const qreal width = page.width() - 2 * doc.documentMargin();
        QTextBlockFormat columns;
        columns.setTabPositions({QTextOption::Tab(width * 0.45, QTextOption::LeftTab), QTextOption::Tab(width * 0.85, QTextOption::LeftTab)});
        fillDocument(doc, sheet.html, columns);
        // Each line keeps the glyphs its layout shaped, so drawing the pages shapes nothing again
        // (which was a fifth of the time).
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) b.layout()->setCacheEnabled(true);
        // Sized once it is whole, so that nothing is laid out while it is filled.
        doc.setPageSize(page);
        const QPageLayout pageLayout = reports::pageLayoutFor(resultsLayout());
        const QString title = QString::fromStdString(sheet.title + ": results of turn " + std::to_string(turn));
        const QString creator = QStringLiteral("Veltrane Assistant");
        // Our own writer draws what a sheet holds; a sheet of something else (a character the
        // face lacks) is written by Qt's.
        bytes = reports::documentPdf(doc, pageLayout, {title, creator}).bytes;
        if (bytes.isEmpty()) {
            QBuffer file(&bytes);
            file.open(QIODevice::WriteOnly);
            {
                QPdfWriter writer(&file);
                writer.setPageLayout(pageLayout);
                writer.setTitle(title);
                writer.setCreator(creator);
                // Laid out already for these pages: printed as it stands, not laid out again.
                doc.print(&writer);
            }
            file.close();
        }
    }
    if (bytes.isEmpty()) return "nothing was written";
    std::error_code ec;
    fs::remove(partial, ec);
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return systemErrorText(errno);
    std::size_t done = 0;
    int failed = 0;
    while (done < static_cast<std::size_t>(bytes.size())) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size()) - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // On the disk before it is put in place: after a power cut a file under its name is whole.
    if (!failed && ::fsync(fd) != 0) failed = errno;
    if (::close(fd) != 0 && !failed) failed = errno;
    return failed ? systemErrorText(failed) : std::string();
}

}  // namespace

int fillDocument(QTextDocument& doc, const std::string& html) { return fillDocument(doc, html, QTextBlockFormat()); }

int fillDocument(QTextDocument& doc, const std::string& html, const QTextBlockFormat& shipLines) {
    // The HTML import reads a race's sheet slowly, character by character and a node for every
    // break: it reads the sheet with each long text left out and each fleet's run of ship lines cut
    // to its first, and the texts and lines are put in after, in the formats the import gave. HTML
    // not of this shape is imported whole.
    const bool merge = shipLines.propertyCount() > 0;
    const auto whole = [&] {
        doc.setHtml(QString::fromStdString(html));
        if (merge)
            for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
                if (b.userState() == kShipLineState) QTextCursor(b).mergeBlockFormat(shipLines);
        return 0;
    };
    const std::string ship = std::string(kShipLine) + ">";
    const std::string para = "<p>";
    // Stands in for a paragraph's text: a character no text of ours holds (it is checked).
    const QChar stand(0xE000);
    const std::string standUtf8 = "\xEE\x80\x80";
    if (html.find(standUtf8) != std::string::npos) return whole();
    std::string head;
    head.reserve(html.size() / 2);
    std::vector<std::vector<QString>> runs;
    std::vector<QString> texts;
    std::size_t pos = 0, atShip = html.find(ship), atPara = html.find(para);
    for (;;) {
        // Each found once: a sheet's first ship line can lie a hundred letters on.
        if (atShip != std::string::npos && atShip < pos) atShip = html.find(ship, pos);
        if (atPara != std::string::npos && atPara < pos) atPara = html.find(para, pos);
        const bool isShip = atShip < atPara;
        const std::size_t open = std::min(atShip, atPara);
        if (open == std::string::npos) break;
        const std::size_t from = open + (isShip ? ship.size() : para.size());
        const std::size_t end = html.find("</p>", from);
        if (end == std::string::npos) break;
        const auto text = plainText(std::string_view(html).substr(from, end - from));
        if (!isShip) {
            // A paragraph of plain text (a letter's), long enough to be worth it; one the import
            // would leave out (nothing but spaces) stays.
            const QString t = text && end - from > 64 ? collapsed(*text) : QString();
            if (t.isEmpty()) {
                head.append(html, pos, end + 4 - pos);
            } else {
                head.append(html, pos, from - pos);
                head += standUtf8;
                head += "</p>";
                texts.push_back(t);
            }
            pos = end + 4;
            continue;
        }
        if (!text) return whole();
        // A fleet's run of ship lines: the first is read, the others are put in after it.
        std::size_t at = end + 4;
        head.append(html, pos, at - pos);
        std::vector<QString> rest;
        while (html.compare(at, ship.size(), ship) == 0) {
            const std::size_t lineEnd = html.find("</p>", at);
            const auto line = lineEnd == std::string::npos
                                  ? std::nullopt
                                  : plainText(std::string_view(html).substr(at + ship.size(), lineEnd - at - ship.size()));
            if (!line) return whole();
            rest.push_back(line->text);
            at = lineEnd + 4;
        }
        runs.push_back(std::move(rest));
        pos = at;
    }
    head.append(html, pos);
    doc.setHtml(QString::fromStdString(head));
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    std::size_t run = 0, text = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextCharFormat chars = b.begin().atEnd() ? b.charFormat() : b.begin().fragment().charFormat();
        if (b.length() == 2 && b.text().at(0) == stand) {
            if (text == texts.size()) break;
            cursor.setPosition(b.position());
            cursor.setPosition(b.position() + 1, QTextCursor::KeepAnchor);
            cursor.insertText(texts[text++], chars);
            b = cursor.block();
            continue;
        }
        if (b.userState() != kShipLineState) continue;
        if (merge) QTextCursor(b).mergeBlockFormat(shipLines);
        // The fleet's heading line is a ship line too, on its shading.
        if (b.blockFormat().hasProperty(QTextFormat::BackgroundBrush)) continue;
        if (run == runs.size()) break;
        // The lines after it are given its format, merged once.
        const QTextBlockFormat block = b.blockFormat();
        const QTextCharFormat blockChars = b.charFormat();
        cursor.setPosition(b.position() + b.length() - 1);
        for (const QString& line : runs[run]) {
            cursor.insertBlock(block, blockChars);
            cursor.insertText(line, chars);
            cursor.block().setUserState(kShipLineState);
        }
        b = cursor.block();
        ++run;
    }
    cursor.endEditBlock();
    if (run != runs.size() || text != texts.size()) return whole();  // not laid out as ours after all
    int added = static_cast<int>(texts.size());
    for (const auto& r : runs) added += static_cast<int>(r.size());
    return added;
}

std::string ResultTurn::label() const {
    if (!copy) return "Turn " + std::to_string(turn) + " (current)";
    return "Turn " + std::to_string(turn) + " (kept " + copy->taken + ")";
}

std::vector<ResultTurn> resultTurns(const RaceAccess& access, GameId gameID, int currentTurn, const std::string& gameFile) {
    access.requireSpaceMaster();
    std::vector<ResultTurn> out{{currentTurn, std::nullopt}};
    std::map<int, months::KeptMonth, std::greater<>> chosen;
    for (const auto& c : months::list(months::folderFor(gameFile), gameID)) {
        if (c.turn == currentTurn) continue;
        auto it = chosen.find(c.turn);
        // The list is newest first: the first copy of a turn stays unless a later one in the
        // list was taken before the month ended and the first was not.
        if (it == chosen.end()) chosen.emplace(c.turn, c);
        else if (it->second.beforeRestore && !c.beforeRestore) it->second = c;
    }
    for (auto& [turn, copy] : chosen) out.push_back({turn, copy});
    return out;
}

namespace {

// Reads the chosen races' sheets of the month (the Space Master's only), each handed over as it
// is read; a kept month from its copy, opened read-only with `key`.
void readEach(const RaceAccess& access, GameId gameID, const ResultTurn& month, const std::vector<RaceId>& races,
              const std::string& key, const TakeSheet& take, const BeforeRead& before = {}) {
    access.requireSpaceMaster();
    if (races.empty()) throw VtError::condition(err::NoCurrentRecord, kProgramSource, kNoRacesChosen);
    checkSource(gameID, month, key);
    if (!month.copy) return readRaces(access, gameID, month.turn, races, take, before);
    auto copy = openReadOnly(*month.copy, key, gameID);
    {
        ReadingCopy reading(copy);
        readRaces(access, gameID, month.turn, races, take, before);
    }
    reloadRules();  // the copy's rules go with it
}

}  // namespace

Sheets readSheets(const RaceAccess& access, GameId gameID, const ResultTurn& month, const std::vector<RaceId>& races,
                  const std::string& key) {
    Sheets out;
    out.gameID = gameID;
    out.turn = month.turn;
    out.races.resize(races.size());
    readEach(access, gameID, month, races, key, [&](std::size_t i, Sheet&& sheet) { out.races[i] = std::move(sheet); });
    return out;
}

namespace {

// Lays out and writes one PDF per race into its folder as each race's sheet is handed over, on
// worker threads, while the calling thread goes on (reading the next sheet). Of the sheets
// waiting, the longest is started first, so that no core is left alone with a long one at the end.
class SheetWriter {
public:
    // `races` in the order they will be handed over; a race named again is written once.
    SheetWriter(int turn, const std::vector<RaceId>& races, const fs::path& folder, const WriteProgress& progress, int threads,
                const WriteHook& hook)
        : turn_(turn), folder_(folder), progress_(progress), hook_(hook), slots_(races.size()), total_(0) {
        std::map<RaceId, std::size_t> first;
        for (std::size_t i = 0; i < races.size(); ++i) {
            const auto [at, isNew] = first.emplace(races[i], jobs_.size());
            if (isNew) jobs_.emplace_back();
            slots_[i] = isNew ? at->second : kAgain;
        }
        total_ = static_cast<int>(jobs_.size());
        makeOwnerOnlyFolder(folder);
        // The page in the layout's units, as the report engine sizes it, found once on this thread.
        QTextDocument probe;
        reports::paginate(probe, reports::pageLayoutFor(resultsLayout()));
        page_ = probe.pageSize();
        pool_.setMaxThreadCount(std::max(1, std::min(threads > 0 ? threads : QThread::idealThreadCount(), std::max(1, total_))));
        // A cancel already pressed starts nothing.
        if (progress_ && !progress_(0, total_, "")) cancel();
    }
    // A read that failed midway: what is being written is removed, what is whole stays.
    ~SheetWriter() {
        cancel();
        pool_.waitForDone();
    }
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // The i-th race's sheet, which must live until finish(); a race's sheet again is passed over.
    void add(std::size_t i, const Sheet& sheet) {
        if (slots_[i] == kAgain) return;
        Job& job = jobs_[slots_[i]];
        job.sheet = &sheet;
        job.target = folder_ / fileName(turn_, sheet.raceID, sheet.title);
        // Of this process: a run killed midway leaves one that the next start removes.
        job.partial = partialFor(job.target);
        if (cancel_) {
            skip(job);
            return;
        }
        pool_.start([this, &job] { write(job); }, static_cast<int>(std::min<std::size_t>(sheet.html.size(), INT_MAX)));
    }

    // Whether the writing is cancelled, waiting at most `limit` for it.
    bool cancelledWithin(std::chrono::milliseconds limit) {
        std::unique_lock lock(m_);
        return changed_.wait_for(lock, limit, [this] { return cancel_.load(); });
    }

    // Waits for every race handed over (one never handed over is skipped), reporting progress;
    // raises a plain condition naming the files that could not be written.
    Written finish() {
        for (Job& job : jobs_)
            if (!job.sheet) skip(job);
        {
            std::unique_lock lock(m_);
            while (finished_ < total_) {
                changed_.wait_for(lock, std::chrono::milliseconds(40));
                if (!progress_ || cancel_) continue;
                // The first few by name: a line, not a list of every race.
                std::string writing;
                int named = 0, more = 0;
                for (const Job& j : jobs_) {
                    if (j.state != Job::Writing) continue;
                    if (named < 3) writing += (named++ ? ", " : "") + j.sheet->title;
                    else ++more;
                }
                if (more > 0) writing += " and " + std::to_string(more) + " more";
                const int shownDone = done_;
                lock.unlock();
                const bool goOn = progress_(shownDone, total_, writing);
                lock.lock();
                if (!goOn) {
                    cancel_ = true;
                    changed_.notify_all();
                }
            }
        }
        pool_.waitForDone();
        Written out;
        out.cancelled = cancel_;
        std::string failures;
        for (const Job& j : jobs_) {
            if (j.state == Job::Whole) out.files.push_back(j.target);
            if (j.state == Job::Failed) failures += (failures.empty() ? "" : "; ") + ("'" + j.target.string() + "': " + j.error);
        }
        if (!failures.empty()) throw VtError::condition(err::CannotOpen, kProgramSource, "The results could not be written to " + failures + ".");
        // The renames on the disk too, before the files are said to be written.
        if (!out.files.empty())
            if (const int e = diskcalls::syncFolder(folder_))
                throw ResultsUnconfirmed(VtError::condition(err::CannotOpen, kProgramSource,
                                                            "The disk did not confirm that it stored the results in '" + folder_.string() + "' (" +
                                                                systemErrorText(e) + "). Check the disk, and write them again."),
                                         out.files);
        if (progress_ && !cancel_) progress_(done_, total_, "");
        return out;
    }

private:
    struct Job {
        const Sheet* sheet = nullptr;
        fs::path target, partial;
        enum State { Waiting, Writing, Whole, Failed, Skipped } state = Waiting;
        std::string error;
    };

    static constexpr std::size_t kAgain = SIZE_MAX;

    void cancel() {
        {
            std::lock_guard lock(m_);
            cancel_ = true;
        }
        changed_.notify_all();
    }
    void at(WriteStep step, const Job& job) {
        if (hook_) hook_(step, job.sheet->raceID, [this](std::chrono::milliseconds limit) { return cancelledWithin(limit); });
    }

    void skip(Job& job) {
        {
            std::lock_guard lock(m_);
            job.state = Job::Skipped;
            ++finished_;
        }
        changed_.notify_all();
    }

    // On a worker thread.
    void write(Job& job) {
        {
            std::lock_guard lock(m_);
            job.state = cancel_ ? Job::Skipped : Job::Writing;
        }
        std::string error;
        bool placed = false;
        if (job.state == Job::Writing) {
            // Nothing may escape a worker thread: a failure is the race's error.
            try {
                error = writeOnePdf(*job.sheet, turn_, page_, job.partial);
                if (error.empty()) at(WriteStep::Written, job);
            } catch (const std::exception& e) {
                error = e.what();
            } catch (...) {
                error = "it could not be laid out";
            }
            std::error_code ec;
            // A file whose race was cancelled while it was written is not kept: the choice was
            // to stop, and what remains is only what was whole before. One put in place is whole,
            // whenever the cancel comes after.
            if (error.empty() && !cancel_) {
                fs::rename(job.partial, job.target, ec);
                if (ec) error = systemErrorText(ec.value());
                placed = !ec;
            }
            if (!placed) fs::remove(job.partial, ec);
        }
        {
            std::lock_guard lock(m_);
            if (job.state == Job::Writing) {
                job.error = error;
                job.state = !error.empty() ? Job::Failed : placed ? Job::Whole : Job::Skipped;
                if (job.state == Job::Whole) ++done_;
            }
            ++finished_;
        }
        changed_.notify_all();
    }

    const int turn_;
    const fs::path folder_;
    const WriteProgress progress_;
    const WriteHook hook_;
    std::vector<Job> jobs_;
    std::vector<std::size_t> slots_;  // of each race handed over, its job (kAgain: a race named before)
    int total_;
    QSizeF page_;
    const KeepFreedMemory keep_;
    std::mutex m_;
    std::condition_variable changed_;
    std::atomic<bool> cancel_{false};
    int finished_ = 0, done_ = 0;
    QThreadPool pool_;  // last: gone first, once its workers are done with the rest
};

}  // namespace

Written writeSheets(const Sheets& sheets, const fs::path& folder, const WriteProgress& progress, int threads, const WriteHook& hook) {
    std::vector<RaceId> races;
    for (const Sheet& s : sheets.races) races.push_back(s.raceID);
    SheetWriter writer(sheets.turn, races, folder, progress, threads, hook);
    std::vector<std::size_t> order(sheets.races.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sheets.races[a].html.size() > sheets.races[b].html.size(); });
    for (std::size_t i : order) writer.add(i, sheets.races[i]);
    return writer.finish();
}

fs::path openGameFolder() { return folderFor(dbVeltrane().path()); }

std::vector<ResultTurn> openGameTurns(const RaceAccess& access) {
    return resultTurns(access, game().nGameID, game().nGameTurn, dbVeltrane().path());
}

std::vector<ResultRace> openGameRaces() { return resultRaces(game().nGameID); }

Sheets readOpenGameSheets(const RaceAccess& access, const ResultTurn& month, const std::vector<RaceId>& races) {
    return readSheets(access, game().nGameID, month, races, ctx().settings.databasePassword);
}

std::vector<fs::path> writeForOpenGame(const RaceAccess& access, const ResultTurn& month, const std::vector<RaceId>& asked,
                                       const WriteHook& hook) {
    // Each race is laid out as soon as its sheet is read, while the next one is read: reading
    // alone would leave the other cores idle. The folder is the open game's, found before a kept
    // copy stands in for it. A race named twice is read and written once.
    std::vector<RaceId> races;
    for (RaceId r : asked)
        if (std::find(races.begin(), races.end(), r) == races.end()) races.push_back(r);
    const fs::path folder = openGameFolder();
    std::vector<Sheet> sheets(races.size());
    std::optional<SheetWriter> writer;  // once the source has passed its check
    const auto before = [&](RaceId race) {
        if (hook) hook(WriteStep::Read, race, [&](std::chrono::milliseconds limit) { return writer && writer->cancelledWithin(limit); });
    };
    readEach(access, game().nGameID, month, races, ctx().settings.databasePassword, [&](std::size_t i, Sheet&& sheet) {
        if (!writer) writer.emplace(month.turn, races, folder, WriteProgress{}, 0, hook);
        sheets[i] = std::move(sheet);
        writer->add(i, sheets[i]);
    }, hook ? BeforeRead(before) : BeforeRead());
    return writer->finish().files;
}

}  // namespace vt::results
