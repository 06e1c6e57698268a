#pragma once
// Small text helpers of the database layer: names compare without regard to case, as the
// database does, and names from code are quoted so odd spellings stay intact.
#include <string>
#include <string_view>

namespace vt {

bool iequals(std::string_view a, std::string_view b);
std::string toLower(std::string_view s);
std::string quoteIdent(std::string_view name);

}  // namespace vt
