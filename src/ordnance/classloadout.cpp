#include "ordnance/classloadout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/db/rows.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "ordnance/lookups.h"
#include "row/ClassOrdnance.h"
#include "row/ClassXO.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "row/Weapons.h"

namespace vt::ordnance {

namespace {

using vt::shorthand::db;

std::string plain(double v) { return GeneralText(static_cast<float>(v), 7); }

// Rounds as typed, held well inside the 32-bit range so no product overflows.
int32_t rounds(const std::string& typed) {
    const double v = std::nearbyint(LeadingNumber(typed));
    if (!std::isfinite(v)) return 0;
    return static_cast<int32_t>(std::clamp(v, -99999999.0, 99999999.0));
}

}  // namespace

int32_t classMagazineCapacity(ShipClassId classID) {
    const auto c = rows::find<row::ShipClass>(db(), classID);
    if (!c) return 0;
    return static_cast<int32_t>(std::nearbyint(200.0 * (c->MagazineCapacity + c->MagazineCapacitySF)));
}

int32_t classXOCapacity(ShipClassId classID) {
    const auto c = rows::find<row::ShipClass>(db(), classID);
    if (!c) return 0;
    const auto d = rows::find<row::ShipDesign>(db(), ShipDesignId(c->DesignID));
    return d ? d->XORacks : 0;
}

LoadoutCalc::LoadoutCalc(ShipClassId classID, RaceId raceID, bool xo) : classID_(classID), raceID_(raceID.value()), xo_(xo) {
    rows_.fill(-1);
    variants_ = PopulateMissileList(raceID, xo);
    if (classID.value() > 0) capacity_ = xo ? classXOCapacity(classID) : classMagazineCapacity(classID);
}

std::string LoadoutCalc::entryCost(int variant) const { return plain(variants_.at(variant).Cost); }
std::string LoadoutCalc::entrySpace(int variant) const {
    const MissileVariant& v = variants_.at(variant);
    return xo_ ? std::to_string(v.XOSize) : plain(v.MgSpace);
}

int LoadoutCalc::addType(int variant, std::string& refusal) {
    MissileVariant& v = variants_.at(variant);
    if (v.Number > 0) {
        refusal = kAlreadySelected;
        return -1;
    }
    for (int r = 0; r < kRows; ++r)
        if (rows_[r] < 0) {
            rows_[r] = variant;
            v.Number = 1;
            return r;
        }
    refusal = kNoMoreRows;
    return -1;
}

void LoadoutCalc::setNumber(int row, const std::string& typed) {
    if (rows_.at(row) < 0) return;
    variants_[rows_[row]].Number = rounds(typed);
}

void LoadoutCalc::removeRow(int row) {
    if (rows_.at(row) < 0) return;
    variants_[rows_[row]].Number = 0;
    rows_[row] = -1;
}

std::string LoadoutCalc::rowName(int row) const { return rows_.at(row) < 0 ? "No Item " : variants_[rows_[row]].Name; }

std::string LoadoutCalc::rowCost(int row) const {
    if (rows_.at(row) < 0) return {};
    const MissileVariant& v = variants_[rows_[row]];
    return FixedText(v.Cost * v.Number, 2);
}

std::string LoadoutCalc::rowSpace(int row) const {
    if (rows_.at(row) < 0) return {};
    const MissileVariant& v = variants_[rows_[row]];
    return xo_ ? std::to_string(static_cast<int64_t>(v.Number) * v.XOSize) : plain(static_cast<float>(v.MgSpace) * v.Number);
}

double LoadoutCalc::totalCost() const {
    float sum = 0;
    for (const MissileVariant& v : variants_) sum += static_cast<float>(v.Cost) * v.Number;
    return sum;
}

double LoadoutCalc::totalSpace() const { return spaceOf(false); }
double LoadoutCalc::storedSpace() const { return spaceOf(true); }

double LoadoutCalc::spaceOf(bool storedOnly) const {
    float sum = 0;
    for (const MissileVariant& v : variants_) {
        if (storedOnly && v.Number <= 0) continue;
        sum += xo_ ? static_cast<float>(static_cast<int64_t>(v.Number) * v.XOSize) : static_cast<float>(v.MgSpace) * v.Number;
    }
    return sum;
}

std::string LoadoutCalc::totalCostText() const { return plain(totalCost()); }
std::string LoadoutCalc::totalSpaceText() const { return plain(totalSpace()); }

CommandRefusal SaveClassLoadout::check(RaceId race) const {
    // The calculator opened from the menu has no class to store under.
    if (!race) return std::string("No current record.");
    // Judged on what would be stored: a row typed below 0 is not stored, so it cannot make room.
    // The capacity is the class's as stored now, not what the calculator read when it opened.
    const int32_t capacity = calc.xo() ? classXOCapacity(classID) : classMagazineCapacity(classID);
    if (calc.storedSpace() > capacity)
        return calc.xo() ? "This loadout exceeds the external ordnance capacity of the selected class (Class XO Capacity: " +
                               std::to_string(capacity) + ")"
                         : "This loadout exceeds the magazine capacity of the selected class (Class Mg Capacity: " +
                               std::to_string(capacity) + ")";
    return std::nullopt;
}

void SaveClassLoadout::apply() {
    {
        const auto weapons = rules<row::Weapons>();
        db().execute(calc.xo() ? "DELETE FROM ClassXO WHERE ShipClassID = ?" : "DELETE FROM ClassOrdnance WHERE ShipClassID = ?",
                     {classID});
        for (const MissileVariant& v : calc.variants()) {
            if (v.Number <= 0 || !v.WeaponID) continue;
            const row::Weapons* w = weapons->find(v.WeaponID);
            const bool defensive = w && w->Defensive;
            // Both tables share the load columns; XO rows also carry the rack size.
            auto fill = [&](auto r) {
                r.ShipClassID = classID;
                r.OrdnanceName = v.Name;
                r.OrdnanceID = v.OrdnanceID;
                r.Number = v.Number;
                r.Cost = v.Cost;
                r.ModID = v.ModID;
                r.WeaponID = v.WeaponID;
                r.Defensive = defensive;
                r.MgSpace = v.MgSpace;
                r.LauncherType = GetLauncherType(v.OrdnanceID);
                return r;
            };
            if (calc.xo()) {
                row::ClassXO r = fill(row::ClassXO{});
                r.XOSize = v.XOSize;
                rows::insert(db(), r);
            } else {
                row::ClassOrdnance r = fill(row::ClassOrdnance{});
                rows::insert(db(), r);
            }
        }
    }
}

}  // namespace vt::ordnance
