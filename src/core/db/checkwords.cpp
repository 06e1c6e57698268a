#include "core/db/checkwords.h"

#include <regex>
#include <vector>

namespace vt {

std::string integrityFindingInWords(const std::string& finding) {
    static const std::regex page(R"(\bPage (\d+))");
    std::vector<std::string> pages;
    for (auto it = std::sregex_iterator(finding.begin(), finding.end(), page); it != std::sregex_iterator(); ++it) {
        const std::string n = (*it)[1];
        bool seen = false;
        for (const auto& p : pages) seen = seen || p == n;
        if (!seen) pages.push_back(n);
    }
    if (pages.empty()) return "its tables and their indexes do not agree";
    if (pages.size() == 1) return "its page " + pages.front() + " is damaged";
    std::string list;
    const size_t shown = pages.size() > 3 ? 3 : pages.size();
    for (size_t i = 0; i < shown; ++i) list += (i == 0 ? "" : i + 1 == shown && shown == pages.size() ? " and " : ", ") + pages[i];
    return "its pages " + list + (pages.size() > shown ? " and more" : "") + " are damaged";
}

}  // namespace vt
