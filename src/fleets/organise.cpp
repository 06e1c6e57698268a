#include "fleets/organise.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>

#include "core/currentgame.h"
#include "core/namelength.h"
#include "core/text.h"
#include "core/action.h"
#include "core/context.h"
#include "core/dice.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "row/Commander.h"
#include "row/CrewGrade.h"
#include "row/EconomicTurns.h"
#include "row/Fleet.h"
#include "row/GovType.h"
#include "row/GradeAdvancement.h"
#include "row/NumOrder.h"
#include "row/Race.h"
#include "row/ReadinessState.h"
#include "row/Ranks.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/TechSystem.h"
#include "core/lookups.h"
#include "core/menuguards.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/owners.h"
#include "core/removal.h"
#include "economy/racemoney.h"
#include "core/rounding.h"
#include "core/textlog.h"
#include "supply/controlsheet.h"
#include "supply/repaircost.h"
#include "core/shorthand.h"
#include "fleets/fleetchoices.h"

namespace vt::fleets {

namespace {

using vt::shorthand::db;

std::string createdLine() { return "Created on turn " + std::to_string(currentGameTurn()) + "\r\n"; }

// "?, ?, ?" for n values.
std::string marks(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += i ? ", ?" : "?";
    return s;
}

// Characters of a UTF-8 text, and its first n characters.
size_t charCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
std::string firstChars(const std::string& s, size_t n) {
    size_t i = 0, seen = 0;
    for (; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == n) break;
    return s.substr(0, i);
}

template <class T>
Params ids(const std::vector<T>& v) { return Params(v.begin(), v.end()); }

// Statements over a list of ships run in parts: SQLite binds at most 999 values to one statement.
// `f` gets the part's ids and its " IN (?, ...)" text.
template <class T, class F>
void inParts(const std::vector<T>& all, F f) {
    constexpr size_t kPart = 400;
    for (size_t i = 0; i < all.size(); i += kPart) {
        const std::vector<T> part(all.begin() + static_cast<std::ptrdiff_t>(i),
                                     all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), i + kPart)));
        f(part, " IN (" + marks(part.size()) + ")");
    }
}

bool hasYardTask(const char* column, const Variant& id) {
    return db().scalar(std::string("SELECT EXISTS (SELECT 1 FROM ShipyardTask WHERE ") + column + " = ?)", {id})
               .toLongOr(0) != 0;
}

// Removes the fleet with its ships and everything that names them; subordinate fleets and
// commanders stay, unlinked.
void removeFleet(FleetId fleetID) { removal::removeOrRaise(db(), "Fleet", "SELECT ?", {fleetID}, "this fleet"); }

struct ShipTest {
    ShipId ShipID;
    int32_t hit{};
    VT_COLUMNS(ShipTest, ShipID, hit)
};

// The ordnance fund shares of a set of ships' magazines.
struct FundShares {
    double M{}, F{};
    VT_COLUMNS(FundShares, M, F)
};

struct ClassMagazines {
    double MagazineCapacity{}, AmmoCost{}, MagazineCapacitySF{}, AmmoCostSF{};
    int32_t n{};
    VT_COLUMNS(ClassMagazines, MagazineCapacity, AmmoCost, MagazineCapacitySF, AmmoCostSF, n)
};

}  // namespace

void deleteShipsAndDependants(const std::string& shipSelect, const Params& ps) {
    removal::removeOrRaise(db(), "Ship", shipSelect, ps, "these ships");
}

MapGroupId mainGroupID(FleetId fleetID) {
    return MapGroupId(db()
        .scalar("SELECT MapGroupID FROM MapGroup WHERE FleetID = ? AND MainGroup <> 0 ORDER BY MapGroupID LIMIT 1",
                {fleetID})
        .toLongOr(0));
}

void createMainGroup(FleetId fleetID, SystemId systemID, const std::string& name) {
    if (mainGroupID(fleetID)) return;
    db().execute("INSERT INTO MapGroup (FleetID, SystemID, MapGroupName, MainGroup) VALUES (?, ?, ?, 1)", {fleetID, systemID, name});
}

void moveMapGroupsWithFleet(FleetId fleetID, SystemId systemID) {
    db().execute("UPDATE MapGroup SET SystemID = ?1 WHERE FleetID = ?2 AND SystemID <> ?1", {systemID, fleetID});
}

namespace {

RaceId raceOfFleet(FleetId fleetID) { return raceOf(fleetID); }

}  // namespace

FleetBoxes readFleetBoxes(const std::string& obMaintText, const std::string& importanceText) {
    FleetBoxes out;
    const auto obMaint = readNumberBox(obMaintText, kOBMaintField, &out.refusal);
    const auto importance = readNumberBox(importanceText, kFleetImportanceField, &out.refusal);
    if (obMaint && importance) {
        out.figures = FleetFigures{*obMaint, *importance};
        out.refusal.clear();
    }
    return out;
}

NamedRows SaveFleet::rows() const {
    NamedRows r = NamedRows().subject(edits.FleetID).own(edits.RaceID).own(edits.HigherFleetID).own(edits.HigherCommandID).named(edits.readinessID);
    fleetPlace(r, edits.FleetID, edits.SystemID);
    fleetPlace(r, edits.FleetID, loadedSystemID);
    return r;
}

CommandRefusal SaveFleet::check(RaceId race) const {
    const FleetEdits& e = edits;
    if (e.FleetName.empty() || e.FleetName == kNewFleetName) return std::string(kEnterUniqueName);
    if (!e.readinessID) return std::string(kChooseReadiness);
    if (!e.FleetID || race != e.RaceID) return std::string("No Record of fleet in cmdUpdate_click");
    // The change apply() books, against the store the window read.
    const double loaded = e.shown && e.shown->FleetID == e.FleetID ? e.shown->OBMaint : static_cast<double>(loadedOBMaint);
    if (figures.obMaint != loaded) {
        const double change = figures.obMaint - loaded;
        const auto most = db().scalar("SELECT MAX(Maintenance) FROM EconomicTurns WHERE RaceID = ?", {e.RaceID});
        const auto least = db().scalar("SELECT MIN(Maintenance) FROM EconomicTurns WHERE RaceID = ?", {e.RaceID});
        if (!ledgerLineHolds(change) ||
            (!most.isNull() && !(ledgerLineHolds(most.toDoubleOr(0) + change) && ledgerLineHolds(least.toDoubleOr(0) + change))))
            return std::string(kOBMaintNotBooked);
    }
    return std::nullopt;
}

CommandRefusal refusalBeforeFigures(SaveFleet save) {
    // Asked with figures that pass their ranges and change nothing, the save says only what
    // stops it before its figures; the refusals that follow them are the boxes' to precede.
    const FleetEdits& e = save.edits;
    const double loaded = e.shown && e.shown->FleetID == e.FleetID ? e.shown->OBMaint : static_cast<double>(save.loadedOBMaint);
    save.figures = FleetFigures{std::clamp(loaded, kOBMaintField.low, kOBMaintField.high), 0};
    const CommandRefusal r = refusalNow(save);
    if (r == "No Record of fleet in cmdUpdate_click" || r == kOBMaintNotBooked) return std::nullopt;
    return r;
}

void SaveFleet::apply() {
    const FleetEdits& e = edits;
    SaveResult r;
    const FleetRow stored = loadFleet(e.FleetID);  // History as shown, entries included
    // The window has told of a longer name already.
    std::string name = e.FleetName;
    if (charCount(name) > static_cast<size_t>(kMaxFleetName)) name = firstChars(name, kMaxFleetName);
    // The fleet as the window read it: only what the user changed from it is written.
    FleetRow loaded = stored;
    if (e.shown && e.shown->FleetID == stored.FleetID) {
        loaded = *e.shown;
    } else {
        loaded.OBMaint = loadedOBMaint;
        loaded.SystemID = loadedSystemID;
    }
    FleetRow edited = loaded;
    edited.FleetName = name;
    edited.HigherFleetID = e.HigherFleetID;
    edited.HigherCommandID = e.HigherCommandID.value();
    edited.SystemID = e.SystemID;
    edited.Importance = figures.importance;
    edited.Visible = e.visible ? 1 : 0;
    edited.History = e.History;
    edited.Orders = e.Orders.empty() ? "No Orders" : e.Orders;
    edited.ReadinessID = e.readinessID;
    edited.OBMaint = figures.obMaint;
    const auto saved = rows::updateEdited(db(), loaded, edited, std::optional<FleetRow>(stored));
    if (saved.refused) {
        r.note = changedElsewhere("fleet", !saved.stored);
        r.changedElsewhere = true;
        result = r;
        return;
    }
    // The box held the whole text, entries included.
    if (edited.History != loaded.History) clearEntries(db(), TextLog::FleetHistory, e.FleetID.value());
    const bool moved = edited.SystemID != loaded.SystemID;
    const SystemId systemNow = (moved ? edited : stored).SystemID;
    const std::string nameNow = edited.FleetName != loaded.FleetName ? name : stored.FleetName;
    moveMapGroupsWithFleet(e.FleetID, systemNow);
    createMainGroup(e.FleetID, systemNow, nameNow);
    if (edited.OBMaint != loaded.OBMaint)
        db().execute("UPDATE EconomicTurns SET Maintenance = Maintenance + ? WHERE RaceID = ?",
                     {edited.OBMaint - loaded.OBMaint, e.RaceID});
    if (moved) {
        Variant sys = db().scalar("SELECT Name FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {e.RaceID, e.SystemID});
        if (!sys.isNull())
            appendText(db(), TextLog::FleetHistory, e.FleetID.value(),
                       "Turn " + std::to_string(currentGameTurn()) + "  Impulse " + std::to_string(currentGameImpulse()) +
                           ":  " + sys.toTextOr("") + "  (Manual Change)\r\n");
    }
    r.saved = true;
    r.name = name;
    r.OBMaint = (edited.OBMaint != loaded.OBMaint ? edited : stored).OBMaint;
    r.SystemID = systemNow;
    result = r;
}

CommandRefusal NewFleet::check() const {
    if (!systemID) return std::string("Please choose a Location");
    return std::nullopt;
}

void NewFleet::apply() {
    row::Fleet f;
    f.RaceID = raceID;
    f.FleetName = kNewFleetName;
    f.SystemID = systemID;
    f.Orders = "Enter Fleet Orders";
    f.History = createdLine();
    f.ReadinessID = ReadinessId(3);
    rows::insert(db(), f);
    made = f.FleetID;
}

namespace {

std::string numbered(const std::string& className, long n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return className + " " + digits;
}

}  // namespace

CommandRefusal CopyFleet::check(RaceId race) const {
    if (!race) return std::string(kChooseFleetToCopy);
    return std::nullopt;
}

void CopyFleet::apply() {
    const FleetRow src = loadFleet(sourceFleetID);
    std::string copyName = name.empty() ? "Copy of " + src.FleetName : name;
    if (charCount(copyName) > static_cast<size_t>(kMaxFleetName)) copyName = firstChars(copyName, kMaxFleetName);
    // The fleet's standing settings go with it; its patrol, maintenance and groups do not.
    row::Fleet copyOf;
    copyOf.FleetName = copyName;
    copyOf.RaceID = src.RaceID;
    copyOf.SystemID = src.SystemID;
    copyOf.HigherCommandID = src.HigherCommandID;
    copyOf.HigherFleetID = src.HigherFleetID;
    copyOf.Orders = src.Orders;
    copyOf.ReadinessID = src.ReadinessID;
    copyOf.Speed = src.Speed;
    copyOf.Importance = src.Importance;
    copyOf.Visible = src.Visible;
    copyOf.AutoSurveyWP = src.AutoSurveyWP;
    copyOf.AutoSurveyHab = src.AutoSurveyHab;
    copyOf.AutoSurveyNonHab = src.AutoSurveyNonHab;
    copyOf.AutoSurveyAst = src.AutoSurveyAst;
    copyOf.OutOfSupply = src.OutOfSupply;
    copyOf.ArrivalMessage = src.ArrivalMessage;
    copyOf.ShowFleet = src.ShowFleet;
    copyOf.History = createdLine();
    rows::insert(db(), copyOf);
    made = copyOf.FleetID;
    createMainGroup(made, src.SystemID, copyName);
    const MapGroupId group = mainGroupID(made);
    // Ships whose class is gone are not copied: there is no class to number or build from.
    for (const row::Ship& s : rows::select<row::Ship>(
             db(), "WHERE FleetID = ? AND EXISTS (SELECT 1 FROM ShipClass c WHERE c.ShipClassID = Ship.ShipClassID) ORDER BY ShipID",
             {sourceFleetID})) {
        row::ShipClass c = rows::get<row::ShipClass>(db(), s.ShipClassID);
        ++c.TotalNumber;
        row::Ship copy;
        copy.ShipName = numbered(c.ClassName, c.TotalNumber);
        copy.ShipClassID = s.ShipClassID;
        copy.RaceID = s.RaceID;
        copy.FleetID = made;
        copy.MapGroupID = group;
        copy.CrewGradeID = CrewGradeId(crewGradeWithin(GetRacialGrade(s.RaceID)));
        copy.CurrentControl = c.DesignCode;  // a new ship's sheet is its class's
        copy.Constructed = currentGameTurn();
        copy.Magazine = s.Magazine;
        copy.Details = "Additional Details";
        rows::insert(db(), copy);
        if (withSC)
            db().execute("INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT ?, ExpendID, Number FROM ClassSC WHERE ClassID = ?",
                         {copy.ShipID, s.ShipClassID});
        rows::update(db(), c, &row::ShipClass::TotalNumber);
    }
}

std::string deleteFleetQuestion(bool shipsListed) {
    return shipsListed ? "Are you sure you want to delete this fleet? All ships in the fleet will also be deleted"
                       : "Are you sure you want to delete this fleet";
}

CommandRefusal DeleteFleet::check(RaceId race) const {
    if (hasYardTask("FleetID", fleetID)) return std::string("Cannot delete this fleet as there are related Shipyard Tasks - Sorry");
    if (!race) return std::string("No fleet selected");
    return std::nullopt;
}

void DeleteFleet::apply() { removeFleet(fleetID); }

void DeleteAllSC::apply() {
    if (!expendID) return;  // no type chosen: nothing to remove
    db().execute("DELETE FROM ShipSC WHERE ExpendID = ? AND ShipID IN (SELECT ShipID FROM Ship WHERE FleetID = ?)", {expendID, fleetID});
}

CommandRefusal TransferShips::check(RaceId race) const {
    // Only into a fleet of the same race.
    if (raceOfFleet(toFleetID) != race) return std::string(kTransferToOwnFleet);
    return std::nullopt;
}

void TransferShips::apply() {
    const MapGroupId group = mainGroupID(toFleetID);
    inParts(shipIDs, [&](const std::vector<ShipId>& part, const std::string& in) {
        Params ps{toFleetID, group};
        ps.insert(ps.end(), part.begin(), part.end());
        db().execute("UPDATE Ship SET FleetID = ?, DatagroupID = 0, MapGroupID = ? WHERE ShipID" + in, ps);
    });
}

std::map<ShipId, bool> selectTest(int kind, const std::vector<ShipId>& shipIDs) {
    static const std::string kDamaged = supply::damagedSql("s", "c");
    static const char* const kTests[] = {
        nullptr,  // damaged: the control sheet's own test
        "COALESCE(c.RefitClassID, 0) > 0 AND NOT EXISTS (SELECT 1 FROM ShipyardTask y WHERE y.ShipID = s.ShipID)",
        "COALESCE((SELECT y.TaskTypeID FROM ShipyardTask y WHERE y.ShipID = s.ShipID ORDER BY y.TaskID LIMIT 1), 0)"
        " BETWEEN 4 AND 8"};
    std::map<ShipId, bool> out;
    if (kind < 0 || kind > 2) return out;
    // The yard test asks the yard's tasks, not the ship's row: a ship whose row is gone has no
    // status and is cleared; the class tests leave a ship they cannot read as it was.
    if (kind == 2)
        for (ShipId id : shipIDs) out[id] = false;
    const std::string from = kind == 2 ? " FROM Ship s" : " FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID";
    inParts(shipIDs, [&](const std::vector<ShipId>& part, const std::string& in) {
        for (const ShipTest& t : rows::query<ShipTest>(
                 db(), std::string("SELECT s.ShipID, ") + (kind == 0 ? kDamaged.c_str() : kTests[kind]) + " AS hit" + from + " WHERE s.ShipID" + in,
                 ids(part)))
            out[t.ShipID] = t.hit != 0;
    });
    return out;
}

CommandRefusal CombineFleets::check(RaceId race) const {
    if (!fleetID || !targetFleetID) return std::string("Please choose the fleet to combine with");
    if (fleetID == targetFleetID) return std::string("A fleet cannot be combined with itself");
    const RaceId source = race;
    if (!source || raceOfFleet(targetFleetID) != source) return std::string("Please choose a fleet of the same race to combine with");
    return std::nullopt;
}

std::string combineQuestion(FleetId fleetID, FleetId targetFleetID) {
    return "Combine " + loadFleet(fleetID).FleetName + " into " + loadFleet(targetFleetID).FleetName + "?";
}

void CombineFleets::apply() {
    db().execute("UPDATE Ship SET FleetID = ?, MapGroupID = ? WHERE FleetID = ?", {targetFleetID, mainGroupID(targetFleetID), fleetID});
    db().execute("UPDATE Datagroups SET FleetID = ? WHERE FleetID = ?", {targetFleetID, fleetID});
    if (hasYardTask("FleetID", fleetID)) {
        note = "Original fleet will not be deleted as there are related Shipyard Tasks";
    } else {
        // Datagroup commanders keep their datagroup, now in the target, but belong to no fleet.
        db().execute("UPDATE Commander SET FleetID = 0 WHERE FleetID = ? AND DatagroupID <> 0", {fleetID});
        removeFleet(fleetID);
    }
}

void DestroyShips::apply(RaceId race) {
    const RaceId raceID = race;
    const row::Race shipsRace = rows::find<row::Race>(db(), raceID).value_or(row::Race{});
    const double ml = shipsRace.MissileLoadout, fl = shipsRace.FighterLoadout;
    std::vector<ShipId> take;
    for (ShipId id : shipIDs) {
        const auto s = rows::find<row::Ship>(db(), id);
        if (!s) continue;
        if (hasYardTask("ShipID", id)) {
            notes.push_back("Cannot destroy '" + s->ShipName + "' as there is an associated Shipyard Task - Sorry");
            continue;
        }
        take.push_back(id);
    }
    // The ordnance fund shares of the ships' magazines, at the loadouts from before the command.
    inParts(take, [&](const std::vector<ShipId>& part, const std::string& in) {
        const Params ps = ids(part);
        Params sumPs{ml, fl};
        sumPs.insert(sumPs.end(), ps.begin(), ps.end());
        const FundShares sums = rows::queryFirst<FundShares>(
                                    db(),
                                    "SELECT COALESCE(SUM(? * c.MagazineCapacity * c.AmmoCost / 100.0), 0) AS M,"
                                    " COALESCE(SUM(? * c.MagazineCapacitySF * c.AmmoCostSF / 100.0), 0) AS F"
                                    " FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID WHERE s.ShipID" + in,
                                    sumPs)
                                    .value_or(FundShares{});
        takeLoadoutShares(raceID, sums.M, sums.F);
        deleteShipsAndDependants("SELECT ShipID FROM Ship WHERE ShipID" + in, ps);
    });
    gone = take;
    UpdateLoadoutCosts(raceID);
}

CommandRefusal GovtPool::check(RaceId race) const {
    const RaceId raceID = race;
    if (!raceID) return std::string(kChooseShipsOfOneRace);
    if (!db().scalar("SELECT COUNT(*) FROM EconomicTurns WHERE RaceID = ?", {raceID}).toLongOr(0))
        return "ERROR: No race economic record exists in cmdGovt. Contact " + ctx().settings.contactAddress;
    return std::nullopt;
}

void GovtPool::apply(RaceId race) {
    const RaceId raceID = race;
    for (ShipId id : shipIDs) {
        const auto found = rows::join<row::Ship, row::ShipClass>(
            db(), "Ship LEFT JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID WHERE Ship.ShipID = ?", {id});
        if (found.empty()) continue;
        const auto& [ship, shipClass] = found.front();
        const std::string name = ship.ShipName;
        if (hasYardTask("ShipID", id)) {
            notes.push_back("Cannot transfer " + name + " to the CFN Government Pool as there are related Shipyard Tasks");
            continue;
        }
        const double holds = shipClass.AvailableHolds, quarters = shipClass.AvailableQuarters;
        if (holds == 0 && quarters == 0) {
            notes.push_back(name + " has no spare holds or quarters and will not add anything to the CFN Government Pool");
            continue;
        }
        const ShipClassId cls = ship.ShipClassID;
        db().execute("UPDATE EconomicTurns SET GovtCFNH = GovtCFNH + ?, GovtCFNQ = GovtCFNQ + ? WHERE RaceID = ?", {holds, quarters, raceID});
        appendText(db(), TextLog::RaceHistory, raceID.value(), shipClass.ClassName + " class Freighter transferred to CFN Government Pool\r\n");
        db().execute("UPDATE GovtPool SET NumShips = NumShips + 1 WHERE RaceID = ? AND ShipClassID = ?", {raceID, cls});
        if (db().changes() == 0) db().execute("INSERT INTO GovtPool (RaceID, ShipClassID, NumShips) VALUES (?, ?, 1)", {raceID, cls});
        deleteShipsAndDependants("SELECT ShipID FROM Ship WHERE ShipID = ?", {id});
        moved.push_back(id);
    }
    economy::CalculateCFNIncome(raceID);
}

CommandRefusal DestroyFleet::check() const {
    if (db().scalar("SELECT EXISTS (SELECT 1 FROM ShipyardTask WHERE ShipID IN (SELECT ShipID FROM Ship WHERE FleetID = ?))", {fleetID})
            .toLongOr(0))
        return std::string("Cannot destroy this fleet as one or more ships have associated Shipyard Tasks - Sorry");
    return std::nullopt;
}

void DestroyFleet::apply(RaceId race) {
    const RaceId raceID = race;
    // Each ship's shares at the loadouts from before the command; the fleet's own race pays.
    const FundShares sums = rows::queryFirst<FundShares>(
                                db(),
                                "SELECT COALESCE(SUM(r.MissileLoadout * c.MagazineCapacity * c.AmmoCost / 100.0), 0) AS M,"
                                " COALESCE(SUM(r.FighterLoadout * c.MagazineCapacitySF * c.AmmoCostSF / 100.0), 0) AS F"
                                " FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID JOIN Race r ON r.RaceID = ?"
                                " WHERE s.FleetID = ?",
                                {raceID, fleetID})
                                .value_or(FundShares{});
    takeLoadoutShares(raceID, sums.M, sums.F);
    removeFleet(fleetID);
    UpdateLoadoutCosts(raceID);
}

void takeLoadoutShares(RaceId raceID, double missile, double fighter) {
    db().execute("UPDATE Race SET MissileFund = MissileFund - ?, FighterFund = FighterFund - ? WHERE RaceID = ?",
                 {missile, fighter, raceID});
    if (currentGameTurn() >= 1)
        db().execute("UPDATE EconomicTurns SET OldMFBalance = OldMFBalance - ?, OldFFBalance = OldFFBalance - ? WHERE RaceID = ?",
                     {missile, fighter, raceID});
}

LoadoutCosts UpdateLoadoutCosts(RaceId raceID) {
    LoadoutCosts out;
    // Ships counted per class: those in fleets that are not mothballed (readiness above 1).
    float missile = 0, fighter = 0;
    for (const ClassMagazines& c : rows::query<ClassMagazines>(
             db(),
             "SELECT c.MagazineCapacity, c.AmmoCost, c.MagazineCapacitySF, c.AmmoCostSF,"
             " (SELECT COUNT(*) FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID WHERE s.ShipClassID = c.ShipClassID AND f.ReadinessID > 1) AS n"
             " FROM ShipClass c WHERE c.RaceID = ?",
             {raceID})) {
        const double n = c.n;
        if (n <= 0) continue;
        missile = static_cast<float>(missile + n * c.MagazineCapacity * c.AmmoCost / 100);
        fighter = static_cast<float>(fighter + n * c.MagazineCapacitySF * c.AmmoCostSF / 100);
    }
    out.missileCost = static_cast<float>(Round(missile, 1));
    out.fighterCost = static_cast<float>(Round(fighter, 1));
    const auto race = rows::find<row::Race>(db(), raceID);
    if (!race) return out;
    out.missileFund = static_cast<float>(race->MissileFund);
    out.fighterFund = race->FighterFund;
    out.missileLoadout = out.missileCost > 0 ? Round(static_cast<float>(out.missileFund / out.missileCost), 1) : 0;
    out.fighterLoadout = out.fighterCost > 0 ? Round(static_cast<float>(out.fighterFund / out.fighterCost), 1) : 0;
    db().execute("UPDATE Race SET MissileLoadout = ?, FighterLoadout = ? WHERE RaceID = ?",
                 {out.missileLoadout, out.fighterLoadout, raceID});
    out.stored = true;
    return out;
}


void SetAllSC::apply() {
    db().execute("DELETE FROM ShipSC WHERE ShipID IN (SELECT ShipID FROM Ship WHERE FleetID = ?)", {fleetID});
    db().execute(
        "INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT s.ShipID, c.ExpendID, c.Number FROM Ship s"
        " JOIN ClassSC c ON c.ClassID = s.ShipClassID WHERE s.FleetID = ?",
        {fleetID});
}

// The fleet's race, so a player drills only the ships of a fleet of their own.
NamedRows SaveDrills::rows() const {
    NamedRows r;
    r.subject(fleetID);
    for (const ShipLine& l : entries) r.own(l.shipID);
    return r;
}

CommandRefusal SaveDrills::check(RaceId race) const {
    const RaceId raceID = race;
    if (!raceID) return std::string("Please choose a fleet");
    for (const ShipLine& e : entries)
        if (raceOf(e.shipID) != raceID) return std::string(kChooseShipsOfOneRace);
    return std::nullopt;
}

void SaveDrills::apply(RaceId race) {
    int ticked = 0;
    std::vector<ShipId> on, off;
    for (ShipLine& e : entries) {
        if (!e.ticked) {
            off.push_back(e.shipID);
            continue;
        }
        if (++ticked > 10)
            e.ticked = false;
        else
            on.push_back(e.shipID);
    }
    capped = ticked > 10;
    const long peace = db().scalar("SELECT AtWar FROM Race WHERE RaceID = ?", {race}).toLongOr(0) + 1;
    inParts(on, [&](const std::vector<ShipId>& part, const std::string& in) {
        Params ps{fleetID};
        ps.insert(ps.end(), part.begin(), part.end());
        db().execute("UPDATE Ship SET CrewGradeAdvanceID = 3 WHERE FleetID = ? AND ShipID" + in, ps);
    });
    inParts(off, [&](const std::vector<ShipId>& part, const std::string& in) {
        Params ps{peace, fleetID};
        ps.insert(ps.end(), part.begin(), part.end());
        db().execute("UPDATE Ship SET CrewGradeAdvanceID = ? WHERE FleetID = ? AND CrewGradeAdvanceID = 3 AND ShipID" + in, ps);
    });
}

namespace {

long fleetCommanderID(FleetId fleetID) {
    return db().scalar("SELECT CommanderID FROM Commander WHERE FleetID = ? AND DatagroupID = 0 ORDER BY CommanderID LIMIT 1", {fleetID})
        .toLongOr(0);
}

}  // namespace

BattleQuestions battleQuestions(const RaceAccess& access, RaceId raceID, FleetId fleetID, const std::string& battleName) {
    access.require(raceID);
    BattleQuestions q;
    const auto race = rows::find<row::Race>(db(), raceID);
    if (!race) return q;
    const bool battleNamed = db().scalar("SELECT BattleName IS NOT NULL FROM Race WHERE RaceID = ?", {raceID}).toLongOr(0) != 0;
    if (battleNamed && race->BattleName == battleName)
        q.again = "The battle \"" + battleName + "\" has already been recorded for this race. Record it again?";
    q.commander = fleetCommanderID(fleetID) != 0;
    return q;
}

// The fleet's race: a player records battles only for a fleet of their own.
CommandRefusal RecordBattle::check(RaceId race) const {
    const RaceId raceID = race;
    if (!raceID) return std::string("Please choose a fleet");
    const auto r = rows::find<row::Race>(db(), raceID);
    const row::GovType* govType = r ? rules<row::GovType>()->find(r->GovTypeID) : nullptr;
    if (govType && govType->StaticGradeID > 0)
        return std::string("This race has a static grade and cannot increase grade through combat experience");
    return std::nullopt;
}

void RecordBattle::apply(RaceId race) {
    const RaceId raceID = race;
    BattleResult out;
    const int level = difficulty;
    // The window has told of a longer name already.
    const std::string name = Utf8Left(battleName, static_cast<std::size_t>(kMaxBattleName));
    const row::Race r = rows::get<row::Race>(db(), raceID);
    const long commanderID = creditCommander ? fleetCommanderID(fleetID) : 0;
    const long base = r.BaseGradeID;
    const std::string line = "Turn " + std::to_string(currentGameTurn()) + ": " + name;
    std::map<long, std::string> grades;
    for (const row::CrewGrade& g : *rules<row::CrewGrade>()) grades[g.CrewGradeID.value()] = g.CrewGrade_;
    std::string rises;
    // Each ship's grade changes only its own row, so all are read first.
    const auto ships = rows::select<row::Ship>(db(), "WHERE FleetID = ? AND Prefab = 0 ORDER BY ShipID", {fleetID});
    for (const row::Ship& s : ships) {
        const long id = s.ShipID.value();
        const bool shake = s.Shakedown, newShake = s.NewShakedown;
        long grade = s.CrewGradeID.value(), mod = s.GradeMod;
        const long counted = [&] { return shake && !newShake ? grade + mod : grade; }();
        const int32_t chance = gradeAdvanceChance(counted - base + 4, level);
        std::string details = line;
        const int roll = RollDice(100);
        if (roll <= chance) {
            grade = std::min<long>(grade + 1, 7);
            if (shake && newShake) mod = 0;
            const long shown = shake && !newShake ? grade + mod : grade;
            if (auto g = grades.find(shown); g != grades.end()) {
                details += " - Grade increased to " + g->second;
                rises += s.ShipName + " has increased grade to " + g->second + "\r\n";
            }
        }
        details += "\r\n";
        appendReplacingPlaceholder(db(), TextLog::ShipDetails, id, kNewShipDetails, details);
        db().execute("UPDATE Ship SET CrewGradeAdvanceID = 4, CrewGradeID = ?, GradeMod = ? WHERE ShipID = ?", {grade, mod, id});
    }
    if (!ships.empty()) {
        db().execute("UPDATE Race SET BattleName = ? WHERE RaceID = ?", {name, raceID});
        appendText(db(), TextLog::RaceHistory, raceID.value(), rises);
    }
    if (commanderID) {
        // The count is a 16-bit whole number: a commander at its largest stays there (the battle is
        // still in his notes and his grade), as the officer window would store no more.
        const long stored = db().scalar("SELECT Battles FROM Commander WHERE CommanderID = ?", {commanderID}).toLongOr(0);
        const long battles = std::min<long>(stored + 1, std::numeric_limits<int16_t>::max());
        const long racial = GetRacialGrade(raceID);
        const long gradeID = crewGradeWithin(battles == 1 ? racial - 1 : battles <= 3 ? racial : battles <= 5 ? racial + 1 : racial + 2);
        const std::string note = "\r\nCommanded " + fleetName + " in " + name + " on Turn " + std::to_string(currentGameTurn());
        db().execute("UPDATE Commander SET Battles = ?, GradeID = ?, Notes = COALESCE(Notes, '') || ? WHERE CommanderID = ?",
                     {battles, gradeID, note, commanderID});
        if (auto g = grades.find(gradeID); g != grades.end()) {
            db().execute("UPDATE Commander SET Grade = ? WHERE CommanderID = ?", {g->second, commanderID});
            const std::string fought =
                battles == 1 ? " has now fought one battle and is " : " has now fought " + std::to_string(battles) + " battles and is ";
            out.messages.push_back({GetFullCommanderName(fleetID, false) + fought + g->second + ". \r\n", "Commander update"});
        }
    }
    out.recorded = true;
    if (rises.empty())
        out.messages.push_back({"No ships have increased crew grade", ""});
    else
        out.notes = fleetName + " Crew Upgrades:\r\n" + rises + "\r\n";
    result = out;
}

int32_t gradeAdvanceChance(long effectiveGrade, int difficulty) {
    static constexpr int32_t row::GradeAdvancement::* kColumns[] = {&row::GradeAdvancement::Cakewalk, &row::GradeAdvancement::Easy,
                                                                     &row::GradeAdvancement::Average, &row::GradeAdvancement::Hard,
                                                                     &row::GradeAdvancement::Impossible};
    static_assert(std::size(kColumns) == std::size(kBattleDifficulties));
    if (difficulty < 0 || difficulty >= static_cast<int>(std::size(kColumns))) return 0;
    const row::GradeAdvancement* g = rules<row::GradeAdvancement>()->find(EffectiveGradeId(effectiveGrade));
    return g ? g->*kColumns[difficulty] : 0;
}

std::vector<ListEntry> unassignedCommanders(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    const auto numbers = rules<row::NumOrder>();
    const auto grades = rules<row::CrewGrade>();
    std::vector<ListEntry> out;
    for (const auto& [c, rank] : rows::join<row::Commander, row::Ranks>(
             db(),
             "Commander JOIN Ranks ON Ranks.RankID = Commander.RankID"
             " WHERE Commander.RaceID = ? AND Commander.FleetID = 0 AND Commander.ACID = 0"
             " ORDER BY Ranks.Priority, Commander.Seniority, Commander.CommanderID",
             {raceID})) {
        // A commander whose seniority or grade has no rules row is not offered.
        const row::NumOrder* number = numbers->find(c.Seniority);
        const row::CrewGrade* grade = grades->find(CrewGradeId(c.GradeID));
        if (number && grade)
            out.push_back({number->Full + " " + rank.RankName + " " + c.Name + " (" + grade->CrewGrade_ + ")", c.CommanderID.value()});
    }
    return out;
}

CommandRefusal AssignCommander::check(RaceId race) const {
    // The commander is checked before the fleet's present one is released.
    if (raceOf(commanderID) != race) return std::string("Please choose a commander from the list");
    return std::nullopt;
}

void AssignCommander::apply() {
    db().execute("UPDATE Commander SET FleetID = 0 WHERE FleetID = ? AND DatagroupID = 0", {fleetID});
    db().execute("UPDATE Commander SET FleetID = ?, DatagroupID = 0, Notes = COALESCE(Notes, '') || ? WHERE CommanderID = ?",
                 {fleetID, "\r\nAssigned to " + fleetName + " on Turn " + std::to_string(currentGameTurn()), commanderID});
}

CommandRefusal RepairShields::check(RaceId race) const {
    if (!race) return std::string(kChooseShipsOfOneRace);
    return std::nullopt;
}

void RepairShields::apply() {
    inParts(shipIDs, [&](const std::vector<ShipId>& part, const std::string& in) {
        const Params ps = ids(part);
        Params withShields = ps;
        std::string shields;
        for (const row::TechSystem& t : *rules<row::TechSystem>())
            if (t.NoteID == NoteKind::Shields) {
                shields += shields.empty() ? "?" : ", ?";
                withShields.push_back(t.TechSystemID);
            }
        if (shields.empty()) shields = "NULL";
        db().execute("DELETE FROM DamagedComponent WHERE ShipID" + in + " AND ComponentID IN (" + shields + ")", withShields);
        db().execute("DELETE FROM DamagedDesignComp WHERE ShipID" + in +
                         " AND DesignCompOrderID IN (SELECT o.DesignCompOrderID FROM DesignCompOrder o"
                         " WHERE o.TechSystemID IN (" + shields + "))",
                     withShields);
        // A ship with no damage left shows its class's control sheet again; one with other damage
        // has its sheet rebuilt, so the shield marks go and the rest stay.
        supply::giveClassSheets(db(), "ShipID" + in, ps, true);
        for (const row::Ship& s : rows::select<row::Ship>(
                 db(), "WHERE ShipID" + in + " AND EXISTS (SELECT 1 FROM ShipClass c WHERE c.ShipClassID = Ship.ShipClassID)"
                       " AND EXISTS (SELECT 1 FROM DamagedDesignComp d WHERE d.ShipID = Ship.ShipID)", ps))
            supply::UpdateControlSheet(s.ShipID);
        // The repaired shields leave the repair cost.
        for (ShipId ship : part) supply::storeRepairCost(ship);
    });
}

}  // namespace vt::fleets
