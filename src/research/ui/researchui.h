#pragma once
// What the research windows share.
#include <QComboBox>
#include <vector>

#include "core/action.h"
#include "core/fillers.h"
#include "core/state.h"
#include "core/ui/qstrings.h"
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

// Fills a research window's race list and selects the default race; true when one is selected.
inline bool fillRaceList(QComboBox* box) {
    std::vector<research::RaceEntry> races;
    runAction("PopulateRaceList", [&] { races = research::researchRaces(); });
    box->clear();
    for (const auto& r : races) box->addItem(shorthand::q(r.title), r.RaceID.value());
    const long def = logon().nDefaultRaceID.value();
    box->setCurrentIndex(def > 0 ? box->findData(static_cast<int>(def)) : -1);
    return box->currentIndex() >= 0;
}

}  // namespace vt::ui::researchui
