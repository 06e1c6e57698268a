// Writes one C++ row type per table of the schema, read from the schema itself: the SQL files are
// run into an empty in-memory database and each table's columns (name, declared type, NOT NULL,
// default, key) are read back from it, so the row types can never disagree with the tables.
//
//   rowgen OUTDIR game-schema.sql... --report report.sql... --rules RULESDIR
//
// Writes OUTDIR/row/ids.h (the strong id types), OUTDIR/row/<Table>.h (report tables under
// OUTDIR/row/report/) and OUTDIR/row/rules.h, the list of the rules tables (those with a
// RULESDIR/<Table>.csv) for the rules catalogue. A file whose text is unchanged is not written again, so a change to one
// table rebuilds only the code that uses it.
#include <charconv>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Column {
    std::string name, member, declType, def;
    bool notNull = false, hasDefault = false;
    int pk = 0;
};

struct Table {
    std::string name;
    std::vector<Column> columns;
    bool report = false;
    std::string autoKey;  // the INTEGER PRIMARY KEY column, when the key is one such column
};

[[noreturn]] void fail(const std::string& what) {
    std::cerr << "rowgen: " << what << "\n";
    std::exit(1);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeIfChanged(const fs::path& path, const std::string& text) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream s;
            s << in.rdbuf();
            if (s.str() == text) return;
        }
    }
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) fail("cannot write " + path.string());
}

std::vector<Table> readTables(sqlite3* db, bool report) {
    std::vector<Table> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
                       -1, &st, nullptr);
    std::vector<std::string> names;
    while (sqlite3_step(st) == SQLITE_ROW) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const auto& name : names) {
        Table t;
        t.name = name;
        t.report = report;
        std::string sql = "PRAGMA table_info(\"" + name + "\")";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            Column c;
            c.name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            auto type = sqlite3_column_text(st, 2);
            c.declType = type ? reinterpret_cast<const char*>(type) : "";
            std::transform(c.declType.begin(), c.declType.end(), c.declType.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
            c.notNull = sqlite3_column_int(st, 3) != 0;
            c.hasDefault = sqlite3_column_type(st, 4) != SQLITE_NULL;
            if (c.hasDefault) c.def = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
            c.pk = sqlite3_column_int(st, 5);
            t.columns.push_back(c);
        }
        sqlite3_finalize(st);
        int keys = 0;
        for (const auto& c : t.columns) keys += c.pk > 0;
        for (const auto& c : t.columns)
            if (keys == 1 && c.pk == 1 && c.declType == "INTEGER") t.autoKey = c.name;
        out.push_back(std::move(t));
    }
    return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const std::set<std::string> kKeywords = {
    "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "const",
    "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "export", "extern", "false",
    "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "not",
    "operator", "or", "private", "protected", "public", "register", "return", "short", "signed", "sizeof",
    "static", "struct", "switch", "template", "this", "throw", "true", "try", "typedef", "typename", "union",
    "unsigned", "using", "virtual", "void", "volatile", "while", "xor"};

std::string memberName(const std::string& column, const std::string& table) {
    std::string m;
    for (char ch : column) m += (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_') ? ch : '_';
    if (m.empty() || std::isdigit(static_cast<unsigned char>(m[0]))) m = "_" + m;
    if (m == table || kKeywords.count(m) || m == "kTable" || m == "columns") m += "_";
    return m;
}

std::string cppString(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

// The C++ initialiser of a column's schema default, or "" when the member's own zero serves.
std::string initialiser(const Column& c, const std::string& cppType) {
    if (!c.hasDefault) return "";
    std::string d = c.def;
    if (d.size() >= 2 && d.front() == '\'' && d.back() == '\'') {
        std::string text;
        for (size_t i = 1; i + 1 < d.size(); ++i) {
            text += d[i];
            if (d[i] == '\'' && d[i + 1] == '\'') ++i;
        }
        if (cppType != "std::string") return "";
        return text.empty() ? "" : cppString(text);
    }
    // from_chars reads the schema's '.' whatever the locale.
    double v = 0;
    const auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), v);
    if (ec != std::errc() || end != d.data() + d.size()) {
        if (d == "TRUE") v = 1;
        else if (d == "FALSE") v = 0;
        else return "";  // an expression: the database fills it in
    }
    if (v == 0) return "";
    if (cppType == "bool") return "true";
    if (cppType == "double") return d;
    if (cppType == "std::string") return cppString(d);
    return std::to_string(static_cast<long long>(v));  // a whole number or an id
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) fail("usage: rowgen OUTDIR schema.sql... [--report report.sql...]");
    fs::path outDir = argv[1];
    std::vector<std::string> gameFiles, reportFiles;
    fs::path rulesDir;
    bool report = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--report") report = true;
        else if (a == "--rules" && i + 1 < argc) rulesDir = argv[++i];
        else (report ? reportFiles : gameFiles).push_back(a);
    }
    std::sort(gameFiles.begin(), gameFiles.end());

    auto load = [](const std::vector<std::string>& files, bool isReport) {
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        for (const auto& f : files) {
            char* err = nullptr;
            if (sqlite3_exec(db, readFile(f).c_str(), nullptr, nullptr, &err) != SQLITE_OK)
                fail(f + ": " + (err ? err : "error"));
        }
        auto tables = readTables(db, isReport);
        sqlite3_close(db);
        return tables;
    };
    std::vector<Table> tables = load(gameFiles, false);
    for (auto& t : load(reportFiles, true)) tables.push_back(std::move(t));

    // Strong id types: a key column <X>ID of table <X>, or a key name only one table has.
    std::map<std::string, std::vector<std::string>> keyOwners;  // key column -> tables
    for (const auto& t : tables)
        if (!t.report && !t.autoKey.empty()) keyOwners[t.autoKey].push_back(t.name);
    std::map<std::string, std::string> idTypes;  // key column -> type name
    for (const auto& [key, owners] : keyOwners) {
        if (!endsWith(key, "ID") || key.size() < 3) continue;
        std::string stem = key.substr(0, key.size() - 2);
        bool own = std::find(owners.begin(), owners.end(), stem) != owners.end();
        if (own || owners.size() == 1) idTypes[key] = stem + "Id";
    }
    // Short names the schema uses for a key of another name: a class's design is its DesignID,
    // a class is named ClassID in the tables that hang on it (and RefitClassID, OldClassID...).
    std::map<std::string, std::string> refTypes = idTypes;
    for (const auto& [name, key] : {std::pair<std::string, std::string>{"DesignID", "ShipDesignID"}, {"ClassID", "ShipClassID"}})
        if (auto it = idTypes.find(key); it != idTypes.end()) refTypes[name] = it->second;
    // The id type of an integer column: its own key name, or the longest key name it ends with
    // at a word boundary (HigherFleetID holds a FleetID).
    auto idTypeOf = [&](const Column& c) -> std::string {
        if (c.declType != "INTEGER") return "";
        std::string best;
        size_t bestLen = 0;
        for (const auto& [key, type] : refTypes) {
            if (!endsWith(c.name, key) || key.size() <= bestLen) continue;
            // Key names start with a capital, so a longer name ends with one at a word boundary.
            if (c.name.size() > key.size() && !std::isupper(static_cast<unsigned char>(key[0]))) continue;
            best = type;
            bestLen = key.size();
        }
        return best;
    };

    std::ostringstream ids;
    ids << "// Generated by rowgen from the schema: do not edit.\n#pragma once\n#include \"core/db/id.h\"\n\n"
           "namespace vt {\n";
    for (const auto& [key, type] : idTypes) ids << "using " << type << " = Id<struct " << type << "Tag>;\n";
    ids << "}  // namespace vt\n";
    writeIfChanged(outDir / "row" / "ids.h", ids.str());

    for (const auto& t : tables) {
        std::ostringstream h;
        std::string ns = t.report ? "vt::row::report" : "vt::row";
        h << "// Generated by rowgen from the schema: do not edit.\n#pragma once\n#include \"core/db/row.h\"\n";
        if (!t.report) h << "#include \"row/ids.h\"\n";
        h << "\nnamespace " << ns << " {\n\n";
        std::string type = memberName(t.name, "");
        h << "struct " << type << " {\n";
        h << "    static constexpr const char* kTable = " << cppString(t.name) << ";\n";
        std::vector<std::pair<std::string, std::string>> members;  // member, flags
        std::string firstKey;
        for (auto c : t.columns) {
            c.member = memberName(c.name, type);
            std::string cppType;
            std::string idType = t.report ? "" : idTypeOf(c);
            if (!idType.empty()) cppType = idType;
            else if (c.declType == "INTEGER") cppType = "int32_t";
            else if (c.declType == "REAL") cppType = "double";
            else if (c.declType == "BOOLEAN") cppType = "bool";
            else cppType = "std::string";
            std::string init = initialiser(c, cppType);
            h << "    " << cppType << " " << c.member << "{" << init << "};\n";
            std::string flags = "0";
            if (c.pk) flags = c.name == t.autoKey ? "col::Key | col::AutoKey" : "col::Key";
            members.emplace_back(c.name + "\", &" + type + "::" + c.member, flags);
            if (c.pk == 1) firstKey = c.member;
        }
        int keyCount = 0;
        for (const auto& c : t.columns) keyCount += c.pk > 0;
        // The key member of a one-column key, for lookups by key.
        if (keyCount == 1) h << "\n    static constexpr auto kKey = &" << type << "::" << firstKey << ";\n";
        h << "\n    template <class V>\n    static void columns(V&& v) {\n";
        for (const auto& [m, flags] : members) h << "        v(\"" << m << ", " << flags << ");\n";
        h << "    }\n};\n\n}  // namespace " << ns << "\n";
        writeIfChanged(outDir / "row" / (t.report ? "report/" : "") / (type + ".h"), h.str());
    }
    std::ostringstream rules;
    rules << "// Generated by rowgen from the schema and the rules data: do not edit.\n#pragma once\n";
    std::vector<std::string> rulesTables;
    for (const auto& t : tables)
        if (!t.report && !rulesDir.empty() && fs::exists(rulesDir / (t.name + ".csv"))) rulesTables.push_back(t.name);
    for (const auto& name : rulesTables) rules << "#include \"row/" << memberName(name, "") << ".h\"\n";
    rules << "\n#define VT_RULES_TABLES(X)";
    for (const auto& name : rulesTables) rules << " \\\n    X(" << memberName(name, "") << ")";
    rules << "\n";
    writeIfChanged(outDir / "row" / "rules.h", rules.str());
    return 0;
}
