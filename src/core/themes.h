#pragma once
// Naming themes: a theme is a named set of star-system, ship-class and rank names, added from
// three plain-text lists ("System.txt", "Class.txt", "Rank.txt", one name a line).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vt {

// Longest theme name or list name the command accepts, in characters. Longer names would be cut
// in every list and grid that shows them.
constexpr int kMaxThemeNameLength = 50;

inline const char* kThemeNamePrompt = "Select Name of Theme";
inline const char* kSystemListFile = "System.txt";
inline const char* kClassListFile = "Class.txt";
inline const char* kRankListFile = "Rank.txt";

// One list file read whole: its names in file order (blank lines left out), or the message
// saying why it cannot be used.
struct ThemeList {
    std::vector<std::string> names;
    std::optional<std::string> problem;
};

// Reads a list file. Lines may end in LF or CRLF; a last line without a break counts. Text that
// is not UTF-8 is taken as the Windows 8-bit code page and converted.
ThemeList readThemeList(const std::filesystem::path& file);

// Adds a theme named `themeName` from the three lists in `folder`. Every list is read and
// checked before anything is written, so a refusal (missing list, overlong name) shows its
// message and leaves the database untouched. System and class names are stored in a random
// order (rolls of 1-1000 through RandomNames), rank names in file order. Returns the new
// ThemeID, or 0 when refused.
long addTheme(const std::string& themeName, const std::filesystem::path& folder);

// Asks for the theme's name ("Select Name of Theme", no title); nullopt for Cancel or an empty
// answer.
std::optional<std::string> askThemeName();

// The "Add Theme" command: asks for the name ("Select Name of Theme"); an empty answer or Cancel
// ends it with nothing changed. Reads the lists from the working folder. Returns the new
// ThemeID, or 0.
long addThemeCommand();


}  // namespace vt
