#include "support/pdftext.h"

#include <zlib.h>

#include <cctype>
#include <map>
#include <regex>
#include <string_view>

namespace vt::test {

namespace {

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)), out += char(0x80 | ((c >> 6) & 0x3F)),
            out += char(0x80 | (c & 0x3F));
    }
    return out;
}

// UTF-16 code units (big-endian bytes) as UTF-8.
std::string fromUtf16(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = (uint8_t(bytes[i]) << 8) | uint8_t(bytes[i + 1]);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = (uint8_t(bytes[i + 2]) << 8) | uint8_t(bytes[i + 3]);
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        out += utf8(c);
    }
    return out;
}

std::string hexBytes(std::string_view hex) {
    std::string digits;
    for (char c : hex)
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    if (digits.size() % 2) digits += '0';
    std::string out;
    for (std::size_t i = 0; i < digits.size(); i += 2) out += char(std::stoi(digits.substr(i, 2), nullptr, 16));
    return out;
}

class Reader {
public:
    explicit Reader(const QByteArray& file) : d_(file.constData(), static_cast<std::size_t>(file.size())) {}

    bool readXref() {
        const std::size_t at = d_.rfind("startxref");
        if (at == std::string::npos) return false;
        std::size_t pos = std::stoul(d_.substr(at + 9, 24));
        if (d_.compare(pos, 4, "xref") != 0) return false;
        pos += 4;
        for (;;) {
            while (pos < d_.size() && std::isspace(static_cast<unsigned char>(d_[pos]))) ++pos;
            if (d_.compare(pos, 7, "trailer") == 0) break;
            std::size_t end = 0;
            const int first = std::stoi(d_.substr(pos, 24), &end);
            pos += end;
            const int count = std::stoi(d_.substr(pos, 24), &end);
            pos += end;
            while (pos < d_.size() && d_[pos] != '\n' && d_[pos] != '\r') ++pos;
            while (pos < d_.size() && std::isspace(static_cast<unsigned char>(d_[pos]))) ++pos;
            for (int i = 0; i < count; ++i, pos += 20)
                if (d_[pos + 17] == 'n') offsets_[first + i] = std::stoul(d_.substr(pos, 10));
        }
        trailer_ = d_.substr(pos, 400);
        return true;
    }
    const std::string& trailer() const { return trailer_; }

    // The object's text up to its stream or its end.
    std::string body(int id) const {
        const auto it = offsets_.find(id);
        if (it == offsets_.end()) return {};
        const std::size_t from = d_.find("obj", it->second) + 3;
        const std::size_t end = std::min(d_.find("endobj", from), d_.find("stream", from));
        return d_.substr(from, end - from);
    }
    std::string stream(int id) const {
        const auto it = offsets_.find(id);
        if (it == offsets_.end()) return {};
        const std::string dict = body(id);
        std::size_t at = d_.find("stream", d_.find("obj", it->second)) + 6;
        if (d_[at] == '\r') ++at;
        if (d_[at] == '\n') ++at;
        std::smatch m;
        if (!std::regex_search(dict, m, std::regex(R"(/Length\s+(\d+)(\s+0\s+R)?)"))) return {};
        std::size_t length = std::stoul(m[1]);
        if (m[2].matched) length = std::stoul(body(static_cast<int>(length)));
        const std::string raw = d_.substr(at, length);
        if (dict.find("/FlateDecode") == std::string::npos) return raw;
        std::string out;
        z_stream z{};
        inflateInit(&z);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
        z.avail_in = static_cast<uInt>(raw.size());
        char buf[65536];
        int r = Z_OK;
        while (r == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            r = inflate(&z, Z_NO_FLUSH);
            out.append(buf, sizeof buf - z.avail_out);
        }
        inflateEnd(&z);
        return out;
    }

private:
    std::string d_;
    std::map<int, std::size_t> offsets_;
    std::string trailer_;
};

int ref(const std::string& text, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(key + R"(\s+(\d+)\s+0\s+R)"))) return -1;
    return std::stoi(m[1]);
}

// A font's codes (two bytes each) back to text, from its map's single codes and ranges.
std::map<unsigned, std::string> readMap(const std::string& cmap) {
    std::map<unsigned, std::string> out;
    const auto code = [](const std::string& hex) { return static_cast<unsigned>(std::stoul(hex, nullptr, 16)); };
    const std::regex chars(R"(beginbfchar([\s\S]*?)endbfchar)"), ranges(R"(beginbfrange([\s\S]*?)endbfrange)");
    const std::regex pair(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>)");
    for (auto it = std::sregex_iterator(cmap.begin(), cmap.end(), chars); it != std::sregex_iterator(); ++it) {
        const std::string block = (*it)[1];
        for (auto p = std::sregex_iterator(block.begin(), block.end(), pair); p != std::sregex_iterator(); ++p)
            out[code((*p)[1])] = fromUtf16(hexBytes((*p)[2].str()));
    }
    const std::regex range(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*(<[0-9A-Fa-f]+>|\[[^\]]*\]))");
    for (auto it = std::sregex_iterator(cmap.begin(), cmap.end(), ranges); it != std::sregex_iterator(); ++it) {
        const std::string block = (*it)[1];
        for (auto r = std::sregex_iterator(block.begin(), block.end(), range); r != std::sregex_iterator(); ++r) {
            const unsigned lo = code((*r)[1]), hi = code((*r)[2]);
            const std::string to = (*r)[3];
            if (to[0] == '<') {
                const std::string first = hexBytes(to);
                unsigned base = (uint8_t(first[first.size() - 2]) << 8) | uint8_t(first.back());
                for (unsigned c = lo; c <= hi; ++c) {
                    std::string bytes = first.substr(0, first.size() - 2);
                    const unsigned v = base + (c - lo);
                    bytes += char(v >> 8), bytes += char(v);
                    out[c] = fromUtf16(bytes);
                }
            } else {
                unsigned c = lo;
                const std::regex item(R"(<([0-9A-Fa-f]+)>)");
                for (auto e = std::sregex_iterator(to.begin(), to.end(), item); e != std::sregex_iterator() && c <= hi; ++e, ++c)
                    out[c] = fromUtf16(hexBytes((*e)[1].str()));
            }
        }
    }
    return out;
}

// A literal string's bytes, its escapes undone.
std::string literal(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        if (c >= '0' && c <= '7') {
            int v = 0, n = 0;
            while (n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7') v = v * 8 + (s[i++] - '0'), ++n;
            --i;
            out += char(v);
        } else {
            out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
        }
    }
    return out;
}

}  // namespace

std::optional<PdfText> pdfText(const QByteArray& file) {
    Reader pdf(file);
    if (!pdf.readXref()) return std::nullopt;
    PdfText out;
    const int info = ref(pdf.trailer(), "/Info"), root = ref(pdf.trailer(), "/Root");
    if (info > 0) {
        const std::string i = pdf.body(info);
        const auto field = [&i](const std::string& key) -> std::string {
            std::smatch m;
            if (std::regex_search(i, m, std::regex("/" + key + R"(\s*<([0-9A-Fa-f\s]*)>)"))) return fromUtf16(hexBytes(m[1].str()).substr(2));
            if (std::regex_search(i, m, std::regex("/" + key + R"(\s*\(((?:\\.|[^\\)])*)\))"))) return fromUtf16(literal(m[1].str()).substr(2));
            return {};
        };
        out.title = field("Title");
        out.producer = field("Producer");
    }
    if (root < 0) return std::nullopt;
    std::vector<int> pages;
    std::vector<int> walk{ref(pdf.body(root), "/Pages")};
    while (!walk.empty()) {
        const int node = walk.front();
        walk.erase(walk.begin());
        const std::string b = pdf.body(node);
        if (b.find("/Kids") == std::string::npos) {
            pages.push_back(node);
            continue;
        }
        const std::string kids = b.substr(b.find('[', b.find("/Kids")), b.find(']', b.find("/Kids")) - b.find('[', b.find("/Kids")));
        std::vector<int> found;
        const std::regex r(R"((\d+)\s+0\s+R)");
        for (auto it = std::sregex_iterator(kids.begin(), kids.end(), r); it != std::sregex_iterator(); ++it) found.push_back(std::stoi((*it)[1]));
        walk.insert(walk.begin(), found.begin(), found.end());
    }
    std::map<int, std::map<unsigned, std::string>> maps;  // by font object
    for (int page : pages) {
        const std::string p = pdf.body(page);
        const int resourcesRef = ref(p, "/Resources");
        const std::string resources = resourcesRef > 0 ? pdf.body(resourcesRef) : p;
        std::map<std::string, int> fonts;
        const std::size_t fontAt = resources.find("/Font");
        if (fontAt != std::string::npos) {
            const std::string dict = resources.substr(fontAt, resources.find(">>", fontAt) - fontAt);
            const std::regex r(R"(/(\w+)\s+(\d+)\s+0\s+R)");
            for (auto it = std::sregex_iterator(dict.begin(), dict.end(), r); it != std::sregex_iterator(); ++it)
                fonts[(*it)[1]] = std::stoi((*it)[2]);
        }
        const std::string content = pdf.stream(ref(p, "/Contents"));
        std::string text;
        const std::map<unsigned, std::string>* map = nullptr;
        std::string lastName;
        std::vector<std::string> strings;  // the strings since the last operator
        for (std::size_t i = 0; i < content.size();) {
            const char c = content[i];
            if (std::isspace(static_cast<unsigned char>(c)) || c == '[' || c == ']') {
                ++i;
            } else if (c == '<') {
                const std::size_t end = content.find('>', i);
                strings.push_back(hexBytes(std::string_view(content).substr(i + 1, end - i - 1)));
                i = end + 1;
            } else if (c == '(') {
                int depth = 0;
                std::size_t j = i;
                for (; j < content.size(); ++j) {
                    if (content[j] == '\\') ++j;
                    else if (content[j] == '(') ++depth;
                    else if (content[j] == ')' && --depth == 0) break;
                }
                strings.push_back(literal(std::string_view(content).substr(i + 1, j - i - 1)));
                i = j + 1;
            } else if (c == '/') {
                std::size_t j = i + 1;
                while (j < content.size() && !std::isspace(static_cast<unsigned char>(content[j])) && std::string("/[]<>()").find(content[j]) == std::string::npos) ++j;
                lastName = content.substr(i + 1, j - i - 1);
                i = j;
            } else {
                std::size_t j = i;
                while (j < content.size() && !std::isspace(static_cast<unsigned char>(content[j])) && std::string("/[]<>()").find(content[j]) == std::string::npos) ++j;
                const std::string word = content.substr(i, j - i);
                i = j;
                if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '.') continue;
                if (word == "Tf") {
                    const auto f = fonts.find(lastName);
                    map = nullptr;
                    if (f != fonts.end()) {
                        if (!maps.count(f->second)) maps[f->second] = readMap(pdf.stream(ref(pdf.body(f->second), "/ToUnicode")));
                        map = &maps[f->second];
                    }
                } else if ((word == "Tj" || word == "TJ") && map) {
                    for (const std::string& s : strings)
                        for (std::size_t k = 0; k + 1 < s.size(); k += 2) {
                            const auto t = map->find((uint8_t(s[k]) << 8) | uint8_t(s[k + 1]));
                            text += t == map->end() ? std::string("\xEF\xBF\xBD") : t->second;
                        }
                }
                strings.clear();
            }
        }
        out.pages.push_back(text);
    }
    return out;
}

}  // namespace vt::test
