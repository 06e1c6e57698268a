#pragma once
// Reading the program's own source for the rules its code keeps.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vt::test {

inline std::filesystem::path sourceRoot() { return VT_SOURCE_DIR; }

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The C++ sources and headers under `dir`, sorted.
inline std::vector<std::filesystem::path> codeFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The code with its comments blanked out, and the text of its string literals too when
// `blankStrings`; line breaks stay for line numbers.
inline std::string withoutComments(const std::string& code, bool blankStrings = false) {
    std::string out = code;
    enum { Code, Line, Block, Str, Chr } st = Code;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i], n = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (st) {
            case Code:
                if (c == '/' && n == '/') st = Line, out[i] = ' ';
                else if (c == '/' && n == '*') st = Block, out[i] = ' ';
                else if (c == '"') st = Str;
                else if (c == '\'') st = Chr;
                break;
            case Line:
                if (c == '\n') st = Code;
                else out[i] = ' ';
                break;
            case Block:
                if (c == '*' && n == '/') out[i] = out[i + 1] = ' ', ++i, st = Code;
                else if (c != '\n') out[i] = ' ';
                break;
            case Str:
                if (c == '"') st = Code;
                else if (blankStrings && c != '\n') out[i] = ' ';
                if (c == '\\') {
                    if (blankStrings) out[i + 1] = ' ';
                    ++i;
                }
                break;
            case Chr:
                if (c == '\\') ++i;
                else if (c == '\'') st = Code;
                break;
        }
    }
    return out;
}

inline int lineOf(const std::string& text, std::size_t pos) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

}  // namespace vt::test
