#include "universe/wpchance.h"

#include "core/action.h"
#include <map>

#include "core/databases.h"
#include "core/rules/catalogue.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "row/StarType.h"
#include "row/SystemType.h"

namespace vt {

namespace {

constexpr int32_t kBlackHoleType = 1;

bool hasStarBox(int32_t id) { return id >= 1 && id <= 8; }
bool hasSystemBox(int32_t id) { return id >= 2 && id <= 4 && id != kBlackHoleType; }

}  // namespace

WPChanceBoxes loadWPModifiers(bool defaults) {
    return trap(defaults ? "cmdDefault" : "Form Load", [&] {
        WPChanceBoxes b;
        // Both columns are never Null, so every type with a box fills it.
        for (const row::StarType& t : *rules<row::StarType>())
            if (const int32_t id = t.StarTypeID.value(); hasStarBox(id))
                b.star[id] = NumberText(defaults ? t.DefaultWPM : t.WPModifier);
        for (const row::SystemType& t : *rules<row::SystemType>())
            if (const int32_t id = t.SystemTypeID.value(); hasSystemBox(id))
                b.system[id] = NumberText(defaults ? t.DefaultWPM : t.WPModifier);
        return b;
    });
}

std::optional<WPModifierValues> readWPModifiers(const WPChanceBoxes& boxes, std::string* refusal) {
    const NumberField& field = kWPModifierField;
    WPModifierValues out;
    for (const auto& [id, text] : boxes.star)
        if (hasStarBox(id)) {
            const auto v = readNumberBox(text, field, refusal);
            if (!v) return std::nullopt;
            out.star[id] = *v;
        }
    for (const auto& [id, text] : boxes.system)
        if (hasSystemBox(id)) {
            const auto v = readNumberBox(text, field, refusal);
            if (!v) return std::nullopt;
            out.system[id] = *v;
        }
    return out;
}

void SaveWPModifiers::apply() {
    Database& db = dbVeltrane();
    const auto starTypes = rules<row::StarType>();
    const auto systemTypes = rules<row::SystemType>();
    for (const auto& [id, v] : modifiers.star)
        if (const row::StarType* t = hasStarBox(id) ? starTypes->find(StarTypeId(id)) : nullptr) {
            row::StarType changed = *t;
            changed.WPModifier = v;
            rows::update(db, changed, &row::StarType::WPModifier);
        }
    for (const auto& [id, v] : modifiers.system)
        if (const row::SystemType* t = hasSystemBox(id) ? systemTypes->find(SystemTypeId(id)) : nullptr) {
            row::SystemType changed = *t;
            changed.WPModifier = v;
            rows::update(db, changed, &row::SystemType::WPModifier);
        }
    reloadRules();
}

}  // namespace vt
