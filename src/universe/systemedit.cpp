#include "universe/systemedit.h"

#include <cmath>

#include "core/bodies.h"
#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/gamesettings.h"
#include "core/numberbox.h"
#include "core/namelength.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/removal.h"
#include "core/shorthand.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "economy/figurebounds.h"
#include "row/EnvValue.h"
#include "row/MinContent.h"
#include "row/Moon.h"
#include "row/MoonName.h"
#include "row/Planet.h"
#include "row/PlanetName.h"
#include "row/PlanetType.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/System.h"
#include "row/SystemType.h"

namespace vt {

namespace {

using vt::shorthand::db;
using vt::shorthand::id;

// Hands `write` a row of the body's own table that carries only its key (every other column at
// 0), for an update of the columns it names.
template <class Write>
void withBodyRow(BodyKey key, Write&& write) {
    if (key.isMoon()) {
        row::Moon body;
        body.MoonID = key.moon;
        write(body);
    } else {
        row::Planet body;
        body.PlanetID = key.planet;
        write(body);
    }
}

// A number box: an emptied box is the panel's "none" and reads 0; anything else goes through the
// one number parser, whole text, within the range.
bool readBox(const std::string& text, double lo, double hi, bool whole, double& out) {
    out = 0;
    if (text.find_first_not_of(" \t") == std::string::npos) return lo <= 0 && 0 <= hi;
    const auto v = readNumberBox(text, NumberField{"", lo, hi, whole});
    if (!v) return false;
    out = *v;
    return true;
}

bool isUnknown(const std::string& text) {
    const auto a = text.find_first_not_of(' ');
    return a != std::string::npos && text.substr(a, text.find_last_not_of(' ') - a + 1) == "?";
}


// The system a planet or moon belongs to; none when the chain of rows is broken.
SystemId systemOfBody(BodyKey key) {
    if (key.isMoon())
        return SystemId(static_cast<int32_t>(
            db().scalar("select s.SystemID from Moon m join Planet p on p.PlanetID = m.PlanetID join Star s on "
                        "s.StarID = p.StarID where m.MoonID = ?",
                        {key.moon})
                .toLongOr(0)));
    return SystemId(static_cast<int32_t>(
        db().scalar("select s.SystemID from Planet p join Star s on s.StarID = p.StarID where p.PlanetID = ?", {key.planet})
            .toLongOr(0)));
}

// The race's own name for a planet or moon, replaced or added.
void setBodyName(BodyKey key, RaceId RaceID, const std::string& name) {
    auto write = [](auto named) {
        rows::update(db(), named);
        if (db().changes() == 0) rows::insertAll(db(), named);
    };
    if (key.isMoon()) write(row::MoonName{RaceID, key.moon, name});
    else write(row::PlanetName{RaceID, key.planet, name});
}

std::string raceName(RaceId RaceID) {
    Variant v = db().scalar("select RaceName from Race where RaceID = ?", {RaceID});
    return v.isEmpty() || v.isNull() ? std::string("-") : v.toText();
}

int32_t starsPossible(SystemId SystemID) {
    const auto sys = rows::find<row::System>(db(), SystemID);
    if (!sys) return 0;
    const row::SystemType* type = rules<row::SystemType>()->find(sys->SystemTypeID);
    return type ? type->StarsPossible : 0;
}

// Removes moons (asteroids) with their names and planetary forces; `moonSelect` selects MoonIDs.
void removeMoons(const std::string& moonSelect, const Params& ps) { removal::remove(db(), "Moon", moonSelect, ps); }

void changeSystemCount(PlanetId PlanetID, const char* column, int by) {
    db().execute(std::string("update System set ") + column + " = " + column +
                     " + ? where SystemID = (select st.SystemID from Planet p join Star st on st.StarID = p.StarID "
                     "where p.PlanetID = ?)",
                 {Variant(by), PlanetID});
}

void addAsteroid(PlanetId BeltID, int32_t hex, int32_t countAtHex, std::optional<std::pair<double, RaceId>> colony) {
    row::Moon asteroid;
    asteroid.PlanetID = BeltID;
    asteroid.Name = AsteroidName(hex, countAtHex);
    asteroid.Type = "Ast";
    asteroid.Radian = hex;  // in its belt's orbit, at distance 0
    asteroid.EnvValueID = EnvValueId(4);
    asteroid.MinContentID = MinContentId(4);
    if (colony) {
        asteroid.Population = colony->first;
        asteroid.RaceID = colony->second;
    }
    rows::insert(db(), asteroid);
}

}  // namespace

// ---- Bodies -----------------------------------------------------------------------------------------

std::optional<BodyRecord> ReadBody(BodyKey key) {
    if (!key.any()) return std::nullopt;
    BodyRecord b;
    b.key = key;
    // The columns planets and moons share.
    auto common = [&b](const auto& r) {
        b.Name = r.Name;
        b.Type = r.Type;
        b.MinContentID = r.MinContentID;
        b.EnvValueID = r.EnvValueID;
        b.Distance = r.Distance;
        b.Radian = r.Radian;
        b.RaceID = r.RaceID;
        b.RaceID2 = RaceId(r.RaceID2);
        b.Population = r.Population;
        b.Population2 = r.Population2;
        b.IU = r.IU;
        b.IU2 = r.IU2;
        b.MRGrowth1 = r.MRGrowth1 != 0;
        b.MRGrowth2 = r.MRGrowth2 != 0;
    };
    if (key.isMoon()) {
        const auto m = rows::find<row::Moon>(db(), key.moon);
        if (!m) return std::nullopt;
        common(*m);
        b.PlanetID = m->PlanetID;
    } else {
        const auto p = rows::find<row::Planet>(db(), key.planet);
        if (!p) return std::nullopt;
        common(*p);
        b.PlanetID = p->PlanetID;
        b.StarID = p->StarID;
        b.NumMoons = p->NumMoons;
        b.HabIndex = p->HabIndex;
    }
    return b;
}

bool BodyProbed(BodyKey key, RaceId raceID) {
    const SystemId sys = systemOfBody(key);
    return db()
               .scalar("select Probe from RaceSysSurvey where RaceID = ? and SystemID = ?",
                       {Variant(raceID), sys})
               .toLongOr(0) != 0;
}

// ---- Populations ------------------------------------------------------------------------------------

CommandRefusal ReadPopulationEntry(const PopulationEntry& e, PopulationFigures& out) {
    out = {};
    out.unknown = isUnknown(e.pop1) || isUnknown(e.pop2) || isUnknown(e.iu1) || isUnknown(e.iu2);
    out.race[0] = e.race1;
    out.race[1] = e.race2;
    if (e.race1.value() != 0 && e.race1 == e.race2) return "Race One and Race Two cannot be identical";
    if (!out.unknown) {
        const struct {
            const std::string& text;
            const NumberField& field;
            double& out;
        } boxes[] = {
            {e.pop1, kPopulation1Field, out.pop1.held()},
            {e.iu1, kIU1Field, out.iu1.held()},
            {e.pop2, kPopulation2Field, out.pop2.held()},
            {e.iu2, kIU2Field, out.iu2.held()},
        };
        for (const auto& b : boxes) {
            const auto v = readNumberBox(b.text, b.field);
            if (!v) return rangeMessage(b.field);
            b.out = *v;
        }
    }
    if (e.name.find_first_not_of(' ') == std::string::npos) return "Please enter a name";
    return std::nullopt;
}

namespace {

// A body's two population slots: their races, and their populations or IU.
using SlotRaces = RaceId[2];
using SlotFigures = double[2];

// Save Planet as the rows stand now: the slots to write (a slot left as the panel showed it
// keeps the stored value), what stands in the way, and whether the slots change.
struct ResolvedSave {
    std::optional<BodyRecord> body;
    CommandRefusal refusal;  // before the right: the body gone, changed elsewhere
    bool changedElsewhere = false;
    bool changed = false;
    SlotRaces race;
    SlotFigures pop = {0, 0}, iu = {0, 0};
    SlotFigures storedIU = {0, 0};
};

ResolvedSave resolve(BodyKey body, const PopulationFigures& typed, const std::optional<BodyRecord>& shown) {
    ResolvedSave r;
    for (int s = 0; s < 2; ++s) {
        r.race[s] = typed.race[s];
        r.pop[s] = typed.pop(s);
        r.iu[s] = typed.iu(s);
    }
    r.body = ReadBody(body);
    if (!r.body) {
        r.refusal = "No planet selected";
        return r;
    }
    const bool moon = body.isMoon();
    const RaceId storedRace[2] = {r.body->RaceID, r.body->RaceID2};
    const double storedPop[2] = {r.body->Population, r.body->Population2};
    r.storedIU[0] = r.body->IU;
    r.storedIU[1] = r.body->IU2;
    if (shown && !typed.unknown && shown->key == body) {
        const RaceId shownRace[2] = {shown->RaceID, shown->RaceID2};
        const double shownPop[2] = {shown->Population, shown->Population2}, shownIU[2] = {shown->IU, shown->IU2};
        bool kept = true;
        for (int s = 0; s < 2; ++s)
            kept = rows::keepUnedited(r.race[s], shownRace[s], storedRace[s]) &
                   rows::keepUnedited(r.pop[s], shownPop[s], storedPop[s]) &
                   rows::keepUnedited(r.iu[s], shownIU[s], r.storedIU[s]) & kept;
        if (!kept) {
            r.refusal = changedElsewhere(moon ? "moon" : "planet");
            r.changedElsewhere = true;
            return r;
        }
    }
    for (int s = 0; s < 2 && !typed.unknown; ++s)
        r.changed = r.changed || r.race[s] != storedRace[s] || r.pop[s] != storedPop[s] || r.iu[s] != r.storedIU[s];
    return r;
}

// Gas giants, ice worlds, toxic planets and asteroid belts hold no population: the message why.
CommandRefusal refuseByPlanetType(const BodyRecord& body) {
    const std::string& type = body.Type;
    const std::string moons = NumberText(body.NumMoons);
    if (type == "Ast") return "Populations may only be updated for individual asteroids";
    if (type == "G")
        return "Populations may not be placed on Gas Giants. This planet does have " + moons +
               " moons which may be used for colonization";
    if (type == "I")
        return "Populations may not be placed on Ice Worlds. This planet does have " + moons +
               " moons which may be used for colonization";
    if (type == "V") return "Populations may not be placed on Toxic Planet";
    return std::nullopt;
}

// An occupied slot takes its race and figures; an empty one is cleared with its occupier.
void storeSlots(BodyKey key, const SlotRaces& race, const SlotFigures& pop, const SlotFigures& iu, const bool (&occupied)[2]) {
    auto writeSlots = [&](auto body) {
        using R = decltype(body);
        if (occupied[0]) {
            body.RaceID = race[0];
            body.Population = pop[0];
            body.IU = iu[0];
            rows::update(db(), body, &R::RaceID, &R::Population, &R::IU);
        } else {
            rows::update(db(), body, &R::RaceID, &R::OccupyingRaceID, &R::Population, &R::IU);
        }
        if (occupied[1]) {
            body.RaceID2 = race[1].value();
            body.Population2 = pop[1];
            body.IU2 = iu[1];
            rows::update(db(), body, &R::RaceID2, &R::Population2, &R::IU2);
        } else {
            rows::update(db(), body, &R::RaceID2, &R::OccupyingRaceID2, &R::Population2, &R::IU2);
        }
    };
    withBodyRow(key, writeSlots);
}

// After the first month, IU put in or taken out changes the race's starting industry.
void creditIndustryChange(const SlotRaces& race, const SlotFigures& change) {
    if (game().nGameTurn > 0)
        for (int s = 0; s < 2; ++s)
            if (change[s] != 0)
                db().execute("update EconomicTurns set Industry = Industry + ? where RaceID = ? and StartingTurn = 0",
                             {Variant(30 * change[s]), race[s]});
}

}  // namespace

PopulationPlan SavePopulationPlan(BodyKey body, const PopulationFigures& typed, const std::optional<BodyRecord>& shown) {
    PopulationPlan plan;
    const ResolvedSave r = resolve(body, typed, shown);
    plan.refusal = r.refusal;
    plan.changedElsewhere = r.changedElsewhere;
    if (r.refusal) return plan;
    plan.slotsChange = r.changed;
    if (!r.changed) return plan;
    // A population that would cut the stored IU to its half goes ahead only when the user says so.
    const bool moon = body.isMoon();
    for (int s = 0; s < 2; ++s) {
        const double half = std::floor(r.pop[s] / 2);
        if (r.storedIU[s] <= half) continue;
        plan.iuQuestions.push_back(std::string(s == 0 ? "Setting the population to " : "Setting the second population to ") +
                                   NumberText(r.pop[s]) + " will reduce the IU from " + NumberText(r.storedIU[s]) +
                                   " to " + NumberText(half) + "\r\n\r\nNo credit will be given for this destroyed IU." +
                                   " If you wish to sell it first you must use the Dynamic Economics window" +
                                   " Do you still wish to save your changes to this " + (moon ? "moon?" : "planet?"));
    }
    return plan;
}

CommandRefusal SavePopulation::check() const {
    if (!raceID) return std::string("Please select a race");
    const ResolvedSave r = resolve(body, typed, shown);
    if (r.refusal) return r.refusal;
    if (r.changed && !access.spaceMaster()) return std::string(kNotClearedUpdatePlanet);
    if (!body.isMoon() && r.changed && !planetTypeHoldsPopulation(r.body->Type)) return refuseByPlanetType(*r.body);
    // A population the month's production or growth could not work into figures; one stored so
    // already and left as it is stays.
    if (r.changed) {
        const double storedPop[2] = {r.body->Population, r.body->Population2};
        const RaceId storedRace[2] = {r.body->RaceID, r.body->RaceID2};
        const char* names[2] = {kPopulation1Field.name, kPopulation2Field.name};
        const int32_t id = body.isMoon() ? body.moon.value() : body.planet.value();
        for (int s = 0; s < 2; ++s) {
            if (r.race[s].value() <= 0 || r.pop[s] <= 0 || (r.pop[s] == storedPop[s] && r.race[s] == storedRace[s])) continue;
            const double largest = economy::largestPopulation(body.isMoon(), id, r.race[s]);
            if (r.pop[s] > largest) return economy::populationRefusal(names[s], largest);
        }
    }
    return std::nullopt;
}

void SavePopulation::apply() {
    ResolvedSave r = resolve(body, typed, shown);
    bool occupied[2] = {false, false};
    // IU above half the population is capped at the half.
    for (int s = 0; s < 2; ++s) {
        const double half = std::floor(r.pop[s] / 2);
        if (half < r.iu[s]) r.iu[s] = half;
        occupied[s] = r.race[s].value() > 0 && r.pop[s] > 0;
    }
    const std::string kept = Utf8Left(name, kMaxBodyName);  // the window told of a cut
    setBodyName(body, raceID, kept);
    if (r.changed) {
        double change[2] = {0, 0};
        for (int s = 0; s < 2; ++s)
            if (occupied[s]) change[s] = std::nearbyint(r.iu[s]) - std::nearbyint(r.storedIU[s]);
        storeSlots(body, r.race, r.pop, r.iu, occupied);
        creditIndustryChange(r.race, change);
    }
    // The IU boxes and the body's grid row as saved.
    out = {};
    out.saved = true;
    out.slotsChanged = r.changed;
    const bool unknown = typed.unknown;
    out.nameCell = kept;
    if (unknown) {
        out.raceCell = "?";
        out.popCell = "?";
    } else {
        out.iu1 = NumberText(r.iu[0]);
        out.iu2 = NumberText(r.iu[1]);
        out.raceCell = occupied[0] ? raceName(r.race[0]) : std::string("-");
        out.popCell = NumberText(r.pop[0]) + (r.pop[1] > 0 ? "*" : "");
    }
}

std::optional<bool> IsMachineRace(RaceId RaceID) {
    const auto race = rows::find<row::Race>(db(), RaceID);
    if (!race) return std::nullopt;
    return race->GovTypeID == GovKind::MachineConsensus;
}

CommandRefusal SetGrowthSwitch::check() const {
    if (slot != 1 && slot != 2) return "Choose a population slot";
    if (!ReadBody(body)) return "No planet selected";
    return std::nullopt;
}

void SetGrowthSwitch::apply() {
    auto write = [&](auto row) {
        using R = decltype(row);
        int32_t R::*growth = slot == 1 ? &R::MRGrowth1 : &R::MRGrowth2;
        row.*growth = on ? 1 : 0;
        rows::update(db(), row, growth);
    };
    withBodyRow(body, write);
}

// ---- Asteroid colonies ------------------------------------------------------------------------------

std::optional<AstColonyCounts> ReadAstColonyCounts(const std::string& population, const std::string& number, std::string& refusal) {
    double pop = 0, num = 0;
    auto refuse = [&](const char* text) -> std::optional<AstColonyCounts> {
        refusal = text;
        return std::nullopt;
    };
    if (!readBox(population, -1e300, 1e300, false, pop) || pop < 0)
        return refuse("Please enter a population of each colony from 0 to 16");
    if (pop > kMaxColonyPopulation) return refuse("Maximum population of an asteroid colony is sixteen");
    if (!readBox(number, 0, kMaxColonies, false, num) || std::nearbyint(num) > kMaxColonies)
        return refuse(kColonyCountRange);
    return AstColonyCounts{static_cast<int32_t>(std::nearbyint(num)), static_cast<int32_t>(std::nearbyint(pop))};
}

int32_t BeltHexCount(double distance) {
    if (distance < 1) return 0;
    return static_cast<int32_t>(6 * (1 + std::floor((distance - 1) / 12)));
}

std::string AsteroidName(int32_t hex, int32_t countAtHex) {
    return "Asteroid " + NumberText(hex) + MoonLetter(countAtHex + 1);
}

bool AsteroidColoniesNeedSpaceMaster(const RaceAccess& access) { return !access.spaceMaster() && !game().bPlayerUpdate; }

namespace {

// The belt's refusal: the right (the Space Master, or players while they update), then the belt.
CommandRefusal beltRefusal(const RaceAccess& access, PlanetId beltID, std::optional<BodyRecord>& belt) {
    if (AsteroidColoniesNeedSpaceMaster(access)) return std::string(kNotClearedAstColony);
    belt = ReadBody(BodyKey::ofPlanet(beltID));
    if (!belt || belt->Type != "Ast") return "No asteroid belt selected";
    return std::nullopt;
}

int32_t asteroidsAt(PlanetId beltID, double hex) {
    return static_cast<int32_t>(
        db().scalar("select count(*) from Moon where PlanetID = ? and Radian = ?", {beltID, Variant(hex)}).toLongOr(0));
}

}  // namespace

CommandRefusal CreateAsteroidColonies::check() const {
    std::optional<BodyRecord> belt;
    return beltRefusal(access, beltID, belt);
}

void CreateAsteroidColonies::apply() {
    created = 0;
    const std::optional<BodyRecord> belt = ReadBody(BodyKey::ofPlanet(beltID));
    if (!belt || counts.colonies <= 0) return;
    const int32_t hexes = BeltHexCount(belt->Distance);
    const double each = counts.population;
    const auto asteroids = rows::select<row::Moon>(db(), "WHERE PlanetID = ? ORDER BY Radian, MoonID", {beltID});
    for (int32_t hex = 1; hex <= hexes && created < counts.colonies; ++hex) {
        int32_t rowCount = 0;
        for (const row::Moon& rock : asteroids) {
            if (rock.Radian != hex || created >= counts.colonies) continue;
            ++rowCount;
            if (rock.Population == 0) {
                row::Moon colony = rock;
                colony.Population = each;
                colony.RaceID = raceID;
                rows::update(db(), colony, &row::Moon::Population, &row::Moon::RaceID);
                ++created;
            }
        }
        while (rowCount < 5 && created < counts.colonies) {
            addAsteroid(beltID, hex, rowCount, std::make_pair(each, raceID));
            ++rowCount;
            ++created;
        }
    }
}

std::string CreateAsteroidColonies::doneText() const {
    return NumberText(created) + " Colonies created. Total emplaced population: " +
           NumberText(static_cast<double>(created) * counts.population);
}

CommandRefusal AddAsteroid::check() const {
    std::optional<BodyRecord> belt;
    if (CommandRefusal r = beltRefusal(access, beltID, belt)) return r;
    const int32_t hexes = BeltHexCount(belt->Distance);
    if (hex > hexes || hex < 1) return kAsteroidHexOutOfRange;
    if (asteroidsAt(beltID, hex) >= 5)
        return "This system hex already contains the maximum number of allowable asteroid colonies. Please choose a "
               "different system hex";
    return std::nullopt;
}

void AddAsteroid::apply() { addAsteroid(beltID, hex, asteroidsAt(beltID, hex), std::nullopt); }

std::string AsteroidHexPrompt(PlanetId beltID) {
    const std::optional<BodyRecord> belt = ReadBody(BodyKey::ofPlanet(beltID));
    return "Select system hex (1-" + NumberText(belt ? BeltHexCount(belt->Distance) : 0) + ")";
}

// ---- Depopulate, rename, delete ---------------------------------------------------------------------

void DepopulateSystem::apply() {
    const std::string empty =
        " set RaceID = 0, OccupyingRaceID = 0, Population = 0, MRGrowth1 = 0, IU = 0, GrowthPTU = 0, BonusPTU = 0, "
        "RaceID2 = 0, OccupyingRaceID2 = 0, Population2 = 0, MRGrowth2 = 0, IU2 = 0, GrowthPTU2 = 0, BonusPTU2 = 0 ";
    const std::string planets = "select PlanetID from Planet where StarID in (select StarID from Star where "
                                "SystemID = ?)";
    db().execute("update Planet" + empty + "where PlanetID in (" + planets + ")", {id(systemID.value())});
    db().execute("update Moon" + empty + "where PlanetID in (" + planets + ")", {id(systemID.value())});
}

std::string RomanNumeral(int32_t n) {
    if (n <= 0) return "0";
    static const struct {
        int value;
        const char* text;
    } parts[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                 {40, "XL"},  {10, "X"},   {9, "IX"},   {5, "V"},    {4, "IV"},   {1, "I"}};
    std::string s;
    for (const auto& p : parts)
        while (n >= p.value) {
            s += p.text;
            n -= p.value;
        }
    return s;
}

std::string MoonLetter(int32_t m) {
    if (m <= 0) return "0";
    std::string s;
    while (m > 0) {
        --m;
        s.insert(s.begin(), static_cast<char>('A' + m % 26));
        m /= 26;
    }
    return s;
}

std::optional<std::string> RaceSystemName(RaceId RaceID, SystemId SystemID) {
    const auto survey = rows::find<row::RaceSysSurvey>(db(), RaceID, SystemID);
    if (!survey) return std::nullopt;
    return survey->Name;
}

CommandRefusal RenameSystem::check() const {
    const std::optional<std::string> oldName = RaceSystemName(raceID, systemID);
    if (!oldName) return "No race system survey record - cmdRename_click";
    const std::string name = Utf8Left(newName, kMaxSystemName);
    if (name.find_first_not_of(' ') == std::string::npos) return "Please type a name for the system";
    // Letter case follows the column's comparison; the system's own row never counts.
    if (name != *oldName &&
        db().scalar("select count(*) from RaceSysSurvey where RaceID = ? and Name = ? and SystemID <> ?",
                    {raceID, name, systemID})
                .toLongOr(0) > 0)
        return "This system name already exists for this race. Please type a different name";
    return std::nullopt;
}

void RenameSystem::apply() {
    const std::string name = Utf8Left(newName, kMaxSystemName);  // the window told of a cut
    db().execute("update RaceSysSurvey set Name = ? where RaceID = ? and SystemID = ?", {name, raceID, systemID});
    if (nameBodies && RenameAsksAboutBodies(systemID)) NameSystemBodies(raceID, systemID, name);
}

bool RenameAsksAboutBodies(SystemId SystemID) { return starsPossible(SystemID) >= 1; }

void NameSystemBodies(RaceId RaceID, SystemId SystemID, const std::string& systemName) {
    const bool binary = starsPossible(SystemID) == 2;
    auto nameStar = [&](bool companion) {
        Variant star = db().scalar(std::string("select StarID from Star where SystemID = ? and CompanionDist ") +
                                       (companion ? "> 0" : "= 0") + " order by StarID limit 1",
                                   {id(SystemID.value())});
        if (star.isEmpty()) return;
        int32_t p = 0, b = 0;
        for (const row::Planet& planet : rows::select<row::Planet>(db(), "WHERE StarID = ? ORDER BY \"Order\", PlanetID", {star})) {
            const bool belt = planet.Type == "Ast";
            const std::string numeral = RomanNumeral(belt ? ++b : ++p);
            std::string name;
            if (companion)
                name = (belt ? std::string("Asteroid Belt") : systemName) + "-B " + numeral;
            else
                name = (belt ? std::string("Asteroid Belt") : systemName) + (binary ? "-A" : "") + " " + numeral;
            setBodyName(BodyKey::ofPlanet(planet.PlanetID), RaceID, name);
            if (!belt && planet.NumMoons > 0) ChangeMoonNames(RaceID, planet.PlanetID, name);
        }
    };
    nameStar(false);
    if (binary) nameStar(true);
}

void ChangeMoonNames(RaceId RaceID, PlanetId PlanetID, const std::string& planetName) {
    int32_t m = 0;
    for (const row::Moon& moon : rows::select<row::Moon>(db(), "WHERE PlanetID = ? ORDER BY Distance, MoonID", {PlanetID}))
        setBodyName(BodyKey::ofMoon(moon.MoonID), RaceID, planetName + "-" + MoonLetter(++m));
}

CommandRefusal DeleteSystem::check() const {
    if (!systemID) return "No system selected";
    return std::nullopt;
}

void RemoveSystemRows(SystemId SystemID) {
    Database& x = db();
    const Params s{id(SystemID.value())};
    const std::string own = "select WarpPointID from WarpPoint where SystemID = ?1";
    // Far ends: they lead nowhere now, and no race has explored them.
    x.execute("update RaceWPSurvey set Explored = 0 where WarpPointID in (select WarpPointID from WarpPoint where "
              "SystemID <> ?1 and WPLink in (" + own + "))",
              s);

    // The system with everything in it and all that names that: fleets and their ships, yards,
    // bodies, plotted moves, every race's records; optional references to it are cleared.
    removal::removeOrRaise(x, "System", "select ?1", s, "this system");
}

// ---- Planet and moon edits --------------------------------------------------------------------------

std::vector<std::string> PlanetTypeCodes(bool moonsOnly) {
    // In the rules data's order (T and ST first), which the catalogue's key order (by code) is not.
    std::vector<std::string> out;
    for (const row::PlanetType& t :
         rows::select<row::PlanetType>(db(), std::string(moonsOnly ? "WHERE Moon <> 0 " : "") + "ORDER BY rowid"))
        out.push_back(t.TypeCode);
    return out;
}

std::vector<CodeEntry> MineralContents() {
    std::vector<CodeEntry> out;
    for (const row::MinContent& m : *rules<row::MinContent>()) out.push_back({m.Description, m.MinContentID});
    return out;
}

PlanetTypeRule TypeRule(const std::string& type) {
    if (type == "Ast") return {3, false, false, true};
    if (type == "G" || type == "I") return {5, false, false, true};
    if (type == "T" || type == "ST") return {2, true, true, false};
    return {2, true, false, true};
}

std::optional<EnvValueId> EnvironmentOf(const std::string& type) {
    std::optional<EnvValueId> env;
    if (type.empty()) return env;
    for (const row::EnvValue& e : *rules<row::EnvValue>())
        if (!e.PlanetTypes.empty() && e.PlanetTypes.find(type) != std::string::npos) env = e.EnvValueID;
    return env;
}

std::optional<EntryRefusal> ReadPlanetEntry(const PlanetEntry& e, PlanetFigures& out) {
    auto refuse = [](std::string text, EditField f) { return std::optional<EntryRefusal>(EntryRefusal{std::move(text), f}); };
    out = {};
    if (e.type.empty()) return refuse("Please choose a planet type", EditField::Type);
    if (e.MinContentID.value() == 0) return refuse("Please choose a mineral content", EditField::Mineral);
    if ((e.type == "T" || e.type == "ST") && e.mineralPosition == 5) return refuse("Invalid Habitability Index", EditField::HabIndex);
    double habIndex = 0;
    if (!readBox(e.habIndex, kHabIndexField.low, kHabIndexField.high, true, habIndex)) return refuse(rangeMessage(kHabIndexField), EditField::HabIndex);
    out.habIndex = static_cast<int32_t>(habIndex);
    // A planet's place is its distance and radian: an emptied box is no place, not 0.
    const auto typedDist = readNumberBox(e.distance, kPlanetDistance);
    if (!typedDist) return refuse(rangeMessage(kPlanetDistance), EditField::Distance);
    const auto typedRad = readNumberBox(e.radian, kPlanetRadian);
    if (!typedRad) return refuse(rangeMessage(kPlanetRadian), EditField::Radian);
    out.type = e.type;
    out.MinContentID = e.MinContentID;
    out.distance = *typedDist;
    out.radian = *typedRad;
    return std::nullopt;
}

bool MakesAsteroidBelt(const BodyRecord& planet, const std::string& newType) { return newType == "Ast" && planet.Type != "Ast"; }

CommandRefusal SavePlanet::check() const {
    if (!planetID) return std::string(kPlanetNotFound);
    return std::nullopt;
}

void SavePlanet::apply() {
    const PlanetFigures& e = figures;
    const std::optional<BodyRecord> planet = ReadBody(BodyKey::ofPlanet(planetID));
    const std::string oldType = planet->Type;
    const bool toBelt = MakesAsteroidBelt(*planet, e.type);
    const bool fromBelt = oldType == "Ast" && e.type != "Ast";
    const std::optional<EnvValueId> env = EnvironmentOf(e.type);
    const Params p{planetID};
    const std::string moons = "select MoonID from Moon where PlanetID = ?";
    if (toBelt) {
        removeMoons(moons, p);
        const int32_t n = BeltHexCount(e.distance);
        for (int32_t k = 1; k <= n; ++k) addAsteroid(planetID, k, 0, std::nullopt);
        changeSystemCount(planetID, "AsteroidBelts", 1);
    }
    if (fromBelt) {
        removeMoons(moons, p);
        changeSystemCount(planetID, "AsteroidBelts", -1);
    }
    if (oldType == "T" && e.type != "T") changeSystemCount(planetID, "TPlanets", -1);
    if (e.type == "T" && oldType != "T") changeSystemCount(planetID, "TPlanets", 1);
    if (oldType == "ST" && e.type != "ST") changeSystemCount(planetID, "STPlanets", -1);
    if (e.type == "ST" && oldType != "ST") changeSystemCount(planetID, "STPlanets", 1);
    row::Planet edited;
    edited.PlanetID = planetID;
    edited.Type = e.type;
    edited.MinContentID = e.MinContentID;
    edited.HabIndex = e.habIndex;
    edited.Distance = e.distance;
    edited.Radian = e.radian;
    edited.Picture = RollDice(6);
    rows::update(db(), edited, &row::Planet::Type, &row::Planet::MinContentID, &row::Planet::HabIndex,
                 &row::Planet::Distance, &row::Planet::Radian, &row::Planet::Picture);
    if (env) db().execute("update Planet set EnvValueID = ? where PlanetID = ?", {*env, planetID});
    if (toBelt)
        db().execute("update Planet set Name = 'New Asteroid Belt', Mass = 0, HabIndex = 0, EnvValueID = 4, "
                     "MinContentID = 4, NumMoons = 0 where PlanetID = ?",
                     p);
    if (fromBelt) db().execute("update Planet set Name = 'New Planet' where PlanetID = ?", p);
}

CommandRefusal DeletePlanet::check() const {
    if (!planetID) return std::string(kPlanetNotFound);
    return std::nullopt;
}

void DeletePlanet::apply() {
    const std::optional<BodyRecord> planet = ReadBody(BodyKey::ofPlanet(planetID));
    if (planet->Type == "Ast") changeSystemCount(planetID, "AsteroidBelts", -1);
    if (planet->Type == "T") changeSystemCount(planetID, "TPlanets", -1);
    if (planet->Type == "ST") changeSystemCount(planetID, "STPlanets", -1);
    removal::remove(db(), "Planet", "select ?", {planetID});  // its moons, names and forces with it
}

namespace {

// A moon's box: empty reads 0; a number beyond the range gets the dialog's own message, a text
// that is no number the range message (it is not out of range: "3km" is no distance).
std::optional<std::string> readMoonBox(const std::string& text, const NumberField& f, const char* outOfRange, double& out) {
    if (readBox(text, f.low, f.high, f.whole, out)) return std::nullopt;
    double v = 0;
    return parseNumber(text, v) ? std::string(outOfRange) : rangeMessage(f);
}

}  // namespace

std::optional<EntryRefusal> ReadMoonEntry(const MoonEntry& e, MoonFigures& out) {
    out = {};
    double radian = 0, distance = 0;
    if (auto r = readMoonBox(e.radian, kMoonRadian, "Please pick a radian from 1 to 6", radian)) return EntryRefusal{*r, EditField::Radian};
    out.radian = radian;
    if (auto r = readMoonBox(e.distance, kMoonDistance, "Please pick a distance from 1 to 10", distance))
        return EntryRefusal{*r, EditField::Distance};
    out.distance = distance;
    if (e.type.empty()) return EntryRefusal{"Please choose a moon type", EditField::Type};
    if (e.MinContentID.value() == 0) return EntryRefusal{"Please choose a mineral content", EditField::Mineral};
    out.type = e.type;
    out.MinContentID = e.MinContentID;
    return std::nullopt;
}

CommandRefusal AddMoon::check() const {
    if (!planetID) return std::string(kPlanetNotFound);
    return std::nullopt;
}

void AddMoon::apply() {
    const std::optional<EnvValueId> env = EnvironmentOf(figures.type);
    row::Moon added;
    added.PlanetID = planetID;
    added.Name = "New Moon";
    added.Type = figures.type;
    added.Distance = figures.distance;
    added.Radian = figures.radian;
    added.MinContentID = figures.MinContentID;
    added.EnvValueID = env.value_or(EnvValueId());
    rows::insert(db(), added);
    db().execute("update Planet set NumMoons = NumMoons + 1 where PlanetID = ?", {planetID});
}

CommandRefusal SaveMoon::check() const {
    if (!moonID) return std::string(kMoonNotFound);
    return std::nullopt;
}

void SaveMoon::apply() {
    const std::optional<BodyRecord> moon = ReadBody(BodyKey::ofMoon(moonID));
    row::Moon edited;
    edited.MoonID = moonID;
    edited.Type = figures.type;
    edited.EnvValueID = EnvironmentOf(figures.type).value_or(moon->EnvValueID);
    edited.MinContentID = figures.MinContentID;
    edited.Distance = figures.distance;
    edited.Radian = figures.radian;
    rows::update(db(), edited, &row::Moon::Type, &row::Moon::EnvValueID, &row::Moon::MinContentID, &row::Moon::Distance,
                 &row::Moon::Radian);
}

CommandRefusal DeleteMoon::check() const {
    if (!moonID) return std::string(kMoonNotFound);
    return std::nullopt;
}

void DeleteMoon::apply() {
    const std::optional<BodyRecord> moon = ReadBody(BodyKey::ofMoon(moonID));
    removeMoons("select ?", {moonID});
    db().execute("update Planet set NumMoons = NumMoons - 1 where PlanetID = ? and NumMoons > 0", {moon->PlanetID});
}

}  // namespace vt
