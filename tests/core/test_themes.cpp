// Add Theme: three lists in the working folder become one theme; refused lists write nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "core/dice.h"
#include "core/themes.h"
#include "support/fixture.h"

using namespace vt;

namespace {

class ThemeTest : public test::DbTest {
protected:
    void write(const char* file, const std::string& bytes) {
        std::ofstream out(dir / file, std::ios::binary);
        out << bytes;
    }
    void writeAll(const std::string& systems, const std::string& classes, const std::string& ranks) {
        write(kSystemListFile, systems);
        write(kClassListFile, classes);
        write(kRankListFile, ranks);
    }
    std::vector<std::string> column(const std::string& sql, const Params& params = {}) {
        std::vector<std::string> out;
        Recordset rs(db(), sql, params, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) out.push_back(rs.field(0).toText());
        return out;
    }
    long count(const std::string& table) { return db().scalar("SELECT count(*) FROM " + table).toLong(); }
    // Row counts of every table the command writes.
    std::vector<long> counts() {
        return {count("Theme"), count("ThemeSystem"), count("ThemeClass"), count("ThemeRank"), count("RandomNames")};
    }
};

TEST_F(ThemeTest, ListsBecomeOneThemeWithShuffledNamesAndRanksInFileOrder) {
    // CRLF endings, blank lines, a last line without a break and a repeated rank.
    writeAll("Aldor\r\nBeryn\r\n\r\nCalix", "Lance\n   \nSabre\n", "Ensign\nCaptain\n\nCaptain\nAdmiral");
    dice::script({500, 100, 900,   // Aldor, Beryn, Calix
                  700, 300});      // Lance, Sabre
    long id = addTheme("Old Empire", dir);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(db().scalar("SELECT ThemeName FROM Theme WHERE ThemeID = ?", {id}).toText(), "Old Empire");
    EXPECT_EQ(column("SELECT SystemName FROM ThemeSystem WHERE ThemeID = ? ORDER BY rowid", {id}),
              (std::vector<std::string>{"Beryn", "Aldor", "Calix"}));
    EXPECT_EQ(column("SELECT ClassName FROM ThemeClass WHERE ThemeID = ? ORDER BY rowid", {id}),
              (std::vector<std::string>{"Sabre", "Lance"}));
    EXPECT_EQ(column("SELECT RankName || ':' || ThemeRankID FROM ThemeRank WHERE ThemeID = ? ORDER BY ThemeRankID", {id}),
              (std::vector<std::string>{"Ensign:1", "Captain:2", "Captain:3", "Admiral:4"}));
    // The scratch list keeps the class names of the last theme.
    EXPECT_EQ(column("SELECT Name FROM RandomNames ORDER BY Name"),
              (std::vector<std::string>{"Lance", "Sabre"}));

    // The same name again gives a second theme with its own names.
    long again = addTheme("Old Empire", dir);
    EXPECT_NE(again, id);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM ThemeSystem WHERE ThemeID = ?", {again}).toLong(), 3);
}

TEST_F(ThemeTest, EmptyListGivesNoNamesOfThatKind) {
    writeAll("", "Lance\n", "Ensign\n");
    long id = addTheme("Sparse", dir);
    ASSERT_GT(id, 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM ThemeSystem WHERE ThemeID = ?", {id}).toLong(), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM ThemeClass WHERE ThemeID = ?", {id}).toLong(), 1);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM ThemeRank WHERE ThemeID = ?", {id}).toLong(), 1);
}

TEST_F(ThemeTest, NamesAreMeasuredInCharactersAndEightBitTextIsConverted) {
    const std::string fifty(50, 'x');
    std::string accented;
    for (int i = 0; i < 50; ++i) accented += "\xC3\xA9";  // 50 characters, 100 bytes
    writeAll(fifty + "\n" + accented + "\n", "Caf\xE9\n", "Ensign\n");  // Class.txt in the 8-bit code page
    long id = addTheme("Edges", dir);
    ASSERT_GT(id, 0) << (dlg.shown.empty() ? "" : dlg.shown[0].text);
    EXPECT_EQ(db().scalar("SELECT ClassName FROM ThemeClass WHERE ThemeID = ?", {id}).toText(), "Caf\xC3\xA9");
}

TEST_F(ThemeTest, RefusedListsWriteNothingAndSayWhy) {
    db().execute("INSERT INTO RandomNames (Name, Random) VALUES ('left over', 5)");
    const std::string tooLong(51, 'y');
    struct Case {
        const char* what;
        std::string systems, classes, ranks;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"overlong class name", "Aldor\n", "Lance\n\n" + tooLong + "\n", "Ensign\n",
         "Line 3 of the theme list \"Class.txt\" is longer than 50 characters. Please shorten it. No theme has been added"},
        {"overlong last rank", "Aldor\n", "Lance\n", "Ensign\r\n" + tooLong, 
         "Line 2 of the theme list \"Rank.txt\" is longer than 50 characters. Please shorten it. No theme has been added"},
    };
    const auto before = counts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.clear();
        writeAll(c.systems, c.classes, c.ranks);
        EXPECT_EQ(addTheme("Broken", dir), 0);
        ASSERT_EQ(dlg.messages().size(), 1u);
        EXPECT_EQ(dlg.messages()[0], c.expected);
        EXPECT_EQ(counts(), before);
    }

    dlg.clear();
    std::filesystem::remove(dir / kRankListFile);
    EXPECT_EQ(addTheme("Broken", dir), 0);
    EXPECT_EQ(dlg.messages().at(0), "The theme list \"Rank.txt\" could not be opened in the folder " + dir.string() +
                                        ". No theme has been added");
    EXPECT_EQ(counts(), before);

    dlg.clear();
    writeAll("Aldor\n", "Lance\n", "Ensign\n");
    EXPECT_EQ(addTheme(tooLong, dir), 0);
    EXPECT_EQ(dlg.messages().at(0), "The theme name is longer than 50 characters. No theme has been added");
    EXPECT_EQ(counts(), before);
}

TEST_F(ThemeTest, CommandAsksForTheNameAndReadsTheWorkingFolder) {
    writeAll("Aldor\n", "Lance\n", "Ensign\n");
    const auto before = counts();
    dlg.inputs = {std::nullopt, std::string()};
    EXPECT_EQ(addThemeCommand(), 0);  // Cancel
    EXPECT_EQ(addThemeCommand(), 0);  // empty answer
    EXPECT_EQ(counts(), before);
    ASSERT_EQ(dlg.shown.size(), 2u);
    EXPECT_EQ(dlg.shown[0].text, "Select Name of Theme");
    EXPECT_EQ(dlg.shown[0].title, "");

    const auto oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    dlg.inputs = {std::string("Frontier")};
    long id = addThemeCommand();
    std::filesystem::current_path(oldCwd);
    ASSERT_GT(id, 0);
    EXPECT_EQ(db().scalar("SELECT RankName FROM ThemeRank WHERE ThemeID = ?", {id}).toText(), "Ensign");
}

}  // namespace
