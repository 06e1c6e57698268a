#pragma once
// What the research windows share.
#include <vector>

#include "core/fillers.h"
#include "core/ui/windowregistry.h"
#include "research/research.h"

namespace vt::ui::researchui {

inline int px(int twips) { return twips / kTwipsPerPixel; }

inline std::vector<FillItem> techItems(const std::vector<research::NewTechEntry>& entries) {
    std::vector<FillItem> items;
    items.reserve(entries.size());
    for (const auto& e : entries) items.push_back({e.text, e.TechSystemID});
    return items;
}

}  // namespace vt::ui::researchui
