#pragma once
// TrueType faces cut down to the glyphs a PDF draws, so a short sheet carries little of its fonts.
#include <QtGlobal>

#include <cstdint>
#include <string>
#include <vector>

class QByteArray;
class QRawFont;

namespace vt::reports {

// A font table's big-endian fields; 0 past the table's end.
uint16_t fontU16(const QByteArray& b, qsizetype at);
int16_t fontS16(const QByteArray& b, qsizetype at);

// A face's file of the glyphs `glyphs` (by their number in the face; the first is the missing
// glyph, which every font must have), numbered in that order. The parts of composite glyphs
// follow, renumbered where they are used.
std::string subsetFont(const QRawFont& raw, std::vector<uint32_t> glyphs);

}  // namespace vt::reports
