#include "designs/rules_edit.h"

#include <algorithm>

#include "core/action.h"
#include "core/context.h"
#include "core/rules/catalogue.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "designs/catalogue.h"
#include "designs/stats.h"

namespace vt {

namespace {

// The box's value in the field's range, or the range message.
std::optional<std::string> numberRefusal(const std::string& text, const NumberField& field, double& out) {
    std::string refusal;
    const auto v = readNumberBox(text, field, &refusal);
    if (!v) return refusal;
    out = *v;
    return std::nullopt;
}

}  // namespace

std::vector<FillItem> hullEditorList() {
    return trap("lstHull", [] {
        std::vector<FillItem> items;
        std::vector<row::HullType> hulls = rules<row::HullType>()->rows();
        std::stable_sort(hulls.begin(), hulls.end(),
                         [](const row::HullType& a, const row::HullType& b) { return a.DisplayOrder < b.DisplayOrder; });
        for (const row::HullType& h : hulls) items.push_back({h.HullTypeDesc, h.HullTypeID.value()});
        return items;
    });
}

std::optional<HullFields> hullFields(HullTypeId id) {
    return trap("lstHull", [&]() -> std::optional<HullFields> {
        std::optional<HullTypeRow> found = hullType(id);
        if (!found) return std::nullopt;
        const HullTypeRow& h = *found;
        const DesignTypeRow* type = rules<row::DesignType>()->find(h.DesignTypeID);
        HullFields f;
        f.abbr = h.HullAbbr;
        f.hullClass = type ? type->DesignTypeDesc : "";
        f.turnMode = std::to_string(h.TurnMode);
        f.cost = singleText(h.HullCost);
        f.milSpeed = std::to_string(h.MaxMilSpeed);
        f.jSpeed = std::to_string(h.MaxJSpeed);
        f.commSpeed = std::to_string(h.MaxCommSpeed);
        f.size = std::to_string(h.HullSpaces);
        return f;
    });
}

std::optional<std::string> saveHullFields(const RaceAccess& access, HullTypeId id, const HullFields& f) {
    return trap("cmdSave", [&]() -> std::optional<std::string> {
        access.requireSpaceMaster();
        Database& db = dbVeltrane();
        std::optional<HullTypeRow> found = hullType(id);
        const DesignTypeRow* type = found ? rules<row::DesignType>()->find(found->DesignTypeID) : nullptr;
        if (!type) {
            return std::string("Please choose a hull type");
        }
        const HullTypeRow& h = *found;
        // A hull of a design type that moves needs speeds above 0; bases keep 0.
        bool moves = type->EngineType != 0;
        double size = 0, cost = 0, tm = 0, m = 0, c = 0, j = 0;
        std::optional<std::string> refusal;
        const double slowest = moves ? 1 : 0;
        if (!refusal) refusal = numberRefusal(f.size, {"Maximum Hull Size", 1, 10000, true}, size);
        if (!refusal) refusal = numberRefusal(f.cost, {"Cost Per Hull Space", 0, 1000, false}, cost);
        if (!refusal) refusal = numberRefusal(f.turnMode, {"Standard Turn Mode", 0, 100, true}, tm);
        if (!refusal) refusal = numberRefusal(f.milSpeed, {"Maximum Military Speed", slowest, 100, true}, m);
        if (!refusal) refusal = numberRefusal(f.commSpeed, {"Max Commercial Speed", slowest, 100, true}, c);
        if (!refusal) refusal = numberRefusal(f.jSpeed, {"Maximum J-Engine Speed", slowest, 100, true}, j);
        if (refusal) return refusal;
        int32_t milEngines = h.MaxMilEngines, commEngines = h.MaxCommEngines, jEngines = h.MaxJEngines;
        int32_t engines = h.MaxEngines;
        auto speed = [](double v) { return static_cast<int32_t>(roundHalfEven(v)); };
        if (speed(m) != h.MaxMilSpeed) {
            milEngines = static_cast<int32_t>(RoundUp(static_cast<double>(h.EngPerMP) * speed(m)));
            if (h.EngineTypeID == 22) engines = milEngines;
        }
        if (speed(c) != h.MaxCommSpeed) {
            commEngines = static_cast<int32_t>(RoundUp(static_cast<double>(h.EngPerMP) * speed(c)));
            if (h.EngineTypeID == 19) engines = commEngines;
        }
        if (speed(j) != h.MaxJSpeed)
            jEngines = static_cast<int32_t>(RoundUp(static_cast<double>(h.JEngPerMP) * speed(j)));
        HullTypeRow edited = h;
        edited.MaxMilEngines = milEngines;
        edited.MaxCommEngines = commEngines;
        edited.MaxJEngines = jEngines;
        edited.MaxEngines = engines;
        edited.TurnMode = speed(tm);
        edited.HullCost = static_cast<double>(static_cast<float>(cost));
        edited.MaxMilSpeed = speed(m);
        edited.MaxJSpeed = speed(j);
        edited.MaxCommSpeed = speed(c);
        edited.HullSpaces = speed(size);
        using H = row::HullType;
        rows::update(db, edited, &H::MaxMilEngines, &H::MaxCommEngines, &H::MaxJEngines, &H::MaxEngines, &H::TurnMode,
                     &H::HullCost, &H::MaxMilSpeed, &H::MaxJSpeed, &H::MaxCommSpeed, &H::HullSpaces);
        reloadRules();
        return std::nullopt;
    });
}

std::array<std::string, 8> maintenancePercentages() {
    return trap("Form_Load", [] {
        std::array<std::string, 8> out;
        for (const row::DesignType& t : *rules<row::DesignType>()) {
            const int32_t id = t.DesignTypeID.value();
            if (id >= 1 && id <= 8) out[id - 1] = singleText(static_cast<float>(t.Maintenance) * 100.0f);
        }
        return out;
    });
}

int saveMaintenancePercentages(const RaceAccess& access, const std::array<std::string, 8>& boxes) {
    return trap("cmdSave", [&] {
        access.requireSpaceMaster();
        std::array<double, 8> values{};
        for (int i = 0; i < 8; ++i) {
            const auto v = readNumberBox(boxes[i], {"", 1, 100, false});
            if (v) values[i] = *v;
            if (!v) return i;
        }
        std::string sql = "update DesignType set Maintenance = case DesignTypeID";
        Params p;
        for (int i = 0; i < 8; ++i) {
            sql += " when ? then ?";
            p.push_back(Variant(i + 1));
            p.push_back(Variant(static_cast<double>(static_cast<float>(values[i] / 100))));
        }
        sql += " end where DesignTypeID between 1 and 8";
        dbVeltrane().execute(sql, p);
        reloadRules();
        return -1;
    });
}

}  // namespace vt
