#include "rulecheck.h"

#include <cmath>

#include "core/bodies.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/numbers.h"
#include "designs/catalogue.h"
#include "designs/design.h"
#include "designs/records.h"
#include "row/ShipClass.h"

namespace vt::tools {

namespace {

struct Line {
    std::string text;
    VT_COLUMNS(Line, text)
};

void addLines(std::vector<std::string>& out, const std::string& sql) {
    for (const Line& l : rows::query<Line>(dbVeltrane(), sql, {})) out.push_back(l.text);
}

void populations(std::vector<std::string>& out) {
    const std::string forbidden = kNoPopulationPlanetTypes;
    addLines(out,
             "SELECT 'population on planet ' || PlanetID || ' of type ' || Type || ', which cannot hold one' AS text FROM Planet"
             " WHERE Type IN " + forbidden + " AND ((RaceID <> 0 AND Population > 0) OR (RaceID2 <> 0 AND Population2 > 0))"
             " ORDER BY PlanetID");
    // A population supports IU up to half its PU (Modify Planet refuses more; IU bought stop there).
    for (const char* body : {"Planet", "Moon"})
        for (const char* n : {"", "2"}) {
            const std::string b = body, slot = *n ? " slot 2" : " slot 1";
            addLines(out, "SELECT '" + b + " ' || " + b + "ID || '" + slot + " has ' || CAST(IU" + n + " AS INTEGER) || ' IU, more than half its ' || Population" +
                              n + " || ' PU' AS text FROM " + b + " WHERE RaceID" + n + " <> 0 AND IU" + n + " > Population" + n + " / 2.0 ORDER BY " +
                              b + "ID");
        }
}

void shipyards(std::vector<std::string>& out) {
    addLines(out,
             "SELECT 'shipyard complex ' || ShipyardID || ' has a negative capacity of ' || TempSYCap AS text FROM Shipyards"
             " WHERE TempSYCap < 0 ORDER BY ShipyardID");
    addLines(out,
             "SELECT 'shipyard complex ' || y.ShipyardID || ' is in no system' AS text FROM Shipyards y WHERE y.SystemID = 0"
             " OR NOT EXISTS (SELECT 1 FROM Fleet f WHERE f.FleetID = y.ComplexFleetID AND f.SystemID = y.SystemID)"
             " ORDER BY y.ShipyardID");
}

bool differs(double stored, double computed) { return std::fabs(stored - computed) > 0.005 * std::max(1.0, std::fabs(computed)); }

void classFigures(std::vector<std::string>& out) {
    const TechCatalogue cat = TechCatalogue::load();
    for (const row::ShipClass& k : rows::select<row::ShipClass>(dbVeltrane(), "ORDER BY ShipClassID", {})) {
        std::optional<WorkingDesign> d = loadDesign(k.DesignID, cat);
        if (!d) continue;  // a class without its design is an orphan row, reported as such
        std::optional<DesignContext> c = designContext(cat, *d);
        if (!c) continue;
        const row::ShipClass f = designClassFigures(*d, *c);
        struct Figure {
            const char* name;
            double stored, computed;
        };
        auto report = [&](const Figure& g) {
            if (differs(g.stored, g.computed))
                out.push_back("class " + std::to_string(k.ShipClassID.value()) + " (" + k.ClassName + ") has " + g.name + " " +
                              GeneralText(g.stored, 7) + " where its design gives " + GeneralText(g.computed, 7));
        };
        // What the design fixes whichever rules made the class.
        for (const Figure& g : {Figure{"HullSpaces", static_cast<double>(k.HullSpaces), static_cast<double>(f.HullSpaces)},
                                Figure{"TL", k.TL, f.TL}, Figure{"Speed", k.Speed, f.Speed}})
            report(g);
        if (k.Cost <= 0) out.push_back("class " + std::to_string(k.ShipClassID.value()) + " (" + k.ClassName + ") has no cost");
        // The costs and turn mode, as Create Class and saving the design give them; automatic
        // design works these out by its own rules and counts no quarters or holds, so a class
        // stored that way is left to them.
        const bool automatic = k.AvailableQuarters == 0 && k.AvailableHolds == 0 && k.Cost > 0;
        const Figure costs[] = {{"Cost", k.Cost, f.Cost},
                                {"MaintenanceCost", k.MaintenanceCost, f.MaintenanceCost},
                                {"AvailableQuarters", static_cast<double>(k.AvailableQuarters), static_cast<double>(f.AvailableQuarters)},
                                {"AvailableHolds", static_cast<double>(k.AvailableHolds), static_cast<double>(f.AvailableHolds)},
                                {"TurnMode", static_cast<double>(k.TurnMode), static_cast<double>(f.TurnMode)}};
        bool windowRules = true;
        for (const Figure& g : costs) windowRules = windowRules && !differs(g.stored, g.computed);
        if (!windowRules && !automatic)
            for (const Figure& g : costs) report(g);
    }
}

// A group's ships sail with their fleet: a group elsewhere is drawn where no ship of it is.
void mapGroupPlaces(std::vector<std::string>& out) {
    addLines(out,
             "SELECT 'map group ' || g.MapGroupID || ' (' || coalesce(g.MapGroupName, '') || ') is in system ' || g.SystemID ||"
             " ' while its fleet ' || f.FleetID || ' is in system ' || f.SystemID AS text FROM MapGroup g JOIN Fleet f"
             " ON f.FleetID = g.FleetID WHERE g.SystemID <> f.SystemID ORDER BY g.MapGroupID");
}

}  // namespace

std::vector<std::string> ruleProblems() {
    std::vector<std::string> out;
    populations(out);
    shipyards(out);
    classFigures(out);
    mapGroupPlaces(out);
    return out;
}

}  // namespace vt::tools
