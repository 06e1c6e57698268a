#pragma once
// What the research windows share.
#include <QComboBox>
#include <vector>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/menuguards.h"
#include "core/ui/runcommand.h"
#include <functional>
#include <optional>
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

// The Space Master's access for one gift: the window's own when it is the Space Master's, else the
// password now; none after the refusal has been shown.
inline std::optional<RaceAccess> giftAccess(const RaceAccess& held) {
    RaceAccess a = held;
    if (!a.spaceMaster()) runAction("SpaceMasterAccess", [&] { a = askSpaceMasterAccess(); });
    if (a.spaceMaster()) return a;
    dialogs().message(kNoValidSMPassword);
    return std::nullopt;
}

// The choices' refusal first (the gift's own check), then `between` (false stops), the Space
// Master's access, the question (none when empty) and the gift.
template <Command C>
bool runGift(C& gift, const std::function<std::string()>& question, const std::function<bool()>& between = {}) {
    CommandRefusal choice;
    if (!runAction(C::command, [&] { choice = gift.check(); })) return false;
    if (choice) {
        dialogs().message(*choice);
        return false;
    }
    if (between && !between()) return false;
    const auto referee = giftAccess(gift.access);
    if (!referee) return false;
    gift.access = *referee;
    if (!mayRun(gift)) return false;
    const std::string q = question ? question() : std::string();
    if (!q.empty() && !dialogs().yesNo(q)) return false;
    return runShown(gift);
}

}  // namespace vt::ui::researchui
