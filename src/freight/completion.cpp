#include "freight/completion.h"
#include "core/gamesettings.h"
#include "core/text.h"

#include <string>

#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/lookups.h"
#include "core/messages.h"
#include "core/names.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/textlog.h"
#include "freight/colonies.h"
#include "freight/population.h"
#include "row/CFNTasks.h"
#include "row/Ship.h"
#include "supply/craft.h"

namespace vt::freight {

namespace {

using vt::shorthand::db;

constexpr const char* kCRLF = "\r\n";

// The source or destination body as the letter names it; empty when the task names no body (a
// system's spare PTU, new colonies on O1 or O2 worlds).
std::string bodyText(int32_t race, bool isPlanet, int32_t body) {
    if (body <= 0) return {};
    if (isPlanet) return GetBodyName(RaceId(race), body, false);
    return GetBodyName(RaceId(race), body, true) + ", orbiting the planet " + GetPlanetNameFromMoon(RaceId(race), MoonId(body));
}

// "BODY in the SYSTEM system", or where no body is named, what the task stands for there.
std::string placeText(const std::string& body, const std::string& system, const std::string& unnamed) {
    if (!body.empty()) return body + " in " + theSystem(system);
    return unnamed + theSystem(system);
}

// Delivers the colonists; returns the letter's body.
std::string deliverColonists(const row::CFNTasks& t, const std::string& startName, const std::string& destName, Notes& told) {
    const int32_t race = t.RaceID.value();
    float working = static_cast<float>(t.ItemAmount);
    bool lost = false;
    const Body destination = destBody(t);
    if (t.O2Bodies) AddNewO2Pops(working, RaceId(race), static_cast<float>(t.NumAst), t.DestSystemID, false);
    else if (t.O1Bodies) AddNewO2Pops(working, RaceId(race), static_cast<float>(t.NumAst), t.DestSystemID, true);
    else if (!t.Asteroids) {
        int32_t result = 0;
        ChangePop(working, destination, RaceId(race), true, result, told);
        if (result == 1) {
            told.push_back("Colonists have no valid destination and have been lost");
            lost = true;
        } else {
            working = 0;
        }
    } else {
        AddNewAstPops(working, PlanetId(t.DestBodyID), RaceId(race), static_cast<float>(t.NumAst), told);
    }
    RemovePop(destination, RaceId(race));
    const char* newColonies = t.O2Bodies ? "new O2 colonies in " : t.O1Bodies ? "new O1 colonies in " : "new colonies in ";
    const std::string dest = placeText(bodyText(race, t.DestBodyType, t.DestBodyID), destName, newColonies);
    // New colonies on O1 or O2 worlds land only on fully surveyed ones: the letter says which
    // the colonists met.
    const std::string noRoom = working > 0 && (t.O2Bodies || t.O1Bodies)
                                   ? newColoniesLoss(RaceId(race), t.DestSystemID, !t.O2Bodies)
                                   : std::string("found no room there");
    // Nothing arrived: the letter says so rather than that 0 PTU were transported.
    if (lost || (working > 0 && working >= t.ItemAmount))
        return NumberText(t.ItemAmount) + " PTU bound for " + dest + " " + noRoom + " and have been lost.";
    const std::string from = placeText(bodyText(race, t.BodyType, t.BodyID), startName, "");
    if (working > 0) {
        // New colonies that ran out of room: say what arrived and what was lost.
        const double arrived = t.ItemAmount - working;
        return NumberText(arrived) + " PTU have been transported from " + from + " to " + dest + ". " + GeneralText(working, 7) +
               " PTU " + noRoom + " and have been lost.";
    }
    return NumberText(t.ItemAmount) + " PTU have been transported from " + from + " to " + dest + ".";
}

void complete(const row::CFNTasks& t, int nextTurn, Notes& told) {
    const int32_t race = t.RaceID.value();
    const std::string startName = GetSystemName(RaceId(race), t.StartSystemID);
    const std::string destName = GetSystemName(RaceId(race), t.DestSystemID);
    const std::string summary = t.Description + " from " + startName + " to " + destName;
    db().execute("UPDATE ReportTurn SET MultiCFN = COALESCE(MultiCFN, '') || ? WHERE RaceID = ? AND GameTurn = ?",
                 {Variant(summary + kCRLF), Variant(race), Variant(nextTurn)});
    appendText(db(), TextLog::RaceHistory, race, "CFN Task Complete: " + summary + kCRLF);

    std::string letter = std::string("Sir,") + kCRLF + kCRLF;
    switch (t.TaskType) {
        case 0: letter += deliverColonists(t, startName, destName, told); break;
        case 1: {
            int32_t result = 0;
            ChangeSysItems(static_cast<int32_t>(roundHalfEven(t.ItemAmount)), ExpendId(t.ItemTypeID), t.DestSystemID, RaceId(race), true, result, told);
            const std::string item = supply::GetSCDesc(t.ItemTypeID);
            letter += t.ItemAmount > 1 ? NumberText(t.ItemAmount) + " " + item + "s have been transported from "
                                       : "A " + item + " has been transported from ";
            letter += startName + " to " + destName;
            break;
        }
        case 2: {
            if (auto ship = rows::find<row::Ship>(db(), ShipId(t.ItemTypeID))) {
                ship->FleetID = t.NewFleetID;
                ship->MapGroupID = GetMainGroupID(t.NewFleetID);
                ship->Transit = false;
                rows::update(db(), *ship, &row::Ship::FleetID, &row::Ship::MapGroupID, &row::Ship::Transit);
            }
            letter += "A " + GetClassNameFromShip(ShipId(t.ItemTypeID)) + " class has been transported from " + startName + " to " + destName;
            break;
        }
        case 3:
            // Money moved inside the race's own treasury: no balance changes.
            letter += NumberText(t.ItemAmount) + " MC has been transported from " + startName + " to " + destName;
            break;
        default: break;
    }
    letter += std::string(kCRLF) + kCRLF + "Respectfully, " + kCRLF + "Minister for the CFN";
    AddRaceMessage(RaceId(race), msgtype::CFNTasks, "CFN Minister", "CFN Task Completed", letter,
                   "Turn " + std::to_string(nextTurn) + ", Imp 0", static_cast<int16_t>(nextTurn));
}

}  // namespace

std::vector<std::string> UpdateCFNTasks() {
    Notes told;
    const Variant gameID(game().nGameID);
    const int nextTurn = game().nGameTurn + 1;
    // The due tasks are completed and removed before the others are counted down, so each task
    // is visited once. A task inside one system takes no time (Duration 0) and is due at the first
    // month's end like a task of one month; one left below 0 by an older count is due too, so
    // that its cargo always arrives.
    const char* const due = "WHERE GameID = ? AND Duration <= 1";
    for (const auto& t : rows::select<row::CFNTasks>(db(), std::string(due) + " ORDER BY CFNTaskID", {gameID})) complete(t, nextTurn, told);
    removal::remove(db(), "CFNTasks", std::string("SELECT CFNTaskID FROM CFNTasks ") + due, {gameID});
    db().execute("UPDATE CFNTasks SET Duration = MAX(Duration - 1, 0), MultiTurn = 1 WHERE GameID = ?", {gameID});
    return told;
}

}  // namespace vt::freight
