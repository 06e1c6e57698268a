#include "core/db/diskerrors.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/db/filewatch.h"
#include "core/db/keepalive.h"
#include "core/errors.h"

namespace vt {

std::string diskcalls::folderOf(const std::string& path) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(path, ec);
    return (ec ? std::filesystem::path(path) : abs).parent_path().string();
}

namespace {

// The error of the last call SQLite made to the system on this thread that failed. SQLite tries a
// file it cannot open to write again read-only, and keeps the error of that second try (a journal
// not there: "no such file"), or none when it opens: the first error is the cause. A write of the
// log's index that fails is reported with whatever error a later call left.
thread_local int failedCall = 0;
// Whether that call was a read: SQLite reports some failed reads as a plain I/O error, and
// SQLCipher one of the first page as a file that is no database. Set by each take.
thread_local bool failedCallRead = false;
thread_local int takenRead = 0;

sqlite3_syscall_ptr realOpen, realWrite, realPwrite, realPwrite64, realFtruncate, realFallocate, realRead, realPread,
    realPread64, realClose, realFcntl;

// The folder of `path` synced, so that a file just made in it is there after a power cut: the
// error, 0 when done.
int syncFolderOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return diskcalls::syncFolder(!slash ? std::string(".") : slash == path ? std::string("/") : std::string(path, slash));
}

int watchedOpen(const char* path, int flags, int mode) {
    // A file SQLite makes (its log, a journal, a new database) is named in its folder for good only
    // once the folder is synced. SQLite syncs it itself but passes over a failure, and a commit in a
    // log lost to a power cut is lost with it: the folder is synced here, and a failure fails the
    // open, so nothing is written into the file (told as the disk's failure to open it). The log's
    // index is rebuilt from the log when lost: it needs none.
    const std::size_t length = std::strlen(path);
    const bool index = length > 4 && std::strcmp(path + length - 4, "-shm") == 0;
    const bool makes = (flags & O_CREAT) && !index && ::access(path, F_OK) != 0;
    int fd = reinterpret_cast<int (*)(const char*, int, int)>(realOpen)(path, flags, mode);
    if (fd >= 0 && makes)
        if (const int failed = syncFolderOf(path)) {
            ::close(fd);
            ::unlink(path);
            fd = -1;
            errno = failed;
        }
    if (fd < 0 && (flags & (O_RDWR | O_WRONLY | O_CREAT))) failedCall = errno, failedCallRead = false;
    return fd;
}
// SQLite's own sync of a folder, whose failure it passes over: the open above has synced it.
int noOwnFolderSync(const char*, int* fd) {
    *fd = -1;
    return SQLITE_CANTOPEN;
}
ssize_t watchedWrite(int fd, const void* b, size_t n) {
    const ssize_t r = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(realWrite)(fd, b, n);
    if (r < 0) failedCall = errno, failedCallRead = false;
    else filewatch::wrote(fd, b, n, -1);
    return r;
}
ssize_t watchedPwrite(int fd, const void* b, size_t n, off_t at) {
    const ssize_t r = reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(realPwrite)(fd, b, n, at);
    if (r < 0) failedCall = errno, failedCallRead = false;
    else filewatch::wrote(fd, b, n, at);
    return r;
}
ssize_t watchedPwrite64(int fd, const void* b, size_t n, off64_t at) {
    const ssize_t r = reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(realPwrite64)(fd, b, n, at);
    if (r < 0) failedCall = errno, failedCallRead = false;
    else filewatch::wrote(fd, b, n, at);
    return r;
}
int watchedFtruncate(int fd, off_t size) {
    const int r = reinterpret_cast<int (*)(int, off_t)>(realFtruncate)(fd, size);
    if (r < 0) failedCall = errno, failedCallRead = false;
    else filewatch::wrote(fd, nullptr, 0, -1);
    return r;
}
int watchedFallocate(int fd, off_t at, off_t n) {
    // posix_fallocate answers its error rather than setting errno.
    const int r = reinterpret_cast<int (*)(int, off_t, off_t)>(realFallocate)(fd, at, n);
    if (r != 0) failedCall = r, failedCallRead = false;
    else filewatch::wrote(fd, nullptr, 0, -1);
    return r;
}
// A lock taken or let go, or a descriptor closed: the stamps of the files written so far are
// taken first, while no other writer can have come between (see filewatch::settle).
int watchedClose(int fd) {
    filewatch::settle();
    return reinterpret_cast<int (*)(int)>(realClose)(fd);
}
int watchedFcntl(int fd, int op, ...) {
    va_list args;
    va_start(args, op);
    const bool locks = op == F_SETLK || op == F_SETLKW || op == F_GETLK || op == F_OFD_SETLK || op == F_OFD_SETLKW || op == F_OFD_GETLK;
    // SQLite passes a lock's description to the lock calls and a number to the others.
    void* pointer = nullptr;
    int number = 0;
    if (locks) pointer = va_arg(args, void*);
    else number = va_arg(args, int);
    va_end(args);
    const auto real = reinterpret_cast<int (*)(int, int, ...)>(realFcntl);
    if (!locks) return real(fd, op, number);
    if (op != F_GETLK && op != F_OFD_GETLK) filewatch::settle();
    return real(fd, op, pointer);
}
ssize_t watchedRead(int fd, void* b, size_t n) {
    const ssize_t r = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(realRead)(fd, b, n);
    if (r < 0) failedCall = errno, failedCallRead = true;
    return r;
}
ssize_t watchedPread(int fd, void* b, size_t n, off_t at) {
    const ssize_t r = reinterpret_cast<ssize_t (*)(int, void*, size_t, off_t)>(realPread)(fd, b, n, at);
    if (r < 0) failedCall = errno, failedCallRead = true;
    return r;
}
ssize_t watchedPread64(int fd, void* b, size_t n, off64_t at) {
    const ssize_t r = reinterpret_cast<ssize_t (*)(int, void*, size_t, off64_t)>(realPread64)(fd, b, n, at);
    if (r < 0) failedCall = errno, failedCallRead = true;
    return r;
}

}  // namespace

int diskcalls::syncFolder(const std::string& folder, bool outsideStatements) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // A slow disk's sync is waited out with the progress window kept painted.
    const int failed = keepalive::sync(fd, outsideStatements ? keepalive::Where::outsideStatements : keepalive::Where::mayBeInStatement);
    ::close(fd);
    return failed;
}

int diskcalls::takeFailedCall() {
    takenRead = std::exchange(failedCallRead, false) ? failedCall : 0;
    return std::exchange(failedCall, 0);
}

void diskcalls::watchSystemCalls() {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return;
    const auto watch = [&](const char* name, sqlite3_syscall_ptr& real, sqlite3_syscall_ptr mine) {
        real = vfs->xGetSystemCall(vfs, name);
        if (real && vfs->xSetSystemCall(vfs, name, mine) != SQLITE_OK) real = nullptr;
    };
    watch("open", realOpen, reinterpret_cast<sqlite3_syscall_ptr>(&watchedOpen));
    sqlite3_syscall_ptr ownFolderSync = nullptr;
    if (realOpen) watch("openDirectory", ownFolderSync, reinterpret_cast<sqlite3_syscall_ptr>(&noOwnFolderSync));
    watch("write", realWrite, reinterpret_cast<sqlite3_syscall_ptr>(&watchedWrite));
    watch("pwrite", realPwrite, reinterpret_cast<sqlite3_syscall_ptr>(&watchedPwrite));
    watch("pwrite64", realPwrite64, reinterpret_cast<sqlite3_syscall_ptr>(&watchedPwrite64));
    watch("ftruncate", realFtruncate, reinterpret_cast<sqlite3_syscall_ptr>(&watchedFtruncate));
    watch("fallocate", realFallocate, reinterpret_cast<sqlite3_syscall_ptr>(&watchedFallocate));
    watch("read", realRead, reinterpret_cast<sqlite3_syscall_ptr>(&watchedRead));
    watch("close", realClose, reinterpret_cast<sqlite3_syscall_ptr>(&watchedClose));
    watch("fcntl", realFcntl, reinterpret_cast<sqlite3_syscall_ptr>(&watchedFcntl));
    watch("pread", realPread, reinterpret_cast<sqlite3_syscall_ptr>(&watchedPread));
    watch("pread64", realPread64, reinterpret_cast<sqlite3_syscall_ptr>(&watchedPread64));
}

namespace {
struct OpenFiles {
    std::mutex lock;
    std::map<diskcalls::FileId, int> connections;
    std::multimap<diskcalls::FileId, int> kept;
};
OpenFiles& openFiles() {
    static OpenFiles* files = new OpenFiles();  // never destroyed: connections close at exit too
    return *files;
}
diskcalls::FileId idOf(const struct stat& st) {
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}
}  // namespace

std::optional<diskcalls::FileId> diskcalls::fileIdOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return idOf(st);
}

std::optional<diskcalls::FileId> diskcalls::fileIdOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return idOf(st);
}

void diskcalls::connectionOpened(const FileId& id) {
    OpenFiles& f = openFiles();
    std::lock_guard hold(f.lock);
    ++f.connections[id];
}

void diskcalls::connectionClosed(const FileId& id) {
    OpenFiles& f = openFiles();
    std::vector<int> closing;
    {
        std::lock_guard hold(f.lock);
        const auto it = f.connections.find(id);
        if (it == f.connections.end()) return;
        if (--it->second > 0) return;
        f.connections.erase(it);
        const auto [from, to] = f.kept.equal_range(id);
        for (auto k = from; k != to; ++k) closing.push_back(k->second);
        f.kept.erase(from, to);
    }
    for (const int fd : closing) ::close(fd);
}

int diskcalls::openBeside(const std::string& path) {
    if (const auto id = fileIdOf(path)) {
        OpenFiles& f = openFiles();
        std::lock_guard hold(f.lock);
        if (const auto it = f.kept.find(*id); it != f.kept.end()) return it->second;
    }
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

void diskcalls::closeBeside(int fd) {
    if (fd < 0) return;
    if (const auto id = fileIdOf(fd)) {
        OpenFiles& f = openFiles();
        std::lock_guard hold(f.lock);
        const auto [from, to] = f.kept.equal_range(*id);
        for (auto k = from; k != to; ++k)
            if (k->second == fd) return;  // lent by openBeside
        if (f.connections.count(*id)) {
            f.kept.emplace(*id, fd);
            return;
        }
    }
    ::close(fd);
}

std::string diskcalls::readBytesBeside(const std::string& path, unsigned long long offset, std::size_t count) {
    const int fd = openBeside(path);
    if (fd < 0) return {};
    std::string out(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, out.data() + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    closeBeside(fd);
    out.resize(done);
    return out;
}

namespace {
struct IndexFailures {
    std::mutex lock;
    std::set<const sqlite3*> of;
};
IndexFailures& indexFailures() {
    static IndexFailures* f = new IndexFailures();  // never destroyed: connections close at exit too
    return *f;
}
}  // namespace

void diskcalls::noteIndexFailure(const sqlite3* db, int ext) {
    if (ext != SQLITE_IOERR_SHMOPEN && ext != SQLITE_IOERR_SHMSIZE && ext != SQLITE_IOERR_SHMMAP) return;
    std::lock_guard hold(indexFailures().lock);
    indexFailures().of.insert(db);
}

bool diskcalls::takeIndexFailure(const sqlite3* db) {
    std::lock_guard hold(indexFailures().lock);
    return indexFailures().of.erase(db) > 0;
}

bool diskcalls::failedToOpen(int e) { return e != 0 && e != ENOENT && e != EACCES && e != EPERM && e != EROFS && e != EISDIR; }

int systemErrorOf(sqlite3* db, int ext) {
    const int own = db ? sqlite3_system_errno(db) : 0;
    const int failed = diskcalls::takeFailedCall();
    const int primary = ext & 0xff;
    if (!failed) return own;
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) return failed;
    if (primary == SQLITE_IOERR && (own == 0 || ext == SQLITE_IOERR_SHMOPEN || ext == SQLITE_IOERR_SHMSIZE)) return failed;
    return own;
}

namespace {
using diskcalls::failedToOpen;
using diskcalls::folderOf;
using diskcalls::quotedPath;

std::optional<VtError> conditionOf(int rc, int systemErrno, const std::string& path) {
    const int primary = rc & 0xff;
    const std::string file = quotedPath(path);
    const auto said = [](long number, std::string text) { return VtError::condition(number, kDatabaseSource, std::move(text)); };
    // The system's reason for a failed read or write, else the engine's.
    const auto reason = [&] { return std::string(systemErrno ? systemErrorText(systemErrno) : sqlite3_errstr(rc)); };
    if (primary == SQLITE_FULL ||
        ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && (systemErrno == ENOSPC || systemErrno == EDQUOT)))
        return said(err::DiskFull, "The disk holding " + file +
                                       " is full, so the change was not saved. Free some space on that disk and try again.");
    // A read that failed says nothing of writing: the file could not be read, for the system's reason.
    // So is one SQLite gives as a plain I/O error, or SQLCipher as a page it could not decrypt.
    const bool readFailed = systemErrno && std::exchange(takenRead, 0) == systemErrno &&
                            (rc == SQLITE_IOERR || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB);
    if (rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ || readFailed)
        return said(err::CannotOpen, "The database " + file + " could not be read (" + reason() +
                                         "), so nothing was done with it. Check the disk, or the file's rights.");
    // A file of the database (itself, its journal, its log or the log's index) the disk failed to
    // open (SQLite opens one it cannot open to write read-only, and then refuses to write).
    if ((primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) && failedToOpen(systemErrno))
        return said(err::CannotOpen, "The disk holding " + file + " failed to open it or a file it keeps beside itself (" +
                                         systemErrorText(systemErrno) + "), so nothing was saved to it. Check the disk.");
    if (primary == SQLITE_READONLY ||
        ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) &&
         (systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM)))
        return said(err::NoWriteAccess, "The database " + file + " cannot be written: the folder " + quotedPath(folderOf(path)) +
                                            " or the file is read-only, or this user may not write there. The change was not saved.");
    // A journal file beside an open database could not be made: its folder cannot be written.
    if (primary == SQLITE_CANTOPEN && systemErrno == ENOENT)
        return said(err::NoWriteAccess,
                    "The folder " + quotedPath(folderOf(path)) + " holding the database " + file +
                        " cannot be written (the database keeps a journal file beside itself while it saves), so the change was "
                        "not saved. Let this user write in that folder, or move the database to a folder that can be written.");
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return said(err::Locked, "The database " + file +
                                     " is in use by another copy of the program or another program, so the change was not saved. "
                                     "Try again when it is free.");
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return said(err::Damaged,
                    "The database " + file + " is damaged: some of its pages cannot be read. Restore it from a backup copy.");
    if (primary == SQLITE_IOERR)
        return said(err::SaveFailed, "The disk holding " + file + " could not be written (" + reason() + "), so the change was not saved.");
    return std::nullopt;
}
}  // namespace

std::string diskCause(const VtError& e) {
    if (e.systemError()) return systemErrorText(e.systemError());
    if (e.number() == err::DiskFull) return systemErrorText(ENOSPC);
    if (e.number() == err::NoWriteAccess) return "this user may not write there";
    if (e.number() == err::Locked) return "another program holds the file";
    return "the disk failed a write";
}

std::optional<VtError> machineCondition(int rc, int systemErrno, const std::string& path) {
    // A failed read SQLite kept no error of (a page SQLCipher could not decrypt) gives its own.
    if (!systemErrno && ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)) systemErrno = takenRead;
    auto c = conditionOf(rc, systemErrno, path);
    if (c) c->withSystemError(systemErrno);
    return c;
}

}  // namespace vt
