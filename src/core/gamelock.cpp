#include "core/gamelock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>

#include "core/errors.h"

namespace fs = std::filesystem;

namespace vt {

namespace {

// One byte for each side, shared by every holder of that side; a third, held exclusively for a
// moment, makes taking one's own byte and looking at the other's one step.
constexpr off_t kProgramByte = 0, kVtdbByte = 1, kGateByte = 2;

int lockAt(int fd, int cmd, short type, off_t at) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = at;
    l.l_len = 1;
    for (;;) {
        if (::fcntl(fd, cmd, &l) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

// Whether anyone (another description, in this process or another) holds byte `at`.
bool heldByAnyone(int fd, off_t at) {
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = at;
    l.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

int openLockFile(const std::string& gameFile, bool create) {
    const std::string file = GameHold::lockFileFor(gameFile);
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    // One the user may only read still takes and shows the shared bytes.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    return fd;
}

std::string quotedGame(const std::string& path) { return "\"" + path + "\""; }

// The lock files this process holds as the program, with how many holds each.
std::mutex ownHoldsLock;
std::map<std::string, int>& ownHolds() {
    static auto* holds = new std::map<std::string, int>();
    return *holds;
}

}  // namespace

std::string GameHold::lockFileFor(const std::string& gameFile) {
    const fs::path game = fs::absolute(gameFile);
    return (game.parent_path() / ("." + game.filename().string() + ".open")).string();
}

std::string openInProgramText(const std::string& gameFile) {
    return "The game database " + quotedGame(gameFile) +
           " is open in the program, so nothing was changed: close the game in the program first (Game, Exit), then run this "
           "command again.";
}

std::string writtenByVtdbText(const std::string& gameFile) {
    return "The game database " + quotedGame(gameFile) +
           " is being written by vtdb (a month or a restore), so it was not opened: try again when vtdb has finished, or select "
           "another game database.";
}

std::shared_ptr<GameHold> GameHold::take(const std::string& gameFile, By by) {
    // No game, nothing to hold: a folder that holds none is left without a lock file of it.
    struct stat st {};
    if (::stat(gameFile.c_str(), &st) != 0 && errno == ENOENT) return nullptr;
    const int fd = openLockFile(gameFile, true);
    if (fd < 0) return nullptr;
    const off_t own = by == By::Program ? kProgramByte : kVtdbByte;
    const off_t other = by == By::Program ? kVtdbByte : kProgramByte;
    // The gate is held only for the next two calls: waiting for it waits for no person.
    const bool gated = lockAt(fd, F_OFD_SETLKW, F_WRLCK, kGateByte) == 0;
    const int failed = lockAt(fd, F_OFD_SETLK, F_RDLCK, own);
    const bool refused = failed == 0 && heldByAnyone(fd, other);
    if (gated) lockAt(fd, F_OFD_SETLK, F_UNLCK, kGateByte);
    if (failed != 0 || refused) {
        ::close(fd);
        if (!refused) return nullptr;
        throw VtError::condition(err::Locked, kDatabaseSource,
                                 by == By::Program ? writtenByVtdbText(gameFile) : openInProgramText(gameFile));
    }
    std::string kept;
    if (by == By::Program) {
        kept = lockFileFor(gameFile);
        std::lock_guard hold(ownHoldsLock);
        ++ownHolds()[kept];
    }
    return std::shared_ptr<GameHold>(new GameHold(fd, kept));
}

bool GameHold::heldByProgram(const std::string& gameFile) {
    const int fd = openLockFile(gameFile, false);
    if (fd < 0) return false;
    const bool held = heldByAnyone(fd, kProgramByte);
    ::close(fd);
    return held;
}

bool GameHold::heldByAnotherProgram(const std::string& gameFile) {
    {
        // Another copy of the program beside this one cannot be told from this one's own byte.
        std::lock_guard hold(ownHoldsLock);
        if (ownHolds().count(lockFileFor(gameFile))) return false;
    }
    return heldByProgram(gameFile);
}

GameHold::~GameHold() {
    ::close(fd_);
    if (ownProgramHold_.empty()) return;
    std::lock_guard hold(ownHoldsLock);
    if (const auto it = ownHolds().find(ownProgramHold_); it != ownHolds().end() && --it->second <= 0) ownHolds().erase(it);
}

}  // namespace vt
