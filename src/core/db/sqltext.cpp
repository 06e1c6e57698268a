#include "core/db/sqltext.h"

#include <cctype>
#include <map>
#include <vector>

namespace vt {

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string toLower(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::string quoteIdent(std::string_view name) {
    std::string r = "\"";
    for (char c : name) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

// Whether `sql` changes the schema: its first keyword is CREATE, ALTER or DROP.
bool changesSchema(std::string_view sql) {
    size_t i = 0;
    for (;;) {
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
        if (sql.compare(i, 2, "--") == 0) {
            i = sql.find('\n', i);
            if (i == std::string_view::npos) return false;
            continue;
        }
        break;
    }
    size_t j = i;
    while (j < sql.size() && std::isalpha(static_cast<unsigned char>(sql[j]))) ++j;
    std::string word = toLower(sql.substr(i, j - i));
    return word == "create" || word == "alter" || word == "drop";
}

// `sql` with its leading UPDATE or INSERT INTO given OR FAIL; empty when it is neither or already
// names its conflict handling. Entries of the text log stay as they are: an OR FAIL outside would
// turn their trigger's INSERT OR IGNORE into the batches into a failure once the batch is listed.
std::string withOrFail(std::string_view sql) {
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    auto wordAt = [&](size_t at, size_t& end) {
        end = at;
        while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end]))) ++end;
        return toLower(sql.substr(at, end - at));
    };
    size_t end = 0, next = 0;
    const std::string first = wordAt(i, end);
    if (first != "update" && first != "insert") return {};
    if (end >= sql.size() || !std::isspace(static_cast<unsigned char>(sql[end]))) return {};
    size_t j = end;
    while (j < sql.size() && std::isspace(static_cast<unsigned char>(sql[j]))) ++j;
    const std::string second = wordAt(j, next);
    if (first == "insert" && second != "into") return {};
    if (second == "or") return {};
    if (first == "insert") {
        size_t k = next;
        while (k < sql.size() && std::isspace(static_cast<unsigned char>(sql[k]))) ++k;
        size_t tableEnd = 0;
        std::string table = wordAt(k + (k < sql.size() && sql[k] == '"' ? 1 : 0), tableEnd);
        if (table == "textlogentry") return {};
    }
    return std::string(sql.substr(0, end)) + " OR FAIL" + std::string(sql.substr(end));
}

namespace {

struct Token {
    enum Kind { Word, Name, Param, Other } kind;
    std::string text;  // a word or name as written (a name unquoted), a punctuation mark
    int place = 0;     // a value's place
};

// The statement's words, names, values and marks; strings, numbers and comments are dropped.
std::vector<Token> tokens(std::string_view sql) {
    std::vector<Token> out;
    std::map<std::string, int, std::less<>> named;
    int places = 0;
    size_t i = 0;
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
    while (i < sql.size()) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            i = sql.find('\n', i);
            if (i == std::string_view::npos) break;
        } else if (sql.compare(i, 2, "/*") == 0) {
            i = sql.find("*/", i + 2);
            if (i == std::string_view::npos) break;
            i += 2;
        } else if (c == '\'') {
            for (++i; i < sql.size(); ++i)
                if (sql[i] == '\'') {
                    if (i + 1 < sql.size() && sql[i + 1] == '\'') ++i;
                    else break;
                }
            ++i;
        } else if (c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            std::string name;
            for (++i; i < sql.size(); ++i) {
                if (sql[i] == close) {
                    if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) ++i;
                    else break;
                }
                name += sql[i];
            }
            ++i;
            out.push_back({Token::Name, name});
        } else if (c == '?') {
            size_t j = i + 1;
            while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
            int place = j > i + 1 ? std::stoi(std::string(sql.substr(i + 1, j - i - 1))) : places + 1;
            if (place > places) places = place;
            out.push_back({Token::Param, "?", place});
            i = j;
        } else if ((c == ':' || c == '@' || c == '$') && i + 1 < sql.size() && isWord(sql[i + 1])) {
            size_t j = i + 1;
            while (j < sql.size() && isWord(sql[j])) ++j;
            const std::string key(sql.substr(i, j - i));
            auto it = named.find(key);
            if (it == named.end()) it = named.emplace(key, ++places).first;
            out.push_back({Token::Param, key, it->second});
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
            while (i < sql.size() && (isWord(sql[i]) || sql[i] == '.' ||
                                      ((sql[i] == '+' || sql[i] == '-') && (sql[i - 1] == 'e' || sql[i - 1] == 'E'))))
                ++i;
        } else if (isWord(c)) {
            size_t j = i;
            while (j < sql.size() && isWord(sql[j])) ++j;
            out.push_back({Token::Word, std::string(sql.substr(i, j - i))});
            i = j;
        } else {
            out.push_back({Token::Other, std::string(1, c)});
            ++i;
        }
    }
    return out;
}

bool isKeyword(const Token& t, std::string_view word) { return t.kind == Token::Word && iequals(t.text, word); }
bool isName(const Token& t) { return t.kind == Token::Name || t.kind == Token::Word; }
bool isMark(const Token& t, char mark) { return t.kind == Token::Other && t.text.size() == 1 && t.text[0] == mark; }

// The table named at `at` ("schema.table" gives the table), moving `at` past it.
std::string tableAt(const std::vector<Token>& t, size_t& at) {
    std::string table;
    while (at < t.size() && isName(t[at])) {
        table = t[at++].text;
        if (at < t.size() && isMark(t[at], '.')) ++at;
        else break;
    }
    return table;
}

}  // namespace

std::optional<BoundPlace> writtenPlace(std::string_view sql, int place) {
    const std::vector<Token> t = tokens(sql);
    size_t value = 0;
    while (value < t.size() && !(t[value].kind == Token::Param && t[value].place == place)) ++value;
    if (value == t.size() || t.empty()) return std::nullopt;
    size_t at = 0;
    if (isKeyword(t[0], "update")) {
        at = 1;
        if (at < t.size() && isKeyword(t[at], "or")) at += 2;
        BoundPlace p{tableAt(t, at), {}};
        while (at < t.size() && !isKeyword(t[at], "set")) ++at;
        if (at >= value) return std::nullopt;
        // The column of the assignment the value stands in, the SET list read at its own depth.
        int depth = 0;
        for (size_t k = at + 1; k < value; ++k) {
            if (isMark(t[k], '(')) ++depth;
            else if (isMark(t[k], ')')) --depth;
            else if (depth == 0 && (isKeyword(t[k], "where") || isKeyword(t[k], "from") || isKeyword(t[k], "returning")))
                return std::nullopt;
            else if (depth == 0 && isName(t[k]) && k + 1 < value && isMark(t[k + 1], '='))
                p.column = t[k].text;
        }
        return p;
    }
    if (isKeyword(t[0], "insert") || isKeyword(t[0], "replace")) {
        while (at < t.size() && !isKeyword(t[at], "into")) ++at;
        ++at;
        BoundPlace p{tableAt(t, at), {}};
        std::vector<std::string> columns;
        if (at < t.size() && isMark(t[at], '(')) {
            for (++at; at < t.size() && !isMark(t[at], ')'); ++at)
                if (isName(t[at])) columns.push_back(t[at].text);
            ++at;
        }
        if (at > value) return std::nullopt;
        // The value's place within its row: the commas before it at the row's own depth.
        int depth = 0, rowDepth = -1;
        size_t comma = 0;
        for (size_t k = at; k < value; ++k) {
            if (depth == 0 && (isKeyword(t[k], "on") || isKeyword(t[k], "returning") || isKeyword(t[k], "where"))) return std::nullopt;
            if (isMark(t[k], '(')) {
                ++depth;
                if (rowDepth < 0 || depth == rowDepth) comma = 0;
                if (rowDepth < 0 && k > at && isKeyword(t[k - 1], "values")) rowDepth = depth;
            } else if (isMark(t[k], ')')) {
                --depth;
            } else if (isKeyword(t[k], "select") && rowDepth < 0) {
                rowDepth = depth;
                comma = 0;
            } else if (isKeyword(t[k], "from") && depth == rowDepth) {
                return std::nullopt;  // a condition of the rows taken
            } else if (isMark(t[k], ',') && depth == rowDepth) {
                ++comma;
            }
        }
        if (comma < columns.size()) p.column = columns[comma];
        return p;
    }
    return std::nullopt;
}

bool worksValuesOut(std::string_view sql) {
    const std::vector<Token> t = tokens(sql);
    if (t.empty()) return false;
    size_t at = 0;
    const bool update = isKeyword(t[0], "update");
    if (update) {
        while (at < t.size() && !isKeyword(t[at], "set")) ++at;
    } else if (isKeyword(t[0], "insert") || isKeyword(t[0], "replace")) {
        while (at < t.size() && !isKeyword(t[at], "into")) ++at;
        ++at;
        tableAt(t, at);
        if (at < t.size() && isMark(t[at], '('))
            while (at < t.size() && !isMark(t[at], ')')) ++at;
    } else {
        return true;  // another kind of statement: not read here
    }
    int depth = 0;
    for (++at; at < t.size(); ++at) {
        const Token& k = t[at];
        if (depth == 0 && (isKeyword(k, "where") || isKeyword(k, "returning") || isKeyword(k, "on"))) return false;
        if (isMark(k, '(')) ++depth;
        else if (isMark(k, ')')) --depth;
        else if (k.kind == Token::Other && std::string_view("+-*/%|").find(k.text[0]) != std::string_view::npos) return true;
        else if (isKeyword(k, "select")) return true;
        else if (k.kind == Token::Word && !isKeyword(k, "values") && at + 1 < t.size() && isMark(t[at + 1], '(')) return true;
        else if (update && isName(k) && !(at + 1 < t.size() && isMark(t[at + 1], '=')) && !isKeyword(k, "null")) return true;
    }
    return false;
}

}  // namespace vt
