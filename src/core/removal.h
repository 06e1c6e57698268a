#pragma once
// Removing a record together with everything that names it, and finding rows that name a record
// that is gone.
//
// The references come from the game schema itself: a column whose name ends in "ID" names the
// table whose integer key has that name (`ShipID` -> `Ship`), or the one table keyed by it. A
// short list in removal.cpp names the owners the column names do not tell (`FlagshipID` ->
// `Ship`), the optional references that are set to 0 instead of taking the row with them, the
// references that block a removal, and the id columns that name no record. References to the
// shared rules tables always block: a rules row the game still uses cannot go.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/variant.h"

namespace vt {

class Database;

namespace removal {

enum class OnRemove {
    Remove,  // the naming row goes with the record
    Clear,   // the naming column is set to 0 (an optional reference)
    Block,   // the record cannot go while the row names it
};

struct Reference {
    std::string table;   // the naming table
    std::string column;  // its column holding the owner's key
    std::string owner;   // the table named
    OnRemove action = OnRemove::Remove;
    std::string reason;  // for a block: why, e.g. "there are related Shipyard Tasks"
    bool checked = true; // false: the column may also hold a code that is no record (native peoples)
};

// Every reference of the game schema of `db`.
std::vector<Reference> references(Database& db);
// The references naming records of `owner`: what goes, is cleared or blocks with such a record.
std::vector<Reference> referencesTo(Database& db, std::string_view owner);
// The id columns of the schema whose owner is not known: none in a sound schema.
std::vector<std::string> unresolvedColumns(Database& db);

// What removing the records would do, without doing it.
struct Plan {
    std::map<std::string, int64_t> rows;  // rows that go, by table, the records themselves included
    std::string blockedBy;                // the first blocking reference's reason, empty when free
    bool blocked() const { return !blockedBy.empty(); }
};

// The records of `table` whose keys `keySelect` (a select of one column, bound with `params`)
// returns, with everything that names them.
Plan plan(Database& db, std::string_view table, const std::string& keySelect, const Params& params = {});
// Removes them with everything that names them and clears the optional references to them, unless
// something blocks: then nothing is written. Runs in the caller's transaction (a savepoint of its
// own). Returns the plan it carried out.
Plan remove(Database& db, std::string_view table, const std::string& keySelect, const Params& params = {});
Plan removeRecord(Database& db, std::string_view table, int64_t id);
// As remove, for callers that checked the blocks they know of first: a block left raises a plain
// condition "Cannot delete <what> as <reason>", which rolls the action back.
void removeOrRaise(Database& db, std::string_view table, const std::string& keySelect, const Params& params,
                   const std::string& what);

// Rows naming a record that does not exist, one line per reference: "ShipSC.ShipID: 3 rows name
// a missing Ship". Empty when there are none.
std::vector<std::string> orphanRows(Database& db);

}  // namespace removal
}  // namespace vt
