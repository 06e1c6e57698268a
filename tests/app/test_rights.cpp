// Rights on every action. Every function of the domains that takes a race access, itself or inside
// a struct it takes, is read from the code: its body must check the access or hand it on to a
// function that checks it in turn (a helper that ignores it covers nothing), so a new
// action is covered without a change here. The table's actions are besides tried as another
// race's player (refused with a rights refusal; no row of either database changed and none written
// even in the rolled-back transaction), as the race's own player (works where a player may
// act, refused where only the referee may) and as the Space Master (works).
#include <cctype>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "autodesign/designfit.h"
#include "autodesign/philedit.h"
#include "autodesign/philwindow.h"
#include "classes/companions.h"
#include "core/session.h"
#include "maps/empire.h"
#include "maps/hexmap.h"
#include "maps/mapboxes.h"
#include "maps/mapwindow.h"
#include "maps/systemmap.h"
#include "research/economiclevel.h"
#include "research/gifts.h"
#include "classes/transfer.h"
#include "classes/amalgamation.h"
#include "combat/battlecommands.h"
#include "combat/firesetup.h"
#include "combat/volley.h"
#include "messages/summary.h"
#include "racewizard/newrace.h"
#include "races/racialrelations.h"
#include "tactical/battlemap.h"
#include "codebase/sourcetree.h"
#include "command/admin.h"
#include "command/datagroups.h"
#include "command/oob.h"
#include "games/games.h"
#include "messages/charts.h"
#include "command/officers.h"
#include "classes/classes.h"
#include "economy/colonies.h"
#include "economy/colonisation.h"
#include "designs/comporder.h"
#include "designs/records.h"
#include "designs/rules_edit.h"
#include "races/govtypes_edit.h"
#include "research/oldtechedit.h"
#include "results/turnresults.h"
#include "research/techcatalogue.h"
#include "research/techmodifiers.h"
#include "universe/wpchance.h"
#include "races/logon.h"
#include "races/npr.h"
#include "races/diplomacy.h"
#include "races/relations.h"
#include "races/relationsgrid.h"
#include "races/survey_transfer.h"
#include "universe/generation.h"
#include "universe/links.h"
#include "universe/systemedit.h"
#include "universe/systemwindow.h"
#include "universe/survey.h"
#include "universe/systemstats.h"
#include "universe/warpgrid.h"
#include "core/access.h"
#include "core/command.h"
#include "core/action.h"
#include "core/changes.h"
#include "core/db/rows.h"
#include "row/Race.h"
#include "row/Shipyards.h"
#include "row/WarpPoint.h"
#include "core/rules/catalogue.h"
#include "core/state.h"
#include "damage/repair.h"
#include "economy/groundforces.h"
#include "economy/iupurchase.h"
#include "economy/ledger.h"
#include "economy/racechoice.h"
#include "ordnance/ammo.h"
#include "ordnance/classloadout.h"
#include "ordnance/smallcraft.h"
#include "ordnance/xo.h"
#include "races/race.h"
#include "races/racialrelations.h"
#include "reports/ui/reportrun.h"
#include "racewizard/newrace.h"
#include "economy/populations.h"
#include "economy/raceeconomies.h"
#include "economy/modifyplanet.h"
#include "economy/occupation.h"
#include "economy/popfigures.h"
#include "economy/transfers.h"
#include "fleets/fleetchoices.h"
#include "fleets/impulse.h"
#include "fleets/fleetdata.h"
#include "fleets/movement.h"
#include "fleets/reload.h"
#include "ordnance/magazines.h"
#include "supply/depots.h"
#include "supply/network.h"
#include "freight/form.h"
#include "games/earliermonths.h"
#include "fleets/organise.h"
#include "messages/analysis.h"
#include "messages/fleetstats.h"
#include "messages/history.h"
#include "messages/mail.h"
#include "research/research.h"
#include "research/techlist.h"
#include "ships/unit.h"
#include "shipyards/construction.h"
#include "shipyards/history.h"
#include "shipyards/panel.h"
#include "support/access.h"
#include "tactical/battlemap.h"
#include "tactical/fleetgroups.h"
#include "tactical/itemgroups.h"
#include "tactical/sireport.h"
#include "tactical/systemitems.h"
#include "tactical/transit.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "core/errors.h"

namespace vt::test {
namespace {

// ---- The actions, read from the code ----------------------------------------------------------

bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The position just past the bracket that closes the one at `open` (npos when unbalanced).
std::size_t closing(const std::string& code, std::size_t open) {
    const char o = code[open], c = o == '(' ? ')' : o == '{' ? '}' : '>';
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        if (code[i] == o) ++depth;
        else if (code[i] == c && --depth == 0) return i + 1;
    }
    return std::string::npos;
}

std::vector<std::string> splitTopLevel(const std::string& params) {
    std::vector<std::string> out;
    int depth = 0;
    std::string cur;
    for (char ch : params) {
        if (ch == '(' || ch == '<' || ch == '{' || ch == '[') ++depth;
        if (ch == ')' || ch == '>' || ch == '}' || ch == ']') --depth;
        if (ch == ',' && depth == 0) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (cur.find_first_not_of(" \t\n") != std::string::npos) out.push_back(cur);
    return out;
}

// The domains' code: every directory of the sources but core and the windows.
std::vector<std::filesystem::path> domainFiles() {
    std::vector<std::filesystem::path> out;
    for (const auto& f : codeFiles(sourceRoot())) {
        const auto rel = std::filesystem::relative(f, sourceRoot()).generic_string();
        if (rel.rfind("core/", 0) == 0 || rel.rfind("app/", 0) == 0 || rel.find("/ui/") != std::string::npos) continue;
        out.push_back(f);
    }
    return out;
}

// The structs and classes that carry a race access as a member, with the member's name.
std::map<std::string, std::string> structsCarryingAccess() {
    std::map<std::string, std::string> out;
    const std::regex head(R"(\b(?:struct|class)\s+(\w+)\s*(?:final\s*)?(?::[^{;]*)?\{)");
    const std::regex member(R"(\bRaceAccess\s+(\w+)\s*(?:=[^;]*|\{\})?;)");
    for (const auto& f : codeFiles(sourceRoot())) {
        if (f.extension() != ".h") continue;
        const std::string code = withoutComments(readFile(f), true);
        for (std::sregex_iterator m(code.begin(), code.end(), head), end; m != end; ++m) {
            const std::size_t open = static_cast<std::size_t>(m->position(0) + m->length(0) - 1);
            const std::size_t close = closing(code, open);
            if (close == std::string::npos) continue;
            // Members at the struct's own level only.
            std::string own;
            int depth = 0;
            for (std::size_t i = open + 1; i + 1 < close; ++i) {
                if (code[i] == '{') ++depth;
                if (depth == 0) own += code[i];
                if (code[i] == '}') --depth;
            }
            std::smatch mm;
            if ((*m)[1] != "RaceAccess" && std::regex_search(own, mm, member)) out[(*m)[1]] = mm[1];
        }
    }
    return out;
}

// A function that takes a race access, itself or inside a struct, and what it must check.
struct Action {
    std::string name;      // domain::function
    std::string carrier;   // the parameter's name
    std::string member;    // the access member of a struct parameter; empty for the access itself
    std::string file;      // where it is defined
    int line = 0;
    bool checks = false;   // the body checks the access or hands it on
};

// The parameter that carries an access (name, member), if any.
std::optional<std::pair<std::string, std::string>> accessParameter(const std::string& params,
                                                                   const std::map<std::string, std::string>& carriers) {
    const std::regex last(R"((\w+)\s*(?:=.*)?$)");
    for (std::string p : splitTopLevel(params)) {
        p = std::regex_replace(p, std::regex(R"(\s+)"), " ");
        std::smatch m;
        if (!std::regex_search(p, m, last)) continue;
        const std::string name = m[1];
        const std::string type = p.substr(0, static_cast<std::size_t>(m.position(1)));
        if (std::regex_search(type, std::regex(R"(\bRaceAccess\b)"))) return std::pair{name, std::string()};
        std::smatch t;
        if (std::regex_search(type, t, std::regex(R"((\w+)\s*&?\s*$)")) && carriers.count(t[1]))
            return std::pair{name, carriers.at(t[1])};
    }
    return std::nullopt;
}

// Every function of the domains declared in a header with an access among its parameters (the
// domain's actions; helpers inside a file are left to the action that calls them), with whether
// its body checks the access (require, covers, spaceMaster, ...) or hands it on to another call.
std::vector<Action> actionsTakingAnAccess() {
    static const std::set<std::string> notFunctions = {"if", "for", "while", "switch", "return", "catch", "sizeof", "decltype"};
    const auto carriers = structsCarryingAccess();
    struct Found {
        Action action;
        bool declared = false;  // in a header
        std::string body;       // empty for a declaration
    };
    std::vector<Found> found;
    const std::regex call(R"(\b(\w+)\s*\()");
    for (const auto& f : domainFiles()) {
        const std::string code = withoutComments(readFile(f), true);
        const std::string domain = std::filesystem::relative(f, sourceRoot()).begin()->string();
        for (std::sregex_iterator m(code.begin(), code.end(), call), end; m != end; ++m) {
            const std::string name = (*m)[1];
            if (notFunctions.count(name)) continue;
            const std::size_t open = static_cast<std::size_t>(m->position(0) + m->length(0) - 1);
            const std::size_t close = closing(code, open);
            if (close == std::string::npos) continue;
            // A declaration or a definition: the parameters are followed by ';' or the body.
            std::size_t b = code.find_first_not_of(" \t\n", close);
            if (b != std::string::npos && code.compare(b, 5, "const") == 0) b = code.find_first_not_of(" \t\n", b + 5);
            if (b == std::string::npos || (code[b] != '{' && code[b] != ';')) continue;
            // Not a call inside an expression: the name follows a type.
            const std::size_t before = code.find_last_not_of(" \t\n", static_cast<std::size_t>(m->position(0)) - 1);
            if (before == std::string::npos || !(identChar(code[before]) || code[before] == '>' || code[before] == '&' ||
                                                 code[before] == '*' || code[before] == ':'))
                continue;
            if (code.compare(before + 1 - std::min<std::size_t>(before + 1, 6), std::min<std::size_t>(before + 1, 6), "return") == 0) continue;
            const auto carrier = accessParameter(code.substr(open + 1, close - open - 2), carriers);
            if (!carrier) continue;
            Found x;
            x.action.name = domain + "::" + name;
            x.action.carrier = carrier->first;
            x.action.member = carrier->second;
            x.action.file = std::filesystem::relative(f, sourceRoot()).generic_string();
            x.action.line = lineOf(code, static_cast<std::size_t>(m->position(0)));
            x.declared = f.extension() == ".h";
            if (code[b] == '{') x.body = code.substr(b, closing(code, b) - b);
            found.push_back(std::move(x));
        }
    }
    std::set<std::string> declared;
    for (const Found& x : found)
        if (x.declared) declared.insert(x.action.name);
    // What each body does with its access: checks it itself, puts it into a struct's braces, or
    // hands it to calls. A call that hands it on counts only when the function called checks in
    // turn, so a helper that takes the access and ignores it covers nothing; a function that takes
    // no access of its own (the core's, a callback) is trusted with it.
    auto bare = [](const std::string& name) { return name.substr(name.rfind(':') + 1); };
    struct Use {
        bool direct = false, braced = false;
        std::set<std::string> callees;
    };
    std::vector<Use> uses(found.size());
    std::set<std::string> takesAccess;
    for (const Found& x : found)
        if (!x.body.empty()) takesAccess.insert(bare(x.action.name));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Action& a = found[i].action;
        const std::string& body = found[i].body;
        if (body.empty()) continue;
        const std::string v = a.member.empty() ? a.carrier : a.carrier + R"(\s*\.\s*)" + a.member;
        const std::string held = a.member.empty() ? v : "(?:" + v + "|" + a.carrier + ")";
        uses[i].direct = std::regex_search(body, std::regex(v + R"(\s*\.\s*(require|requireSpaceMaster|covers|spaceMaster|live)\s*\()"));
        uses[i].braced = std::regex_search(body, std::regex(R"(\{(?:[^{}();]*,)?\s*)" + held + R"(\s*(?:,[^{}();]*)?\})"));
        const std::regex whole("^\\s*" + held + "\\s*$");
        for (std::sregex_iterator m(body.begin(), body.end(), call), end; m != end; ++m) {
            const std::size_t open = static_cast<std::size_t>(m->position(0) + m->length(0) - 1);
            const std::size_t close = closing(body, open);
            if (close == std::string::npos) continue;
            for (const std::string& arg : splitTopLevel(body.substr(open + 1, close - open - 2)))
                if (std::regex_search(arg, whole)) uses[i].callees.insert((*m)[1]);
        }
    }
    auto handsOnToACheck = [&](std::size_t i, const std::set<std::string>& checking) {
        if (uses[i].direct || uses[i].braced) return true;
        for (const std::string& c : uses[i].callees)
            if (!takesAccess.count(c) || checking.count(c)) return true;
        return false;
    };
    std::set<std::string> checking;  // the names of functions that check, themselves or further on
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < found.size(); ++i)
            if (!found[i].body.empty() && !checking.count(bare(found[i].action.name)) && handsOnToACheck(i, checking)) {
                checking.insert(bare(found[i].action.name));
                grew = true;
            }
    }
    std::vector<Action> out;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i].body.empty() || !declared.count(found[i].action.name)) continue;
        Action a = found[i].action;
        a.checks = handsOnToACheck(i, checking);
        out.push_back(a);
    }
    return out;
}

bool rightsRefusal(const std::string& text) {
    for (const char* t : {"not authorised", "Only the Space Master", "Only the spacemaster", "cannot view", "Spacemaster permission",
                          "No valid Space Master password"})
        if (text.find(t) != std::string::npos) return true;
    return false;
}

class Rights : public DbTest {
public:
    // For the table's rows.
    ScriptedDialogs& d() { return dlg; }
    Database& data() { return db(); }
    long long add(const std::string& table, const std::vector<std::pair<std::string, Variant>>& values) { return insert(table, values); }

protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        g = build::game(db()).name("Rights").turn(3).insert();
        game().nGameID = GameId(g);
        game().nGameTurn = 3;
        insert("GovType", {{"GovTypeID", kGov}, {"GovName", "Guild"}, {"ResearchCost", 1.0}, {"ResearchRate", 1.0}});
        a = build::race(db(), g).title("Alpha").govType(kGov).techLevel(2).hashedPassword("pa").insert();
        b = build::race(db(), g).title("Beta").govType(kGov).techLevel(2).hashedPassword("pb").insert();
        sys = build::system(db(), g).planet("T").surveyedBy(a, "Sol").insert();
        db().execute("UPDATE Planet SET RaceID = ?, Population = 40, IU = 2 WHERE PlanetID = ?", {a, sys.planets[0]});
        for (long long r : {a, b}) insert("EconomicTurns", {{"RaceID", r}, {"StartingTurn", 0}});
        const long long design = build::design(db(), a).name("Escort").insert();
        cls = build::shipClass(db(), design).name("Kestrel").insert();
        fleet = build::fleet(db(), a).name("First").at(sys.id).ships(1, cls).insert();
        insert("TechSystem", {{"TechSystemID", 9001}, {"Name", "Alpha Array"}, {"TechLevel", 2}, {"DevelopCost", 100}});
        insert("TechSystem", {{"TechSystemID", 9002}, {"Name", "Beta Array"}, {"TechLevel", 2}, {"DevelopCost", 100}});
        reloadRules();
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }

public:
    int32_t A() const { return static_cast<int32_t>(a); }
    GameId gameId() const { return GameId(static_cast<int32_t>(g)); }
    int32_t planet() const { return static_cast<int32_t>(sys.planets[0]); }
    int32_t command(bool sector = true) {
        return static_cast<int32_t>(insert("AdminCommand", {{"RaceID", a}, {"ACDescription", "HQ " + std::to_string(++made)},
                                                            {"Sector", sector ? 1 : 0}, {"SystemID", sys.id}}));
    }
    int32_t research(int researching = 1) {
        return static_cast<int32_t>(insert("RaceTech", {{"RaceID", a}, {"TechID", 9001}, {"Researching", researching}}));
    }
    // A ship of its own in the race's fleet (a battle command may destroy or damage it).
    int32_t ship() {
        return static_cast<int32_t>(insert("Ship", {{"RaceID", a}, {"FleetID", fleet.id}, {"ShipClassID", cls}, {"ShipName", "Spare"},
                                                    {"CrewGradeID", 4}, {"CurrentControl", "[2] ABC"}}));
    }
    // A map group of the race's fleet, the primary one or another.
    int32_t mapGroup(bool primary) {
        return static_cast<int32_t>(insert("MapGroup", {{"FleetID", fleet.id}, {"SystemID", sys.id}, {"MapGroupName", primary ? "Main Body" : "Van"},
                                                        {"MainGroup", primary}, {"Speed", 6}}));
    }
    int32_t itemGroup() {
        return static_cast<int32_t>(insert("ItemGroup", {{"RaceID", a}, {"SystemID", sys.id}, {"ItemGroupName", "Pickets"}}));
    }
    // A message the race received this turn, unread.
    int32_t message() {
        return static_cast<int32_t>(insert("Message", {{"RaceID", a}, {"MessageTypeID", 1}, {"MessageText", "Terms"}, {"ArrivalTurn", 3},
                                                       {"SendingRaceID", b}, {"Read", 0}, {"Delete", 0}}));
    }
    int32_t F() const { return static_cast<int32_t>(fleet.id); }
    // A class of the race's own with one ship, made for one attempt.
    int32_t newClass() {
        const long long design = build::design(db(), a).name("Spare " + std::to_string(++made)).insert();
        const long long c = build::shipClass(db(), design).name("Kite " + std::to_string(made)).insert();
        insert("Ship", {{"RaceID", a}, {"FleetID", fleet.id}, {"ShipClassID", c}, {"ShipName", "Kite"}, {"CrewGradeID", 4}});
        return static_cast<int32_t>(c);
    }
    int32_t rank() { return static_cast<int32_t>(insert("Ranks", {{"RaceID", a}, {"RankName", "Rank " + std::to_string(++made)}, {"Priority", made}})); }
    int32_t officer(int32_t rankID, long long fleetID = 0) {
        return static_cast<int32_t>(insert("Commander", {{"RaceID", a}, {"Name", "Rhee"}, {"RankID", rankID}, {"Seniority", 1}, {"GradeID", 4},
                                                         {"FleetID", fleetID}}));
    }
    int32_t datagroup() {
        return static_cast<int32_t>(insert("Datagroups", {{"FleetID", fleet.id}, {"DatagroupName", "DG " + std::to_string(++made)}}));
    }
    // The unit window's state on one ship of the race's fleet.
    ships::UnitState unit(const RaceAccess& x, int32_t shipID) const {
        ships::UnitState u;
        u.access = x;
        u.raceID = RaceId(a);
        u.baseGradeID = 4;
        u.classID = ShipClassId(static_cast<int32_t>(cls));
        u.fleetID = FleetId(fleet.id);
        u.fleetSystemID = SystemId(sys.id);
        u.shipID = ShipId(shipID);
        return u;
    }
    // The race's home system as the galactic map holds it.
    System mapSystem() const {
        System s;
        s.SystemID = SystemId(static_cast<int32_t>(sys.id));
        s.SystemName = "Sol";
        return s;
    }
    int32_t S() const { return static_cast<int32_t>(sys.id); }
    // A system of its own with two warp points (linked when `linked`; known and charted by race
    // Alpha when `known`): the first one.
    WarpPointId warpPair(bool linked, bool known = false) {
        auto b = build::system(db(), g).number(100 + ++made).warpPoint(5, {{"Radian", 1}}).warpPoint(6, {{"Radian", 2}});
        if (known) b.surveyedBy(a, "Far").chartedBy(a);
        const auto s = b.insert();
        if (linked) linkWarpPoints(db(), s.warpPoints[0], s.warpPoints[1]);
        return WarpPointId(static_cast<int32_t>(s.warpPoints[0]));
    }
    // The game has room for generated systems, and race Alpha is at the keyboard.
    void generationGame() {
        game().nNumberOfSystems = 500;
        logon().nDefaultRaceID = RaceId(A());
    }
    // A generated system of race Alpha waiting for Save or Cancel.
    std::shared_ptr<SystemGenerator> waitingRun() {
        generationGame();
        auto gen = std::make_shared<SystemGenerator>();
        gen->bForceNew = true;  // a free number
        for (int i = 0; i < 20 && !gen->runWaiting(); ++i) {
            GenerateNewSystem c{spaceMaster(), gen.get(), false, RaceId(A())};
            EXPECT_TRUE(run(c).done);
        }
        EXPECT_TRUE(gen->runWaiting());
        return gen;
    }
    int32_t task() {
        const long long yard = insert("Shipyards", {{"RaceID", a}, {"ShipyardName", "Yards"}, {"ComplexFleetID", fleet.id}});
        return static_cast<int32_t>(insert("ShipyardTask", {{"RaceID", a}, {"ShipyardID", yard}, {"TaskTypeID", 1},
                                                           {"TotalSpaces", 10}, {"BuildRate", 1}, {"UnitName", "Old"}}));
    }

    static constexpr int kGov = 90;
    long long g = 0, a = 0, b = 0, cls = 0;
    BuiltSystem sys;
    BuiltFleet fleet;
    int made = 0;
};

// Every row both databases hold, table by table, and the rows written so far (counted by the
// connection for every insert, update and delete, rolled back or not).
struct FileState {
    std::map<std::string, std::string> tables;
    long long rowsWritten = 0;
    bool operator==(const FileState&) const = default;
};
FileState fileState() {
    FileState s;
    for (Database* db : {ctx().game.get(), ctx().report.get()}) {
        s.rowsWritten += db->counters().rowsChanged;
        for (const std::string& table : db->tableNames()) {
            std::string row = "''";
            for (const ColumnInfo& c : db->tableInfo(table).columns) row += " || '|' || quote(\"" + c.name + "\")";
            const Variant dump =
                db->scalar("SELECT count(*) || ':' || coalesce(group_concat(" + row + ", char(10)), '') FROM \"" + table + "\"");
            s.tables[db->path() + ":" + table] = dump.toText();
        }
    }
    return s;
}
std::string changedTables(const FileState& x, const FileState& y) {
    std::string out;
    for (const auto& [table, rows] : y.tables)
        if (!x.tables.count(table) || x.tables.at(table) != rows) out += " " + table;
    if (x.rowsWritten != y.rowsWritten) out += " (" + std::to_string(y.rowsWritten - x.rowsWritten) + " rows written)";
    return out;
}

using Act = std::function<void(const RaceAccess&)>;
struct Row {
    bool player;                      // the race's own player may do it
    std::function<Act(Rights&)> make;  // makes what the action needs and gives the action
};

TEST_F(Rights, EveryActionTakingAnAccessRefusesOthersAndLetsThoseItShould) {
    using namespace std::string_literals;
    // Each row makes what its action needs and gives the action, run for race Alpha.
    std::map<std::string, Row> table = {
        // The race's design philosophy (a refusal is shown in place of it).
        {"autodesign::choosePhilosophyRace", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 if (!autodesign::choosePhilosophyRace(x, RaceId(t.A())).granted)
                     throw VtError::condition(err::AccessRefused, kProgramSource, autodesign::kPhilRefused);
             };
         }}},
        // Administrative commands and sectors: the race's own.
        {"command::knownSystems", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::knownSystems(x, RaceId(t.A())); }; }}},
        {"command::adminCommands", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::adminCommands(x, RaceId(t.A())); }; }}},
        {"command::showAdminCommand", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             return [&t, c](const RaceAccess& x) { command::showAdminCommand(x, RaceId(t.A()), AdminCommandId(c)); };
         }}},
        {"command::sectorsOf", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::sectorsOf(x, RaceId(t.A())); }; }}},
        {"command::sectorView", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             return [c](const RaceAccess& x) { command::sectorView(x, AdminCommandId(c)); };
         }}},
        {"command::sectorSystems", {true, [](Rights& t) -> Act {
             const int32_t c = t.command();
             return [&t, c](const RaceAccess& x) { command::sectorSystems(x, RaceId(t.A()), AdminCommandId(c)); };
         }}},
        {"command::unassignedSystems", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::unassignedSystems(x, RaceId(t.A())); }; }}},
        // Damage.
        {"damage::damagedShips", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { damage::damagedShips(x, RaceId(t.A())); }; }}},
        // Industry bought with the race's money: the race's own.
        {"economy::maxoutCost", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::maxoutCost(x, RaceId(t.A()), {}); }; }}},
        {"economy::percentageCost", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::percentageCost(x, RaceId(t.A()), 10); }; }}},
        // The population grid, its update and the race's own sort: the race's own.
        {"economy::populationGrid", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::populationGrid(x, RaceId(t.A()), true, false); }; }}},
        {"economy::populationRowUpdate", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { economy::populationRowUpdate(x, RaceId(t.A()), "P", t.planet()); };
         }}},
        {"economy::savedSort", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::savedSort(x, RaceId(t.A())); }; }}},
        // Research.
        {"research::orderQuestion", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { research::orderQuestion(x, RaceId(t.A()), TechSystemId(9002)); };
         }}},
        {"research::stopQuestionFor", {true, [](Rights& t) -> Act {
             const int32_t r = t.research();
             return [&t, r](const RaceAccess& x) { research::stopQuestionFor(x, RaceId(t.A()), RaceTechId(r)); };
         }}},
        // Turn results: every race's private results, the referee's alone.
        {"results::resultsHtml", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { results::resultsHtml(x, t.gameId(), RaceId(t.A()), 3); };
         }}},
        {"results::openGameTurns", {false, [](Rights&) -> Act { return [](const RaceAccess& x) { results::openGameTurns(x); }; }}},
        {"results::readOpenGameSheets", {false, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { results::readOpenGameSheets(x, {3, std::nullopt}, {RaceId(t.A())}); };
         }}},
        {"results::writeForOpenGame", {false, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { results::writeForOpenGame(x, {3, std::nullopt}, {RaceId(t.A())}); };
         }}},
        {"research::researchGrid", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { research::researchGrid(x, RaceId(t.A()), false); }; }}},
        {"research::olderResearchGrid", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { research::olderResearchGrid(x, RaceId(t.A())); }; }}},
        {"research::newTechList", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { research::newTechList(x, RaceId(t.A()), 2, GovTypeId(kGov), false, research::ListKind::Research); };
         }}},
        // Shipyard tasks.
        {"shipyards::loadTaskEdit", {true, [](Rights& t) -> Act {
             const int32_t k = t.task();
             return [&t, k](const RaceAccess& x) {
                 if (!shipyards::loadTaskEdit(x, TaskId(k)).found)
                     throw VtError::condition(err::AccessRefused, kProgramSource, "You are not authorised: the task did not show");
             };
         }}},
        // The analysis of the race's yards.
        {"shipyards::analysisLines", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { shipyards::analysisLines(x, RaceId(t.A()), false); }; }}},
        // Fleet movement.
        {"fleets::loadFleetMove", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::loadFleetMove(x, FleetId(t.fleet.id), RaceId(t.a)); }; }}},
        // The race's own figures.
        {"messages::sectorFigures", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { analysis::sectorFigures(x, RaceId(t.A()), false); }; }}},
        {"messages::fleetStats", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleetstats::fleetStats(x, RaceId(t.A()), {}); }; }}},
        // The race's events (a refusal is shown in place of them).
        {"messages::raceEvents", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 if (!history::raceEvents(x, RaceId(t.A())).granted)
                     throw VtError::condition(err::AccessRefused, kProgramSource, history::kEventsRefused);
             };
         }}},
        // The race's mail: its list and a message it received.
        {"messages::listMessages", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { mail::listMessages(x, RaceId(t.A()), mail::Box::Inbox, {}, 3); };
         }}},
        // The race's items system by system.
        {"tactical::itemKinds", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::itemKinds(x, RaceId(t.A())); }; }}},
        {"tactical::itemReport", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::itemReport(x, RaceId(t.A()), {TechSystemId(9001)}); }; }}},
        // The systems the race's tactical map offers.
        {"tactical::viewRaceSystems", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::viewRaceSystems(x, RaceId(t.A())); }; }}},
        // The battle window's commands on the race's ships and fleets.
        {"combat::requireShips", {true, [](Rights& t) -> Act { const int32_t s = t.ship(); return [s](const RaceAccess& x) { combat::requireShips(x, {ShipId(s)}); }; }}},
        {"combat::battleFleetList", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { combat::battleFleetList(x, RaceId(t.A())); }; }}},
        {"combat::fleetRows", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { combat::fleetRows(x, FleetId(t.F()), {}); }; }}},
        {"combat::setupFire", {true, [](Rights& t) -> Act {
             combat::FireInput in;
             in.firers = {ShipId(t.ship())};
             in.targets = {ShipId(t.ship())};
             in.rangeText = "1";
             return [in](const RaceAccess& x) {
                 const combat::FirePreface p = combat::prepareFire(x, in);
                 if (p.refusal) dialogs().message(*p.refusal);
                 else combat::setupFire(x, in);
             };
         }}},
        // The race's system items.
        {"tactical::siSystems", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siSystems(x, RaceId(t.A())); }; }}},
        {"tactical::siItemTypes", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siItemTypes(x, RaceId(t.A())); }; }}},
        {"tactical::siTotals", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siTotals(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"tactical::siUnassigned", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siUnassigned(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"tactical::siItemGroups", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::siItemGroups(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"tactical::siGroupContents", {true, [](Rights& t) -> Act { const int32_t g = t.itemGroup(); return [g](const RaceAccess& x) { tactical::siGroupContents(x, ItemGroupId(g)); }; }}},
        // The fleets a referee may give away.
        {"classes::raceFleets", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { transfer::raceFleets(x, RaceId(t.A())); }; }}},
        // The race window's own actions.
        {"races::MakeDefaultRace", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { MakeDefaultRace(x, RaceId(t.A()), "Alpha"); }; }}},
        {"races::relationLines", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { relations::relationLines(x, RaceId(t.A())); }; }}},
        // The race's systems and colony sites.
        {"universe::CalculateSystemStats", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { CalculateSystemStats(x, RaceId(t.A())); }; }}},
        {"economy::availableColonies", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::availableColonies(x, RaceId(t.A()), false); }; }}},
        // The race's classes; the settings saved carry the access.
        {"classes::classEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { classes::classEntries(x, RaceId(t.A()), {}); }; }}},
        {"classes::showClass", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { classes::showClass(x, RaceId(t.A()), ShipClassId(t.cls), 0, 0); };
         }}},
        // Officers, ranks and datagroups.
        {"command::rankLadder", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::rankLadder(x, RaceId(t.A())); }; }}},
        {"command::officerRecord", {true, [](Rights& t) -> Act {
             const int32_t rank = static_cast<int32_t>(t.add("Ranks", {{"RaceID", t.a}, {"RankName", "Captain"}, {"Priority", 1}}));
             const int32_t officer = static_cast<int32_t>(t.add("Commander", {{"RaceID", t.a}, {"Name", "Rhee"}, {"RankID", rank}, {"Seniority", 1}}));
             return [officer](const RaceAccess& x) { command::officerRecord(x, CommanderId(officer)); };
         }}},
        {"command::fleetOrderOfBattle", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { command::fleetOrderOfBattle(x, RaceId(t.A()), 100, true); };
         }}},
        {"fleets::movableFleetEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::movableFleetEntries(x, RaceId(t.A())); }; }}},
        {"messages::chartData", {false, [](Rights&) -> Act {
             return [](const RaceAccess& x) { charts::chartData(x, charts::Info::Production, false, 3); };
         }}},
        {"command::datagroupFleets", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::datagroupFleets(x, RaceId(t.A())); }; }}},

        // Officers and ranks, read and changed.
        {"command::officersOfRank", {true, [](Rights& t) -> Act { const int32_t r = t.rank(); t.officer(r); return [r](const RaceAccess& x) { command::officersOfRank(x, RankId(r)); }; }}},
        {"command::raceFleets", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::raceFleets(x, RaceId(t.A())); }; }}},
        {"command::raceCommandEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::raceCommandEntries(x, RaceId(t.A())); }; }}},
        {"command::voicesOn", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::voicesOn(x, RaceId(t.A())); }; }}},
        {"command::rankStructure", {true, [](Rights& t) -> Act { t.rank(); return [&t](const RaceAccess& x) { command::rankStructure(x, RaceId(t.A())); }; }}},
        {"command::rankPriority", {true, [](Rights& t) -> Act { const int32_t r = t.rank(); return [r](const RaceAccess& x) { command::rankPriority(x, RankId(r)); }; }}},
        {"command::datagroupChoices", {true, [](Rights& t) -> Act { t.datagroup(); return [&t](const RaceAccess& x) { command::datagroupChoices(x, FleetId(t.F())); }; }}},
        {"command::flagshipChoices", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::flagshipChoices(x, FleetId(t.F()), DatagroupId()); }; }}},
        {"command::fleetDatagroups", {true, [](Rights& t) -> Act { t.datagroup(); return [&t](const RaceAccess& x) { command::fleetDatagroups(x, FleetId(t.F())); }; }}},
        {"command::datagroupShortName", {true, [](Rights& t) -> Act { const int32_t g = t.datagroup(); return [g](const RaceAccess& x) { command::datagroupShortName(x, DatagroupId(g)); }; }}},
        {"command::unassignedShips", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::unassignedShips(x, FleetId(t.F()), true); }; }}},
        {"command::datagroupShips", {true, [](Rights& t) -> Act { const int32_t g = t.datagroup(); return [g](const RaceAccess& x) { command::datagroupShips(x, DatagroupId(g), true); }; }}},
        {"command::datagroupCommander", {true, [](Rights& t) -> Act { const int32_t g = t.datagroup(); return [g](const RaceAccess& x) { command::datagroupCommander(x, DatagroupId(g)); }; }}},
        {"command::availableCommanders", {true, [](Rights& t) -> Act { t.officer(t.rank()); return [&t](const RaceAccess& x) { command::availableCommanders(x, RaceId(t.A())); }; }}},
        {"command::loadOobSettings", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::loadOobSettings(x, RaceId(t.A())); }; }}},
        {"command::commandStructure", {true, [](Rights& t) -> Act { t.command(); return [&t](const RaceAccess& x) { command::commandStructure(x, RaceId(t.A()), true); }; }}},
        {"command::classDeployments", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::classDeployments(x, RaceId(t.A())); }; }}},
        {"command::systemDistanceTree", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::systemDistanceTree(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"command::distanceStarts", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::distanceStarts(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        // The fleet window's read before recording a battle: the race's own.
        {"fleets::battleQuestions", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { fleets::battleQuestions(x, RaceId(t.A()), FleetId(t.F()), "Rigel"); };
         }}},
        {"fleets::unassignedCommanders", {true, [](Rights& t) -> Act { t.officer(t.rank()); return [&t](const RaceAccess& x) { fleets::unassignedCommanders(x, RaceId(t.A())); }; }}},
        {"fleets::adjacentSystems", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::adjacentSystems(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        // The automated design window's race.
        {"autodesign::loadAutoDesign", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { autodesign::loadAutoDesign(x, RaceId(t.A())); }; }}},
        // Tech given from nothing: the referee's (no password is typed here, so a player is refused).
        {"classes::obClassEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { classes::obClassEntries(x, RaceId(t.A())); }; }}},
        {"classes::obFleetEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { classes::obFleetEntries(x, RaceId(t.A())); }; }}},
        {"classes::classNameOffers", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { classes::classNameOffers(x, RaceId(t.A())); }; }}},
        // The race's economic level research.
        {"research::elFrame", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { research::elFrame(x, RaceId(t.A()), false); }; }}},
        {"research::elFigures", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { research::elFigures(x, RaceId(t.A()), ELResearchTypeId(1)); }; }}},
        {"research::chooseElType", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { research::chooseElType(x, RaceId(t.A()), ELResearchTypeId(1)); }; }}},
        {"research::newLevelQuestion", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { research::newLevelQuestion(x, RaceId(t.A())); };
         }}},
        // The unit window's first stage of a battle.
        {"ships::startShipBattle", {true, [](Rights& t) -> Act {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) { std::string refusal; ships::startShipBattle(t.unit(x, s), refusal); };
         }}},
        // The race's notes on a turn of its history.
        {"messages::readTurnNote", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { history::readTurnNote(x, RaceId(t.A()), 3); }; }}},
        // The distances from a system of the race's.
        {"command::distanceNeighbours", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 command::DistanceNode from;
                 from.systemID = t.S();
                 command::distanceNeighbours(x, RaceId(t.A()), from);
             };
         }}},
        // The race's own map as its windows read it.
        {"maps::findSystem", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { systemmap::findSystem(x, RaceId(t.A()), "Sol"); }; }}},
        {"maps::findSystemID", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { systemmap::findSystemID(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"maps::fleetSystemName", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { systemmap::fleetSystemName(x, RaceId(t.A()), "First"); }; }}},
        {"maps::fleetsAt", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { systemmap::fleetsAt(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"maps::systemNotes", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { systemmap::systemNotes(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"maps::readRaceMapDisplay", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { readRaceMapDisplay(x, RaceId(t.A())); }; }}},
        {"maps::readMapRace", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { readMapRace(x, RaceId(t.A())); }; }}},
        {"maps::systemNoteText", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { systemNoteText(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        {"maps::raceSectorEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { raceSectorEntries(x, RaceId(t.A())); }; }}},
        {"maps::raceFleetsIn", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { raceFleetsIn(x, RaceId(t.A()), SystemId(t.S())); }; }}},
        // The fleet window's lists of the race and the view and filter it keeps: the race's own.
        {"fleets::fleetEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::fleetEntries(x, RaceId(t.A())); }; }}},
        {"fleets::systemEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::systemEntries(x, t.gameId(), RaceId(t.A())); }; }}},
        {"fleets::adminCommandEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::adminCommandEntries(x, RaceId(t.A())); }; }}},
        {"fleets::readImportanceFilter", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::readImportanceFilter(x, RaceId(t.A())); }; }}},
        {"fleets::listShips", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::listShips(x, RaceId(t.A()), FleetId(t.F()), 0, {}); }; }}},
        {"fleets::systemSupplyBox", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleets::systemSupplyBox(x, RaceId(t.A()), SystemId(t.S()), 10, true); }; }}},
        {"fleets::fleetViewOption", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { fleetViewOption(x, RaceId(t.A())); }; }}},
        // The race's known tech systems: listed and removed by the race's own player too.
        {"research::techSystemList", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { research::techSystemList(x, RaceId(t.A()), true, {}); };
         }}},
        // The unit window's lists and choices of the race.
        {"ships::shipEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { ships::shipEntries(x, RaceId(t.a), false); }; }}},
        {"ships::classEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { ships::classEntries(x, RaceId(t.a)); }; }}},
        {"ships::fleetEntries", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { ships::fleetEntries(x, RaceId(t.a)); }; }}},
        {"ships::readClassChoice", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { ships::readClassChoice(x, ShipClassId(t.cls), RaceId(t.a)); }; }}},
        {"ships::readFleetChoice", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { ships::readFleetChoice(x, FleetId(t.F()), RaceId(t.a)); }; }}},
        {"ships::readShipView", {true, [](Rights& t) -> Act {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) { ships::readShipView(x, ShipId(s), RaceId(t.a)); };
         }}},
        {"messages::readFilter", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { mail::readFilter(x, RaceId(t.A()), false); }; }}},
        // The checks the actions share: a race and the owner of a row.
        {"command::requireRace", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::requireRace(x, RaceId(t.A())); }; }}},
        {"command::requireOwner", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { command::requireOwner(x, command::Owned::Fleet, t.F()); }; }}},
        // Officers: the auto-assigned datagroups and the commander report of the race.
        // Reports run their own actions, as from a window's button; no preview.
        {"command::printCommanderReport", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 t.d().answers.push_back(Answer::No);
                 reports::ReportRun run = command::printCommanderReport(x, RaceId(t.A()));
                 outsideAction([&] { reports::runReport(std::move(run)); });
             };
         }}},
        {"research::printKnownTech", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 t.d().answers.push_back(Answer::No);
                 reports::ReportRun run = research::printKnownTech(x, RaceId(t.A()), true);
                 outsideAction([&] { reports::runReport(std::move(run)); });
             };
         }}},
        // The shipyards' history of the race.
        {"shipyards::conHistoryLines", {true, [](Rights& t) -> Act {
             t.add("ConHistory", {{"RaceID", t.a}, {"Turn", 2}, {"Description", "Kestrel"}, {"Cost", 40.0}});
             return [&t](const RaceAccess& x) { shipyards::conHistoryLines(x, RaceId(t.A())); };
         }}},
        // The race's design philosophy boxes.
        // Ordnance moved between the race's ships, and the race's shown expendables.
        {"ordnance::filteredShips", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { ordnance::filteredShips(x, RaceId(t.A()), {}); }; }}},
        {"ordnance::shipsInSystem", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { ordnance::shipsInSystem(x, RaceId(t.A()), SystemId(t.S()), 0, {}); };
         }}},
        {"ordnance::readShipCard", {true, [](Rights& t) -> Act {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) { ordnance::readShipCard(x, RaceId(t.A()), ShipId(s)); };
         }}},
        {"ordnance::smallCraftAboard", {true, [](Rights& t) -> Act {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { ordnance::smallCraftAboard(x, ShipId(s)); };
         }}},
        {"ordnance::cargoAboard", {true, [](Rights& t) -> Act {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { ordnance::cargoAboard(x, ShipId(s)); };
         }}},
        // The surveying window's figures, read and saved while the game lets players survey.
        {"universe::ReadSystemSurvey", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) {
                 SystemSurveyRecord rec;
                 ReadSystemSurvey(x, RaceId(t.A()), SystemId(t.S()), rec);
             };
         }}},
        // Readers of the race's map, economies and known tech, and its item totals.
        {"maps::mapCaption", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { mapCaption(x, RaceId(t.A()), 3, std::nullopt); }; }}},
        {"maps::displaySystems", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { systemmap::displaySystems(x, RaceId(t.A()), 15, {}, 1, [](const std::string&, double) { return 10.0; }); };
         }}},
        {"maps::warpLines", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { systemmap::warpLines(x, RaceId(t.A()), {}, false, {}, 1, false); }; }}},
        {"economy::readFactoryShips", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::readFactoryShips(x, RaceId(t.A())); }; }}},
        {"economy::readMachineGrowth", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { economy::readMachineGrowth(x, RaceId(t.A())); }; }}},
        {"research::fillTechReport", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { research::fillTechReport(x, RaceId(t.A())); }; }}},
        // The fleet window's map groups of the race's fleet.
        {"tactical::fleetMapGroups", {true, [](Rights& t) -> Act { return [&t](const RaceAccess& x) { tactical::fleetMapGroups(x, FleetId(t.F())); }; }}},
        {"tactical::primaryGroupShips", {true, [](Rights& t) -> Act {
             return [&t](const RaceAccess& x) { tactical::primaryGroupShips(x, FleetId(t.F()), false); };
         }}},
        {"tactical::groupShips", {true, [](Rights& t) -> Act {
             const int32_t g = t.mapGroup(false);
             return [&t, g](const RaceAccess& x) { tactical::groupShips(x, FleetId(t.F()), MapGroupId(g), true); };
         }}},
        {"tactical::mapGroupStatus", {true, [](Rights& t) -> Act {
             const int32_t g = t.mapGroup(false);
             return [&t, g](const RaceAccess& x) { tactical::mapGroupStatus(x, MapGroupId(g), RaceId(t.A()), SystemId(t.S())); };
         }}},
        {"tactical::groupStatus", {true, [](Rights& t) -> Act {
             const int32_t g = t.itemGroup();
             return [&t, g](const RaceAccess& x) { tactical::groupStatus(x, ItemGroupId(g), RaceId(t.A())); };
         }}},
        // The kept months of the game: listed, checked and restored by the referee alone. The copy
        // is of the game as it stands, so the restore changes no row the rows after this one need.
        {"games::keptMonthsOfOpenGame", {false, [](Rights& t) -> Act {
             months::keep(t.data(), months::gameOf(t.data(), t.gameId(), ctx().settings.databasePassword), 3, false);
             return [&t](const RaceAccess& x) { keptMonthsOfOpenGame(x, t.gameId()); };
         }}},
        {"games::checkKeptMonth", {false, [](Rights& t) -> Act {
             const auto copy = months::keep(t.data(), months::gameOf(t.data(), t.gameId(), ctx().settings.databasePassword), 3, false);
             return [copy](const RaceAccess& x) { checkKeptMonth(x, copy); };
         }}},
        {"games::restoreKeptMonth", {false, [](Rights& t) -> Act {
             const auto copy = months::keep(t.data(), months::gameOf(t.data(), t.gameId(), ctx().settings.databasePassword), 3, false);
             return [copy](const RaceAccess& x) { outsideAction([&] { restoreKeptMonth(x, copy); }); };
         }}},
    };

    // The freight window's procedures (its lists, costing, drafts and the form after a command)
    // that reach the race's rows from a form whose race (Alpha) and systems are chosen, under the
    // access; the others return on the form's state first.
    const std::vector<std::pair<std::string, std::function<void(freight::FreightForm&)>>> freightCommands = {
        {"setColonisation", [](freight::FreightForm& f) { freight::setColonisation(f, false); }},
        {"setPlanetsOnly", [](freight::FreightForm& f) { freight::setPlanetsOnly(f, false); }},
        {"populateStartSystem", [](freight::FreightForm& f) { freight::populateStartSystem(f); }},
        {"chooseSystem", [](freight::FreightForm& f) { freight::chooseSystem(f, 0); }},
        {"populateSystems", [](freight::FreightForm& f) { freight::populateSystems(f); }},
        {"chooseSIStart", [](freight::FreightForm& f) { freight::chooseSIStart(f, 0); }},
        {"chooseSIDest", [](freight::FreightForm& f) { freight::chooseSIDest(f, 0); }},
        {"populateDestFleet", [](freight::FreightForm& f) { freight::populateDestFleet(f); }},
        {"displayCFNDetails", [](freight::FreightForm& f) { freight::displayCFNDetails(f); }},
        {"populateCFNGrid", [](freight::FreightForm& f) { freight::populateCFNGrid(f); }},
        {"showPool", [](freight::FreightForm& f) { freight::showPool(f, true); }},
        {"populateGovtPool", [](freight::FreightForm& f) { freight::populateGovtPool(f); }},
        {"populateFleetList", [](freight::FreightForm& f) { freight::populateFleetList(f); }},
        {"chooseCargoTab", [](freight::FreightForm& f) { freight::chooseCargoTab(f, 0); }},
        {"setAvoidHostile", [](freight::FreightForm& f) { freight::setAvoidHostile(f, true); }},
        {"setNormalCost", [](freight::FreightForm& f) { freight::setNormalCost(f, true); }},
        {"choosePlanet", [](freight::FreightForm& f) { freight::choosePlanet(f, 0); }},
        {"chooseMoon", [](freight::FreightForm& f) { freight::chooseMoon(f, 0); }},
        {"setPTUMoved", [](freight::FreightForm& f) { freight::setPTUMoved(f, "0"); }},
        {"chooseDestSystem", [](freight::FreightForm& f) { freight::chooseDestSystem(f, 0); }},
        {"chooseDestPlanet", [](freight::FreightForm& f) { freight::chooseDestPlanet(f, 0); }},
        {"chooseDestMoon", [](freight::FreightForm& f) { freight::chooseDestMoon(f, 0); }},
        {"chooseSystemItem", [](freight::FreightForm& f) { freight::chooseSystemItem(f, 0); }},
        {"setNumSI", [](freight::FreightForm& f) { freight::setNumSI(f, "0"); }},
        {"choosePrefab", [](freight::FreightForm& f) { freight::choosePrefab(f, 0); }},
        {"setCash", [](freight::FreightForm& f) { freight::setCash(f, "0"); }},
        {"populateSC", [](freight::FreightForm& f) { freight::populateSC(f); }},
        {"populatePrefab", [](freight::FreightForm& f) { freight::populatePrefab(f); }},
        {"requireChosenRace", [](freight::FreightForm& f) { freight::requireChosenRace(f); }},
        {"CalculateCFNCashCost", [](freight::FreightForm& f) { freight::CalculateCFNCashCost(f); }},
        {"CalculateCFNPUCost", [](freight::FreightForm& f) { freight::CalculateCFNPUCost(f); }},
        {"CalculateCFNSICost", [](freight::FreightForm& f) { freight::CalculateCFNSICost(f); }},
        {"CalculateCFNColCost", [](freight::FreightForm& f) { freight::CalculateCFNColCost(f); }},
        {"GetInSysCapacityUsed", [](freight::FreightForm& f) { freight::GetInSysCapacityUsed(f, f.nCFNRaceID, SystemId(f.system.id())); }},
        {"loadRace", [](freight::FreightForm& f) { freight::loadRace(f, f.nCFNRaceID, f.access); }},
        {"stmpChosen", [](freight::FreightForm& f) { freight::stmpChosen(f, 0); }},
        // Without the task duration chosen a player's new task stops at that box.
        {"readTask", [](freight::FreightForm& f) { freight::readTask(f); }},
        {"addTaskDirect", [](freight::FreightForm& f) { freight::addTaskDirect(f); }},
        {"taskAdded", [](freight::FreightForm& f) { freight::taskAdded(f, freight::TaskDraft{}); }},
        {"taskDeleted", [](freight::FreightForm& f) { freight::taskDeleted(f, row::CFNTasks{}); }},
        {"readFreighters", [](freight::FreightForm& f) { freight::readFreighters(f); }},
        {"freightersRemoved", [](freight::FreightForm& f) { freight::freightersRemoved(f); }},
    };
    for (const auto& [name, command] : freightCommands)
        table["freight::" + name] = {true, [command](Rights& t) -> Act {
            return [&t, command](const RaceAccess& x) {
                freight::FreightForm f;
                f.race.add("Alpha", t.A());
                f.race.index = 0;
                f.nCFNRaceID = RaceId(t.A());
                f.access = x;
                f.system.add("Sol", t.S());
                f.system.index = 0;
                f.destSystem = f.siStart = f.siDest = f.system;
                t.d().answers.push_back(Answer::No);
                command(f);
            };
        }};

    // Every action the code holds checks its access or hands it on; a new one is covered here
    // without a row. The rows below try the actions as three users.
    const std::vector<Action> actions = actionsTakingAnAccess();
    std::set<std::string> listed;
    int throughStructs = 0;
    for (const Action& a : actions) {
        listed.insert(a.name);
        if (!a.member.empty()) ++throughStructs;
        EXPECT_TRUE(a.checks) << a.name << " (" << a.file << ":" << a.line << ") takes an access in '" << a.carrier
                              << "' but neither checks it nor hands it on";
    }
    for (const auto& [name, row] : table) EXPECT_TRUE(listed.count(name)) << name << " has a row but takes no access";
    // The scan still finds the actions: with the commands (walked below) they are the program's
    // writers, and an action made a command leaves this list for that one.
    EXPECT_GE(listed.size() + commandList().size(), 150u);
    EXPECT_GE(throughStructs, 4);

    enum class Who { Other, Own, SpaceMaster };
    struct Outcome {
        bool refused = false;  // a rights refusal was shown
        bool failed = false;   // the action raised an error (a refusal or anything else)
        bool wrote = false;
        std::string shown;  // what the boxes said, for a failure's message
    };
    // A refused action may store nothing by any path, and may not write first and be rolled back
    // by its refusal either: a write before the check is stored as soon as anything on the way
    // catches the refusal.
    // `refusal`: the user may not do it, so the whole file is compared around the call.
    auto attempt = [&](const Row& row, Who who, bool refusal) {
        const Act act = row.make(*this);
        const RaceAccess access = who == Who::Other ? playerOf(b) : who == Who::Own ? playerOf(a) : spaceMaster();
        // What the set-up wrote is announced now, so the serial moves only for the action.
        announceChanges([](const VtError&) {});
        const uint64_t before = announcementSerial();
        const FileState stateBefore = refusal ? fileState() : FileState{};
        dlg.clear();
        dlg.answers.clear();
        dlg.inputs.clear();
        const bool ok = runAction("rights", [&] { act(access); });
        Outcome out;
        for (const Shown& s : dlg.shown) {
            out.refused = out.refused || rightsRefusal(s.text);
            out.shown += " [" + s.text + "]";
        }
        out.failed = !ok;
        const FileState stateAfter = refusal ? fileState() : FileState{};
        out.wrote = announcementSerial() != before || stateAfter != stateBefore;
        if (out.wrote) out.shown += " changed:" + changedTables(stateBefore, stateAfter);
        return out;
    };

    int covered = 0;
    for (const auto& [name, row] : table) {
        ++covered;
        {
            const Outcome o = attempt(row, Who::Other, true);
            EXPECT_TRUE(o.refused) << name << " as another race's player:" << o.shown;
            EXPECT_FALSE(o.wrote) << name << " as another race's player:" << o.shown;
        }
        {
            const Outcome o = attempt(row, Who::Own, !row.player);
            if (row.player) {
                EXPECT_FALSE(o.refused || o.failed) << name << " as the race's own player:" << o.shown;
            } else {
                EXPECT_TRUE(o.refused) << name << " as the race's own player:" << o.shown;
                EXPECT_FALSE(o.wrote) << name << " as the race's own player:" << o.shown;
            }
        }
        {
            const Outcome o = attempt(row, Who::SpaceMaster, false);
            EXPECT_FALSE(o.refused || o.failed) << name << " as the Space Master:" << o.shown;
        }
    }
    EXPECT_EQ(covered, static_cast<int>(table.size()));
}


// ---- The commands, walked from their one list ---------------------------------------------------
//
// Every listed command runs from its sample, which makes rows of race Alpha's and builds the
// command as a window would for Alpha: as Alpha's player, as Beta's player and as the Space Master
// (refused where the list's right says so, with nothing written). Besides, each is handed rows it
// may not act on, and must be refused with the file unchanged (every table's rows, and no row
// written even in a rolled-back transaction):
//  - forged: Beta's player with every race id the command carries set to Beta, as if his window
//    had filled them. A command's race is read from the rows it names, so while it still names a
//    row of Alpha's (a fleet, a ship, a class, a message ...) it is refused. One that then names
//    only Beta and shared rows (systems, rules) is Beta's own action on his own race, and is not
//    judged here: where a race id is an argument (a new fleet for a race), the race is checked
//    against the access like any row.
//  - missing: the Space Master with one named race or row of a race at a time replaced by an id
//    that names nothing: refused (a delete of nothing is not "done").
//  - foreign: Alpha's player with one named row at a time replaced by a copy that race Beta owns
//    (in a list of rows, the copy joins the list) (a player's commands only): refused. A command acts for the race of its rows, and every
//    other row it names is that race's too or shared, also where a race id is an argument.
// The ids are reached through the command's fields (a command is an aggregate), so a new command
// or field is covered without a change here, and an id type the test cannot place as a race's
// row or a shared one fails it.

// An aggregate is initialised by as many values as it has fields, and a structured binding of
// that many names reaches them.
struct AnyValue {
    template <class T>
    operator T() const;
};
template <class T, std::size_t... I>
constexpr bool initialisedBy(std::index_sequence<I...>) {
    return requires { T{(void(I), AnyValue{})...}; };
}
constexpr std::size_t kMostFields = 64;
template <class T, std::size_t N = 0>
constexpr std::size_t fieldCount() {
    if constexpr (N < kMostFields && initialisedBy<T>(std::make_index_sequence<N + 1>{})) return fieldCount<T, N + 1>();
    else return N;
}
template <class T, class F>
void forEachField(T& v, F&& fn) {
    constexpr std::size_t n = fieldCount<T>();
    static_assert(n < kMostFields, "a command of more fields than the rights test reaches");
    if constexpr (n == 0) {
    } else if constexpr (n == 1) {
        auto& [f0] = v;
        fn(f0);
    } else if constexpr (n == 2) {
        auto& [f0, f1] = v;
        fn(f0); fn(f1);
    } else if constexpr (n == 3) {
        auto& [f0, f1, f2] = v;
        fn(f0); fn(f1); fn(f2);
    } else if constexpr (n == 4) {
        auto& [f0, f1, f2, f3] = v;
        fn(f0); fn(f1); fn(f2); fn(f3);
    } else if constexpr (n == 5) {
        auto& [f0, f1, f2, f3, f4] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4);
    } else if constexpr (n == 6) {
        auto& [f0, f1, f2, f3, f4, f5] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5);
    } else if constexpr (n == 7) {
        auto& [f0, f1, f2, f3, f4, f5, f6] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6);
    } else if constexpr (n == 8) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7);
    } else if constexpr (n == 9) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8);
    } else if constexpr (n == 10) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9);
    } else if constexpr (n == 11) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10);
    } else if constexpr (n == 12) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11);
    } else if constexpr (n == 13) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
    } else if constexpr (n == 14) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13);
    } else if constexpr (n == 15) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14);
    } else if constexpr (n == 16) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15);
    } else if constexpr (n == 17) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16);
    } else if constexpr (n == 18) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17);
    } else if constexpr (n == 19) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18);
    } else if constexpr (n == 20) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19);
    } else if constexpr (n == 21) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20);
    } else if constexpr (n == 22) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21);
    } else if constexpr (n == 23) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22]
              = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22);
    } else if constexpr (n == 24) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23);
    } else if constexpr (n == 25) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
    } else if constexpr (n == 26) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25);
    } else if constexpr (n == 27) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26);
    } else if constexpr (n == 28) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27);
    } else if constexpr (n == 29) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28);
    } else if constexpr (n == 30) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29);
    } else if constexpr (n == 31) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30);
    } else if constexpr (n == 32) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31);
    } else if constexpr (n == 33) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32);
    } else if constexpr (n == 34) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33);
    } else if constexpr (n == 35) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34);
    } else if constexpr (n == 36) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35);
    } else if constexpr (n == 37) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
    } else if constexpr (n == 38) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37);
    } else if constexpr (n == 39) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38);
    } else if constexpr (n == 40) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39);
    } else if constexpr (n == 41) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40);
    } else if constexpr (n == 42) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41);
    } else if constexpr (n == 43) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42);
    } else if constexpr (n == 44) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43] =
              v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43);
    } else if constexpr (n == 45) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44);
    } else if constexpr (n == 46) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45);
    } else if constexpr (n == 47) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46);
    } else if constexpr (n == 48) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47);
    } else if constexpr (n == 49) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
    } else if constexpr (n == 50) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49);
    } else if constexpr (n == 51) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50);
    } else if constexpr (n == 52) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51);
    } else if constexpr (n == 53) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52);
    } else if constexpr (n == 54) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53);
    } else if constexpr (n == 55) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54);
    } else if constexpr (n == 56) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55);
    } else if constexpr (n == 57) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56);
    } else if constexpr (n == 58) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56); fn(f57);
    } else if constexpr (n == 59) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56); fn(f57); fn(f58);
    } else if constexpr (n == 60) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56); fn(f57); fn(f58); fn(f59);
    } else if constexpr (n == 61) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59, f60] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56); fn(f57); fn(f58); fn(f59); fn(f60);
    } else if constexpr (n == 62) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59, f60, f61] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56); fn(f57); fn(f58); fn(f59); fn(f60);
        fn(f61);
    } else if constexpr (n == 63) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59, f60, f61, f62] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56); fn(f57); fn(f58); fn(f59); fn(f60);
        fn(f61); fn(f62);
    } else if constexpr (n == 64) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22,
              f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43,
              f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59, f60, f61, f62, f63] = v;
        fn(f0); fn(f1); fn(f2); fn(f3); fn(f4); fn(f5); fn(f6); fn(f7); fn(f8); fn(f9); fn(f10); fn(f11); fn(f12);
        fn(f13); fn(f14); fn(f15); fn(f16); fn(f17); fn(f18); fn(f19); fn(f20); fn(f21); fn(f22); fn(f23); fn(f24);
        fn(f25); fn(f26); fn(f27); fn(f28); fn(f29); fn(f30); fn(f31); fn(f32); fn(f33); fn(f34); fn(f35); fn(f36);
        fn(f37); fn(f38); fn(f39); fn(f40); fn(f41); fn(f42); fn(f43); fn(f44); fn(f45); fn(f46); fn(f47); fn(f48);
        fn(f49); fn(f50); fn(f51); fn(f52); fn(f53); fn(f54); fn(f55); fn(f56); fn(f57); fn(f58); fn(f59); fn(f60);
        fn(f61); fn(f62); fn(f63);
    }
}

// How the next attempt alters its command before it runs, and what runAs saw.
enum class Alter { None, Forge, Missing, Foreign };
struct NamedId {
    std::string kind;
    int32_t id = 0;
    bool inList = false;
};
struct AttemptSetting {
    Alter alter = Alter::None;
    long long forgeTo = 0;                 // Forge: the race every race id names
    int target = -1;                       // Missing, Foreign: which of the ids that name rows
    long long foreignRace = 0;             // Foreign: the copy's owner
    std::function<void()> beforeRun{};     // after the alteration, just before the command runs
    bool ran = false;
    bool altered = false;
    bool inList = false;    // visiting the entries of a list of ids
    int32_t appended = 0;   // Foreign on a list: the copy joins the list
    bool first = false;     // ... before the rows it had (else after them)
    std::vector<NamedId> named{};          // the command's ids as it runs
    std::set<std::string> unplaced{};      // id kinds neither owned nor shared
};
AttemptSetting& attemptSetting() {
    static AttemptSetting s;
    return s;
}
template <class T>
struct IsIdType : std::false_type {};
template <class Tag>
struct IsIdType<Id<Tag>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Structs the field walker cannot count (an array inside, too many fields): their ids, named here.
template <class F>
void forEachId(PopulationFigures& v, F& fn) {
    fn(v.race[0]);
    fn(v.race[1]);
}
template <class F>
void forEachId(SurveyPoints&, F&) {}
// The galactic map's system: more fields than the walker counts.
template <class F>
void forEachId(System& v, F& fn) {
    fn(v.SystemID);
    fn(v.ControlRaceID);
    fn(v.SectorID);
    fn(v.SystemTypeID);
    fn(v.ForeignFleetRaceID);
    fn(v.OldControlID);
}

// Every typed id in `v`: its fields, what an optional holds, a list's entries, nested aggregates.
template <class T, class F>
void forEachId(T& v, F& fn) {
    if constexpr (IsIdType<T>::value) {
        fn(v);
    } else if constexpr (IsOptional<T>::value) {
        if (v) forEachId(*v, fn);
    } else if constexpr (IsVector<T>::value) {
        if constexpr (IsIdType<typename T::value_type>::value) {
            AttemptSetting& s = attemptSetting();
            const bool outer = s.inList;
            s.inList = true;
            for (auto& e : v) forEachId(e, fn);
            s.inList = outer;
            if (s.appended) {
                const typename T::value_type copy(std::exchange(s.appended, 0));
                if (s.first) v.insert(v.begin(), copy);
                else v.push_back(copy);
            }
        } else if constexpr (!std::is_same_v<typename T::value_type, bool>) {
            for (auto& e : v) forEachId(e, fn);
        }
    } else if constexpr (std::is_class_v<T> && std::is_aggregate_v<T>) {
        forEachField(v, [&](auto& m) { forEachId(m, fn); });
    }
}

// The kind of row an id type names: "Fleet" for FleetId.
template <class Tag>
const std::string& idKind(const Id<Tag>&) {
    static const std::string kind = [] {
        // vt::Id<vt::FleetIdTag>
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(Id<Tag>).name(), nullptr, nullptr, &status), std::free);
        std::string n = status == 0 && d ? d.get() : typeid(Id<Tag>).name();
        if (const auto open = n.find('<'); open != std::string::npos) n = n.substr(open + 1, n.rfind('>') - open - 1);
        if (const auto colons = n.rfind("::"); colons != std::string::npos) n = n.substr(colons + 2);
        if (n.size() > 5 && n.compare(n.size() - 5, 5, "IdTag") == 0) n.resize(n.size() - 5);
        return n;
    }();
    return kind;
}

// The rows a race owns, by the kind of their id: its own race column, or its parent row's.
struct OwnedKind {
    const char* kind;
    const char* table;
    const char* key;
    const char* parentColumn = nullptr;  // none: the table's RaceID is the owner
    const char* parentKind = nullptr;
};
const std::vector<OwnedKind>& ownedKinds() {
    static const std::vector<OwnedKind> kinds = {
        {"Fleet", "Fleet", "FleetID"},
        {"Ship", "Ship", "ShipID"},
        {"ShipClass", "ShipClass", "ShipClassID"},
        {"ShipDesign", "ShipDesign", "ShipDesignID"},
        {"Message", "Message", "MessageID"},
        {"Shipyard", "Shipyards", "ShipyardID"},
        {"Task", "ShipyardTask", "TaskID"},
        {"Rank", "Ranks", "RankID"},
        {"Commander", "Commander", "CommanderID"},
        {"AdminCommand", "AdminCommand", "AdminCommandID"},
        {"ItemGroup", "ItemGroup", "ItemGroupID"},
        {"RaceTech", "RaceTech", "RaceTechID"},
        {"GovtPool", "GovtPool", "GovtPoolID"},
        {"RaceClassName", "RaceClassName", "RaceClassNameID"},
        {"SystemItem", "SystemItem", "SystemItemID"},
        {"SystemSurvey", "SystemSurvey", "SystemSurveyID"},
        {"ConHistory", "ConHistory", "ConHistoryID"},
        {"Civilization", "Civilization", "CivilizationID"},
        {"CFNTask", "CFNTasks", "CFNTaskID"},
        {"DSBPos", "DSBPosition", "DSBPosID"},
        {"RaceWPSurvey", "RaceWPSurvey", "RaceWPSurvey"},
        {"Datagroup", "Datagroups", "DatagroupID", "FleetID", "Fleet"},
        {"MapGroup", "MapGroup", "MapGroupID", "FleetID", "Fleet"},
        {"ShipItem", "ShipItem", "ShipItemID", "ShipID", "Ship"},
        {"ShipWeapon", "ShipWeapon", "ShipWeaponID", "ShipID", "Ship"},
        {"ShipXO", "ShipXO", "ShipXOID", "ShipID", "Ship"},
        {"ShipSC", "ShipSC", "ShipSCID", "ShipID", "Ship"},
        {"ClassOrdnance", "ClassOrdnance", "ClassOrdnanceID", "ShipClassID", "ShipClass"},
        {"ClassSC", "ClassSC", "ClassSCID", "ClassID", "ShipClass"},
        {"RefitCost", "RefitCost", "RefitCostID", "OldClassID", "ShipClass"},
    };
    return kinds;
}
// Rows every race shares (the galaxy, the rules, the games) and the races themselves.
const std::set<std::string>& sharedKinds() {
    static const std::set<std::string> kinds = {
        "Race", "Game", "System", "Planet", "Moon", "Star", "WarpPoint", "TechSystem", "Weapon", "Expend", "ExpendType",
        "PCFType", "GovType", "CommunicationState", "PoliticalState", "MinContent", "HullType", "DesignType", "TaskType",
        "CrewGrade", "Readiness", "SensorNet", "EnvValue", "StarType", "SystemType", "Theme", "ShipNameType", "WeaponType",
        "Ordnance", "ResearchType", "ELResearchType", "TechLevel", "DesignItemType", "DPHullTypes", "WeaponConfig",
        "CrewGradeAdvance", "NPRexp",
    };
    return kinds;
}
const OwnedKind* ownedKind(const std::string& kind) {
    for (const OwnedKind& k : ownedKinds())
        if (kind == k.kind) return &k;
    return nullptr;
}
// The race that owns the row (0 without it).
long long ownerOfRow(const OwnedKind& k, int32_t id) {
    if (!k.parentColumn) return dbVeltrane().scalar("SELECT RaceID FROM \"" + std::string(k.table) + "\" WHERE " + k.key + " = ?", {id}).toLongOr(0);
    const long long parent = dbVeltrane().scalar("SELECT " + std::string(k.parentColumn) + " FROM \"" + k.table + "\" WHERE " + k.key + " = ?", {id}).toLongOr(0);
    return parent > 0 ? ownerOfRow(*ownedKind(k.parentKind), static_cast<int32_t>(parent)) : 0;
}
// A copy of the row that `race` owns (its parent row copied too); 0 without the row.
int32_t copyForRace(const OwnedKind& k, int32_t id, long long race) {
    const std::string changed = k.parentColumn ? k.parentColumn : "RaceID";
    Variant value(race);
    if (k.parentColumn) {
        const long long parent = dbVeltrane().scalar("SELECT " + changed + " FROM \"" + k.table + "\" WHERE " + k.key + " = ?", {id}).toLongOr(0);
        if (parent <= 0) return 0;
        value = Variant(static_cast<long long>(copyForRace(*ownedKind(k.parentKind), static_cast<int32_t>(parent), race)));
    }
    std::string columns, values;
    for (const ColumnInfo& c : dbVeltrane().tableInfo(k.table).columns) {
        if (c.primaryKey) continue;
        columns += (columns.empty() ? "\"" : ", \"") + c.name + "\"";
        values += (values.empty() ? "" : ", ") + (c.name == changed ? std::string("?") : "\"" + c.name + "\"");
    }
    dbVeltrane().execute("INSERT INTO \"" + std::string(k.table) + "\" (" + columns + ") SELECT " + values + " FROM \"" + k.table + "\" WHERE " + k.key + " = ?",
                 {value, id});
    return static_cast<int32_t>(dbVeltrane().lastInsertId());
}

// The ids one alteration may replace: races and rows of a race for Missing, rows of a race for
// Foreign (their place counts through the command's ids in order).
bool alterable(Alter alter, const std::string& kind) {
    if (alter == Alter::Missing) return kind == "Race" || ownedKind(kind);
    if (alter == Alter::Foreign) return ownedKind(kind) != nullptr;
    return false;
}
constexpr int32_t kNoSuchRow = 1900000000;

// One attempt of a command for race Alpha under an access; its sample makes the rows it needs.
using Try = std::function<CommandResult(const RaceAccess&)>;
using Sample = std::function<Try(Rights&)>;

template <class C>
CommandResult runAs(C c, const RaceAccess& x) {
    c.access = x;
    AttemptSetting& s = attemptSetting();
    int place = 0;
    auto visit = [&](auto& id) {
        using IdT = std::remove_reference_t<decltype(id)>;
        const std::string kind = idKind(id);
        if (kind != "Race" && !ownedKind(kind) && !sharedKinds().count(kind)) s.unplaced.insert(kind);
        if (s.alter == Alter::Forge && kind == "Race" && id.real() && id.value() != s.forgeTo) {
            id = IdT(static_cast<int32_t>(s.forgeTo));
            s.altered = true;
        } else if (id.real() && alterable(s.alter, kind) && place++ == s.target) {
            const int32_t replaced = s.alter == Alter::Missing ? kNoSuchRow : copyForRace(*ownedKind(kind), id.value(), s.foreignRace);
            if (replaced > 0) {
                // Another race's row in a list comes beside the race's own, first and last, so a
                // command that reads the race of one entry only is caught too.
                if (s.alter == Alter::Foreign && s.inList) s.appended = replaced;
                else id = IdT(replaced);
                s.altered = true;
            }
        }
        s.named.push_back({kind, id.value(), s.inList});
    };
    forEachId(c, visit);
    s.ran = true;
    if (s.beforeRun) s.beforeRun();
    return run(c);
}


// What each listed command needs to run once for race Alpha, one function per domain (in one
// function of them all the compiler spent a sixth more time on this file).
void addClassesSamples(std::map<std::string, Sample>& m) {
    m.insert({
        {"classes.deleteClass", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [c](const RaceAccess& x) { return runAs(classes::DeleteClass{{}, ShipClassId(c)}, x); };
         }},
        {"classes.renumberShips", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [c](const RaceAccess& x) { return runAs(classes::RenumberShips{{}, ShipClassId(c), "Kite"}, x); };
         }},
        {"classes.setClassFlag", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [c](const RaceAccess& x) { return runAs(classes::SetClassFlag{{}, ShipClassId(c), classes::ClassFlag::Obsolete, true}, x); };
         }},
        {"classes.setLinkedClass", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [&t, c](const RaceAccess& x) {
                 return runAs(classes::SetLinkedClass{{}, ShipClassId(c), ShipClassId(static_cast<int32_t>(t.cls)), true}, x);
             };
         }},
        {"classes.saveClass", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [&t, c](const RaceAccess& x) {
                 classes::SaveClass s;
                 s.classID = ShipClassId(c);
                 s.className = "Kestrel " + std::to_string(++t.made);
                 return runAs(s, x);
             };
         }},
        {"classes.setStandardSC", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             // Craft 1 of the rules: one takes 4 of the 8 boat-bay points.
             return [c](const RaceAccess& x) {
                 return runAs(classes::SetStandardSC{{}, ShipClassId(c), ExpendId(1), 1, false, {8, 6, 0}}, x);
             };
         }},
        {"classes.addPrefab", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [c](const RaceAccess& x) { return runAs(classes::AddPrefab{{}, ShipClassId(c), {}}, x); };
         }},
        {"classes.loadClassShips", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [c](const RaceAccess& x) { return runAs(classes::LoadClassShips{{}, ShipClassId(c), {}}, x); };
         }},
        {"classes.giveFleet", [](Rights& t) -> Try {
             const int32_t f = static_cast<int32_t>(build::fleet(t.data(), t.a).name("Gift " + std::to_string(++t.made)).insert().id);
             return [&t, f](const RaceAccess& x) {
                 return runAs(transfer::GiveFleet{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), FleetId(f)}, x);
             };
         }},
        // Beta into Alpha inside a transaction undone afterwards, so the next attempt has Beta again.
        {"classes.amalgamate", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 t.data().begin();
                 const CommandResult r = runAs(amalgamation::Amalgamate{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), {}}, x);
                 t.data().rollback();
                 return r;
             };
         }},
        {"classes.createOB", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(classes::CreateOB{{}, FleetId(t.F()), ShipClassId(static_cast<int32_t>(t.cls)), 1, false, 0}, x);
             };
         }},
        {"classes.takeClassName", [](Rights& t) -> Try {
             const int32_t n = static_cast<int32_t>(t.add("RaceClassName", {{"RaceID", t.a}, {"RaceClassName", "Arrow"}}));
             return [&t, n](const RaceAccess& x) { return runAs(classes::TakeClassName{{}, RaceClassNameId(n)}, x); };
         }},
        {"classes.saveRefitCost", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             return [&t, c](const RaceAccess& x) {
                 return runAs(classes::SaveRefitCost{{}, ShipClassId(c), ShipClassId(static_cast<int32_t>(t.cls)), 12.5}, x);
             };
         }},
    });
}

void addRacesSamples(std::map<std::string, Sample>& m) {
    m.insert({
        // The race deleted inside a transaction undone afterwards, so the next command still has it.
        {"races.deleteRace", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 t.data().begin();
                 const CommandResult r = runAs(DeleteRace{{}, RaceId(t.A())}, x);
                 t.data().rollback();
                 return r;
             };
         }},

        // Supply through the race's own space is its own to allow; the pair's settings by hand are
        // the referee's.
        // The race window saves the race shown with its access (the race's own player too).
        {"races.setSelectRace", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SetSelectRace{{}, RaceId(t.A()), ++t.made % 2 == 0}, x); };
         }},
        // A new short name, the race's rules state (the referee's) as the window shows it.
        {"races.saveRace", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 const RaceRecord shown = readRaceRecord(*rows::find<row::Race>(t.data(), RaceId(static_cast<int32_t>(t.A()))));
                 RaceEdits e;
                 e.title = "Alpha";
                 e.name = "Alphans " + std::to_string(++t.made);
                 const std::pair<std::string*, int32_t> numbers[] = {
                     {&e.techLevel, shown.TechLevel}, {&e.contacts, shown.Contacts},   {&e.militancy, shown.Militancy},
                     {&e.chauvinism, shown.Chauvanism}, {&e.determination, shown.Determination}, {&e.outlook, shown.Outlook},
                     {&e.maxSystem, shown.MaxSystem}, {&e.minSystem, shown.MinSystem}, {&e.mapSize, shown.MapSize},
                     {&e.red, shown.Red},             {&e.green, shown.Green},         {&e.blue, shown.Blue}};
                 for (const auto& [text, value] : numbers) *text = std::to_string(value);
                 e.atWar = shown.AtWar;
                 e.govTypeID = GovTypeId(Rights::kGov);
                 SaveRace save{{}, "Alpha", e};
                 save.shown = shown;
                 return runAs(save, x);
             };
         }},
        // New races are the referee's (a player race, no home system, nothing generated).
        {"races.createRace", [](Rights&) -> Try {
             return [](const RaceAccess& x) {
                 CreateRace c;
                 c.player = true;
                 return runAs(c, x);
             };
         }},
        {"races.storeRaceMedia", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(StoreRaceMedia{{}, MediaKind::Hull, RaceId(t.A()), "/elsewhere/Cruiser.gif"}, x); };
         }},
        // Government types serve every game: the referee's.
        {"races.saveGovType", [](Rights& t) -> Try {
             GovModifiers values{};
             values.fill(++t.made);
             return [values](const RaceAccess& x) { return runAs(SaveGovType{{}, GovTypeId(Rights::kGov), values}, x); };
         }},
        {"races.addGovType", [](Rights&) -> Try {
             GovModifiers values{};
             values.fill(1);
             return [values](const RaceAccess& x) { return runAs(AddGovType{{}, values, "Council"}, x); };
         }},
        {"races.deleteGovType", [](Rights& t) -> Try {
             const int32_t id = static_cast<int32_t>(t.add("GovType", {{"GovName", "Junta"}, {"UserDefined", 1}, {"SuccessStats", "UD"}}));
             reloadRules();
             return [id](const RaceAccess& x) { return runAs(DeleteGovType{{}, GovTypeId(id)}, x); };
         }},
        {"races.setFleetVisibility", [](Rights& t) -> Try {
             t.data().execute("UPDATE Fleet SET Visible = 0 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { return runAs(SetFleetVisibility{{}, RaceId(t.A()), true}, x); };
         }},
        // Survey knowledge handed on: the giving race's to give; all of it at once, the referee's.
        {"races.giveSurveyData", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM RaceSysSurvey WHERE RaceID = ?", {t.b});
             return [&t](const RaceAccess& x) {
                 return runAs(GiveSurveyData{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), false}, x);
             };
         }},
        {"races.giveAllSystemData", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM RaceSysSurvey WHERE RaceID = ?", {t.b});
             return [&t](const RaceAccess& x) { return runAs(GiveAllSystemData{{}, RaceId(t.A())}, x); };
         }},
        {"races.transferSystemKnowledge", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM RaceSysSurvey WHERE RaceID = ?", {t.b});
             return [&t](const RaceAccess& x) {
                 TransferSystemKnowledge c;
                 c.giveRaceID = RaceId(t.A());
                 c.receiveRaceID = RaceId(static_cast<int32_t>(t.b));
                 c.systems = {SystemId(static_cast<int32_t>(t.sys.id))};
                 return runAs(c, x);
             };
         }},
        {"races.setSupplyAllowed", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM Relationship");
             t.add("Relationship", {{"RaceOneID", t.a}, {"RaceTwoID", t.b}, {"GameID", t.g}, {"AllowSupply", 0}});
             return [&t](const RaceAccess& x) {
                 return runAs(relations::SetSupplyAllowed{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), true}, x);
             };
         }},
        {"races.toggleTrade", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM Relationship");
             t.data().execute("DELETE FROM Trade");
             t.add("Relationship", {{"RaceOneID", t.a}, {"RaceTwoID", t.b}, {"GameID", t.g}, {"PoliticalStateID", 8}});
             return [&t](const RaceAccess& x) { return runAs(relations::ToggleTrade{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b))}, x); };
         }},
        {"races.setCommunicationStatus", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(relations::SetCommunicationStatus{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), CommunicationStateId(6)}, x);
             };
         }},
        {"races.setPoliticalState", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(relations::SetPoliticalState{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), PoliticalStateId(4)}, x);
             };
         }},
        // Diplomacy is rolled by the referee (the roll and the answer already given).
        {"races.communicationAttempt", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(diplomacy::CommunicationAttempt{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b))}, x);
             };
         }},
        {"races.politicalOffer", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM Relationship");
             for (auto [one, two] : {std::pair{t.a, t.b}, std::pair{t.b, t.a}})
                 t.add("Relationship", {{"RaceOneID", one}, {"RaceTwoID", two}, {"GameID", t.g}, {"CommunicationStateID", 6}, {"PoliticalStateID", 4}});
             return [&t](const RaceAccess& x) {
                 return runAs(diplomacy::PoliticalOffer{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), PoliticalStateId(5), 50}, x);
             };
         }},
        // The fog-of-war view is the referee's.
        {"races.saveKnownView", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM RacialRelations");
             t.add("RacialRelations", {{"ViewingRaceID", t.a}, {"ViewedRaceID", t.b}, {"RelationsID", 0}, {"ViewedRaceName", "Unknown"}});
             return [&t](const RaceAccess& x) {
                 return runAs(racialrelations::SaveKnownView{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), std::nullopt, "Traders " + std::to_string(++t.made)}, x);
             };
         }},
        {"races.setRCModifier", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM Relationship");
             t.add("Relationship", {{"RaceOneID", t.a}, {"RaceTwoID", t.b}, {"GameID", t.g}, {"PoliticalStateID", 4}});
             return [&t](const RaceAccess& x) {
                 return runAs(relations::SetRCModifier{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), true, 2}, x);
             };
         }},
    });
}

void addDesignsSamples(std::map<std::string, Sample>& m) {
    m.insert({
        {"designs.deleteDesign", [](Rights& t) -> Try {
             const int32_t d = static_cast<int32_t>(build::design(t.data(), t.a).name("Spare " + std::to_string(++t.made)).insert());
             return [d](const RaceAccess& x) { return runAs(DeleteDesign{{}, ShipDesignId(d)}, x); };
         }},
        {"designs.saveComponentOrder", [](Rights& t) -> Try {
             const int32_t d = static_cast<int32_t>(build::design(t.data(), t.a).name("Spare " + std::to_string(++t.made)).insert());
             return [d](const RaceAccess& x) { return runAs(SaveComponentOrder{{}, ShipDesignId(d), {}, "", true, false, 0}, x); };
         }},
        {"designs.copyDesign", [](Rights& t) -> Try {
             const int32_t d = static_cast<int32_t>(build::design(t.data(), t.a).name("Spare " + std::to_string(++t.made)).insert());
             return [d](const RaceAccess& x) { return runAs(CopyDesign{{}, ShipDesignId(d), true, {}}, x); };
         }},
        {"designs.createClass", [](Rights& t) -> Try {
             const int32_t d = static_cast<int32_t>(build::design(t.data(), t.a).name("Spare " + std::to_string(++t.made)).insert());
             t.data().execute("UPDATE ShipDesign SET ControlSheet = 'L' WHERE ShipDesignID = ?", {d});
             auto cat = std::make_shared<TechCatalogue>(TechCatalogue::load());
             return [&t, d, cat](const RaceAccess& x) {
                 const auto w = loadDesign(ShipDesignId(d), *cat);
                 const auto c = designContext(*cat, *w);
                 return runAs(CreateClass{{}, *w, *c, false, RaceId(t.A()), "Kite", {}}, x);
             };
         }},
        {"designs.saveDesign", [](Rights& t) -> Try {
             const int32_t d = static_cast<int32_t>(build::design(t.data(), t.a).name("Spare " + std::to_string(++t.made)).insert());
             auto cat = std::make_shared<TechCatalogue>(TechCatalogue::load());
             return [&t, d, cat](const RaceAccess& x) {
                 auto w = loadDesign(ShipDesignId(d), *cat);
                 w->name = "Saved " + std::to_string(++t.made);
                 const auto c = designContext(*cat, *w);
                 return runAs(SaveDesign{{}, *w, *c, RaceId(t.A())}, x);
             };
         }},
        {"designs.saveHullType", [](Rights& t) -> Try {
             const HullTypeId hull(hullEditorList().at(0).itemData);
             HullFields f = *hullFields(hull);
             return [&t, hull, f](const RaceAccess& x) {
                 HullFields typed = f;
                 typed.size = std::to_string(std::stoi(f.size) + ++t.made);
                 return runAs(SaveHullType{{}, hull, typed}, x);
             };
         }},
        {"designs.saveMaintenance", [](Rights& t) -> Try {
             const auto boxes = maintenancePercentages();
             return [&t, boxes](const RaceAccess& x) {
                 auto typed = boxes;
                 typed[0] = std::to_string(1 + ++t.made % 90);
                 return runAs(SaveMaintenance{{}, typed}, x);
             };
         }},
    });
}

void addEconomySamples(std::map<std::string, Sample>& m) {
    m.insert({
        {"economy.makeTransfer", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(economy::MakeTransfer{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), 12.5, "12.50", false}, x);
             };
         }},
        {"economy.endTransfer", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM FundTransfer");
             t.add("FundTransfer", {{"SendingRaceID", t.a}, {"ReceivingRaceID", t.b}, {"Amount", 5.0}});
             return [&t](const RaceAccess& x) { return runAs(economy::EndTransfer{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b))}, x); };
         }},

        {"economy.maxoutIU", [](Rights& t) -> Try {
             t.data().execute("UPDATE Planet SET IU = 2 WHERE PlanetID = ?", {t.planet()});
             return [&t](const RaceAccess& x) { return runAs(economy::MaxoutIU{{}, RaceId(t.A()), {}}, x); };
         }},
        {"economy.setIUPercentage", [](Rights& t) -> Try {
             t.data().execute("UPDATE Planet SET IU = 2 WHERE PlanetID = ?", {t.planet()});
             return [&t](const RaceAccess& x) { return runAs(economy::SetIUPercentage{{}, RaceId(t.A()), 10}, x); };
         }},
        {"economy.setPCF", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(economy::SetPCF{{}, {RaceId(t.A()), PCFTypeId(1), t.planet(), false}, 4.0 + ++t.made}, x);
             };
         }},
        {"economy.buyPCF", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(economy::BuyPCF{{}, {RaceId(t.A()), PCFTypeId(1), t.planet(), false}, 2.0}, x); };
         }},
        {"economy.upgradePCF", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM RacePCF");
             t.add("RacePCF", {{"RaceID", t.a}, {"PCFTypeID", 1}, {"PlanetID", t.planet()}, {"NumberPCF", 6.0}});
             return [&t](const RaceAccess& x) {
                 return runAs(economy::UpgradePCF{{}, {RaceId(t.A()), PCFTypeId(1), t.planet(), false}, PCFTypeId(2), 2.0}, x);
             };
         }},
        {"economy.setOccupied", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(economy::SetOccupied{{}, RaceId(t.A()), "P", t.planet(), RaceId(static_cast<int32_t>(t.b)), false}, x);
             };
         }},
        {"economy.setAmalgamated", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(economy::SetAmalgamated{{}, RaceId(t.A()), "P", t.planet(), RaceId(static_cast<int32_t>(t.b))}, x);
             };
         }},
        {"economy.saveSlotFigures", [](Rights& t) -> Try {
             t.data().execute("UPDATE Planet SET Population = 40, IU = 2 WHERE PlanetID = ?", {t.planet()});
             return [&t](const RaceAccess& x) {
                 return runAs(economy::SaveSlotFigures{{}, "P", t.planet(), 3000, {2400, 1200, 0, 0}}, x);
             };
         }},
        {"economy.saveFunds", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(economy::SaveFunds{{}, RaceId(t.A()), 18.0 + ++t.made, 5, {}}, x); };
         }},
        {"economy.storeSwitch", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(economy::StoreSwitch{{}, RaceId(t.A()), economy::PopSwitch::Moons, ++t.made % 2 == 0}, x); };
         }},
        {"economy.saveSortType", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(economy::SaveSortType{{}, RaceId(t.A()), economy::kPopGPV, ++t.made % 2 == 0}, x); };
         }},
        {"economy.saveFactoryShips", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(economy::SaveFactoryShips{{}, RaceId(t.A()), {10.0 + ++t.made, 4, 6, 0}}, x); };
         }},
        // The ledger's misc lines and the chances of native populations are the referee's.
        {"economy.saveMiscFigures", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(economy::SaveMiscFigures{{}, RaceId(t.A()), 1.0 + ++t.made, 5, {}}, x); };
         }},
        {"economy.savePopChances", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(economy::SavePopChances{{}, {50, 80, 90, 95 + ++t.made % 3}}, x); };
         }},
        {"economy.saveMachineGrowth", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 const auto g = ++t.made % 2 ? economy::Growth::Normal : economy::Growth::None;
                 return runAs(economy::SaveMachineGrowth{{}, RaceId(t.A()), {g, g, g, g, g}}, x);
             };
         }},
    });
}

void addAutodesignSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"autodesign.newPhilosophy", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(autodesign::NewPhilosophy{{}, RaceId(t.A())}, x); };
         }},
        {"autodesign.saveAutoDesign", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 autodesign::PhilEdit e;
                 const std::string v = std::to_string(++t.made % 50);
                 for (std::string* box : {&e.shields, &e.armour, &e.pointDefence, &e.cvArmed, &e.mgTurns, &e.ecm, &e.eccm, &e.jammer,
                                          &e.cloak, &e.impMultiplex, &e.multiplex, &e.pdPosition, &e.boatBay, &e.lifeSupport,
                                          &e.cmdDatalink, &e.engTune2, &e.survey, &e.xr})
                     *box = v;
                 return runAs(autodesign::SaveAutoDesign{{}, RaceId(t.A()), e}, x);
             };
         }},
        {"autodesign.chooseWeaponType", [](Rights& t) -> Try {
             t.data().execute("INSERT OR IGNORE INTO DesignPhil (RaceID) VALUES (?)", {t.a});
             return [&t](const RaceAccess& x) { return runAs(autodesign::ChooseWeaponType{{}, RaceId(t.A()), true, 1, 9000 + ++t.made}, x); };
         }},
        {"autodesign.storeShipDesign", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 auto built = std::make_shared<autodesign::fitting::Built>();
                 built->design.RaceID = RaceId(t.A());
                 return runAs(autodesign::StoreShipDesign{{}, built, "Rights Class " + std::to_string(++t.made)}, x);
             };
         }},
        {"autodesign.savePhilosophy", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(autodesign::SavePhilosophy{{}, RaceId(t.A()), "Close in " + std::to_string(++t.made)}, x); };
         }},
    });
}

void addCombatSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"combat.writeCombatLog", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(combat::WriteCombatLog{{}, RaceId(t.A()), "Turn " + std::to_string(++t.made), t.made % 2 == 0}, x);
             };
         }},
        {"combat.setFired", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             return [s](const RaceAccess& x) { return runAs(combat::SetFired{{}, {s}, 2}, x); };
         }},
        {"combat.setFiredWithAmmo", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             t.add("ShipWeapon", {{"ShipID", s.value()}, {"Number", 10}, {"OrdnanceName", "Light"}, {"LauncherType", 1}, {"CurrentType", true}});
             return [s](const RaceAccess& x) { return runAs(combat::SetFiredWithAmmo{{}, {s}, 2, {{s, 1}}}, x); };
         }},
        {"combat.setFleetFired", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(combat::SetFleetFired{{}, FleetId(t.F()), 2}, x); };
         }},
        {"combat.setFleetActive", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(combat::SetFleetActive{{}, FleetId(t.F()), true}, x); };
         }},
        {"combat.activate", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             return [s](const RaceAccess& x) { return runAs(combat::Activate{{}, {s}, 1, {}}, x); };
         }},
        {"combat.chooseAmmo", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             return [s](const RaceAccess& x) { return runAs(combat::ChooseAmmo{{}, s, 1, WeaponId(), true}, x); };
         }},
        {"combat.launchEDM", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             return [s](const RaceAccess& x) { return runAs(combat::LaunchEDM{{}, s, {}, 1, {}, false}, x); };
         }},
        {"combat.simTransit", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             return [s](const RaceAccess& x) { return runAs(combat::SimTransit{{}, {s}, {}}, x); };
         }},
        {"combat.burnout", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             return [s](const RaceAccess& x) { return runAs(combat::Burnout{{}, {s}, combat::kFleetOne, {}}, x); };
         }},
        {"combat.fireIDEW", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             const WeaponId w(static_cast<int32_t>(weapon(t.data(), "Beam " + std::to_string(++t.made), ordnanceType(t.data(), "Beam"), 0, 0,
                                                           {{"IDEW", true}, {"MaxRange", 5}})));
             reloadRules();
             return [s, w](const RaceAccess& x) {
                 combat::FireIDEW c;
                 c.weaponID = w, c.idewName = "Beam", c.range = 1, c.number = 1, c.ships = {s};
                 return runAs(c, x);
             };
         }},
        {"combat.nextTurn", [](Rights& t) -> Try {
             const ShipId s(t.ship());
             return [s](const RaceAccess& x) {
                 combat::NextTurn c;
                 c.ships = {s}, c.turn = 1;
                 c.otherAccess = x;
                 return runAs(c, x);
             };
         }},
        // A volley from the race's ship: its owner or the Space Master fires it (logged, and the
        // firer marked for the battle turn).
        {"combat.applyVolley", [](Rights& t) -> Try {
             const ShipId firer(t.ship()), target(t.ship());
             return [&t, firer, target](const RaceAccess& x) {
                 combat::VolleyTarget v;
                 v.targetShipID = target;
                 v.firingShipID[0] = firer;
                 v.attackerText = "Volley " + std::to_string(++t.made);
                 v.battleTurn = t.made;
                 return runAs(combat::ApplyVolley{{}, combat::VolleyResult{}, combat::ResolverSetup{}, combat::ResolverLists{}, v}, x);
             };
         }},
    });
}

void addCommandSamples(std::map<std::string, Sample>& m) {
    m.insert({
        {"command.setVoices", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(command::SetVoices{{}, RaceId(t.A()), true}, x); };
         }},
        {"command.addRank", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(command::AddRank{{}, RaceId(t.A()), "Captain"}, x); };
         }},
        {"command.deleteRank", [](Rights& t) -> Try {
             const int32_t r = t.rank();
             return [r](const RaceAccess& x) { return runAs(command::DeleteRank{{}, RankId(r)}, x); };
         }},
        {"command.renameRank", [](Rights& t) -> Try {
             const int32_t r = t.rank();
             return [r](const RaceAccess& x) { return runAs(command::RenameRank{{}, RankId(r), "Commodore"}, x); };
         }},
        // The newest rank is the ladder's last: it moves up.
        {"command.moveRank", [](Rights& t) -> Try {
             t.rank();
             const int32_t r = t.rank();
             return [r](const RaceAccess& x) { return runAs(command::MoveRank{{}, RankId(r), true}, x); };
         }},
        {"command.addThemeRanks", [](Rights& t) -> Try {
             t.data().execute("UPDATE Race SET ThemeID = 2 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) {
                 game().bUseThemes = true;
                 const CommandResult r = runAs(command::AddThemeRanks{{}, RaceId(t.A()), false}, x);
                 game().bUseThemes = false;
                 return r;
             };
         }},
        {"command.addOfficer", [](Rights& t) -> Try {
             const int32_t r = t.rank();
             return [r](const RaceAccess& x) { return runAs(command::AddOfficer{{}, RankId(r), "Rhee"}, x); };
         }},
        {"command.deleteOfficer", [](Rights& t) -> Try {
             const int32_t o = t.officer(t.rank());
             return [o](const RaceAccess& x) { return runAs(command::DeleteOfficer{{}, CommanderId(o)}, x); };
         }},
        {"command.moveOfficer", [](Rights& t) -> Try {
             const int32_t r = t.rank();
             t.officer(r);
             const int32_t o = t.officer(r);
             return [o](const RaceAccess& x) { return runAs(command::MoveOfficer{{}, CommanderId(o), true}, x); };
         }},
        {"command.promoteOfficer", [](Rights& t) -> Try {
             t.rank();
             const int32_t o = t.officer(t.rank());
             return [o](const RaceAccess& x) { return runAs(command::PromoteOfficer{{}, CommanderId(o), true}, x); };
         }},
        {"command.saveOfficer", [](Rights& t) -> Try {
             const int32_t o = t.officer(t.rank());
             return [&t, o](const RaceAccess& x) {
                 command::SaveOfficer save{{}, CommanderId(o)};
                 save.edit.name = "Rhee";
                 save.edit.battles = 2;
                 save.edit.fleetID = FleetId(t.F());
                 save.edit.fleetText = "First";
                 return runAs(save, x);
             };
         }},
        {"command.newPlaceholderRank", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(command::NewPlaceholderRank{{}, RaceId(t.A())}, x); };
         }},
        {"command.updateRank", [](Rights& t) -> Try {
             const int32_t r = t.rank();
             return [r](const RaceAccess& x) { return runAs(command::UpdateRank{{}, RankId(r), "Squire", 3}, x); };
         }},
        {"command.deleteRankOnly", [](Rights& t) -> Try {
             const int32_t r = t.rank();
             return [r](const RaceAccess& x) { return runAs(command::DeleteRankOnly{{}, RankId(r)}, x); };
         }},
        {"command.newAdminCommand", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(command::NewAdminCommand{{}, RaceId(t.A()), SystemId(t.S())}, x); };
         }},
        {"command.saveAdminCommand", [](Rights& t) -> Try {
             const int32_t c = t.command();
             return [&t, c](const RaceAccess& x) {
                 return runAs(command::SaveAdminCommand{{}, AdminCommandId(c), {"Renamed " + std::to_string(++t.made)}}, x);
             };
         }},
        {"command.deleteAdminCommand", [](Rights& t) -> Try {
             const int32_t c = t.command();
             return [c](const RaceAccess& x) { return runAs(command::DeleteAdminCommand{{}, AdminCommandId(c)}, x); };
         }},
        {"command.saveSectorColour", [](Rights& t) -> Try {
             const int32_t c = t.command();
             return [c](const RaceAccess& x) { return runAs(command::SaveSectorColour{{}, AdminCommandId(c), 1, 2, 3}, x); };
         }},
        {"command.newDatagroup", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(command::NewDatagroup{{}, FleetId(t.F()), ""}, x); };
         }},
        {"command.autoAssign", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(command::AutoAssignDatagroups{{}, FleetId(t.F())}, x); };
         }},
        {"command.saveOobSettings", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(command::SaveOobSettings{{}, RaceId(t.A()), ++t.made % 9 + 1, true}, x); };
         }},
        // The sector window's moves of the race's systems, and its isolated flag.
        {"command.moveIntoSector", [](Rights& t) -> Try {
             const AdminCommandId c(t.command());
             t.data().execute("UPDATE RaceSysSurvey SET SectorID = 0 WHERE RaceID = ?", {t.a});
             return [&t, c](const RaceAccess& x) { return runAs(command::MoveIntoSector{{}, c, {SystemId(t.S())}}, x); };
         }},
        {"command.moveOutOfSector", [](Rights& t) -> Try {
             const AdminCommandId c(t.command());
             t.data().execute("UPDATE RaceSysSurvey SET SectorID = ? WHERE RaceID = ?", {c, t.a});
             return [&t, c](const RaceAccess& x) { return runAs(command::MoveOutOfSector{{}, c, {SystemId(t.S())}}, x); };
         }},
        {"command.setSystemSector", [](Rights& t) -> Try {
             const AdminCommandId c(t.command());
             return [&t, c](const RaceAccess& x) { return runAs(command::SetSystemSector{{}, RaceId(t.A()), SystemId(t.S()), c}, x); };
         }},
        {"command.setSectorIsolated", [](Rights& t) -> Try {
             const AdminCommandId c(t.command());
             return [c](const RaceAccess& x) { return runAs(command::SetSectorIsolated{{}, c, true}, x); };
         }},
        // The datagroup window's moves, names, deletions and commanders.
        {"command.setShipsDatagroup", [](Rights& t) -> Try {
             const DatagroupId g(t.datagroup());
             const ShipId s(t.ship());
             return [g, s](const RaceAccess& x) { return runAs(command::SetShipsDatagroup{{}, {s}, g}, x); };
         }},
        {"command.deleteDatagroup", [](Rights& t) -> Try {
             const DatagroupId g(t.datagroup());
             return [g](const RaceAccess& x) { return runAs(command::DeleteDatagroup{{}, g}, x); };
         }},
        {"command.deleteAllDatagroups", [](Rights& t) -> Try {
             t.datagroup();
             return [&t](const RaceAccess& x) { return runAs(command::DeleteAllDatagroups{{}, FleetId(t.F())}, x); };
         }},
        {"command.emptyDatagroups", [](Rights& t) -> Try {
             const int32_t g = t.datagroup();
             t.data().execute("UPDATE Ship SET DatagroupID = ? WHERE FleetID = ?", {g, t.fleet.id});
             return [&t](const RaceAccess& x) { return runAs(command::EmptyDatagroups{{}, FleetId(t.F())}, x); };
         }},
        {"command.saveDatagroupNames", [](Rights& t) -> Try {
             const DatagroupId g(t.datagroup());
             return [&t, g](const RaceAccess& x) {
                 const auto n = ++t.made;
                 return runAs(command::SaveDatagroupNames{{}, g, "Long " + std::to_string(n), "S" + std::to_string(n)}, x);
             };
         }},
        {"command.relieveDatagroupCommander", [](Rights& t) -> Try {
             const int32_t g = t.datagroup();
             t.data().execute("UPDATE Commander SET DatagroupID = ? WHERE CommanderID = ?", {g, t.officer(t.rank(), t.fleet.id)});
             return [g](const RaceAccess& x) { return runAs(command::RelieveDatagroupCommander{{}, DatagroupId(g)}, x); };
         }},
        {"command.selectDatagroupCommander", [](Rights& t) -> Try {
             const DatagroupId g(t.datagroup());
             const CommanderId o(t.officer(t.rank()));
             return [&t, g, o](const RaceAccess& x) { return runAs(command::SelectDatagroupCommander{{}, FleetId(t.F()), g, o, "DG", "First"}, x); };
         }},
    });
}

void addDamageSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"damage.setNoRep", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(damage::SetNoRep{{}, ShipId(s), true}, x); };
         }},
        // Changing damage and removing units are the referee's.
        {"damage.removeShip", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(damage::RemoveShip{{}, ShipId(s), true}, x); };
         }},
        {"damage.repairAllShields", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(damage::RepairAllShields{{}, ShipId(s)}, x); };
         }},
        {"damage.repairSomeShields", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(damage::RepairSomeShields{{}, ShipId(s), ShipDesignId(), 0}, x); };
         }},
        {"damage.damageSystem", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(damage::DamageSystem{{}, ShipId(s), TechSystemId(1), 1}, x); };
         }},
        {"damage.repairSystem", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             t.add("DamagedComponent", {{"ShipID", s}, {"ComponentID", 1}, {"Number", 2}});
             return [s](const RaceAccess& x) { return runAs(damage::RepairSystem{{}, ShipId(s), TechSystemId(1), 1}, x); };
         }},
        {"damage.damageAll", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(damage::DamageAll{{}, ShipId(s), {{"1x A", TechSystemId(1), 1}}}, x); };
         }},
        {"damage.repairAll", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             t.add("DamagedComponent", {{"ShipID", s}, {"ComponentID", 1}, {"Number", 2}});
             return [s](const RaceAccess& x) { return runAs(damage::RepairAll{{}, ShipId(s)}, x); };
         }},
        {"damage.applyDamage", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(damage::ApplyDamage{{}, ShipId(s), 0, 1}, x); };
         }},
        {"damage.markDestroyed", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(damage::MarkDestroyed{{}, ShipId(s)}, x); };
         }},
    });
}

void addFleetsSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"fleets.saveFleet", [](Rights& t) -> Try {
             const long f = build::fleet(t.data(), t.a).name("Spare " + std::to_string(++t.made)).at(t.sys.id).insert().id;
             return [&t, f](const RaceAccess& x) {
                 fleets::FleetEdits e;
                 e.FleetID = FleetId(f);
                 e.RaceID = RaceId(t.A());
                 e.FleetName = "Renamed " + std::to_string(++t.made);
                 e.SystemID = SystemId(t.S());
                 e.readinessIndex = 2;
                 e.obMaintText = "0";
                 return runAs(fleets::SaveFleet{{}, e, 0, SystemId(t.S())}, x);
             };
         }},
        {"fleets.newFleet", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(fleets::NewFleet{{}, RaceId(t.A()), SystemId(t.S())}, x); };
         }},
        {"fleets.copyFleet", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(fleets::CopyFleet{{}, FleetId(t.F()), true, ""}, x); };
         }},
        {"fleets.deleteFleet", [](Rights& t) -> Try {
             const long f = build::fleet(t.data(), t.a).name("Spare " + std::to_string(++t.made)).at(t.sys.id).ships(1, t.cls).insert().id;
             return [f](const RaceAccess& x) { return runAs(fleets::DeleteFleet{{}, FleetId(f)}, x); };
         }},
        {"fleets.deleteAllSC", [](Rights& t) -> Try {
             t.add("ShipSC", {{"ShipID", t.ship()}, {"ExpendID", 7}, {"Number", 2}});
             return [&t](const RaceAccess& x) { return runAs(fleets::DeleteAllSC{{}, FleetId(t.F()), ExpendId(7)}, x); };
         }},
        {"fleets.combineFleets", [](Rights& t) -> Try {
             const long f = build::fleet(t.data(), t.a).name("Spare " + std::to_string(++t.made)).at(t.sys.id).ships(1, t.cls).insert().id;
             return [&t, f](const RaceAccess& x) { return runAs(fleets::CombineFleets{{}, FleetId(f), FleetId(t.F())}, x); };
         }},
        {"fleets.destroyShips", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) { return runAs(fleets::DestroyShips{{}, {ShipId(s)}}, x); };
         }},
        {"fleets.govtPool", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             t.data().execute("UPDATE ShipClass SET AvailableHolds = 5 WHERE ShipClassID = ?", {t.cls});
             return [&t, s](const RaceAccess& x) { return runAs(fleets::GovtPool{{}, {ShipId(s)}}, x); };
         }},
        {"fleets.destroyFleet", [](Rights& t) -> Try {
             const long f = build::fleet(t.data(), t.a).name("Spare " + std::to_string(++t.made)).at(t.sys.id).ships(1, t.cls).insert().id;
             return [&t, f](const RaceAccess& x) { return runAs(fleets::DestroyFleet{{}, FleetId(f)}, x); };
         }},
        {"fleets.setAllSC", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM ClassSC");
             t.add("ClassSC", {{"ClassID", t.cls}, {"ExpendID", 7}, {"Number", 2}});
             return [&t](const RaceAccess& x) { return runAs(fleets::SetAllSC{{}, FleetId(t.F())}, x); };
         }},
        {"fleets.saveDrills", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) {
                 return runAs(fleets::SaveDrills{{}, FleetId(t.F()), {{ShipId(s), "Spare", true}}}, x);
             };
         }},
        {"fleets.recordBattle", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(fleets::RecordBattle{{}, FleetId(t.F()), "First", 2, "Rigel " + std::to_string(++t.made)}, x);
             };
         }},
        {"fleets.repairShields", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             t.data().execute("UPDATE Ship SET CurrentControl = 'damaged' WHERE ShipID = ?", {s});
             return [s](const RaceAccess& x) { return runAs(fleets::RepairShields{{}, {ShipId(s)}}, x); };
         }},
        {"fleets.saveFleetMoves", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 fleets::MoveOrders o;
                 o.fleetID = FleetId(t.F());
                 o.startSystemID = SystemId(t.S());
                 o.speedText = std::to_string(++t.made % 5);
                 o.path = {SystemId(t.S())};
                 return runAs(fleets::SaveFleetMoves{{}, o}, x);
             };
         }},
        {"fleets.setSystemDefence", [](Rights& t) -> Try {
             t.data().execute("UPDATE Fleet SET ShowFleet = 1 WHERE FleetID = ?", {t.fleet.id});
             return [&t](const RaceAccess& x) { return runAs(fleets::SetSystemDefence{{}, FleetId(t.F())}, x); };
         }},
        {"fleets.setRaceFleetChoice", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 const auto which = static_cast<RaceFleetChoice>(++t.made % 3);
                 return runAs(SetRaceFleetChoice{{}, RaceId(t.A()), which, 1 + t.made % 3}, x);
             };
         }},
        {"fleets.setFleetChoice", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 const auto which = static_cast<FleetChoice>(++t.made % 3);
                 return runAs(SetFleetChoice{{}, FleetId(t.F()), which, 1 + t.made % 2}, x);
             };
         }},
        {"fleets.transferShips", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             const long to = build::fleet(t.data(), t.a).name("Second " + std::to_string(++t.made)).at(t.sys.id).insert().id;
             return [&t, s, to](const RaceAccess& x) { return runAs(fleets::TransferShips{{}, {ShipId(s)}, FleetId(to)}, x); };
         }},
        {"fleets.assignCommander", [](Rights& t) -> Try {
             const long c = t.add("Commander", {{"RaceID", t.a}, {"Name", "Rhee " + std::to_string(++t.made)}, {"FleetID", 0}});
             return [&t, c](const RaceAccess& x) {
                 return runAs(fleets::AssignCommander{{}, FleetId(t.F()), "First", CommanderId(static_cast<int32_t>(c))}, x);
             };
         }},
        {"fleets.playImpulse", [](Rights& t) -> Try {
             game().nGameImpulse = 1;
             t.data().execute("UPDATE Game SET GameImpulse = 1 WHERE GameID = ?", {t.g});
             return [](const RaceAccess& x) { return runAs(fleets::PlayImpulse{}, x); };
         }},

        // A depot of the race's moved on its map from a system of its own.
        {"fleets.reloadFleetMagazines", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(fleets::ReloadFleetMagazines{{}, FleetId(t.F())}, x); };
         }},
        {"fleets.reloadShipMagazine", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) { return runAs(fleets::ReloadShipMagazine{{}, ShipId(s), FleetId(t.F())}, x); };
         }},
        {"fleets.reloadFleetXO", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(fleets::ReloadFleetXO{{}, FleetId(t.F())}, x); };
         }},
    });
}

void addFreightSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"freight.addTask", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 freight::AddTask add;
                 add.task.RaceID = RaceId(t.A());
                 add.task.GameID = GameId(static_cast<int32_t>(t.g));
                 add.task.TaskType = 3;
                 add.task.ItemAmount = 10;
                 add.task.StartSystemID = add.task.DestSystemID = SystemId(t.S());
                 add.task.Description = "Transport 10MC Cash";
                 return runAs(add, x);
             };
         }},
        {"freight.deleteTask", [](Rights& t) -> Try {
             const long long task = t.add("CFNTasks", {{"GameID", t.g}, {"RaceID", t.a}, {"TaskType", 3}, {"ItemAmount", 5.0},
                                                       {"StartSystemID", t.S()}, {"DestSystemID", t.S()}});
             return [task](const RaceAccess& x) { return runAs(freight::DeleteTask{{}, CFNTaskId(static_cast<int32_t>(task)), {}}, x); };
         }},
        {"freight.setTaskDuration", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(freight::SetTaskDuration{{}, RaceId(t.A()), 1 + ++t.made % 6}, x); };
         }},
        {"freight.removeFreighters", [](Rights& t) -> Try {
             const long long pool = t.add("GovtPool", {{"RaceID", t.a}, {"ShipClassID", t.cls}, {"NumShips", 3}});
             return [&t, pool](const RaceAccess& x) {
                 return runAs(freight::RemoveFreighters{{}, GovtPoolId(static_cast<int32_t>(pool)), FleetId(t.F()), 1}, x);
             };
         }},
    });
}

void addGamesSamples(std::map<std::string, Sample>& m) {
    m.insert({

        // A game's settings and its removal are its Space Master's: a spare game, the current
        // game's settings put back after the save loaded the spare's.
        {"games.saveGame", [](Rights& t) -> Try {
             const GameId spare(static_cast<int32_t>(build::game(t.data()).name("Spare " + std::to_string(++t.made)).insert()));
             return [&t, spare](const RaceAccess& x) {
                 const GameSettings kept = game();
                 const std::string password = logon().MasterPassword;
                 GameForm f;
                 proposeNewGame(f);
                 f.name = "Saved " + std::to_string(++t.made);
                 const CommandResult r = runAs(SaveGame{{}, spare, f, readGameBoxes(f).values}, x);
                 game() = kept;
                 logon().MasterPassword = password;
                 return r;
             };
         }},
        {"games.deleteGame", [](Rights& t) -> Try {
             const GameId spare(static_cast<int32_t>(build::game(t.data()).name("Spare " + std::to_string(++t.made)).insert()));
             return [spare](const RaceAccess& x) { return runAs(DeleteGame{{}, spare}, x); };
         }},
    });
}

void addMapsSamples(std::map<std::string, Sample>& m) {
    m.insert({

        // The galactic map's purchases, layouts and sectors: the race's own; free grants: the referee's.
        {"maps.buyDSBCom", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 DSBComQuote q;
                 q.warpPoints = 2 + ++t.made;
                 q.cost = 300;
                 return runAs(BuyDSBCom{{}, RaceId(t.A()), t.mapSystem().SystemID, q}, x);
             };
         }},
        {"maps.buySensorNet", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 NetQuote q;
                 q.netID = SensorNetId(1);
                 q.number = 2 + ++t.made;
                 q.expendID = kItemDSBXr;
                 q.cost = 90;
                 return runAs(BuySensorNet{{}, RaceId(t.A()), t.mapSystem().SystemID, q}, x);
             };
         }},
        {"maps.removeSensorNet", [](Rights& t) -> Try {
             t.data().execute("UPDATE RaceSysSurvey SET SensorNet = 1 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { return runAs(RemoveSensorNet{{}, RaceId(t.A()), t.mapSystem().SystemID}, x); };
         }},
        {"maps.setICNLayout", [](Rights& t) -> Try {
             t.data().execute("UPDATE RaceSysSurvey SET ICNStatus = 0 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { return runAs(SetICNLayout{{}, RaceId(t.A()), t.mapSystem().SystemID, 1}, x); };
         }},
        {"maps.createSector", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(CreateSector{{}, RaceId(t.A()), "Rim " + std::to_string(++t.made), SystemId(t.S()), {SystemId(t.S())}}, x);
             };
         }},
        {"maps.giveSystemItem", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 System s = t.mapSystem();
                 return runAs(GiveSystemItem{{}, RaceId(t.A()), {&s}, kItemDSBCom, ++t.made}, x);
             };
         }},
        {"maps.giveSensorNet", [](Rights& t) -> Try {
             t.data().execute("UPDATE RaceSysSurvey SET SensorNet = 1 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) {
                 System s = t.mapSystem();
                 return runAs(GiveSensorNet{{}, RaceId(t.A()), {&s}, SensorNetId()}, x);
             };
         }},
        {"maps.giveICN", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 System s = t.mapSystem();
                 s.WPs = ++t.made;
                 return runAs(GiveICN{{}, RaceId(t.A()), {&s}}, x);
             };
         }},
        {"maps.populateSystems", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(PopulateSystems{{}, RaceId(t.A()), {}, PopPlan{}}, x); };
         }},
        {"maps.transferPops", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(TransferPops{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), {SystemId(t.S())}}, x);
             };
         }},
        {"maps.transferSystems", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 System s;
                 s.SystemID = SystemId(t.S());
                 s.SystemName = "Sol";
                 return runAs(TransferSystems{{}, RaceId(t.A()), RaceId(static_cast<int32_t>(t.b)), {s}, true, true, 3}, x);
             };
         }},
        {"maps.savePositions", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(SavePositions{{}, RaceId(t.A()), {{SystemId(t.S()), "Sol", 100 + ++t.made, 200}}, {MapLabel{"Core"}}}, x);
             };
         }},
        // The race's own map: its layout, notes, colours, options and what it knows of a system.
        {"maps.changeLocation", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(systemmap::ChangeLocation{{}, RaceId(t.A()), SystemId(t.S()), {100.0 + ++t.made, 200}}, x);
             };
         }},
        {"maps.shiftAll", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(systemmap::ShiftAll{{}, RaceId(t.A()), {10, 0}}, x); };
         }},
        {"maps.lineUp", [](Rights& t) -> Try {
             t.data().execute("UPDATE RaceSysSurvey SET Xcor = 333 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { return runAs(systemmap::LineUp{{}, RaceId(t.A())}, x); };
         }},
        {"maps.storeNotes", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(systemmap::StoreNotes{{}, RaceId(t.A()), SystemId(t.S()), "Pirates " + std::to_string(++t.made)}, x);
             };
         }},
        {"maps.saveMapDisplay", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 MapDisplayValues v;
                 v.FleetImp = ++t.made % 9;
                 return runAs(SaveMapDisplay{{}, RaceId(t.A()), v}, x);
             };
         }},
        {"maps.saveViewOption", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SaveViewOption{{}, RaceId(t.A()), 1 + ++t.made % 3}, x); };
         }},
        {"maps.saveReverseST", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SaveReverseST{{}, RaceId(t.A()), ++t.made % 2 == 1}, x); };
         }},
        {"maps.saveMapColour", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SaveMapColour{{}, RaceId(t.A()), ++t.made % 255, 2, 3}, x); };
         }},
        {"maps.setSystemKnowledge", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(SetSystemKnowledge{{}, RaceId(t.A()), SystemId(t.S()), Knowledge::BlackHole, ++t.made % 2}, x);
             };
         }},
        {"maps.saveSystemNote", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(SaveSystemNote{{}, RaceId(t.A()), SystemId(t.S()), "Note " + std::to_string(++t.made)}, x);
             };
         }},
        {"maps.saveGridSize", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SaveGridSize{{}, RaceId(t.A()), 400.0 + ++t.made}, x); };
         }},
        // Survey figures typed by a player only while the game lets players update them.
        {"maps.saveSurveyPoints", [](Rights& t) -> Try {
             game().bPlayerUpdate = true;
             return [&t](const RaceAccess& x) {
                 SurveyPoints p;
                 p.values[2] = ++t.made % 50;
                 return runAs(SaveSurveyPoints{{}, RaceId(t.A()), SystemId(t.S()), p, 3}, x);
             };
         }},

        {"maps.placeBuoy", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(hexmap::PlaceBuoy{{}, RaceId(t.A()), SystemId(t.S()), {++t.made, 0}, {}}, x);
             };
         }},
        {"maps.removeBuoy", [](Rights& t) -> Try {
             t.data().execute("INSERT INTO DSBPosition (RaceID, SystemID, ExpendID) VALUES (?, ?, 7)", {t.a, Variant(t.S())});
             const DSBPosId id(static_cast<int32_t>(t.data().lastInsertId()));
             return [id](const RaceAccess& x) { return runAs(hexmap::RemoveBuoy{{}, id}, x); };
         }},
    });
}

void addMessagesSamples(std::map<std::string, Sample>& m) {
    m.insert({
        // Opening the mailbox clears the race's unread mark; opening a letter marks it read.
        {"messages.openMailbox", [](Rights& t) -> Try {
             t.data().execute("UPDATE Race SET UnreadMessages = 1 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { return runAs(mail::OpenMailbox{{}, RaceId(t.A())}, x); };
         }},
        {"messages.openMessage", [](Rights& t) -> Try {
             const MessageId m(t.message());
             return [&t, m](const RaceAccess& x) { return runAs(mail::OpenMessage{{}, m, mail::Box::Inbox}, x); };
         }},
        {"messages.sendMessage", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 mail::Outgoing m;
                 m.sender = RaceId(t.A());
                 m.senderTitle = "Alpha";
                 m.recipient = RaceId(static_cast<int32_t>(t.b));
                 m.text = "Terms";
                 m.delayText = "0";
                 return runAs(mail::SendMessage{{}, m, 3}, x);
             };
         }},
        // The race's notes on a turn of its history.
        {"messages.saveTurnNote", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM ReportTurn WHERE RaceID = ?", {t.a});
             t.add("ReportTurn", {{"GameID", t.g}, {"RaceID", t.a}, {"GameTurn", 3}, {"RaceName", "Alpha"}, {"Notes", "None"}, {"TechAdvance", ""}});
             return [&t](const RaceAccess& x) { return runAs(history::SaveTurnNote{{}, RaceId(t.A()), 3, "", "Noted " + std::to_string(++t.made)}, x); };
         }},
        // The race's mail filter and deleting its messages.
        {"messages.saveFilter", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM RaceMessages WHERE RaceID = ?", {t.a});
             t.add("RaceMessages", {{"RaceID", t.a}, {"Turn", 0}});
             return [&t](const RaceAccess& x) {
                 mail::Filter f;
                 f.read = ++t.made % 2 == 0;
                 return runAs(mail::SaveFilter{{}, RaceId(t.A()), f}, x);
             };
         }},
        {"messages.deleteMessage", [](Rights& t) -> Try {
             const MessageId m(t.message());
             return [&t, m](const RaceAccess& x) { return runAs(mail::DeleteMessage{{}, m, mail::Box::Inbox, 3}, x); };
         }},
        {"messages.deleteAllMessages", [](Rights& t) -> Try {
             t.message();
             return [&t](const RaceAccess& x) { return runAs(mail::DeleteAllMessages{{}, RaceId(t.A()), 3}, x); };
         }},
    });
}

void addOrdnanceSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"ordnance.transferXO", [](Rights& t) -> Try {
             // Rounds of an ordnance that has both launches, from the racks into the magazine.
             const int32_t xo = static_cast<int32_t>(t.data().scalar(
                 "SELECT x.WeaponID FROM Weapons x JOIN Weapons m ON m.OrdnanceID = x.OrdnanceID AND m.MissileModID = x.MissileModID"
                 " AND m.FiringMode = 0 WHERE x.FiringMode = 2 ORDER BY x.WeaponID LIMIT 1").toLongOr(0));
             t.data().execute("UPDATE ShipClass SET MagazineCapacity = 100 WHERE ShipClassID = ?", {t.cls});
             const int32_t s = t.ship();
             t.add("ShipXO", {{"ShipID", s}, {"WeaponID", xo}, {"Number", 2}, {"XOSize", 1}});
             return [s, xo](const RaceAccess& x) { return runAs(ordnance::TransferXO{{}, ShipId(s), WeaponId(xo), 1, 1}, x); };
         }},
        {"ordnance.transferAmmo", [](Rights& t) -> Try {
             const int32_t one = t.ship(), two = t.ship();
             return [one, two](const RaceAccess& x) {
                 return runAs(ordnance::TransferAmmo{{}, ordnance::AmmoSides{one, two, {}}, WeaponId(1), 1, 1}, x);
             };
         }},
        {"ordnance.saveClassLoadout", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(ordnance::SaveClassLoadout{{}, ordnance::LoadoutCalc(ShipClassId(static_cast<int32_t>(t.cls)), RaceId(t.A()), false)}, x);
             };
         }},
        {"ordnance.transferCraft", [](Rights& t) -> Try {
             const int32_t one = t.ship(), two = t.ship();
             return [&t, one, two](const RaceAccess& x) {
                 ordnance::CraftState s;
                 s.raceID = t.A();
                 s.shipA = one;
                 s.shipB = two;
                 s.scMode = ordnance::ShipToShip;
                 return runAs(ordnance::TransferCraft{{}, s, ExpendId(1), 1, true, true}, x);
             };
         }},
        {"ordnance.setClassSC", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             const int32_t expend = static_cast<int32_t>(t.data().scalar("SELECT MIN(ExpendID) FROM Expendables").toLongOr(1));
             t.add("ClassSC", {{"ClassID", t.cls}, {"ExpendID", expend}, {"Number", 1}});
             return [s](const RaceAccess& x) { return runAs(ordnance::SetClassSC{{}, ShipId(s)}, x); };
         }},
        {"ordnance.deleteAllAboard", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(ordnance::DeleteAllAboard{{}, ShipId(s), true}, x); };
         }},
        {"ordnance.toggleShowExp", [](Rights& t) -> Try {
             t.research(0);
             return [&t](const RaceAccess& x) { return runAs(ordnance::ToggleShowExp{{}, RaceId(t.A()), TechSystemId(9001)}, x); };
         }},
        {"ordnance.reloadShipXO", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(ordnance::ReloadShipXO{{}, ShipId(s)}, x); };
         }},
    });
}

void addRacewizardSamples(std::map<std::string, Sample>& m) {
    m.insert({

        // The wizard's race is the referee's to make: a player race without a home system.
        {"racewizard.createRace", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 racewizard::NewRace r = racewizard::startNewRace(true);
                 r.title = "Gamma " + std::to_string(++t.made);
                 r.shortName = "Gammas";
                 r.password = r.confirmPassword = "pg";
                 r.home = racewizard::HomeOption::None;
                 return runAs(racewizard::CreateNewRace{{}, r}, x);
             };
         }},
    });
}

void addResearchSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"research.orderResearch", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM RaceTech WHERE RaceID = ? AND TechID = 9002", {t.a});
             return [&t](const RaceAccess& x) {
                 return runAs(research::OrderResearch{{}, RaceId(t.A()), TechSystemId(9002), SystemId(), research::kOrdered}, x);
             };
         }},
        {"research.nextResearchType", [](Rights& t) -> Try {
             const int32_t r = t.research();
             return [&t, r](const RaceAccess& x) {
                 // A research row, then the race's economic level research.
                 return runAs(research::NextResearchType{{}, RaceId(t.A()), RaceTechId(++t.made % 2 == 0 ? r : 0)}, x);
             };
         }},
        {"research.giveData", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM AvailTech WHERE RaceID = ? AND TechSystemID = 9002", {t.a});
             return [&t](const RaceAccess& x) { return runAs(research::GiveData{{}, RaceId(t.A()), TechSystemId(9002)}, x); };
         }},
        {"research.giveTech", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(research::GiveTech{{}, RaceId(t.A()), TechSystemId(9002), false}, x); };
         }},
        {"research.giveTechLevel", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(research::GiveTechLevel{{}, RaceId(t.A()), 2}, x); };
         }},
        {"research.newEconomicLevel", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(research::NewEconomicLevel{{}, RaceId(t.A()), false}, x); };
         }},
        {"research.removeKnownTech", [](Rights& t) -> Try {
             t.add("RaceTech", {{"RaceID", t.a}, {"TechID", 9002}, {"Researching", 0}});
             return [&t](const RaceAccess& x) { return runAs(research::RemoveKnownTech{{}, RaceId(t.A()), TechSystemId(9002), true}, x); };
         }},
        {"research.stopResearch", [](Rights& t) -> Try {
             const int32_t r = t.research();
             return [&t, r](const RaceAccess& x) { return runAs(research::StopResearch{{}, RaceTechId(r)}, x); };
         }},
        // The corrections of points and the head start are the referee's.
        {"research.saveTechPoints", [](Rights& t) -> Try {
             const int32_t r = t.research();
             return [&t, r](const RaceAccess& x) { return runAs(research::SaveTechPoints{{}, RaceTechId(r), 17.0 + ++t.made}, x); };
         }},
        {"research.headStart", [](Rights& t) -> Try {
             t.data().execute("UPDATE Race SET ResearchStatus = 1 WHERE RaceID = ?", {t.a});
             return [&t](const RaceAccess& x) { return runAs(research::HeadStart{{}, RaceId(t.A())}, x); };
         }},
        {"research.saveElPoints", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(research::SaveElPoints{{}, RaceId(t.A()), ++t.made}, x); };
         }},
        // The catalogue serves every game: the referee's.
        {"research.saveModifiers", [](Rights& t) -> Try {
             t.data().execute("DELETE FROM TechSystemModifiers");
             t.add("TechSystemModifiers", {{"AMCost", 0.5}});
             reloadRules();
             return [&t](const RaceAccess& x) {
                 research::ModifierValues v{1, 1, 1, 1, 1, 1, 1, 1, 1};
                 v[8] = ++t.made;
                 return runAs(research::SaveModifiers{{}, v}, x);
             };
         }},
        {"research.newTechSystem", [](Rights&) -> Try {
             return [](const RaceAccess& x) { return runAs(research::NewTechSystem{}, x); };
         }},
        {"research.saveTechSystem", [](Rights& t) -> Try {
             research::TechForm f = *research::showTechSystem(TechSystemId(9001));
             f.code = "AA";
             return [&t, f](const RaceAccess& x) {
                 research::TechForm typed = f;
                 typed.name = "Alpha Array " + std::to_string(++t.made);
                 return runAs(research::SaveTechSystem{{}, TechSystemId(9001), *research::readTechForm(typed).entry}, x);
             };
         }},
        {"research.deleteTechSystem", [](Rights& t) -> Try {
             const int32_t id = 9100 + ++t.made;
             t.add("TechSystem", {{"TechSystemID", id}, {"Name", "Spare"}, {"TechLevel", 2}, {"DevelopCost", 100}});
             reloadRules();
             return [id](const RaceAccess& x) { return runAs(research::DeleteTechSystem{{}, TechSystemId(id)}, x); };
         }},
        {"research.saveOldTechSystem", [](Rights& t) -> Try {
             research::OldTechForm f = *research::showOldTechSystem(TechSystemId(9001));
             f.code = "AA";
             return [&t, f](const RaceAccess& x) {
                 research::OldTechForm typed = f;
                 typed.name = "Alpha Array " + std::to_string(++t.made);
                 return runAs(research::SaveOldTechSystem{{}, TechSystemId(9001), *research::readOldTechForm(typed).entry, {}}, x);
             };
         }},
    });
}

void addShipyardsSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"shipyards.addTask", [](Rights& t) -> Try {
             shipyards::AddTask add;
             add.shipyardID = ShipyardId(static_cast<int32_t>(
                 t.add("Shipyards", {{"RaceID", t.a}, {"ShipyardName", "Yards " + std::to_string(++t.made)}, {"ComplexFleetID", t.fleet.id}})));
             add.systemID = SystemId(t.S());
             add.kind = 1;
             add.classID = ShipClassId(static_cast<int32_t>(t.cls));
             add.fleetID = FleetId(t.F());
             add.unitName = "Kestrel " + std::to_string(t.made);
             add.description = "Build Kestrel";
             add.cost = add.spaces = 10;
             add.rate = 1;
             add.freeCapacity = add.constructionCapacity = 5;
             return [add](const RaceAccess& x) { return runAs(add, x); };
         }},
        {"shipyards.changeTaskRate", [](Rights& t) -> Try {
             const int32_t k = t.task();
             return [k](const RaceAccess& x) { return runAs(shipyards::ChangeTaskRate{{}, TaskId(k), false, false}, x); };
         }},
        {"shipyards.deleteTask", [](Rights& t) -> Try {
             const int32_t k = t.task();
             return [k](const RaceAccess& x) { return runAs(shipyards::DeleteTask{{}, TaskId(k)}, x); };
         }},
        {"shipyards.editTask", [](Rights& t) -> Try {
             const int32_t k = t.task();
             return [k](const RaceAccess& x) { return runAs(shipyards::EditTask{{}, TaskId(k), "New", 1, 0, FleetId()}, x); };
         }},
        {"shipyards.newComplex", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(shipyards::NewComplex{{}, RaceId(t.A()), FleetId(t.F())}, x); };
         }},
        // A new name, the module counts (the referee's) as stored.
        {"shipyards.saveComplex", [](Rights& t) -> Try {
             const auto yard = ShipyardId(static_cast<int32_t>(t.data().scalar("SELECT ShipyardID FROM ShipyardTask WHERE TaskID = ?", {t.task()}).toLongOr(0)));
             return [&t, yard](const RaceAccess& x) {
                 const auto y = rows::find<row::Shipyards>(t.data(), yard);
                 return runAs(shipyards::SaveComplex{{}, yard, "Yards " + std::to_string(++t.made), y ? y->Modules : 0, y ? y->Mobiles : 0,
                                                     y ? y->Machines : 0, false, FleetId(t.F())},
                              x);
             };
         }},
        {"shipyards.deleteComplex", [](Rights& t) -> Try {
             const auto yard = ShipyardId(static_cast<int32_t>(t.data().scalar("SELECT ShipyardID FROM ShipyardTask WHERE TaskID = ?", {t.task()}).toLongOr(0)));
             return [yard](const RaceAccess& x) { return runAs(shipyards::DeleteComplex{{}, yard}, x); };
         }},
        {"shipyards.setYardChoice", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 const auto which = ++t.made % 2 == 0 ? shipyards::YardChoice::Sort : shipyards::YardChoice::Names;
                 return runAs(shipyards::SetYardChoice{{}, RaceId(t.A()), which, 1 + t.made % 3}, x);
             };
         }},
        {"shipyards.setDefaultFleet", [](Rights& t) -> Try {
             const auto yard = ShipyardId(static_cast<int32_t>(t.data().scalar("SELECT ShipyardID FROM ShipyardTask WHERE TaskID = ?", {t.task()}).toLongOr(0)));
             return [&t, yard](const RaceAccess& x) { return runAs(shipyards::SetDefaultFleet{{}, yard, FleetId(t.F())}, x); };
         }},
        // The fleet's ship goes for repair to the complex in its system.
        {"shipyards.sendToShipyard", [](Rights& t) -> Try {
             t.task();
             const int32_t s = t.ship();
             t.data().execute("UPDATE Ship SET RepairCost = 2, DamagedHull = 1 WHERE ShipID = ?", {s});
             return [&t, s](const RaceAccess& x) { return runAs(shipyards::SendToShipyard{{}, FleetId(t.F()), SystemId(t.S()), {ShipId(s)}}, x); };
         }},
    });
}

void addShipsSamples(std::map<std::string, Sample>& m) {
    m.insert({

        // Ships made, copied or given a free magazine are the referee's; the rest the race's own.
        {"ships.newShip", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(ships::NewShip{{}, ShipClassId(static_cast<int32_t>(t.cls)), FleetId(t.F())}, x);
             };
         }},
        {"ships.copyShip", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(ships::CopyShip{{}, ShipId(s), 2, true}, x); };
         }},
        {"ships.standardMagazine", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) {
                 return runAs(ships::StandardMagazine{{}, ShipId(s), ShipClassId(static_cast<int32_t>(t.cls))}, x);
             };
         }},
        {"ships.saveShip", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             ships::ShipEdits e;
             e.name = "Spare " + std::to_string(++t.made);
             e.battles = "0";
             e.built = "1";
             e.maxSupply = "0";
             std::string refusal;
             const ships::SaveShip save = *ships::shipSaveOf(t.unit(RaceAccess(), s), e, false, refusal);
             return [save](const RaceAccess& x) { return runAs(save, x); };
         }},
        {"ships.deleteShip", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [s](const RaceAccess& x) { return runAs(ships::DeleteShip{{}, ShipId(s)}, x); };
         }},
        {"ships.deleteCarried", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             t.add("ShipSC", {{"ShipID", s}, {"ExpendID", 1}, {"Number", 2}});
             return [s](const RaceAccess& x) { return runAs(ships::DeleteCarried{{}, ShipId(s), true}, x); };
         }},
        {"ships.recordBattle", [](Rights& t) -> Try {
             const int32_t s = t.ship();
             return [&t, s](const RaceAccess& x) { return runAs(ships::RecordBattle{{}, ShipId(s), "Rigel " + std::to_string(++t.made), 2}, x); };
         }},
        // A freighter with spare holds handed to the government pool.
        {"ships.sellToCFN", [](Rights& t) -> Try {
             const int32_t c = t.newClass();
             t.data().execute("UPDATE ShipClass SET AvailableHolds = 10 WHERE ShipClassID = ?", {c});
             const int32_t s = static_cast<int32_t>(t.data().scalar("SELECT ShipID FROM Ship WHERE ShipClassID = ?", {c}).toLongOr(0));
             return [s](const RaceAccess& x) { return runAs(ships::SellToCFN{{}, ShipId(s), false}, x); };
         }},
    });
}

void addSupplySamples(std::map<std::string, Sample>& m) {
    m.insert({
        {"supply.generateNetwork", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(supply::GenerateSupplyNetwork{{}, RaceId(t.A())}, x); };
         }},
        {"supply.moveDepot", [](Rights& t) -> Try {
             const SystemId from(static_cast<int32_t>(build::system(t.data(), t.g).insert().id));
             t.add("Depot", {{"RaceID", t.a}, {"SystemID", from}, {"PlacementTurn", 1}});
             return [&t, from](const RaceAccess& x) { return runAs(supply::MoveDepot{{}, RaceId(t.A()), from, SystemId(t.S())}, x); };
         }},
    });
}

// Race Alpha's battle map of its home system, as the window holds it, with the ships in its groups.
std::shared_ptr<tactical::BattleMap> alphaMap(Rights& t) {
    auto m = std::make_shared<tactical::BattleMap>();
    m->viewRaceID = RaceId(t.A());
    m->systemID = SystemId(t.S());
    EXPECT_TRUE(runAction("test", [&] {
        m->LoadAllRaces();
        m->LoadSystemGroupShips(m->systemID);
    }));
    return m;
}

void addTacticalSamples(std::map<std::string, Sample>& m) {
    m.insert({

        {"tactical.newMapGroup", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(tactical::NewMapGroup{{}, FleetId(t.F()), SystemId(t.S()), "Van " + std::to_string(++t.made), {}}, x);
             };
         }},
        {"tactical.renameMapGroup", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             return [&t, g](const RaceAccess& x) {
                 return runAs(tactical::RenameMapGroup{{}, FleetId(t.F()), g, "Rear " + std::to_string(++t.made), false}, x);
             };
         }},
        {"tactical.nameMainGroup", [](Rights& t) -> Try {
             t.mapGroup(true);
             return [&t](const RaceAccess& x) { return runAs(tactical::NameMainGroup{{}, FleetId(t.F()), "Main " + std::to_string(++t.made)}, x); };
         }},
        {"tactical.deleteMapGroup", [](Rights& t) -> Try {
             t.mapGroup(true);
             const MapGroupId g(t.mapGroup(false));
             return [&t, g](const RaceAccess& x) { return runAs(tactical::DeleteMapGroup{{}, FleetId(t.F()), g, false}, x); };
         }},
        {"tactical.moveShipsToGroup", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             const ShipId s(t.ship());
             return [&t, g, s](const RaceAccess& x) { return runAs(tactical::MoveShipsToGroup{{}, FleetId(t.F()), g, {s}, 3, 0}, x); };
         }},
        {"tactical.saveMapGroupPlace", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             return [&t, g](const RaceAccess& x) {
                 tactical::SaveMapGroupPlace c;
                 c.fleetID = FleetId(t.F()), c.groupID = g, c.systemID = SystemId(t.S()), c.radian = 3, c.distance = ++t.made % 9;
                 return runAs(c, x);
             };
         }},
        {"tactical.deleteMapGroupPlot", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             t.data().execute("UPDATE MapGroup SET DestX = 5, DestY = 5 WHERE MapGroupID = ?", {Variant(g)});
             return [&t, g](const RaceAccess& x) { return runAs(tactical::DeleteMapGroupPlot{{}, FleetId(t.F()), g}, x); };
         }},
        {"tactical.newItemGroup", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(tactical::NewItemGroup{{}, RaceId(t.A()), SystemId(t.S()), "Screen " + std::to_string(++t.made), {}}, x);
             };
         }},
        {"tactical.renameItemGroup", [](Rights& t) -> Try {
             const ItemGroupId g(t.itemGroup());
             return [&t, g](const RaceAccess& x) { return runAs(tactical::RenameItemGroup{{}, g, "Picket " + std::to_string(++t.made), false}, x); };
         }},
        {"tactical.saveGroupPosition", [](Rights& t) -> Try {
             const ItemGroupId g(t.itemGroup());
             return [&t, g](const RaceAccess& x) { return runAs(tactical::SaveGroupPosition{{}, g, 0, 0, 3, double(++t.made % 9), "Alpha-A"}, x); };
         }},
        {"tactical.deleteItemGroup", [](Rights& t) -> Try {
             const ItemGroupId g(t.itemGroup());
             return [g](const RaceAccess& x) { return runAs(tactical::DeleteItemGroup{{}, g, false}, x); };
         }},
        {"tactical.moveGroupItems", [](Rights& t) -> Try {
             const ItemGroupId g(t.itemGroup());
             t.data().execute("INSERT INTO GroupItems (ItemGroupID, ExpendID, Amount) VALUES (?, 1, 50)", {Variant(g)});
             return [&t, g](const RaceAccess& x) {
                 return runAs(tactical::MoveGroupItems{{}, RaceId(t.A()), SystemId(t.S()), g, ExpendId(1), 1, false, {}}, x);
             };
         }},
        {"tactical.saveItemTotal", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(tactical::SaveItemTotal{{}, RaceId(t.A()), SystemId(t.S()), ExpendId(1), "Buoy", std::to_string(1 + ++t.made % 9)}, x);
             };
         }},
        {"tactical.recordTransitOrder", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             return [&t, g](const RaceAccess& x) {
                 return runAs(tactical::RecordTransitOrder{{}, g, "Transit order " + std::to_string(++t.made) + "\r\n"}, x);
             };
         }},
        // The battle map's writes, on race Alpha's map with a group holding a ship and another.
        {"tactical.orderGroupSpeed", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             const auto m = alphaMap(t);
             return [m, g](const RaceAccess& x) { return runAs(tactical::OrderGroupSpeed{{}, m.get(), g, -1, {}}, x); };
         }},
        {"tactical.orderGroupCourse", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             const auto m = alphaMap(t);
             return [m, g](const RaceAccess& x) { return runAs(tactical::OrderGroupCourse{{}, m.get(), g, 0, 90, {}}, x); };
         }},
        {"tactical.saveSideGroups", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             const auto m = alphaMap(t);
             m->group(g)->Xcor = 4242;
             return [&t, m](const RaceAccess& x) { return runAs(tactical::SaveSideGroups{{}, m->side(RaceId(t.A()))}, x); };
         }},
        {"tactical.newTaskGroup", [](Rights& t) -> Try {
             const MapGroupId g(t.mapGroup(false));
             const auto m = alphaMap(t);
             return [m, g](const RaceAccess& x) { return runAs(tactical::NewTaskGroup{{}, m.get(), g, "Van", {}}, x); };
         }},
        {"tactical.transferShip", [](Rights& t) -> Try {
             const MapGroupId from(t.mapGroup(false)), to(t.mapGroup(false));
             const ShipId s(t.ship());
             t.data().execute("UPDATE Ship SET MapGroupID = ? WHERE ShipID = ?", {Variant(from), Variant(s)});
             const auto m = alphaMap(t);
             return [m, from, to, s](const RaceAccess& x) { return runAs(tactical::TransferGroupShip{{}, m.get(), from, to, s}, x); };
         }},
        {"tactical.recordView", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(tactical::RecordLastRacialView{{}, RaceId(t.A()), SystemId(t.S()), {1.5, ++t.made, 0}}, x);
             };
         }},
    });
}

// What windows stored on opening or finishing outside the list before: the referee's.
void addWindowStepSamples(std::map<std::string, Sample>& m) {
    m.insert({
        {"races.setUpRelations", [](Rights&) -> Try {
             return [](const RaceAccess& x) { return runAs(racialrelations::SetUpRelations{}, x); };
         }},
        {"messages.setSummaryRace", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(summary::SetSummaryRace{{}, RaceId(t.A()), ++t.made % 2 == 0}, x); };
         }},
        {"racewizard.adoptCustomHome", [](Rights& t) -> Try {
             const SystemId home(static_cast<int32_t>(t.add("System", {{"GameID", t.g}, {"SystemNumber", 700 + ++t.made}})));
             return [&t, home](const RaceAccess& x) { return runAs(racewizard::AdoptCustomHome{{}, RaceId(t.A()), home, false}, x); };
         }},
    });
}

void addUniverseSamples(std::map<std::string, Sample>& m) {
    m.insert({

        // Generation runs for race Alpha, each on a generator of its own; a new race's home
        // system is the referee's too.
        {"universe.newSystem", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 t.generationGame();
                 SystemGenerator gen;
                 return runAs(GenerateNewSystem{{}, &gen, false, RaceId(t.A()), true}, x);
             };
         }},
        {"universe.exploreWarpPoint", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(false, true);
             return [&t, wp](const RaceAccess& x) {
                 t.generationGame();
                 SystemGenerator gen;
                 gen.shown.SystemID = rows::find<row::WarpPoint>(t.data(), wp)->SystemID;
                 return runAs(ExploreWarpPoint{{}, &gen, wp, "Unexplored", RaceId(t.A())}, x);
             };
         }},
        {"universe.saveGeneratedSystem", [](Rights& t) -> Try {
             auto gen = t.waitingRun();
             return [&t, gen](const RaceAccess& x) { return runAs(SaveGeneratedSystem{{}, gen.get(), "Found " + std::to_string(++t.made)}, x); };
         }},
        {"universe.cancelGeneratedSystem", [](Rights& t) -> Try {
             auto gen = t.waitingRun();
             return [gen](const RaceAccess& x) { return runAs(CancelGeneratedSystem{{}, gen.get()}, x); };
         }},
        // Each warp network edit on a system of its own: two warp points, linked when `linked`.
        {"universe.addWarpPoint", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).insert();
             return [s](const RaceAccess& x) { return runAs(AddWarpPoint{{}, SystemId(static_cast<int32_t>(s.id)), {1, 3, 3}}, x); };
         }},
        {"universe.changeWarpPoint", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(false);
             return [wp](const RaceAccess& x) { return runAs(ChangeWarpPoint{{}, wp, {2, 9, 9}}, x); };
         }},
        {"universe.deleteWarpPoint", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(true);
             return [wp](const RaceAccess& x) { return runAs(DeleteWarpPoint{{}, wp}, x); };
         }},
        {"universe.linkWarpPoints", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(false);
             return [wp](const RaceAccess& x) { return runAs(LinkWarpPoints{{}, wp, WarpPointId(wp.value() + 1)}, x); };
         }},
        {"universe.breakWarpLink", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(true);
             return [wp](const RaceAccess& x) { return runAs(BreakWarpLink{{}, wp}, x); };
         }},
        {"universe.hideWarpLink", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(true, true);
             return [&t, wp](const RaceAccess& x) { return runAs(HideWarpLink{{}, RaceId(t.A()), wp}, x); };
         }},
        {"universe.chartWarpPoint", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(false);
             return [&t, wp](const RaceAccess& x) {
                 const SystemId s = rows::find<row::WarpPoint>(t.data(), wp)->SystemID;
                 return runAs(ChartWarpPoint{{}, RaceId(t.A()), "Alpha", s, "Far", wp, "1"}, x);
             };
         }},
        {"universe.exploreWarpLink", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(true);
             return [&t, wp](const RaceAccess& x) {
                 const SystemId s = rows::find<row::WarpPoint>(t.data(), wp)->SystemID;
                 return runAs(ExploreWarpLink{{}, RaceId(t.A()), "Alpha", s, "Far", wp, "1"}, x);
             };
         }},
        {"universe.teachStartSystem", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).insert();
             return [&t, s](const RaceAccess& x) {
                 return runAs(TeachStartSystem{{}, RaceId(t.A()), "Alpha", SystemId(static_cast<int32_t>(s.id)), "Far"}, x);
             };
         }},
        {"universe.removeSystemKnowledge", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).surveyedBy(t.a, "Far").insert();
             return [&t, s](const RaceAccess& x) {
                 return runAs(RemoveSystemKnowledge{{}, RaceId(t.A()), "Alpha", SystemId(static_cast<int32_t>(s.id))}, x);
             };
         }},
        // The system window's own edits, on the race's own records of a system of its own.
        {"universe.revealWarpPoint", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(false, true);
             return [&t, wp](const RaceAccess& x) {
                 const SystemId s = rows::find<row::WarpPoint>(t.data(), wp)->SystemID;
                 const RaceWPSurveyId row(static_cast<int32_t>(t.data().scalar("SELECT RaceWPSurvey FROM RaceWPSurvey WHERE RaceID = ? AND WarpPointID = ?",
                                                                                {t.a, wp}).toLong()));
                 return runAs(RevealWarpPoint{{}, RaceId(t.A()), s, row}, x);
             };
         }},
        {"universe.hideOwnWarpLink", [](Rights& t) -> Try {
             const WarpPointId wp = t.warpPair(true, true);
             return [&t, wp](const RaceAccess& x) { return runAs(HideOwnWarpLink{{}, RaceId(t.A()), wp, "Far"}, x); };
         }},
        {"universe.setProbe", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 game().bPlayerUpdate = true;  // the game lets players update their surveys
                 const CommandResult r = runAs(SetProbe{{}, RaceId(t.A()), SystemId(t.S()), true}, x);
                 game().bPlayerUpdate = false;
                 return r;
             };
         }},
        {"universe.setNotEntered", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SetNotEntered{{}, RaceId(t.A()), SystemId(t.S()), true}, x); };
         }},
        {"universe.addSurveyOrder", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(AddSurveyOrder{{}, RaceId(t.A()), SystemId(t.S()), 1}, x); };
         }},
        {"universe.removeLastSurveyOrder", [](Rights& t) -> Try {
             t.add("SystemSurvey", {{"RaceID", t.a}, {"SystemID", t.S()}, {"SurveyID", 2}});
             return [&t](const RaceAccess& x) { return runAs(RemoveLastSurveyOrder{{}, RaceId(t.A()), SystemId(t.S())}, x); };
         }},
        {"universe.depopulateSystem", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(DepopulateSystem{{}, SystemId(t.S())}, x); };
         }},
        // A system of its own, deleted.
        {"universe.deleteSystem", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).planet("T").insert();
             return [s](const RaceAccess& x) { return runAs(DeleteSystem{{}, SystemId(static_cast<int32_t>(s.id))}, x); };
         }},
        {"universe.setControlRace", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(SetControlRace{{}, RaceId(t.A()), SystemId(t.S()), RaceId(static_cast<int32_t>(t.b))}, x);
             };
         }},
        {"universe.setSector", [](Rights& t) -> Try {
             const AdminCommandId sector(t.command());
             return [&t, sector](const RaceAccess& x) { return runAs(SetSector{{}, RaceId(t.A()), SystemId(t.S()), sector}, x); };
         }},
        {"universe.setICNStatus", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) { return runAs(SetICNStatus{{}, RaceId(t.A()), SystemId(t.S()), 1}, x); };
         }},
        {"universe.saveSystemNotes", [](Rights& t) -> Try {
             t.data().execute("INSERT OR IGNORE INTO SystemNotes (RaceID, SystemID, Notes) VALUES (?, ?, 'No notes')", {t.a, t.S()});
             return [&t](const RaceAccess& x) {
                 return runAs(SaveSystemNotes{{}, RaceId(t.A()), SystemId(t.S()), "Noted " + std::to_string(++t.made)}, x);
             };
         }},
        // The system window's body edits: the race's own name for its planet, the referee's slots,
        // belts and bodies on a system of their own.
        {"universe.savePopulation", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 // The slots as they stand: the name alone changes.
                 const BodyRecord now = *ReadBody(BodyKey::ofPlanet(PlanetId(t.planet())));
                 PopulationFigures same;
                 same.race[0] = now.RaceID;
                 same.race[1] = now.RaceID2;
                 same.pop[0] = now.Population;
                 same.pop[1] = now.Population2;
                 same.iu[0] = now.IU;
                 same.iu[1] = now.IU2;
                 return runAs(SavePopulation{{}, RaceId(t.A()), BodyKey::ofPlanet(PlanetId(t.planet())),
                                             "Sol " + std::to_string(++t.made), same, std::nullopt},
                              x);
             };
         }},
        {"universe.setGrowthSwitch", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(SetGrowthSwitch{{}, BodyKey::ofPlanet(PlanetId(t.planet())), 1, ++t.made % 2 == 0}, x);
             };
         }},
        {"universe.createAsteroidColonies", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).planet("Ast", {{"Distance", 5}}).insert();
             const PlanetId belt(static_cast<int32_t>(s.planets[0]));
             return [&t, belt](const RaceAccess& x) {
                 game().bPlayerUpdate = true;  // the game lets players place their colonies
                 const CommandResult r = runAs(CreateAsteroidColonies{{}, RaceId(t.A()), belt, {2, 5}}, x);
                 game().bPlayerUpdate = false;
                 return r;
             };
         }},
        {"universe.addAsteroid", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).planet("Ast", {{"Distance", 5}}).insert();
             const PlanetId belt(static_cast<int32_t>(s.planets[0]));
             return [&t, belt](const RaceAccess& x) {
                 game().bPlayerUpdate = true;
                 const CommandResult r = runAs(AddAsteroid{{}, RaceId(t.A()), belt, 3}, x);
                 game().bPlayerUpdate = false;
                 return r;
             };
         }},
        {"universe.renameSystem", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 return runAs(RenameSystem{{}, RaceId(t.A()), SystemId(t.S()), "Sol " + std::to_string(++t.made), false}, x);
             };
         }},
        {"universe.savePlanet", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).planet("T").insert();
             const PlanetId p(static_cast<int32_t>(s.planets[0]));
             return [p](const RaceAccess& x) { return runAs(SavePlanet{{}, p, {"T", MinContentId(3), 5, 5, 3}}, x); };
         }},
        {"universe.deletePlanet", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).planet("T").insert();
             const PlanetId p(static_cast<int32_t>(s.planets[0]));
             return [p](const RaceAccess& x) { return runAs(DeletePlanet{{}, p}, x); };
         }},
        {"universe.addMoon", [](Rights& t) -> Try {
             const auto s = build::system(t.data(), t.g).number(100 + ++t.made).planet("G").insert();
             const PlanetId p(static_cast<int32_t>(s.planets[0]));
             return [p](const RaceAccess& x) { return runAs(AddMoon{{}, p, {"O2", MinContentId(3), 4, 2}}, x); };
         }},
        {"universe.saveMoon", [](Rights& t) -> Try {
             const MoonId m(static_cast<int32_t>(t.add("Moon", {{"PlanetID", t.planet()}, {"Type", "O2"}})));
             return [m](const RaceAccess& x) { return runAs(SaveMoon{{}, m, {"O1", MinContentId(3), 4, 2}}, x); };
         }},
        // Rules shared by every game: the referee's.
        {"universe.saveWPModifiers", [](Rights& t) -> Try {
             return [&t](const RaceAccess& x) {
                 SaveWPModifiers c;
                 c.values.star[2] = ++t.made % 100;
                 return runAs(c, x);
             };
         }},
        // The race's survey record, while the game lets players survey.
        {"universe.saveSystemSurvey", [](Rights& t) -> Try {
             game().bPlayerUpdate = true;
             return [&t](const RaceAccess& x) {
                 return runAs(SaveSystemSurvey{{}, RaceId(t.A()), SystemId(t.S()), {1 + ++t.made % 150, 0, 0, 0, 0, 0, 0, 0}}, x);
             };
         }},
        {"universe.deleteMoon", [](Rights& t) -> Try {
             const MoonId m(static_cast<int32_t>(t.add("Moon", {{"PlanetID", t.planet()}, {"Type", "O2"}})));
             return [m](const RaceAccess& x) { return runAs(DeleteMoon{{}, m}, x); };
         }},
    });
}

std::map<std::string, Sample> commandSamples() {
    std::map<std::string, Sample> m;
    addClassesSamples(m);
    addRacesSamples(m);
    addDesignsSamples(m);
    addEconomySamples(m);
    addAutodesignSamples(m);
    addCombatSamples(m);
    addCommandSamples(m);
    addDamageSamples(m);
    addFleetsSamples(m);
    addFreightSamples(m);
    addGamesSamples(m);
    addMapsSamples(m);
    addMessagesSamples(m);
    addOrdnanceSamples(m);
    addRacewizardSamples(m);
    addResearchSamples(m);
    addShipyardsSamples(m);
    addShipsSamples(m);
    addSupplySamples(m);
    addTacticalSamples(m);
    addWindowStepSamples(m);
    addUniverseSamples(m);
    return m;
}

// Every command the code defines is in the list (an unlisted one is refused at run by its name).
TEST(CommandList, HoldsEveryCommandTheCodeDefinesOnce) {
    std::set<std::string> listed;
    for (const CommandEntry& e : commandList()) EXPECT_TRUE(listed.insert(e.name).second) << e.name << " is listed twice";
    const std::regex defined(R"re(static\s+constexpr\s+const\s+char\s*\*\s*command\s*=\s*"([^"]+)")re");
    int found = 0;
    for (const auto& f : codeFiles(sourceRoot())) {
        const std::string code = readFile(f);
        for (std::sregex_iterator m(code.begin(), code.end(), defined), end; m != end; ++m, ++found)
            EXPECT_TRUE(listed.count((*m)[1])) << (*m)[1] << " (" << f.filename().string() << ") is not in the command list";
    }
    EXPECT_EQ(found, static_cast<int>(listed.size())) << "a listed command that no code defines";
}

TEST_F(Rights, EveryListedCommandRefusesOthersAndLetsThoseItShould) {
    const auto samples = commandSamples();
    for (const auto& [name, sample] : samples) EXPECT_TRUE(rightOf(name)) << name << " has a sample but is not listed";
    auto rowsWritten = [] { return ctx().game->counters().rowsChanged + ctx().report->counters().rowsChanged; };
    enum class Who { Other, Own, SpaceMaster };
    std::set<std::string> unplaced;
    for (const CommandEntry& e : commandList()) {
        const auto it = samples.find(e.name);
        if (it == samples.end()) {
            ADD_FAILURE() << e.name << " has no sample in the rights test";
            continue;
        }
        std::vector<NamedId> named;  // the ids the sample names, as the Space Master ran it
        for (Who who : {Who::Other, Who::Own, Who::SpaceMaster}) {
            const Try attempt = it->second(*this);
            attemptSetting() = {};
            const RaceAccess x = who == Who::Other ? playerOf(b) : who == Who::Own ? playerOf(a) : spaceMaster();
            const bool allowed = who == Who::SpaceMaster || (who == Who::Own && e.right == Right::Player);
            dlg.clear();
            const long long before = rowsWritten();
            const CommandResult r = attempt(x);
            const char* as = who == Who::Other ? " as another race's player" : who == Who::Own ? " as the race's player" : " as the Space Master";
            if (allowed) {
                EXPECT_TRUE(r.done) << e.name << as << ": " << r.refusal;
            } else {
                EXPECT_TRUE(rightsRefusal(r.refusal)) << e.name << as << ": " << r.refusal;
                EXPECT_EQ(rowsWritten(), before) << e.name << as << " wrote rows";
            }
            EXPECT_TRUE(dlg.shown.empty()) << e.name << as << " showed " << dlg.shown.front().text;
            EXPECT_TRUE(attemptSetting().ran) << e.name << "'s sample does not run it through runAs";
            named = attemptSetting().named;
            unplaced.insert(attemptSetting().unplaced.begin(), attemptSetting().unplaced.end());
        }

        // The rows it may not act on: refused, and the file as it was.
        // Each inside a transaction undone afterwards, so that its rows and copies stay out of the
        // commands that follow.
        auto judge = [&](Alter alter, int target, const std::string& as, bool first = false) {
            db().begin();
            struct Undo {
                ~Undo() { dbVeltrane().rollback(); }
            } undo;
            const Try attempt = it->second(*this);
            AttemptSetting& s = attemptSetting();
            s = {};
            s.alter = alter;
            s.target = target;
            s.forgeTo = b;
            s.foreignRace = b;
            s.first = first;
            FileState before;
            bool namesAlpha = false;
            s.beforeRun = [&] {
                before = fileState();
                for (const NamedId& n : attemptSetting().named)
                    if (const OwnedKind* k = ownedKind(n.kind); k && n.id > 0) namesAlpha = namesAlpha || ownerOfRow(*k, n.id) == a;
            };
            const RaceAccess x = alter == Alter::Forge ? playerOf(b) : alter == Alter::Missing ? spaceMaster() : playerOf(a);
            dlg.clear();
            const CommandResult r = attempt(x);
            if (!s.ran || !s.altered || (alter == Alter::Forge && !namesAlpha)) return;
            const FileState after = fileState();
            EXPECT_TRUE(r.refused() && !r.done) << e.name << as << ": " << (r.done ? "done" : "failed without a refusal");
            EXPECT_TRUE(before == after) << e.name << as << " changed:" << changedTables(before, after);
            EXPECT_TRUE(dlg.shown.empty()) << e.name << as << " showed " << dlg.shown.front().text;
        };
        judge(Alter::Forge, -1, " as another race's player naming his own race");
        int missing = 0, foreign = 0;
        for (const NamedId& n : named) {
            if (n.id <= 0) continue;
            if (alterable(Alter::Missing, n.kind))
                judge(Alter::Missing, missing++, " as the Space Master on a " + n.kind + " that does not exist");
            if (alterable(Alter::Foreign, n.kind) && e.right == Right::Player) {
                judge(Alter::Foreign, foreign, " as the race's player on another race's " + n.kind);
                if (n.inList) judge(Alter::Foreign, foreign, " as the race's player on another race's " + n.kind + " first in the list", true);
            }
            if (alterable(Alter::Foreign, n.kind)) ++foreign;
        }
    }
    for (const std::string& kind : unplaced)
        ADD_FAILURE() << "a command names a " << kind << "Id, which the rights test places neither among a race's rows nor the shared ones";
}

}  // namespace
}  // namespace vt::test
