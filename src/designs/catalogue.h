#pragma once
// The rules rows a design is built from: tech systems, design types, hull types and the prices
// of the ship modifications, as the rules catalogue holds them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/rules/kinds.h"
#include "core/text.h"
#include "row/DesignType.h"
#include "row/HullType.h"
#include "row/TechSystem.h"
#include "row/TechSystemModifiers.h"

namespace vt {

using TechSystemRow = row::TechSystem;
using DesignTypeRow = row::DesignType;
using HullTypeRow = row::HullType;
using ModifierPrices = row::TechSystemModifiers;

// Every tech system in design-list order (tech level, then name), with a lookup by identifier.
class TechCatalogue {
public:
    static TechCatalogue load();
    explicit TechCatalogue(std::vector<TechSystemRow> rows = {});
    const std::vector<TechSystemRow>& rows() const { return rows_; }
    const TechSystemRow* find(int32_t techSystemID) const;

private:
    std::vector<TechSystemRow> rows_;
    std::map<int32_t, size_t> index_;
};

std::vector<DesignTypeRow> designTypes();  // by DesignTypeID
std::optional<DesignTypeRow> designType(DesignTypeId designTypeID);

// The hulls of one design type, in display order (the first is the one a type change chooses).
std::vector<HullTypeRow> hullTypesOf(DesignTypeId designTypeID);
std::optional<HullTypeRow> hullType(HullTypeId hullTypeID);

// The single price row; all prices 0 when the table is empty.
ModifierPrices modifierPrices();

// Tech systems the ship modification boxes stand for.
namespace techid {
constexpr int32_t CargoHold = 3, Stores = 4, Quarters = 7, CompactQuarters = 8, LifeSupport = 10, Bridge = 15;
constexpr int32_t XORacks = 34, Atmospheric = 35, AdvMan = 58, AdvMan2 = 78, AdvMan3 = 390, Cloak = 436;
constexpr int32_t Tuner = 74, Tuner2 = 143, Tuner3 = 388, Tuner4 = 389, ArmouredXO = 478;
constexpr int32_t SurveySensor = 24, SurveyArray = 442;
}  // namespace techid

}  // namespace vt
