#pragma once
// Builders for the rows a test needs: game, race, system (star, planets, warp points, survey
// records), fleet with ships, ship design and ship class. Each writes rows with bound values into
// the real schema and hands back the new ids. A builder sets only the columns it is told (plus a
// few defaults named below); every other column keeps its schema default. Any column can be set
// by name with set(), so a test needs no builder change for a column nobody else uses.
//
//   long long g = build::game(db()).name("Orion Reach").turn(3).insert();
//   long long r = build::race(db(), g).title("Valdari").hashedPassword("pw").insert();
//   auto sys = build::system(db(), g).number(4).planet("T").warpPoint(30).surveyedBy(r, "Home").insert();
//   long long d = build::design(db(), r).name("Escort").hull(3).component(3, 2).insert();
//   long long c = build::shipClass(db(), d).name("Kestrel").insert();
//   auto f = build::fleet(db(), r).name("First").at(sys.id).ships(3, c).insert();
#include <string>
#include <utility>
#include <vector>

#include "core/db/variant.h"

namespace vt {
class Database;
}

namespace vt::test {

using Columns = std::vector<std::pair<std::string, Variant>>;

// Inserts one row with bound values (table and column names come from test code) and returns its
// rowid. No values inserts a row of defaults.
long long insertRow(Database& db, const std::string& table, const Columns& values);

// What every builder shares: any column by name, and the row's own key.
template <class Self>
class RowBuilder {
public:
    // Sets a column; setting it again replaces the earlier value.
    Self& set(const std::string& column, Variant value) {
        for (auto& [c, v] : cols_)
            if (c == column) {
                v = std::move(value);
                return self();
            }
        cols_.emplace_back(column, std::move(value));
        return self();
    }
    Self& set(const Columns& more) {
        for (const auto& [c, v] : more) set(c, v);
        return self();
    }
    // An explicit key instead of the one the database hands out.
    Self& id(long long value) { return set(key_, Variant(value)); }

protected:
    RowBuilder(Database& db, std::string table, std::string key)
        : db_(&db), table_(std::move(table)), key_(std::move(key)) {}
    Self& self() { return static_cast<Self&>(*this); }
    long long insertOwnRow() const { return insertRow(*db_, table_, cols_); }
    bool has(const std::string& column) const { return !value(column).isEmpty(); }
    Variant value(const std::string& column) const {  // Empty when not set
        for (const auto& [c, v] : cols_)
            if (c == column) return v;
        return {};
    }

    Database* db_;
    std::string table_, key_;
    Columns cols_;
};

// A Game row. Default: GameName "Test Game".
class GameBuilder : public RowBuilder<GameBuilder> {
public:
    explicit GameBuilder(Database& db);
    GameBuilder& name(const std::string& v) { return set("GameName", v); }
    GameBuilder& turn(int v) { return set("GameTurn", v); }
    GameBuilder& impulse(int v) { return set("GameImpulse", v); }
    GameBuilder& numberOfSystems(int v) { return set("NumberOfSystems", v); }
    // Stored as given: a hash, clear text from an old database, or "".
    GameBuilder& smPassword(const std::string& v) { return set("SMPassword", v); }
    GameBuilder& hashedSMPassword(const std::string& clear);
    long long insert();  // GameID
};

// A Race row of a game. Defaults: RaceTitle "Test Race", RaceName the title, GovTypeID 1 (a
// government type of the rules data). Password stays Null unless set.
class RaceBuilder : public RowBuilder<RaceBuilder> {
public:
    RaceBuilder(Database& db, long long gameID);
    RaceBuilder& title(const std::string& v) { return set("RaceTitle", v); }
    RaceBuilder& name(const std::string& v) { return set("RaceName", v); }
    // Stored as given: a hash, clear text from an old database, or "".
    RaceBuilder& password(const std::string& v) { return set("Password", v); }
    RaceBuilder& hashedPassword(const std::string& clear);
    RaceBuilder& selectable(bool v = true) { return set("SelectRace", v ? 1 : 0); }
    RaceBuilder& isDefault(bool v = true) { return set("Default", v ? 1 : 0); }
    RaceBuilder& govType(int v) { return set("GovTypeID", v); }
    RaceBuilder& techLevel(int v) { return set("TechLevel", v); }
    RaceBuilder& homeSystem(long long systemID) { return set("SystemID", systemID); }
    RaceBuilder& colour(int red, int green, int blue);
    RaceBuilder& pictures(const std::string& race, const std::string& flag, const std::string& hull);
    long long insert();  // RaceID
};

// A System row with its primary star, planets and warp points, and what races know of it.
struct BuiltSystem {
    long long id = 0;
    long long starID = 0;
    std::vector<long long> planets;     // in the order added (their Order 1, 2, ...)
    std::vector<long long> warpPoints;  // in the order added
};

class SystemBuilder : public RowBuilder<SystemBuilder> {
public:
    SystemBuilder(Database& db, long long gameID);
    SystemBuilder& number(int v) { return set("SystemNumber", v); }
    SystemBuilder& type(int systemTypeID) { return set("SystemTypeID", systemTypeID); }
    // The primary star's type (default 3, a yellow star); its extra columns.
    SystemBuilder& star(int starTypeID, Columns more = {});
    // A planet of the primary star; "Ast" is an asteroid belt. Order counts up from 1.
    SystemBuilder& planet(const std::string& typeCode = "T", Columns more = {});
    SystemBuilder& warpPoint(double distance = 0, Columns more = {});
    // A RaceSysSurvey row: the race knows the system by this name.
    SystemBuilder& surveyedBy(long long raceID, const std::string& name, Columns more = {});
    // RaceWPSurvey rows: the race has charted every warp point of the system.
    SystemBuilder& chartedBy(long long raceID);
    BuiltSystem insert();

private:
    int starType_ = 3;
    Columns star_;
    std::vector<Columns> planets_, warpPoints_;
    std::vector<Columns> surveys_;
    std::vector<long long> charted_;
};

// Joins two warp points both ways (WPLink).
void linkWarpPoints(Database& db, long long a, long long b);

// A Fleet row of a race with its ships.
struct BuiltFleet {
    long long id = 0;
    std::vector<long long> ships;  // in the order added
};

class FleetBuilder : public RowBuilder<FleetBuilder> {
public:
    FleetBuilder(Database& db, long long raceID);
    FleetBuilder& name(const std::string& v) { return set("FleetName", v); }
    FleetBuilder& at(long long systemID) { return set("SystemID", systemID); }
    // One ship of a class (its race and fleet are the fleet's). Default name "Ship N".
    FleetBuilder& ship(long long shipClassID, const std::string& name = {}, Columns more = {});
    FleetBuilder& ships(int count, long long shipClassID);
    BuiltFleet insert();

private:
    std::vector<Columns> ships_;
};

// A ShipDesign row of a race with its components. Defaults: Name "Test Design", hull 3 (a
// warship hull of the rules data); DesignTypeID follows the hull's rules row unless set.
// Each component is a ShipComponent row and a DesignCompOrder row, in the order added.
class DesignBuilder : public RowBuilder<DesignBuilder> {
public:
    DesignBuilder(Database& db, long long raceID);
    DesignBuilder& name(const std::string& v) { return set("Name", v); }
    DesignBuilder& hull(int hullTypeID) { return set("HullTypeID", hullTypeID); }
    DesignBuilder& designType(int v) { return set("DesignTypeID", v); }
    DesignBuilder& component(long long techSystemID, int number = 1);
    long long insert();  // ShipDesignID

private:
    std::vector<std::pair<long long, int>> components_;
};

// A ShipClass row built on a design: RaceID, DesignID, HullTypeID and DesignTypeID come from the
// design, HullType and HullSpaces from its hull's rules row. Default ClassName "Test Class".
class ClassBuilder : public RowBuilder<ClassBuilder> {
public:
    ClassBuilder(Database& db, long long designID);
    ClassBuilder& name(const std::string& v) { return set("ClassName", v); }
    ClassBuilder& speed(double v) { return set("Speed", v); }
    ClassBuilder& cost(double v) { return set("Cost", v); }
    long long insert();  // ShipClassID

private:
    long long designID_;
};

namespace build {
inline GameBuilder game(Database& db) { return GameBuilder(db); }
inline RaceBuilder race(Database& db, long long gameID) { return RaceBuilder(db, gameID); }
inline SystemBuilder system(Database& db, long long gameID) { return SystemBuilder(db, gameID); }
inline FleetBuilder fleet(Database& db, long long raceID) { return FleetBuilder(db, raceID); }
inline DesignBuilder design(Database& db, long long raceID) { return DesignBuilder(db, raceID); }
inline ClassBuilder shipClass(Database& db, long long designID) { return ClassBuilder(db, designID); }
}  // namespace build

// An expendable of `type` (Expendables.Type) built on a tech system of its own named `name`, with
// its boat bay points, cargo points and crew quarters. Returns the ExpendID.
long long expendable(Database& db, const std::string& name, int type, double boatBayPoints = 0, int cargoPoints = 0,
                     int quartersReq = 0);

// A tech system with a chosen identifier (an existing row of that identifier is replaced) and the
// columns given; the rules catalogue is read again. Returns the identifier.
long long techSystem(Database& db, long long id, const std::string& code, const Columns& more = {});

// An Ordnance row (rules data) named `name` with the columns given; the catalogue is read again.
// Returns the OrdnanceID.
long long ordnanceType(Database& db, const std::string& name, const Columns& more = {});
// A Weapons row of an ordnance type, modification and firing mode (0 magazine, 1 sprint, 2 XO)
// with the columns given; the catalogue is read again. Returns the WeaponID.
long long weapon(Database& db, const std::string& name, long long ordnanceID, int missileModID, int firingMode,
                 const Columns& more = {});

// One ship of a fresh race, hull type, design (its component rows in the order given), class and
// fleet: what damage and mine attacks need. `hull`, `design` and `cls` add columns of their own.
struct BuiltShip {
    long long ship = 0, design = 0, shipClass = 0, hull = 0, race = 0;
};
BuiltShip damageableShip(Database& db, const std::vector<std::pair<long long, int>>& components, const Columns& hull = {},
                         const Columns& design = {}, const Columns& cls = {}, const Columns& ship = {});

}  // namespace vt::test
