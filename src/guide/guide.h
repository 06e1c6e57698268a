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

// The README without those sections: its title and opening, then every other section whole.
std::string guideMarkdown(std::string_view readme);

// The second-level headings of a Markdown text, in order (outside fenced and indented code).
std::vector<std::string> sectionHeadings(std::string_view markdown);

}  // namespace vt::guide
