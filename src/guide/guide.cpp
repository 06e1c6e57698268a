#include "guide/guide.h"

#include <algorithm>

namespace vt::guide {

namespace {

// The text of a "## " heading line, else empty.
std::string_view headingOf(std::string_view line) {
    if (line.substr(0, 3) != "## ") return {};
    line.remove_prefix(3);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// Calls `each(line, heading)` for every line; `heading` is the line's own when it opens a
// section. Lines of fenced code blocks never open one.
template <class F>
void eachLine(std::string_view text, F each) {
    bool fenced = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        text.remove_prefix(line.size());
        if (line.substr(0, 3) == "```") fenced = !fenced;
        each(line, fenced ? std::string_view() : headingOf(line.substr(0, line.find('\n'))));
    }
}

}  // namespace

const std::vector<std::string>& sectionsLeftOut() {
    static const std::vector<std::string> out = {"Install the program", "Start the program", "Run the tests", "For developers"};
    return out;
}

std::string guideMarkdown(std::string_view readme) {
    std::string out;
    bool keep = true;
    bool developers = false;
    const auto& left = sectionsLeftOut();
    eachLine(readme, [&](std::string_view line, std::string_view heading) {
        if (!heading.empty()) keep = std::find(left.begin(), left.end(), heading) == left.end();
        const std::string_view bare = line.substr(0, line.find_last_not_of("\r\n") + 1);
        if (bare == kDevelopersBegin) developers = true;
        const bool shown = keep && !developers;
        if (bare == kDevelopersEnd) developers = false;
        if (!shown) return;
        // The README's commands run the tool from a build; an installed referee has it on the path.
        std::string text(line);
        for (std::size_t at; (at = text.find(kBuiltTool)) != std::string::npos;) text.erase(at, kBuiltTool.rfind('/') + 1);
        out += text;
    });
    return out;
}

std::vector<std::string> sectionHeadings(std::string_view markdown) {
    std::vector<std::string> out;
    eachLine(markdown, [&](std::string_view, std::string_view heading) {
        if (!heading.empty()) out.emplace_back(heading);
    });
    return out;
}

}  // namespace vt::guide
