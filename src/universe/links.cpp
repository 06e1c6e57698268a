#include "universe/links.h"

#include <cmath>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/removal.h"
#include "core/state.h"
#include "core/shorthand.h"
#include "core/rules/catalogue.h"
#include "row/Race.h"
#include "row/RaceWPSurvey.h"
#include "row/System.h"
#include "row/WarpPoint.h"
#include "row/WarpPointType.h"

namespace vt {

namespace {

using vt::shorthand::id;

// The editor is the Space Master's: outside Space Master mode the password is asked once per
// showing of the editor (the window clears the grant when it opens and closes).
bool spaceMasterAllowed() {
    auto& cleared = windowValues().bLinkEditorCleared;
    if (logon().bSM || cleared) return true;
    if (askSpaceMasterPassword()) {
        cleared = true;
        return true;
    }
    dialogs().message("Only the spacemaster may use this function");
    return false;
}

bool wholeIn(const std::string& text, int lo, int hi, int32_t& out) {
    double v = 0;
    if (!parseNumber(text, v) || v != std::floor(v) || v < lo || v > hi) return false;
    out = static_cast<int32_t>(v);
    return true;
}

struct WP {
    int32_t type = 0, distance = 0, radian = 0;
};

// Checks an entry in the given order of fields, with the given message for each.
bool checkEntry(const WPEntry& e, const WPField (&order)[3], const char* const (&messages)[3], WP& wp, LinkResult& r) {
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        switch (order[i]) {
        case WPField::Type: ok = wholeIn(e.type, 1, 15, wp.type); break;
        case WPField::Distance: ok = wholeIn(e.distance, 1, 30, wp.distance); break;
        case WPField::Radian: ok = wholeIn(e.radian, 1, 12, wp.radian); break;
        case WPField::None: break;
        }
        if (!ok) {
            dialogs().message(messages[i]);
            r.focus = order[i];
            return false;
        }
    }
    return true;
}

// Another warp point of the system at this distance and radian.
bool positionTaken(SystemId SystemID, const WP& wp, int32_t except) {
    return dbVeltrane()
               .scalar("select count(*) from WarpPoint where SystemID = ? and Distance = ? and Radian = ? and "
                       "WarpPointID <> ?",
                       {id(SystemID.value()), id(wp.distance), id(wp.radian), id(except)})
               .toLongOr(0) > 0;
}

// One reader for the warp point row: false when there is none.
struct WarpPointRow {
    int32_t WarpPointID = 0, SystemID = 0, WarpPointType = 0, WPLink = 0;
};
bool readWarpPoint(int32_t WarpPointID, WarpPointRow& w) {
    const auto wp = rows::find<row::WarpPoint>(dbVeltrane(), WarpPointId(WarpPointID));
    if (!wp) return false;
    w.WarpPointID = wp->WarpPointID.value();
    w.SystemID = wp->SystemID.value();
    w.WarpPointType = wp->WarpPointType;
    w.WPLink = wp->WPLink;
    return true;
}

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

bool hasWPRecord(RaceId RaceID, int32_t WarpPointID) {
    return dbVeltrane()
               .scalar("select count(*) from RaceWPSurvey where RaceID = ? and WarpPointID = ?",
                       {id(RaceID.value()), id(WarpPointID)})
               .toLongOr(0) > 0;
}

void addSystemRecords(RaceId RaceID, SystemId SystemID, const std::string& Name) {
    Database& db = dbVeltrane();
    db.execute("insert into RaceSysSurvey (RaceID, SystemID, Name) values (?, ?, ?)", {id(RaceID.value()), id(SystemID.value()), Name});
    db.execute("insert into RaceWPSurvey (RaceID, WarpPointID, Charted, Explored, Hide) select ?1, w.WarpPointID, 0, 0, 0 "
               "from WarpPoint w where w.SystemID = ?2 and not exists (select 1 from RaceWPSurvey r where "
               "r.RaceID = ?1 and r.WarpPointID = w.WarpPointID) order by w.WarpPointID",
               {id(RaceID.value()), id(SystemID.value())});
}

std::string systemName(SystemId SystemID) {
    Variant n = dbVeltrane().scalar("select SystemNumber from System where SystemID = ?", {id(SystemID.value())});
    return n.isEmpty() || n.isNull() ? std::string("Not yet named") : "System " + NumberText(n.toDouble());
}

}  // namespace

std::vector<EditorChoice> editorSystems(long gameID) {
    std::vector<EditorChoice> out;
    for (const row::System& s : rows::select<row::System>(dbVeltrane(), "WHERE GameID = ? ORDER BY SystemNumber", {Variant(gameID)}))
        out.push_back({s.SystemID.value(), "System " + NumberText(s.SystemNumber)});
    return out;
}

std::vector<EditorChoice> editorRaces(long gameID) {
    std::vector<EditorChoice> out;
    for (const row::Race& r : rows::select<row::Race>(
             dbVeltrane(), "WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceTitle COLLATE NATURALSORT", {Variant(gameID)}))
        out.push_back({r.RaceID.value(), r.RaceTitle});
    return out;
}

std::string raceSystemName(RaceId RaceID, SystemId SystemID) {
    Variant n = dbVeltrane().scalar("select Name from RaceSysSurvey where RaceID = ? and SystemID = ?", {id(RaceID.value()), id(SystemID.value())});
    return n.isEmpty() || n.isNull() ? "Unknown System" : n.toText();
}

std::vector<EditorWarpPoint> editorWarpPoints(long gameID, int32_t SystemID, RaceId RaceID) {
    std::vector<EditorWarpPoint> out;
    // Every warp point of the system is listed; the far end is looked up within the game only.
    const auto points = rows::query<EditorPointRow>(
        dbVeltrane(),
        "select w.WarpPointID, w.WarpPointType, w.Distance, w.Radian, w.WPLink, "
        "s.SystemNumber is not null as farKnown, s.SystemNumber "
        "from WarpPoint w left join WarpPoint d on d.WarpPointID = w.WPLink "
        "left join System s on s.SystemID = d.SystemID and s.GameID = ? "
        "where w.SystemID = ? order by w.Distance, w.WarpPointID",
        {Variant(gameID), id(SystemID)});
    const auto types = rules<row::WarpPointType>();
    for (const EditorPointRow& p : points) {
        EditorWarpPoint w;
        w.WarpPointID = p.WarpPointID.value();
        w.number = static_cast<int>(out.size()) + 1;
        w.type = p.WarpPointType;
        // A type the rules have no row for shows no capacity.
        if (const row::WarpPointType* t = types->find(p.WarpPointType)) w.capacity = t->Capacity;
        w.distance = p.Distance;
        w.radian = p.Radian;
        if (p.WPLink == 0)
            w.destination = "No Existing Link";
        else if (!p.farKnown)
            dialogs().message("ERROR: Warp point link contains wrong ID");
        else
            w.destination = "System " + NumberText(p.SystemNumber);
        w.raceStatus = RaceWPStatus(RaceID, w.WarpPointID);
        out.push_back(std::move(w));
    }
    if (out.empty()) dialogs().message("No warp point records for this system");
    return out;
}

std::vector<EditorChoice> freeWarpPoints(SystemId SystemID) {
    std::vector<EditorChoice> out;
    for (const row::WarpPoint& w :
         rows::select<row::WarpPoint>(dbVeltrane(), "WHERE SystemID = ? AND WPLink = 0 ORDER BY WarpPointID", {SystemId(SystemID)}))
        out.push_back({w.WarpPointID.value(), "Type " + NumberText(w.WarpPointType) + ", Dist " + NumberText(w.Distance) +
                                                  ", Rad " + NumberText(w.Radian)});
    return out;
}

std::string RaceWPStatus(RaceId RaceID, int32_t WarpPointID) {
    return trap("RaceWPStatus", [&]() -> std::string {
        if (!RaceID) return "No Race Selected";
        const auto known = rows::first<row::RaceWPSurvey>(dbVeltrane(), "WHERE RaceID = ? AND WarpPointID = ?",
                                                          {RaceId(RaceID), WarpPointId(WarpPointID)});
        if (!known) return "Unknown System";
        if (known->Explored == 1) return known->Hide == 0 ? "Explored" : "Explored (H)";
        return known->Charted == 1 ? "Unexplored" : "Uncharted";
    });
}

LinkResult AddWarpPoint(SystemId SystemID, const WPEntry& e, int32_t* newID) {
    return trap("cmdAdd_Click", [&] {
        LinkResult r;
        WP wp;
        static const WPField order[3] = {WPField::Type, WPField::Radian, WPField::Distance};
        static const char* const msgs[3] = {"Warp point type must be between 1 and 15 inclusive",
                                            "Warp point radian must be between 1 and 12 inclusive",
                                            "Warp point distance must be between 1 and 30 inclusive"};
        if (!checkEntry(e, order, msgs, wp, r)) return r;
        if (positionTaken(SystemID, wp, 0)) {
            dialogs().message("Distance and Radian of new warp point are the same as an existing warp point");
            r.focus = WPField::Distance;
            return r;
        }
        if (!spaceMasterAllowed()) return r;
        Database& db = dbVeltrane();
        row::WarpPoint added;
        added.SystemID = SystemId(SystemID);
        added.WarpPointType = wp.type;
        added.Radian = wp.radian;
        added.Distance = wp.distance;
        rows::insert(db, added);  // unlinked
        const int32_t wpID = added.WarpPointID.value();
        db.execute("insert into RaceWPSurvey (RaceID, WarpPointID, Charted, Explored) select s.RaceID, ?, 0, 0 from "
                   "RaceSysSurvey s where s.SystemID = ? order by s.RaceID",
                   {id(wpID), id(SystemID.value())});
        if (newID) *newID = wpID;
        r.done = true;
        return r;
    });
}

LinkResult ChangeWarpPoint(int32_t WarpPointID, const WPEntry& e) {
    return trap("cmdSave_Click", [&] {
        LinkResult r;
        WP wp;
        static const WPField order[3] = {WPField::Type, WPField::Distance, WPField::Radian};
        static const char* const msgs[3] = {"Invalid warp point type", "Invalid warp point distance",
                                            "Invalid warp point radian"};
        if (!checkEntry(e, order, msgs, wp, r)) return r;
        WarpPointRow row;
        if (!readWarpPoint(WarpPointID, row)) {
            dialogs().message("ERROR - Missing WP record");
            return r;
        }
        if (positionTaken(SystemId(row.SystemID), wp, WarpPointID)) {
            dialogs().message("Distance and Radian of this warp point are the same as another warp point of the system");
            r.focus = WPField::Distance;
            return r;
        }
        if (!spaceMasterAllowed()) return r;
        row::WarpPoint changed;
        changed.WarpPointID = WarpPointId(WarpPointID);
        changed.WarpPointType = wp.type;
        changed.Distance = wp.distance;
        changed.Radian = wp.radian;
        rows::update(dbVeltrane(), changed, &row::WarpPoint::WarpPointType, &row::WarpPoint::Distance,
                     &row::WarpPoint::Radian);
        r.done = true;
        return r;
    });
}

LinkResult DeleteWarpPoint(int32_t WarpPointID) {
    return trap("cmdDelete_Click", [&] {
        LinkResult r;
        WarpPointRow row;
        if (!readWarpPoint(WarpPointID, row)) {
            dialogs().message("ERROR - Missing WP record");
            return r;
        }
        if (!dialogs().yesNo("Are you sure you want to delete this warp point?")) return r;
        if (!spaceMasterAllowed()) return r;
        Database& db = dbVeltrane();
        Transaction tx(db);
        // Every point that names this one loses its link and every race's explored mark of it.
        db.execute("update RaceWPSurvey set Explored = 0 where WarpPointID in (select WarpPointID from WarpPoint where "
                   "WPLink = ?)",
                   {id(WarpPointID)});
        removal::removeRecord(db, "WarpPoint", WarpPointID);  // its survey rows go, links to it are cleared
        tx.commit();
        r.done = true;
        return r;
    });
}

LinkResult LinkWarpPoints(int32_t EntryID, int32_t ExitID) {
    return trap("cmdLink_Click", [&] {
        LinkResult r;
        WarpPointRow entry, exit;
        const bool haveEntry = readWarpPoint(EntryID, entry);
        if (!haveEntry || entry.WPLink != 0) {
            dialogs().message("Please choose a warp point with no existing link");
            return r;
        }
        if (ExitID == 0) {
            dialogs().message("Please choose a destination warp point");
            return r;
        }
        if (ExitID == EntryID) {
            dialogs().message("A warp point cannot be linked to itself");
            return r;
        }
        if (!readWarpPoint(ExitID, exit)) {
            dialogs().message("ERROR: Cannot find exit warp point record");
            return r;
        }
        if (exit.WPLink != 0) {
            dialogs().message("ERROR: Exit WP link already exists");
            return r;
        }
        if (!dialogs().yesNo("Are you sure you want to link these two warp points?")) return r;
        if (!spaceMasterAllowed()) return r;
        Database& db = dbVeltrane();
        db.execute("update WarpPoint set WPLink = ? where WarpPointID = ?", {id(ExitID), id(EntryID)});
        db.execute("update WarpPoint set WPLink = ? where WarpPointID = ?", {id(EntryID), id(ExitID)});
        r.done = true;
        return r;
    });
}

LinkResult BreakWarpLink(int32_t EntryID) {
    return trap("cmdBreak_Click", [&] {
        LinkResult r;
        WarpPointRow entry;
        if (!readWarpPoint(EntryID, entry)) {
            dialogs().message("ERROR: Cannot find entry warp point record");
            return r;
        }
        if (entry.WPLink == 0) {
            dialogs().message("This warp point has no link to break");
            return r;
        }
        if (!dialogs().yesNo("Are you sure you want to break the link of this warp point?")) return r;
        if (entry.WPLink < 0) return r;  // a black hole names no warp point
        if (!spaceMasterAllowed()) return r;
        Database& db = dbVeltrane();
        WarpPointRow exit;
        if (readWarpPoint(entry.WPLink, exit)) {
            db.execute("update WarpPoint set WPLink = 0 where WarpPointID = ? and WPLink = ?", {id(exit.WarpPointID), id(EntryID)});
            db.execute("update RaceWPSurvey set Explored = 0 where WarpPointID in (?, ?)", {id(EntryID), id(exit.WarpPointID)});
        }
        db.execute("update WarpPoint set WPLink = 0 where WarpPointID = ?", {id(EntryID)});
        r.done = true;
        return r;
    });
}

LinkResult HideWarpLink(RaceId RaceID, const std::string&, int32_t EntryID) {
    return trap("cmdHide_Click", [&] {
        LinkResult r;
        if (!RaceID) {
            dialogs().message("Please select a race");
            return r;
        }
        WarpPointRow entry;
        const bool haveEntry = readWarpPoint(EntryID, entry);
        if (haveEntry && entry.WPLink == 0) {
            dialogs().message("This warp point has no link to hide");
            return r;
        }
        if (!dialogs().yesNo("Are you sure you want to hide the link to and from this warp point?")) return r;
        if (!haveEntry || !hasWPRecord(RaceID, EntryID)) {
            dialogs().message("ERROR: Cannot find entry warp point record");
            return r;
        }
        if (entry.WPLink < 0 || !hasWPRecord(RaceID, entry.WPLink)) {
            dialogs().message("ERROR: Cannot find exit warp point record");
            return r;
        }
        if (!spaceMasterAllowed()) return r;
        Database& db = dbVeltrane();
        // Both ends take the value the near end flips to, so a half-hidden link ends consistent.
        const long hidden = db.scalar("select Hide from RaceWPSurvey where RaceID = ? and WarpPointID = ?",
                                      {id(RaceID.value()), id(EntryID)})
                                .toLongOr(0);
        db.execute("update RaceWPSurvey set Hide = ? where RaceID = ? and WarpPointID in (?, ?)",
                   {Variant(hidden == 0 ? 1L : 0L), id(RaceID.value()), id(EntryID), id(entry.WPLink)});
        r.done = true;
        return r;
    });
}

bool TeachSystem(RaceId RaceID, SystemId SystemID, const std::string& Name) {
    return trap("CreateEndSystemSurveyRecord", [&] {
        if (knowsSystem(RaceID, SystemID)) {
            dialogs().message("ERROR: System survey record already exists");
            return false;
        }
        addSystemRecords(RaceID, SystemID, Name);
        return true;
    });
}

LinkResult ChartWarpPoint(RaceId RaceID, const std::string& RaceTitle, int32_t StartSystemID,
                          const std::string& StartName, int32_t WarpPointID, const std::string& WPNumber) {
    return trap("cmdChart_Click", [&] {
        LinkResult r;
        if (!RaceID) {
            dialogs().message("Please select a race");
            return r;
        }
        const std::string status = RaceWPStatus(RaceID, WarpPointID);
        bool teach = false;
        if (status == "Unknown System") {
            if (!dialogs().yesNo("This system is unknown to the " + RaceTitle +
                                 ". Do you wish to provide knowledge of the system?"))
                return r;
            teach = !knowsSystem(RaceID, SystemId(StartSystemID));
        } else if (status != "Uncharted") {
            dialogs().message("This warp point has already been charted by the " + RaceTitle);
            return r;
        }
        if (!dialogs().yesNo("Are you sure you want the " + RaceTitle + " to learn the existence of warp point number " +
                             WPNumber))
            return r;
        if (!spaceMasterAllowed()) return r;
        if (teach) addSystemRecords(RaceID, SystemId(StartSystemID), StartName);
        else if (status == "Unknown System") dialogs().message("ERROR: System survey record already exists");
        if (!hasWPRecord(RaceID, WarpPointID)) {
            dialogs().message("ERROR: Cannot find race warp survey record");
            r.done = teach;
            return r;
        }
        dbVeltrane().execute("update RaceWPSurvey set Charted = 1 where RaceID = ? and WarpPointID = ?",
                             {id(RaceID.value()), id(WarpPointID)});
        r.done = true;
        return r;
    });
}

LinkResult ExploreWarpPoint(RaceId RaceID, const std::string& RaceTitle, int32_t StartSystemID,
                            const std::string& StartName, int32_t WarpPointID, const std::string& WPNumber) {
    return trap("cmdExplore_Click", [&] {
        LinkResult r;
        if (!RaceID) {
            dialogs().message("Please select a race");
            return r;
        }
        WarpPointRow entry, exit;
        if (!readWarpPoint(WarpPointID, entry) || entry.WPLink == 0) {
            dialogs().message("This warp point is not linked to another system");
            return r;
        }
        const std::string status = RaceWPStatus(RaceID, WarpPointID);
        bool teachStart = false;
        if (status == "Unknown System") {
            if (!dialogs().yesNo("The start system is unknown to the " + RaceTitle +
                                 ". Do you wish to provide knowledge of the system?"))
                return r;
            teachStart = !knowsSystem(RaceID, SystemId(StartSystemID));
        }
        if (status == "Explored") {
            dialogs().message("This warp point has already been explored by the " + RaceTitle);
            return r;
        }
        if (entry.WPLink < 0 || !readWarpPoint(entry.WPLink, exit)) {
            dialogs().message("ERROR: No warp point record for destination warp point");
            return r;
        }
        const bool farKnown = knowsSystem(RaceID, SystemId(exit.SystemID)) || (teachStart && exit.SystemID == StartSystemID);
        if (!farKnown && !dialogs().yesNo("The destination system is unknown to the " + RaceTitle +
                                          ". Do you wish to provide knowledge of the system?"))
            return r;
        if (!dialogs().yesNo("Are you sure you want the " + RaceTitle + " to learn the destination of warp point number " +
                             WPNumber))
            return r;
        if (!spaceMasterAllowed()) return r;
        if (teachStart) addSystemRecords(RaceID, SystemId(StartSystemID), StartName);
        if (!farKnown) addSystemRecords(RaceID, SystemId(exit.SystemID), systemName(SystemId(exit.SystemID)));
        Database& db = dbVeltrane();
        for (auto [wp, missing] : {std::pair{WarpPointID, "ERROR: Cannot find start WP survey record"},
                                   std::pair{exit.WarpPointID, "ERROR: Cannot find destination WP survey record"}}) {
            if (!hasWPRecord(RaceID, wp)) {
                dialogs().message(missing);
                continue;
            }
            db.execute("update RaceWPSurvey set Charted = 1, Explored = 1 where RaceID = ? and WarpPointID = ?",
                       {id(RaceID.value()), id(wp)});
        }
        r.done = true;
        return r;
    });
}

LinkResult TeachStartSystem(RaceId RaceID, const std::string& RaceTitle, int32_t StartSystemID,
                            const std::string& StartName) {
    return trap("cmdSystem_Click", [&] {
        LinkResult r;
        if (!RaceID) {
            dialogs().message("Please select a race");
            return r;
        }
        if (knowsSystem(RaceID, SystemId(StartSystemID))) {
            dialogs().message("This system is already known to the " + RaceTitle);
            return r;
        }
        if (!dialogs().yesNo("Are you sure you want the " + RaceTitle + " to learn the existence of " + StartName)) return r;
        if (!spaceMasterAllowed()) return r;
        addSystemRecords(RaceID, SystemId(StartSystemID), StartName);
        r.done = true;
        return r;
    });
}

LinkResult RemoveSystemKnowledge(RaceId RaceID, const std::string& RaceTitle, SystemId SystemID) {
    return trap("cmdRemove_Click", [&] {
        LinkResult r;
        if (!SystemID) {
            dialogs().message("Please select a system");
            return r;
        }
        if (!RaceID) {
            dialogs().message("Please select a race");
            return r;
        }
        if (!dialogs().yesNo("Are you sure you want to remove the record of this system from the " + RaceTitle + "?"))
            return r;
        if (!spaceMasterAllowed()) return r;
        Database& db = dbVeltrane();
        const Params p{id(RaceID.value()), id(SystemID.value())};
        db.execute("delete from RaceSysSurvey where RaceID = ?1 and SystemID = ?2", p);
        db.execute("update RaceWPSurvey set Explored = 0 where RaceID = ?1 and WarpPointID in "
                   "(select WPLink from WarpPoint where SystemID = ?2 and WPLink > 0)",
                   p);
        db.execute("delete from RaceWPSurvey where RaceID = ?1 and WarpPointID in "
                   "(select WarpPointID from WarpPoint where SystemID = ?2)",
                   p);
        r.done = true;
        return r;
    });
}

}  // namespace vt
