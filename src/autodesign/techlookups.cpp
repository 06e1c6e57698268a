#include "autodesign/techlookups.h"

#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/lookups.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "row/DesignPhil.h"
#include "row/RaceTech.h"
#include "row/rules.h"

namespace vt::autodesign {

namespace {

// The tech systems of the race's RaceTech rows (researched ones only when asked), best first.
template <class Keep>
int32_t bestOfRace(RaceId raceID, bool researchedOnly, Keep keep) {
    auto tech = rules<row::TechSystem>();
    const std::string where = researchedOnly ? "WHERE RaceID = ? AND Researching = 0" : "WHERE RaceID = ?";
    const row::TechSystem* best = nullptr;
    for (const auto& rt : rows::select<row::RaceTech>(dbVeltrane(), where, {raceID})) {
        const row::TechSystem* t = tech->find(TechSystemId(rt.TechID));
        if (!t || !keep(*t)) continue;
        if (!best || t->TechLevel > best->TechLevel ||
            (t->TechLevel == best->TechLevel && t->TechSystemID.value() < best->TechSystemID.value()))
            best = t;
    }
    return best ? best->TechSystemID.value() : 0;
}

template <class R>
int32_t thresholdOf(int32_t dpID) {
    auto table = rules<R>();
    for (const R& r : table->rows())
        if (r.DPID == dpID) return r.HS;
    throw VtError(err::NoCurrentRecord, kDatabaseSource, std::string("No current record in ") + R::kTable);
}

}  // namespace

int32_t GetBestTechType(RaceId raceID, int32_t designItemType) {
    return trap("GetBestTechType", [&] {
        const int32_t level = GetRaceTechLevel(raceID);
        return bestOfRace(raceID, true, [&](const row::TechSystem& t) {
            return t.DesignItemType == designItemType &&
                   (!(t.NoteID == NoteKind::TechLevelLimited) || t.TechLevel <= level);
        });
    });
}

int32_t GetBestMx(RaceId raceID, int32_t maxTechLevel) {
    return trap("GetBestMx", [&] {
        const int32_t level = GetRaceTechLevel(raceID);
        return bestOfRace(raceID, false, [&](const row::TechSystem& t) {
            return t.DesignItemType == 28 && t.TechLevel <= level && t.TechLevel <= maxTechLevel;
        });
    });
}

int32_t GetWeaponChoice(RaceId raceID, bool beam, int32_t& choice) {
    auto phil = rows::find<row::DesignPhil>(dbVeltrane(), raceID);
    if (!phil) return 0;
    const int32_t beams[] = {phil->WeaponChoiceBeam1, phil->WeaponChoiceBeam2, phil->WeaponChoiceBeam3,
                             phil->WeaponChoiceBeam4, phil->WeaponChoiceBeam5, phil->WeaponChoiceBeam6};
    const int32_t missiles[] = {phil->WeaponChoiceMissile1, phil->WeaponChoiceMissile2,
                                phil->WeaponChoiceMissile3, phil->WeaponChoiceMissile4};
    const int32_t* kinds = beam ? beams : missiles;
    const int n = beam ? 6 : 4;
    for (int i = 0; i < n; ++i) {
        const int32_t best = GetBestTechType(raceID, kinds[i]);
        if (best > 0) {
            if (choice == 1) return best;
            --choice;
        }
    }
    return 0;
}

int32_t GetDPHullSpaces(const std::string& tableName, int32_t dpID) {
    if (tableName == "DPAtmos") return thresholdOf<row::DPAtmos>(dpID);
    if (tableName == "DPZ2") return thresholdOf<row::DPZ2>(dpID);
    if (tableName == "DPMix") return thresholdOf<row::DPMix>(dpID);
    if (tableName == "DPTuner") return thresholdOf<row::DPTuner>(dpID);
    if (tableName == "DPTuner2") return thresholdOf<row::DPTuner2>(dpID);
    if (tableName == "DPJammer") return thresholdOf<row::DPJammer>(dpID);
    if (tableName == "DPXr") return thresholdOf<row::DPXr>(dpID);
    if (tableName == "DPCloak") return thresholdOf<row::DPCloak>(dpID);
    throw VtError(err::TableNotFound, kDatabaseSource, "Could not find table '" + tableName + "'");
}

namespace {
const row::TechSystem* techRow(TechSystemId id) { return rules<row::TechSystem>()->find(id); }
}  // namespace

int32_t GetDesignTypeFromTechID(TechSystemId techSystemID) {
    return trap("GetDesignTypeFromTechID", [&] {
        const auto* t = techRow(techSystemID);
        return t ? t->DesignItemType : 0;
    });
}

void GetTechStats(TechSystemId techSystemID, float& cost, float& spaces) {
    trap("GetTechStats", [&] {
        if (const auto* t = techRow(techSystemID)) {
            cost = static_cast<float>(t->Cost);
            spaces = static_cast<float>(t->Spaces);
        }
    });
}

std::string GetTechName(TechSystemId techSystemID) {
    return trap("GetTechName", [&] {
        const auto* t = techRow(techSystemID);
        return t ? t->Name : std::string();
    });
}

float GetAmmoRequirements(TechSystemId techSystemID, float turns) {
    return trap("GetAmmoRequirements", [&] {
        const auto* t = techRow(techSystemID);
        return t ? static_cast<float>(t->MgPointsPerTurn) * turns : 0.0f;
    });
}

float GetMaintRate(DesignTypeId designTypeID) {
    return trap("GetMaintRate", [&] {
        const auto* d = rules<row::DesignType>()->find(designTypeID);
        return d ? static_cast<float>(d->Maintenance) : 0.0f;
    });
}

int32_t ConvertToWholeHS(int32_t n, float s) {
    // Bands of system size: the step whose multiple is a whole number of hull spaces, and the
    // largest remainder that is rounded up (the rest goes down).
    struct Band {
        float lo, hi;
        int32_t step, upTo;
    };
    static const Band bands[] = {{0.101f, 0.12f, 9, 4}, {0.121f, 0.15f, 8, 4}, {0.161f, 0.199f, 6, 3},
                                 {0.2f, 0.2f, 5, 2},     {0.3f, 0.39f, 3, 0},   {0.5f, 0.5f, 2, 0}};
    for (const Band& b : bands) {
        if (s < b.lo || s > b.hi) continue;
        const int32_t r = n % b.step;
        if (r <= 0) return n;
        if (b.step == 3) return r == 1 ? n - 1 : n + 1;
        if (b.step == 2) return n - 1;
        return r <= b.upTo ? n - r + b.step : n - r;
    }
    if (s >= 1.0f && s <= 80.0f) return n;
    return 0;
}

}  // namespace vt::autodesign
