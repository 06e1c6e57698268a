#include "economy/modifyplanet.h"
#include "core/gamesettings.h"
#include "economy/occupation.h"

#include <cmath>

#include "core/owners.h"
#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/numbers.h"
#include "core/shorthand.h"
#include "economy/iupurchase.h"
#include "economy/populations.h"
#include "row/Moon.h"
#include "row/Planet.h"

namespace vt::economy {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

bool editableSlotCode(const std::string& t) { return t == "P" || t == "P2" || t == "M" || t == "M2"; }

int32_t slotRaceValue(int32_t v) { return v; }
template <class Tag>
int32_t slotRaceValue(Id<Tag> v) {
    return v.value();
}

struct EditedSlot {
    SlotFigures figures;
    int32_t race = 0, occupier = 0, amalgamated = 0;
};

template <class R>
EditedSlot slotOf(const R& r, bool second) {
    EditedSlot s;
    if (second) {
        s.figures = {r.Population2, r.IU2, r.GrowthPTU2, r.BonusPTU2};
        s.race = slotRaceValue(r.RaceID2);
        s.occupier = slotRaceValue(r.OccupyingRaceID2);
        s.amalgamated = slotRaceValue(r.AmalgamatedRaceID2);
    } else {
        s.figures = {r.Population, r.IU, r.GrowthPTU, r.BonusPTU};
        s.race = slotRaceValue(r.RaceID);
        s.occupier = slotRaceValue(r.OccupyingRaceID);
        s.amalgamated = slotRaceValue(r.AmalgamatedRaceID);
    }
    return s;
}

std::optional<EditedSlot> readSlot(const std::string& bodyType, int32_t bodyID) {
    if (!editableSlotCode(bodyType)) return std::nullopt;
    const bool second = bodyType.size() == 2;
    if (bodyType[0] == 'P') {
        if (auto p = rows::find<row::Planet>(db(), PlanetId(bodyID))) return slotOf(*p, second);
    } else if (auto m = rows::find<row::Moon>(db(), MoonId(bodyID))) {
        return slotOf(*m, second);
    }
    return std::nullopt;
}

}  // namespace

std::optional<SlotFigures> readSlotFigures(const std::string& bodyType, int32_t bodyID) {
    if (auto s = readSlot(bodyType, bodyID)) return s->figures;
    return std::nullopt;
}

std::string maxPopulationMessage(int maxPop) { return "This planet has a maximum population of " + std::to_string(maxPop); }

NamedRows SaveSlotFigures::rows() const {
    const auto slot = readSlot(bodyType, body.value());
    return NamedRows().subject(RaceId(slot ? static_cast<int32_t>(slot->race) : 0)).body(body, Role::Subject);
}

CommandRefusal SaveSlotFigures::check(RaceId race) const {
    if (!race) return kNoPopulationSelected;
    // The slot's maximum as its row in the population grid shows it ("Max Pop"; none: 0).
    const PopulationUpdate u = populationRowUpdate(access, race, bodyType, body.value());
    const int maxPop = u.row ? static_cast<int>(std::nearbyint(LeadingNumber(u.row->cells[kPopMaxPop]))) : 0;
    if (typed.population > maxPop) return maxPopulationMessage(maxPop);
    if (typed.iu > typed.population / 2) return kIUOverHalf;
    return std::nullopt;
}

void SaveSlotFigures::apply() {
    const auto slot = readSlot(bodyType, body.value());
    const long long oldIU = static_cast<long long>(std::nearbyint(slot->figures.iu));
    const double population = std::round(typed.population * 10) / 10;
    const long long newIU = static_cast<long long>(std::round(typed.iu));
    const std::string sfx = bodyType.size() == 2 ? "2" : "";
    const bool moon = bodyType[0] == 'M';
    db().execute(std::string("UPDATE ") + (moon ? "Moon" : "Planet") + " SET Population" + sfx + " = ?, IU" + sfx + " = ?, GrowthPTU" + sfx +
                     " = ?, BonusPTU" + sfx + " = ? WHERE " + (moon ? "MoonID" : "PlanetID") + " = ?",
                 {population, L(newIU), typed.growth.value(), typed.bonus.value(), L(body.value())});
    const int32_t payer = slot->occupier > 0 ? slot->occupier : slot->amalgamated != 0 ? slot->amalgamated : slot->race;
    if (game().nGameTurn > 0 && newIU != oldIU)
        db().execute("UPDATE EconomicTurns SET Industry = Industry + ? WHERE RaceID = ? AND StartingTurn = 0",
                     {static_cast<double>(newIU - oldIU) * kIUPrice, L(payer)});
}

}  // namespace vt::economy
