#include "core/ownfolder.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"

namespace fs = std::filesystem;

namespace vt {

namespace {

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// In the program's own words for what a user can mend; the system's text (in the user's language) else.
std::string why(int e) {
    switch (e) {
        case ENAMETOOLONG:
            return "its path is too long (a name in it has more than " + std::to_string(NAME_MAX) + " characters, or the whole more than " +
                   std::to_string(PATH_MAX) + ")";
        case EACCES:
        case EPERM: return "a folder on the way may not be opened or written (no rights)";
        case EROFS: return "it is on a disk that is read-only";
        case ENOSPC: return "the disk is full";
        default: return std::generic_category().message(e);
    }
}

fs::path tidy(const fs::path& folder) {
    std::error_code ec;
    fs::path p = folder.is_absolute() ? folder : fs::absolute(folder, ec);
    if (ec) p = folder;
    p = p.lexically_normal();
    if (p.filename().empty() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return p;
}

std::string linkText(const fs::path& folder) {
    return "The folder " + quoted(folder) +
           " is a symbolic link: the program writes only into a real folder of its own. Remove the link; the program "
           "makes the folder itself.";
}

// What is wrong with what lstat found at `folder`, or nothing for a real folder.
std::optional<std::string> judge(const fs::path& folder, const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return linkText(folder);
    if (!S_ISDIR(st.st_mode)) return "The folder " + quoted(folder) + " cannot be made: a file of that name is in its place.";
    return std::nullopt;
}

std::string lstatText(const fs::path& folder, int e) {
    if (e == ENOTDIR) return "The folder " + quoted(folder) + " cannot be used: a part of its path is a file, not a folder.";
    return "The folder " + quoted(folder) + " cannot be used: " + why(e) + ".";
}

}  // namespace

std::optional<std::string> realFolderProblem(const fs::path& given) {
    const fs::path folder = tidy(given);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return errno == ENOENT ? std::nullopt : std::optional(lstatText(folder, errno));
    return judge(folder, st);
}

void requireRealFolder(const fs::path& folder) {
    if (auto problem = realFolderProblem(folder)) throw VtError::condition(err::CannotOpen, kProgramSource, *problem);
}

std::optional<std::string> ownFolderProblem(const fs::path& given) {
    if (given.empty()) return std::string("No folder was given.");
    const fs::path folder = tidy(given);
    // The folders to make, deepest first, up to the first one that is there.
    std::vector<fs::path> missing;
    struct stat st {};
    for (fs::path p = folder;; p = p.parent_path()) {
        if (::lstat(p.c_str(), &st) == 0) {
            if (missing.empty()) return judge(folder, st);
            // A parent that was there may be a link (the machine's /tmp, say): it is not ours.
            struct stat target {};
            if (::stat(p.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
                return "The folder " + quoted(folder) + " cannot be made: " + quoted(p) + " is a file, not a folder.";
            break;
        }
        if (errno != ENOENT) return lstatText(folder, errno);
        missing.push_back(p);
        if (!p.has_parent_path() || p.parent_path() == p) return "The folder " + quoted(folder) + " cannot be made.";
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0) {
            const int e = errno;
            if (e != EEXIST) return "The folder " + quoted(*it) + " cannot be made: " + why(e) + ".";
            // Made meanwhile by someone else: used only when it is a real folder, its mode left.
            if (::lstat(it->c_str(), &st) != 0) return lstatText(*it, errno);
            if (auto problem = judge(*it, st)) return problem;
            continue;
        }
        // Its mode is set on the folder itself, never through a link put in its place.
        const int fd = ::open(it->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return "The folder " + quoted(*it) + " cannot be made: " + why(errno) + ".";
        const int rc = ::fchmod(fd, 0700);
        const int e = errno;
        ::close(fd);
        if (rc != 0) return "The folder " + quoted(*it) + " cannot be made private to its owner: " + why(e) + ".";
    }
    return std::nullopt;
}

std::optional<std::string> namedFolderProblem(const fs::path& given) {
    struct stat st {};
    const fs::path folder = tidy(given);
    if (!given.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return std::nullopt;
    return ownFolderProblem(given);
}

std::optional<std::string> reachProblem(const fs::path& path) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) == 0) return std::nullopt;
    const int e = errno;
    if (e == ENOENT) return std::nullopt;
    if (e == ENOTDIR) return "The path '" + path.string() + "' cannot be reached: a part of it is a file, not a folder.";
    return "The path '" + path.string() + "' cannot be reached: " + why(e) + ".";
}

fs::path partialFor(const fs::path& target) {
    return target.parent_path() / ("." + target.filename().string() + ".partial-" + std::to_string(::getpid()));
}

bool isPartialName(const std::string& name) { return name.size() > 1 && name[0] == '.' && name.find(".partial-") != std::string::npos; }

void removeStrayPartials(const fs::path& folder) {
    if (realFolderProblem(folder)) return;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        std::error_code fec;
        if (!isPartialName(name) || !e.is_regular_file(fec)) continue;
        // Another copy of the program may be writing one now: its own stays while it runs.
        long pid = 0;
        try {
            pid = std::stol(name.substr(name.rfind(".partial-") + 9));
        } catch (const std::exception&) {
        }
        const bool running = pid > 0 && pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        const auto when = e.last_write_time(fec);
        if (!running || (!fec && now - when > std::chrono::hours(1))) fs::remove(e.path(), fec);
    }
}

void removeStrayPartialsBeside(const fs::path& gameFile) {
    std::error_code ec;
    const fs::path beside = fs::absolute(gameFile, ec).parent_path();
    if (ec) return;
    for (const char* folder : {kMonthsFolderName, kResultsFolderName}) removeStrayPartials(beside / folder);
}

void ownFolder(const fs::path& folder, bool privateFiles) {
    if (auto problem = ownFolderProblem(folder)) throw VtError::condition(err::CannotOpen, kProgramSource, *problem);
    if (!privateFiles) return;
    const int fd = ::open(tidy(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) throw VtError::condition(err::CannotOpen, kProgramSource, "The folder " + quoted(folder) + " cannot be opened: " + why(errno) + ".");
    int rc = 0, e = 0;
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) rc = ::fchmod(fd, 0700), e = errno;
    ::close(fd);
    if (rc != 0)
        throw VtError::condition(err::CannotOpen, kProgramSource, "The folder " + quoted(folder) + " cannot be made private to its owner: " + why(e) + ".");
}

}  // namespace vt
