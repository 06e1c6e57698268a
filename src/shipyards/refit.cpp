#include "shipyards/refit.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/db/variant.h"
#include "core/rules/catalogue.h"
#include "row/HullType.h"
#include "row/ShipClass.h"
#include "row/ShipComponent.h"
#include "row/ShipDesign.h"
#include "row/TechSystem.h"
#include "row/TechSystemModifiers.h"
#include "shipyards/lookups.h"

namespace vt::shipyards {

namespace {

using vt::shorthand::db;
using vt::shorthand::kCrLf;

// The engine group of a rules note: 0 A, 1 B, 2 C, 3 D; -1 for no engine.
int engineGroup(int32_t note) {
    switch (note) {
        case 1: case 4: return 0;
        case 3: case 5: return 1;
        case 9: case 10: return 2;
        case 11: case 12: case 15: case 16: case 17: case 18: return 3;
        default: return -1;
    }
}

struct Component {
    int32_t techSystemID = 0, number = 0;
    const row::TechSystem* tech = nullptr;
};

std::vector<Component> components(ShipDesignId designID) {
    std::vector<Component> out;
    auto tech = rules<row::TechSystem>();
    for (const auto& c : rows::select<row::ShipComponent>(db(), "WHERE ShipDesignID = ? ORDER BY rowid", {designID})) {
        Component k{c.TechSystemID.value(), c.NumberOfSystems, tech->find(c.TechSystemID)};
        if (k.tech) out.push_back(k);
    }
    return out;
}

struct ClassAndDesign {
    row::ShipClass cls;
    row::ShipDesign design;
};

std::optional<ClassAndDesign> classAndDesign(ShipClassId classID) {
    auto c = rows::find<row::ShipClass>(db(), classID);
    if (!c) return std::nullopt;
    auto d = rows::find<row::ShipDesign>(db(), ShipDesignId(c->DesignID));
    if (!d) return std::nullopt;
    return ClassAndDesign{*c, *d};
}

}  // namespace

double GetDesignEngineSpaces(ShipDesignId shipDesignID) {
    double sum = 0;
    for (const auto& c : components(shipDesignID))
        if (engineGroup(c.tech->NoteID.value()) >= 0) sum += c.tech->Spaces * c.number;
    return sum;
}

int32_t GetDesignEngineCost(ShipDesignId shipDesignID) {
    std::array<int32_t, 4> group{};
    for (const auto& c : components(shipDesignID)) {
        const int g = engineGroup(c.tech->NoteID.value());
        if (g < 0) continue;
        const double single = static_cast<float>(c.tech->Cost);
        group[g] = static_cast<int32_t>(roundHalfEven(group[g] + single * c.number));
    }
    return *std::max_element(group.begin(), group.end());
}

double CalculateRefitCost(ShipClassId oldClassID, ShipClassId newClassID, std::string& breakdown, double& costDifference,
                          double& spacesDifference, std::vector<std::string>* told) {
    auto tell = [told](const char* text) {
        if (told) told->push_back(text);
        return 0.0;
    };
    breakdown = std::string("Breakdown of new systems and cost:") + kCrLf + kCrLf;
    costDifference = 0;
    const auto oldOne = classAndDesign(oldClassID);
    if (!oldOne) return tell(kNoOriginalClass);
    const auto newOne = classAndDesign(newClassID);
    if (!newOne) return tell(kNoNewClass);
    if (oldOne->cls.HullTypeID != newOne->cls.HullTypeID) return tell(kDifferentHulls);
    if (newOne->cls.HullTypeID.value() == kDifferenceHull) {
        costDifference = newOne->cls.Cost - oldOne->cls.Cost;
        spacesDifference = static_cast<double>(newOne->cls.HullSpaces) - oldOne->cls.HullSpaces;
        return 0;
    }
    // The hull cost basis: the new class's hull spaces × its design's hull type's cost, in single precision.
    const row::HullType* hull = rules<row::HullType>()->find(newOne->design.HullTypeID);
    if (!hull) return tell(kHullNotFound);
    const double basis = static_cast<float>(static_cast<float>(newOne->cls.HullSpaces) * static_cast<float>(hull->HullCost));
    row::TechSystemModifiers m;
    if (auto mods = rules<row::TechSystemModifiers>(); mods->size() > 0) m = mods->rows().front();
    double total = 0;
    auto line = [&](const std::string& head, double cost, const char* unit = " MC") {
        total += cost;
        breakdown += head + plain(cost) + unit + kCrLf;
    };
    line("Refit of hull  ", 0.2 * basis, " MC ");
    const auto& nd = newOne->design;
    const auto& od = oldOne->design;
    const ShipDesignId newDesign = nd.ShipDesignID;
    if (nd.AtmosCap && !od.AtmosCap) line("Atmospheric Capability  ", static_cast<float>(m.ACCost) * basis);
    if (nd.AdvMan && !od.AdvMan) line("Advanced Manoeuvring One  ", static_cast<float>(m.AMCost) * GetDesignEngineCost(newDesign));
    if (nd.AdvMan2 && !od.AdvMan2) line("Advanced Manoeuvring Two  ", static_cast<float>(m.AM2Cost) * GetDesignEngineCost(newDesign));
    if (nd.AdvMan3 && !od.AdvMan3) line("Advanced Manoeuvring Three  ", static_cast<float>(m.AM3Cost) * GetDesignEngineCost(newDesign));
    if (nd.XORacks > od.XORacks)
        line(std::to_string(nd.XORacks - od.XORacks) + "x XO rack  ", static_cast<double>(m.XORackCost) * (nd.XORacks - od.XORacks));
    if (nd.XOGRacks > od.XOGRacks)
        line(std::to_string(nd.XOGRacks - od.XOGRacks) + "x XOg rack  ",
             static_cast<double>(m.XOGRackCost) * (nd.XOGRacks - od.XOGRacks));
    if (nd.Armoured && !od.Armoured)
        line(std::to_string(nd.XORacks) + "x XOa rack  ", static_cast<double>(m.XOARackCost) * nd.XORacks);
    else if (nd.Armoured && od.Armoured && nd.XORacks > od.XORacks)
        line(std::to_string(nd.XORacks - od.XORacks) + "x XOa rack  ",
             static_cast<double>(m.XOARackCost) * (nd.XORacks - od.XORacks));
    const double factor = static_cast<float>(m.IT2Factor);
    if (nd.EngTune2 && !od.EngTune2)
        line("Second Generation Engine Tuner  ", GetDesignEngineSpaces(newDesign) * m.IT2Cost * factor);
    if (nd.EngTune3 && !od.EngTune3)
        line("Third Generation Engine Tuner  ", GetDesignEngineSpaces(newDesign) * m.IT3Cost * factor);
    if (nd.EngTune4 && !od.EngTune4)
        line("Fourth Generation Engine Tuner  ", GetDesignEngineSpaces(newDesign) * m.IT4Cost * factor);
    const auto oldParts = components(od.ShipDesignID);
    for (const auto& c : components(newDesign)) {
        auto o = std::find_if(oldParts.begin(), oldParts.end(), [&](const Component& x) { return x.techSystemID == c.techSystemID; });
        const int32_t extra = o == oldParts.end() ? c.number : c.number - o->number;
        if (extra <= 0) continue;
        line(std::to_string(extra) + "x " + c.tech->Name + "  ", static_cast<double>(static_cast<float>(c.tech->Cost)) * extra);
    }
    return total;
}

RefitFigures refitFigures(ShipClassId oldClassID, ShipClassId newClassID, std::vector<std::string>* told) {
    RefitFigures f;
    double costDifference = 0, spacesDifference = 0;
    f.cost = CalculateRefitCost(oldClassID, newClassID, f.breakdown, costDifference, spacesDifference, told);
    f.spaces = db().scalar("SELECT HullSpaces FROM ShipClass WHERE ShipClassID = ?", {oldClassID}).toDoubleOr(0);
    if (costDifference > 0) {
        f.cost = costDifference;
        f.byDifference = true;
        f.spacesDifference = spacesDifference;
        f.spaces = 2 * spacesDifference;
    }
    return f;
}

}  // namespace vt::shipyards
