#pragma once
// The referee's guide: the README's sections for a referee (its walk through the campaign, with
// the screenshots), picked by heading, so the guide and the README are one text.
#include <string>
#include <string_view>
#include <vector>

namespace vt::guide {

// The README's second-level sections a referee has no use for inside the program: how to build,
// install and test it.
const std::vector<std::string>& sectionsLeftOut();

// Lines between these two (each a line of its own) are the README's for developers alone: how the
// walk is tested and retaken. Markdown shows neither comment.
inline constexpr std::string_view kDevelopersBegin = "<!-- developers -->";
inline constexpr std::string_view kDevelopersEnd = "<!-- /developers -->";
// The tool as the README runs it from a build; the guide names it as installed ("vtdb").
inline constexpr std::string_view kBuiltTool = "build/tools/vtdb";

// The README without those sections and lines: its title and opening, then every other section,
// with the tool named as installed.
std::string guideMarkdown(std::string_view readme);

// The second-level headings of a Markdown text, in order (outside fenced and indented code).
std::vector<std::string> sectionHeadings(std::string_view markdown);

}  // namespace vt::guide
