#pragma once
// The to-hit and damage charts of every weapon of one weapon type, by range.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vt::combat {

// Ranges 0 to 30, then the bands 31-40 and 41-50, each named by its range key.
constexpr int kChartColumns = 33;
int chartRangeKey(int column);        // column 0 .. 32 of the values
std::string chartHeading(int column);  // "0" ... "30", "31-40", "41-50"
// Rows (from 1) and value columns (from 0) the charts shade: every fifth row, and the ranges 0,
// 5, 10 ... 30.
bool chartRowShaded(int row);
bool chartColumnShaded(int column);

struct WeaponTypeEntry {
    int32_t id = 0;
    std::string name;
};
std::vector<WeaponTypeEntry> readWeaponTypes();

struct WeaponChartRow {
    std::string name;
    std::array<std::string, kChartColumns> toHit, damage;
};
// The weapons of the type in display order.
std::vector<WeaponChartRow> weaponCharts(int32_t weaponTypeID);

}  // namespace vt::combat
