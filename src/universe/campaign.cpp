#include "universe/campaign.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/gamesettings.h"
#include "core/services.h"
#include "core/session.h"
#include "races/race.h"
#include "races/starttech.h"
#include "row/RaceWPSurvey.h"
#include "row/WarpPoint.h"
#include "universe/generation.h"
#include "universe/homesystem.h"
#include "universe/survey.h"

namespace vt {

namespace {

// Every choice of a run left to the dice.
class RandomChooser : public GenerationChooser {
public:
    OptionAnswer choose(const OptionQuestion&) override { return {OptionButton::Random, 0}; }
    Answer decide(const std::string&) override { return Answer::Cancel; }  // "Cancel for a random determination"
    // A new cluster's system is not surveyed (the campaign's homes are standard systems).
    bool yesNo(const std::string& text) override {
        if (text == kFullSurveyQuestion) return false;
        throw VtError(err::NoCurrentRecord, kProgramSource, "Unexpected question: " + text, "makeCampaign");
    }
};

// The answers a referee setting up a campaign gives: player races, new systems under their
// default names, random runs. Any other question stops the campaign.
class CampaignDialogs : public Dialogs {
public:
    std::vector<std::string> messages;

    void message(const std::string& text, const std::string&) override { messages.push_back(text); }
    bool yesNo(const std::string& text, const std::string&) override {
        if (text == kPlayerRaceQuestion || text == kGenerateHomeQuestion || text == kCancelQuestion) return true;
        throw VtError(err::NoCurrentRecord, kProgramSource, "Unexpected question: " + text, "makeCampaign");
    }
    Answer yesNoCancel(const std::string& text, const std::string&) override {
        throw VtError(err::NoCurrentRecord, kProgramSource, "Unexpected question: " + text, "makeCampaign");
    }
    std::optional<std::string> inputText(const std::string& prompt, const std::string&,
                                         const std::string& initial) override {
        if (prompt != kEnterSystemName) return std::nullopt;
        // A default name refused once is refused again: give up the system instead.
        if (!messages.empty() && (messages.back() == kSystemNameExists || messages.back() == kEnterSystemName))
            return std::nullopt;
        return initial;
    }
    bool passwordWindow(const std::string&, const std::function<bool(const std::string&)>&) override { return false; }
    std::optional<std::string> chooseFile(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
};

// Puts back what the campaign changes of the process-wide state.
struct StateGuard {
    Dialogs* dialogs = ctx().dialogs;
    decltype(services().generateHomeSystem) home = services().generateHomeSystem;
    LogOnState logOn = logon();
    ~StateGuard() {
        ctx().dialogs = dialogs;
        services().generateHomeSystem = home;
        logon() = logOn;
    }
};

[[noreturn]] void fail(const std::string& what, const CampaignDialogs& d) {
    std::string text = what;
    if (!d.messages.empty()) text += ": " + d.messages.back();
    // A step stopped by the machine (a disk that fails to read or write, a full one) is told as
    // that condition, not as a fault of the program.
    if (const auto e = takeLastFailure(); e && e->isCondition() && !d.messages.empty() && d.messages.back() == e->description())
        throw VtError::condition(e->number(), e->source(), text).withSystemError(e->systemError());
    throw VtError(err::NoCurrentRecord, kProgramSource, text, "makeCampaign");
}

// A generation run, what it tells kept for a failure's message.
template <class C>
RunResult runTold(C& cmd, CampaignDialogs& d) {
    const CommandResult r = run(cmd);
    if (r.refused()) d.messages.push_back(r.refusal);
    if (!cmd.out.message.empty()) d.messages.push_back(cmd.out.message);
    return cmd.out;
}

// The new system kept under its default name.
bool saveDefaultName(SystemGenerator& g, CampaignDialogs& d) {
    SaveGeneratedSystem save{currentAccess(), &g, g.plan().Name};
    const CommandResult r = run(save);
    if (r.refused()) d.messages.push_back(r.refusal);
    return r.done;
}

// The starting tech level of a campaign race: its starting designs carry level-2 hangar bays.
constexpr int32_t kCampaignTechLevel = 2;

// The race as a referee completes it after New: the tolerances a new race starts from (T worlds of
// indexes 3 to 7, those of an HI 5 home world), loaded as every window loads them; the standard
// home system under the race's own name; and the technology of its starting tech level. The
// home system's SystemID, 0 when none could be made.
int32_t setUpCampaignRace(RaceId raceID, const std::string& title) {
    dbVeltrane().execute("UPDATE Race SET HI0 = 0, HI1 = 0, HI2 = 0, HI3 = 1, HI4 = 1, HI5 = 1, HI6 = 1, HI7 = 1, "
                         "HI8 = 0, HI9 = 0, HI10 = 0 WHERE RaceID = ?",
                         {Variant(raceID)});
    // Crews start at the base grade of the race's government, as the race creation wizard gives it.
    dbVeltrane().execute("UPDATE Race SET BaseGradeID = COALESCE((SELECT g.BaseGradeID FROM GovType g WHERE g.GovTypeID = Race.GovTypeID"
                         " AND g.BaseGradeID > 0), 4) WHERE RaceID = ? AND BaseGradeID = 0",
                         {Variant(raceID)});
    const int32_t home = createStandardHomeSystem(raceID, title + " Home").system.value();
    if (home > 0) AssignTechLevel(RaceId(raceID), kCampaignTechLevel);
    return home;
}

// The race's rough and detailed warp point surveys of a system, completed as a survey fleet
// completes them: both at their threshold, and the warp points they reveal charted.
void surveyWarpPoints(RaceId raceID, SystemId systemID) {
    dbVeltrane().execute("UPDATE RaceSysSurvey SET RoughPoints = ?, DetailedPoints = ?, LastSaved = ? WHERE RaceID = ? "
                         "AND SystemID = ?",
                         {Variant(kWarpSurveyThreshold), Variant(kWarpSurveyThreshold),
                          Variant(static_cast<int64_t>(game().nGameTurn)), Variant(raceID), Variant(systemID)});
    WPSurveyComplete(kDetailedChartLimit, systemID, raceID);
}

// The unexplored warp points of a system, to be explored by the race that found it. The race
// surveys the system's warp points first and goes only through those the survey charted, so every
// warp point it explores is charted, and so is the far end it reaches.
void queueWarpPoints(Database& db, SystemId systemID, RaceId raceID, std::deque<int32_t>& queue) {
    surveyWarpPoints(raceID, systemID);
    for (const auto& [w, charted] : rows::join<row::WarpPoint, row::RaceWPSurvey>(
             db,
             "WarpPoint JOIN RaceWPSurvey ON RaceWPSurvey.WarpPointID = WarpPoint.WarpPointID AND RaceWPSurvey.RaceID = ? "
             "AND RaceWPSurvey.Charted = 1 WHERE WarpPoint.SystemID = ? AND WarpPoint.WPLink = 0 "
             "ORDER BY WarpPoint.WarpPointID",
             {RaceId(raceID), SystemId(systemID)}))
        queue.push_back(w.WarpPointID.value());
}

// The system of a warp point, where the race has it on its map, and the point's link.
struct WarpPointSystem {
    SystemId SystemID;
    int32_t SystemNumber{}, Xcor{}, Ycor{}, WPLink{};
    VT_COLUMNS(WarpPointSystem, SystemID, SystemNumber, Xcor, Ycor, WPLink)
};

// The system of a warp point as the race knows it, as the system window shows it.
std::optional<ShownSystem> shownFrom(Database& db, int32_t warpPointID, int32_t raceID) {
    const auto at = rows::queryFirst<WarpPointSystem>(
        db,
        "SELECT s.SystemID, s.SystemNumber, r.Xcor, r.Ycor, w.WPLink FROM WarpPoint w JOIN System s ON s.SystemID = "
        "w.SystemID JOIN RaceSysSurvey r ON r.SystemID = s.SystemID AND r.RaceID = ? WHERE w.WarpPointID = ?",
        {RaceId(raceID), WarpPointId(warpPointID)});
    if (!at || at->WPLink != 0) return std::nullopt;
    return ShownSystem{at->SystemID, at->SystemNumber, at->Xcor, at->Ycor};
}

}  // namespace

int campaignNumberOfSystems(int systems) { return std::max(1, std::min(2 * systems, 2 * kMaxCampaignSystems)); }

CampaignResult makeCampaign(const CampaignSize& size, const std::function<void(RaceId raceID)>& extras) {
    if (size.races < 1 || size.systems < size.races || size.systems > kMaxCampaignSystems)
        throw VtError(err::NoCurrentRecord, kProgramSource,
                      "A campaign needs at least one race, at least one system per race and at most " +
                          std::to_string(kMaxCampaignSystems) + " systems",
                      "makeCampaign");
    if (!game().nGameID || game().nNumberOfSystems < size.systems)
        throw VtError(err::NoCurrentRecord, kProgramSource,
                      "The campaign needs a selected game numbering at least " + std::to_string(size.systems) +
                          " systems",
                      "makeCampaign");
    StateGuard guard;
    CampaignDialogs answers;
    ctx().dialogs = &answers;
    logon().bSM = true;
    dice::seed(size.seed);
    Database& db = dbVeltrane();
    CampaignResult out;

    // Races as the race window's New makes them, each completed with its tolerances, standard
    // home system and technology.
    RandomChooser chooser;
    // Explored as the window the campaign's own setting names ("Use 1024 for System View" stays
    // off): a race entering a system records no controller it was not told of, so it never names
    // itself in another race's home. Its home and the worlds it settles it records as its own.
    SystemGenerator g(SystemLayout::Small);
    g.chooser = &chooser;
    // The referee ticks "Force New System" for systems no warp point leads to, so a drawn number
    // already in use is drawn again; an exploration links into the system of such a number.
    g.bForceNew = true;
    // Home systems are the standard ones (setUpCampaignRace), so New asks for no generated one.
    services().generateHomeSystem = nullptr;
    std::vector<std::deque<int32_t>> queues(static_cast<size_t>(size.races));
    for (int i = 0; i < size.races; ++i) {
        CreateRace create{currentAccess()};  // Space Master mode is on
        create.player = true;
        const CommandResult created = run(create);
        const NewRaceResult& made = create.out;
        if (!created.done || made.RaceID == 0)
            fail("Race " + std::to_string(i + 1) + " could not be created", answers);
        const std::string title = "Race " + std::to_string(i + 1);
        if (!runAction("cmdUpdate", [&] {
                db.execute("UPDATE Race SET RaceTitle = ?, RaceName = ? WHERE RaceID = ?",
                           {Variant(title), Variant(title), Variant(made.RaceID)});
            }))
            fail("Race " + std::to_string(i + 1) + " could not be named", answers);
        int32_t home = 0;
        if (!runAction("CreateStandardSystem", [&] { home = setUpCampaignRace(RaceId(made.RaceID), title); }) || home == 0)
            fail("Race " + std::to_string(i + 1) + " got no home system", answers);
        out.raceIDs.push_back(made.RaceID);
        queueWarpPoints(db, SystemId(home), RaceId(made.RaceID), queues[static_cast<size_t>(i)]);
    }
    out.systems = size.races;

    // The rest by exploration, each race from the systems it knows, in turn.
    auto countSystems = [&] {
        return static_cast<int>(
            db.scalar("SELECT count(*) FROM System WHERE GameID = ?", {game().nGameID}).toLong());
    };
    size_t turn = 0;
    while (out.systems < size.systems) {
        bool noWarpPointLeft = false;
        const bool ok = runAction("Explore", [&] {
            for (int step = 0; step < size.batch && out.systems < size.systems; ++step) {
                // The next race in turn with a warp point left to explore.
                size_t r = turn;
                for (size_t k = 0; k < queues.size() && queues[r].empty(); ++k) r = (r + 1) % queues.size();
                if (queues[r].empty()) {
                    noWarpPointLeft = true;
                    return;
                }
                turn = (r + 1) % queues.size();
                const int32_t raceID = out.raceIDs[r];
                logon().nDefaultRaceID = RaceId(raceID);
                const int32_t wp = queues[r].front();
                queues[r].pop_front();
                auto shown = shownFrom(db, wp, raceID);
                if (!shown) continue;  // linked from the far side meanwhile
                g.shown = *shown;
                g.bForceNew = false;
                ExploreWarpPoint explore{currentAccess(), &g, WarpPointId(wp), "Unexplored", RaceId(raceID)};
                const RunResult result = runTold(explore, answers);
                ++out.explorations;
                if (result.outcome == RunOutcome::Generated) {
                    if (!saveDefaultName(g, answers)) fail("A new system could not be saved", answers);
                    ++out.systems;
                    queueWarpPoints(db, result.systemID, RaceId(out.raceIDs[r]), queues[r]);
                } else if (result.outcome == RunOutcome::Linked) {
                    queueWarpPoints(db, result.systemID, RaceId(out.raceIDs[r]), queues[r]);
                } else if (result.outcome != RunOutcome::Stopped) {
                    fail("Exploring a warp point failed", answers);
                }
            }
        });
        if (!ok) fail("Exploration failed", answers);
        if (!noWarpPointLeft) continue;
        // Every warp point leads somewhere: a system nothing leads to yet, in an action of its own
        // since New System asks its questions first.
        const size_t r = turn;
        turn = (r + 1) % queues.size();
        logon().nDefaultRaceID = RaceId(out.raceIDs[r]);
        g.shown = ShownSystem{};
        g.bForceNew = true;
        RunResult result;
        bool saved = false;
        if (!runAction("cmdGenerate_Click", [&] {
                GenerateNewSystem generate{currentAccess(), &g, false, RaceId(out.raceIDs[r])};  // random
                result = runTold(generate, answers);
                if (result.outcome == RunOutcome::Generated) saved = saveDefaultName(g, answers);
            }) ||
            !saved)
            fail("A new system could not be made", answers);
        ++out.newClusters;
        ++out.systems;
        queueWarpPoints(db, result.systemID, RaceId(out.raceIDs[r]), queues[r]);
    }
    out.systems = countSystems();

    if (extras)
        for (int32_t raceID : out.raceIDs) {
            logon().nDefaultRaceID = RaceId(raceID);
            if (!runAction("campaignExtras", [&] { extras(RaceId(raceID)); }))
                fail("Adding to race " + std::to_string(raceID) + " failed", answers);
        }
    return out;
}

}  // namespace vt
