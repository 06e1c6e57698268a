// Loaded with LD_PRELOAD under a command that writes: it counts each open (a "create" when it makes
// the file), write, sync, rename and truncate of a file under VT_FAULT_DIR (and each read, where
// VT_FAULT_READS is set), and fails one of them with the error VT_FAULT_ERRNO.
// A call is known by its file's name (digit runs of five or more and a process id after
// "partial-" put as '#', since they change from run to run), its kind and its place among the
// calls of that kind on that name, so a command that writes files on several threads fails at the
// same point every run.
//   VT_FAULT_DIR   the folder whose files count (an absolute path)
//   VT_FAULT_LOG   counting: each call is appended as "kind<TAB>place<TAB>name"
//   VT_FAULT_CALL  failing: "kind<TAB>place<TAB>name" of the call to fail, VT_FAULT_ERRNO its error
//                  (0 for a read: it reads nothing, as at the end of a file cut short under it);
//                  the call failed is appended to VT_FAULT_LOG as "failed<TAB>...", each call
//                  after it as "then<TAB>..."
//   VT_FAULT_ALSO  "kind<TAB>place<TAB>name" of a second call to fail, once the first has failed
//   VT_FAULT_TRACE set: the stack of the call failed is written to standard error (for addr2line),
//                  to find what made it
//   VT_FAULT_KEEP_AT_UNLINK  a name: that file is kept as it was when first removed (below)
// The places are kept in a file (VT_FAULT_LOG's name + ".places") shared by the processes of a
// command (vtdb hands results over to a program of its own).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/sendfile.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#define MAX_FDS 4096

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static char dir[PATH_MAX];
static size_t dirLen;
static int ready;  // 1: watching, -1: off
static char* fdName[MAX_FDS];

static void* real(const char* name) { return dlsym(RTLD_NEXT, name); }

static void init(void) {
    if (ready) return;
    const char* d = getenv("VT_FAULT_DIR");
    if (!d || !*d || strlen(d) >= sizeof dir) {
        ready = -1;
        return;
    }
    strcpy(dir, d);
    dirLen = strlen(dir);
    while (dirLen > 1 && dir[dirLen - 1] == '/') dir[--dirLen] = 0;
    ready = 1;
}

// The absolute path of `path` as seen from `dirfd`, in `out`; 0 when it cannot be told.
static int absolute(int dirfd, const char* path, char* out) {
    if (!path) return 0;
    if (path[0] == '/') {
        const int n = snprintf(out, PATH_MAX, "%s", path);
        return n > 0 && n < PATH_MAX;
    }
    char base[PATH_MAX];
    if (dirfd == AT_FDCWD) {
        if (!getcwd(base, sizeof base)) return 0;
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        const ssize_t n = readlink(link, base, sizeof base - 1);
        if (n <= 0) return 0;
        base[n] = 0;
    }
    const int n = snprintf(out, PATH_MAX, "%s/%s", base, path);
    return n > 0 && n < PATH_MAX;
}

static int watched(const char* abs) {
    return ready == 1 && strncmp(abs, dir, dirLen) == 0 && (abs[dirLen] == '/' || abs[dirLen] == 0);
}

// The name a call is known by: the path under the folder, changing digits put as '#'.
static void known(const char* abs, char* out) {
    const char* p = abs + dirLen;
    size_t o = 0;
    // The folder itself (a sync of its entries) is "/": a name is never empty.
    if (!*p) {
        strcpy(out, "/");
        return;
    }
    while (*p && o < PATH_MAX - 2) {
        if (*p >= '0' && *p <= '9') {
            const char* q = p;
            while (*q >= '0' && *q <= '9') ++q;
            const int afterPartial = (size_t)(p - abs) >= 8 && strncmp(p - 8, "partial-", 8) == 0;
            if (q - p >= 5 || afterPartial) {
                out[o++] = '#';
                p = q;
                continue;
            }
        }
        out[o++] = *p++;
    }
    out[o] = 0;
}

static FILE* placesFile(void) {
    const char* log = getenv("VT_FAULT_LOG");
    if (!log) return NULL;
    char name[PATH_MAX];
    snprintf(name, sizeof name, "%s.places", log);
    int (*ropen)(const char*, int, ...) = real("open");
    const int fd = ropen(name, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return NULL;
    return fdopen(fd, "r+");
}

static void appendLog(const char* line) {
    const char* log = getenv("VT_FAULT_LOG");
    if (!log) return;
    int (*ropen)(const char*, int, ...) = real("open");
    ssize_t (*rwrite)(int, const void*, size_t) = real("write");
    int (*rclose)(int) = real("close");
    const int fd = ropen(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const ssize_t w = rwrite(fd, line, strlen(line));
    (void)w;
    rclose(fd);
}

// Counts the call `kind` on the file `abs`; nonzero (errno set) when it is the one to fail.
static int fails(const char* kind, const char* abs) {
    if (!abs || !watched(abs)) return 0;
    char name[PATH_MAX];
    known(abs, name);
    char key[PATH_MAX + 64];
    snprintf(key, sizeof key, "%s\t%s", kind, name);
    pthread_mutex_lock(&lock);
    // The places so far, shared with the other processes of the command under a lock of the file.
    long place = 1;
    FILE* f = placesFile();
    if (f) {
        flock(fileno(f), LOCK_EX);
        char line[PATH_MAX + 96];
        long n;
        long at = -1, pos = 0;
        while (fgets(line, sizeof line, f)) {
            char* tab = strchr(line, '\t');
            if (tab) {
                line[strcspn(line, "\n")] = 0;
                if (strcmp(tab + 1, key) == 0 && sscanf(line, "%ld", &n) == 1) {
                    place = n + 1;
                    at = pos;
                }
            }
            pos = ftell(f);
        }
        if (at >= 0) {
            fseek(f, at, SEEK_SET);
            fprintf(f, "%010ld", place);
        } else {
            fseek(f, 0, SEEK_END);
            fprintf(f, "%010ld\t%s\n", place, key);
        }
        fflush(f);
        flock(fileno(f), LOCK_UN);
        fclose(f);
    }
    char entry[PATH_MAX + 96];
    snprintf(entry, sizeof entry, "%s\t%ld\t%s", kind, place, name);
    const char* target = getenv("VT_FAULT_CALL");
    int hit = 0;
    // The calls after the one failed are logged as "then ...": a folder synced again once the file
    // in it was made again.
    static int failedOnce;
    // VT_FAULT_ALSO: one more call failed after it, as a disk that keeps failing does.
    const char* also = failedOnce ? getenv("VT_FAULT_ALSO") : NULL;
    if (target && (strcmp(target, entry) == 0 || (also && strcmp(also, entry) == 0))) {
        hit = 1;
        failedOnce = 1;
        char line[PATH_MAX + 128];
        snprintf(line, sizeof line, "failed\t%s\n", entry);
        appendLog(line);
    } else if (target && failedOnce) {
        char line[PATH_MAX + 128];
        snprintf(line, sizeof line, "then\t%s\n", entry);
        appendLog(line);
    } else if (!target) {
        char line[PATH_MAX + 128];
        snprintf(line, sizeof line, "%s\n", entry);
        appendLog(line);
    }
    pthread_mutex_unlock(&lock);
    if (hit) {
        if (getenv("VT_FAULT_TRACE")) {
            void* frames[64];
            backtrace_symbols_fd(frames, backtrace(frames, 64), 2);
        }
        const char* e = getenv("VT_FAULT_ERRNO");
        errno = e ? atoi(e) : EIO;
    }
    return hit;
}

static const char* nameOfFd(int fd) { return fd >= 0 && fd < MAX_FDS ? fdName[fd] : NULL; }

static void track(int fd, const char* abs) {
    if (fd < 0 || fd >= MAX_FDS) return;
    pthread_mutex_lock(&lock);
    free(fdName[fd]);
    fdName[fd] = abs && watched(abs) ? strdup(abs) : NULL;
    pthread_mutex_unlock(&lock);
}

static int opened(int dirfd, const char* path, int flags, mode_t mode, const char* via) {
    init();
    char abs[PATH_MAX];
    const int have = ready == 1 && absolute(dirfd, path, abs);
    // Opens that read only change nothing; they are not counted. One that makes the file is a
    // "create" (a full disk can refuse it), one of a file that is there an "open".
    if (have && (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC))) {
        int (*raccess)(const char*, int) = real("access");
        const int makes = (flags & O_CREAT) && raccess(abs, F_OK) != 0;
        if (fails(makes ? "create" : "open", abs)) return -1;
    }
    int (*ropenat)(int, const char*, int, ...) = real(via);
    const int fd = ropenat(dirfd, path, flags, mode);
    if (fd >= 0) track(fd, have ? abs : NULL);
    return fd;
}

#define MODE_ARG                                    \
    mode_t mode = 0;                                \
    if (flags & (O_CREAT | __O_TMPFILE)) {          \
        va_list ap;                                 \
        va_start(ap, flags);                        \
        mode = va_arg(ap, mode_t);                  \
        va_end(ap);                                 \
    }

int open(const char* path, int flags, ...) {
    MODE_ARG
    return opened(AT_FDCWD, path, flags, mode, "openat");
}
int open64(const char* path, int flags, ...) {
    MODE_ARG
    return opened(AT_FDCWD, path, flags, mode, "openat64");
}
int openat(int dirfd, const char* path, int flags, ...) {
    MODE_ARG
    return opened(dirfd, path, flags, mode, "openat");
}
int openat64(int dirfd, const char* path, int flags, ...) {
    MODE_ARG
    return opened(dirfd, path, flags, mode, "openat64");
}
int __open_2(const char* path, int flags) { return opened(AT_FDCWD, path, flags, 0, "openat"); }
int __open64_2(const char* path, int flags) { return opened(AT_FDCWD, path, flags, 0, "openat64"); }
int __openat_2(int dirfd, const char* path, int flags) { return opened(dirfd, path, flags, 0, "openat"); }
int __openat64_2(int dirfd, const char* path, int flags) { return opened(dirfd, path, flags, 0, "openat64"); }
int creat(const char* path, mode_t mode) { return opened(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode, "openat"); }
int creat64(const char* path, mode_t mode) { return opened(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode, "openat64"); }

int close(int fd) {
    track(fd, NULL);
    int (*rclose)(int) = real("close");
    return rclose(fd);
}

#define ON_FD(kind, fd, fail) \
    init();                   \
    if (fails(kind, nameOfFd(fd))) return fail;

ssize_t write(int fd, const void* b, size_t n) {
    ON_FD("write", fd, -1)
    ssize_t (*r)(int, const void*, size_t) = real("write");
    return r(fd, b, n);
}
ssize_t pwrite(int fd, const void* b, size_t n, off_t at) {
    ON_FD("write", fd, -1)
    ssize_t (*r)(int, const void*, size_t, off_t) = real("pwrite");
    return r(fd, b, n, at);
}
ssize_t pwrite64(int fd, const void* b, size_t n, off64_t at) {
    ON_FD("write", fd, -1)
    ssize_t (*r)(int, const void*, size_t, off64_t) = real("pwrite64");
    return r(fd, b, n, at);
}
ssize_t writev(int fd, const struct iovec* v, int n) {
    ON_FD("write", fd, -1)
    ssize_t (*r)(int, const struct iovec*, int) = real("writev");
    return r(fd, v, n);
}
ssize_t sendfile(int out, int in, off_t* at, size_t n) {
    ON_FD("write", out, -1)
    ssize_t (*r)(int, int, off_t*, size_t) = real("sendfile");
    return r(out, in, at, n);
}
ssize_t sendfile64(int out, int in, off64_t* at, size_t n) {
    ON_FD("write", out, -1)
    ssize_t (*r)(int, int, off64_t*, size_t) = real("sendfile64");
    return r(out, in, at, n);
}
ssize_t copy_file_range(int in, off64_t* inAt, int out, off64_t* outAt, size_t n, unsigned flags) {
    ON_FD("write", out, -1)
    ssize_t (*r)(int, off64_t*, int, off64_t*, size_t, unsigned) = real("copy_file_range");
    return r(in, inAt, out, outAt, n, flags);
}
// Reads are counted only where VT_FAULT_READS is set: a command reads its pages by the thousand.
static int readsCounted(void) {
    static int counted = -1;
    if (counted < 0) counted = getenv("VT_FAULT_READS") != NULL;
    return counted;
}
#define ON_READ(fd)                                                      \
    init();                                                              \
    if (readsCounted() && fails("read", nameOfFd(fd))) return errno ? -1 : 0;
ssize_t read(int fd, void* b, size_t n) {
    ON_READ(fd)
    ssize_t (*r)(int, void*, size_t) = real("read");
    return r(fd, b, n);
}
ssize_t pread(int fd, void* b, size_t n, off_t at) {
    ON_READ(fd)
    ssize_t (*r)(int, void*, size_t, off_t) = real("pread");
    return r(fd, b, n, at);
}
ssize_t pread64(int fd, void* b, size_t n, off64_t at) {
    ON_READ(fd)
    ssize_t (*r)(int, void*, size_t, off64_t) = real("pread64");
    return r(fd, b, n, at);
}
int fsync(int fd) {
    ON_FD("sync", fd, -1)
    int (*r)(int) = real("fsync");
    return r(fd);
}
int fdatasync(int fd) {
    ON_FD("sync", fd, -1)
    int (*r)(int) = real("fdatasync");
    return r(fd);
}
int ftruncate(int fd, off_t n) {
    ON_FD("truncate", fd, -1)
    int (*r)(int, off_t) = real("ftruncate");
    return r(fd, n);
}
int ftruncate64(int fd, off64_t n) {
    ON_FD("truncate", fd, -1)
    int (*r)(int, off64_t) = real("ftruncate64");
    return r(fd, n);
}

static int onPath(const char* kind, int dirfd, const char* path) {
    init();
    char abs[PATH_MAX];
    return ready == 1 && absolute(dirfd, path, abs) && fails(kind, abs);
}
int truncate(const char* path, off_t n) {
    if (onPath("truncate", AT_FDCWD, path)) return -1;
    int (*r)(const char*, off_t) = real("truncate");
    return r(path, n);
}
int truncate64(const char* path, off64_t n) {
    if (onPath("truncate", AT_FDCWD, path)) return -1;
    int (*r)(const char*, off64_t) = real("truncate64");
    return r(path, n);
}
// A rename is known by the name it gives.
int rename(const char* from, const char* to) {
    if (onPath("rename", AT_FDCWD, to)) return -1;
    int (*r)(const char*, const char*) = real("rename");
    return r(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (onPath("rename", toDir, to)) return -1;
    int (*r)(int, const char*, int, const char*) = real("renameat");
    return r(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (onPath("rename", toDir, to)) return -1;
    int (*r)(int, const char*, int, const char*, unsigned) = real("renameat2");
    return r(fromDir, from, toDir, to, flags);
}
// VT_FAULT_KEEP_AT_UNLINK: a name (as the log knows it, "/Veltrane.mdb-wal"): when the command
// first removes that file, it is kept as NAME.crash first: the file as a crash or a power cut at
// the very end of the command leaves it (a log whose pages the last close would drop with it).
static void keepAtUnlink(int dirfd, const char* path) {
    init();
    const char* at = getenv("VT_FAULT_KEEP_AT_UNLINK");
    char abs[PATH_MAX], name[PATH_MAX], kept[PATH_MAX + 8];
    if (!at || ready != 1 || !absolute(dirfd, path, abs) || !watched(abs)) return;
    known(abs, name);
    if (strcmp(name, at) != 0) return;
    snprintf(kept, sizeof kept, "%s.crash", abs);
    int (*rlink)(const char*, const char*) = real("link");
    (void)rlink(abs, kept);  // the first removal's file stays: a later link finds it there
}
int unlink(const char* path) {
    keepAtUnlink(AT_FDCWD, path);
    int (*r)(const char*) = real("unlink");
    return r(path);
}
int unlinkat(int dirfd, const char* path, int flags) {
    keepAtUnlink(dirfd, path);
    int (*r)(int, const char*, int) = real("unlinkat");
    return r(dirfd, path, flags);
}
