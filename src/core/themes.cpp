#include "core/themes.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "core/action.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/text.h"
#include "row/Theme.h"

namespace vt {

namespace {

bool validUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 9;
        if (extra == 9 || i + extra >= s.size() + (extra == 0)) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Lists written by hand on Windows are usually in its 8-bit code page.
std::string fromWindows1252(const std::string& s) {
    static const unsigned high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string out;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        appendUtf8(out, c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c);
    }
    return out;
}

bool blank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

std::string quotedFile(const char* file) { return std::string("\"") + file + "\""; }

}  // namespace

ThemeList readThemeList(const std::filesystem::path& file) {
    ThemeList list;
    const std::string fileName = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        list.problem = "The theme list " + quotedFile(fileName.c_str()) + " could not be opened in the folder " +
                       file.parent_path().string() + ". No theme has been added";
        return list;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        list.problem = "The theme list " + quotedFile(fileName.c_str()) + " could not be read. No theme has been added";
        return list;
    }
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (!validUtf8(text)) text = fromWindows1252(text);

    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (blank(line)) continue;
        if (Utf8Length(line) > static_cast<size_t>(kMaxThemeNameLength)) {
            list.problem = "Line " + std::to_string(lineNo) + " of the theme list " + quotedFile(fileName.c_str()) +
                           " is longer than " + std::to_string(kMaxThemeNameLength) +
                           " characters. Please shorten it. No theme has been added";
            list.names.clear();
            return list;
        }
        list.names.push_back(line);
    }
    return list;
}

long addTheme(const std::string& themeName, const std::filesystem::path& folder) {
    return trap("mnuAddTheme_Click", [&]() -> long {
        if (Utf8Length(themeName) > static_cast<size_t>(kMaxThemeNameLength)) {
            dialogs().message("The theme name is longer than " + std::to_string(kMaxThemeNameLength) +
                              " characters. No theme has been added");
            return 0;
        }
        // Read and check all three lists first: a refused list must leave no theme behind.
        ThemeList systems = readThemeList(folder / kSystemListFile);
        ThemeList classes = readThemeList(folder / kClassListFile);
        ThemeList ranks = readThemeList(folder / kRankListFile);
        for (const ThemeList* l : {&systems, &classes, &ranks}) {
            if (l->problem) {
                dialogs().message(*l->problem);
                return 0;
            }
        }

        Database& db = dbVeltrane();
        Transaction tx(db);
        row::Theme theme;
        theme.ThemeName = themeName;
        rows::insertAll(db, theme);
        const ThemeId themeID = theme.ThemeID;

        // System and class names go in a random order: each gets a roll, then they are read back
        // by roll. RandomNames keeps the last list shuffled.
        auto shuffledInto = [&](const std::vector<std::string>& names, const char* table, const char* column) {
            db.execute("DELETE FROM RandomNames");
            for (const auto& name : names)
                db.execute("INSERT INTO RandomNames (Name, Random) VALUES (?, ?)", {name, RollDice(1000)});
            db.execute(std::string("INSERT INTO ") + table + " (ThemeID, " + column +
                           ") SELECT ?, Name FROM RandomNames ORDER BY Random, rowid",
                       {themeID});
        };
        shuffledInto(systems.names, "ThemeSystem", "SystemName");
        shuffledInto(classes.names, "ThemeClass", "ClassName");

        long rankNo = 0;
        for (const auto& name : ranks.names)
            db.execute("INSERT INTO ThemeRank (ThemeID, ThemeRankID, RankName) VALUES (?, ?, ?)",
                       {themeID, ++rankNo, name});
        tx.commit();
        reloadRules();  // the theme tables are rules the catalogue holds
        return themeID.value();
    });
}

std::optional<std::string> askThemeName() {
    auto answer = dialogs().inputText(kThemeNamePrompt);
    if (!answer || answer->empty()) return std::nullopt;
    return answer;
}

long addThemeCommand() {
    auto name = askThemeName();
    return name ? addTheme(*name, std::filesystem::current_path()) : 0;
}

}  // namespace vt
