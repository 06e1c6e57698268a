#include "core/access.h"

#include <map>
#include <vector>

#include "core/errors.h"
#include "core/monthwatch.h"
#include "core/passwords.h"
#include "core/session.h"

namespace vt {

namespace {
// What each kind of access was made under; ending it moves the number on, so every access made
// before no longer matches.
struct Epochs {
    std::uint64_t game = 1;      // every access
    std::uint64_t sm = 1;        // made in Space Master mode
    std::uint64_t loggedOn = 1;  // made for the logged-on race
};
Epochs& epochs() {
    static Epochs e;
    return e;
}
std::map<int, std::function<void()>>& watchers() {
    static std::map<int, std::function<void()>> w;
    return w;
}
int& nextWatcher() {
    static int n = 0;
    return n;
}
// One number per basis, combined with the game's so that a new game ends everything.
std::uint64_t epochOf(int basis) {
    const auto& e = epochs();
    const std::uint64_t own = basis == 2 ? e.sm : basis == 1 ? e.loggedOn : 0;
    return (e.game << 32) ^ own;
}
void tellWatchers() {
    // A watcher may close a window that removes itself (or another) from the list.
    std::vector<int> ids;
    for (const auto& [id, fn] : watchers()) ids.push_back(id);
    for (int id : ids) {
        auto it = watchers().find(id);
        if (it == watchers().end()) continue;
        auto fn = it->second;
        fn();
    }
}
}  // namespace

RaceAccess::RaceAccess(Kind k, Basis b, int32_t race)
    : kind_(k), basis_(b), race_(race), epoch_(epochOf(static_cast<int>(b))), month_(monthsEndedElsewhere()) {}

bool RaceAccess::madeBeforeMonthMoved() const { return kind_ != Kind::None && month_ != monthsEndedElsewhere(); }

bool RaceAccess::live() const {
    if (kind_ == Kind::None || epoch_ != epochOf(static_cast<int>(basis_))) return false;
    switch (basis_) {
    case Basis::SpaceMasterMode: return logon().bSM;
    case Basis::LoggedOnRace: return logon().nDefaultRaceID.value() == race_;
    case Basis::Password: return true;
    }
    return false;
}

bool RaceAccess::covers(RaceId raceID) const {
    if (!live() || !raceID.real()) return false;
    return kind_ == Kind::SpaceMaster || raceID.value() == race_;
}

void RaceAccess::require(RaceId raceID, const char* refusal) const {
    if (!covers(raceID)) throw VtError::condition(err::AccessRefused, kProgramSource, refusal);
}

void RaceAccess::requireSpaceMaster(const char* refusal) const {
    if (!spaceMaster()) throw VtError::condition(err::AccessRefused, kProgramSource, refusal);
}

RaceAccess currentAccess() {
    const auto& l = logon();
    if (l.bSM) return RaceAccess(RaceAccess::Kind::SpaceMaster, RaceAccess::Basis::SpaceMasterMode, 0);
    if (l.nDefaultRaceID.real())
        return RaceAccess(RaceAccess::Kind::Player, RaceAccess::Basis::LoggedOnRace,
                          l.nDefaultRaceID.value());
    return {};
}

RaceAccess askRaceAccess(RaceId raceID) {
    if (!raceID.real()) return {};
    const auto& l = logon();
    if (l.bSM) return RaceAccess(RaceAccess::Kind::SpaceMaster, RaceAccess::Basis::SpaceMasterMode, 0);
    const auto race = raceID.value();
    if (raceID == l.nDefaultRaceID) return RaceAccess(RaceAccess::Kind::Player, RaceAccess::Basis::LoggedOnRace, race);
    auto& lw = logon();
    lw.RacePassword = GetRacePassword(raceID);
    // A race without a row has no password to match.
    if (!lw.RacePassword) return {};
    lw.bSMPrompt = false;
    if (!askPassword()) return {};
    return RaceAccess(RaceAccess::Kind::Player, RaceAccess::Basis::Password, race);
}

RaceAccess raceAccessByPassword(RaceId raceID, const std::string& entered) {
    if (!raceID.real()) return {};
    const auto stored = GetRacePassword(raceID);
    if (!stored || !VerifyPassword(entered, stored)) return {};
    return RaceAccess(RaceAccess::Kind::Player, RaceAccess::Basis::Password, raceID.value());
}

RaceAccess askSpaceMasterAccess(bool evenInSpaceMasterMode) {
    if (logon().bSM && !evenInSpaceMasterMode) return RaceAccess(RaceAccess::Kind::SpaceMaster, RaceAccess::Basis::SpaceMasterMode, 0);
    const bool inMode = logon().bSM;
    if (!askSpaceMasterPassword()) return {};
    // Asked in Space Master mode, it still ends with the mode.
    return RaceAccess(RaceAccess::Kind::SpaceMaster, inMode ? RaceAccess::Basis::SpaceMasterMode : RaceAccess::Basis::Password, 0);
}

void endSpaceMasterAccess() {
    ++epochs().sm;
    tellWatchers();
}

void endLoggedOnAccess() {
    ++epochs().loggedOn;
    tellWatchers();
}

void endAllAccess() {
    ++epochs().game;
    tellWatchers();
}

int watchAccess(std::function<void()> fn) {
    const int id = ++nextWatcher();
    watchers()[id] = std::move(fn);
    return id;
}

void unwatchAccess(int id) { watchers().erase(id); }

}  // namespace vt
