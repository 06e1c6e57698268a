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
    const NumberField& field;
};

// The window's order.
const Column kColumns[] = {
    {"AMCost", kAMCostField},         {"AM2Cost", kAM2CostField}, {"AM3Cost", kAM3CostField},
    {"ACCost", kACCostField},         {"XORackCost", kXORackCostField}, {"IT2Factor", kIT2FactorField},
    {"IT2Cost", kIT2CostField},       {"IT3Cost", kIT3CostField}, {"IT4Cost", kIT4CostField},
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

ModifierFigures modifierFigures(const ModifierValues& v) {
    auto whole = [](double d) { return static_cast<int32_t>(d); };
    return {v[0], v[1], v[2], v[3], whole(v[4]), v[5], whole(v[6]), whole(v[7]), whole(v[8])};
}

void SaveModifiers::apply() {
    if (!firstRow()) return;
    const ModifierFigures& f = figures;
    const Params params = {f.amCost.value(), f.am2Cost.value(), f.am3Cost.value(), f.acCost.value(), f.xoRackCost.value(),
                           f.it2Factor.value(), f.it2Cost.value(), f.it3Cost.value(), f.it4Cost.value()};
    std::string sets;
    for (std::size_t i = 0; i < std::size(kColumns); ++i) sets += std::string(i ? ", " : "") + kColumns[i].name + " = ?";
    db().execute("UPDATE TechSystemModifiers SET " + sets +
                     " WHERE rowid = (SELECT rowid FROM TechSystemModifiers ORDER BY rowid LIMIT 1)",
                 params);
    reloadRules();
}

}  // namespace vt::research
