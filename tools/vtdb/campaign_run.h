#pragma once
// Writes a working folder holding a new campaign: the databases as "vtdb create" makes them, one
// game, and the races and systems of makeCampaign.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "universe/campaign.h"

namespace vt::tools {

struct CampaignFiles {
    std::filesystem::path game, report, ini;
    bool newIni = false;
};

// Makes DIR with a new game database (keyed with the password of DIR's veltrane.ini, written
// with defaults when missing) and report database. Raises VtError; leaves nothing behind then.
CampaignFiles createDatabases(const std::filesystem::path& dir);

// The whole campaign in DIR, made in a hidden folder beside it and moved in when whole, so a run
// that stops leaves no DIR (its half-made database is marked unfinished). Returns the summary;
// raises VtError (nothing left behind).
// The game's Space Master password is made from the system's random source and written to
// `password`. With `races`, each race gets a password of its own too (title and password, in race
// order): a campaign handed to players must not leave a race open to anyone. Without it the races
// keep none, which spares the tests and benchmarks the cost of hashing.
struct RacePassword {
    std::string race, password;
};
CampaignResult writeCampaign(const std::filesystem::path& dir, const CampaignSize& size, std::string& password,
                             std::vector<RacePassword>* races = nullptr);

}  // namespace vt::tools
