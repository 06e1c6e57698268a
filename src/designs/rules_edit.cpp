#include "designs/rules_edit.h"

#include <algorithm>

#include "core/action.h"
#include "core/databases.h"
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

namespace {

// The boxes of a hull type read through their fields, or the first refusal.
struct HullRead {
    double size = 0, cost = 0, tm = 0, m = 0, c = 0, j = 0;
};
std::optional<std::string> readHull(const HullFields& f, bool moves, HullRead& r) {
    // A hull of a design type that moves needs speeds above 0; bases keep 0.
    const double slowest = moves ? 1 : 0;
    std::optional<std::string> refusal;
    if (!refusal) refusal = numberRefusal(f.size, {"Maximum Hull Size", 1, 10000, true}, r.size);
    if (!refusal) refusal = numberRefusal(f.cost, {"Cost Per Hull Space", 0, 1000, false}, r.cost);
    if (!refusal) refusal = numberRefusal(f.turnMode, {"Standard Turn Mode", 0, 100, true}, r.tm);
    if (!refusal) refusal = numberRefusal(f.milSpeed, {"Maximum Military Speed", slowest, 100, true}, r.m);
    if (!refusal) refusal = numberRefusal(f.commSpeed, {"Max Commercial Speed", slowest, 100, true}, r.c);
    if (!refusal) refusal = numberRefusal(f.jSpeed, {"Maximum J-Engine Speed", slowest, 100, true}, r.j);
    return refusal;
}

const DesignTypeRow* hullDesignType(const std::optional<HullTypeRow>& h) {
    return h ? rules<row::DesignType>()->find(h->DesignTypeID) : nullptr;
}

}  // namespace

CommandRefusal SaveHullType::check() const {
    const std::optional<HullTypeRow> h = hullType(hullTypeID);
    const DesignTypeRow* type = hullDesignType(h);
    if (!type) return std::string("Please choose a hull type");
    HullRead r;
    return readHull(fields, type->EngineType != 0, r);
}

void SaveHullType::apply() {
    const std::optional<HullTypeRow> found = hullType(hullTypeID);
    const HullTypeRow& h = *found;
    HullRead r;
    readHull(fields, hullDesignType(found)->EngineType != 0, r);
    int32_t milEngines = h.MaxMilEngines, commEngines = h.MaxCommEngines, jEngines = h.MaxJEngines;
    int32_t engines = h.MaxEngines;
    auto speed = [](double v) { return static_cast<int32_t>(roundHalfEven(v)); };
    if (speed(r.m) != h.MaxMilSpeed) {
        milEngines = static_cast<int32_t>(RoundUp(static_cast<double>(h.EngPerMP) * speed(r.m)));
        if (h.EngineTypeID == 22) engines = milEngines;
    }
    if (speed(r.c) != h.MaxCommSpeed) {
        commEngines = static_cast<int32_t>(RoundUp(static_cast<double>(h.EngPerMP) * speed(r.c)));
        if (h.EngineTypeID == 19) engines = commEngines;
    }
    if (speed(r.j) != h.MaxJSpeed) jEngines = static_cast<int32_t>(RoundUp(static_cast<double>(h.JEngPerMP) * speed(r.j)));
    HullTypeRow edited = h;
    edited.MaxMilEngines = milEngines;
    edited.MaxCommEngines = commEngines;
    edited.MaxJEngines = jEngines;
    edited.MaxEngines = engines;
    edited.TurnMode = speed(r.tm);
    edited.HullCost = static_cast<double>(static_cast<float>(r.cost));
    edited.MaxMilSpeed = speed(r.m);
    edited.MaxJSpeed = speed(r.j);
    edited.MaxCommSpeed = speed(r.c);
    edited.HullSpaces = speed(r.size);
    using H = row::HullType;
    rows::update(dbVeltrane(), edited, &H::MaxMilEngines, &H::MaxCommEngines, &H::MaxJEngines, &H::MaxEngines, &H::TurnMode,
                 &H::HullCost, &H::MaxMilSpeed, &H::MaxJSpeed, &H::MaxCommSpeed, &H::HullSpaces);
    reloadRules();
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

MaintenanceRead readMaintenanceBoxes(const std::array<std::string, 8>& boxes) {
    MaintenanceRead out;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto v = readNumberBox(boxes[i], kMaintenanceFields[i]);
        out.percentages[i] = v.value_or(kMaintenanceFields[i].low);
        if (!v && out.refused < 0) out.refused = static_cast<int>(i);
    }
    return out;
}

int refusedMaintenanceBox(const std::array<std::string, 8>& boxes) { return readMaintenanceBoxes(boxes).refused; }

void SaveMaintenance::apply() {
    std::string sql = "update DesignType set Maintenance = case DesignTypeID";
    Params p;
    for (int i = 0; i < 8; ++i) {
        sql += " when ? then ?";
        p.push_back(Variant(i + 1));
        p.push_back(Variant(static_cast<double>(static_cast<float>(percentages[static_cast<std::size_t>(i)] / 100))));
    }
    sql += " end where DesignTypeID between 1 and 8";
    dbVeltrane().execute(sql, p);
    reloadRules();
}

}  // namespace vt
