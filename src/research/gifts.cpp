#include "research/gifts.h"
#include "core/text.h"

#include <set>
#include <vector>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/menuguards.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/state.h"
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

bool giveData(const RaceAccess& access, RaceId raceID, TechSystemId techSystemID, const std::string& techText, const std::string& raceText) {
    if (!techSystemID) {
        dialogs().message(kSelectTech);
        return false;
    }
    if (!raceID || !raceFacts(raceID)) {
        dialogs().message(kSelectRace);
        return false;
    }
    if (!spaceMasterRights(access, kNoValidSMPassword)) return false;
    if (!dialogs().yesNo("Are you sure you want to give sensor data on " + techText + " to " + theRace(raceText) + "?"))
        return false;
    if (rows::first<row::AvailTech>(db(), "WHERE RaceID = ? AND TechSystemID = ?", {raceID, techSystemID})) return false;
    row::AvailTech a;
    a.RaceID = raceID;
    a.TechSystemID = techSystemID;
    rows::insert(db(), a);
    return true;
}

bool giveTech(const RaceAccess& access, RaceId raceID, TechSystemId techSystemID, const std::string& techText, const std::string& raceText, bool ask) {
    if (!techSystemID) {
        dialogs().message(ask ? kSelectTech : kChooseTechToAdd);
        return false;
    }
    if (!raceID || !raceFacts(raceID)) {
        dialogs().message(ask ? kSelectRace : kChooseRace);
        return false;
    }
    if (!spaceMasterRights(access, kNoValidSMPassword)) return false;
    if (ask && !dialogs().yesNo("Are you sure you want to give " + techText + " to " + theRace(raceText) + "?")) return false;
    // The system and those that develop from it, one step only.
    std::vector<int32_t> systems{techSystemID.value()};
    for (const auto& t : rules<row::TechSystem>()->rows())
        if (t.AutoDevelopID == techSystemID.value() && t.TechSystemID != techSystemID) systems.push_back(t.TechSystemID.value());
    return giveKnown(raceID, systems) > 0;
}

bool giveTechLevel(const RaceAccess& access, RaceId raceID, const std::string& levelText, bool dorvess, bool spacedQuestion) {
    if (!raceID || !raceFacts(raceID)) {
        dialogs().message(kChooseRace);
        return false;
    }
    std::string message;
    const auto level = readNumberBox(levelText, {"Tech level", -1, 99, true}, &message);
    if (!level) {
        dialogs().message(message);
        return false;
    }
    if (!spaceMasterRights(access, kNoValidSMPassword)) return false;
    const int32_t n = static_cast<int32_t>(*level);
    if (!dialogs().yesNo("Are you sure you want to provide knowledge of all tech systems which are TL" +
                         std::string(spacedQuestion ? " " : "") + std::to_string(n) + " or lower?"))
        return false;
    const auto tech = rules<row::TechSystem>();
    auto withinGame = [&](const row::TechSystem& t) { return kzrAllowed(t.KZRStatus) && (dorvess || !t.DorvessTech); };
    std::vector<int32_t> systems;
    for (const auto& t : tech->rows()) {
        if (!withinGame(t)) continue;
        bool give = t.TechLevel <= n;
        if (!give && t.AutoDevelopID > 0) {
            const row::TechSystem* from = tech->find(TechSystemId(t.AutoDevelopID));
            give = from && from->TechLevel <= n;
        }
        if (give) systems.push_back(t.TechSystemID.value());
    }
    giveKnown(raceID, systems);
    return true;
}

}  // namespace vt::research
