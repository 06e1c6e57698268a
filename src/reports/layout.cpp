#include "reports/layout.h"

#include <algorithm>
#include <cctype>

#include "core/db/sqltext.h"
#include "core/embedded.h"
#include "core/numbers.h"
#include "core/text.h"

namespace vt::reports {

namespace {

std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(Trim(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start)));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return out;
}

bool isIdentifier(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

[[noreturn]] void fail(const std::string& name, int line, const std::string& what) {
    throw LayoutError{kLayoutInvalid, "Layout " + name + ", line " + std::to_string(line) + ": " + what};
}

}  // namespace

std::vector<TextPart> parseText(std::string_view text) {
    std::vector<TextPart> parts;
    std::string lit;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            size_t close = text.find('}', i);
            if (close == std::string_view::npos) throw LayoutError{kLayoutInvalid, "unclosed { in \"" + std::string(text) + "\""};
            std::string_view inner = text.substr(i + 1, close - i - 1);
            size_t bar = inner.find('|');
            std::string col = Trim(inner.substr(0, bar));
            if (!isIdentifier(col)) throw LayoutError{kLayoutInvalid, "bad column name {" + std::string(inner) + "}"};
            if (!lit.empty()) parts.push_back({false, lit, {}});
            lit.clear();
            parts.push_back({true, col, bar == std::string_view::npos ? std::string() : std::string(inner.substr(bar + 1))});
            i = close;
        } else {
            lit += text[i];
        }
    }
    if (!lit.empty()) parts.push_back({false, lit, {}});
    return parts;
}

std::vector<std::string> Layout::columnsUsed() const {
    std::vector<std::string> cols;
    auto add = [&](const std::string& c) {
        for (const auto& have : cols)
            if (iequals(have, c)) return;
        cols.push_back(c);
    };
    auto addText = [&](const std::string& t) {
        for (const auto& p : parseText(t))
            if (p.isColumn) add(p.text);
    };
    for (const auto& t : title) addText(t);
    for (const auto& k : sort) add(k.column);
    for (const auto& g : group) add(g);
    for (const auto& t : groupHeading) addText(t);
    for (const auto& c : columns) addText(c.text);
    for (const auto& f : fields) addText(f.text);
    addText(empty);
    return cols;
}

Layout parseLayout(std::string_view text, const std::string& name) {
    Layout l;
    l.name = name;
    bool styleSet = false;
    int lineNo = 0;
    for (const std::string& raw : split(text, '\n')) {
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        size_t colon = line.find(':');
        if (colon == std::string::npos) fail(name, lineNo, "expected \"key: value\"");
        const std::string key = toLower(Trim(std::string_view(line).substr(0, colon)));
        const std::string value = Trim(std::string_view(line).substr(colon + 1));
        try {
            if (key == "table") {
                if (!isIdentifier(value)) fail(name, lineNo, "bad table name");
                l.table = value;
            } else if (key == "title") {
                parseText(value);
                l.title.push_back(value);
            } else if (key == "page") {
                if (iequals(value, "landscape")) l.landscape = true;
                else if (iequals(value, "portrait")) l.landscape = false;
                else fail(name, lineNo, "page is portrait or landscape");
            } else if (key == "sort") {
                for (const std::string& item : split(value, ',')) {
                    auto words = split(item, ' ');
                    words.erase(std::remove(words.begin(), words.end(), std::string()), words.end());
                    if (words.empty() || words.size() > 2 || !isIdentifier(words[0]) ||
                        (words.size() == 2 && !iequals(words[1], "desc") && !iequals(words[1], "asc")))
                        fail(name, lineNo, "sort keys are \"Column [desc]\"");
                    l.sort.push_back({words[0], words.size() == 2 && iequals(words[1], "desc")});
                }
            } else if (key == "group") {
                for (const std::string& item : split(value, ',')) {
                    if (!isIdentifier(item)) fail(name, lineNo, "bad group column");
                    l.group.push_back(item);
                }
            } else if (key == "group-heading") {
                parseText(value);
                l.groupHeading.push_back(value);
            } else if (key == "style") {
                if (iequals(value, "table")) l.style = LayoutStyle::Table;
                else if (iequals(value, "record")) l.style = LayoutStyle::Record;
                else fail(name, lineNo, "style is table or record");
                styleSet = true;
            } else if (key == "column") {
                auto parts = split(value, '|');
                if (parts.size() < 3 || parts.size() > 4) fail(name, lineNo, "column is \"Heading | text | width [| right]\"");
                double w = 0;
                if (!parseNumber(parts[2], w) || w <= 0 || w > 100) fail(name, lineNo, "column width is a percentage");
                if (parts.size() == 4 && !iequals(parts[3], "right")) fail(name, lineNo, "column alignment is right");
                parseText(parts[1]);
                l.columns.push_back({parts[0], parts[1], static_cast<int>(w), parts.size() == 4});
            } else if (key == "field") {
                LayoutField f;
                std::string rest = value;
                size_t sp = value.find(' ');
                std::string first = toLower(value.substr(0, sp));
                if (first == "bold" || first == "italic" || first == "mono") {
                    f.style = first == "bold" ? FieldStyle::Bold : first == "italic" ? FieldStyle::Italic : FieldStyle::Mono;
                    rest = sp == std::string::npos ? std::string() : Trim(std::string_view(value).substr(sp + 1));
                }
                parseText(rest);
                f.text = rest;
                l.fields.push_back(f);
            } else if (key == "empty") {
                parseText(value);
                l.empty = value;
            } else {
                fail(name, lineNo, "unknown key \"" + key + "\"");
            }
        } catch (LayoutError& e) {
            if (e.message.rfind("Layout ", 0) != 0) e.message = "Layout " + name + ", line " + std::to_string(lineNo) + ": " + e.message;
            throw;
        }
    }
    if (l.table.empty()) throw LayoutError{kLayoutInvalid, "Layout " + name + " names no table"};
    if (!styleSet && l.columns.empty() && !l.fields.empty()) l.style = LayoutStyle::Record;
    if (l.style == LayoutStyle::Table && l.columns.empty()) throw LayoutError{kLayoutInvalid, "Layout " + name + " has no columns"};
    if (l.style == LayoutStyle::Record && l.fields.empty()) throw LayoutError{kLayoutInvalid, "Layout " + name + " has no fields"};
    return l;
}

namespace {
constexpr std::string_view kFolder = "reports/";
}

std::optional<std::string> installedLayout(std::string_view name) {
    if (name.empty() || name.find_first_of("/\\:") != std::string_view::npos) return std::nullopt;
    for (const auto& f : embedded::files(kFolder))
        if (iequals(std::string_view(f.path).substr(kFolder.size()), name)) return std::string(f.content);
    return std::nullopt;
}

std::vector<std::string> installedLayouts() {
    std::vector<std::string> out;
    for (const auto& f : embedded::files(kFolder)) out.push_back(f.path.substr(kFolder.size()));
    return out;
}

}  // namespace vt::reports
