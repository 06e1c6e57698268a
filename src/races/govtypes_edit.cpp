#include "races/govtypes_edit.h"

#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/namelength.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/text.h"
#include "row/GovType.h"

namespace vt {

using shorthand::db;

namespace {

std::array<double*, kGovModifiers> members(row::GovType& g) {
    return {&g.ResearchRate, &g.ResearchCost, &g.GrowthMod, &g.IM,     &g.MedIM,      &g.LargeIM,
            &g.VLargeIM,     &g.PTUSize,      &g.ICN,       &g.ConstMod, &g.Maintenance};
}

}  // namespace

const std::array<const char*, kGovModifiers>& govModifierNames() { return kGovModifierNames; }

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


const std::array<NumberField, kGovModifiers>& govModifierFields() { return kGovModifierFields; }

std::string govModifierText(double v) { return GeneralText(v, 15); }

std::optional<std::array<double, kGovModifiers>> readGovModifiers(const std::array<std::string, kGovModifiers>& boxes,
                                                                  int* badBox, std::string* refusal) {
    std::array<double, kGovModifiers> out{};
    for (int i = 0; i < kGovModifiers; ++i) {
        std::string message;
        auto v = readNumberBox(boxes[i], govModifierFields()[i], &message);
        if (!v) {
            if (refusal) *refusal = message;
            if (badBox) *badBox = i;
            return std::nullopt;
        }
        out[i] = *v;
    }
    return out;
}

void SaveGovType::apply() {
    auto g = rows::find<row::GovType>(db(), govTypeID);
    if (!g) return;
    auto m = members(*g);
    for (int i = 0; i < kGovModifiers; ++i) *m[i] = modifiers[i];
    rows::update(db(), *g, &row::GovType::ResearchRate, &row::GovType::ResearchCost, &row::GovType::GrowthMod,
                 &row::GovType::IM, &row::GovType::MedIM, &row::GovType::LargeIM, &row::GovType::VLargeIM,
                 &row::GovType::PTUSize, &row::GovType::ICN, &row::GovType::ConstMod, &row::GovType::Maintenance);
    reloadRules();
    saved = true;
}

CommandRefusal AddGovType::check() const {
    if (rules<row::GovType>()->size() == 0) return kNoGovernmentRecords;
    return std::nullopt;
}

void AddGovType::apply() {
    if (name.empty()) return;
    row::GovType g;
    g.GovName = Utf8Left(name, kMaxGovTypeName);
    g.SuccessStats = "UD";
    g.UserDefined = true;
    auto m = members(g);
    for (int i = 0; i < kGovModifiers; ++i) *m[i] = modifiers[i];
    rows::insert(db(), g);
    reloadRules();
    added = g.GovTypeID;
}

CommandRefusal DeleteGovType::check() const {
    auto g = rows::find<row::GovType>(db(), govTypeID);
    if (g && !g->UserDefined) return kOnlyUserDefinedDeleted;
    return std::nullopt;
}

void DeleteGovType::apply() {
    if (!rows::find<row::GovType>(db(), govTypeID)) return;
    db().execute("UPDATE Race SET GovTypeID = 1 WHERE GovTypeID = ?", {Variant(govTypeID)});
    removal::removeOrRaise(db(), "GovType", "SELECT ?", {Variant(govTypeID)}, "government type");
    reloadRules();
    deleted = true;
}

}  // namespace vt
