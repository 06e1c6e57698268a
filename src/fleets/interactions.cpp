#include "fleets/interactions.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/batchinsert.h"
#include "core/commandwrites.h"
#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "core/textlog.h"
#include "row/ids.h"

namespace vt::fleets {

namespace {

const std::string kLineEnd = "\r\n";

const char* optionColumn(InteractionOption o) {
    switch (o) {
        case InteractionOption::InteractionsOnly: return "InteractionsOnly";
        case InteractionOption::NotAllied: return "NotAllied";
        case InteractionOption::SensorNets: return "SensorNets";
        case InteractionOption::Populations: return "Populations";
        case InteractionOption::Occupied: return "Occupied";
    }
    return "InteractionsOnly";
}

struct FleetAt {
    long fleetID;
    RaceId raceID;
    std::string fleetName, raceTitle, systemName;
};
struct SystemFleets {
    long systemID = 0, number = 0;
    std::vector<FleetAt> fleets;  // by race, then fleet
    std::set<RaceId> races() const {
        std::set<RaceId> r;
        for (const auto& f : fleets) r.insert(f.raceID);
        return r;
    }
};

// Race headings and fleet lines of the given fleets (already in race order).
std::string fleetLines(const std::vector<const FleetAt*>& fleets) {
    std::string out;
    std::optional<RaceId> race;
    for (const FleetAt* f : fleets) {
        if (f->raceID != race) out += f->raceTitle + " (" + f->systemName + ")" + kLineEnd;
        race = f->raceID;
        out += "  " + f->fleetName + kLineEnd;
    }
    return out;
}
std::string fleetLines(const SystemFleets& s) {
    std::vector<const FleetAt*> all;
    for (const auto& f : s.fleets) all.push_back(&f);
    return fleetLines(all);
}
std::string systemLine(long number) { return kLineEnd + "System " + NumberText(number) + kLineEnd; }

// Whether two races regard each other as friendly, each way; asked once per pair.
class Alliances {
public:
    bool allied(RaceId a, RaceId b) { return friendly(a, b) && friendly(b, a); }

private:
    bool friendly(RaceId a, RaceId b) {
        auto key = std::make_pair(a, b);
        auto it = memo_.find(key);
        if (it != memo_.end()) return it->second;
        return memo_[key] = CheckRelationshipFriendly(a, b);
    }
    std::map<std::pair<RaceId, RaceId>, bool> memo_;
};

struct Body {
    RaceId race1, occ1, race2, occ2;
};

}  // namespace

namespace {

struct GameInteractions {
    int32_t InteractionsOnly{}, NotAllied{}, SensorNets{}, Populations{}, Occupied{};
    std::string CompareFleets;
    VT_COLUMNS(GameInteractions, InteractionsOnly, NotAllied, SensorNets, Populations, Occupied, CompareFleets)
};

struct FleetPlace {
    int32_t SystemID{}, RaceID{};
    VT_COLUMNS(FleetPlace, SystemID, RaceID)
};

struct FleetInSystem {
    int32_t FleetID{}, SystemID{}, SystemNumber{};
    RaceId RaceID;
    std::string FleetName, Name, RaceTitle;
    VT_COLUMNS(FleetInSystem, FleetID, SystemID, SystemNumber, RaceID, FleetName, Name, RaceTitle)
};

struct SensorNetAt {
    int32_t SystemID{};
    RaceId RaceID;
    std::string RaceTitle, Name;
    VT_COLUMNS(SensorNetAt, SystemID, RaceID, RaceTitle, Name)
};

struct PeopledBody {
    int32_t SystemID{};
    RaceId RaceID, OccupyingRaceID, RaceID2, OccupyingRaceID2;
    VT_COLUMNS(PeopledBody, SystemID, RaceID, OccupyingRaceID, RaceID2, OccupyingRaceID2)
};

struct RaceTitleOnly {
    std::string RaceTitle;
    VT_COLUMNS(RaceTitleOnly, RaceTitle)
};

struct RaceAndSystemName {
    std::string RaceTitle, Name;
    VT_COLUMNS(RaceAndSystemName, RaceTitle, Name)
};

// The options and the stored part of the report; the appended entries only when `withText`,
// since the impulse needs the options alone and the report grows all campaign long.
InteractionView readGameInteractions(bool withText) {
    InteractionView v;
    const auto g = rows::queryFirst<GameInteractions>(
        dbVeltrane(),
        std::string("SELECT InteractionsOnly, NotAllied, SensorNets, Populations, Occupied, ") +
            (withText ? "CompareFleets" : "'' AS CompareFleets") + " FROM Game WHERE GameID = ?",
        {currentGameId()});
    if (!g) return v;
    v.gameFound = true;
    v.options = {g->InteractionsOnly, g->NotAllied, g->SensorNets, g->Populations, g->Occupied};
    if (withText) v.text = loggedText(dbVeltrane(), TextLog::CompareFleets, currentGameId().value(), g->CompareFleets);
    return v;
}

}  // namespace

InteractionView readInteractions() {
    return trap("DisplayFleetInfo", [] { return readGameInteractions(true); });
}

void setInteractionOption(InteractionOption option, bool ticked) {
    trap("chkInteraction_Click", [&] {
        WindowSettingWrite setting;
        dbVeltrane().execute(std::string("UPDATE Game SET ") + optionColumn(option) + " = ? WHERE GameID = ?", {ticked ? 1 : 0, currentGameId()});
    });
}

namespace {

// A race's sensor net in a system.
struct Net {
    RaceId raceID;
    std::string title, name;
};

std::map<long, std::vector<Net>> readSensorNets(Database& db, GameId gameID) {
    std::map<long, std::vector<Net>> nets;
    for (const SensorNetAt& n : rows::query<SensorNetAt>(
             db,
             "SELECT k.SystemID, k.RaceID, r.RaceTitle, k.Name FROM RaceSysSurvey k JOIN Race r ON r.RaceID = k.RaceID "
             "JOIN System s ON s.SystemID = k.SystemID WHERE s.GameID = ? AND k.SensorNet = 1 ORDER BY k.SystemID, k.RaceID",
             {gameID}))
        nets[n.SystemID].push_back({n.RaceID, n.RaceTitle, n.Name});
    return nets;
}

std::map<long, std::vector<Body>> readPeopledBodies(Database& db, GameId gameID) {
    std::map<long, std::vector<Body>> bodies;
    for (const PeopledBody& p : rows::query<PeopledBody>(
             db,
             "SELECT st.SystemID, p.RaceID, p.OccupyingRaceID, p.RaceID2, p.OccupyingRaceID2 FROM Planet p JOIN Star st ON st.StarID = p.StarID "
             "JOIN System s ON s.SystemID = st.SystemID WHERE s.GameID = ?1 AND (p.RaceID > 0 OR p.RaceID2 > 0) UNION ALL "
             "SELECT st.SystemID, m.RaceID, m.OccupyingRaceID, m.RaceID2, m.OccupyingRaceID2 FROM Moon m JOIN Planet p ON p.PlanetID = m.PlanetID "
             "JOIN Star st ON st.StarID = p.StarID JOIN System s ON s.SystemID = st.SystemID WHERE s.GameID = ?1 AND (m.RaceID > 0 OR m.RaceID2 > 0)",
             {gameID}))
        bodies[p.SystemID].push_back({p.RaceID, p.OccupyingRaceID, p.RaceID2, p.OccupyingRaceID2});
    return bodies;
}

// Only a system with fleets of two races, a sensor net or a peopled body can be reported:
// one pass over the fleets' places finds those, and only their fleets are read in full
// (reading and sorting every fleet of the game was the most of an impulse that grew
// faster than the fleets).
void markCandidateSystems(Database& db, GameId gameID, const std::map<long, std::vector<Net>>& nets,
                          const std::map<long, std::vector<Body>>& bodies) {
    db.execute("CREATE TEMP TABLE IF NOT EXISTS InteractionSystem (SystemID INTEGER PRIMARY KEY)");
    db.execute("DELETE FROM temp.InteractionSystem");
    std::unordered_map<long, long> firstRace;  // system -> the race of its first fleet, 0 once a second race came
    for (const FleetPlace& f : rows::query<FleetPlace>(
             db, "SELECT f.SystemID, f.RaceID FROM Fleet f CROSS JOIN Race r ON r.RaceID = f.RaceID WHERE r.GameID = ?", {gameID})) {
        auto [it, added] = firstRace.emplace(f.SystemID, f.RaceID);
        if (!added && it->second != f.RaceID) it->second = 0;
    }
    std::vector<long> candidates;
    for (const auto& [system, race] : firstRace)
        if (race == 0 || nets.count(system) || bodies.count(system)) candidates.push_back(system);
    std::sort(candidates.begin(), candidates.end());
    // Hundreds of candidates a few statements, not one each.
    insertRows("INSERT INTO temp.InteractionSystem (SystemID) VALUES", 1, candidates.size(),
               [&candidates](size_t i, RowBinder& row) { row << static_cast<int64_t>(candidates[i]); });
}

// Every fleet of the game in such a system its race knows, system by system. The joins are in
// the order they are walked (the candidates, their fleets by place, each fleet's race, its name of
// the system, the system's number), each a key look-up: left to the planner, a newer library led
// with the fleets or the names and took ten times as long.
std::vector<SystemFleets> readCandidateFleets(Database& db, GameId gameID) {
    std::vector<SystemFleets> systems;
    std::map<long, size_t> bySystem;
    for (const FleetInSystem& f : rows::query<FleetInSystem>(
             db,
             "SELECT f.FleetID, f.FleetName, f.SystemID, s.SystemNumber, k.Name, f.RaceID, r.RaceTitle FROM temp.InteractionSystem c "
             "CROSS JOIN Fleet f ON f.SystemID = c.SystemID "
             "CROSS JOIN Race r ON r.RaceID = f.RaceID CROSS JOIN RaceSysSurvey k ON k.RaceID = f.RaceID AND k.SystemID = f.SystemID "
             "CROSS JOIN System s ON s.SystemID = f.SystemID WHERE r.GameID = ? ORDER BY s.SystemNumber, f.SystemID, f.RaceID, f.FleetID",
             {gameID})) {
        auto [it, added] = bySystem.emplace(f.SystemID, systems.size());
        if (added) systems.push_back({f.SystemID, f.SystemNumber, {}});
        systems[it->second].fleets.push_back({f.FleetID, f.RaceID, f.FleetName, f.RaceTitle, f.Name});
    }
    return systems;
}

// The sensor nets of a system, as each meeting lists them.
std::string netLines(const std::map<long, std::vector<Net>>& nets, long systemID) {
    std::string out;
    if (auto n = nets.find(systemID); n != nets.end())
        for (const Net& net : n->second) out += net.title + " sensor net in system" + kLineEnd;
    return out;
}

// Fleets of two races that are not allied (any races at all with the option off).
std::string fleetMeetings(const std::vector<SystemFleets>& systems, const std::map<long, std::vector<Net>>& nets, bool notAllied,
                          Alliances& alliances, std::set<long>& reported, bool& found) {
    std::string r;
    for (const SystemFleets& s : systems) {
        const std::set<RaceId> races = s.races();
        bool meet = false;
        for (auto a = races.begin(); a != races.end() && !meet; ++a)
            for (auto b = std::next(a); b != races.end() && !meet; ++b) meet = !notAllied || !alliances.allied(*a, *b);
        if (!meet) continue;
        found = true;
        reported.insert(s.systemID);
        r += systemLine(s.number) + fleetLines(s) + netLines(nets, s.systemID);
    }
    return r;
}

// Fleets that another race's sensor net sees, in systems not reported yet.
std::string sensorNetSection(const std::vector<SystemFleets>& systems, const std::map<long, std::vector<Net>>& nets,
                             bool notAllied, Alliances& alliances, std::set<long>& reported) {
    std::string section;
    bool anyRows = false;
    for (const SystemFleets& s : systems) {
        auto n = nets.find(s.systemID);
        if (n == nets.end() || reported.count(s.systemID)) continue;
        std::vector<const Net*> seeing;
        std::vector<const FleetAt*> seen;
        bool hostile = false;
        for (const Net& net : n->second) {
            bool sees = false;
            for (const auto& f : s.fleets) {
                if (f.raceID == net.raceID) continue;
                sees = true;
                hostile = hostile || !alliances.allied(net.raceID, f.raceID);
            }
            if (sees) seeing.push_back(&net);
        }
        if (seeing.empty()) continue;
        anyRows = true;
        for (const auto& f : s.fleets)
            for (const Net* net : seeing)
                if (f.raceID != net->raceID) {
                    seen.push_back(&f);
                    break;
                }
        if (notAllied && !hostile) continue;
        std::string block = systemLine(s.number);
        for (const Net* net : seeing) block += net->title + " Sensor Net (" + net->name + ")" + kLineEnd;
        section += block + fleetLines(seen);
        reported.insert(s.systemID);
    }
    if (anyRows) return kLineEnd + "Interactions with Sensor Nets:" + kLineEnd + std::string(46, '-') + kLineEnd + section;
    return {};
}

// Fleets at bodies peopled by another race, in systems not reported yet.
std::string populationSection(Database& db, const std::vector<SystemFleets>& systems,
                              const std::map<long, std::vector<Body>>& bodies, bool occupied, std::set<long>& reported) {
    std::string r = kLineEnd + "Interactions with Populations:" + kLineEnd + std::string(46, '-') + kLineEnd;
    auto foreignSlot = [occupied](RaceId race, RaceId occupier, RaceId fleetRace) {
        return race.value() > 0 && race != fleetRace && (!occupied || occupier != fleetRace);
    };
    // In system order, as the fleets' systems come by identifier.
    std::vector<const SystemFleets*> order;
    for (const auto& s : systems) order.push_back(&s);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->systemID < b->systemID; });
    for (const SystemFleets* s : order) {
        auto b = bodies.find(s->systemID);
        if (b == bodies.end() || reported.count(s->systemID)) continue;
        std::set<RaceId> peoples;
        for (RaceId fleetRace : s->races())
            for (const Body& body : b->second)
                if (foreignSlot(body.race1, body.occ1, fleetRace) || foreignSlot(body.race2, body.occ2, fleetRace)) {
                    if (body.race1.value() > 0) peoples.insert(body.race1);
                    if (body.race2.value() > 0) peoples.insert(body.race2);
                }
        if (peoples.empty()) continue;
        r += systemLine(s->number) + fleetLines(*s);
        for (RaceId people : peoples) {
            const auto p = rows::queryFirst<RaceAndSystemName>(
                db,
                "SELECT r.RaceTitle, k.Name FROM Race r JOIN RaceSysSurvey k ON k.RaceID = r.RaceID AND k.SystemID = ? "
                "WHERE r.RaceID = ?",
                {s->systemID, people});
            if (p) r += p->RaceTitle + " Population (" + p->Name + ")" + kLineEnd;
        }
        reported.insert(s->systemID);
    }
    return r;
}

// The races with unread mail, or that there are none.
std::string unreadMailLines(Database& db, GameId gameID) {
    std::string r;
    std::vector<std::string> mail;
    for (const RaceTitleOnly& race : rows::query<RaceTitleOnly>(
             db, "SELECT RaceTitle FROM Race WHERE GameID = ? AND UnreadMessages = 1 ORDER BY RaceID", {gameID}))
        mail.push_back(race.RaceTitle);
    if (mail.empty()) {
        r += "No races have new messages";
    } else {
        r += "Races with Unread Mail:" + kLineEnd + std::string(39, '-') + kLineEnd;
        for (const auto& t : mail) r += t + kLineEnd;
    }
    return r;
}

}  // namespace

InteractionRun CompareFleetLocations() {
    return trap("CompareFleetLocations", [] {
        Database& db = dbVeltrane();
        const GameId gameID = currentGameId();
        InteractionRun run;
        const InteractionView stored = readGameInteractions(false);
        const InteractionOptions& o = stored.options;
        const bool notAllied = o.NotAllied != 0;
        Alliances alliances;

        std::string r = kLineEnd + std::string(93, '=') + kLineEnd + std::string(93, '=') + kLineEnd + "IMPULSE " + NumberText(currentGameImpulse()) + kLineEnd;

        // The sensor nets, read once through their own index: every meeting lists them, while only
        // their section makes a system a candidate. The peopled bodies when their section is asked for.
        const std::map<long, std::vector<Net>> nets = readSensorNets(db, gameID);
        std::map<long, std::vector<Body>> bodies;
        if (o.Populations == 1) bodies = readPeopledBodies(db, gameID);
        markCandidateSystems(db, gameID, o.SensorNets == 1 ? nets : std::map<long, std::vector<Net>>{}, bodies);
        const std::vector<SystemFleets> systems = readCandidateFleets(db, gameID);
        std::set<long> reported;

        r += fleetMeetings(systems, nets, notAllied, alliances, reported, run.found);
        if (o.SensorNets == 1) r += sensorNetSection(systems, nets, notAllied, alliances, reported);
        if (o.Populations == 1) r += populationSection(db, systems, bodies, o.Occupied != 0, reported);

        r += kLineEnd + kLineEnd;
        r += unreadMailLines(db, gameID);
        appendText(db, TextLog::CompareFleets, gameID.value(), r);
        run.block = r;
        run.popUp = run.found || o.InteractionsOnly == 0;
        return run;
    });
}

}  // namespace vt::fleets
