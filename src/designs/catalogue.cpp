#include "designs/catalogue.h"

#include <algorithm>

#include "core/errors.h"
#include "core/rules/catalogue.h"

namespace vt {

TechCatalogue TechCatalogue::load() {
    return trap("CreateTechSystemRecord", [] {
        auto all = rules<row::TechSystem>();
        std::vector<TechSystemRow> rows(all->begin(), all->end());
        std::stable_sort(rows.begin(), rows.end(), [](const TechSystemRow& a, const TechSystemRow& b) {
            if (a.TechLevel != b.TechLevel) return a.TechLevel < b.TechLevel;
            if (lessNoCase(a.Name, b.Name)) return true;
            if (lessNoCase(b.Name, a.Name)) return false;
            return a.TechSystemID < b.TechSystemID;
        });
        return TechCatalogue(std::move(rows));
    });
}

TechCatalogue::TechCatalogue(std::vector<TechSystemRow> rows) : rows_(std::move(rows)) {
    for (size_t i = 0; i < rows_.size(); ++i) index_.emplace(rows_[i].TechSystemID.value(), i);
}

const TechSystemRow* TechCatalogue::find(int32_t id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &rows_[it->second];
}

std::vector<DesignTypeRow> designTypes() {
    return trap("PopulateDesignTypes", [] {
        auto all = rules<row::DesignType>();
        return std::vector<DesignTypeRow>(all->begin(), all->end());
    });
}

std::optional<DesignTypeRow> designType(DesignTypeId id) {
    return trap("cboType", [&]() -> std::optional<DesignTypeRow> {
        const DesignTypeRow* r = rules<row::DesignType>()->find(id);
        if (!r) return std::nullopt;
        return *r;
    });
}

std::vector<HullTypeRow> hullTypesOf(DesignTypeId designTypeID) {
    return trap("PopulateHullTypes", [&] {
        std::vector<HullTypeRow> out;
        for (const HullTypeRow& h : *rules<row::HullType>())
            if (h.DesignTypeID == designTypeID) out.push_back(h);
        std::stable_sort(out.begin(), out.end(),
                         [](const HullTypeRow& a, const HullTypeRow& b) { return a.DisplayOrder < b.DisplayOrder; });
        return out;
    });
}

std::optional<HullTypeRow> hullType(HullTypeId id) {
    return trap("cboHullTypes", [&]() -> std::optional<HullTypeRow> {
        const HullTypeRow* r = rules<row::HullType>()->find(id);
        if (!r) return std::nullopt;
        return *r;
    });
}

ModifierPrices modifierPrices() {
    return trap("SetupInformation", [] {
        auto all = rules<row::TechSystemModifiers>();
        return all->rows().empty() ? ModifierPrices{} : all->rows().front();
    });
}

}  // namespace vt
