#include "reports/fontsubset.h"

#include <QByteArray>
#include <QRawFont>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vt::reports {

uint16_t fontU16(const QByteArray& b, qsizetype at) {
    return at + 2 <= b.size() ? static_cast<uint16_t>((uint8_t(b[at]) << 8) | uint8_t(b[at + 1])) : 0;
}
int16_t fontS16(const QByteArray& b, qsizetype at) { return static_cast<int16_t>(fontU16(b, at)); }

namespace {

uint32_t u32(const QByteArray& b, qsizetype at) { return (uint32_t(fontU16(b, at)) << 16) | fontU16(b, at + 2); }
void put16(std::string& s, std::size_t at, uint16_t v) {
    s[at] = char(v >> 8);
    s[at + 1] = char(v);
}
void add16(std::string& s, uint16_t v) { s += char(v >> 8), s += char(v); }
void add32(std::string& s, uint32_t v) { add16(s, uint16_t(v >> 16)), add16(s, uint16_t(v)); }
uint32_t checksum(const std::string& t) {
    uint32_t sum = 0;
    for (std::size_t i = 0; i < t.size(); i += 4) {
        uint32_t w = 0;
        for (std::size_t k = 0; k < 4; ++k) w = (w << 8) | (i + k < t.size() ? uint8_t(t[i + k]) : 0u);
        sum += w;
    }
    return sum;
}

// The glyph's outline bytes, by the font's glyph locations.
struct GlyphTable {
    QByteArray glyf, loca;
    bool longOffsets = false;
    int count = 0;
    std::pair<uint32_t, uint32_t> range(uint32_t g) const {
        if (g >= static_cast<uint32_t>(count)) return {0, 0};
        const auto at = [&](uint32_t i) -> uint32_t { return longOffsets ? u32(loca, qsizetype(i) * 4) : uint32_t(fontU16(loca, qsizetype(i) * 2)) * 2; };
        uint32_t from = at(g), to = at(g + 1);
        if (to < from || to > static_cast<uint32_t>(glyf.size())) return {0, 0};
        return {from, to};
    }
};

}  // namespace

std::string subsetFont(const QRawFont& raw, std::vector<uint32_t> glyphs) {
    GlyphTable t;
    t.glyf = raw.fontTable("glyf");
    t.loca = raw.fontTable("loca");
    const QByteArray head = raw.fontTable("head"), maxp = raw.fontTable("maxp"), hhea = raw.fontTable("hhea"),
                     hmtx = raw.fontTable("hmtx");
    t.longOffsets = fontS16(head, 50) == 1;
    t.count = fontU16(maxp, 4);
    std::vector<int32_t> number(static_cast<std::size_t>(t.count), -1);
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i] < number.size()) number[glyphs[i]] = static_cast<int32_t>(i);
    std::string glyf, loca;
    // Composite glyphs are drawn from others: ARG_1_AND_2_ARE_WORDS, WE_HAVE_A_SCALE,
    // MORE_COMPONENTS, WE_HAVE_AN_X_AND_Y_SCALE, WE_HAVE_A_TWO_BY_TWO.
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        add32(loca, static_cast<uint32_t>(glyf.size()));
        const auto [from, to] = t.range(glyphs[i]);
        std::string data(t.glyf.constData() + from, to - from);
        if (data.size() >= 10 && fontS16(t.glyf, from) < 0) {
            std::size_t at = 10;
            while (at + 4 <= data.size()) {
                const uint16_t flags = fontU16(t.glyf, from + qsizetype(at)), part = fontU16(t.glyf, from + qsizetype(at) + 2);
                if (part < number.size() && number[part] < 0) {
                    number[part] = static_cast<int32_t>(glyphs.size());
                    glyphs.push_back(part);
                }
                put16(data, at + 2, part < number.size() ? static_cast<uint16_t>(number[part]) : 0);
                at += 4 + ((flags & 0x0001) ? 4 : 2);
                if (flags & 0x0008) at += 2;
                else if (flags & 0x0040) at += 4;
                else if (flags & 0x0080) at += 8;
                if (!(flags & 0x0020)) break;
            }
        }
        glyf += data;
        while (glyf.size() % 4) glyf += '\0';
    }
    add32(loca, static_cast<uint32_t>(glyf.size()));
    // Each glyph's advance and left side bearing, in the new order.
    const uint16_t metrics = std::max<uint16_t>(1, fontU16(hhea, 34));
    std::string hmtxOut;
    for (uint32_t g : glyphs) {
        const uint32_t last = std::min<uint32_t>(g, metrics - 1u);
        add16(hmtxOut, fontU16(hmtx, qsizetype(last) * 4));
        add16(hmtxOut, g < metrics ? fontU16(hmtx, qsizetype(g) * 4 + 2) : fontU16(hmtx, qsizetype(metrics) * 4 + qsizetype(g - metrics) * 2));
    }
    std::string hheaOut(hhea.constData(), static_cast<std::size_t>(hhea.size())), maxpOut(maxp.constData(), static_cast<std::size_t>(maxp.size()));
    if (hheaOut.size() >= 36) put16(hheaOut, 34, static_cast<uint16_t>(glyphs.size()));
    if (maxpOut.size() >= 6) put16(maxpOut, 4, static_cast<uint16_t>(glyphs.size()));
    std::string headOut(head.constData(), static_cast<std::size_t>(head.size()));
    if (headOut.size() >= 54) {
        put16(headOut, 8, 0), put16(headOut, 10, 0);  // checkSumAdjustment, set below
        put16(headOut, 50, 1);                        // long glyph locations
    }
    // An empty character map and names, and a plain post table: the PDF maps the codes itself.
    std::string cmap;
    add16(cmap, 0), add16(cmap, 1), add16(cmap, 3), add16(cmap, 1), add32(cmap, 12);
    add16(cmap, 4), add16(cmap, 24), add16(cmap, 0), add16(cmap, 2), add16(cmap, 2), add16(cmap, 0), add16(cmap, 0);
    add16(cmap, 0xFFFF), add16(cmap, 0), add16(cmap, 0xFFFF), add16(cmap, 1), add16(cmap, 0);
    std::string name;
    add16(name, 0), add16(name, 0), add16(name, 6);
    std::string post;
    add32(post, 0x00030000), add32(post, 0), add16(post, 0), add16(post, 0);
    for (int i = 0; i < 5; ++i) add32(post, 0);
    std::map<std::string, std::string> tables;
    tables["glyf"] = std::move(glyf);
    tables["loca"] = std::move(loca);
    tables["head"] = std::move(headOut);
    tables["cmap"] = std::move(cmap);
    tables["name"] = std::move(name);
    tables["post"] = std::move(post);
    tables["hhea"] = std::move(hheaOut);
    tables["hmtx"] = std::move(hmtxOut);
    tables["maxp"] = std::move(maxpOut);
    for (const char* copied : {"cvt ", "fpgm", "prep", "OS/2"}) {
        const QByteArray b = raw.fontTable(copied);
        if (!b.isEmpty()) tables[copied] = std::string(b.constData(), static_cast<std::size_t>(b.size()));
    }
    const uint16_t n = static_cast<uint16_t>(tables.size());
    uint16_t power = 1, log2 = 0;
    while (power * 2 <= n) power *= 2, ++log2;
    std::string out;
    add32(out, 0x00010000), add16(out, n), add16(out, uint16_t(power * 16)), add16(out, log2), add16(out, uint16_t(n * 16 - power * 16));
    std::size_t offset = 12 + 16u * n;
    std::string body;
    for (auto& [tag, data] : tables) {
        out += tag;
        add32(out, checksum(data));
        add32(out, static_cast<uint32_t>(offset + body.size()));
        add32(out, static_cast<uint32_t>(data.size()));
        body += data;
        while (body.size() % 4) body += '\0';
    }
    std::size_t headAt = 0;
    for (auto& [tag, data] : tables) {
        if (tag == "head") break;
        headAt += (data.size() + 3) / 4 * 4;
    }
    out += body;
    if (tables["head"].size() >= 12) {
        const uint32_t adjust = 0xB1B0AFBAu - checksum(out);
        const std::size_t at = offset + headAt + 8;
        put16(out, at, uint16_t(adjust >> 16));
        put16(out, at + 2, uint16_t(adjust));
    }
    return out;
}

}  // namespace vt::reports
