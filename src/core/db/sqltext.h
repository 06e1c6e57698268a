#pragma once
// Small text helpers of the database layer: names compare without regard to case, as the
// database does, and names from code are quoted so odd spellings stay intact.
#include <string>
#include <string_view>

namespace vt {

bool iequals(std::string_view a, std::string_view b);
std::string toLower(std::string_view s);
std::string quoteIdent(std::string_view name);
// Whether `sql` changes the schema: its first keyword is CREATE, ALTER or DROP.
bool changesSchema(std::string_view sql);
// `sql` with its leading UPDATE or INSERT INTO given OR FAIL; empty when it is neither or already
// names its conflict handling (and for the text log's entries, whose trigger must keep IGNORE).
std::string withOrFail(std::string_view sql);

}  // namespace vt
