#pragma once
// The two looks of the combat windows: the plain scheme (the desktop's colours) and the battle
// scheme (dark blue, yellow text, green bold buttons). Each window keeps its choice in the single
// App row; 1 is plain, any other value the battle scheme. A control is coloured by the first two
// letters of its name (case-sensitive); other controls keep their colours.
#include <cstdint>
#include <optional>
#include <string>

namespace vt::ordnance {

// Colours as red-green-blue numbers (blue * 65536 + green * 256 + red); kButtonFace is the
// desktop's own button colour.
inline constexpr uint32_t kButtonFace = 0x8000000F, kBlack = 0, kWhite = 0xFFFFFF, kGrey = 0x808080, kDarkBlue = 0x400000,
                          kYellow = 0xFFFF, kGreen = 0xC000;

enum class ControlKind { Box, Button, Input, Grid };  // frames, options, checks, labels / buttons / combos, texts, lists / grids

struct ControlColours {
    ControlKind kind = ControlKind::Box;
    uint32_t back = 0;
    std::optional<uint32_t> fore;  // buttons keep their text colour
    bool bold = false;             // buttons only
    // Grids only.
    uint32_t backBkg = 0, backFixed = 0, backSel = 0, foreFixed = 0;
    int gridLines = 0, gridLinesFixed = 0, borderStyle = 0;
};

inline bool plainScheme(int32_t value) { return value == 1; }
// The window's own background.
uint32_t windowBackColour(int32_t value);
// The colours a control of that name takes, nullopt for a name no prefix reaches.
std::optional<ControlColours> controlColours(const std::string& name, int32_t value);

// The three windows and their App columns.
enum class SchemeOf { Battle, WeaponResolver, ModifyTG };
int32_t readScheme(SchemeOf which);
// The toggle: 1 when it was 0, 0 otherwise, stored and returned. One action.
int32_t toggleScheme(SchemeOf which, int32_t current);

}  // namespace vt::ordnance
