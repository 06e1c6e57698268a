#include "core/db/filewatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

namespace vt::filewatch {

namespace {

struct Seen {
    bool there = false;
    long long size = 0;
    long long mtimeSec = 0, mtimeNsec = 0;
    bool operator==(const Seen&) const = default;
};

Seen seenOf(const struct stat& st) {
    Seen s;
    s.there = true;
    s.size = static_cast<long long>(st.st_size);
    s.mtimeSec = static_cast<long long>(st.st_mtim.tv_sec);
    s.mtimeNsec = static_cast<long long>(st.st_mtim.tv_nsec);
    return s;
}

Seen seen(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? seenOf(st) : Seen{};
}

diskcalls::FileId idOf(const struct stat& st) {
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

struct Stamp {
    Seen file, log;
    std::optional<diskcalls::FileId> logId;
    std::string firstPage;
    std::string path;
    int connections = 0;
    bool changed = false;
};

struct Watched {
    std::mutex lock;
    std::map<diskcalls::FileId, Stamp> files;
    // Descriptors written since their file was last looked at (see wrote and settle).
    std::vector<int> pending;
};
Watched& watched() {
    static Watched* w = new Watched();  // never destroyed: connections close at exit too
    return *w;
}

std::string logOf(const std::string& path) { return path + "-wal"; }

bool readAll(int fd, char* to, std::size_t count, long long at) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, to + done, count - done, static_cast<off_t>(at + static_cast<long long>(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

unsigned bigEndian(const unsigned char* p) {
    return (unsigned{p[0]} << 24) | (unsigned{p[1]} << 16) | (unsigned{p[2]} << 8) | unsigned{p[3]};
}

// The page size the log holds (the file's), from its header; the usual one without a log.
std::size_t pageSizeOf(const std::string& log) {
    const int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    unsigned char header[32];
    unsigned size = 0;
    if (fd >= 0) {
        if (readAll(fd, reinterpret_cast<char*>(header), sizeof header, 0)) size = bigEndian(header + 8);
        ::close(fd);
    }
    return size >= 512 && size <= 65536 ? size : 4096;
}

// Whether the log holds `page` as a frame of the first page: what a checkpoint of another
// connection put into the file. The log is no file SQLite locks, so its own descriptor is free.
bool aFrameOfTheLog(const std::string& log, const std::string& page) {
    const int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const std::size_t frame = 24 + page.size();
    std::string header(24, '\0'), data(page.size(), '\0');
    bool found = false;
    for (long long at = 32; !found && readAll(fd, header.data(), header.size(), at); at += static_cast<long long>(frame))
        found = bigEndian(reinterpret_cast<const unsigned char*>(header.data())) == 1 &&
                readAll(fd, data.data(), data.size(), at + 24) && data == page;
    ::close(fd);
    return found;
}

void stampNow(Stamp& s, const std::string& path, const Seen& file, const Seen& log) {
    s.path = path;
    s.file = file;
    s.log = log;
    s.logId = diskcalls::fileIdOf(logOf(path));
    s.firstPage = diskcalls::readBytesBeside(path, 0, pageSizeOf(logOf(path)));
}

}  // namespace

namespace {

// The write's file as the system tells it now, into its stamp.
void noteWrite(Watched& w, const struct stat& st, const void* bytes, std::size_t count, long long at) {
    const diskcalls::FileId id = idOf(st);
    if (const auto it = w.files.find(id); it != w.files.end()) {
        Stamp& s = it->second;
        s.file = seenOf(st);
        // The first page as this process wrote it, over what it holds of it.
        if (at == 0 && bytes && count > 0 && !s.changed) s.firstPage.replace(0, std::min(count, s.firstPage.size()), static_cast<const char*>(bytes), std::min(count, s.firstPage.size()));
        return;
    }
    for (auto& [file, s] : w.files) {
        if (s.logId != id) continue;
        // The log begins again (its header written) only once every frame of it is in the file,
        // put there by this process or by another's checkpoint: the file as it stands now is
        // then the log's, and the frames that told another's checkpoint apart are written over.
        if (at == 0 && !s.changed && !s.path.empty()) stampNow(s, s.path, seen(s.path), seenOf(st));
        else s.log = seenOf(st);
    }
}

// The files of the writes left to be looked at, into their stamps.
void settleLocked(Watched& w) {
    for (const int fd : w.pending) {
        struct stat st {};
        if (::fstat(fd, &st) == 0) noteWrite(w, st, nullptr, 0, -1);
    }
    w.pending.clear();
}

}  // namespace

void wrote(int fd, const void* bytes, std::size_t count, long long at) {
    Watched& w = watched();
    std::lock_guard hold(w.lock);
    // A write past the start changes only the file's length and time: its stamp is taken once,
    // before the lock that keeps other writers out is let go (settle), not after every page.
    // Looking at the file after each write would also make the system give it a finer time at
    // the next write, which costs as much again.
    if (at != 0) {
        if (std::find(w.pending.begin(), w.pending.end(), fd) == w.pending.end()) w.pending.push_back(fd);
        return;
    }
    settleLocked(w);
    struct stat st {};
    if (::fstat(fd, &st) == 0) noteWrite(w, st, bytes, count, at);
}

void settle() {
    Watched& w = watched();
    std::lock_guard hold(w.lock);
    settleLocked(w);
}

void opened(const diskcalls::FileId& id, const std::string& path) {
    Watched& w = watched();
    std::lock_guard hold(w.lock);
    settleLocked(w);
    Stamp& s = w.files[id];
    if (s.connections++ == 0) stampNow(s, path, seen(path), seen(logOf(path)));
}

void closed(const diskcalls::FileId& id) {
    Watched& w = watched();
    std::lock_guard hold(w.lock);
    settleLocked(w);
    const auto it = w.files.find(id);
    if (it != w.files.end() && --it->second.connections <= 0) w.files.erase(it);
}

int connections(const diskcalls::FileId& id) {
    Watched& w = watched();
    std::lock_guard hold(w.lock);
    const auto it = w.files.find(id);
    return it == w.files.end() ? 0 : it->second.connections;
}

bool changedInPlace(const diskcalls::FileId& id, const std::string& path) {
    Watched& w = watched();
    std::lock_guard hold(w.lock);
    settleLocked(w);
    const auto it = w.files.find(id);
    if (it == w.files.end()) return false;
    Stamp& s = it->second;
    if (s.changed) return true;
    const Seen file = seen(path), log = seen(logOf(path));
    // Without a log SQLite reads the file's change counter at every transaction and follows it;
    // a write of another connection through the log explains what follows. This process's own
    // writes are in the stamp as they are made (wrote).
    if (!log.there) {
        s.file = file, s.log = log;
        return false;
    }
    if (!(log == s.log)) {
        stampNow(s, path, file, log);
        return false;
    }
    if (file == s.file) return false;
    const std::size_t pageSize = pageSizeOf(logOf(path));
    const std::string first = diskcalls::readBytesBeside(path, 0, pageSize);
    // A first page the disk failed to read says nothing of who wrote the file.
    if (first.size() != pageSize && file.size >= static_cast<long long>(pageSize)) return false;
    // Another connection's checkpoint: the first page as it was (the pages it put in were
    // others), or one of the log's. A file only cut short or grown is left to the page checks,
    // which tell it as damaged.
    if (first == s.firstPage || aFrameOfTheLog(logOf(path), first)) {
        stampNow(s, path, file, log);
        return false;
    }
    s.changed = true;
    return true;
}

}  // namespace vt::filewatch
