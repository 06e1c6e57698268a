#include "core/db/sqltext.h"

#include <cctype>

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

}  // namespace vt
