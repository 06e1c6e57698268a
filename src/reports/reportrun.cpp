#include "reports/reportrun.h"

#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/sqltext.h"

namespace vt::reports {

void emptyReportTable(const std::string& table) {
    dbReport().execute("DELETE FROM " + quoteIdent(table));
}

}  // namespace vt::reports
