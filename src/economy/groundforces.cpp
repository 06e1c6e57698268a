#include "economy/groundforces.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/dialogs.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/state.h"
#include "economy/racechoice.h"
#include "row/EconomicTurns.h"
#include "row/Moon.h"
#include "row/MoonName.h"
#include "row/PCF.h"
#include "row/Planet.h"
#include "row/PlanetName.h"
#include "row/Race.h"
#include "row/RacePCF.h"
#include "row/RaceSysSurvey.h"

namespace vt::economy {

namespace {

using shorthand::db;

const NumberField kSetField{"Number of PCF", 0, 1e9, false};
const NumberField kBuyField{"Number of PCF", 0, 1e9, false};

// The typed number of units; an empty box is 0. A refusal is told and gives nullopt.
std::optional<double> typedUnits(const std::string& text, const NumberField& field) {
    if (text.find_first_not_of(" \t") == std::string::npos) return 0.0;
    std::string refusal;
    auto v = readNumberBox(text, field, &refusal);
    if (!v) dialogs().message(refusal);
    return v;
}

const char* bodyColumn(bool moon) { return moon ? "MoonID" : "PlanetID"; }

std::optional<row::RacePCF> findUnits(RaceId raceID, int32_t typeID, int32_t bodyID, bool moon) {
    return rows::first<row::RacePCF>(db(), std::string("WHERE RaceID = ? AND PCFTypeID = ? AND ") + bodyColumn(moon) + " = ?",
                                     {Variant(raceID), Variant(typeID), Variant(bodyID)});
}

void removeUnits(RaceId raceID, int32_t typeID, int32_t bodyID, bool moon) {
    removal::remove(db(), "RacePCF",
                    std::string("SELECT rowid FROM RacePCF WHERE RaceID = ? AND PCFTypeID = ? AND ") + bodyColumn(moon) + " = ?",
                    {Variant(raceID), Variant(typeID), Variant(bodyID)});
}

void addUnits(RaceId raceID, int32_t typeID, int32_t bodyID, bool moon, double n) {
    if (auto row = findUnits(raceID, typeID, bodyID, moon)) {
        row->NumberPCF += n;
        rows::update(db(), *row, &row::RacePCF::NumberPCF);
        return;
    }
    row::RacePCF r;
    r.RaceID = RaceId(raceID);
    r.PCFTypeID = PCFTypeId(typeID);
    if (moon)
        r.MoonID = MoonId(bodyID);
    else
        r.PlanetID = PlanetId(bodyID);
    r.NumberPCF = n;
    rows::insert(db(), r);
}

double typeCost(int32_t typeID) {
    const row::PCF* t = rules<row::PCF>()->find(PCFTypeId(typeID));
    return t ? t->Cost : 0;
}

// Charges the month's ledger of the race, unless it is the race's starting turn or the race has
// no ledger row.
template <class M>
void charge(RaceId raceID, M member, double amount) {
    auto ledger = rows::find<row::EconomicTurns>(db(), RaceId(raceID));
    if (!ledger || ledger->StartingTurn) return;
    (*ledger).*member += amount;
    rows::update(db(), *ledger, member);
}

}  // namespace

std::vector<PCFType> pcfTypes() {
    std::vector<PCFType> out;
    for (const auto& t : *rules<row::PCF>()) out.push_back({t.PCFTypeID.value(), t.Description, t.Cost});
    return out;
}

std::optional<int32_t> pcfRaceTechLevel(RaceId raceID) {
    auto race = rows::first<row::Race>(db(), "WHERE RaceID = ? AND GameID = ?",
                                       {Variant(raceID), Variant(static_cast<int32_t>(game().nGameID))});
    if (!race) return std::nullopt;
    return race->TechLevel;
}

std::vector<PCFBody> pcfBodies(RaceId raceID, bool moons, bool occupiedOnly) {
    std::vector<PCFBody> out;
    if (!raceID) return out;
    const Params p{Variant(raceID)};
    std::set<int32_t> seen;
    // The race's known systems lead, so only its own survey rows are searched.
    for (const auto& [planet, survey, name] : rows::join<row::Planet, row::RaceSysSurvey, row::PlanetName>(
             db(),
             "RaceSysSurvey CROSS JOIN Star ON Star.SystemID = RaceSysSurvey.SystemID "
             "CROSS JOIN Planet ON Planet.StarID = Star.StarID "
             "LEFT JOIN PlanetName ON PlanetName.PlanetID = Planet.PlanetID AND PlanetName.RaceID = RaceSysSurvey.RaceID "
             "WHERE RaceSysSurvey.RaceID = ?1 AND (Planet.RaceID = ?1 OR Planet.RaceID2 = ?1 OR Planet.OccupyingRaceID = ?1 "
             "OR Planet.OccupyingRaceID2 = ?1) ORDER BY RaceSysSurvey.Name COLLATE NATURALSORT",
             p)) {
        if (!seen.insert(planet.PlanetID.value()).second) continue;
        out.push_back({planet.PlanetID.value(), false, survey.Name, name.PlanetName_.empty() ? planet.Name : name.PlanetName_});
    }
    if (moons) {
        seen.clear();
        for (const auto& [moon, survey, name] : rows::join<row::Moon, row::RaceSysSurvey, row::MoonName>(
                 db(),
                 "RaceSysSurvey CROSS JOIN Star ON Star.SystemID = RaceSysSurvey.SystemID "
                 "CROSS JOIN Planet ON Planet.StarID = Star.StarID CROSS JOIN Moon ON Moon.PlanetID = Planet.PlanetID "
                 "LEFT JOIN MoonName ON MoonName.MoonID = Moon.MoonID AND MoonName.RaceID = RaceSysSurvey.RaceID "
                 "WHERE RaceSysSurvey.RaceID = ?1 AND (Moon.RaceID = ?1 OR Moon.RaceID2 = ?1 OR Moon.OccupyingRaceID = ?1 "
                 "OR Moon.OccupyingRaceID2 = ?1) ORDER BY RaceSysSurvey.Name COLLATE NATURALSORT",
                 p)) {
            if (!seen.insert(moon.MoonID.value()).second) continue;
            out.push_back({moon.MoonID.value(), true, survey.Name, name.MoonName_.empty() ? moon.Name : name.MoonName_});
        }
    }
    if (occupiedOnly) {
        std::set<std::pair<bool, int32_t>> held;
        for (const auto& r : rows::select<row::RacePCF>(db(), "WHERE RaceID = ?", p))
            held.insert(r.MoonID ? std::pair{true, r.MoonID.value()} : std::pair{false, r.PlanetID.value()});
        std::erase_if(out, [&](const PCFBody& b) { return !held.count({b.moon, b.id}); });
    }
    return out;
}

PCFCounts pcfCounts(RaceId raceID, const std::vector<PCFBody>& bodies) {
    PCFCounts out;
    out.counts.resize(bodies.size());
    if (!raceID) return out;
    const auto held = rows::select<row::RacePCF>(db(), "WHERE RaceID = ? ORDER BY PCFTypeID", {Variant(raceID)});
    auto types = rules<row::PCF>();
    std::set<int32_t> typeIDs;
    for (const auto& r : held)
        if (types->find(r.PCFTypeID)) typeIDs.insert(r.PCFTypeID.value());
    for (int32_t id : typeIDs) {
        const row::PCF* t = types->find(PCFTypeId(id));
        out.types.push_back({id, t->Description, t->Cost});
    }
    std::map<std::pair<bool, int32_t>, size_t> index;
    for (size_t i = 0; i < bodies.size(); ++i) index.emplace(std::pair{bodies[i].moon, bodies[i].id}, i);
    double total = 0;
    for (const auto& r : held) {
        const row::PCF* t = types->find(r.PCFTypeID);
        if (!t) continue;
        auto it = r.MoonID ? index.find({true, r.MoonID.value()}) : index.find({false, r.PlanetID.value()});
        if (it == index.end()) continue;
        out.counts[it->second][r.PCFTypeID.value()] = r.NumberPCF;
        total += t->Cost * r.NumberPCF;
    }
    out.maintenance = total * kPCFMaintenanceRate;
    return out;
}

std::string pcfMaintenanceText(double maintenance) { return FixedText(maintenance, 2); }

bool setPCF(const PCFTarget& t, const std::string& numberText) {
    if (!spaceMasterOnly(kSetPCFOnlySpaceMaster)) return false;
    if (t.typeID == 0) {
        dialogs().message(kChoosePCFType);
        return false;
    }
    if (t.bodyID == 0) {
        dialogs().message(kChoosePCFLocation);
        return false;
    }
    auto n = typedUnits(numberText, kSetField);
    if (!n || t.raceID == 0) return false;
    auto row = findUnits(RaceId(t.raceID), t.typeID, t.bodyID, t.moon);
    if (*n == 0) {
        if (!row) return false;
        removeUnits(RaceId(t.raceID), t.typeID, t.bodyID, t.moon);
        return true;
    }
    if (row) {
        row->NumberPCF = *n;
        rows::update(db(), *row, &row::RacePCF::NumberPCF);
    } else {
        addUnits(RaceId(t.raceID), t.typeID, t.bodyID, t.moon, *n);
    }
    return true;
}

bool buyPCF(const PCFTarget& t, const std::string& numberText) {
    if (t.typeID == 0) {
        dialogs().message(kChoosePCFType);
        return false;
    }
    if (t.bodyID == 0) {
        dialogs().message(kChoosePCFLocation);
        return false;
    }
    auto n = typedUnits(numberText, kBuyField);
    if (!n) return false;
    if (*n == 0) {
        dialogs().message(kChoosePCFNumber);
        return false;
    }
    if (t.raceID == 0) return false;
    addUnits(RaceId(t.raceID), t.typeID, t.bodyID, t.moon, *n);
    charge(RaceId(t.raceID), &row::EconomicTurns::NewPCF, *n * typeCost(t.typeID));
    return true;
}

bool upgradePCF(const PCFTarget& t, int32_t newTypeID, const std::string& numberText) {
    if (t.typeID == 0) {
        dialogs().message(kChoosePCFType);
        return false;
    }
    if (newTypeID == 0) {
        dialogs().message(kChooseUpgradeType);
        return false;
    }
    if (t.bodyID == 0) {
        dialogs().message(kChooseUpgradeLocation);
        return false;
    }
    auto n = typedUnits(numberText, kBuyField);
    if (!n) return false;
    if (*n == 0) {
        dialogs().message(kChooseUpgradeNumber);
        return false;
    }
    if (newTypeID == t.typeID) {
        dialogs().message(kUpgradeToSameType);
        return false;
    }
    if (t.raceID == 0) return false;
    auto old = findUnits(RaceId(t.raceID), t.typeID, t.bodyID, t.moon);
    if (!old) {
        dialogs().message(kNoPCFToUpgrade);
        return false;
    }
    if (old->NumberPCF < *n) {
        dialogs().message("There are only " + GeneralText(old->NumberPCF, 15) + " PCFs of this type available to upgrade");
        return false;
    }
    if (old->NumberPCF == *n) {
        removeUnits(RaceId(t.raceID), t.typeID, t.bodyID, t.moon);
    } else {
        old->NumberPCF -= *n;
        rows::update(db(), *old, &row::RacePCF::NumberPCF);
    }
    // The old units are traded in at half their cost.
    const auto tradeIn = static_cast<float>(*n * typeCost(t.typeID) / 2);
    addUnits(RaceId(t.raceID), newTypeID, t.bodyID, t.moon, *n);
    charge(RaceId(t.raceID), &row::EconomicTurns::UpgradePCF, *n * typeCost(newTypeID) - tradeIn);
    return true;
}

}  // namespace vt::economy
