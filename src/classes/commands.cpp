// Prefabricated part classes, deleting a class, re-numbering its ships, the default-race check
// before designing, and the loadout figures of other subsystems the class window uses.
#include "classes/classes.h"

#include "core/action.h"
#include "core/currentgame.h"
#include "core/db/recordset.h"
#include "core/db/rows.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "core/textlog.h"
#include "fleets/organise.h"
#include "core/shorthand.h"

namespace vt::classes {

namespace {
using vt::shorthand::db;
}  // namespace


CommandRefusal AddPrefab::check() const {
    if (!loadShipClass(sourceID)) return kNoClassSelected;
    return std::nullopt;
}

void AddPrefab::apply() {
    auto src = loadShipClass(sourceID);
    const double cargo = src->HullSpaces * 150;
    // Every column written: the part class's empty texts are empty, not Null.
    row::ShipClass part;
    part.RaceID = src->RaceID;
    part.ClassName = "Prefab " + src->ClassName;
    part.HullType = "Prefab Parts";
    part.DesignID = src->DesignID;
    part.DesignTypeID = src->DesignTypeID;
    part.TL = src->TL;
    part.HullSpaces = src->HullSpaces;
    part.PrefabCargoPts = cargo;
    part.Cost = src->Cost;
    part.NameAndType = "Prefab " + src->ClassName;
    part.PrefabID = src->ShipClassID.value();
    part.DesignCode = "Cargo holds required to carry prefab parts: " + FixedText(cargo / 500, 1);
    rows::insertAll(db(), part);
    made = part.ShipClassID;
}

CommandRefusal DeleteClass::check() const {
    if (!loadShipClass(classID)) return kNoClassSelected;
    // A yard task building, refitting to or holding one of its ships, or a part class standing
    // for it, still needs it.
    if (removal::plan(db(), "ShipClass", "SELECT ?", {classID}).blocked()) return kClassInUse;
    return std::nullopt;
}

void DeleteClass::apply() { removal::removeOrRaise(db(), "ShipClass", "SELECT ?", {classID}, "this class"); }

int entryAfterDelete(int oldIndex, int entries) {
    if (entries <= 0) return -1;
    const int remembered = oldIndex == 0 ? 1 : oldIndex;
    const int at = remembered - 1;
    return at < entries ? at : entries - 1;
}

std::string numberedName(const std::string& className, int32_t n) {
    const char* sep = n <= 9 ? " 00" : n <= 99 ? " 0" : " ";
    return className + sep + std::to_string(n);
}

CommandRefusal RenumberShips::check() const {
    if (!loadShipClass(classID)) return kNoClassSelected;
    return std::nullopt;
}

void RenumberShips::apply() {
    std::vector<std::pair<int32_t, std::string>> ships;
    for (const row::Ship& s : rows::select<row::Ship>(db(), "WHERE ShipClassID = ? ORDER BY Constructed, ShipID", {classID}))
        ships.push_back({s.ShipID.value(), s.ShipName});
    const std::string turn = std::to_string(currentGameTurn());
    int32_t n = 0;
    for (const auto& [id, old] : ships) {
        ++n;
        db().execute("UPDATE Ship SET ShipName = ? WHERE ShipID = ?", {numberedName(stem, n), id});
        appendText(db(), TextLog::ShipDetails, id, "Renamed on Turn " + turn + ". Previously " + old + "\r\n");
    }
}

const std::vector<std::string>& oneRaceWindows() {
    // The galactic map keeps the previous race's model too, so it closes with the others.
    static const std::vector<std::string> names = {win::frmMap, win::frmSystemMap, win::frmSystem, win::frmSystem1024, win::frmAltMap};
    return names;
}

CommandRefusal defaultRaceRefusal(RaceId selectedRaceID, RaceId shownRaceID) {
    if (!selectedRaceID.real() || selectedRaceID != shownRaceID) return std::string(kChooseRace);
    return std::nullopt;
}

std::optional<std::string> defaultRaceQuestion(RaceId selectedRaceID) {
    const auto& l = logon();
    if (!l.nDefaultRaceID) return std::string(kNoDefaultRaceQuestion);
    if (l.nDefaultRaceID != selectedRaceID) return std::string(kOtherDefaultRaceQuestion);
    return std::nullopt;
}

void makeDefaultRace(RaceId selectedRaceID, const std::string& selectedTitle) {
    auto& l = logon();
    l.nDefaultRaceID = RaceId(selectedRaceID);
    l.sDefaultRaceTitle = selectedTitle;
    SetMDICaption();
}

}  // namespace vt::classes
