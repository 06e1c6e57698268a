#include "command/admin.h"

#include <cmath>
#include <set>

#include "core/access.h"
#include "core/action.h"
#include "core/currentgame.h"
#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/namelength.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "row/AdminCommand.h"
#include "row/Commander.h"
#include "row/NumOrder.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/Ranks.h"
#include "row/System.h"

namespace vt::command {

namespace {

using vt::shorthand::db;

std::vector<Entry> systemEntries(const std::string& rest, const Params& ps) {
    std::vector<Entry> out;
    for (const row::RaceSysSurvey& s : rows::select<row::RaceSysSurvey>(db(), rest, ps))
        out.push_back({s.Name, s.SystemID.value()});
    return out;
}

// The race's administrative commands (sectors among them) that `rest` picks, in its order.
std::vector<Entry> commandEntries(const char* rest, RaceId raceID) {
    std::vector<Entry> out;
    for (const row::AdminCommand& a : rows::select<row::AdminCommand>(db(), rest, {raceID}))
        out.push_back({a.ACDescription, a.AdminCommandID.value()});
    return out;
}

}  // namespace

std::vector<Entry> gameRaces(bool listedOnly) {
    std::vector<Entry> out;
    const std::string rest = listedOnly ? "WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceTitle COLLATE NATURALSORT, RaceID"
                                        : "WHERE GameID = ? ORDER BY RaceTitle COLLATE NATURALSORT, RaceID";
    for (const row::Race& r : rows::select<row::Race>(db(), rest, {currentGameId()}))
        out.push_back({r.RaceTitle, r.RaceID.value()});
    return out;
}

std::string raceTitleOf(RaceId raceID) {
    auto r = rows::find<row::Race>(db(), raceID);
    return r ? r->RaceTitle : std::string();
}

void requireOwner(const RaceAccess& access, const RowKind& kind, int32_t id) {
    // A row of a race that is gone still names that race.
    const RowOwner o = ownerOfRow(kind, id);
    if (o.there || o.race.real()) access.require(o.race);
}

void requireRace(const RaceAccess& access, RaceId raceID) {
    if (raceID.value() != 0) access.require(raceID);
}

// ---- Administrative commands -----------------------------------------------------------------

std::vector<Entry> knownSystems(const RaceAccess& access, RaceId raceID) {
    access.require(raceID, kAdminRefused);
    return systemEntries(
        "WHERE RaceID = ? AND SystemID IN (SELECT SystemID FROM System WHERE GameID = ?) ORDER BY Name COLLATE NATURALSORT, SystemID",
        {raceID, currentGameId()});
}

std::vector<Entry> adminCommands(const RaceAccess& access, RaceId raceID) {
    access.require(raceID, kAdminRefused);
    return commandEntries("WHERE RaceID = ? ORDER BY ACDescription, AdminCommandID", raceID);
}

std::optional<AdminCommandView> showAdminCommand(const RaceAccess& access, RaceId raceID, AdminCommandId commandID) {
    access.require(raceID, kAdminRefused);
    auto ac = rows::first<row::AdminCommand>(db(), "WHERE AdminCommandID = ? AND RaceID = ?", {commandID, raceID});
    if (!ac) return std::nullopt;
    AdminCommandView v;
    v.id = ac->AdminCommandID;
    v.orders = ac->Orders;
    v.sector = ac->Sector;
    v.systemID = ac->SystemID;
    v.higherID = AdminCommandId(ac->HigherCommandID);
    v.commander = "No commander assigned";
    auto ordinals = rules<row::NumOrder>();
    for (const row::Commander& c : rows::select<row::Commander>(db(), "WHERE ACID = ? ORDER BY CommanderID", {v.id})) {
        auto rank = rows::find<row::Ranks>(db(), c.RankID);
        const row::NumOrder* n = ordinals->find(c.Seniority);
        if (!rank || !n) continue;
        v.commander = " " + n->Full + " " + rank->RankName + " " + c.Name;
        v.commanderID = c.CommanderID;
        break;
    }
    return v;
}

CommandRefusal NewAdminCommand::check() const {
    if (!systemID || !*systemID) return std::string("Please choose a Location");
    return std::nullopt;
}

void NewAdminCommand::apply() {
    row::AdminCommand ac;
    ac.RaceID = raceID;
    ac.ACDescription = kPlaceholderName;
    ac.SystemID = *systemID;
    ac.Orders = kPlaceholderOrders;
    rows::insert(db(), ac);
    added = ac.AdminCommandID;
}

CommandRefusal SaveAdminCommand::check() const {
    if (edit.name == kPlaceholderName || edit.name.empty()) return std::string("Please enter a unique Admin Command name");
    if (!commandID) return std::string("No Record of Admin Command in cmdUpdate_click");
    const auto ac = rows::get<row::AdminCommand>(db(), commandID);
    // Names are unique within a race: the lists and the command tree find commands by them.
    if (rows::first<row::AdminCommand>(db(), "WHERE RaceID = ? AND ACDescription = ? AND AdminCommandID <> ?",
                                       {ac.RaceID, edit.name, commandID}))
        return std::string("Please enter a unique Admin Command name");
    // A command never reports to itself, directly or through a chain of higher commands.
    if (edit.higherID && edit.higherID->real()) {
        std::set<int32_t> seen;
        for (int32_t h = edit.higherID->value(); h;) {
            if (h == commandID.value()) return std::string("A command cannot report to itself or to one of its own subordinates");
            if (!seen.insert(h).second) break;
            auto up = rows::find<row::AdminCommand>(db(), AdminCommandId(h));
            h = up ? up->HigherCommandID : 0;
        }
    }
    return std::nullopt;
}

void SaveAdminCommand::apply() {
    auto ac = rows::get<row::AdminCommand>(db(), commandID);
    ac.ACDescription = edit.name;
    if (edit.systemID) ac.SystemID = *edit.systemID;
    if (edit.higherID) ac.HigherCommandID = edit.higherID->value();
    ac.Orders = edit.orders.empty() ? "No Orders" : edit.orders;
    ac.Sector = edit.sector;
    rows::update(db(), ac, &row::AdminCommand::ACDescription, &row::AdminCommand::SystemID, &row::AdminCommand::HigherCommandID,
                 &row::AdminCommand::Orders, &row::AdminCommand::Sector);
}

// Subordinates, fleets, sector systems and commanders that name it are freed with it.
void DeleteAdminCommand::apply() {
    removal::removeOrRaise(db(), "AdminCommand", "SELECT AdminCommandID FROM AdminCommand WHERE AdminCommandID = ?", {commandID},
                           "this administrative command");
}

// ---- Sectors ---------------------------------------------------------------------------------

std::vector<Entry> sectorsOf(const RaceAccess& access, RaceId raceID) {
    access.require(raceID, kSectorRefused);
    return commandEntries("WHERE RaceID = ? AND Sector = 1 ORDER BY AdminCommandID", raceID);
}

std::optional<SectorView> sectorView(const RaceAccess& access, AdminCommandId sectorID) {
    auto a = rows::find<row::AdminCommand>(db(), sectorID);
    if (!a) return std::nullopt;
    access.require(a->RaceID, kSectorRefused);
    return SectorView{a->Red, a->Green, a->Blue, a->Isolated == 1};
}

std::vector<Entry> sectorSystems(const RaceAccess& access, RaceId raceID, AdminCommandId sectorID) {
    if (raceID.value() <= 0 || !sectorID.real()) return {};
    access.require(raceID, kSectorRefused);
    return systemEntries("WHERE RaceID = ? AND SectorID = ? ORDER BY Name COLLATE NATURALSORT, SystemID", {raceID, sectorID});
}

std::vector<Entry> unassignedSystems(const RaceAccess& access, RaceId raceID) {
    if (raceID.value() <= 0) return {};
    access.require(raceID, kSectorRefused);
    return systemEntries("WHERE RaceID = ? AND SectorID = 0 ORDER BY Name COLLATE NATURALSORT, SystemID", {raceID});
}

namespace {


// What stands in the way of moving systems of the sector's race into or out of it.
CommandRefusal sectorMoveRefusal(AdminCommandId sectorID, const std::vector<SystemId>& systems) {
    if (!sectorID) return std::string(kChooseSector);
    if (systems.empty()) return std::string("Please select the systems to move");
    return std::nullopt;
}

void setSectors(RaceId raceID, AdminCommandId from, AdminCommandId to, const std::vector<SystemId>& systems) {
    for (SystemId s : systems)
        db().execute("UPDATE RaceSysSurvey SET SectorID = ? WHERE RaceID = ? AND SystemID = ? AND SectorID = ?", {to, raceID, s, from});
}

}  // namespace

CommandRefusal MoveIntoSector::check() const { return sectorMoveRefusal(sectorID, systemIDs); }
void MoveIntoSector::apply(RaceId race) { setSectors(race, AdminCommandId(), sectorID, systemIDs); }

CommandRefusal MoveOutOfSector::check() const { return sectorMoveRefusal(sectorID, systemIDs); }
void MoveOutOfSector::apply(RaceId race) { setSectors(race, sectorID, AdminCommandId(), systemIDs); }

CommandRefusal SetSystemSector::check() const {
    if (!systemID || !rows::find<row::RaceSysSurvey>(db(), raceID, systemID)) return std::string("Please choose a system");
    return std::nullopt;
}

void SetSystemSector::apply() {
    db().execute("UPDATE RaceSysSurvey SET SectorID = ? WHERE RaceID = ? AND SystemID = ?", {sectorID, raceID, systemID});
}

void SetSectorIsolated::apply() {
    db().execute("UPDATE AdminCommand SET Isolated = ? WHERE AdminCommandID = ? AND Isolated <> ?",
                 {isolated ? 1 : 0, sectorID, isolated ? 1 : 0});
}

int colourPreview(const std::string& text) {
    const double v = LeadingNumber(text);
    if (!(v > 0)) return 0;
    if (v > 255) return 255;
    return static_cast<int>(std::nearbyint(v));
}

Colour randomColour() {
    Colour c;
    c.red = RollDice(256) - 1;
    c.blue = RollDice(256) - 1;
    c.green = RollDice(256) - 1;
    return c;
}

void SaveSectorColour::apply() {
    auto a = rows::get<row::AdminCommand>(db(), sectorID);
    a.Red = red;
    a.Green = green;
    a.Blue = blue;
    rows::update(db(), a, &row::AdminCommand::Red, &row::AdminCommand::Green, &row::AdminCommand::Blue);
}

}  // namespace vt::command
