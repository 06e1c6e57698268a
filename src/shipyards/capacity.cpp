#include "shipyards/capacity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/action.h"
#include "core/gamesettings.h"
#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/db/variant.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "economy/income.h"
#include "row/BuildRates.h"
#include "row/GovType.h"
#include "row/Race.h"
#include "row/ShipyardTask.h"
#include "row/Shipyards.h"
#include "row/TaskType.h"
#include "row/TechSystem.h"
#include "shipyards/lookups.h"

namespace vt::shipyards {

namespace {

using vt::shorthand::db;

struct Yards {
    double modules = 0, mobiles = 0, machines = 0;
};

struct SystemCount {
    TechSystemId TechSystemID;
    double n{};
    VT_COLUMNS(SystemCount, TechSystemID, n)
};

// The shipyard modules, mobile shipyards and machine shops the complex fleet's ships carry; with
// `ordinaryOnly` the ships of prefabricated part classes are left out.
Yards countYards(FleetId complexFleet, bool ordinaryOnly) {
    Yards y;
    // The fleet's systems summed per tech system, then counted by the kind of yard each is.
    const auto tech = rules<row::TechSystem>();
    for (const SystemCount& c : rows::query<SystemCount>(
             db(),
             "SELECT sc.TechSystemID, SUM(sc.NumberOfSystems) AS n FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
             " JOIN ShipComponent sc ON sc.ShipDesignID = c.DesignID WHERE s.FleetID = ?" +
                 std::string(ordinaryOnly ? " AND c.PrefabID = 0" : "") + " GROUP BY sc.TechSystemID",
             {complexFleet})) {
        const row::TechSystem* t = tech->find(c.TechSystemID);
        if (!t) continue;
        switch (t->ShipyardType) {
            case 1: y.modules += c.n; break;
            case 2: y.mobiles += c.n; break;
            case 3: y.machines += c.n; break;
            default: break;
        }
    }
    return y;
}

double kindRate(int32_t kind) {
    const row::TaskType* t = rules<row::TaskType>()->find(TaskTypeId(kind));
    return t ? t->Rate : 0;
}

// The race's tech level and construction modifier; 0 and 0 without the race or its government.
std::pair<int32_t, double> raceBasis(RaceId raceID) {
    auto race = rows::find<row::Race>(db(), raceID);
    if (!race) return {0, 0};
    const row::GovType* gov = rules<row::GovType>()->find(race->GovTypeID);
    if (!gov) return {0, 0};
    return {race->TechLevel, static_cast<double>(static_cast<float>(gov->ConstMod))};
}

const row::BuildRates* buildRates(int32_t techLevel) { return rules<row::BuildRates>()->find(TechLevelId(techLevel)); }

}  // namespace

std::optional<RaceRates> raceRates(int32_t techLevel, double constMod) {
    const row::BuildRates* r = buildRates(techLevel);
    if (!r) return std::nullopt;
    auto rounded = [&](double rate) { return static_cast<int32_t>(roundHalfEven(rate * constMod)); };
    return RaceRates{rounded(r->ModuleRate), rounded(r->MobileRate), rounded(r->PlanetaryRate)};
}

ComplexCapacity GetComplexCapacity(ShipyardId complexID, const ComplexCapacity& previous, std::vector<std::string>* told) {
    ComplexCapacity c = previous;
    auto combine = [&] {
        c.construction = c.module + c.mobile;
        c.repair = 2 * (c.module + c.mobile + c.machineShop);
        c.reactivation = 4 * (c.module + c.mobile + c.machineShop);
        c.refit = game().bMSCanRefit ? 2 * (c.module + c.machineShop) : 2 * c.module;
    };
    auto yard = rows::find<row::Shipyards>(db(), ShipyardId(complexID));
    if (!yard) {
        if (told) told->push_back(kYardNotRecognised);
        combine();
        return c;
    }
    const auto [techLevel, mod] = raceBasis(yard->RaceID);
    const row::BuildRates* rates = buildRates(techLevel);
    if (auto r = raceRates(techLevel, mod)) {
        c.moduleRate = r->module;
        c.mobileRate = r->mobile;
        c.planetaryRate = r->planetary;
    }
    const Yards y = countYards(yard->ComplexFleetID, false);
    const double moduleRate = rates ? rates->ModuleRate : 0, mobileRate = rates ? rates->MobileRate : 0;
    // Each product is formed in double precision and kept in single precision.
    float module = static_cast<float>(y.modules * moduleRate * mod);
    float mobile = static_cast<float>(y.mobiles * mobileRate * mod);
    float machine = static_cast<float>(y.machines * moduleRate * mod);
    const bool msRefit = game().bMSCanRefit;
    for (const auto& t : rows::select<row::ShipyardTask>(db(), "WHERE ShipyardID = ? ORDER BY TaskID", {complexID})) {
        const int32_t kind = t.TaskTypeID.value();
        if (!rules<row::TaskType>()->find(t.TaskTypeID)) continue;  // a kind without its row is not read
        if (t.PlanetaryBuild != 0) continue;
        const double rate = kindRate(kind);
        const double b = static_cast<float>(t.BuildRate);
        if (rate != 0) {
            const double load = b / rate;
            // The referee may rate tasks far beyond the complex: what is left stays a figure.
            auto take = [](float& from, double amount) {
                from = static_cast<float>(std::max<double>(from - amount, -std::numeric_limits<float>::max()));
            };
            const bool tabled = (kind >= 1 && kind <= 11);
            if (tabled && b <= c.mobileRate && b <= mobile) {
                take(mobile, load);
            } else if (tabled) {
                switch (kind) {
                    case kRepair:
                    case kReactivate: take(b <= machine ? machine : module, load); break;
                    case kAssemble:
                    case kFastAssemble:
                    case kPrepFighters:
                        if (b <= machine) take(machine, load / 0.5);
                        else take(module, load);
                        break;
                    case kRefit: take(msRefit && b <= machine ? machine : module, load); break;
                    default: take(module, load); break;
                }
            }
        }
        if (kind == kBuild) {
            const double total = static_cast<float>(t.TotalSpaces), done = static_cast<float>(t.CompletedSpaces);
            double allowance = 0;
            if (total > 7 && b + done >= total) allowance += 4;
            if (total > 4 && total < 8) allowance += total - 3;
            if (y.modules > 0) module = static_cast<float>(module + allowance);
            else if (y.mobiles > 0) mobile = static_cast<float>(mobile + allowance);
        }
    }
    c.module = module;
    c.mobile = mobile;
    c.machineShop = machine;
    combine();
    return c;
}

bool reachesTotal(double completed, double rate, double total) {
    return !(static_cast<float>(static_cast<float>(completed) + static_cast<float>(rate)) < static_cast<float>(total));
}

ComplexDisplay complexDisplay(ShipyardId shipyardID, RaceId raceID, int32_t techLevel, double constMod, TaskId leftOut) {
    ComplexDisplay d;
    d.rates = raceRates(techLevel, constMod);
    auto yard = rows::find<row::Shipyards>(db(), ShipyardId(shipyardID));
    if (!yard) {
        d.refusal = kNoComplexRecord;
        return d;
    }
    d.found = true;
    const Yards y = countYards(yard->ComplexFleetID, true);
    d.SY = plain(y.modules);
    d.SYM = plain(y.mobiles);
    d.MS = plain(y.machines);
    const row::BuildRates* r = buildRates(techLevel);
    const double mod = static_cast<float>(constMod);
    float Y = r ? static_cast<float>(mod * (r->ModuleRate * y.modules + r->MobileRate * y.mobiles)) : 0.0f;
    float M = r ? static_cast<float>(mod * r->ModuleRate * y.machines) : 0.0f;
    const bool msRefit = game().bMSCanRefit;
    for (const auto& t : rows::select<row::ShipyardTask>(db(), "WHERE ShipyardID = ? ORDER BY TaskID", {shipyardID})) {
        const int32_t kind = t.TaskTypeID.value();
        if (!rules<row::TaskType>()->find(t.TaskTypeID)) continue;
        if (t.PlanetaryBuild != 0 || (leftOut && t.TaskID == leftOut)) continue;
        const double rate = kindRate(kind);
        if (rate != 0) {
            const float draw = static_cast<float>(t.BuildRate / rate);
            // Machine shops first, spilling the rest onto the yards.
            auto shopsFirst = [&] {
                if (draw <= M) M -= draw;
                else {
                    Y = Y - draw + M;
                    M = 0;
                }
            };
            switch (kind) {
                case kBuild: case kBuildStation: case kPrefab: case kSmallCraft: case kMiscBuild: Y -= draw; break;
                case kRefit:
                    if (msRefit) shopsFirst();
                    else Y -= draw;
                    break;
                case kRepair: case kReactivate: shopsFirst(); break;
                case kAssemble: case kFastAssemble: case kPrepFighters:
                    if (draw <= Y) Y -= draw;
                    else {
                        M = static_cast<float>(M - (draw - Y) / 0.5);
                        Y = 0;
                    }
                    break;
                default: break;
            }
        }
        if (kind == kBuild) {
            const float total = static_cast<float>(t.TotalSpaces);
            if (total > 7 && reachesTotal(t.CompletedSpaces, t.BuildRate, t.TotalSpaces)) Y += 4;
            if (total > 4 && total < 8) Y += total - 3;
        }
    }
    const double F = static_cast<double>(Y) + M, A = Y + 0.5 * M, P = Y + 0.6 * M, C = std::min<double>(Y, F);
    d.CC = fmt1(kindRate(kBuild) * C);
    d.RC = fmt1(kindRate(kRepair) * F);
    d.AC = fmt1(kindRate(kAssemble) * A);
    d.FAC = fmt1(kindRate(kFastAssemble) * A);
    d.RFC = fmt1(kindRate(kRefit) * (msRefit ? F : C));
    d.RAC = fmt1(kindRate(kReactivate) * F);
    d.PF = fmt1(kindRate(kPrepFighters) * P);
    // The race's knowledge of the complex fleet's system: supply and production there.
    const Variant systemID = db().scalar("SELECT SystemID FROM Fleet WHERE FleetID = ?", {yard->ComplexFleetID.value()});
    if (systemID.isNull() || systemID.isEmpty()) return d;
    const int32_t sys = systemID.toLongOr(0);
    const Variant name = db().scalar("SELECT Name FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {raceID, sys});
    if (name.isEmpty()) return d;
    d.surveyed = true;
    d.SCSystem = name.toTextOr("");
    const double status = db().scalar("SELECT SupplyStatus FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {raceID, sys}).toDoubleOr(0);
    const double used = db().scalar("SELECT SupplyUsed FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {raceID, sys}).toDoubleOr(0);
    d.Supply = FixedText(std::round(status), 0);
    d.Available = FixedText(std::round(status - used), 0);
    double population = 0;
    d.GSV = FixedText(std::round(economy::CalculateSystemIncome(SystemId(sys), RaceId(raceID), population)), 0);
    return d;
}

}  // namespace vt::shipyards
