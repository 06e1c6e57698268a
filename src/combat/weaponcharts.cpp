#include "combat/weaponcharts.h"

#include "core/context.h"
#include "core/db/database.h"
#include "core/db/recordset.h"

namespace vt::combat {

int chartRangeKey(int column) { return column <= 30 ? column : (column == 31 ? 31 : 41); }

std::string chartHeading(int column) {
    if (column <= 30) return std::to_string(column);
    return column == 31 ? "31-40" : "41-50";
}

bool chartRowShaded(int row) { return row % 5 == 0; }
bool chartColumnShaded(int column) { return column <= 30 && column % 5 == 0; }

std::vector<WeaponTypeEntry> readWeaponTypes() {
    std::vector<WeaponTypeEntry> types;
    for (Recordset rs = dbVeltrane().openRecordset("select WeaponTypeID, WeaponTypeDesc from WeaponType order by WeaponTypeID",
                                                   {}, RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        types.push_back({rs["WeaponTypeID"].toLong(), rs["WeaponTypeDesc"].toTextOr("")});
    return types;
}

std::vector<WeaponChartRow> weaponCharts(int32_t weaponTypeID) {
    std::vector<WeaponChartRow> rows;
    // An empty field shows as an empty cell.
    auto text = [](const Variant& v) { return v.isNull() || v.isEmpty() ? std::string() : v.toText(); };
    for (Recordset rs = dbVeltrane().openRecordset(
             "select * from Weapons where WeaponTypeID = ? order by DisplayOrder, WeaponID", {weaponTypeID},
             RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        WeaponChartRow row;
        row.name = text(rs["Name"]);
        const double fixed = rs["StaticDamage"].toDoubleOr(0);
        const double maxRange = rs["MaxRange"].toDoubleOr(0);
        for (int c = 0; c < kChartColumns; ++c) {
            const std::string key = std::to_string(chartRangeKey(c));
            row.toHit[static_cast<size_t>(c)] = text(rs["R" + key]);
            if (fixed > 0)
                row.damage[static_cast<size_t>(c)] = chartRangeKey(c) <= maxRange ? text(rs["StaticDamage"]) : "0";
            else
                row.damage[static_cast<size_t>(c)] = text(rs["D" + key]);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace vt::combat
