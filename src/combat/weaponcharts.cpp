#include "combat/weaponcharts.h"

#include <algorithm>
#include <map>
#include <type_traits>

#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "row/WeaponType.h"
#include "row/Weapons.h"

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
    for (const row::WeaponType& t : *rules<row::WeaponType>()) types.push_back({t.WeaponTypeID.value(), t.WeaponTypeDesc});
    return types;
}

std::vector<WeaponChartRow> weaponCharts(int32_t weaponTypeID) {
    std::vector<const row::Weapons*> weapons;
    const auto all = rules<row::Weapons>();
    for (const row::Weapons& w : *all)
        if (w.WeaponTypeID.value() == weaponTypeID) weapons.push_back(&w);
    std::stable_sort(weapons.begin(), weapons.end(),
                     [](const row::Weapons* a, const row::Weapons* b) { return a->DisplayOrder < b->DisplayOrder; });
    std::vector<WeaponChartRow> rows;
    for (const row::Weapons* w : weapons) {
        // Every column as it is stored, by name.
        std::map<std::string, std::string> value;
        row::Weapons::columns([&](const char* name, auto member, int) {
            using T = std::remove_cvref_t<decltype(w->*member)>;
            if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
                value[name] = std::to_string(w->*member);
            else if constexpr (std::is_same_v<T, double>)
                value[name] = NumberText(w->*member);
        });
        WeaponChartRow row;
        row.name = w->Name;
        for (int c = 0; c < kChartColumns; ++c) {
            const std::string key = std::to_string(chartRangeKey(c));
            row.toHit[static_cast<size_t>(c)] = value["R" + key];
            if (w->StaticDamage > 0)
                row.damage[static_cast<size_t>(c)] = chartRangeKey(c) <= w->MaxRange ? value["StaticDamage"] : "0";
            else
                row.damage[static_cast<size_t>(c)] = value["D" + key];
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace vt::combat
