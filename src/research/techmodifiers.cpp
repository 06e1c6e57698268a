#include "research/techmodifiers.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "research/research.h"
#include "row/TechSystemModifiers.h"

namespace vt::research {

namespace {

using vt::shorthand::db;

struct Column {
    const char* name;
    NumberField field;
};

// The window's order; the whole-MCr columns take whole numbers.
const Column kColumns[] = {
    {"AMCost", {"Advanced maneuvering cost multiplier", 0, 1000, false}},
    {"AM2Cost", {"Advanced maneuvering two cost multiplier", 0, 1000, false}},
    {"AM3Cost", {"Advanced maneuvering three cost multiplier", 0, 1000, false}},
    {"ACCost", {"Atmospheric capability cost multiplier", 0, 1000, false}},
    {"XORackCost", {"External ordnance rack cost", 0, 32767, true}},
    {"IT2Factor", {"Engine tuner space requirements", 0, 1000, false}},
    {"IT2Cost", {"Engine tuner two cost per hull space", 0, 32767, true}},
    {"IT3Cost", {"Engine tuner three cost per hull space", 0, 32767, true}},
    {"IT4Cost", {"Engine tuner four cost per hull space", 0, 32767, true}},
};

// The nine edited values of a row, in the window's order.
template <class F>
void eachEdited(row::TechSystemModifiers& m, F f) {
    f(0, m.AMCost), f(1, m.AM2Cost), f(2, m.AM3Cost), f(3, m.ACCost), f(4, m.XORackCost);
    f(5, m.IT2Factor), f(6, m.IT2Cost), f(7, m.IT3Cost), f(8, m.IT4Cost);
}

// The one row the window edits (the first, should there be more).
std::optional<row::TechSystemModifiers> firstRow() {
    const auto rows = rules<row::TechSystemModifiers>();
    if (!rows->size()) return std::nullopt;
    return rows->rows().front();
}

}  // namespace

std::optional<ModifierTexts> loadModifiers() {
    const auto m = firstRow();
    if (!m) return std::nullopt;
    return ModifierTexts{NumberText(m->AMCost),      NumberText(m->AM2Cost),  NumberText(m->AM3Cost),
                         NumberText(m->ACCost),      NumberText(m->XORackCost), NumberText(m->IT2Factor),
                         NumberText(m->IT2Cost),     NumberText(m->IT3Cost),  NumberText(m->IT4Cost)};
}

ModifiersRead readModifiers(const ModifierTexts& texts) {
    ModifiersRead out;
    ModifierValues values{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto v = readNumberBox(texts[i], kColumns[i].field, &out.message);
        if (!v) {
            out.box = static_cast<int>(i);
            return out;
        }
        values[i] = *v;
    }
    out.message.clear();
    out.values = values;
    return out;
}

row::TechSystemModifiers modifierPricesAtEnd(const row::TechSystemModifiers& stored, bool highest) {
    row::TechSystemModifiers end = stored;
    eachEdited(end, [highest](std::size_t i, auto& v) {
        using V = std::remove_reference_t<decltype(v)>;
        const V bound = static_cast<V>(highest ? kColumns[i].field.high : kColumns[i].field.low);
        v = highest ? std::max(v, bound) : std::min(v, bound);
    });
    return end;
}

Values SaveModifiers::values() const {
    Values v;
    for (std::size_t i = 0; i < figures.size(); ++i) v.push_back({&kColumns[i].field, figures[i]});
    return v;
}

void SaveModifiers::apply() {
    if (!firstRow()) return;
    std::string sets;
    Params params;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        sets += std::string(i ? ", " : "") + kColumns[i].name + " = ?";
        params.push_back(kColumns[i].field.whole ? Variant(static_cast<int32_t>(figures[i])) : Variant(figures[i]));
    }
    db().execute("UPDATE TechSystemModifiers SET " + sets +
                     " WHERE rowid = (SELECT rowid FROM TechSystemModifiers ORDER BY rowid LIMIT 1)",
                 params);
    reloadRules();
}

}  // namespace vt::research
