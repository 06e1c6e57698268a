#include "races/racialrelations.h"

#include "core/currentgame.h"
#include "core/db/rows.h"
#include "core/namelength.h"
#include "core/text.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/listedraces.h"
#include "row/Race.h"
#include "row/RacialRelationStates.h"
#include "row/RacialRelations.h"

namespace vt::racialrelations {

using shorthand::db;

void CheckRelationsSetup() {
    db().execute(
        "INSERT INTO RacialRelations (ViewingRaceID, ViewedRaceID, ViewedRaceName)"
        " SELECT v.RaceID, w.RaceID, 'Unknown Race #' || w.RaceID FROM Race v JOIN Race w ON w.GameID = v.GameID"
        " WHERE v.GameID = ? AND NOT EXISTS (SELECT 1 FROM RacialRelations r WHERE r.ViewingRaceID = v.RaceID AND r.ViewedRaceID = w.RaceID)",
        {currentGameId()});
}

std::vector<RelationType> relationTypes() {
    std::vector<RelationType> out;
    for (const auto& t : *rules<row::RacialRelationStates>()) out.push_back({t.RacialRelationshipID, t.Description});
    return out;
}

std::vector<ViewingRace> viewingRaces() {
    std::vector<ViewingRace> out;
    for (const auto& r : listedRaces(RaceOrder::ByTitle))
        out.push_back({r.RaceID, r.RaceTitle});
    return out;
}

std::vector<RaceStatLine> DisplayRaceStats(RaceId viewingRaceID) {
    const auto types = rules<row::RacialRelationStates>();
    std::vector<RaceStatLine> out;
    // Hidden races of the game are not listed, so their views are not shown either.
    for (const auto& [view, race] : rows::join<row::RacialRelations, row::Race>(
             db(), "RacialRelations JOIN Race ON Race.RaceID = RacialRelations.ViewedRaceID"
                   " WHERE RacialRelations.ViewingRaceID = ? AND Race.\"Default\" = 0 ORDER BY Race.RaceTitle COLLATE NATURALSORT",
             {RaceId(viewingRaceID)})) {
        const auto* type = types->find(RacialRelationshipId(view.RelationsID));
        if (!type) continue;
        out.push_back({view.ViewedRaceID, race.RaceTitle, type->Description, view.ViewedRaceName});
    }
    return out;
}

std::optional<KnownView> knownView(RaceId viewingRaceID, RaceId viewedRaceID) {
    const auto v = rows::find<row::RacialRelations>(db(), RaceId(viewingRaceID), RaceId(viewedRaceID));
    if (!v) return std::nullopt;
    return KnownView{RacialRelationshipId(v->RelationsID), v->ViewedRaceName};
}

CommandRefusal SaveKnownView::check() const {
    if (!rows::find<row::RacialRelations>(db(), viewingRaceID, viewedRaceID)) return std::string("No record of how this race knows the other");
    if (Utf8Length(name) > static_cast<std::size_t>(kMaxKnownName)) return nameLengthMessage("race", kMaxKnownName);
    return std::nullopt;
}

void SaveKnownView::apply() {
    if (!viewingRaceID || !viewedRaceID) return;
    auto v = rows::find<row::RacialRelations>(db(), viewingRaceID, viewedRaceID);
    if (!v) return;
    v->ViewedRaceName = name;
    if (typeID && rules<row::RacialRelationStates>()->find(*typeID)) {
        v->RelationsID = typeID->value();
        rows::update(db(), *v, &row::RacialRelations::ViewedRaceName, &row::RacialRelations::RelationsID);
    } else {
        rows::update(db(), *v, &row::RacialRelations::ViewedRaceName);
    }
}

}  // namespace vt::racialrelations
