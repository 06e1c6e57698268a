#include "races/govtypes_edit.h"

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/namelength.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "row/GovType.h"

namespace vt {

using shorthand::db;

namespace {

constexpr double kHighestModifier = 10000;

std::array<double*, kGovModifiers> members(row::GovType& g) {
    return {&g.ResearchRate, &g.ResearchCost, &g.GrowthMod, &g.IM,     &g.MedIM,      &g.LargeIM,
            &g.VLargeIM,     &g.PTUSize,      &g.ICN,       &g.ConstMod, &g.Maintenance};
}

}  // namespace

const std::array<const char*, kGovModifiers>& govModifierNames() {
    static const std::array<const char*, kGovModifiers> names = {
        "Research Rate",           "Research Cost", "Growth Rate",     "Income Modifier",       "Medium Income Modifier",
        "Large Income Modifier",   "V Large Income Modifier", "PTU Size", "Initial Contact", "Construction Modifier",
        "Maintenance Modifier"};
    return names;
}

std::vector<GovTypeLine> govTypeLines() {
    std::vector<GovTypeLine> out;
    for (auto g : rows::select<row::GovType>(db(), "ORDER BY GovTypeID")) {
        GovTypeLine l;
        l.GovTypeID = g.GovTypeID.value();
        l.GovName = g.GovName;
        l.UserDefined = g.UserDefined;
        auto m = members(g);
        for (int i = 0; i < kGovModifiers; ++i) l.modifiers[i] = *m[i];
        out.push_back(l);
    }
    return out;
}

std::string govModifierText(double v) { return GeneralText(v, 15); }

std::optional<std::array<double, kGovModifiers>> readGovModifiers(const std::array<std::string, kGovModifiers>& boxes,
                                                                  int* badBox) {
    std::array<double, kGovModifiers> out{};
    for (int i = 0; i < kGovModifiers; ++i) {
        const NumberField field{govModifierNames()[i], 0, kHighestModifier, false};
        std::string message;
        auto v = readNumberBox(boxes[i], field, &message);
        if (!v) {
            dialogs().message(message);
            if (badBox) *badBox = i;
            return std::nullopt;
        }
        out[i] = *v;
    }
    return out;
}

bool saveGovType(const RaceAccess& access, int32_t GovTypeID, const std::array<std::string, kGovModifiers>& boxes) {
    access.requireSpaceMaster();
    auto g = rows::find<row::GovType>(db(), GovTypeId(GovTypeID));
    if (!g) return false;
    auto values = readGovModifiers(boxes);
    if (!values) return false;
    auto m = members(*g);
    for (int i = 0; i < kGovModifiers; ++i) *m[i] = (*values)[i];
    rows::update(db(), *g, &row::GovType::ResearchRate, &row::GovType::ResearchCost, &row::GovType::GrowthMod,
                 &row::GovType::IM, &row::GovType::MedIM, &row::GovType::LargeIM, &row::GovType::VLargeIM,
                 &row::GovType::PTUSize, &row::GovType::ICN, &row::GovType::ConstMod, &row::GovType::Maintenance);
    reloadRules();
    return true;
}

int32_t addGovType(const RaceAccess& access, const std::array<std::string, kGovModifiers>& boxes) {
    access.requireSpaceMaster();
    if (rules<row::GovType>()->size() == 0) return 0;
    // Checked before the name is asked, so a refused box asks nothing.
    auto values = readGovModifiers(boxes);
    if (!values) return 0;
    auto answer = dialogs().inputText(kGovTypeNamePrompt);
    if (!answer || answer->empty()) return 0;
    std::string name = *answer;
    keepNameLength(name, kMaxGovTypeName, "government type");
    row::GovType g;
    g.GovName = name;
    g.SuccessStats = "UD";
    g.UserDefined = true;
    auto m = members(g);
    for (int i = 0; i < kGovModifiers; ++i) *m[i] = (*values)[i];
    rows::insert(db(), g);
    reloadRules();
    return g.GovTypeID.value();
}

bool deleteGovType(const RaceAccess& access, int32_t GovTypeID) {
    access.requireSpaceMaster();
    auto g = rows::find<row::GovType>(db(), GovTypeId(GovTypeID));
    if (!g) return false;
    if (!g->UserDefined) {
        dialogs().message(kOnlyUserDefinedDeleted);
        return false;
    }
    db().execute("UPDATE Race SET GovTypeID = 1 WHERE GovTypeID = ?", {Variant(GovTypeID)});
    removal::removeOrRaise(db(), "GovType", "SELECT ?", {Variant(GovTypeID)}, "government type");
    reloadRules();
    return true;
}

}  // namespace vt
