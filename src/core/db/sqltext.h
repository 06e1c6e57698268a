#pragma once
// Small text helpers of the database layer: names compare without regard to case, as the
// database does, and names from code are quoted so odd spellings stay intact.
#include <optional>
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

// Where the value bound at 1-based place `place` of `sql` is written: the table and, where the text
// says it plainly, the column ("EconomicTurns.Maintenance", or "EconomicTurns" alone). Nothing
// when the value is not written (a condition, a read, a deletion).
struct BoundPlace {
    std::string table;
    std::string column;
};
std::optional<BoundPlace> writtenPlace(std::string_view sql, int place);
// Whether an UPDATE's or INSERT's written values are worked out in the statement (an operator, a
// function or a query among them) rather than bound values and constants alone.
bool worksValuesOut(std::string_view sql);

}  // namespace vt
