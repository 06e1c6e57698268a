#include "core/db/keepalive.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <unistd.h>

#include <sqlite3.h>

namespace vt::keepalive {

namespace {
// Set and used by one thread: work on another thread (a copy's writer) keeps nothing alive.
thread_local const Hooks* current = nullptr;
}  // namespace

KeepAlive::KeepAlive(Hooks hooks) : before_(current) { current = new Hooks(std::move(hooks)); }

KeepAlive::~KeepAlive() {
    delete current;
    current = before_;
}

void between() {
    if (current && current->between) current->between();
}

void within() {
    if (current && current->within) current->within();
}

int wait(const std::function<int()>& call, Where where, int everyMs) {
    const Hooks* hooks = current;
    if (!hooks || !hooks->within) return call();
    struct Shared {
        std::mutex lock;
        std::condition_variable done;
        bool over = false;
        int result = 0, error = 0;
    };
    auto shared = std::make_shared<Shared>();
    std::thread worker;
    try {
        worker = std::thread([shared, &call] {
            errno = 0;
            const int r = call();
            const int e = errno;
            std::lock_guard<std::mutex> hold(shared->lock);
            shared->result = r;
            shared->error = e;
            shared->over = true;
            shared->done.notify_all();
        });
    } catch (const std::system_error&) {
        // No thread to be had (this may run inside SQLite, which takes no exception): done here.
        return call();
    }
    const auto keep = [&] {
        hooks->within();
        if (where == Where::outsideStatements && hooks->between) hooks->between();
    };
    // Painted as the wait begins, then every so often.
    keep();
    std::unique_lock<std::mutex> hold(shared->lock);
    while (!shared->done.wait_for(hold, std::chrono::milliseconds(everyMs), [&] { return shared->over; })) {
        hold.unlock();
        keep();
        hold.lock();
    }
    hold.unlock();
    worker.join();
    errno = shared->error;
    return shared->result;
}

int sync(int fd, Where where) {
    return wait([fd] { return ::fsync(fd) == 0 ? 0 : errno; }, where);
}

namespace {

// A file of the wrapping file system: SQLite's own file follows it in the same memory.
struct Wrapped {
    sqlite3_file base;
    sqlite3_file* real;
};
sqlite3_vfs* realVfs = nullptr;
sqlite3_io_methods methods[4];  // by the real file's version

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<Wrapped*>(f)->real; }

int wrappedClose(sqlite3_file* f) {
    sqlite3_file* r = realOf(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int wrappedRead(sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return realOf(f)->pMethods->xRead(realOf(f), b, n, at); }
int wrappedWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) { return realOf(f)->pMethods->xWrite(realOf(f), b, n, at); }
int wrappedTruncate(sqlite3_file* f, sqlite3_int64 n) { return realOf(f)->pMethods->xTruncate(realOf(f), n); }
int wrappedSync(sqlite3_file* f, int flags) {
    sqlite3_file* r = realOf(f);
    return wait([r, flags] { return r->pMethods->xSync(r, flags); });
}
int wrappedFileSize(sqlite3_file* f, sqlite3_int64* n) { return realOf(f)->pMethods->xFileSize(realOf(f), n); }
int wrappedLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int wrappedUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int wrappedCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int wrappedFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int wrappedSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int wrappedDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
// A real file of a version without one of these (none of SQLite's own) answers as SQLite would.
int wrappedShmMap(sqlite3_file* f, int i, int n, int extend, void volatile** p) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->xShmMap ? m->xShmMap(realOf(f), i, n, extend, p) : SQLITE_IOERR;
}
int wrappedShmLock(sqlite3_file* f, int at, int n, int flags) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->xShmLock ? m->xShmLock(realOf(f), at, n, flags) : SQLITE_IOERR;
}
void wrappedShmBarrier(sqlite3_file* f) {
    if (const sqlite3_io_methods* m = realOf(f)->pMethods; m->xShmBarrier) m->xShmBarrier(realOf(f));
}
int wrappedShmUnmap(sqlite3_file* f, int remove) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->xShmUnmap ? m->xShmUnmap(realOf(f), remove) : SQLITE_OK;
}
int wrappedFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    if (m->xFetch) return m->xFetch(realOf(f), at, n, p);
    *p = nullptr;
    return SQLITE_OK;
}
int wrappedUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->xUnfetch ? m->xUnfetch(realOf(f), at, p) : SQLITE_OK;
}

int wrappedOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* w = reinterpret_cast<Wrapped*>(f);
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    w->real->pMethods = nullptr;
    const int rc = realVfs->xOpen(realVfs, name, w->real, flags, outFlags);
    const sqlite3_io_methods* real = w->real->pMethods;
    w->base.pMethods = real ? &methods[std::min(real->iVersion, 3)] : nullptr;
    return rc;
}
int wrappedDelete(sqlite3_vfs*, const char* name, int syncDir) { return realVfs->xDelete(realVfs, name, syncDir); }
int wrappedAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return realVfs->xAccess(realVfs, name, flags, out); }
int wrappedFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return realVfs->xFullPathname(realVfs, name, n, out); }
void* wrappedDlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void wrappedDlError(sqlite3_vfs*, int n, char* out) { realVfs->xDlError(realVfs, n, out); }
void (*wrappedDlSym(sqlite3_vfs*, void* h, const char* name))(void) { return realVfs->xDlSym(realVfs, h, name); }
void wrappedDlClose(sqlite3_vfs*, void* h) { realVfs->xDlClose(realVfs, h); }
int wrappedRandomness(sqlite3_vfs*, int n, char* out) { return realVfs->xRandomness(realVfs, n, out); }
int wrappedSleep(sqlite3_vfs*, int us) { return realVfs->xSleep(realVfs, us); }
int wrappedCurrentTime(sqlite3_vfs*, double* t) { return realVfs->xCurrentTime(realVfs, t); }
int wrappedGetLastError(sqlite3_vfs*, int n, char* out) { return realVfs->xGetLastError(realVfs, n, out); }
int wrappedCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return realVfs->xCurrentTimeInt64(realVfs, t); }
int wrappedSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr p) { return realVfs->xSetSystemCall(realVfs, name, p); }
sqlite3_syscall_ptr wrappedGetSystemCall(sqlite3_vfs*, const char* name) { return realVfs->xGetSystemCall(realVfs, name); }
const char* wrappedNextSystemCall(sqlite3_vfs*, const char* name) { return realVfs->xNextSystemCall(realVfs, name); }

}  // namespace

void waitForSQLiteSyncs() {
    static sqlite3_vfs vfs;
    if (realVfs) return;
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    // Only the file system it knows whole (the unix one, of version 3) is wrapped.
    if (!real || real->iVersion < 3) return;
    realVfs = real;
    for (int v = 1; v <= 3; ++v) {
        sqlite3_io_methods& m = methods[v];
        m = {};
        m.iVersion = v;
        m.xClose = wrappedClose;
        m.xRead = wrappedRead;
        m.xWrite = wrappedWrite;
        m.xTruncate = wrappedTruncate;
        m.xSync = wrappedSync;
        m.xFileSize = wrappedFileSize;
        m.xLock = wrappedLock;
        m.xUnlock = wrappedUnlock;
        m.xCheckReservedLock = wrappedCheckReservedLock;
        m.xFileControl = wrappedFileControl;
        m.xSectorSize = wrappedSectorSize;
        m.xDeviceCharacteristics = wrappedDeviceCharacteristics;
        if (v >= 2) {
            m.xShmMap = wrappedShmMap;
            m.xShmLock = wrappedShmLock;
            m.xShmBarrier = wrappedShmBarrier;
            m.xShmUnmap = wrappedShmUnmap;
        }
        if (v >= 3) {
            m.xFetch = wrappedFetch;
            m.xUnfetch = wrappedUnfetch;
        }
    }
    methods[0] = methods[1];
    vfs = *real;
    vfs.szOsFile = static_cast<int>(sizeof(Wrapped)) + real->szOsFile;
    vfs.zName = "veltrane-kept-alive";
    vfs.pAppData = nullptr;
    vfs.pNext = nullptr;
    vfs.xOpen = wrappedOpen;
    vfs.xDelete = wrappedDelete;
    vfs.xAccess = wrappedAccess;
    vfs.xFullPathname = wrappedFullPathname;
    vfs.xDlOpen = wrappedDlOpen;
    vfs.xDlError = wrappedDlError;
    vfs.xDlSym = wrappedDlSym;
    vfs.xDlClose = wrappedDlClose;
    vfs.xRandomness = wrappedRandomness;
    vfs.xSleep = wrappedSleep;
    vfs.xCurrentTime = wrappedCurrentTime;
    vfs.xGetLastError = wrappedGetLastError;
    vfs.xCurrentTimeInt64 = wrappedCurrentTimeInt64;
    vfs.xSetSystemCall = wrappedSetSystemCall;
    vfs.xGetSystemCall = wrappedGetSystemCall;
    vfs.xNextSystemCall = wrappedNextSystemCall;
    if (sqlite3_vfs_register(&vfs, 1) != SQLITE_OK) realVfs = nullptr;
}

}  // namespace vt::keepalive
