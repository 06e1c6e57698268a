#include "core/fillers.h"
#include "core/listedraces.h"

#include <cctype>

#include "core/db/sqltext.h"
#include "core/text.h"
#include "core/databases.h"
#include "core/db/recordset.h"
#include "core/db/rows.h"
#include "core/currentgame.h"
#include "core/errors.h"
#include "core/fields.h"
#include "row/ids.h"

namespace vt {

namespace {

// An order clause of columns of the table, each with an optional asc/desc ("NetOrder",
// "RaceTitle desc, RaceID"), rebuilt from checked column names.
std::string orderClause(Database& db, const std::string& table, const std::string& orderBy) {
    std::string out;
    size_t start = 0;
    while (start <= orderBy.size()) {
        size_t comma = orderBy.find(',', start);
        std::string term = Trim(std::string_view(orderBy).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        std::string direction;
        if (size_t sp = term.find_last_of(" \t"); sp != std::string::npos) {
            std::string last = Trim(std::string_view(term).substr(sp + 1));
            if (iequals(last, "asc") || iequals(last, "desc")) {
                direction = " " + last;
                term = Trim(std::string_view(term).substr(0, sp));
            }
        }
        out += (out.empty() ? "" : ", ") + quotedColumn(db, table, term) + direction;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::vector<FillItem> tableRows(const std::string& table, const std::string& display, const std::string& orderBy,
                                const std::string& whereField, int32_t whereValue, const std::string& dataField) {
    Database& db = dbVeltrane();
    // Checking the named columns first reports a wrong name even when the table is empty.
    quotedColumn(db, table, display);
    if (!dataField.empty()) quotedColumn(db, table, dataField);
    std::string sql = "select * from " + quotedTable(db, table);
    Params params;
    if (!whereField.empty()) {
        sql += " where " + quotedColumn(db, table, whereField) + " = ?";
        params.push_back(Variant(whereValue));
    }
    if (!Trim(orderBy).empty()) sql += " order by " + orderClause(db, table, orderBy);
    std::vector<FillItem> items;
    Recordset rs = db.openRecordset(sql, params, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        Variant id = dataField.empty() ? rs.field(0) : rs.field(dataField);
        items.push_back({rs.field(display).toTextOr(""), id.toLongOr(0)});
    }
    return items;
}

}  // namespace

FillResult ComboFiller(const std::string& TableName, const std::string& DisplayField, const std::string& OrderBy,
                       const std::string& WhereField, int32_t WhereValue, bool IncludeNone,
                       const std::string& DataField) {
    return trap("ComboFiller", [&] {
        FillResult r;
        if (IncludeNone) r.items.push_back({"None", 0});
        auto rows = tableRows(TableName, DisplayField, OrderBy, WhereField, WhereValue, DataField);
        r.items.insert(r.items.end(), rows.begin(), rows.end());
        r.selected = IncludeNone ? 0 : -1;
        return r;
    });
}

std::vector<FillItem> ListFiller(const std::string& TableName, const std::string& DisplayField,
                                 const std::string& OrderBy, const std::string& WhereField, int32_t WhereValue,
                                 const std::string& DataField) {
    return trap("ListFiller",
                [&] { return tableRows(TableName, DisplayField, OrderBy, WhereField, WhereValue, DataField); });
}

FillResult ComboFillerDataList(const std::string& TableName, const std::string& DisplayField, int32_t SelectedID) {
    return trap("ComboFillerDataList", [&] {
        FillResult r;
        r.items = tableRows(TableName, DisplayField, {}, {}, 0, {});
        for (size_t i = 0; i < r.items.size(); ++i)
            if (r.items[i].itemData == SelectedID) {
                r.selected = static_cast<int>(i);
                break;
            }
        return r;
    });
}

namespace {
struct Settled {
    SystemId SystemID;
    std::string Name;
    VT_COLUMNS(Settled, SystemID, Name)
};
}  // namespace

FillResult FillSystemCombo(RaceId RaceID, bool SelectFirst) {
    return trap("FillSystemCombo", [&] {
        FillResult r;
        for (const Settled& s : rows::query<Settled>(
                 dbVeltrane(),
                 "select distinct RaceSysSurvey.SystemID, RaceSysSurvey.Name from RaceSysSurvey, Star, Planet"
                 " where RaceSysSurvey.RaceID = ? and Star.SystemID = RaceSysSurvey.SystemID"
                 " and Planet.StarID = Star.StarID and (Planet.RaceID = ? or Planet.RaceID2 = ?)"
                 " order by RaceSysSurvey.Name COLLATE NATURALSORT",
                 {Variant(RaceID), Variant(RaceID), Variant(RaceID)}))
            r.items.push_back({s.Name, s.SystemID.value()});
        if (SelectFirst && !r.items.empty()) r.selected = 0;
        return r;
    });
}

std::vector<row::Race> listedRaces(RaceOrder order) {
    const char* const where = order == RaceOrder::ById
                                  ? "WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceID"
                                  : "WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceTitle COLLATE NATURALSORT";
    return rows::select<row::Race>(dbVeltrane(), where, {currentGameId()});
}

}  // namespace vt
