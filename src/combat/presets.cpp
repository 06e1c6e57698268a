#include "combat/presets.h"

#include <optional>
#include <type_traits>

#include "core/action.h"
#include "core/commandwrites.h"
#include "core/db/rows.h"
#include "core/gamesettings.h"
#include "core/numbers.h"
#include "core/shorthand.h"
#include "row/App.h"
#include "row/Resolver.h"

namespace vt::combat {

namespace {

using std::to_string;
using vt::shorthand::db;

// The preset row's columns come in families named by a stem and the control's index.
double presetValue(const row::Resolver& r, const std::string& name) {
    double value = 0;
    row::Resolver::columns([&](const char* column, auto member, int) {
        using T = std::remove_cvref_t<decltype(r.*member)>;
        if constexpr (std::is_arithmetic_v<T>)
            if (name == column) value = static_cast<double>(r.*member);
    });
    return value;
}

void setPresetValue(row::Resolver& r, const std::string& name, double value) {
    row::Resolver::columns([&](const char* column, auto member, int) {
        using T = std::remove_cvref_t<decltype(r.*member)>;
        if constexpr (std::is_arithmetic_v<T>)
            if (name == column) r.*member = static_cast<T>(value);
    });
}

std::optional<row::Resolver> presetRowOf(int preset) {
    return rows::first<row::Resolver>(db(), "WHERE GameID = ? AND Preset = ? ORDER BY ResolverID", {game().nGameID, preset});
}

std::string presetNumberText(double v) { return NumberText(v); }

// What Save writes and Load restores, control by control.
struct PresetBinding {
    const row::Resolver* in = nullptr;
    row::Resolver* out = nullptr;
    const ResolverLists* lists = nullptr;

    void number(const std::string& column, std::string& box) const {
        if (out) setPresetValue(*out, column, boxValue(box));
        else box = presetNumberText(presetValue(*in, column));
    }
    void tick(const std::string& column, bool& box) const {
        if (out) setPresetValue(*out, column, box ? 1 : 0);
        else box = presetValue(*in, column) != 0;
    }
    void list(const std::string& column, int& position, size_t entries) const {
        if (out) return setPresetValue(*out, column, position);
        const auto p = static_cast<int>(presetValue(*in, column));
        if (p >= -1 && p < static_cast<int>(entries)) position = p;
    }
};

void bindWeapons(const PresetBinding& b, ResolverSetup& s) {
    for (int k = 0; k < kWeaponTypes; ++k) b.list("Weapon" + to_string(k), s.weapons[static_cast<size_t>(k)].weapon, b.lists->weapons.size());
    for (int k = 0; k < kWeaponTypes; ++k)
        for (int g = 0; g < kGradeGroups; ++g)
            b.number("txt" + to_string(k) + to_string(g), s.weapons[static_cast<size_t>(k)].numbers[static_cast<size_t>(g)]);
}

void bindEverythingElse(const PresetBinding& b, ResolverSetup& s) {
    const size_t grades = b.lists->grades.size();
    for (int g = 0; g < kGradeGroups; ++g) {
        GradeGroup& c = s.groups[static_cast<size_t>(g)];
        const std::string n = to_string(g);
        b.list("Grade" + n, c.grade, grades);
        b.number("Range" + n, c.range);
        b.tick("Blind" + n, c.blindSpot);
        b.tick("NoQ" + n, c.noCrewQuarters);
        b.tick("transit" + n, c.transit);
        b.tick("detune" + n, c.detuning);
        b.tick("Mx" + n, c.noMultiplex);
        b.number("Mix" + n, c.fireControl);
        b.number("ECCM" + n, c.eccm);
    }
    ResolverDefender& d = s.defender;
    for (int p = 0; p < kPDRows; ++p) b.list("DefGrade" + to_string(p), d.pd[static_cast<size_t>(p)].grade, grades);
    if (b.out) {
        b.number("EM", d.emPoints);
        b.number("EDM", d.edMissiles);
        b.tick("ECM1", d.ecm);
        b.tick("ECM4", d.ecm4);
    } else {
        // Restored as the user would set them: the EM points first, so the ECM boxes saved come back.
        std::string em;
        b.number("EM", em);
        setEMPoints(d, em);
        b.number("EDM", d.edMissiles);
        bool ecm = false, ecm4 = false;
        b.tick("ECM1", ecm);
        b.tick("ECM4", ecm4);
        if (ecm != d.ecm) tickECM(d, ecm);
        if (ecm4 != d.ecm4) tickECM4(d, ecm4);
    }
    for (int p = 0; p < kPDRows; ++p) {
        PDRow& row = d.pd[static_cast<size_t>(p)];
        b.list("PD" + to_string(p + 1), row.type, b.lists->pointDefence.size());
    }
    for (int p = 0; p < kPDRows; ++p) b.number("PD" + to_string(p + 1) + "Num", d.pd[static_cast<size_t>(p)].number);
    for (int p = 0; p < kPDRows; ++p) b.tick("PDQ" + to_string(p), d.pd[static_cast<size_t>(p)].noCrewQuarters);
    for (int p = 0; p < kPDRows; ++p) b.tick("PDTran" + to_string(p), d.pd[static_cast<size_t>(p)].transit);
}

}  // namespace

std::string presetRefusal(int preset, bool load) {
    if (preset >= 1 && preset <= kPresets) return {};
    return load ? kPresetCannotBeLoaded : kPresetCannotBeModified;
}

bool savePreset(int preset, const ResolverSetup& s) {
    if (!presetRefusal(preset, false).empty()) return false;
    return runAction("cmdSave_Click", [&] {
        const std::optional<row::Resolver> stored = presetRowOf(preset);
        row::Resolver r = stored.value_or(row::Resolver{});
        r.GameID = game().nGameID;
        r.Preset = preset;
        ResolverSetup copy = s;
        const ResolverLists none;
        const PresetBinding b{nullptr, &r, &none};
        bindWeapons(b, copy);
        bindEverythingElse(b, copy);
        if (stored)
            rows::update(db(), r);
        else
            rows::insert(db(), r);
    });
}

bool loadPreset(int preset, ResolverSetup& s, bool weaponsOnly, const ResolverLists& lists) {
    if (!presetRefusal(preset, true).empty()) return false;
    std::optional<row::Resolver> stored;
    if (!runAction("cmdLoad_Click", [&] { stored = presetRowOf(preset); }) || !stored) return false;
    const PresetBinding b{&*stored, nullptr, &lists};
    if (!weaponsOnly) bindEverythingElse(b, s);
    bindWeapons(b, s);
    return true;
}

bool readNoZeroRangeWarnings() {
    const auto app = rows::first<row::App>(db(), "ORDER BY rowid");
    return app && app->NoZeroStatus != 0;
}

void storeNoZeroRangeWarnings(bool on) {
    runAction("chkZeroRange_Click", [&] {
        WindowSettingWrite setting;
        db().execute("UPDATE App SET NoZeroStatus = ?", {on ? 1 : 0});
    });
}

}  // namespace vt::combat
