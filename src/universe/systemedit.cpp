#include "universe/systemedit.h"

#include <cmath>

#include "core/bodies.h"
#include "core/namelength.h"
#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/removal.h"
#include "core/state.h"
#include "core/shorthand.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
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
void withBodyRow(bool moon, int32_t bodyID, Write&& write) {
    if (moon) {
        row::Moon body;
        body.MoonID = MoonId(bodyID);
        write(body);
    } else {
        row::Planet body;
        body.PlanetID = PlanetId(bodyID);
        write(body);
    }
}

// Space Master mode, or the Space Master password for this one command.
bool spaceMasterRight(const char* refusal) {
    if (logon().bSM || askSpaceMasterPassword()) return true;
    dialogs().message(refusal);
    return false;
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


// The system a planet or moon belongs to; 0 when the chain of rows is broken.
int32_t systemOfBody(bool moon, int32_t bodyID) {
    const char* sql = moon ? "select s.SystemID from Moon m join Planet p on p.PlanetID = m.PlanetID join Star s on "
                             "s.StarID = p.StarID where m.MoonID = ?"
                           : "select s.SystemID from Planet p join Star s on s.StarID = p.StarID where p.PlanetID = ?";
    return db().scalar(sql, {id(bodyID)}).toLongOr(0);
}

// The race's own name for a planet or moon, replaced or added.
void setBodyName(bool moon, RaceId RaceID, int32_t bodyID, const std::string& name) {
    auto write = [](auto named) {
        rows::update(db(), named);
        if (db().changes() == 0) rows::insertAll(db(), named);
    };
    if (moon) write(row::MoonName{RaceId(RaceID), MoonId(bodyID), name});
    else write(row::PlanetName{RaceId(RaceID), PlanetId(bodyID), name});
}

std::string raceName(RaceId RaceID) {
    Variant v = db().scalar("select RaceName from Race where RaceID = ?", {id(RaceID.value())});
    return v.isEmpty() || v.isNull() ? std::string("-") : v.toText();
}

int32_t starsPossible(SystemId SystemID) {
    const auto sys = rows::find<row::System>(db(), SystemId(SystemID));
    if (!sys) return 0;
    const row::SystemType* type = rules<row::SystemType>()->find(sys->SystemTypeID);
    return type ? type->StarsPossible : 0;
}

// Removes moons (asteroids) with their names and planetary forces; `moonSelect` selects MoonIDs.
void removeMoons(const std::string& moonSelect, const Params& ps) { removal::remove(db(), "Moon", moonSelect, ps); }

void changeSystemCount(int32_t PlanetID, const char* column, int by) {
    db().execute(std::string("update System set ") + column + " = " + column +
                     " + ? where SystemID = (select st.SystemID from Planet p join Star st on st.StarID = p.StarID "
                     "where p.PlanetID = ?)",
                 {Variant(by), id(PlanetID)});
}

void addAsteroid(int32_t BeltID, int32_t hex, int32_t countAtHex, std::optional<std::pair<double, int32_t>> colony) {
    row::Moon asteroid;
    asteroid.PlanetID = PlanetId(BeltID);
    asteroid.Name = AsteroidName(hex, countAtHex);
    asteroid.Type = "Ast";
    asteroid.Radian = hex;  // in its belt's orbit, at distance 0
    asteroid.EnvValueID = EnvValueId(4);
    asteroid.MinContentID = MinContentId(4);
    if (colony) {
        asteroid.Population = colony->first;
        asteroid.RaceID = RaceId(colony->second);
    }
    rows::insert(db(), asteroid);
}

}  // namespace

// ---- Bodies -----------------------------------------------------------------------------------------

std::optional<BodyRecord> ReadBody(bool moon, int32_t bodyID) {
    if (bodyID == 0) return std::nullopt;
    BodyRecord b;
    b.moon = moon;
    // The columns planets and moons share.
    auto common = [&b](const auto& r) {
        b.Name = r.Name;
        b.Type = r.Type;
        b.MinContentID = r.MinContentID.value();
        b.EnvValueID = r.EnvValueID.value();
        b.Distance = r.Distance;
        b.Radian = r.Radian;
        b.RaceID = r.RaceID.value();
        b.RaceID2 = r.RaceID2;
        b.Population = r.Population;
        b.Population2 = r.Population2;
        b.IU = r.IU;
        b.IU2 = r.IU2;
        b.MRGrowth1 = r.MRGrowth1 != 0;
        b.MRGrowth2 = r.MRGrowth2 != 0;
    };
    if (moon) {
        const auto m = rows::find<row::Moon>(db(), MoonId(bodyID));
        if (!m) return std::nullopt;
        common(*m);
        b.id = m->MoonID.value();
        b.PlanetID = m->PlanetID.value();
    } else {
        const auto p = rows::find<row::Planet>(db(), PlanetId(bodyID));
        if (!p) return std::nullopt;
        common(*p);
        b.id = p->PlanetID.value();
        b.StarID = p->StarID.value();
        b.NumMoons = p->NumMoons;
        b.HabIndex = p->HabIndex;
    }
    return b;
}

bool BodyProbed(bool moon, int32_t bodyID) {
    const int32_t sys = systemOfBody(moon, bodyID);
    return db()
               .scalar("select Probe from RaceSysSurvey where RaceID = ? and SystemID = ?",
                       {Variant(logon().nDefaultRaceID), id(sys)})
               .toLongOr(0) != 0;
}

// ---- Populations ------------------------------------------------------------------------------------

namespace {

// A body's two population slots: their races, and their populations or IU.
using SlotRaces = int32_t[2];
using SlotFigures = double[2];

// The typed entries: two different races, figures within their ranges (unless unknown), a name.
bool entriesValid(Dialogs& d, const PopulationEntry& e, bool unknown, SlotFigures& pop, SlotFigures& iu) {
    if (e.race1 != 0 && e.race1 == e.race2) {
        d.message("Race One and Race Two cannot be identical");
        return false;
    }
    if (!unknown) {
        const struct {
            const std::string& text;
            double max;
            double& out;
            const char* message;
        } boxes[] = {
            {e.pop1, kMaxPopulation, pop[0], "Population 1 must be a number from 0 to 1000000"},
            {e.iu1, kMaxIU, iu[0], "IU of population 1 must be a number from 0 to 1000000"},
            {e.pop2, kMaxPopulation, pop[1], "Population 2 must be a number from 0 to 1000000"},
            {e.iu2, kMaxIU, iu[1], "IU of population 2 must be a number from 0 to 1000000"},
        };
        for (const auto& b : boxes)
            if (!readBox(b.text, 0, b.max, false, b.out)) {
                d.message(b.message);
                return false;
            }
    }
    if (e.name.find_first_not_of(' ') == std::string::npos) {
        d.message("Please enter a name");
        return false;
    }
    return true;
}

// A slot left as the panel showed it keeps the stored value; false (after its message) when
// the user changed a slot that another copy changed meanwhile.
bool keptSinceShown(Dialogs& d, const PopulationEntry& e, bool moon, const SlotRaces& storedRace, const SlotFigures& storedPop,
                    const SlotFigures& storedIU, SlotRaces& race, SlotFigures& pop, SlotFigures& iu) {
    const int32_t shownRace[2] = {e.shown->RaceID, e.shown->RaceID2};
    const double shownPop[2] = {e.shown->Population, e.shown->Population2}, shownIU[2] = {e.shown->IU, e.shown->IU2};
    bool kept = true;
    for (int s = 0; s < 2; ++s)
        kept = rows::keepUnedited(race[s], shownRace[s], storedRace[s]) &
               rows::keepUnedited(pop[s], shownPop[s], storedPop[s]) & rows::keepUnedited(iu[s], shownIU[s], storedIU[s]) &
               kept;
    if (!kept) d.message(changedElsewhere(moon ? "moon" : "planet"));
    return kept;
}

// Gas giants, ice worlds, toxic planets and asteroid belts hold no population: the message why.
void refuseByPlanetType(Dialogs& d, const BodyRecord& body) {
    const std::string& type = body.Type;
    const std::string moons = NumberText(body.NumMoons);
    if (type == "Ast") d.message("Populations may only be updated for individual asteroids");
    if (type == "G")
        d.message("Populations may not be placed on Gas Giants. This planet does have " + moons +
                  " moons which may be used for colonization");
    if (type == "I")
        d.message("Populations may not be placed on Ice Worlds. This planet does have " + moons +
                  " moons which may be used for colonization");
    if (type == "V") d.message("Populations may not be placed on Toxic Planet");
}

// A population that would cut the stored IU to its half goes ahead only when the user says so.
bool agreeToIULoss(Dialogs& d, bool moon, const SlotFigures& pop, const SlotFigures& storedIU) {
    for (int s = 0; s < 2; ++s) {
        const double half = std::floor(pop[s] / 2);
        if (storedIU[s] <= half) continue;
        const std::string q = std::string(s == 0 ? "Setting the population to " : "Setting the second population to ") +
                              NumberText(pop[s]) + " will reduce the IU from " + NumberText(storedIU[s]) + " to " +
                              NumberText(half) + "\r\n\r\nNo credit will be given for this destroyed IU." +
                              " If you wish to sell it first you must use the Dynamic Economics window" +
                              " Do you still wish to save your changes to this " + (moon ? "moon?" : "planet?");
        if (!d.yesNo(q)) return false;
    }
    return true;
}

// An occupied slot takes its race and figures; an empty one is cleared with its occupier.
void storeSlots(bool moon, int32_t bodyID, const SlotRaces& race, const SlotFigures& pop, const SlotFigures& iu,
                const bool (&occupied)[2]) {
    auto writeSlots = [&](auto body) {
        using R = decltype(body);
        if (occupied[0]) {
            body.RaceID = RaceId(race[0]);
            body.Population = pop[0];
            body.IU = iu[0];
            rows::update(db(), body, &R::RaceID, &R::Population, &R::IU);
        } else {
            rows::update(db(), body, &R::RaceID, &R::OccupyingRaceID, &R::Population, &R::IU);
        }
        if (occupied[1]) {
            body.RaceID2 = race[1];
            body.Population2 = pop[1];
            body.IU2 = iu[1];
            rows::update(db(), body, &R::RaceID2, &R::Population2, &R::IU2);
        } else {
            rows::update(db(), body, &R::RaceID2, &R::OccupyingRaceID2, &R::Population2, &R::IU2);
        }
    };
    withBodyRow(moon, bodyID, writeSlots);
}

// After the first month, IU put in or taken out changes the race's starting industry.
void creditIndustryChange(const SlotRaces& race, const SlotFigures& change) {
    if (game().nGameTurn > 0)
        for (int s = 0; s < 2; ++s)
            if (change[s] != 0)
                db().execute("update EconomicTurns set Industry = Industry + ? where RaceID = ? and StartingTurn = 0",
                             {Variant(30 * change[s]), id(race[s])});
}

// The IU boxes and the body's grid row as saved.
void showSaved(PopulationSave& r, const PopulationEntry& e, bool unknown, const SlotRaces& race, const SlotFigures& pop,
               const SlotFigures& iu, const bool (&occupied)[2]) {
    r.iu1 = unknown ? e.iu1 : NumberText(iu[0]);
    r.iu2 = unknown ? e.iu2 : NumberText(iu[1]);
    r.nameCell = e.name;
    if (unknown) {
        r.raceCell = "?";
        r.popCell = "?";
    } else {
        std::string raceText = "-";
        if (occupied[0]) trap("cmdUpdate_Click", [&] { raceText = raceName(RaceId(race[0])); });
        r.raceCell = raceText;
        r.popCell = NumberText(pop[0]) + (pop[1] > 0 ? "*" : "");
    }
}

}  // namespace

PopulationSave SavePopulation(int bodyType, int32_t bodyID, const PopulationEntry& typed) {
    PopulationSave r;
    Dialogs& d = dialogs();
    PopulationEntry e = typed;
    keepNameLength(e.name, kMaxBodyName, bodyType == kMoonBody ? "moon" : "planet");
    const bool unknown = isUnknown(e.pop1) || isUnknown(e.pop2) || isUnknown(e.iu1) || isUnknown(e.iu2);
    const bool moon = bodyType == kMoonBody;
    int32_t race[2] = {e.race1, e.race2};
    double pop[2] = {0, 0}, iu[2] = {0, 0};
    bool changed = false, occupied[2] = {false, false};
    const bool ok = runAction("cmdUpdate_Click", [&] {
        if (!entriesValid(d, e, unknown, pop, iu)) return;
        std::optional<BodyRecord> body;
        if (bodyID != 0 && (moon || bodyType == kPrimaryPlanet || bodyType == kCompanionPlanet))
            body = ReadBody(moon, bodyID);
        if (!body) {
            d.message("No planet selected");
            return;
        }
        // What the save would change in the slots; a change needs the Space Master's right.
        const int32_t storedRace[2] = {body->RaceID, body->RaceID2};
        const double storedPop[2] = {body->Population, body->Population2}, storedIU[2] = {body->IU, body->IU2};
        if (e.shown && !unknown && e.shown->moon == moon && e.shown->id == bodyID &&
            !keptSinceShown(d, e, moon, storedRace, storedPop, storedIU, race, pop, iu)) {
            r.changedElsewhere = true;
            return;
        }
        for (int s = 0; s < 2 && !unknown; ++s)
            changed = changed || race[s] != storedRace[s] || pop[s] != storedPop[s] || iu[s] != storedIU[s];
        if (changed && !spaceMasterRight("You are not cleared to update Planet Information - Sorry")) return;

        if (!moon && changed && !planetTypeHoldsPopulation(body->Type)) {
            refuseByPlanetType(d, *body);
            r.refused = true;
            return;
        }
        if (e.askIULoss && changed && !agreeToIULoss(d, moon, pop, storedIU)) return;
        // IU above half the population is capped at the half.
        for (int s = 0; s < 2; ++s) {
            const double half = std::floor(pop[s] / 2);
            if (half < iu[s]) iu[s] = half;
            occupied[s] = race[s] > 0 && pop[s] > 0;
        }
        setBodyName(moon, logon().nDefaultRaceID, bodyID, e.name);
        r.saved = true;
        if (!changed) return;
        double change[2] = {0, 0};
        for (int s = 0; s < 2; ++s)
            if (occupied[s]) change[s] = std::nearbyint(iu[s]) - std::nearbyint(storedIU[s]);
        storeSlots(moon, bodyID, race, pop, iu, occupied);
        creditIndustryChange(race, change);
    });
    if (!ok || !r.saved) {
        r.saved = false;
        return r;
    }
    if (changed && game().nGameTurn > 0 && windowFlags().bEconomicsOpen && services().displayRaceEconomics)
        services().displayRaceEconomics();
    showSaved(r, e, unknown, race, pop, iu, occupied);
    return r;
}

std::optional<bool> IsMachineRace(RaceId RaceID) {
    const auto race = rows::find<row::Race>(db(), RaceId(RaceID));
    if (!race) return std::nullopt;
    return race->GovTypeID == GovKind::MachineConsensus;
}

bool SetGrowthSwitch(int bodyType, int32_t bodyID, int slot, bool on) {
    const bool moon = bodyType != kPrimaryPlanet && bodyType != kCompanionPlanet;
    if (slot != 1 && slot != 2) return false;
    bool written = false;
    runAction("chkPopGrowth_Click", [&] {
        if (!ReadBody(moon, bodyID)) return;
        if (!spaceMasterRight("You are not cleared to update Planet Information - Sorry")) return;
        auto write = [&](auto body) {
            using R = decltype(body);
            int32_t R::*growth = slot == 1 ? &R::MRGrowth1 : &R::MRGrowth2;
            body.*growth = on ? 1 : 0;
            rows::update(db(), body, growth);
        };
        withBodyRow(moon, bodyID, write);
        written = true;
    });
    return written;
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
    if (!readBox(number, 0, kMaxColonies, false, num)) return refuse("Please enter a number of colonies from 0 to 10000");
    return AstColonyCounts{static_cast<int32_t>(std::nearbyint(num)), static_cast<int32_t>(std::nearbyint(pop))};
}

int32_t BeltHexCount(double distance) {
    if (distance < 1) return 0;
    return static_cast<int32_t>(6 * (1 + std::floor((distance - 1) / 12)));
}

std::string AsteroidName(int32_t hex, int32_t countAtHex) {
    return "Asteroid " + NumberText(hex) + MoonLetter(countAtHex + 1);
}

bool CreateAsteroidColonies(int32_t BeltID, const std::function<std::optional<AstColonyCounts>()>& askCounts) {
    Dialogs& d = dialogs();
    bool refresh = false;
    int32_t created = 0;
    double each = 0;
    const bool ok = runAction("cmdAstColony_Click", [&] {
        if (!logon().bSM && !game().bPlayerUpdate &&
            !spaceMasterRight("You are not cleared to create Asteroid Colonies - Sorry"))
            return;
        const std::optional<BodyRecord> belt = ReadBody(false, BeltID);
        if (!belt || belt->Type != "Ast") {
            d.message("No asteroid belt selected");
            return;
        }
        const int32_t hexes = BeltHexCount(belt->Distance);
        auto countAt = [&](double hex) {
            if (hex < 0 || hex > hexes) return 0;
            return db().scalar("select count(*) from Moon where PlanetID = ? and Radian = ?", {id(BeltID), Variant(hex)})
                .toLongOr(0);
        };
        const Answer mode = d.yesNoCancel(
            "Do you wish to create multiple asteroid colonies? Press No to create a single uninhabited asteroid");
        if (mode == Answer::Cancel) return;
        if (mode == Answer::No) {
            const std::string prompt = "Select system hex (1-" + NumberText(hexes) + ")";
            // Cancel is 0 (no colony); a typed text that is no whole number is out of range.
            const NumberField hexField{"System hex", 0, 1e9, true};
            auto ask = [&] {
                const auto text = d.inputNumber(prompt, "Select System Hex", hexField);
                if (!text) return 0.0;
                return readNumberBox(*text, hexField).value_or(-1.0);
            };
            double hex = ask();
            int32_t count = countAt(hex);
            while (hex > hexes || hex < 0 || count >= 5) {
                d.message(hex > hexes || hex < 0 ? "Please choose a system hex within the specified range"
                                                 : "This system hex already contains the maximum number of allowable "
                                                   "asteroid colonies. Please choose a different system hex");
                hex = ask();
                count = countAt(hex);
            }
            if (hex == 0) return;
            addAsteroid(BeltID, static_cast<int32_t>(hex), count, std::nullopt);
            refresh = true;
            return;
        }
        std::optional<AstColonyCounts> asked;
        if (askCounts) outsideAction([&] { asked = askCounts(); });
        if (!asked || asked->colonies <= 0) return;
        const int32_t race = logon().nDefaultRaceID.value();
        each = asked->population;
        const auto asteroids =
            rows::select<row::Moon>(db(), "WHERE PlanetID = ? ORDER BY Radian, MoonID", {PlanetId(BeltID)});
        for (int32_t hex = 1; hex <= hexes && created < asked->colonies; ++hex) {
            int32_t rowCount = 0;
            for (const row::Moon& rock : asteroids) {
                if (rock.Radian != hex || created >= asked->colonies) continue;
                ++rowCount;
                if (rock.Population == 0) {
                    row::Moon colony = rock;
                    colony.Population = each;
                    colony.RaceID = RaceId(race);
                    rows::update(db(), colony, &row::Moon::Population, &row::Moon::RaceID);
                    ++created;
                }
            }
            while (rowCount < 5 && created < asked->colonies) {
                addAsteroid(BeltID, hex, rowCount, std::make_pair(each, race));
                ++rowCount;
                ++created;
            }
        }
        d.message(NumberText(created) + " Colonies created. Total emplaced population: " + NumberText(created * each));
        refresh = true;
    });
    return ok && refresh;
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

std::optional<std::string> RaceSystemName(SystemId SystemID) {
    const auto survey = rows::find<row::RaceSysSurvey>(db(), logon().nDefaultRaceID,
                                                       SystemId(SystemID));
    if (!survey) return std::nullopt;
    return survey->Name;
}

bool RenameSystem(SystemId SystemID, const std::string& typedName) {
    Dialogs& d = dialogs();
    std::string newName = typedName;
    keepNameLength(newName, kMaxSystemName, "system");
    const int32_t race = logon().nDefaultRaceID.value();
    bool done = false;
    const bool ok = runAction("cmdRename", [&] {
        const std::optional<std::string> oldName = RaceSystemName(SystemID);
        if (!oldName) {
            d.message("No race system survey record - cmdRename_click");
            return;
        }
        if (newName.find_first_not_of(' ') == std::string::npos) {
            d.message("Please type a name for the system");
            return;
        }
        // Letter case follows the column's comparison; the system's own row never counts.
        if (newName != *oldName &&
            db().scalar("select count(*) from RaceSysSurvey where RaceID = ? and Name = ? and SystemID <> ?",
                        {id(race), newName, id(SystemID.value())})
                    .toLongOr(0) > 0) {
            d.message("This system name already exists for this race. Please type a different name");
            return;
        }
        const bool bodies = starsPossible(SystemID) >= 1 &&
                            d.yesNo("Do you wish to rename the planets and moons to match the system name?");
        db().execute("update RaceSysSurvey set Name = ? where RaceID = ? and SystemID = ?",
                     {newName, id(race), id(SystemID.value())});
        if (bodies) NameSystemBodies(RaceId(race), SystemID, newName);
        done = true;
    });
    return ok && done;
}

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
            setBodyName(false, RaceID, planet.PlanetID.value(), name);
            if (!belt && planet.NumMoons > 0) ChangeMoonNames(RaceID, planet.PlanetID.value(), name);
        }
    };
    nameStar(false);
    if (binary) nameStar(true);
}

void ChangeMoonNames(RaceId RaceID, int32_t PlanetID, const std::string& planetName) {
    int32_t m = 0;
    for (const row::Moon& moon : rows::select<row::Moon>(db(), "WHERE PlanetID = ? ORDER BY Distance, MoonID", {PlanetId(PlanetID)}))
        setBodyName(true, RaceID, moon.MoonID.value(), planetName + "-" + MoonLetter(++m));
}

CommandRefusal DeleteSystem::check() const {
    if (db().scalar("select count(*) from System where SystemID = ?", {id(systemID.value())}).toLongOr(0) == 0)
        return "No system selected";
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
    for (const row::MinContent& m : *rules<row::MinContent>()) out.push_back({m.Description, m.MinContentID.value()});
    return out;
}

PlanetTypeRule TypeRule(const std::string& type) {
    if (type == "Ast") return {3, false, false, true};
    if (type == "G" || type == "I") return {5, false, false, true};
    if (type == "T" || type == "ST") return {2, true, true, false};
    return {2, true, false, true};
}

std::optional<int32_t> EnvironmentOf(const std::string& type) {
    std::optional<int32_t> env;
    if (type.empty()) return env;
    for (const row::EnvValue& e : *rules<row::EnvValue>())
        if (!e.PlanetTypes.empty() && e.PlanetTypes.find(type) != std::string::npos) env = e.EnvValueID.value();
    return env;
}

EditResult SavePlanetEdit(int32_t PlanetID, const PlanetEntry& e) {
    Dialogs& d = dialogs();
    EditResult r;
    const bool ok = runAction("cmdSave", [&] {
        auto refuse = [&](const char* text, EditField f) {
            d.message(text);
            r.focus = f;
        };
        double hi = 0, dist = 0, rad = 0;
        if (e.type.empty()) return refuse("Please choose a planet type", EditField::Type);
        if (e.MinContentID == 0) return refuse("Please choose a mineral content", EditField::Mineral);
        if ((e.type == "T" || e.type == "ST") && e.mineralPosition == 5)
            return refuse("Invalid Habitability Index", EditField::HabIndex);
        if (!readBox(e.habIndex, 0, 11, true, hi))
            return refuse("Habitability index must be a whole number from 0 to 11", EditField::HabIndex);
        // A planet's place is its distance and radian: an emptied box is no place, not 0.
        const auto typedDist = readNumberBox(e.distance, kPlanetDistance);
        if (!typedDist) return refuse(rangeMessage(kPlanetDistance).c_str(), EditField::Distance);
        dist = *typedDist;
        const auto typedRad = readNumberBox(e.radian, kPlanetRadian);
        if (!typedRad) return refuse(rangeMessage(kPlanetRadian).c_str(), EditField::Radian);
        rad = *typedRad;
        const std::optional<BodyRecord> planet = ReadBody(false, PlanetID);
        if (!planet) {
            r.close = true;
            return;
        }
        const std::string oldType = planet->Type;
        const bool toBelt = e.type == "Ast" && oldType != "Ast";
        const bool fromBelt = oldType == "Ast" && e.type != "Ast";
        if (toBelt && !d.yesNo("Are you sure you want to make this an asteroid belt? Any existing moons and their "
                               "populations will be deleted"))
            return;
        const std::optional<int32_t> env = EnvironmentOf(e.type);
        const Params p{id(PlanetID)};
        const std::string moons = "select MoonID from Moon where PlanetID = ?";
        if (toBelt) {
            removeMoons(moons, p);
            const int32_t n = BeltHexCount(dist);
            for (int32_t k = 1; k <= n; ++k) addAsteroid(PlanetID, k, 0, std::nullopt);
            changeSystemCount(PlanetID, "AsteroidBelts", 1);
        }
        if (fromBelt) {
            removeMoons(moons, p);
            changeSystemCount(PlanetID, "AsteroidBelts", -1);
        }
        if (oldType == "T" && e.type != "T") changeSystemCount(PlanetID, "TPlanets", -1);
        if (e.type == "T" && oldType != "T") changeSystemCount(PlanetID, "TPlanets", 1);
        if (oldType == "ST" && e.type != "ST") changeSystemCount(PlanetID, "STPlanets", -1);
        if (e.type == "ST" && oldType != "ST") changeSystemCount(PlanetID, "STPlanets", 1);
        row::Planet edited;
        edited.PlanetID = PlanetId(PlanetID);
        edited.Type = e.type;
        edited.MinContentID = MinContentId(e.MinContentID);
        edited.HabIndex = hi;
        edited.Distance = dist;
        edited.Radian = rad;
        edited.Picture = RollDice(6);
        rows::update(db(), edited, &row::Planet::Type, &row::Planet::MinContentID, &row::Planet::HabIndex,
                     &row::Planet::Distance, &row::Planet::Radian, &row::Planet::Picture);
        if (env) db().execute("update Planet set EnvValueID = ? where PlanetID = ?", {id(*env), id(PlanetID)});
        if (toBelt)
            db().execute("update Planet set Name = 'New Asteroid Belt', Mass = 0, HabIndex = 0, EnvValueID = 4, "
                         "MinContentID = 4, NumMoons = 0 where PlanetID = ?",
                         p);
        if (fromBelt) db().execute("update Planet set Name = 'New Planet' where PlanetID = ?", p);
        r.close = r.written = true;
    });
    if (!ok) r.written = false;
    return r;
}

EditResult DeletePlanet(int32_t PlanetID) {
    Dialogs& d = dialogs();
    EditResult r;
    const bool ok = runAction("cmdDelete", [&] {
        if (!d.yesNo("Are you sure you want to delete this planet (and any populations)?")) return;
        r.close = true;
        const std::optional<BodyRecord> planet = ReadBody(false, PlanetID);
        if (!planet) {
            d.message("Error: Planet record not found");
            return;
        }
        const Params p{id(PlanetID)};
        if (planet->Type == "Ast") changeSystemCount(PlanetID, "AsteroidBelts", -1);
        if (planet->Type == "T") changeSystemCount(PlanetID, "TPlanets", -1);
        if (planet->Type == "ST") changeSystemCount(PlanetID, "STPlanets", -1);
        removal::remove(db(), "Planet", "select ?", p);  // its moons, names and forces with it
        r.written = true;
    });
    if (!ok) r.written = false;
    return r;
}

namespace {

// A moon's box: empty reads 0; a number beyond the range gets the dialog's own message, a text
// that is no number the range message (it is not out of range: "3km" is no distance).
bool readMoonBox(Dialogs& d, const std::string& text, const NumberField& f, const char* outOfRange, double& out) {
    if (readBox(text, f.low, f.high, f.whole, out)) return true;
    double v = 0;
    d.message(parseNumber(text, v) ? std::string(outOfRange) : rangeMessage(f));
    return false;
}

// The moon dialog's checks, in its order; false after the message.
bool checkMoonEntry(const MoonEntry& e, double& dist, double& rad, EditResult& r) {
    Dialogs& d = dialogs();
    if (!readMoonBox(d, e.radian, kMoonRadian, "Please pick a radian from 1 to 6", rad)) {
        r.focus = EditField::Radian;
        return false;
    }
    if (!readMoonBox(d, e.distance, kMoonDistance, "Please pick a distance from 1 to 10", dist)) {
        r.focus = EditField::Distance;
        return false;
    }
    if (e.type.empty()) {
        d.message("Please choose a moon type");
        r.focus = EditField::Type;
        return false;
    }
    if (e.MinContentID == 0) {
        d.message("Please choose a mineral content");
        r.focus = EditField::Mineral;
        return false;
    }
    return true;
}

}  // namespace

EditResult AddMoon(int32_t PlanetID, const MoonEntry& e) {
    EditResult r;
    const bool ok = runAction("cmdAdd", [&] {
        double dist = 0, rad = 0;
        if (!checkMoonEntry(e, dist, rad, r)) return;
        r.close = true;
        if (!ReadBody(false, PlanetID)) {
            dialogs().message("Error: Planet record not found");
            return;
        }
        const std::optional<int32_t> env = EnvironmentOf(e.type);
        row::Moon added;
        added.PlanetID = PlanetId(PlanetID);
        added.Name = "New Moon";
        added.Type = e.type;
        added.Distance = dist;
        added.Radian = rad;
        added.MinContentID = MinContentId(e.MinContentID);
        added.EnvValueID = EnvValueId(env.value_or(0));
        rows::insert(db(), added);
        db().execute("update Planet set NumMoons = NumMoons + 1 where PlanetID = ?", {id(PlanetID)});
        r.written = true;
    });
    if (!ok) r.written = false;
    return r;
}

EditResult SaveMoonEdit(int32_t MoonID, const MoonEntry& e) {
    EditResult r;
    const bool ok = runAction("cmdSave", [&] {
        double dist = 0, rad = 0;
        if (!checkMoonEntry(e, dist, rad, r)) return;
        r.close = true;
        const std::optional<BodyRecord> moon = ReadBody(true, MoonID);
        if (!moon) return;
        const std::optional<int32_t> env = EnvironmentOf(e.type);
        row::Moon edited;
        edited.MoonID = MoonId(MoonID);
        edited.Type = e.type;
        edited.EnvValueID = EnvValueId(env.value_or(moon->EnvValueID));
        edited.MinContentID = MinContentId(e.MinContentID);
        edited.Distance = dist;
        edited.Radian = rad;
        rows::update(db(), edited, &row::Moon::Type, &row::Moon::EnvValueID, &row::Moon::MinContentID,
                     &row::Moon::Distance, &row::Moon::Radian);
        r.written = true;
    });
    if (!ok) r.written = false;
    return r;
}

EditResult DeleteMoon(int32_t MoonID) {
    Dialogs& d = dialogs();
    EditResult r;
    const bool ok = runAction("cmdDelete", [&] {
        if (!d.yesNo("Are you sure you want to delete this moon (and any populations)?")) return;
        r.close = true;
        const std::optional<BodyRecord> moon = ReadBody(true, MoonID);
        if (!moon) {
            d.message("Error: Moon record not found");
            return;
        }
        removeMoons("select ?", {id(MoonID)});
        db().execute("update Planet set NumMoons = NumMoons - 1 where PlanetID = ? and NumMoons > 0",
                     {id(moon->PlanetID)});
        r.written = true;
    });
    if (!ok) r.written = false;
    return r;
}

bool MayModifyPlanets() { return spaceMasterRight("You are not cleared to modify planets - Sorry"); }

}  // namespace vt
