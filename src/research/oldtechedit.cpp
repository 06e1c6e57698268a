#include "research/oldtechedit.h"

#include <algorithm>

#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "research/research.h"
#include "research/techforms.h"
#include "row/TechSystem.h"

namespace vt::research {

using vt::shorthand::db;

namespace {

constexpr int32_t kControlSheetLevel = 10000;
constexpr double kBig = 1e9;

}  // namespace

int32_t knownSpecial(NoteId noteID) {
    static const int32_t known[] = {1, 2, 3, 6, 7, 8, 19, 22};
    const int32_t n = noteID.value();
    return std::find(std::begin(known), std::end(known), n) != std::end(known) ? n : 0;
}

bool specialTakesCapacity(int32_t special) { return special == 6 || special == 7 || special == 8 || special == 22; }

std::vector<CatalogueEntry> techSystemsByName() {
    std::vector<const row::TechSystem*> all;
    const auto tech = rules<row::TechSystem>();
    for (const auto& t : *tech)
        if (t.TechSystemID.value() > 0) all.push_back(&t);
    std::stable_sort(all.begin(), all.end(),
                     [](const row::TechSystem* a, const row::TechSystem* b) { return a->Name < b->Name; });
    std::vector<CatalogueEntry> out;
    for (const auto* t : all) out.push_back({t->TechSystemID.value(), t->Name});
    return out;
}

std::optional<OldTechForm> showOldTechSystem(TechSystemId techSystemID) {
    const auto t = rows::find<row::TechSystem>(db(), techSystemID);
    if (!t) return std::nullopt;
    OldTechForm f;
    showTechBasics(f, *t);
    f.capacity = t->AdditionalInfo == 0 ? std::string() : NumberText(t->AdditionalInfo);
    f.onControlSheet = t->CSDisplayLevel > 0;
    f.special = knownSpecial(t->NoteID);
    f.capacityShown = specialTakesCapacity(f.special);
    return f;
}

OldTechRead readOldTechForm(const OldTechForm& f) {
    OldTechRead out;
    auto refuse = [&](const std::string& message, OldTechBox box) {
        out.message = message;
        out.focus = box;
        return out;
    };
    if (f.code.empty()) return refuse(kEnterCode, OldTechBox::Code);
    if (f.level.empty()) return refuse(kEnterTechLevel, OldTechBox::Level);
    if (f.cost.empty()) return refuse(kEnterCost, OldTechBox::Cost);
    if (f.spaces.empty()) return refuse(kEnterSpaces, OldTechBox::Spaces);
    if (f.developCost.empty()) return refuse(kEnterDevCost, OldTechBox::DevelopCost);
    if (f.capacityShown && f.capacity.empty()) return refuse(kEnterCapacity, OldTechBox::Capacity);
    if (f.name.empty() || f.name == kEnterTechNamePlaceholder) return refuse(kEnterTechSystemName, OldTechBox::Name);

    struct Box {
        const std::string* text;
        OldTechBox box;
        NumberField field;
    };
    std::vector<Box> boxes = {
        {&f.cost, OldTechBox::Cost, {"Cost", 0, kBig, false}},
        {&f.spaces, OldTechBox::Spaces, {"Hull spaces", 0, 100000, false}},
        {&f.developCost, OldTechBox::DevelopCost, {"Development cost", 0, kBig, true}},
    };
    if (f.capacityShown) boxes.push_back({&f.capacity, OldTechBox::Capacity, {"Capacity", 0, kBig, false}});
    OldTechEntry e;
    if (f.level != kLevelZero) {
        std::string message;
        const auto v = readNumberBox(f.level, {"Tech level", 0, 99, true}, &message);
        if (!v) return refuse(message, OldTechBox::Level);
        e.level = static_cast<int32_t>(*v);
    }
    std::vector<double> values;
    for (const auto& b : boxes) {
        std::string message;
        const auto v = readNumberBox(*b.text, b.field, &message);
        if (!v) return refuse(message, b.box);
        values.push_back(*v);
    }
    e.cost = values[0];
    e.spaces = values[1];
    e.developCost = static_cast<int32_t>(values[2]);
    if (f.capacityShown) e.capacity = values[3];
    e.form = f;
    out.entry = std::move(e);
    return out;
}

CommandRefusal SaveOldTechSystem::check() const {
    if (form.special != 0 && knownSpecial(NoteId(form.special)) != form.special) return std::string(kUnknownSpecial);
    const OldTechRead read = readOldTechForm(form);
    if (!read.entry) return read.message;
    return std::nullopt;
}

void SaveOldTechSystem::apply() {
    const OldTechRead read = readOldTechForm(form);
    if (!read.entry) return;
    const OldTechEntry& entry = *read.entry;
    const OldTechForm& f = entry.form;
    row::TechSystem t;
    const bool adding = !techSystemID.real();
    if (!adding) {
        auto stored = rows::find<row::TechSystem>(db(), techSystemID);
        if (!stored) return;
        t = *stored;
    }
    t.Name = f.name;
    if (adding) t.ShortName = f.name;
    t.Code = f.code;
    t.TechLevel = entry.level;
    t.Cost = entry.cost;
    t.Spaces = entry.spaces;
    t.DevelopCost = entry.developCost;
    writeTechTicks(t, f);
    if (f.onControlSheet && (adding || t.CSDisplayLevel == 0)) t.CSDisplayLevel = kControlSheetLevel;
    if (f.capacityShown) t.AdditionalInfo = entry.capacity;
    if (f.special != 0) t.NoteID = NoteId(f.special);
    using T = row::TechSystem;
    if (adding) rows::insert(db(), t);
    rows::update(db(), t, &T::Name, &T::ShortName, &T::Code, &T::TechLevel, &T::Cost, &T::Spaces, &T::DevelopCost,
                 &T::Military, &T::OffensiveMilitary, &T::AllowedOnShip, &T::AllowedOnBase, &T::AllowedOnPDC,
                 &T::AllowedOnAF, &T::ExpendableOrdnance, &T::CSDisplayLevel, &T::AdditionalInfo, &T::NoteID);
    reloadRules();
    saved = t.TechSystemID;
}

}  // namespace vt::research
