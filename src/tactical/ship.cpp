#include "tactical/ship.h"

#include "core/db/rows.h"
#include "core/errors.h"
#include "core/lookups.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "ordnance/lookups.h"
#include "row/ClassOrdnance.h"
#include "row/DamagedComponent.h"
#include "row/Expendables.h"
#include "row/Ordnance.h"
#include "row/ShipComponent.h"
#include "row/ShipItem.h"
#include "row/ShipSC.h"
#include "row/TechSystem.h"

namespace vt::tactical {

namespace {
using vt::shorthand::db;

constexpr int32_t kSensor2 = 51, kSensor1 = 335, kMilitaryDrive = 22, kCommercialDrive = 19, kTacticalDrive = 169;

bool isWeapon(const Component& c) { return c.WeaponType >= 1 && c.WeaponType <= 4 && c.working() > 0; }
}  // namespace

std::vector<Line> ShipComponents::DisplayWeapons() const {
    std::vector<Line> out;
    for (const Component& c : *this)
        if (isWeapon(c))
            out.emplace_back(std::to_string(c.working()) + "x " + c.ComponentName + " - R" + std::to_string(c.WpnMaxRange),
                             c.TechSystemID.value());
    return out;
}

int32_t ShipComponents::GetMaxWpnRange() const {
    int32_t best = 0;
    for (const Component& c : *this)
        if (isWeapon(c)) best = std::max(best, c.WpnMaxRange);
    return best;
}

int32_t ShipLoadout::GetBestRange(int32_t launcherType) const {
    int32_t best = 0;
    for (const Ordnance& o : *this)
        if (o.LauncherType == launcherType) best = std::max(best, o.Range);
    return best;
}

std::vector<Line> ShipLoadout::DisplayOrdnance() const {
    std::vector<Line> out;
    for (const Ordnance& o : *this) out.emplace_back(std::to_string(o.NumItem) + "x " + o.OrdnanceName, o.OrderID);
    return out;
}

std::string ShipLoadout::DisplayOrdnanceCS() const {
    std::string out;
    for (const Ordnance& o : *this) out += std::to_string(o.NumItem) + "x " + o.OrdnanceName + " ";
    return out;
}

std::vector<Line> CargoSC::DisplayItems() const {
    std::vector<Line> out;
    for (const ShipItem& i : *this) out.emplace_back(std::to_string(i.SINumber) + "x " + i.SIName, i.TechSystemID.value());
    return out;
}

void Ship::CreateLoadout() {
    trap("CreateLoadout", [&] {
        auto ordnance = rules<row::Ordnance>();
        for (const row::ClassOrdnance& c :
             rows::select<row::ClassOrdnance>(db(), "WHERE ShipClassID = ?", {ShipClassID})) {
            const row::Ordnance* o = ordnance->find(c.OrdnanceID);
            if (!o) continue;
            CurrentLoadout.add({c.Number, o->OrderID, c.OrdnanceName, static_cast<float>(o->MgSpace), o->Range,
                                o->TargetType, c.LauncherType},
                               std::to_string(c.ClassOrdnanceID.value()));
        }
    });
}

void Ship::LoadCargoSC() {
    trap("LoadCargoSC", [&] {
        auto expendables = rules<row::Expendables>();
        auto tech = rules<row::TechSystem>();
        const auto add = [&](ExpendId expendID, int32_t number, bool craft) {
            const row::Expendables* e = expendables->find(expendID);
            const row::TechSystem* t = e ? tech->find(e->TechSystemID) : nullptr;
            if (!t) return;
            const std::string key = std::to_string(t->TechSystemID.value());
            // One entry per tech system: a second item of one is left out.
            if (CurrentCargoSC.contains(key)) return;
            CurrentCargoSC.add({t->TechSystemID, craft ? static_cast<float>(e->BoatBayPoints) : 0.0f, e->Type,
                                craft ? 0.0f : static_cast<float>(t->CargoPoints), t->Name, number, t->Code},
                               key);
        };
        for (const row::ShipSC& s : rows::select<row::ShipSC>(db(), "WHERE ShipID = ?", {ShipID}))
            add(s.ExpendID, s.Number, true);
        for (const row::ShipItem& s : rows::select<row::ShipItem>(db(), "WHERE ShipID = ?", {ShipID}))
            add(s.ExpendID, s.NumExpend, false);
    });
}

void Ship::LoadComponents() {
    trap("LoadComponents", [&] {
        Components.clear();
        SensorCapability = 0;
        int32_t military = 0, tactical = 0, commercial = 0;
        const ShipDesignId design = GetDesignIDFromShipID(ShipID);
        auto tech = rules<row::TechSystem>();
        std::map<int32_t, int32_t> damaged;
        for (const row::DamagedComponent& d :
             rows::select<row::DamagedComponent>(db(), "WHERE ShipID = ?", {ShipID}))
            damaged[d.ComponentID] = d.Number;
        for (const row::ShipComponent& c :
             rows::select<row::ShipComponent>(db(), "WHERE ShipDesignID = ?", {design})) {
            const row::TechSystem* t = tech->find(c.TechSystemID);
            if (!t) continue;
            const int32_t id = t->TechSystemID.value();
            const auto it = damaged.find(id);
            const int32_t hit = it == damaged.end() ? 0 : it->second;
            int32_t range = 0;
            switch (t->WeaponType) {
            case 1: range = CurrentLoadout.GetBestRange(1); break;
            case 2: range = CurrentLoadout.GetBestRange(2); break;
            case 3: range = ordnance::GetWeaponRange(id); break;
            case 4: range = 60; break;
            case 5:
            case 6: range = ordnance::GetOffPDRange(id); break;
            default: break;
            }
            if (id == kSensor2 && c.NumberOfSystems > hit) SensorCapability = 2;
            if (id == kSensor1 && c.NumberOfSystems > hit && SensorCapability == 0) SensorCapability = 1;
            if (t->Engine) {
                if (id == kMilitaryDrive) military += c.NumberOfSystems - hit;
                else if (id == kCommercialDrive) commercial += c.NumberOfSystems - hit;
                else if (id == kTacticalDrive) tactical += c.NumberOfSystems - hit;
            }
            const std::string key = std::to_string(id);
            if (Components.contains(key)) continue;
            Components.add({t->Name, t->TechSystemID, c.NumberOfSystems, hit, t->Code, t->EMBonus, t->AttDefBonus, t->NoteID,
                            t->WeaponType, t->CSDisplayLevel, range},
                           key);
        }
        EngineStrength = military;
        EngineType = "Military";
        if (commercial > EngineStrength) EngineStrength = commercial, EngineType = "Commercial";
        if (tactical > EngineStrength) EngineStrength = tactical, EngineType = "Tactical";
    });
}

int32_t Ship::GetMaxShipRange() const { return Components.GetMaxWpnRange(); }

ShipGridRow Ship::DisplayFullShipDetails(const std::function<bool(const std::string&)>& wide) const {
    ShipGridRow r;
    r.cells[0] = ShipName;
    r.cells[1] = ShipClassName;
    r.cells[2] = GetGradeFromGradeID(GradeID);
    r.cells[3] = std::to_string(MaxSpeed);
    r.cells[4] = NumberText(RateOfTurn);
    r.cells[6] = CurrentLoadout.DisplayOrdnanceCS();
    if (wide && (wide(ShipClassName) || wide(ShipName))) r.tall = true;
    if (ControlSheet.size() > 100) {
        r.cells[5] = ControlSheet.substr(0, 100) + "\r\n" + ControlSheet.substr(100);
        r.tall = true;
    } else
        r.cells[5] = ControlSheet;
    return r;
}

std::vector<Line> Ship::smallCraftAndLoadout() const {
    std::vector<Line> out = CurrentCargoSC.DisplayItems();
    for (auto& l : CurrentLoadout.DisplayOrdnance()) out.push_back(l);
    return out;
}

}  // namespace vt::tactical
