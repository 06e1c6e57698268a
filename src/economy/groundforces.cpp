#include "economy/groundforces.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/gamesettings.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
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

const char* bodyColumn(bool moon) { return moon ? "MoonID" : "PlanetID"; }

std::optional<row::RacePCF> findUnits(RaceId raceID, PCFTypeId typeID, int32_t bodyID, bool moon) {
    return rows::first<row::RacePCF>(db(), std::string("WHERE RaceID = ? AND PCFTypeID = ? AND ") + bodyColumn(moon) + " = ?",
                                     {Variant(raceID), Variant(typeID), Variant(bodyID)});
}

void removeUnits(RaceId raceID, PCFTypeId typeID, int32_t bodyID, bool moon) {
    removal::remove(db(), "RacePCF",
                    std::string("SELECT rowid FROM RacePCF WHERE RaceID = ? AND PCFTypeID = ? AND ") + bodyColumn(moon) + " = ?",
                    {Variant(raceID), Variant(typeID), Variant(bodyID)});
}

void addUnits(RaceId raceID, PCFTypeId typeID, int32_t bodyID, bool moon, double n) {
    if (auto row = findUnits(raceID, typeID, bodyID, moon)) {
        row->NumberPCF += n;
        rows::update(db(), *row, &row::RacePCF::NumberPCF);
        return;
    }
    row::RacePCF r;
    r.RaceID = RaceId(raceID);
    r.PCFTypeID = typeID;
    if (moon)
        r.MoonID = MoonId(bodyID);
    else
        r.PlanetID = PlanetId(bodyID);
    r.NumberPCF = n;
    rows::insert(db(), r);
}

double typeCost(PCFTypeId typeID) {
    const row::PCF* t = rules<row::PCF>()->find(typeID);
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
    for (const auto& t : *rules<row::PCF>()) out.push_back({t.PCFTypeID, t.Description, t.Cost});
    return out;
}

std::optional<int32_t> pcfRaceTechLevel(RaceId raceID) {
    auto race = rows::first<row::Race>(db(), "WHERE RaceID = ? AND GameID = ?",
                                       {Variant(raceID), game().nGameID});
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
    std::set<PCFTypeId> typeIDs;
    for (const auto& r : held)
        if (types->find(r.PCFTypeID)) typeIDs.insert(r.PCFTypeID);
    for (PCFTypeId id : typeIDs) {
        const row::PCF* t = types->find(id);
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
        out.counts[it->second][r.PCFTypeID] = r.NumberPCF;
        total += t->Cost * r.NumberPCF;
    }
    out.maintenance = total * kPCFMaintenanceRate;
    return out;
}

std::string pcfMaintenanceText(double maintenance) { return FixedText(maintenance, 2); }

std::optional<double> pcfUnits(const std::string& text) {
    if (text.find_first_not_of(" \t") == std::string::npos) return 0.0;
    return readNumberBox(text, kPCFUnitsField);
}

CommandRefusal SetPCF::check() const {
    if (!target.typeID) return kChoosePCFType;
    if (target.body.value() == 0) return kChoosePCFLocation;
    if (!target.raceID) return kChoosePCFRace;
    return std::nullopt;
}

void SetPCF::apply() {
    const PCFTarget& t = target;
    auto row = findUnits(t.raceID, t.typeID, t.body.value(), t.body.moon.real());
    changed = true;
    if (*units == 0) {
        if (!row) {
            changed = false;
            return;
        }
        removeUnits(t.raceID, t.typeID, t.body.value(), t.body.moon.real());
        return;
    }
    if (row) {
        row->NumberPCF = *units;
        rows::update(db(), *row, &row::RacePCF::NumberPCF);
    } else {
        addUnits(t.raceID, t.typeID, t.body.value(), t.body.moon.real(), *units);
    }
}

CommandRefusal BuyPCF::check() const {
    if (!target.typeID) return kChoosePCFType;
    if (target.body.value() == 0) return kChoosePCFLocation;
    if (*units == 0) return kChoosePCFNumber;
    if (!target.raceID) return kChoosePCFRace;
    return std::nullopt;
}

void BuyPCF::apply() {
    const PCFTarget& t = target;
    addUnits(t.raceID, t.typeID, t.body.value(), t.body.moon.real(), *units);
    charge(t.raceID, &row::EconomicTurns::NewPCF, *units * typeCost(t.typeID));
}

CommandRefusal UpgradePCF::check() const {
    const PCFTarget& t = target;
    if (!t.typeID) return kChoosePCFType;
    if (!newTypeID) return kChooseUpgradeType;
    if (t.body.value() == 0) return kChooseUpgradeLocation;
    if (*units == 0) return kChooseUpgradeNumber;
    if (newTypeID == t.typeID) return kUpgradeToSameType;
    if (!target.raceID) return kChoosePCFRace;
    auto old = findUnits(t.raceID, t.typeID, t.body.value(), t.body.moon.real());
    if (!old) return kNoPCFToUpgrade;
    if (old->NumberPCF < *units) return "There are only " + GeneralText(old->NumberPCF, 15) + " PCFs of this type available to upgrade";
    return std::nullopt;
}

void UpgradePCF::apply() {
    const PCFTarget& t = target;
    const double n = *units;
    auto old = findUnits(t.raceID, t.typeID, t.body.value(), t.body.moon.real());
    if (old->NumberPCF == n) {
        removeUnits(t.raceID, t.typeID, t.body.value(), t.body.moon.real());
    } else {
        old->NumberPCF -= n;
        rows::update(db(), *old, &row::RacePCF::NumberPCF);
    }
    // The old units are traded in at half their cost.
    const auto tradeIn = static_cast<float>(n * typeCost(t.typeID) / 2);
    addUnits(t.raceID, newTypeID, t.body.value(), t.body.moon.real(), n);
    charge(t.raceID, &row::EconomicTurns::UpgradePCF, n * typeCost(newTypeID) - tradeIn);
}

}  // namespace vt::economy
