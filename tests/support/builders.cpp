#include "support/builders.h"

#include <stdexcept>

#include "core/rules/catalogue.h"
#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/passwords.h"
#include "core/rules/catalogue.h"

namespace vt::test {

long long insertRow(Database& db, const std::string& table, const Columns& values) {
    if (values.empty()) {
        db.execute("INSERT INTO \"" + table + "\" DEFAULT VALUES");
        return db.lastInsertId();
    }
    std::string cols, qs;
    Params ps;
    for (const auto& [c, v] : values) {
        cols += (cols.empty() ? "\"" : ", \"") + c + "\"";
        qs += qs.empty() ? "?" : ", ?";
        ps.push_back(v);
    }
    db.execute("INSERT INTO \"" + table + "\" (" + cols + ") VALUES (" + qs + ")", ps);
    return db.lastInsertId();
}

namespace {
// Columns of one extra row, with the owner's key in front.
Columns withOwner(const std::string& key, long long id, const Columns& more) {
    Columns out{{key, Variant(id)}};
    out.insert(out.end(), more.begin(), more.end());
    return out;
}
}  // namespace

// ---- Game

GameBuilder::GameBuilder(Database& db) : RowBuilder(db, "Game", "GameID") { name("Test Game"); }

GameBuilder& GameBuilder::hashedSMPassword(const std::string& clear) { return smPassword(HashPassword(clear)); }

long long GameBuilder::insert() { return insertOwnRow(); }

// ---- Race

RaceBuilder::RaceBuilder(Database& db, long long gameID) : RowBuilder(db, "Race", "RaceID") {
    set("GameID", gameID);
    title("Test Race");
    govType(1);
}

RaceBuilder& RaceBuilder::hashedPassword(const std::string& clear) { return password(HashPassword(clear)); }

RaceBuilder& RaceBuilder::colour(int red, int green, int blue) {
    return set("Red", red).set("Green", green).set("Blue", blue);
}

RaceBuilder& RaceBuilder::pictures(const std::string& race, const std::string& flag, const std::string& hull) {
    return set("RacePic", race).set("FlagPic", flag).set("HullPic", hull);
}

long long RaceBuilder::insert() {
    Columns cols = cols_;
    if (!has("RaceName")) cols.emplace_back("RaceName", value("RaceTitle"));
    return insertRow(*db_, table_, cols);
}

// ---- System

SystemBuilder::SystemBuilder(Database& db, long long gameID) : RowBuilder(db, "System", "SystemID") {
    set("GameID", gameID);
}

SystemBuilder& SystemBuilder::star(int starTypeID, Columns more) {
    starType_ = starTypeID;
    star_ = std::move(more);
    return *this;
}

SystemBuilder& SystemBuilder::planet(const std::string& typeCode, Columns more) {
    Columns p{{"Type", Variant(typeCode)}, {"Order", Variant(static_cast<int>(planets_.size()) + 1)}};
    for (auto& c : more) {
        bool replaced = false;
        for (auto& [k, v] : p)
            if (k == c.first) v = c.second, replaced = true;
        if (!replaced) p.push_back(std::move(c));
    }
    planets_.push_back(std::move(p));
    return *this;
}

SystemBuilder& SystemBuilder::warpPoint(double distance, Columns more) {
    more.insert(more.begin(), {"Distance", Variant(distance)});
    warpPoints_.push_back(std::move(more));
    return *this;
}

SystemBuilder& SystemBuilder::surveyedBy(long long raceID, const std::string& name, Columns more) {
    more.insert(more.begin(), {{"RaceID", Variant(raceID)}, {"Name", Variant(name)}});
    surveys_.push_back(std::move(more));
    return *this;
}

SystemBuilder& SystemBuilder::chartedBy(long long raceID) {
    charted_.push_back(raceID);
    return *this;
}

BuiltSystem SystemBuilder::insert() {
    BuiltSystem out;
    out.id = insertOwnRow();
    Columns star{{"StarTypeID", Variant(starType_)}};
    star.insert(star.end(), star_.begin(), star_.end());
    out.starID = insertRow(*db_, "Star", withOwner("SystemID", out.id, star));
    for (const auto& p : planets_) out.planets.push_back(insertRow(*db_, "Planet", withOwner("StarID", out.starID, p)));
    for (const auto& w : warpPoints_)
        out.warpPoints.push_back(insertRow(*db_, "WarpPoint", withOwner("SystemID", out.id, w)));
    for (const auto& s : surveys_) insertRow(*db_, "RaceSysSurvey", withOwner("SystemID", out.id, s));
    for (long long race : charted_)
        db_->execute("INSERT INTO RaceWPSurvey (RaceID, WarpPointID, Charted) "
                     "SELECT ?, WarpPointID, 1 FROM WarpPoint WHERE SystemID = ?",
                     {Variant(race), Variant(out.id)});
    return out;
}

void linkWarpPoints(Database& db, long long a, long long b) {
    db.execute("UPDATE WarpPoint SET WPLink = CASE WarpPointID WHEN ? THEN ? ELSE ? END WHERE WarpPointID IN (?, ?)",
               {Variant(a), Variant(b), Variant(a), Variant(a), Variant(b)});
}

// ---- Fleet

FleetBuilder::FleetBuilder(Database& db, long long raceID) : RowBuilder(db, "Fleet", "FleetID") {
    set("RaceID", raceID);
}

FleetBuilder& FleetBuilder::ship(long long shipClassID, const std::string& name, Columns more) {
    const std::string n = name.empty() ? "Ship " + std::to_string(ships_.size() + 1) : name;
    more.insert(more.begin(), {{"ShipClassID", Variant(shipClassID)}, {"ShipName", Variant(n)}});
    ships_.push_back(std::move(more));
    return *this;
}

FleetBuilder& FleetBuilder::ships(int count, long long shipClassID) {
    for (int i = 0; i < count; ++i) ship(shipClassID);
    return *this;
}

BuiltFleet FleetBuilder::insert() {
    BuiltFleet out;
    out.id = insertOwnRow();
    const Variant race = value("RaceID");
    for (const auto& s : ships_) {
        Columns row{{"RaceID", race}, {"FleetID", Variant(out.id)}};
        row.insert(row.end(), s.begin(), s.end());
        out.ships.push_back(insertRow(*db_, "Ship", row));
    }
    return out;
}

// ---- Design

DesignBuilder::DesignBuilder(Database& db, long long raceID) : RowBuilder(db, "ShipDesign", "ShipDesignID") {
    set("RaceID", raceID);
    name("Test Design");
    hull(3);
}

DesignBuilder& DesignBuilder::component(long long techSystemID, int number) {
    components_.emplace_back(techSystemID, number);
    return *this;
}

long long DesignBuilder::insert() {
    Columns cols = cols_;
    if (!has("DesignTypeID"))
        cols.emplace_back("DesignTypeID", db_->scalar("SELECT DesignTypeID FROM HullType WHERE HullTypeID = ?",
                                                      {value("HullTypeID")}));
    const long long id = insertRow(*db_, table_, cols);
    for (const auto& [tech, n] : components_) {
        const Columns c{{"ShipDesignID", Variant(id)}, {"TechSystemID", Variant(tech)}, {"NumberOfSystems", Variant(n)}};
        insertRow(*db_, "ShipComponent", c);
        insertRow(*db_, "DesignCompOrder", c);
    }
    return id;
}

// ---- Class

ClassBuilder::ClassBuilder(Database& db, long long designID)
    : RowBuilder(db, "ShipClass", "ShipClassID"), designID_(designID) {
    set("DesignID", designID);
    name("Test Class");
}

long long ClassBuilder::insert() {
    auto rs = db_->openRecordset(
        "SELECT d.RaceID, d.HullTypeID, d.DesignTypeID, h.HullTypeDesc, h.HullSpaces "
        "FROM ShipDesign d LEFT JOIN HullType h ON h.HullTypeID = d.HullTypeID WHERE d.ShipDesignID = ?",
        {Variant(designID_)}, RecordsetType::Snapshot);
    if (rs.eof()) throw std::runtime_error("no ShipDesign row " + std::to_string(designID_) + " for a class");
    Columns cols = cols_;
    const char* from[] = {"RaceID", "HullTypeID", "DesignTypeID", "HullType", "HullSpaces"};
    for (int i = 0; i < 5; ++i)
        if (!has(from[i])) cols.emplace_back(from[i], rs.field(i));
    return insertRow(*db_, table_, cols);
}

long long expendable(Database& db, const std::string& name, int type, double boatBayPoints, int cargoPoints, int quartersReq) {
    const long long tech = insertRow(db, "TechSystem", {{"Name", name}, {"CargoPoints", cargoPoints}, {"QuartersReq", quartersReq}});
    const long long id = insertRow(db, "Expendables", {{"TechSystemID", tech}, {"Type", type}, {"BoatBayPoints", boatBayPoints}});
    reloadRules();  // new rules rows
    return id;
}

long long techSystem(Database& db, long long id, const std::string& code, const Columns& more) {
    db.execute("DELETE FROM TechSystem WHERE TechSystemID = ?", {Variant(id)});
    Columns cols{{"TechSystemID", Variant(id)}, {"Name", Variant(code + " system")}, {"Code", Variant(code)}};
    cols.insert(cols.end(), more.begin(), more.end());
    const long long tech = insertRow(db, "TechSystem", cols);
    reloadRules();  // the catalogue reads the rules tables again
    return tech;
}

long long ordnanceType(Database& db, const std::string& name, const Columns& more) {
    Columns cols{{"Name", Variant(name)}};
    cols.insert(cols.end(), more.begin(), more.end());
    const long long id = insertRow(db, "Ordnance", cols);
    reloadRules();
    return id;
}

long long weapon(Database& db, const std::string& name, long long ordnanceID, int missileModID, int firingMode, const Columns& more) {
    Columns cols{{"Name", Variant(name)},
                 {"OrdnanceID", Variant(ordnanceID)},
                 {"MissileModID", Variant(missileModID)},
                 {"FiringMode", Variant(firingMode)}};
    cols.insert(cols.end(), more.begin(), more.end());
    const long long id = insertRow(db, "Weapons", cols);
    reloadRules();
    return id;
}

BuiltShip damageableShip(Database& db, const std::vector<std::pair<long long, int>>& components, const Columns& hull,
                         const Columns& design, const Columns& cls, const Columns& ship) {
    BuiltShip b;
    const long long game = build::game(db).insert();
    b.race = build::race(db, game).insert();
    Columns hullCols{{"HullTypeDesc", Variant("Test hull")}};
    hullCols.insert(hullCols.end(), hull.begin(), hull.end());
    b.hull = insertRow(db, "HullType", hullCols);
    reloadRules();  // hull types are rules: the catalogue reads them again
    auto d = build::design(db, b.race).hull(static_cast<int>(b.hull)).designType(1).set(design);
    for (const auto& [tech, n] : components) d.component(tech, n);
    b.design = d.insert();
    b.shipClass = build::shipClass(db, b.design).set(cls).insert();
    Columns shipCols(ship.begin(), ship.end());
    const auto fleet = build::fleet(db, b.race).ship(b.shipClass, "Target", shipCols).insert();
    b.ship = fleet.ships.at(0);
    return b;
}

}  // namespace vt::test
