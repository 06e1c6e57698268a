// Planet and moon cells of the system window.
#include "universe/systemgrids.h"

#include "economy/income.h"

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/numbers.h"

namespace vt {

namespace {

std::string signRoom(double v) { return (v < 0 ? "" : " ") + NumberText(v); }

bool isHighTechRace(int32_t raceID) { return raceID > 7 && raceID < 28; }

// Races 8 to 27 are the high-technology natives: a race viewer sees only the label.
std::string raceLabel(int32_t raceID, const std::string& name, bool spaceMaster) {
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

EnvironmentCell environmentCell(const std::string& type, int32_t envValueID, const std::string& envDescription,
                                int32_t envColour, int habIndex, bool habitableSurveyed, const long raceHI[12],
                                int hiMode) {
    if (envValueID != 1) return {envDescription, envColour};
    if (type == "T" && (hiMode == 1 || hiMode == 2)) {
        if (!habitableSurveyed) return {"Compatible", kSuitableColour};
        const bool benign = habIndex >= 0 && habIndex <= 11 && raceHI[habIndex] == 1;
        return {benign ? "Benign" : "Harsh", kSuitableColour};
    }
    if (type == "ST" && (hiMode == 0 || hiMode == 2)) return {"Benign", kSuitableColour};
    if ((type == "ST" && hiMode == 1) || (type == "T" && hiMode == 0)) return {"Hostile", kHostileColour};
    return {};
}

int shownSlot(int32_t raceID, double population, int32_t raceID2, double population2) {
    int slot = 0;
    if (raceID > 0) slot = 1;
    if (raceID2 > 0 && population < population2) slot = 2;
    return slot;
}

int32_t moonListKey(const PlanetFacts& p) { return p.NumMoons > 0 || p.Type == "Ast" ? p.PlanetID : 0; }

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
            c[5] = (v.actualPop ? ActualPop(pop, false) : NumberText(pop)) + (other > 0 ? "*" : "");
        }
    } else {
        // The older layout looks at the first slot only; the high-technology label still hides
        // those races' names from race viewers.
        c[4] = p.RaceID > 0 ? raceLabel(p.RaceID, p.raceName, v.spaceMaster) : "-";
        if (type == "G" || type == "I" || type == "V") c[5] = "-";
        else if (type == "Ast") c[5] = FixedText(p.moonTotal, 0);
        else c[5] = NumberText(p.Population) + (p.Population2 > 0 ? "*" : "");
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
    c[11] = NumberText(p.PlanetID);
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
        c[4] = m.RaceID > 0 ? raceLabel(m.RaceID, m.raceName, v.spaceMaster) : "-";
        const bool actual = v.actualPop && !v.companion && v.layout == SystemLayout::Full;
        c[5] = (actual ? ActualPop(m.Population, false) : NumberText(m.Population)) + (m.Population2 > 0 ? "*" : "");
    } else {
        c[4] = "?";
        c[5] = "?";
    }
    c[6] = m.Type;
    c[7] = NumberText(m.Distance);
    c[8] = NumberText(m.Radian);
    c[9] = NumberText(m.MoonID);
    // The old one-in-a-thousand joke, kept harmless: a tooltip over the true cells.
    if (roll == 1000 && !v.companion && v.layout == SystemLayout::Full)
        out.toolTip = known ? "Green, with Cheese" : "Green";
    return out;
}

std::vector<PlanetFacts> readPlanetFacts(int32_t starID, int32_t viewerRaceID) {
    std::vector<PlanetFacts> out;
    Recordset rs = dbVeltrane().openRecordset(
        "SELECT p.PlanetID, coalesce((SELECT n.PlanetName FROM PlanetName n WHERE n.PlanetID = p.PlanetID AND "
        "n.RaceID = ?), p.Name), p.\"Type\", p.Distance, p.TwinDistance, p.Radian, p.TwinRadian, p.NumMoons, "
        "p.HabIndex, p.RaceID, p.RaceID2, p.Population, p.Population2, "
        "(SELECT r.RaceName FROM Race r WHERE r.RaceID = p.RaceID), "
        "(SELECT r.RaceName FROM Race r WHERE r.RaceID = p.RaceID2), "
        "(SELECT coalesce(sum(mo.Population + mo.Population2), 0) FROM Moon mo WHERE mo.PlanetID = p.PlanetID), "
        "p.EnvValueID, e.Description, e.Colour, m.Description, e.Value, m.Value "
        "FROM Planet p JOIN EnvValue e ON e.EnvValueID = p.EnvValueID JOIN MinContent m ON "
        "m.MinContentID = p.MinContentID WHERE p.StarID = ? ORDER BY p.Distance, p.Name COLLATE NATURALSORT, p.PlanetID",
        {Variant(viewerRaceID), Variant(starID)}, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        PlanetFacts p;
        p.PlanetID = rs.field(0).toLongOr(0);
        p.name = rs.field(1).toTextOr("");
        p.Type = rs.field(2).toTextOr("");
        p.Distance = rs.field(3).toDoubleOr(0);
        p.TwinDistance = rs.field(4).toDoubleOr(0);
        p.Radian = rs.field(5).toDoubleOr(0);
        p.TwinRadian = rs.field(6).toDoubleOr(0);
        p.NumMoons = rs.field(7).toLongOr(0);
        p.HabIndex = static_cast<int>(rs.field(8).toDoubleOr(0));
        p.RaceID = rs.field(9).toLongOr(0);
        p.RaceID2 = rs.field(10).toLongOr(0);
        p.Population = rs.field(11).toDoubleOr(0);
        p.Population2 = rs.field(12).toDoubleOr(0);
        p.raceName = rs.field(13).toTextOr("");
        p.raceName2 = rs.field(14).toTextOr("");
        p.moonTotal = rs.field(15).toDoubleOr(0);
        p.EnvValueID = rs.field(16).toLongOr(0);
        p.envDescription = rs.field(17).toTextOr("");
        p.envColour = rs.field(18).toLongOr(0);
        p.minDescription = rs.field(19).toTextOr("");
        p.envValue = rs.field(20).toDoubleOr(0);
        p.minValue = rs.field(21).toDoubleOr(0);
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<MoonFacts> readMoonFacts(int32_t planetID, int32_t viewerRaceID) {
    std::vector<MoonFacts> out;
    Recordset rs = dbVeltrane().openRecordset(
        "SELECT mo.MoonID, coalesce((SELECT n.MoonName FROM MoonName n WHERE n.MoonID = mo.MoonID AND n.RaceID = ?), "
        "mo.Name), mo.\"Type\", mo.Distance, mo.Radian, mo.RaceID, "
        "(SELECT r.RaceName FROM Race r WHERE r.RaceID = mo.RaceID), mo.Population, mo.Population2, "
        "e.Description, m.Description, e.Value, m.Value FROM Moon mo "
        "JOIN EnvValue e ON e.EnvValueID = mo.EnvValueID JOIN MinContent m ON m.MinContentID = mo.MinContentID "
        "WHERE mo.PlanetID = ? ORDER BY mo.Distance, mo.Radian, mo.MoonID",
        {Variant(viewerRaceID), Variant(planetID)}, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        MoonFacts m;
        m.MoonID = rs.field(0).toLongOr(0);
        m.name = rs.field(1).toTextOr("");
        m.Type = rs.field(2).toTextOr("");
        m.Distance = rs.field(3).toDoubleOr(0);
        m.Radian = rs.field(4).toDoubleOr(0);
        m.RaceID = rs.field(5).toLongOr(0);
        m.raceName = rs.field(6).toTextOr("");
        m.Population = rs.field(7).toDoubleOr(0);
        m.Population2 = rs.field(8).toDoubleOr(0);
        m.envDescription = rs.field(9).toTextOr("");
        m.minDescription = rs.field(10).toTextOr("");
        m.envValue = rs.field(11).toDoubleOr(0);
        m.minValue = rs.field(12).toDoubleOr(0);
        out.push_back(std::move(m));
    }
    return out;
}

namespace {

BodyDetails readDetails(const char* sql, int32_t bodyID, int32_t viewer) {
    BodyDetails d;
    Recordset rs = dbVeltrane().openRecordset(sql, {Variant(viewer), Variant(bodyID)}, RecordsetType::Snapshot);
    if (rs.eof()) return d;
    d.found = true;
    d.name = rs.field(0).toTextOr("");
    d.RaceID = rs.field(1).toLongOr(0);
    d.Population = rs.field(2).toDoubleOr(0);
    d.IU = rs.field(3).toDoubleOr(0);
    d.growth1 = rs.field(4).toLongOr(0) == 1;
    d.RaceID2 = rs.field(5).toLongOr(0);
    d.Population2 = rs.field(6).toDoubleOr(0);
    d.IU2 = rs.field(7).toDoubleOr(0);
    d.growth2 = rs.field(8).toLongOr(0) == 1;
    return d;
}

}  // namespace

BodyDetails readPlanetDetails(int32_t planetID, int32_t viewer) {
    return readDetails(
        "SELECT coalesce((SELECT n.PlanetName FROM PlanetName n WHERE n.PlanetID = p.PlanetID AND n.RaceID = ?), "
        "p.Name), RaceID, Population, IU, MRGrowth1, RaceID2, Population2, IU2, MRGrowth2 FROM Planet p "
        "WHERE p.PlanetID = ?",
        planetID, viewer);
}

BodyDetails readMoonDetails(int32_t moonID, int32_t viewer) {
    return readDetails(
        "SELECT coalesce((SELECT n.MoonName FROM MoonName n WHERE n.MoonID = m.MoonID AND n.RaceID = ?), "
        "m.Name), RaceID, Population, IU, MRGrowth1, RaceID2, Population2, IU2, MRGrowth2 FROM Moon m "
        "WHERE m.MoonID = ?",
        moonID, viewer);
}

SystemIncomes systemIncomes(int32_t systemID, int32_t raceID) {
    SystemIncomes out;
    out.production = economy::CalculateSystemIncome(systemID, raceID, out.population);
    out.occupation = economy::CalculateSystemOccupationIncome(systemID, raceID);
    return out;
}

}  // namespace vt
