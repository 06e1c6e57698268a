#include "support/campaignrights.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "combat/battlecommands.h"
#include "combat/volley.h"
#include "core/action.h"
#include "core/dice.h"
#include "core/context.h"
#include "core/installsettings.h"
#include "core/maintenance.h"
#include "core/statereset.h"
#include "support/currentgame.h"
#include "vtdb/campaign_run.h"
#include "vtdb/month_run.h"
#include "core/db/sqltext.h"

namespace vt::test {

namespace {

std::filesystem::path& root() {
    static std::filesystem::path r = std::filesystem::temp_directory_path() / ("vt-campaign-rights-" + std::to_string(::getpid()));
    return r;
}

}  // namespace

void CampaignRights::SetUpTestSuite() {
    std::filesystem::remove_all(root());
    std::filesystem::create_directories(root());
    CampaignSize size;
    size.races = 2;
    size.systems = 10;
    size.seed = 7;
    size.fleets = 4;
    size.ships = 16;
    std::string password;
    tools::writeCampaign(root() / "c", size, password);
    ASSERT_EQ(tools::runMonthsInFolder(root() / "c", 3, 5).ended, 3);
}

void CampaignRights::TearDownTestSuite() { std::filesystem::remove_all(root()); }

void CampaignRights::SetUp() {
    DbTest::SetUp();
    resetStateForStartUp();
    ASSERT_TRUE(std::filesystem::exists(root() / "c" / "Veltrane.mdb")) << "the campaign was not made";
    const InstallSettings s = InstallSettings::load((root() / "c" / InstallSettings::kFileName).string());
    std::filesystem::copy_file(root() / "c" / "Veltrane.mdb", dir / "Campaign.mdb");
    ctx().game = Database::open((dir / "Campaign.mdb").string(), s.databasePassword);
    g = db().scalar("SELECT MIN(GameID) FROM Game").toLongOr(0);
    turn = static_cast<int>(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {g}).toLongOr(0));
    ASSERT_GE(turn, 3) << "the months did not end";
    setCurrentGameId(GameId(static_cast<int32_t>(g)));
    setCurrentGameTurn(turn);
    const char* races = "SELECT RaceID FROM Race WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceID LIMIT 1 OFFSET ?";
    a = db().scalar(races, {g, 0}).toLongOr(0);
    b = db().scalar(races, {g, 1}).toLongOr(0);
    ASSERT_TRUE(a > 0 && b > 0);
    // The battle's system: where both races have ships; there each race's fleet with the most
    // warships (the design types a yard builds as ships: no base or station).
    const char* warship = "SELECT ShipClassID FROM ShipClass WHERE DesignTypeID IN (1, 2, 3, 5) AND PrefabID = 0";
    const std::string most =
        "SELECT s.FleetID FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID WHERE s.RaceID = ? AND s.Destroyed = 0 AND f.SystemID = ?"
        " AND s.ShipClassID IN (" + std::string(warship) + ") GROUP BY s.FleetID ORDER BY COUNT(*) DESC, s.FleetID LIMIT 1";
    sys.id = db().scalar("SELECT MIN(f.SystemID) FROM Fleet f JOIN Ship s ON s.FleetID = f.FleetID WHERE f.RaceID = ? AND s.Destroyed = 0"
                         " AND f.SystemID IN (SELECT g.SystemID FROM Fleet g JOIN Ship t ON t.FleetID = g.FleetID WHERE g.RaceID = ? AND t.Destroyed = 0)",
                         {a, b})
                 .toLongOr(0);
    ASSERT_GT(sys.id, 0) << "the campaign's two races have no ships in one system";
    fleet.id = db().scalar(most, {a, sys.id}).toLongOr(0);
    enemyFleet = db().scalar(most, {b, sys.id}).toLongOr(0);
    ASSERT_TRUE(fleet.id > 0 && enemyFleet > 0);
    sys.starID = db().scalar("SELECT MIN(StarID) FROM Star WHERE SystemID = ?", {sys.id}).toLongOr(0);
    // The race's own planet there where it has one.
    sys.planets.push_back(db().scalar("SELECT PlanetID FROM Planet WHERE StarID IN (SELECT StarID FROM Star WHERE SystemID = ?)"
                                      " ORDER BY RaceID = ? DESC, PlanetID LIMIT 1",
                                      {sys.id, a})
                              .toLongOr(0));
    ASSERT_GT(sys.planets[0], 0) << "the battle's system has no planet";
    fleet.ships.push_back(
        db().scalar("SELECT MIN(ShipID) FROM Ship WHERE FleetID = ? AND Destroyed = 0 AND ShipClassID IN (" + std::string(warship) + ")", {fleet.id})
            .toLongOr(0));
    cls = db().scalar("SELECT ShipClassID FROM Ship WHERE ShipID = ?", {fleet.ships[0]}).toLongOr(0);
    ASSERT_FALSE(db().scalar("SELECT 1 FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {a, sys.id}).isEmpty());
    // What the referee's maintenance makes of a campaign before its battles, and a ship hit.
    createInitialMapGroups();
    db().execute("UPDATE Ship SET DamagedHull = 2, DamageTurn = ? WHERE ShipID = ?", {turn, fleet.ships[0]});
    addWalkRows(900);
    startBattle();
    // The battle under way: its log at the second turn, a ship of the other side hit.
    const std::string log = combat::combatLog(spaceMaster());
    ASSERT_NE(log.find(combat::turnHeading(2)), std::string::npos) << "the battle's log: " << log;
    ASSERT_FALSE(db().scalar("SELECT 1 FROM DamagedDesignComp d JOIN Ship s ON s.ShipID = d.ShipID WHERE s.FleetID = ?", {enemyFleet}).isEmpty())
        << "the volley hit nothing";
    // The walk judges what each command adds to what the check reports: the campaign starts sound.
    EXPECT_EQ(newProblems({}, gameProblems()), "") << "the campaign with its battle";
    ASSERT_GT(db().scalar("SELECT COUNT(*) FROM MapGroup").toLongOr(0), 0);
    ASSERT_GT(db().scalar("SELECT COUNT(*) FROM ShipyardTask").toLongOr(0), 0);
    ASSERT_GT(db().scalar("SELECT COUNT(*) FROM ShipClass WHERE RaceID = ?", {a}).toLongOr(0), 1);
}

void CampaignRights::startBattle() {
    const auto shipsOf = [&](long long fleetID) {
        combat::ShipIds out;
        for (auto rs = db().openRecordset("SELECT ShipID FROM Ship WHERE FleetID = ? AND Destroyed = 0 ORDER BY ShipID", {fleetID}); !rs.eof(); rs.moveNext())
            out.push_back(ShipId(static_cast<int32_t>(rs.field(0).toLongOr(0))));
        return out;
    };
    const combat::ShipIds ours = shipsOf(fleet.id), theirs = shipsOf(enemyFleet);
    ASSERT_TRUE(!ours.empty() && !theirs.empty());
    const auto done = [](auto&& c) {
        c.access = spaceMaster();
        const CommandResult r = run(c);
        EXPECT_TRUE(r.done) << c.command << ": " << r.refusal;
    };
    ASSERT_TRUE(runAction("battle set-up", [&] { combat::rememberSides({A(), F(), static_cast<int32_t>(b), static_cast<int32_t>(enemyFleet)}); }));
    const std::vector<RaceId> sides = {RaceId(A()), RaceId(static_cast<int32_t>(b))};
    done(combat::WriteGameCombatLog{{}, combat::turnHeading(1), false, sides});
    done(combat::SetFleetActive{{}, FleetId(F()), true});
    done(combat::SetFleetActive{{}, FleetId(static_cast<int32_t>(enemyFleet)), true});
    // One round of a weapon of the race's first ship, hitting the other side's first ship for a
    // point of damage, as the resolver hands it over.
    const WeaponId w(static_cast<int32_t>(weapon(db(), "Campaign Bolt", ordnanceType(db(), "Campaign Bolt"), 0, 0, {{"D0", 1}, {"MultipleShots", 1}})));
    insert("ShipWeapon", {{"ShipID", ours[0].value()}, {"WeaponID", w.value()}, {"Number", 10}, {"OrdnanceName", "Campaign Bolt"}, {"LauncherType", 1}});
    reloadRules();
    combat::ApplyVolley volley;
    volley.target.targetShipID = theirs[0];
    volley.target.firingShipID[0] = ours[0];
    volley.target.attackerText = "Fleet One Attacking:  the race's first ship";
    volley.target.battleTurn = 1;
    volley.setup.weapons[0].weapon = 0;
    volley.setup.weapons[0].numbers[0] = "1";
    volley.result.weaponSlots[0].Name = "Campaign Bolt";
    volley.result.weaponSlots[0].WeaponID = w;
    volley.result.weaponSlots[0].MultipleShots = 1;
    volley.result.weaponSlots[0].weaponsFired = 1;
    volley.result.weaponSlots[0].groupHits[0] = 1;
    volley.result.weaponSlots[0].Hits = 1;
    volley.result.weaponSlots[0].groupDamagePerHit[0] = 1;
    volley.result.volleyDamage = 1;
    done(volley);
    combat::NextTurn next;
    next.ships = ours;
    next.otherShips = theirs;
    next.turn = 1;
    done(next);
    done(combat::WriteGameCombatLog{{}, combat::turnHeading(next.next), true, sides});
    EXPECT_EQ(next.next, 2);
    dlg.clear();
}

std::string nonFiniteFigures() {
    std::string out;
    for (Database* db : {ctx().game.get(), ctx().report.get()}) {
        if (!db) continue;
        for (const std::string& table : db->tableNames()) {
            const auto& columns = db->tableInfo(table).columns;
            if (columns.empty()) continue;
            // NaN is never stored (SQLite keeps it as NULL); an infinity is a REAL past the largest.
            std::string sql = "SELECT ";
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const std::string c = quoteIdent(columns[i].name);
                sql += (i ? ", " : "") + std::string("COALESCE(SUM(typeof(") + c + ") = 'real' AND ABS(" + c + ") > 1.7976931348623157e308), 0)";
            }
            auto rs = db->openRecordset(sql + " FROM " + quoteIdent(table), {}, RecordsetType::Snapshot);
            for (std::size_t i = 0; i < columns.size(); ++i)
                if (const long long n = rs.field(static_cast<int>(i)).toLongLong(); n > 0)
                    out += table + "." + columns[i].name + ": " + std::to_string(n) + " rows\n";
        }
    }
    return out;
}

void CampaignRights::walkFigureEnds(const std::string& domain, const std::map<std::string, Sample>& samples, WalkShare share) {
    std::vector<const CommandEntry*> commands;
    for (const CommandEntry& e : commandList())
        if (std::string(e.name).rfind(domain + ".", 0) == 0 && samples.count(e.name)) commands.push_back(&e);
    ASSERT_FALSE(commands.empty()) << domain << " has no command with a sample";
    std::vector<const CommandEntry*> dealt;
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (static_cast<int>(i % static_cast<std::size_t>(share.of)) == share.index) dealt.push_back(commands[i]);
    if (dealt.empty()) return;  // more shares than commands

    // Each trial on the campaign as the fixture left it, outside any transaction (a month takes
    // its kept copy before anything is written, opened with the folder's password): the file is
    // kept aside once and put back before each.
    const InstallSettings settings = InstallSettings::load((root() / "c" / InstallSettings::kFileName).string());
    ctx().settings = settings;
    const std::filesystem::path file = dir / "Campaign.mdb", kept = dir / "Campaign.kept";
    ctx().game->checkpoint();
    ctx().game.reset();
    std::filesystem::copy_file(file, kept, std::filesystem::copy_options::overwrite_existing);
    const int startTurn = turn;
    auto fresh = [&] {
        ctx().game.reset();
        for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(file.string() + side);
        std::filesystem::copy_file(kept, file, std::filesystem::copy_options::overwrite_existing);
        ctx().game = Database::open(file.string(), settings.databasePassword);
        resetStateForStartUp();
        ctx().settings = settings;
        setCurrentGameId(gameId());
        turn = startTurn;
        setCurrentGameTurn(turn);
        reloadRules();
        made = 0;
        othersRows.clear();
        dice::seed(96);
        dlg.clear();
    };
    fresh();
    const std::vector<std::string> before = gameProblems();
    int months = 0;
    std::string refusedBoth;

    for (const CommandEntry* e : dealt) {
        const Sample& sample = samples.at(e->name);
        AttemptSetting& s = attemptSetting();
        // What the command declares, from a run as the sample makes it, undone.
        fresh();
        db().begin();
        s = {};
        sample(*this)(spaceMaster());
        const std::vector<DeclaredValue> values = s.values;
        db().rollback();
        for (std::size_t i = 0; i < values.size(); ++i) {
            for (const bool high : {false, true}) {
                const NumberField& f = *values[i].field;
                const double to = high ? f.high : f.low;
                const std::string label = std::string(e->name) + " " + f.name + (high ? " at its largest" : " at its smallest");
                fresh();
                const Try attempt = sample(*this);
                bool given = false;
                for (int time = 0; time < 2; ++time) {
                    s = {};
                    s.alter = Alter::Value;
                    s.target = static_cast<int>(i);
                    s.valueTo = to;
                    const CommandResult r = attempt(spaceMaster());
                    dlg.clear();
                    if (s.uncarried) break;  // no member of the value's type holds the end
                    // A command that already carries the end (a sample reading the stored figure
                    // the first run wrote) has nothing to change.
                    const bool carried = i < s.values.size() && s.values[i].value == to;
                    EXPECT_TRUE(s.altered || carried) << label << ": the walk cannot reach the value through the command's fields";
                    // Legal: never refused by its range, and a refusal is a refusal, not a failure.
                    EXPECT_FALSE(r.refusal == rangeMessage(f) || (f.belowLow && r.refusal == f.belowLow)) << label << ": " << r.refusal;
                    EXPECT_TRUE(r.done || r.refused()) << label << " failed without a refusal";
                    given = given || r.done;
                }
                if (!given) {
                    refusedBoth += " " + label + ";";
                    continue;  // nothing stored: the month meets nothing new
                }
                ++months;
                attemptSetting() = {};
                const tools::MonthsRun month = tools::runMonths(gameId(), 1, 5);
                std::string told;
                for (const Shown& shown : dlg.shown) told += "\n  " + shown.text;
                dlg.clear();
                EXPECT_EQ(month.ended, 1) << label << ": the month did not end, telling" << told;
                EXPECT_EQ(nonFiniteFigures(), "") << label;
                EXPECT_EQ(newProblems(before, gameProblems(), true), "") << label;
            }
        }
    }
    fresh();
    // What the walk reached, for the log: a value its command refused both times ended no month.
    std::cout << "[ figure ] " << domain << ": " << months << " months after values at their ends" << (refusedBoth.empty() ? "" : "; refused:" + refusedBoth) << "\n";
}

}  // namespace vt::test
