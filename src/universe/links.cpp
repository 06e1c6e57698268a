#include "universe/links.h"

#include <cmath>

#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/shorthand.h"
#include "core/rules/catalogue.h"
#include "row/Race.h"
#include "row/RaceWPSurvey.h"
#include "row/System.h"
#include "row/WarpPoint.h"
#include "row/WarpPointType.h"
#include "universe/placement.h"

namespace vt {

namespace {

using vt::shorthand::id;

// Reads the boxes in the given order of fields, with the given refusal for each.
WPEntryRead readEntry(const WPEntry& e, const WPField (&order)[3], const char* const (&messages)[3]) {
    WPEntryRead r;
    WPPlace p;
    for (int i = 0; i < 3; ++i) {
        std::optional<double> v;
        switch (order[i]) {
        case WPField::Type: v = readNumberBox(e.type, kWPTypeField); if (v) p.type = static_cast<int32_t>(*v); break;
        case WPField::Distance: v = readNumberBox(e.distance, kWPDistanceField); if (v) p.distance = static_cast<int32_t>(*v); break;
        case WPField::Radian: v = readNumberBox(e.radian, kWPRadianField); if (v) p.radian = static_cast<int32_t>(*v); break;
        case WPField::None: break;
        }
        if (!v) {
            r.refusal = messages[i];
            r.focus = order[i];
            return r;
        }
    }
    r.place = p;
    return r;
}

// Another warp point of the system at this distance and radian.
bool positionTaken(SystemId SystemID, const WPPlace& wp, WarpPointId except) {
    return dbVeltrane()
               .scalar("select count(*) from WarpPoint where SystemID = ? and Distance = ? and Radian = ? and "
                       "WarpPointID <> ?",
                       {id(SystemID.value()), id(wp.distance), id(wp.radian), id(except.value())})
               .toLongOr(0) > 0;
}

std::optional<row::WarpPoint> readWarpPoint(WarpPointId WarpPointID) {
    if (!WarpPointID.real()) return std::nullopt;
    return rows::find<row::WarpPoint>(dbVeltrane(), WarpPointID);
}
// The warp point a link names; none for an empty link or a black hole (a negative link).
WarpPointId linkOf(const row::WarpPoint& w) { return WarpPointId(w.WPLink > 0 ? w.WPLink : 0); }

// A warp point of the editor's grid with the number of the system its link leads to.
struct EditorPointRow {
    WarpPointId WarpPointID;
    int32_t WarpPointType{};
    double Distance{}, Radian{};
    int32_t WPLink{};
    bool farKnown{};  // the far end is a system of the game
    double SystemNumber{};
    VT_COLUMNS(EditorPointRow, WarpPointID, WarpPointType, Distance, Radian, WPLink, farKnown, SystemNumber)
};

bool knowsSystem(RaceId RaceID, SystemId SystemID) {
    return dbVeltrane()
               .scalar("select count(*) from RaceSysSurvey where RaceID = ? and SystemID = ?", {id(RaceID.value()), id(SystemID.value())})
               .toLongOr(0) > 0;
}

bool hasWPRecord(RaceId RaceID, WarpPointId WarpPointID) {
    return dbVeltrane()
               .scalar("select count(*) from RaceWPSurvey where RaceID = ? and WarpPointID = ?",
                       {id(RaceID.value()), id(WarpPointID.value())})
               .toLongOr(0) > 0;
}

// Where the race has a known system on its galactic map.
struct MapSpotRow {
    int32_t Xcor{}, Ycor{};
    VT_COLUMNS(MapSpotRow, Xcor, Ycor)
};
MapPoint mapSpotOf(RaceId RaceID, SystemId SystemID) {
    const auto row = rows::query<MapSpotRow>(dbVeltrane(), "select Xcor, Ycor from RaceSysSurvey where RaceID = ? and SystemID = ?",
                                             {id(RaceID.value()), id(SystemID.value())});
    return row.empty() ? MapPoint{} : MapPoint{row.front().Xcor, row.front().Ycor};
}

// The race learns the system, placed on its galactic map on a free spot around `from` (the system
// it was reached from): left at the map's origin, it lay under the home system there and the map
// showed only the one.
void addSystemRecords(RaceId RaceID, SystemId SystemID, const std::string& Name, MapPoint from = {}) {
    Database& db = dbVeltrane();
    const MapPoint at = freeMapSpot(RaceID, from);
    db.execute("insert into RaceSysSurvey (RaceID, SystemID, Name, Xcor, Ycor) values (?, ?, ?, ?, ?)",
               {id(RaceID.value()), id(SystemID.value()), Name, Variant(static_cast<long>(at.x)), Variant(static_cast<long>(at.y))});
    db.execute("insert into RaceWPSurvey (RaceID, WarpPointID, Charted, Explored, Hide) select ?1, w.WarpPointID, 0, 0, 0 "
               "from WarpPoint w where w.SystemID = ?2 and not exists (select 1 from RaceWPSurvey r where "
               "r.RaceID = ?1 and r.WarpPointID = w.WarpPointID) order by w.WarpPointID",
               {id(RaceID.value()), id(SystemID.value())});
}

std::string systemName(SystemId SystemID) {
    Variant n = dbVeltrane().scalar("select SystemNumber from System where SystemID = ?", {id(SystemID.value())});
    return n.isEmpty() || n.isNull() ? std::string("Not yet named") : "System " + NumberText(n.toDouble());
}

const char* kSelectRace = "Please select a race";

const char* kSystemUnknownTo = "This system is unknown to the ";
const char* kProvideKnowledge = ". Do you wish to provide knowledge of the system?";

}  // namespace

std::vector<EditorChoice> editorSystems(GameId gameID) {
    std::vector<EditorChoice> out;
    for (const row::System& s : rows::select<row::System>(dbVeltrane(), "WHERE GameID = ? ORDER BY SystemNumber", {gameID}))
        out.push_back({s.SystemID.value(), "System " + NumberText(s.SystemNumber)});
    return out;
}

std::vector<EditorChoice> editorRaces(GameId gameID) {
    std::vector<EditorChoice> out;
    for (const row::Race& r : rows::select<row::Race>(
             dbVeltrane(), "WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceTitle COLLATE NATURALSORT", {gameID}))
        out.push_back({r.RaceID.value(), r.RaceTitle});
    return out;
}

std::string raceSystemName(RaceId RaceID, SystemId SystemID) {
    Variant n = dbVeltrane().scalar("select Name from RaceSysSurvey where RaceID = ? and SystemID = ?", {id(RaceID.value()), id(SystemID.value())});
    return n.isEmpty() || n.isNull() ? "Unknown System" : n.toText();
}

EditorGrid editorWarpPoints(GameId gameID, SystemId SystemID, RaceId RaceID) {
    EditorGrid grid;
    std::vector<EditorWarpPoint>& out = grid.points;
    // Every warp point of the system is listed; the far end is looked up within the game only.
    const auto points = rows::query<EditorPointRow>(
        dbVeltrane(),
        "select w.WarpPointID, w.WarpPointType, w.Distance, w.Radian, w.WPLink, "
        "s.SystemNumber is not null as farKnown, s.SystemNumber "
        "from WarpPoint w left join WarpPoint d on d.WarpPointID = w.WPLink "
        "left join System s on s.SystemID = d.SystemID and s.GameID = ? "
        "where w.SystemID = ? order by w.Distance, w.WarpPointID",
        {gameID, id(SystemID.value())});
    const auto types = rules<row::WarpPointType>();
    for (const EditorPointRow& p : points) {
        EditorWarpPoint w;
        w.WarpPointID = p.WarpPointID;
        w.number = static_cast<int>(out.size()) + 1;
        w.type = p.WarpPointType;
        // A type the rules have no row for shows no capacity.
        if (const row::WarpPointType* t = types->find(p.WarpPointType)) w.capacity = t->Capacity;
        w.distance = p.Distance;
        w.radian = p.Radian;
        if (p.WPLink == 0)
            w.destination = "No Existing Link";
        else if (!p.farKnown)
            grid.messages.push_back("ERROR: Warp point link contains wrong ID");
        else
            w.destination = "System " + NumberText(p.SystemNumber);
        w.raceStatus = RaceWPStatus(RaceID, w.WarpPointID);
        out.push_back(std::move(w));
    }
    if (out.empty()) grid.messages.push_back("No warp point records for this system");
    return grid;
}

std::vector<EditorChoice> freeWarpPoints(SystemId SystemID) {
    std::vector<EditorChoice> out;
    for (const row::WarpPoint& w :
         rows::select<row::WarpPoint>(dbVeltrane(), "WHERE SystemID = ? AND WPLink = 0 ORDER BY WarpPointID", {SystemId(SystemID)}))
        out.push_back({w.WarpPointID.value(), "Type " + NumberText(w.WarpPointType) + ", Dist " + NumberText(w.Distance) +
                                                  ", Rad " + NumberText(w.Radian)});
    return out;
}

std::string RaceWPStatus(RaceId RaceID, WarpPointId WarpPointID) {
    return trap("RaceWPStatus", [&]() -> std::string {
        if (!RaceID) return "No Race Selected";
        const auto known = rows::first<row::RaceWPSurvey>(dbVeltrane(), "WHERE RaceID = ? AND WarpPointID = ?",
                                                          {RaceID, WarpPointID});
        if (!known) return "Unknown System";
        if (known->Explored == 1) return known->Hide == 0 ? "Explored" : "Explored (H)";
        return known->Charted == 1 ? "Unexplored" : "Uncharted";
    });
}


WPEntryRead readNewWPEntry(const WPEntry& e) {
    static const WPField order[3] = {WPField::Type, WPField::Radian, WPField::Distance};
    static const char* const msgs[3] = {"Warp point type must be between 1 and 15 inclusive",
                                        "Warp point radian must be between 1 and 12 inclusive",
                                        "Warp point distance must be between 1 and 30 inclusive"};
    return readEntry(e, order, msgs);
}

WPEntryRead readChangedWPEntry(const WPEntry& e) {
    static const WPField order[3] = {WPField::Type, WPField::Distance, WPField::Radian};
    static const char* const msgs[3] = {"Invalid warp point type", "Invalid warp point distance", "Invalid warp point radian"};
    return readEntry(e, order, msgs);
}

// ---- Warp points and links

CommandRefusal AddWarpPoint::check() const {
    if (!systemID) return "Please select a system";
    if (positionTaken(systemID, place, WarpPointId())) return kNewWPPositionTaken;
    return std::nullopt;
}

void AddWarpPoint::apply() {
    Database& db = dbVeltrane();
    row::WarpPoint made;
    made.SystemID = systemID;
    made.WarpPointType = place.type;
    made.Radian = place.radian;
    made.Distance = place.distance;
    rows::insert(db, made);  // unlinked
    added = made.WarpPointID;
    db.execute("insert into RaceWPSurvey (RaceID, WarpPointID, Charted, Explored) select s.RaceID, ?, 0, 0 from "
               "RaceSysSurvey s where s.SystemID = ? order by s.RaceID",
               {id(added.value()), id(systemID.value())});
}

CommandRefusal ChangeWarpPoint::check() const {
    const auto w = readWarpPoint(warpPointID);
    if (!w) return "ERROR - Missing WP record";
    if (positionTaken(w->SystemID, place, warpPointID)) return kChangedWPPositionTaken;
    return std::nullopt;
}

void ChangeWarpPoint::apply() {
    row::WarpPoint changed;
    changed.WarpPointID = warpPointID;
    changed.WarpPointType = place.type;
    changed.Distance = place.distance;
    changed.Radian = place.radian;
    rows::update(dbVeltrane(), changed, &row::WarpPoint::WarpPointType, &row::WarpPoint::Distance, &row::WarpPoint::Radian);
}

CommandRefusal DeleteWarpPoint::check() const {
    if (!readWarpPoint(warpPointID)) return "ERROR - Missing WP record";
    return std::nullopt;
}

void DeleteWarpPoint::apply() {
    Database& db = dbVeltrane();
    Transaction tx(db);
    // Every point that names this one loses its link and every race's explored mark of it.
    db.execute("update RaceWPSurvey set Explored = 0 where WarpPointID in (select WarpPointID from WarpPoint where "
               "WPLink = ?)",
               {id(warpPointID.value())});
    removal::removeRecord(db, "WarpPoint", warpPointID.value());  // its survey rows go, links to it are cleared
    tx.commit();
}

CommandRefusal LinkWarpPoints::check() const {
    const auto entry = readWarpPoint(entryID);
    if (!entry || entry->WPLink != 0) return "Please choose a warp point with no existing link";
    if (!exitID.real()) return "Please choose a destination warp point";
    if (exitID == entryID) return "A warp point cannot be linked to itself";
    const auto exit = readWarpPoint(exitID);
    if (!exit) return "ERROR: Cannot find exit warp point record";
    if (exit->WPLink != 0) return "ERROR: Exit WP link already exists";
    return std::nullopt;
}

void LinkWarpPoints::apply() {
    Database& db = dbVeltrane();
    db.execute("update WarpPoint set WPLink = ? where WarpPointID = ?", {id(exitID.value()), id(entryID.value())});
    db.execute("update WarpPoint set WPLink = ? where WarpPointID = ?", {id(entryID.value()), id(exitID.value())});
}

CommandRefusal BreakWarpLink::check() const {
    const auto entry = readWarpPoint(entryID);
    if (!entry) return "ERROR: Cannot find entry warp point record";
    if (entry->WPLink == 0) return "This warp point has no link to break";
    return std::nullopt;
}

void BreakWarpLink::apply() {
    const auto entry = readWarpPoint(entryID);
    if (!entry || entry->WPLink < 0) return;  // a black hole names no warp point
    Database& db = dbVeltrane();
    if (const auto exit = readWarpPoint(linkOf(*entry))) {
        db.execute("update WarpPoint set WPLink = 0 where WarpPointID = ? and WPLink = ?", {id(exit->WarpPointID.value()), id(entryID.value())});
        db.execute("update RaceWPSurvey set Explored = 0 where WarpPointID in (?, ?)", {id(entryID.value()), id(exit->WarpPointID.value())});
    }
    db.execute("update WarpPoint set WPLink = 0 where WarpPointID = ?", {id(entryID.value())});
    changed = true;
}

CommandRefusal HideWarpLink::check() const {
    if (!raceID) return kSelectRace;
    const auto entry = readWarpPoint(entryID);
    if (entry && entry->WPLink == 0) return "This warp point has no link to hide";
    if (!entry || !hasWPRecord(raceID, entryID)) return "ERROR: Cannot find entry warp point record";
    if (entry->WPLink < 0 || !hasWPRecord(raceID, linkOf(*entry))) return "ERROR: Cannot find exit warp point record";
    return std::nullopt;
}

void HideWarpLink::apply() {
    Database& db = dbVeltrane();
    const auto entry = readWarpPoint(entryID);
    // Both ends take the value the near end flips to, so a half-hidden link ends consistent.
    const long hidden = db.scalar("select Hide from RaceWPSurvey where RaceID = ? and WarpPointID = ?",
                                  {id(raceID.value()), id(entryID.value())})
                            .toLongOr(0);
    db.execute("update RaceWPSurvey set Hide = ? where RaceID = ? and WarpPointID in (?, ?)",
               {Variant(hidden == 0 ? 1L : 0L), id(raceID.value()), id(entryID.value()), id(entry->WPLink)});
}

// ---- What a race knows

std::vector<std::string> ChartWarpPoint::questions() const {
    std::vector<std::string> q;
    if (RaceWPStatus(raceID, warpPointID) == "Unknown System") q.push_back(kSystemUnknownTo + raceTitle + kProvideKnowledge);
    q.push_back("Are you sure you want the " + raceTitle + " to learn the existence of warp point number " + wpNumber);
    return q;
}

CommandRefusal ChartWarpPoint::check() const {
    if (!raceID) return kSelectRace;
    const std::string status = RaceWPStatus(raceID, warpPointID);
    if (status != "Unknown System" && status != "Uncharted") return "This warp point has already been charted by the " + raceTitle;
    return std::nullopt;
}

void ChartWarpPoint::apply() {
    if (RaceWPStatus(raceID, warpPointID) == "Unknown System") {
        if (!knowsSystem(raceID, startSystemID)) {
            addSystemRecords(raceID, startSystemID, startName);
            changed = true;
        } else {
            notes.push_back("ERROR: System survey record already exists");
        }
    }
    if (!hasWPRecord(raceID, warpPointID)) {
        notes.push_back("ERROR: Cannot find race warp survey record");
        return;
    }
    dbVeltrane().execute("update RaceWPSurvey set Charted = 1 where RaceID = ? and WarpPointID = ?",
                         {id(raceID.value()), id(warpPointID.value())});
    changed = true;
}

namespace {

// Explore's reading of the rows: whether the start system is to be taught and the far end.
struct ExploreRows {
    bool teachStart = false;
    std::optional<row::WarpPoint> exit;
    bool farKnown = false;
};
ExploreRows exploreRows(const ExploreWarpLink& c) {
    ExploreRows r;
    if (RaceWPStatus(c.raceID, c.warpPointID) == "Unknown System") r.teachStart = !knowsSystem(c.raceID, c.startSystemID);
    if (const auto entry = readWarpPoint(c.warpPointID)) r.exit = readWarpPoint(linkOf(*entry));
    if (r.exit) r.farKnown = knowsSystem(c.raceID, r.exit->SystemID) || (r.teachStart && r.exit->SystemID == c.startSystemID);
    return r;
}

}  // namespace

std::vector<std::string> ExploreWarpLink::questions() const {
    std::vector<std::string> q;
    if (RaceWPStatus(raceID, warpPointID) == "Unknown System")
        q.push_back("The start system is unknown to the " + raceTitle + kProvideKnowledge);
    if (!exploreRows(*this).farKnown) q.push_back("The destination system is unknown to the " + raceTitle + kProvideKnowledge);
    q.push_back("Are you sure you want the " + raceTitle + " to learn the destination of warp point number " + wpNumber);
    return q;
}

CommandRefusal ExploreWarpLink::check() const {
    if (!raceID) return kSelectRace;
    const auto entry = readWarpPoint(warpPointID);
    if (!entry || entry->WPLink == 0) return "This warp point is not linked to another system";
    if (RaceWPStatus(raceID, warpPointID) == "Explored") return "This warp point has already been explored by the " + raceTitle;
    if (!exploreRows(*this).exit) return "ERROR: No warp point record for destination warp point";
    return std::nullopt;
}

void ExploreWarpLink::apply() {
    const ExploreRows r = exploreRows(*this);
    if (r.teachStart) addSystemRecords(raceID, startSystemID, startName);
    if (!r.farKnown) addSystemRecords(raceID, r.exit->SystemID, systemName(r.exit->SystemID), mapSpotOf(raceID, startSystemID));
    Database& db = dbVeltrane();
    for (auto [wp, missing] : {std::pair{warpPointID, "ERROR: Cannot find start WP survey record"},
                               std::pair{r.exit->WarpPointID, "ERROR: Cannot find destination WP survey record"}}) {
        if (!hasWPRecord(raceID, wp)) {
            notes.push_back(missing);
            continue;
        }
        db.execute("update RaceWPSurvey set Charted = 1, Explored = 1 where RaceID = ? and WarpPointID = ?",
                   {id(raceID.value()), id(wp.value())});
    }
}

std::string TeachStartSystem::question() const {
    return "Are you sure you want the " + raceTitle + " to learn the existence of " + startName;
}

CommandRefusal TeachStartSystem::check() const {
    if (!raceID) return kSelectRace;
    if (knowsSystem(raceID, startSystemID)) return "This system is already known to the " + raceTitle;
    return std::nullopt;
}

void TeachStartSystem::apply() { addSystemRecords(raceID, startSystemID, startName); }

std::string RemoveSystemKnowledge::question() const {
    return "Are you sure you want to remove the record of this system from the " + raceTitle + "?";
}

CommandRefusal RemoveSystemKnowledge::check() const {
    if (!systemID.real()) return "Please select a system";
    if (!raceID) return kSelectRace;
    return std::nullopt;
}

void RemoveSystemKnowledge::apply() {
    Database& db = dbVeltrane();
    const Params p{id(raceID.value()), id(systemID.value())};
    db.execute("delete from RaceSysSurvey where RaceID = ?1 and SystemID = ?2", p);
    db.execute("update RaceWPSurvey set Explored = 0 where RaceID = ?1 and WarpPointID in "
               "(select WPLink from WarpPoint where SystemID = ?2 and WPLink > 0)",
               p);
    db.execute("delete from RaceWPSurvey where RaceID = ?1 and WarpPointID in "
               "(select WarpPointID from WarpPoint where SystemID = ?2)",
               p);
}

}  // namespace vt
