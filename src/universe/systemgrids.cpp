// Planet and moon cells of the system window.
#include "universe/systemgrids.h"

#include <charconv>
#include <cmath>

#include "economy/income.h"

#include "core/databases.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/numbers.h"
#include "row/EnvValue.h"
#include "row/MinContent.h"

namespace vt {

namespace {

// A population is grown in single precision (2190.4 stored as 2190.39990234...): it shows as the
// shortest text of that single value, "2190.4" as System Analysis shows it, "2009.4375" in full.
std::string populationText(double v) {
    if (!(std::fabs(v) < 1e15)) return NumberText(v);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

std::string signRoom(double v) { return (v < 0 ? "" : " ") + NumberText(v); }

bool isHighTechRace(RaceId raceID) { return raceID.value() > 7 && raceID.value() < 28; }

// Races 8 to 27 are the high-technology natives: a race viewer sees only the label.
std::string raceLabel(RaceId raceID, const std::string& name, bool spaceMaster) {
    if (!spaceMaster && isHighTechRace(raceID)) return "HT Race";
    return name.empty() ? "-" : name;
}

std::string mineralValue(double envValue, double minValue) { return signRoom(envValue * minValue / 100) + "%"; }

}  // namespace

std::string ActualPop(double totalPU, bool astPop) {
    const float x = static_cast<float>(totalPU);
    float a = x;
    if (!astPop) {
        if (x < 151) a = x;
        else if (x < 401) a = (x - 150) * 2.6f + 150;
        else if (x < 801) a = (x - 400) * 18 + 800;
        else if (x < 1601) a = (x - 800) * 90 + 8000;
        else a = (x - 1600) * 450 + 80000;
    }
    const float m = a / 20;
    if (m >= 1000) return FixedText(m / 1000, 2) + "b";
    return FixedText(m, 1) + "m";
}

EnvironmentCell environmentCell(const std::string& type, EnvValueId envValueID, const std::string& envDescription,
                                int32_t envColour, int habIndex, bool habitableSurveyed, const long raceHI[12],
                                int hiMode) {
    if (envValueID != EnvValueId(1)) return {envDescription, envColour};
    if (type == "T" && (hiMode == 1 || hiMode == 2)) {
        if (!habitableSurveyed) return {"Compatible", kSuitableColour};
        const bool benign = habIndex >= 0 && habIndex <= 11 && raceHI[habIndex] == 1;
        return {benign ? "Benign" : "Harsh", kSuitableColour};
    }
    if (type == "ST" && (hiMode == 0 || hiMode == 2)) return {"Benign", kSuitableColour};
    if ((type == "ST" && hiMode == 1) || (type == "T" && hiMode == 0)) return {"Hostile", kHostileColour};
    return {};
}

int shownSlot(RaceId raceID, double population, RaceId raceID2, double population2) {
    int slot = 0;
    if (raceID.value() > 0) slot = 1;
    if (raceID2.value() > 0 && population < population2) slot = 2;
    return slot;
}

PlanetId moonListKey(const PlanetFacts& p) { return p.NumMoons > 0 || p.Type == "Ast" ? p.PlanetID : PlanetId(); }

GridCells planetCells(const PlanetFacts& p, const BodyView& v, const long raceHI[12], int hiMode) {
    GridCells out;
    auto& c = out.cells;
    c.assign(12, std::string());
    const std::string& type = p.Type;
    const bool full = v.layout == SystemLayout::Full;
    c[0] = p.name;
    c[6] = type;
    c[7] = NumberText(p.Distance) + (p.TwinDistance != 0 ? " (" + NumberText(p.TwinDistance) + ")" : "");
    c[8] = NumberText(p.Radian) + (p.TwinRadian != 0 ? " (" + NumberText(p.TwinRadian) + ")" : "");
    c[10] = v.companion ? NumberText(p.NumMoons) : signRoom(p.NumMoons);
    c[9] = p.HabIndex == 0 ? "N/A" : (type == "ST" || v.habitableSurveyed) ? signRoom(p.HabIndex) : "?";

    // Race and population.
    const bool gasOrBelt = type == "G" || type == "I" || type == "V" || type == "Ast";
    if (!v.probed) {
        c[4] = gasOrBelt ? "-" : "?";
        if (full) c[5] = type == "V" || type == "Ast" ? "-" : "?";
        else c[5] = gasOrBelt ? "-" : "?";
    } else if (full) {
        const int slot = shownSlot(p.RaceID, p.Population, p.RaceID2, p.Population2);
        if (slot == 0) c[4] = "-";
        else c[4] = raceLabel(slot == 1 ? p.RaceID : p.RaceID2, slot == 1 ? p.raceName : p.raceName2, v.spaceMaster);
        auto total = [&](bool parentheses) {
            const double t = p.moonTotal;
            if (t <= 0) return std::string("-");
            if (v.actualPop) return ActualPop(t, true);
            return parentheses ? "(" + FixedText(t, 1) + ")" : FixedText(t, 0);
        };
        if (type == "V") c[5] = "-";
        else if (type == "Ast") c[5] = total(!v.companion);
        else if (slot == 0) c[5] = total(true);
        else {
            const double pop = slot == 1 ? p.Population : p.Population2;
            const double other = slot == 1 ? p.Population2 : p.Population;
            c[5] = (v.actualPop ? ActualPop(pop, false) : populationText(pop)) + (other > 0 ? "*" : "");
        }
    } else {
        // The older layout looks at the first slot only; the high-technology label still hides
        // those races' names from race viewers.
        c[4] = p.RaceID.real() ? raceLabel(p.RaceID, p.raceName, v.spaceMaster) : "-";
        if (type == "G" || type == "I" || type == "V") c[5] = "-";
        else if (type == "Ast") c[5] = FixedText(p.moonTotal, 0);
        else c[5] = populationText(p.Population) + (p.Population2 > 0 ? "*" : "");
    }

    const EnvironmentCell env =
        environmentCell(type, p.EnvValueID, p.envDescription, p.envColour, p.HabIndex, v.habitableSurveyed, raceHI, hiMode);
    c[1] = env.text;
    out.colour = env.colour;

    bool known = true;
    if (type == "T" || type == "ST") known = v.habitableSurveyed;
    else if (type == "O1" || type == "O2") known = v.nonHabitableSurveyed;
    else if (type == "Ast") known = v.asteroidsSurveyed;
    c[2] = known ? p.minDescription : "No Survey";
    c[3] = known ? mineralValue(p.envValue, p.minValue) : "?";
    c[11] = NumberText(p.PlanetID.value());
    return out;
}

GridCells moonCells(const MoonFacts& m, const BodyView& v, int roll) {
    GridCells out;
    auto& c = out.cells;
    c.assign(10, std::string());
    c[0] = m.name;
    c[1] = m.envDescription;
    const bool known = m.Type == "Ast" ? v.asteroidsSurveyed : v.nonHabitableSurveyed;
    c[2] = known ? m.minDescription : "No Survey";
    c[3] = known ? mineralValue(m.envValue, m.minValue) : "?";
    if (v.probed) {
        c[4] = m.RaceID.real() ? raceLabel(m.RaceID, m.raceName, v.spaceMaster) : "-";
        const bool actual = v.actualPop && !v.companion && v.layout == SystemLayout::Full;
        c[5] = (actual ? ActualPop(m.Population, false) : populationText(m.Population)) + (m.Population2 > 0 ? "*" : "");
    } else {
        c[4] = "?";
        c[5] = "?";
    }
    c[6] = m.Type;
    c[7] = NumberText(m.Distance);
    c[8] = NumberText(m.Radian);
    c[9] = NumberText(m.MoonID.value());
    // The old one-in-a-thousand joke, kept harmless: a tooltip over the true cells.
    if (roll == 1000 && !v.companion && v.layout == SystemLayout::Full)
        out.toolTip = known ? "Green, with Cheese" : "Green";
    return out;
}

namespace {

// A planet of the grid as selected, with the viewing race's name for it and its races' names.
struct PlanetLine {
    PlanetId PlanetID;
    std::string name, Type;
    double Distance{}, TwinDistance{}, Radian{}, TwinRadian{};
    int32_t NumMoons{};
    double HabIndex{};
    int32_t RaceID{}, RaceID2{};
    double Population{}, Population2{};
    std::string raceName, raceName2;
    double moonTotal{};
    EnvValueId EnvValueID;
    MinContentId MinContentID;
    VT_COLUMNS(PlanetLine, PlanetID, name, Type, Distance, TwinDistance, Radian, TwinRadian, NumMoons, HabIndex, RaceID,
               RaceID2, Population, Population2, raceName, raceName2, moonTotal, EnvValueID, MinContentID)
};

struct MoonLine {
    MoonId MoonID;
    std::string name, Type;
    double Distance{}, Radian{};
    int32_t RaceID{};
    std::string raceName;
    double Population{}, Population2{};
    EnvValueId EnvValueID;
    MinContentId MinContentID;
    VT_COLUMNS(MoonLine, MoonID, name, Type, Distance, Radian, RaceID, raceName, Population, Population2, EnvValueID,
               MinContentID)
};

}  // namespace

std::vector<PlanetFacts> readPlanetFacts(StarId starID, RaceId viewerRaceID) {
    std::vector<PlanetFacts> out;
    const auto env = rules<row::EnvValue>();
    const auto minerals = rules<row::MinContent>();
    for (const PlanetLine& l : rows::query<PlanetLine>(
             dbVeltrane(),
             "SELECT p.PlanetID, coalesce((SELECT n.PlanetName FROM PlanetName n WHERE n.PlanetID = p.PlanetID AND "
             "n.RaceID = ?), p.Name) AS name, p.\"Type\", p.Distance, p.TwinDistance, p.Radian, p.TwinRadian, p.NumMoons, "
             "p.HabIndex, p.RaceID, p.RaceID2, p.Population, p.Population2, "
             "(SELECT r.RaceName FROM Race r WHERE r.RaceID = p.RaceID) AS raceName, "
             "(SELECT r.RaceName FROM Race r WHERE r.RaceID = p.RaceID2) AS raceName2, "
             "(SELECT coalesce(sum(mo.Population + mo.Population2), 0) FROM Moon mo WHERE mo.PlanetID = p.PlanetID) "
             "AS moonTotal, p.EnvValueID, p.MinContentID "
             "FROM Planet p WHERE p.StarID = ? ORDER BY p.Distance, p.Name COLLATE NATURALSORT, p.PlanetID",
             {viewerRaceID, starID})) {
        // A planet whose environment or minerals the rules do not know is not listed.
        const row::EnvValue* e = env->find(l.EnvValueID);
        const row::MinContent* m = minerals->find(l.MinContentID);
        if (!e || !m) continue;
        PlanetFacts p;
        p.PlanetID = l.PlanetID;
        p.name = l.name;
        p.Type = l.Type;
        p.Distance = l.Distance;
        p.TwinDistance = l.TwinDistance;
        p.Radian = l.Radian;
        p.TwinRadian = l.TwinRadian;
        p.NumMoons = l.NumMoons;
        p.HabIndex = static_cast<int>(l.HabIndex);
        p.RaceID = RaceId(l.RaceID);
        p.RaceID2 = RaceId(l.RaceID2);
        p.Population = l.Population;
        p.Population2 = l.Population2;
        p.raceName = l.raceName;
        p.raceName2 = l.raceName2;
        p.moonTotal = l.moonTotal;
        p.EnvValueID = l.EnvValueID;
        p.envDescription = e->Description;
        p.envColour = e->Colour;
        p.minDescription = m->Description;
        p.envValue = e->Value;
        p.minValue = m->Value;
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<MoonFacts> readMoonFacts(PlanetId planetID, RaceId viewerRaceID) {
    std::vector<MoonFacts> out;
    const auto env = rules<row::EnvValue>();
    const auto minerals = rules<row::MinContent>();
    for (const MoonLine& l : rows::query<MoonLine>(
             dbVeltrane(),
             "SELECT mo.MoonID, coalesce((SELECT n.MoonName FROM MoonName n WHERE n.MoonID = mo.MoonID AND n.RaceID = ?), "
             "mo.Name) AS name, mo.\"Type\", mo.Distance, mo.Radian, mo.RaceID, "
             "(SELECT r.RaceName FROM Race r WHERE r.RaceID = mo.RaceID) AS raceName, mo.Population, mo.Population2, "
             "mo.EnvValueID, mo.MinContentID FROM Moon mo WHERE mo.PlanetID = ? ORDER BY mo.Distance, mo.Radian, mo.MoonID",
             {viewerRaceID, planetID})) {
        const row::EnvValue* e = env->find(l.EnvValueID);
        const row::MinContent* m = minerals->find(l.MinContentID);
        if (!e || !m) continue;
        MoonFacts f;
        f.MoonID = l.MoonID;
        f.name = l.name;
        f.Type = l.Type;
        f.Distance = l.Distance;
        f.Radian = l.Radian;
        f.RaceID = RaceId(l.RaceID);
        f.raceName = l.raceName;
        f.Population = l.Population;
        f.Population2 = l.Population2;
        f.envDescription = e->Description;
        f.minDescription = m->Description;
        f.envValue = e->Value;
        f.minValue = m->Value;
        out.push_back(std::move(f));
    }
    return out;
}

SystemIncomes systemIncomes(SystemId systemID, RaceId raceID) {
    SystemIncomes out;
    out.production = economy::CalculateSystemIncome(SystemId(systemID), RaceId(raceID), out.population);
    out.occupation = economy::CalculateSystemOccupationIncome(SystemId(systemID), RaceId(raceID));
    return out;
}

}  // namespace vt
