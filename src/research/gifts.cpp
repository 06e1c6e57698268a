#include "research/gifts.h"
#include "core/text.h"

#include <set>
#include <vector>

#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/menuguards.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "research/research.h"
#include "row/AvailTech.h"
#include "row/RaceTech.h"
#include "row/TechSystem.h"

namespace vt::research {

namespace {

using vt::shorthand::db;

std::set<int32_t> heldBy(RaceId raceID) {
    std::set<int32_t> held;
    for (const auto& rt : rows::select<row::RaceTech>(db(), "WHERE RaceID = ?", {raceID})) held.insert(rt.TechID);
    return held;
}

// Known rows (Researching 0) for the systems the race has no row for.
int giveKnown(RaceId raceID, const std::vector<int32_t>& systems) {
    std::set<int32_t> held = heldBy(raceID);
    int added = 0;
    for (int32_t id : systems) {
        if (!held.insert(id).second) continue;
        row::RaceTech rt;
        rt.RaceID = raceID;
        rt.TechID = id;
        rows::insert(db(), rt);
        ++added;
    }
    return added;
}

}  // namespace

CommandRefusal giftChoiceRefusal(RaceId raceID, TechSystemId techSystemID, const char* noTech, const char* noRace) {
    if (noTech && !techSystemID) return std::string(noTech);
    if (!raceID || !raceFacts(raceID)) return std::string(noRace);
    return std::nullopt;
}

std::string giveDataQuestion(const std::string& techText, const std::string& raceText) {
    return "Are you sure you want to give sensor data on " + techText + " to " + theRace(raceText) + "?";
}

std::string giveTechQuestion(const std::string& techText, const std::string& raceText) {
    return "Are you sure you want to give " + techText + " to " + theRace(raceText) + "?";
}

std::string giveLevelQuestion(int32_t level, bool spaced) {
    return "Are you sure you want to provide knowledge of all tech systems which are TL" + std::string(spaced ? " " : "") +
           std::to_string(level) + " or lower?";
}

CommandRefusal GiveData::check() const { return giftChoiceRefusal(raceID, techSystemID, kSelectTech, kSelectRace); }

void GiveData::apply() {
    if (rows::first<row::AvailTech>(db(), "WHERE RaceID = ? AND TechSystemID = ?", {raceID, techSystemID})) return;
    row::AvailTech a;
    a.RaceID = raceID;
    a.TechSystemID = techSystemID;
    rows::insert(db(), a);
    given = true;
}

CommandRefusal GiveTech::check() const {
    return giftChoiceRefusal(raceID, techSystemID, asked ? kSelectTech : kChooseTechToAdd, asked ? kSelectRace : kChooseRace);
}

void GiveTech::apply() {
    // The system and those that develop from it, one step only.
    std::vector<int32_t> systems{techSystemID.value()};
    for (const auto& t : rules<row::TechSystem>()->rows())
        if (t.AutoDevelopID == techSystemID.value() && t.TechSystemID != techSystemID) systems.push_back(t.TechSystemID.value());
    given = giveKnown(raceID, systems) > 0;
}

CommandRefusal GiveTechLevel::check() const { return giftChoiceRefusal(raceID, TechSystemId(), nullptr, kChooseRace); }

void GiveTechLevel::apply() {
    const int32_t n = level;
    const auto tech = rules<row::TechSystem>();
    // No other condition: Dorvess tech and both manual sets are given whatever the check box and
    // the game's switches say.
    std::vector<int32_t> systems;
    for (const auto& t : tech->rows()) {
        bool give = t.TechLevel <= n;
        if (!give && t.AutoDevelopID > 0) {
            const row::TechSystem* from = tech->find(TechSystemId(t.AutoDevelopID));
            give = from && from->TechLevel <= n;
        }
        if (give) systems.push_back(t.TechSystemID.value());
    }
    giveKnown(raceID, systems);
}

}  // namespace vt::research
