#include "core/fields.h"

#include "core/action.h"
#include "core/databases.h"
#include "core/db/recordset.h"
#include "core/db/sqltext.h"
#include "core/errors.h"

namespace vt {

namespace {

// "select F from T [where K = ?] limit 1": only the first row is ever used.
Recordset openFirst(Database& db, const std::string& table, const std::string& field, bool keyed,
                    const std::string& keyField, const Variant& keyValue) {
    std::string sql = "select " + quotedColumn(db, table, field) + " from " + quotedTable(db, table);
    Params params;
    if (keyed) {
        checkKeyValue(db, table, keyField, keyValue);
        sql += " where " + quotedColumn(db, table, keyField) + " = ?";
        params.push_back(keyValue);
    }
    return db.openRecordset(sql + " limit 1", params);
}

}  // namespace

std::string quotedTable(Database& db, std::string_view table) { return quoteIdent(db.tableInfo(table).name); }

std::string quotedColumn(Database& db, std::string_view table, std::string_view column) {
    const ColumnInfo* c = db.tableInfo(table).find(column);
    if (!c)
        throw VtError(err::ItemNotFound, kDatabaseSource,
                      "Item not found in this collection: '" + std::string(column) + "'.");
    return quoteIdent(c->name);
}

void checkKeyValue(Database& db, std::string_view table, std::string_view column, const Variant& value) {
    const ColumnInfo* c = db.tableInfo(table).find(column);
    if (!c) return;  // quotedColumn reports it
    bool numericColumn = c->kind == ColumnKind::Integer || c->kind == ColumnKind::Real || c->kind == ColumnKind::Bool;
    if (numericColumn && !value.isNull() && !value.isNumeric())
        throw VtError(3464, kDatabaseSource, "Data type mismatch in criteria expression.");
}

Variant GetField(const std::string& TableName, const std::string& FieldName) {
    return trap("GetField", [&] {
        Recordset rs = openFirst(dbVeltrane(), TableName, FieldName, false, {}, {});
        if (rs.eof()) {
            dialogs().message("No Record in GetField");
            return Variant();
        }
        return rs.field(0);
    });
}

void UpdateField(const std::string& TableName, const std::string& FieldName, const Variant& NewValue,
                 const std::string& KeyField, const Variant& KeyValue) {
    trap("UpdateField", [&] {
        Recordset rs = openFirst(dbVeltrane(), TableName, FieldName, !KeyField.empty(), KeyField, KeyValue);
        if (rs.eof()) {
            dialogs().message("No Record in UpdateField");
            return;
        }
        rs.edit();
        rs.set(rs.fieldName(0), NewValue);
        rs.update();
    });
}

void SetSingleLong(const std::string& TableName, const std::string& FieldName, const std::string& KeyField,
                   int32_t KeyValue, int32_t NewValue) {
    trap("SetSingleLong", [&] {
        // The key is never optional here: an empty key field is a missing column.
        Recordset rs = openFirst(dbVeltrane(), TableName, FieldName, true, KeyField, Variant(KeyValue));
        if (rs.eof()) {
            dialogs().message("ERROR: No Record");
            return;
        }
        rs.edit();
        rs.set(rs.fieldName(0), Variant(NewValue));
        rs.update();
    });
}

}  // namespace vt
