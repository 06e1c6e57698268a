#pragma once
// What the list and combo fillers put into their controls: one entry per row, its display text
// and the row's identifier as item data. The Qt controls are filled from these by core/ui/fillers.
#include <cstdint>
#include <string>
#include <vector>
#include "row/ids.h"

namespace vt {

struct FillItem {
    std::string text;   // a Null display value shows as empty text
    int32_t itemData = 0;
};

struct FillResult {
    std::vector<FillItem> items;
    int selected = -1;  // index of the entry to select; -1 = none
};

// The rows of `TableName` (where `WhereField` = `WhereValue` when `WhereField` is given, ordered by
// `OrderBy` when given), shown by `DisplayField`, identified by `DataField` or else by the first
// column. With `IncludeNone` a "None" entry with item data 0 comes first and is selected.
FillResult ComboFiller(const std::string& TableName, const std::string& DisplayField, const std::string& OrderBy = {},
                       const std::string& WhereField = {}, int32_t WhereValue = 0, bool IncludeNone = false,
                       const std::string& DataField = {});

// As ComboFiller without the "None" entry; nothing is selected.
std::vector<FillItem> ListFiller(const std::string& TableName, const std::string& DisplayField,
                                 const std::string& OrderBy = {}, const std::string& WhereField = {},
                                 int32_t WhereValue = 0, const std::string& DataField = {});

// Every row of `TableName` in key order, identified by the first column, with the entry whose
// item data is `SelectedID` selected (none when no entry has it).
FillResult ComboFillerDataList(const std::string& TableName, const std::string& DisplayField, int32_t SelectedID);

// The systems in which the race holds a population on a planet (not only on moons), once each,
// by the race's own names in name order; the first entry selected when `SelectFirst` is set.
FillResult FillSystemCombo(RaceId RaceID, bool SelectFirst);

}  // namespace vt
