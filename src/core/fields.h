#pragma once
// Reading and writing one setting without a query of the caller's own: the App switches, a
// race's display switches. Table and column names come from calling code; they are checked
// against the database before use, and every value is bound.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/db/variant.h"

namespace vt {

class Database;

// The value of `FieldName` in the first row of `TableName`; Empty (after a plain message) when
// the table has no row.
Variant GetField(const std::string& TableName, const std::string& FieldName);

// Sets `FieldName` of the first row whose `KeyField` equals `KeyValue` to `NewValue`; with an
// empty `KeyField` the first row of the table is changed whatever `KeyValue` is.
void UpdateField(const std::string& TableName, const std::string& FieldName, const Variant& NewValue,
                 const std::string& KeyField = {}, const Variant& KeyValue = {});

// Sets `FieldName` of the first row whose `KeyField` equals `KeyValue` to `NewValue`.
void SetSingleLong(const std::string& TableName, const std::string& FieldName, const std::string& KeyField,
                   int32_t KeyValue, int32_t NewValue);

// The quoted names of a table and of one of its columns, spelt as the database has them.
// A missing table raises error 3078, a missing column error 3265.
std::string quotedTable(Database& db, std::string_view table);
std::string quotedColumn(Database& db, std::string_view table, std::string_view column);

// Refuses a value that the key column cannot be compared with (text that is no number for a
// numeric column) with error 3464 instead of silently matching nothing.
void checkKeyValue(Database& db, std::string_view table, std::string_view column, const Variant& value);

}  // namespace vt
