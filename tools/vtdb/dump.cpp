#include "dump.h"

#include <vector>

#include "core/db/database.h"
#include "core/db/recordset.h"

namespace vt::tools {

std::string dumpTables(Database& db) {
    std::vector<std::string> tables;
    for (Recordset rs = db.openRecordset("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
                                         {}, RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        tables.push_back(rs.field(0).toTextOr(""));
    std::string out;
    for (const std::string& t : tables) {
        std::vector<std::string> columns;
        for (Recordset rs = db.openRecordset("PRAGMA table_info(\"" + t + "\")", {}, RecordsetType::Snapshot); !rs.eof(); rs.moveNext())
            columns.push_back(rs.field(1).toTextOr(""));
        std::string expr;
        for (const std::string& c : columns) {
            const std::string col = "\"" + c + "\"";
            expr += (expr.empty() ? "" : " || '|' || ") + std::string("CASE typeof(") + col + ") WHEN 'real' THEN printf('r%.17g', " + col +
                    ") ELSE typeof(" + col + ") || ':' || quote(" + col + ") END";
        }
        out += "# " + t + "\n";
        if (expr.empty()) continue;
        for (Recordset rs = db.openRecordset("SELECT " + expr + " FROM \"" + t + "\" ORDER BY 1", {}, RecordsetType::Snapshot); !rs.eof();
             rs.moveNext())
            out += rs.field(0).toTextOr("") + "\n";
    }
    return out;
}

std::string integrityCheck(Database& db) {
    std::string out;
    for (Recordset rs = db.openRecordset("PRAGMA integrity_check", {}, RecordsetType::Snapshot); !rs.eof(); rs.moveNext())
        out += (out.empty() ? "" : "\n") + rs.field(0).toTextOr("");
    return out;
}

}  // namespace vt::tools
