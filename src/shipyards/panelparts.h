#pragma once
// What the shipyard panel's files share: numbers read from its boxes, list entries from rows,
// the task type rules.
#include <cstdint>
#include <string>
#include <vector>

#include "core/numberbox.h"
#include "core/rules/catalogue.h"
#include "row/TaskType.h"
#include "shipyards/panel.h"

namespace vt::shipyards::panelparts {

inline double num(const std::string& text) { return boxValue(text); }

template <class R, class F>
std::vector<FillItem> itemsOf(const std::vector<R>& rows, F entry) {
    std::vector<FillItem> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back(entry(r));
    return out;
}

inline const row::TaskType* taskTypeRow(int32_t kind) { return rules<row::TaskType>()->find(TaskTypeId(kind)); }

}  // namespace vt::shipyards::panelparts
