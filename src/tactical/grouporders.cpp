// Orders to a group of the viewing race: speed and course, splitting off ships that cannot follow,
// and moving ships between groups.
#include "tactical/battlemap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/fields.h"
#include "core/lookups.h"
#include "core/messages.h"
#include "core/names.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "tactical/geometry.h"

namespace vt::tactical {

bool mayOrder(const BattleMap& m, const MapGroup& g) { return g.ParentRaceID == m.viewRaceID; }

namespace {

using vt::shorthand::db;

// Splits the ships of the given maximum speed (or rate of turn) off into a new group.
void splitOff(BattleMap& m, MapGroup& g, const std::string& name, int32_t value, bool bySpeed, int32_t speed,
              int32_t newCourse, int32_t turnRate) {
    MapGroupCollection& side = *m.sideOfGroup(g.MapGroupID);
    MapGroup n;
    n.GroupName = name;
    n.Course = g.Course, n.Xcor = g.Xcor, n.Ycor = g.Ycor;
    n.GroupSystemID = g.GroupSystemID, n.FleetID = g.FleetID;
    n.DestX = g.DestX, n.DestY = g.DestY;
    n.Speed = speed, n.NewCourse = newCourse, n.SetTurnRate = turnRate;
    const MapGroupId sender = g.MapGroupID;
    MapGroup& added = side.AddNew(m, std::move(n));
    const MapGroupId receiver = added.MapGroupID;
    std::vector<ShipId> moving;
    for (const Ship& s : side.item(idKey(sender)))
        if (bySpeed ? s.MaxSpeed == value : s.RateOfTurn == value) moving.push_back(s.ShipID);
    for (ShipId id : moving) TransferShip(side, sender, receiver, id);
    for (MapGroup* x : {&side.item(idKey(receiver)), &side.item(idKey(sender))})
        if (x->GroupSystemID == m.systemID) rateGroup(m, side, *x, side.SideRaceID == m.viewRaceID);
}

std::string splitPrompt(bool bySpeed, int32_t v) {
    return std::string("Please select a group name for the those ships with a maxmimum ") +
           (bySpeed ? "speed" : "turn rate") + " of " + std::to_string(v) + ".";
}

void storeSpeed(const MapGroup& g) {
    db().execute("UPDATE MapGroup SET Speed = ? WHERE MapGroupID = ?",
                 {Variant(static_cast<long>(g.Speed)), g.MapGroupID});
}

}  // namespace

OrderQuestions speedOrderQuestions(const MapGroup& g, int32_t speedType) {
    OrderQuestions q;
    if (speedType == 1) {
        const int32_t best = g.GetBestSpeed(), worst = g.GetWorstSpeed();
        if (g.Speed + 1 > best) {
            q.refusal = kNoFasterShip;
            return q;
        }
        if (g.Speed + 1 > worst)
            q.question = "This speed increase will cause the group to split into two as the slower ships will be "
                         "unable to keep up. Do you wish to proceed with the increase?";
        if (g.CheckForSetMaxSpeed(g.Speed)) q.namePrompts.push_back(splitPrompt(true, g.Speed));
    } else if (speedType == 0) {
        const int32_t best = g.GetBestSpeed(), worst = g.GetWorstSpeed();
        if (worst < best)
            q.question = "This speed increase will cause the group to split into two or more parts as the slower "
                         "ships will be unable to keep up. Do you wish to proceed with the increase?";
        for (int32_t n = 1; n < best; ++n)
            if (g.CheckForSetMaxSpeed(n)) q.namePrompts.push_back(splitPrompt(true, n));
    }
    return q;
}

OrderQuestions courseOrderQuestions(const MapGroup& g, int32_t rot) {
    OrderQuestions q;
    const int32_t best = g.GetBestROT(), worst = g.GetWorstROT();
    if (rot > best) {
        q.refusal = kNoTurnRate;
        return q;
    }
    if (rot > worst)
        q.question = "This turn rate will cause the group to split into two or more parts as the slower-turning "
                     "ships will be unable to keep up. Do you wish to proceed with the turn rate change?";
    for (int32_t n = 1; n < rot; ++n)
        if (g.CheckForSpecifiedTurnRate(n)) q.namePrompts.push_back(splitPrompt(false, n));
    return q;
}

namespace {
std::string nameAt(const std::vector<std::string>& names, std::size_t i) { return i < names.size() ? names[i] : std::string(); }
}  // namespace

bool UpdateGroupSpeed(BattleMap& m, MapGroup& g, int32_t speedType, const std::vector<std::string>& names) {
    if (!speedOrderQuestions(g, speedType).refusal.empty()) return false;
    if (speedType == 1) {
        if (g.CheckForSetMaxSpeed(g.Speed)) splitOff(m, g, nameAt(names, 0), g.Speed, true, g.Speed, 0, 0);
        g.Speed += 1;
    } else if (speedType == -1) {
        if (g.Speed > 1) g.Speed -= 1;
    } else if (speedType == 0) {
        const int32_t best = g.GetBestSpeed();
        std::vector<int32_t> splits;
        for (int32_t n = 1; n < best; ++n)
            if (g.CheckForSetMaxSpeed(n)) splits.push_back(n);
        for (std::size_t i = 0; i < splits.size(); ++i) splitOff(m, g, nameAt(names, i), splits[i], true, splits[i], 0, 0);
        g.Speed = best;
    }
    storeSpeed(g);
    return true;
}

bool UpdateGroupCourse(BattleMap& m, MapGroup& g, int32_t rot, int32_t newCourse, const std::vector<std::string>& names) {
    if (!courseOrderQuestions(g, rot).refusal.empty()) return false;
    g.NewCourse = newCourse;
    std::vector<int32_t> splits;
    for (int32_t n = 1; n < rot; ++n)
        if (g.CheckForSpecifiedTurnRate(n)) splits.push_back(n);
    for (std::size_t i = 0; i < splits.size(); ++i) splitOff(m, g, nameAt(names, i), splits[i], false, g.Speed, g.NewCourse, splits[i]);
    g.SetTurnRate = rot;
    return true;
}

std::optional<std::string> transferQuestion(MapGroupCollection& side, MapGroupId sendID, MapGroupId receiveID, ShipId shipID) {
    if (sendID == receiveID) return std::nullopt;
    const MapGroup& sender = side.item(idKey(sendID));
    const MapGroup& receiver = side.item(idKey(receiveID));
    const Ship& moving = sender.item(idKey(shipID));
    if (receiver.Speed <= moving.MaxSpeed) return std::nullopt;
    return "The maximum speed of " + moving.ShipName + " is " + std::to_string(moving.MaxSpeed) + ". The speed of " +
           receiver.GroupName + " is " + std::to_string(receiver.Speed) +
           ". \r\n\r\nDo you wish to reduce group speed to accomodate " + moving.ShipName +
           "? A No answer will abort the transfer of this ship but others may be transferred if their speed is sufficient";
}

bool TransferShip(MapGroupCollection& side, MapGroupId sendID, MapGroupId receiveID, ShipId shipID) {
    if (sendID == receiveID) return false;
    MapGroup& sender = side.item(idKey(sendID));
    MapGroup& receiver = side.item(idKey(receiveID));
    const Ship& moving = sender.item(idKey(shipID));
    const bool slow = receiver.Speed > moving.MaxSpeed;
    // Everything that can fail comes first; the groups change only once it has all worked.
    Ship copy;
    copy.ShipName = moving.ShipName, copy.ShipClassName = moving.ShipClassName;
    copy.MaxSpeed = moving.MaxSpeed, copy.RateOfTurn = moving.RateOfTurn;
    copy.DatagroupID = moving.DatagroupID, copy.ControlSheet = moving.ControlSheet;
    copy.GradeID = moving.GradeID, copy.LastFired = moving.LastFired;
    copy.Active = moving.Active, copy.Destroyed = moving.Destroyed;
    copy.ShipID = moving.ShipID, copy.RaceID = moving.RaceID, copy.FleetID = moving.FleetID;
    copy.ShipClassID = moving.ShipClassID, copy.RaceName = moving.RaceName;
    copy.ParentGroupID = receiveID;
    copy.CreateLoadout();
    copy.LoadCargoSC();
    copy.LoadComponents();
    copy.EngineStrength = moving.EngineStrength, copy.EngineType = moving.EngineType;
    copy.SensorCapability = moving.SensorCapability;
    if (receiver.contains(idKey(shipID)))
        throw VtError(457, kProgramSource, "The ship is already in " + receiver.GroupName);
    if (slow)
        db().execute("UPDATE MapGroup SET Speed = ? WHERE MapGroupID = ?",
                     {Variant(static_cast<long>(moving.MaxSpeed)), receiveID});
    db().execute("UPDATE Ship SET MapGroupID = ? WHERE ShipID = ?",
                 {receiveID, shipID});
    if (slow) receiver.Speed = moving.MaxSpeed;
    receiver.add(std::move(copy), idKey(shipID));
    sender.remove(idKey(shipID));
    return true;
}
}  // namespace vt::tactical
