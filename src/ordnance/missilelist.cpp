#include "ordnance/missilelist.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <tuple>

#include "core/databases.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "ordnance/lookups.h"
#include "row/Ordnance.h"
#include "row/RaceTech.h"
#include "row/Weapons.h"

namespace vt::ordnance {

namespace {

enum Family { AM, AAM, AMP1, AMP2, SCW1, SCW2, Laser, Laser2, Laser3, Laser4 };

struct Modification {
    int32_t modID;
    const char* suffix;
    std::vector<Family> needs;
    std::vector<float> factors;
};

const std::vector<Modification>& modifications() {
    static const std::vector<Modification> table = {
        {1, "-a", {AM}, {4}},
        {2, "-b", {AAM}, {9}},
        {3, "-ap1", {AMP1, AM}, {4, 1.5f}},
        {4, "-bp1", {AMP1, AAM}, {9, 1.5f}},
        {5, "-ap2", {AMP2, AM}, {4, 2}},
        {6, "-bp2", {AMP2, AAM}, {9, 2}},
        {7, "-as1", {SCW1, AM}, {4, 1.75f}},
        {8, "-bs1", {SCW1, AAM}, {9, 1.75f}},
        {9, "-as2", {SCW2, AM}, {4, 2.25f}},
        {10, "-bs2", {SCW2, AAM}, {9, 2.25f}},
        {11, "-as1p1", {AM, SCW1, AMP1}, {4, 1.75f, 1.5f}},
        {12, "-as1p2", {AM, SCW1, AMP2}, {4, 1.75f, 2}},
        {13, "-as2p1", {AM, SCW2, AMP1}, {4, 2.25f, 1.5f}},
        {14, "-as2p2", {AM, SCW2, AMP2}, {4, 2.25f, 2}},
        {15, "-bs1p1", {AAM, SCW1, AMP1}, {9, 1.75f, 1.5f}},
        {16, "-bs1p2", {AAM, SCW1, AMP2}, {9, 1.75f, 2}},
        {17, "-bs2p1", {AAM, SCW2, AMP1}, {9, 2.25f, 1.5f}},
        {18, "-bs2p2", {AAM, SCW2, AMP2}, {9, 2.25f, 2}},
        {19, " LT1", {Laser}, {1}},
        {20, " LT2", {Laser2}, {4}},
        {21, " LT3", {Laser3}, {9}},
        {22, " LT4", {Laser4}, {16}},
    };
    return table;
}

bool column(const row::Ordnance& o, Family f) {
    switch (f) {
        case AM: return o.AM;
        case AAM: return o.AAM;
        case AMP1: return o.AMP1;
        case AMP2: return o.AMP2;
        case SCW1: return o.SCW1;
        case SCW2: return o.SCW2;
        case Laser: return o.Laser;
        case Laser2: return o.Laser2;
        case Laser3: return o.Laser3;
        case Laser4: return o.Laser4;
    }
    return false;
}

}  // namespace

std::vector<MissileVariant> PopulateMissileList(RaceId raceID, bool xoLoadout) {
    std::vector<MissileVariant> out;
    // Known techs, counted: an ordnance type is listed once for each known row of its tech.
    std::map<int32_t, int> known;
    if (raceID.value() > 0)
        for (const row::RaceTech& t :
             rows::select<row::RaceTech>(dbVeltrane(), "WHERE RaceID = ? AND Researching IN (0, 2)", {raceID}))
            ++known[t.TechID];
    bool open[10];
    for (int f = 0; f < 10; ++f) open[f] = raceID.value() <= 0 || known.count(kFamilyTech[f]);

    // The first weapon of each ordnance, modification and firing mode.
    const int32_t mode = xoLoadout ? kXOLaunch : kMagazineLaunch;
    std::map<std::pair<OrdnanceId, int32_t>, WeaponId> weapon;
    for (const row::Weapons& w : *rules<row::Weapons>())
        if (w.FiringMode == mode) weapon.emplace(std::make_pair(w.OrdnanceID, w.MissileModID), w.WeaponID);
    const auto weaponOf = [&](OrdnanceId ordnance, int32_t mod) {
        auto it = weapon.find({ordnance, mod});
        return it == weapon.end() ? WeaponId() : it->second;
    };

    std::vector<const row::Ordnance*> ordnance;
    for (const row::Ordnance& o : *rules<row::Ordnance>()) ordnance.push_back(&o);
    std::stable_sort(ordnance.begin(), ordnance.end(), [](auto* a, auto* b) { return a->OrderID < b->OrderID; });

    for (const row::Ordnance* o : ordnance) {
        if (xoLoadout && o->XOSize <= 0) continue;
        int times = 1;
        if (raceID.value() > 0) {
            auto it = known.find(o->TechID1);
            times = it == known.end() ? 0 : it->second;
        }
        for (int n = 0; n < times; ++n) {
            MissileVariant base;
            base.OrdnanceID = o->OrdnanceID;
            base.PlainName = o->Name;
            base.Name = o->Name + (o->XOLaunchOnly && !xoLoadout ? " (Mg)" : "");
            base.Cost = static_cast<float>(o->Cost);
            base.MgSpace = static_cast<float>(o->MgSpace);
            base.XOSize = o->XOSize;
            base.WeaponID = weaponOf(base.OrdnanceID, 0);
            out.push_back(base);
            for (const Modification& m : modifications()) {
                if (!std::all_of(m.needs.begin(), m.needs.end(), [&](Family f) { return column(*o, f) && open[f]; })) continue;
                MissileVariant v = base;
                v.ModID = m.modID;
                v.Name = v.PlainName = o->Name + m.suffix;
                float cost = static_cast<float>(o->Cost);
                for (float f : m.factors) cost *= f;
                v.Cost = cost;
                v.WeaponID = weaponOf(v.OrdnanceID, m.modID);
                out.push_back(v);
            }
        }
    }
    return out;
}

std::vector<MissileVariant> ammoVariantList(RaceId raceID) {
    if (raceID.value() <= 0) return {};
    std::vector<MissileVariant> out;
    for (MissileVariant& v : PopulateMissileList(raceID, false))
        if (v.WeaponID) {
            v.Name = v.PlainName;
            out.push_back(std::move(v));
        }
    std::stable_sort(out.begin(), out.end(), [](const MissileVariant& a, const MissileVariant& b) {
        return std::lexicographical_compare(a.Name.begin(), a.Name.end(), b.Name.begin(), b.Name.end(),
                                            [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
    });
    return out;
}

}  // namespace vt::ordnance
