// A sheet's document is filled as Qt's HTML import fills it: block for block the same text, formats,
// tables and ship-line state, for the sheets the results write (odd names and letters among them)
// and for texts at every edge of the import's spaces and breaks.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <string>
#include <vector>

#include "core/gamesettings.h"
#include "core/messages.h"
#include "results/turnresults.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/fixture.h"

namespace vt::results::test {

namespace {

namespace build = vt::test::build;

// Both documents alike, or the first block that is not; the texts and lines put in after the import.
// With `columns`, each ship line of the import is given them after, and ours as it is filled.
int expectSameDocument(const std::string& html, const QTextBlockFormat& columns = QTextBlockFormat()) {
    QTextDocument qt, ours;
    qt.setHtml(QString::fromStdString(html));
    if (columns.propertyCount() > 0)
        for (QTextBlock b = qt.begin(); b.isValid(); b = b.next())
            if (b.userState() == 1) QTextCursor(b).mergeBlockFormat(columns);
    const int added = columns.propertyCount() > 0 ? fillDocument(ours, html, columns) : fillDocument(ours, html);
    EXPECT_EQ(ours.blockCount(), qt.blockCount()) << html.substr(0, 400);
    if (ours.blockCount() != qt.blockCount()) return added;
    for (QTextBlock a = qt.begin(), b = ours.begin(); a.isValid(); a = a.next(), b = b.next()) {
        const bool same = b.text() == a.text() && b.userState() == a.userState() && b.blockFormat() == a.blockFormat() &&
                          b.charFormat() == a.charFormat();
        EXPECT_TRUE(same) << "block " << a.blockNumber() << ": " << a.text().toStdString() << " / " << b.text().toStdString();
        if (!same) return added;
        QTextBlock::iterator fa = a.begin(), fb = b.begin();
        for (; !fa.atEnd() && !fb.atEnd(); ++fa, ++fb)
            EXPECT_TRUE(fb.fragment().text() == fa.fragment().text() && fb.fragment().charFormat() == fa.fragment().charFormat())
                << fa.fragment().text().toStdString();
        EXPECT_TRUE(fa.atEnd() && fb.atEnd()) << a.text().toStdString();
    }
    // Tables, frames and all the rest as Qt writes them out.
    EXPECT_EQ(ours.toHtml().toStdString(), qt.toHtml().toStdString());
    qt.setPageSize(QSizeF(600, 900));
    ours.setPageSize(QSizeF(600, 900));
    EXPECT_EQ(ours.pageCount(), qt.pageCount());
    return added;
}

// Texts at the edges of the import's spaces and breaks, for letters and names alike.
const std::vector<std::string> kOddTexts = {
    "plain", " leading", "trailing ", "  runs  of   spaces  ", "a\nb", "a \n b", "a\n b", "a \nb", "\nstarts with a break",
    "ends with a break\n", "a\n\n\nb", " \n ", "\n", "tab\tin", "tabs\t\t\tin\t", "\tlead", "non\xc2\xa0" "breaking\xc2\xa0\xc2\xa0spaces",
    " \xc2\xa0 mixed", "line\xe2\x80\xa8separator", "a \xe2\x80\xa8 b", "paragraph\xe2\x80\xa9separator", "ideographic\xe3\x80\x80space",
    "em\xe2\x80\x83 space", "zero\xe2\x80\x8bwidth", "next\xc2\x85line", "\x0b\x0c vertical", "&amp; <b>not bold</b> \"quoted\" >", "",
    " ", "\r\ncarriage\rreturns\r\n", "\xc3\xa9t\xc3\xa9 \xf0\x9f\x9a\x80 rocket", "bad \xff utf-8 \xc3",
};

class SheetDocument : public vt::test::DbTest {};

TEST_F(SheetDocument, TheSheetsOfARaceAreFilledAsTheImportFillsThem) {
    const long long gameID = build::game(db()).name("Road").turn(5).insert();
    game().nGameID = GameId(gameID);
    game().nGameTurn = 5;
    const long long race = build::race(db(), gameID).title("Terran & <Federation>").insert();
    const auto sol = build::system(db(), gameID).number(1).surveyedBy(race, "Sol").insert();
    const long long cls = build::shipClass(db(), build::design(db(), race).insert()).name("Kestrel").insert();
    const long long empty = build::shipClass(db(), build::design(db(), race).insert()).name("").insert();
    // Fleets of one ship, of many and of none; ships of every odd name (but a paragraph separator,
    // which has the sheet imported whole), and of an empty one.
    auto many = build::fleet(db(), race).name("Alpha Fleet").at(sol.id);
    int ships = 0;
    for (std::size_t i = 0; i < kOddTexts.size(); ++i)
        if (kOddTexts[i].find("\xe2\x80\xa9") == std::string::npos) many.ship(i % 3 ? cls : empty, kOddTexts[i]), ++ships;
    many.insert();
    build::fleet(db(), race).name("Lone").at(sol.id).ship(cls, "TFS Endeavour").insert();
    build::fleet(db(), race).name("Empty").at(sol.id).insert();
    build::fleet(db(), race).name("Tail").at(sol.id).ship(cls, "Last one").ship(cls, "Last two").insert();
    const RaceId r(static_cast<int32_t>(race));
    for (const std::string& t : kOddTexts) AddRaceMessage(r, msgtype::Diplomatic, "Ambassador", "Letter", t, "", 5);
    // A long letter of lines, as the month writes its reports.
    std::string report = "Sir,\n\n";
    for (int i = 0; i < 200; ++i) report += "Ship " + std::to_string(i) + " has suffered the loss of 2 onboard systems.  \n  [3] xSx7(IIII)Mg [5]\n\n";
    AddRaceMessage(r, msgtype::Diplomatic, "Logistics Minister", "Maintenance Report", report + "Respectfully,", "Turn 5, Imp 0", 5);
    const std::string html = resultsHtml(vt::test::spaceMaster(), GameId(gameID), r, 5);
    // Every ship line after a fleet's first, and the long letter, are put in after the import.
    EXPECT_EQ(expectSameDocument(html), (ships - 1) + 1 + 1);
    // The ship lines' columns, given as they are filled, are the columns each line has after.
    QTextBlockFormat columns;
    columns.setTabPositions({QTextOption::Tab(200, QTextOption::LeftTab), QTextOption::Tab(400, QTextOption::LeftTab)});
    EXPECT_EQ(expectSameDocument(html, columns), (ships - 1) + 1 + 1);
    // A name of a paragraph separator: imported whole, and alike.
    build::fleet(db(), race).name("Odd").at(sol.id).ship(cls, "a\xe2\x80\xa9" "b").ship(cls, "c\xe2\x80\xa9" "d").insert();
    EXPECT_EQ(expectSameDocument(resultsHtml(vt::test::spaceMaster(), GameId(gameID), r, 5)), 0);
    EXPECT_EQ(expectSameDocument(resultsHtml(vt::test::spaceMaster(), GameId(gameID), r, 5), columns), 0);
}

TEST(SheetDocumentTexts, TextsAtTheEdgesOfTheImportAreFilledAsItFillsThem) {
    const std::string head = "<html><head><style>p.ship { white-space:pre; margin-top:1px; margin-bottom:1px; margin-left:2px; "
                             "-qt-user-state:1 }</style></head><body><h1>T</h1>";
    const std::string padding(80, 'x');  // long enough to be put in after the import
    for (const std::string& t : kOddTexts) {
        std::string escaped;
        for (char c : t) escaped += c == '\n' ? std::string("<br>") : c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : std::string(1, c);
        SCOPED_TRACE(t);
        expectSameDocument(head + "<p><i>From x</i></p><p>" + escaped + "</p><h3>n</h3></body></html>");
        expectSameDocument(head + "<p>" + padding + escaped + padding + "</p><p>" + escaped + padding + "</p></body></html>");
        expectSameDocument(head + "<p class=\"ship\">first</p><p class=\"ship\">" + escaped + "</p><p class=\"ship\">" + escaped +
                           "x</p><h3>n</h3></body></html>");
    }
    // HTML not of the sheets' shape is imported whole.
    for (const char* odd : {"<p>a <i>b</i> " "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</p>",
                            "<p class=\"ship\">a</p><p class=\"ship\">b<i>c</i></p>", "<p class=\"ship\">a</p><p class=\"ship\">b",
                            "<p>\xee\x80\x80 stands in xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</p>",
                            "<p>an &eacute; entity xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</p>"}) {
        SCOPED_TRACE(odd);
        EXPECT_EQ(expectSameDocument(head + odd + "</body></html>"), 0);
    }
}

}  // namespace

}  // namespace vt::results::test
