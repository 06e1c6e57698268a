#pragma once
// What the database library's integrity check found, in the system's words: the referee reads
// which page is damaged, not the library's own report of it.
#include <string>

namespace vt {

// "its page 151 is damaged" (several pages named, the first few), or, for a finding that names no
// page, "its tables and their indexes do not agree".
std::string integrityFindingInWords(const std::string& finding);

}  // namespace vt
