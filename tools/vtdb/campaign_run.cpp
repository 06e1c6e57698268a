#include "campaign_run.h"

#include <cerrno>
#include <charconv>
#include <iostream>
#include <random>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "campaign_extras.h"
#include "command/campaign.h"
#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/gamedb.h"
#include "core/keptmonths.h"
#include "core/ownfolder.h"
#include "core/passwords.h"
#include "core/settings.h"
#include "folder.h"
#include "designs/campaign.h"
#include "fleets/campaignfleets.h"
#include "maps/maplayout.h"
#include "messages/campaign.h"
#include "tactical/campaigngroups.h"
#include "ordnance/campaign.h"
#include "supply/campaignsupply.h"
#include "turn/campaign.h"
#include "turn/campaignwork.h"
#include "games/games.h"

namespace fs = std::filesystem;

namespace vt::tools {

namespace {

// Outside the campaign's own runs nothing should ask: messages go to standard error, questions
// are refused.
class ToolDialogs : public Dialogs {
public:
    void message(const std::string& text, const std::string&) override { std::cerr << "vtdb: " << text << "\n"; }
    bool yesNo(const std::string&, const std::string&) override { return false; }
    Answer yesNoCancel(const std::string&, const std::string&) override { return Answer::Cancel; }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    bool passwordWindow(const std::string&, const std::function<bool(const std::string&)>&) override { return false; }
    std::optional<std::string> chooseFile(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
};

std::string randomPassword() {
    static const char letters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device source;
    std::uniform_int_distribution<size_t> pick(0, sizeof(letters) - 2);
    std::string p;
    for (int i = 0; i < 16; ++i) p += letters[pick(source)];
    return p;
}

void removeFiles(const CampaignFiles& f) {
    std::error_code ec;
    fs::remove(f.game, ec);
    fs::remove(f.report, ec);
    if (f.newIni) fs::remove(f.ini, ec);
}

}  // namespace

CampaignFiles createDatabases(const fs::path& dir) {
    std::error_code ec;
    // A folder made here is its owner's alone, like the files in it.
    if (auto problem = namedFolderProblem(dir)) throw VtError::condition(err::CannotOpen, kProgramSource, *problem);
    CampaignFiles f{dir / "Veltrane.mdb", dir / "Report.mdb", dir / InstallSettings::kFileName, false};
    for (const auto& p : {f.game, f.report})
        if (fs::exists(p)) throw VtError(err::Internal, kProgramSource, p.string() + " already exists; nothing was written");
    f.newIni = !fs::exists(f.ini);
    try {
        InstallSettings::writeDefaultsIfMissing(f.ini.string());
        InstallSettings s = loadSettings(f.ini);
        createGameDatabase(f.game.string(), s.databasePassword);
        createReportDatabase(f.report.string());
    } catch (...) {
        // Leave the folder as it was found.
        removeFiles(f);
        throw;
    }
    return f;
}

namespace {

// The record of the game file known whole, made with it.
std::string wholeRecordName() { return months::knownWholeFile("Veltrane.mdb").filename().string(); }

// Moves the finished campaign from the work folder to DIR: one rename when DIR is new, else file
// by file with the game database last.
void publish(const fs::path& work, const fs::path& dir) {
    std::error_code ec;
    auto move = [&](const fs::path& from, const fs::path& to) {
        fs::rename(from, to, ec);
        if (ec) throw VtError(err::Internal, kProgramSource, "cannot move " + from.string() + " to " + to.string() + ": " + ec.message());
    };
    if (!fs::exists(dir, ec)) return move(work, dir);
    // A database's log goes with it (closed cleanly it has none), ahead of it; the record of the
    // game file known whole, too.
    std::vector<std::string> names{wholeRecordName()};
    for (const char* name : {"Report.mdb", InstallSettings::kFileName, "Veltrane.mdb"}) {
        if (name != std::string(InstallSettings::kFileName))
            for (const std::string& side : Database::sideFiles(name)) names.push_back(side);
        names.emplace_back(name);
    }
    for (const std::string& name : names)
        if (fs::exists(work / name, ec)) move(work / name, dir / name);
    fs::remove_all(work, ec);
}

struct RaceTitleRow {
    std::string RaceTitle;
    VT_COLUMNS(RaceTitleRow, RaceTitle)
};

// Each race its own password, stored hashed as the race window stores one.
std::vector<RacePassword> givePasswords(const std::vector<int32_t>& raceIDs) {
    std::vector<RacePassword> out;
    for (int32_t id : raceIDs) {
        const auto title =
            rows::query<RaceTitleRow>(*ctx().game, "select RaceTitle from Race where RaceID = ?", {Variant(id)});
        RacePassword p{title.empty() ? "Race " + std::to_string(id) : title.front().RaceTitle, randomPassword()};
        ctx().game->execute("update Race set Password = ? where RaceID = ?", {Variant(HashPassword(p.password)), Variant(id)});
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace

CampaignResult writeCampaign(const fs::path& dir, const CampaignSize& size, std::string& password,
                             std::vector<RacePassword>* races) {
    if (size.races < 1 || size.systems < size.races || size.systems > kMaxCampaignSystems)
        throw VtError(err::Internal, kProgramSource,
                      "a campaign needs 1 or more races and from that many to " +
                          std::to_string(kMaxCampaignSystems) + " systems");
    for (const char* name : {"Veltrane.mdb", "Report.mdb"})
        if (fs::exists(dir / name))
            throw VtError(err::Internal, kProgramSource, (dir / name).string() + " already exists; nothing was written");
    // Made in a hidden folder beside DIR and moved into place when whole: a run that stops leaves
    // no DIR behind, and its half-made game database carries the unfinished mark.
    const fs::path target = fs::absolute(dir);
    const fs::path work =
        target.parent_path() / ("." + target.filename().string() + ".partial-" + std::to_string(::getpid()));
    std::error_code ec;
    removeStrayCampaignWork(target);
    fs::remove_all(work, ec);
    ownFolder(work);
    if (fs::exists(target / InstallSettings::kFileName, ec))
        fs::copy_file(target / InstallSettings::kFileName, work / InstallSettings::kFileName, ec);
    ToolDialogs quiet;
    Dialogs* before = ctx().dialogs;
    try {
        CampaignFiles files = createDatabases(work);
        ctx().dialogs = &quiet;
        InstallSettings s = loadSettings(files.ini);
        ctx().settings = s;
        ctx().game = Database::open(files.game.string(), s.databasePassword);
        markUnfinished(*ctx().game, true);
        password = randomPassword();
        GameForm form;
        proposeNewGame(form);
        form.name = "Campaign " + std::to_string(size.seed);
        form.numSystems = std::to_string(campaignNumberOfSystems(size.systems));
        form.password = form.confirm = password;
        form.isDefault = true;
        GameId gameID;
        if (!runAction("cmdNew", [&] { gameID = CreateGame(form).gameID; }) || !gameID)
            throw VtError(err::Internal, kProgramSource, "the campaign's game could not be created");
        CampaignResult r = makeCampaign(size, campaignExtras);
        if (races) *races = givePasswords(r.raceIDs);
        if (size.fleets > 0) {
            fleets::CampaignFleets made;
            if (!runAction("campaignFleets", [&] { made = fleets::makeCampaignFleets(r.raceIDs, size.fleets, size.ships); }))
                throw VtError(err::Internal, kProgramSource, "the campaign's fleets could not be made");
            r.fleets = made.fleets;
            r.ships = made.ships;
            if (!runAction("campaignSupply", [&] { supply::stockCampaignSupply(r.raceIDs, MakeCampaignClassCopy); }))
                throw VtError(err::Internal, kProgramSource, "the campaign's colliers could not be stocked");
            if (!runAction("campaignCommand", [&] { command::makeCampaignCommand(r.raceIDs); }))
                throw VtError(err::Internal, kProgramSource, "the campaign's chain of command could not be made");
            if (!runAction("campaignOrdnance", [&] { ordnance::stockCampaignOrdnance(r.raceIDs); }))
                throw VtError(err::Internal, kProgramSource, "the campaign's magazines could not be filled");
            if (!runAction("campaignTurn", [&] { turn::makeCampaignTurn(r.raceIDs); }))
                throw VtError(err::Internal, kProgramSource, "the campaign's month could not be set up");
            // The second race's fleets meet the first's in a system of the first's: it learns the
            // system and the way there from the first race, as play would have told it.
            if (!runAction("campaignTactical", [&] {
                    const std::vector<RaceId> ids(r.raceIDs.begin(), r.raceIDs.end());
                    const tactical::CampaignBattle battle = tactical::deployCampaignGroups(ids, 100);
                    if (battle.systemID)
                        for (std::size_t i = 0; i < 2; ++i) supply::giveCampaignRoute(ids[1 - i], ids[i], battle.systemID);
                }))
                throw VtError(err::Internal, kProgramSource, "the campaign's map groups could not be placed");
            if (!runAction("campaignLetters", [&] {
                    for (int32_t raceID : r.raceIDs) mail::makeCampaignFleetLetters(RaceId(raceID));
                }))
                throw VtError(err::Internal, kProgramSource, "the campaign's fleet letters could not be written");
        }
        if (!runAction("campaignMonthWork", [&] { turn::makeCampaignMonthWork(r.raceIDs); }))
            throw VtError(err::Internal, kProgramSource, "the campaign's month steps could not be given their work");
        // Each race's map as a referee would arrange it before play: no system drawn over another.
        if (!runAction("campaignMaps", [&] {
                for (int32_t raceID : r.raceIDs) layOutCampaignMap(RaceId(raceID));
            }))
            throw VtError(err::Internal, kProgramSource, "the campaign's maps could not be laid out");
        markUnfinished(*ctx().game, false);
        // Made by this run through the database alone: the file is known whole.
        months::rememberGameWhole(*ctx().game, s.databasePassword);
        ctx().game.reset();
        ctx().dialogs = before;
        publish(work, target);
        return r;
    } catch (...) {
        ctx().game.reset();
        ctx().dialogs = before;
        fs::remove_all(work, ec);
        throw;
    }
}

}  // namespace vt::tools
