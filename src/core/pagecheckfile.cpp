#include "core/keptmonths.h"
#include "core/keptshared.h"

#include "core/db/checkwords.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>

#include <functional>
#include <map>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/context.h"
#include "core/db/database.h"
#include "core/db/diskerrors.h"
#include "core/db/keepalive.h"
#include "core/db/pagecheck.h"
#include "core/db/recordset.h"
#include "core/startup.h"
#include "core/errors.h"
#include "core/gamedb.h"
#include "core/numbers.h"
#include "core/ownfolder.h"
#include "core/services.h"
#include "core/windowids.h"

namespace fs = std::filesystem;

namespace vt::months {

namespace {

// A copy's hidden part file as a failure names it: the copy it becomes (".NAME.partial-PID" is NAME).
std::string copyNamed(const fs::path& partial) {
    std::string name = partial.filename().string();
    if (const auto at = name.rfind(".partial-"); at != std::string::npos && !name.empty() && name[0] == '.') name = name.substr(1, at - 1);
    return (partial.parent_path() / name).string();
}

// The runs of kKnownRun bytes of the file that the pages in the log of `db` fall in: those the
// commits since the log began again wrote (see loggedRuns), here read from its frames' headers
// (frames of an earlier round of the log are left out: they were in the file before). nullopt
// when the log cannot be read. A page missed here costs only a check later: its run no longer
// hashes as remembered.
std::optional<std::set<std::size_t>> framedRuns(Database& db, int pageSize) {
    sqlite3_file* log = nullptr;
    if (!db.writesAhead() || sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log ||
        !log->pMethods)
        return std::nullopt;
    sqlite3_int64 size = 0;
    if (log->pMethods->xFileSize(log, &size) != SQLITE_OK) return std::nullopt;
    std::set<std::size_t> runs;
    constexpr int kHead = 32, kFrameHead = 24;
    if (size < kHead) return runs;
    const auto word = [](const unsigned char* p) {
        return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 | static_cast<std::uint32_t>(p[2]) << 8 | p[3];
    };
    unsigned char head[kHead];
    if (log->pMethods->xRead(log, head, kHead, 0) != SQLITE_OK || word(head + 8) != static_cast<std::uint32_t>(pageSize)) return std::nullopt;
    // Whole frames a read, some at a time: a read of each header alone costs a call of the system
    // a frame, and a month's log holds tens of thousands.
    const sqlite3_int64 frameSize = kFrameHead + pageSize;
    const sqlite3_int64 frames = (size - kHead) / frameSize;
    constexpr sqlite3_int64 kFramesARead = 16;
    std::vector<unsigned char> chunk(static_cast<std::size_t>(std::min(frames, kFramesARead) * frameSize));
    for (sqlite3_int64 first = 0; first < frames; first += kFramesARead) {
        const sqlite3_int64 n = std::min(kFramesARead, frames - first);
        if (log->pMethods->xRead(log, chunk.data(), static_cast<int>(n * frameSize), kHead + first * frameSize) != SQLITE_OK)
            return std::nullopt;
        for (sqlite3_int64 i = 0; i < n; ++i) {
            const unsigned char* frame = chunk.data() + i * frameSize;
            if (std::memcmp(frame + 8, head + 16, 8) != 0) continue;
            const std::uint32_t pgno = word(frame);
            if (pgno == 0) return std::nullopt;
            runs.insert(static_cast<std::size_t>((static_cast<std::uint64_t>(pgno) - 1) * static_cast<std::uint64_t>(pageSize) / kKnownRun));
        }
    }
    return runs;
}

// The same runs from the log's index (the shared memory the library keeps beside the log, which
// names the page of every frame up to the last commit): a few hundred kilobytes where the frames
// are the whole log again. nullopt when the index is not one this reads (another layout, not
// made, or being written), and the frames are read then.
std::optional<std::set<std::size_t>> indexedRuns(Database& db, int pageSize) {
    constexpr int kRegion = 32768, kHeadBytes = 136, kPagesOne = 4096 - kHeadBytes / 4, kPages = 4096;
    constexpr std::uint32_t kVersion = 3007000;
    sqlite3_file* file = fileOf(db);
    if (!file || !file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap) return std::nullopt;
    volatile void* first = nullptr;
    if (file->pMethods->xShmMap(file, 0, kRegion, 0, &first) != SQLITE_OK || !first) return std::nullopt;
    // The header twice (the library writes the second copy first): one being written differs.
    unsigned char head[48], again[48];
    for (int i = 0; i < 48; ++i) head[i] = static_cast<const volatile unsigned char*>(first)[i];
    for (int i = 0; i < 48; ++i) again[i] = static_cast<const volatile unsigned char*>(first)[48 + i];
    std::uint32_t version = 0, frames = 0;
    std::uint16_t size = 0;
    std::memcpy(&version, head, 4);
    std::memcpy(&size, head + 14, 2);
    std::memcpy(&frames, head + 16, 4);
    if (std::memcmp(head, again, 48) != 0 || version != kVersion || head[12] != 1 || size != static_cast<std::uint16_t>(pageSize))
        return std::nullopt;
    std::set<std::size_t> runs;
    const volatile void* region = first;
    int regionAt = 0;
    for (std::uint32_t frame = 1; frame <= frames; ++frame) {
        const int want = frame <= static_cast<std::uint32_t>(kPagesOne) ? 0 : static_cast<int>((frame - kPagesOne - 1) / kPages) + 1;
        if (want != regionAt) {
            volatile void* next = nullptr;
            if (file->pMethods->xShmMap(file, want, kRegion, 0, &next) != SQLITE_OK || !next) return std::nullopt;
            region = next;
            regionAt = want;
        }
        const auto* pages = static_cast<const volatile std::uint32_t*>(region);
        const std::uint32_t pgno = want == 0 ? pages[kHeadBytes / 4 + frame - 1] : pages[(frame - kPagesOne - 1) % kPages];
        if (pgno == 0) return std::nullopt;
        runs.insert(static_cast<std::size_t>((static_cast<std::uint64_t>(pgno) - 1) * static_cast<std::uint64_t>(pageSize) / kKnownRun));
    }
    return runs;
}

// A copy is read again only by a restore, if ever: it is written past the page cache (O_DIRECT),
// which costs the system far less than filling the cache with a file as large as the game and
// writing it back from there. In whole blocks, from memory aligned for it.
constexpr std::size_t kDirectBlock = 4096;
}  // namespace

std::optional<std::set<std::size_t>> loggedRuns(Database& db, int pageSize, LogRead from) {
    if (!db.writesAhead()) return std::nullopt;
    if (from != LogRead::frames)
        if (auto runs = indexedRuns(db, pageSize); runs || from == LogRead::index) return runs;
    return framedRuns(db, pageSize);
}

std::atomic<bool> directRefused{false};

namespace {
std::atomic<bool> mappedRefused{false};
// The copy's chunk and how far its writes may run ahead of the disk: 4 MiB and 256 MiB, or what a
// test sets (setCopyChunks).
std::atomic<std::size_t> copyChunk{0}, copyAhead{0};
}  // namespace

void refuseMappedReads(bool refused) { mappedRefused = refused; }

void setCopyChunks(std::size_t chunk, std::size_t ahead) {
    copyChunk = chunk / kKnownRun * kKnownRun;
    copyAhead = ahead;
}

namespace {

std::size_t memoryAlignment() {
    static const std::size_t a = std::max<std::size_t>(kDirectBlock, static_cast<std::size_t>(std::max(0L, ::sysconf(_SC_PAGESIZE))));
    return a;
}

class AlignedBuffer {
public:
    explicit AlignedBuffer(std::size_t n)
        : n_(n), p_(n ? static_cast<unsigned char*>(::operator new(n, std::align_val_t(memoryAlignment()))) : nullptr) {}
    ~AlignedBuffer() {
        if (p_) ::operator delete(p_, std::align_val_t(memoryAlignment()));
    }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    unsigned char* data() { return p_; }
    std::size_t size() const { return n_; }

private:
    std::size_t n_;
    unsigned char* p_;
};

// The game file mapped read-only, so a copy's pass hashes and checks its pages where the system
// holds them and the copy is written from there: no copy of every byte into the program's memory, and
// no buffer held while the disk catches up (nothing writes the file while the write lock is held
// and its log is in it). A chunk is made present before it is read (MADV_POPULATE_READ), which
// reports a page the disk fails to give as an error rather than a signal: that chunk, and one the
// system would not make present, is read through the connection's file, which says why.
class MappedFile {
public:
    MappedFile(const std::string& path, sqlite3_int64 size) {
#ifdef MADV_POPULATE_READ
        if (mappedRefused || size <= 0) return;
        const int fd = diskcalls::openBeside(path);
        if (fd < 0) return;
        void* p = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
        diskcalls::closeBeside(fd);
        if (p == MAP_FAILED) return;
        base_ = static_cast<const unsigned char*>(p);
        size_ = static_cast<std::size_t>(size);
#else
        (void)path;
        (void)size;
#endif
    }
    ~MappedFile() {
        if (base_) ::munmap(const_cast<unsigned char*>(base_), size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    // The `n` bytes at `at`, present, or null when they are to be read through the file.
    const unsigned char* present(sqlite3_int64 at, std::size_t n) {
#ifdef MADV_POPULATE_READ
        if (!base_ || at < 0 || static_cast<std::size_t>(at) + n > size_) return nullptr;
        const unsigned char* p = base_ + at;
        if (::madvise(const_cast<unsigned char*>(p), n, MADV_POPULATE_READ) == 0) return p;
        // Not taken at all: no later chunk is tried either.
        if (errno == EINVAL) {
            ::munmap(const_cast<unsigned char*>(base_), size_);
            base_ = nullptr;
        }
#else
        (void)at;
        (void)n;
#endif
        return nullptr;
    }

private:
    const unsigned char* base_ = nullptr;
    std::size_t size_ = 0;
};

// Writes the chunks of a copy handed to it, in turn, on a thread of its own while the next are read
// and checked. The reader hands it bytes of the mapped file (see MappedFile), or fills buffers the
// writer is done with, or new ones up to `most` bytes in all, so it runs ahead of the disk and the
// copy's last chunks may still be written once the pass is over (see CopyWrites). `direct`: the
// file is open past the page cache; what the file system refuses there, and the end of a file that
// stops within a block (1 KiB pages), goes through the cache, so the copy is always written whole.
class ChunkWriter {
public:
    ChunkWriter(int fd, bool direct, std::size_t chunk, std::size_t most, std::shared_ptr<MappedFile> mapped)
        : fd_(fd), direct_(direct), chunk_(chunk), most_(std::max(chunk, most)), mapped_(std::move(mapped)) {
        if (fd_ >= 0) thread_ = std::thread([this] { run(); });
    }
    ~ChunkWriter() { finish(); }
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;
    bool ok() {
        std::lock_guard<std::mutex> hold(lock_);
        return ok_;
    }
    int error() const { return error_; }
    // A buffer of the chunk's size to fill, waiting while `most` bytes are held and none is free.
    std::unique_ptr<AlignedBuffer> buffer() {
        std::unique_lock<std::mutex> hold(lock_);
        waitKeepingAlive(hold, [this] { return !free_.empty() || held_ + chunk_ <= most_ || !ok_; });
        if (!free_.empty()) {
            auto b = std::move(free_.back());
            free_.pop_back();
            return b;
        }
        held_ += chunk_;
        return std::make_unique<AlignedBuffer>(chunk_);
    }
    // Every chunk is posted: each buffer goes back to the heap once written, for the month's steps.
    void doneReading() {
        std::lock_guard<std::mutex> hold(lock_);
        reading_ = false;
        free_.clear();
    }
    void post(std::unique_ptr<AlignedBuffer> data, std::size_t n, sqlite3_int64 at) {
        std::lock_guard<std::mutex> hold(lock_);
        const unsigned char* from = data->data();
        queue_.push_back({std::move(data), from, n, at});
        changed_.notify_all();
    }
    // Bytes of the mapped file, which stays mapped until the writer is done: no buffer is held.
    void postMapped(const unsigned char* from, std::size_t n, sqlite3_int64 at) {
        std::lock_guard<std::mutex> hold(lock_);
        queue_.push_back({nullptr, from, n, at});
        changed_.notify_all();
    }
    // Waits for the last chunk, syncs the copy when `sync` and all went well, and closes it.
    bool finish(bool sync = false) {
        if (fd_ < 0) return ok_;
        {
            std::lock_guard<std::mutex> hold(lock_);
            stop_ = true;
            if (!sync) queue_.clear();  // not to be kept: what is left goes unwritten
            changed_.notify_all();
        }
        {
            std::unique_lock<std::mutex> hold(lock_);
            waitKeepingAlive(hold, [this] { return ended_; });
        }
        thread_.join();
        if (ok_ && sync) {
            if (const int e = keepalive::sync(fd_, keepalive::Where::outsideStatements)) ok_ = false, error_ = e;
        }
        ::close(fd_);
        fd_ = -1;
        mapped_.reset();
        return ok_;
    }

private:
    struct Chunk {
        std::unique_ptr<AlignedBuffer> data;  // null for bytes of the mapped file
        const unsigned char* from = nullptr;
        std::size_t n = 0;
        sqlite3_int64 at = 0;
    };
    // A slow disk holds the reader here: the window it reports to is kept painted meanwhile.
    template <class Until>
    void waitKeepingAlive(std::unique_lock<std::mutex>& hold, Until until) {
        while (!changed_.wait_for(hold, std::chrono::milliseconds(40), until)) {
            hold.unlock();
            keepalive::between();
            hold.lock();
        }
    }
    bool throughCache() {
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_DIRECT) != 0) return false;
        direct_ = false;
        return true;
    }
    // The system's error, 0 when the chunk is written.
    int write(const unsigned char* data, std::size_t n, sqlite3_int64 at) {
        std::size_t done = 0;
        while (done < n) {
            const unsigned char* from = data + done;
            const auto to = static_cast<off_t>(at + static_cast<sqlite3_int64>(done));
            std::size_t want = n - done;
            if (direct_) {
                const std::size_t blocks = want / kDirectBlock * kDirectBlock;
                if (blocks > 0 && to % static_cast<off_t>(kDirectBlock) == 0 && reinterpret_cast<std::uintptr_t>(from) % memoryAlignment() == 0)
                    want = blocks;
                else if (!throughCache())
                    return errno;
            }
            ssize_t w = -1;
            if (direct_ && directRefused) errno = EINVAL;
            else w = ::pwrite(fd_, from, want, to);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0 && errno == EINVAL && direct_) {
                if (throughCache()) continue;
                return errno;
            }
            if (w <= 0) return w < 0 ? errno : EIO;
            done += static_cast<std::size_t>(w);
        }
        // Through the cache: the disk is started on the chunk as it goes.
        if (!direct_) ::sync_file_range(fd_, at, static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
        return 0;
    }
    void run() {
        for (;;) {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [this] { return !queue_.empty() || stop_; });
            if (queue_.empty()) {
                ended_ = true;
                changed_.notify_all();
                return;
            }
            Chunk c = std::move(queue_.front());
            queue_.pop_front();
            const bool good = ok_;
            hold.unlock();
            const int e = good ? write(c.from, c.n, c.at) : 0;
            hold.lock();
            if (e != 0) ok_ = false, error_ = e;
            if (reading_ && c.data) free_.push_back(std::move(c.data));
            else c.data.reset();
            changed_.notify_all();
        }
    }
    int fd_;
    bool direct_;
    std::size_t chunk_, most_, held_ = 0;
    std::shared_ptr<MappedFile> mapped_;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Chunk> queue_;
    std::vector<std::unique_ptr<AlignedBuffer>> free_;
    bool stop_ = false, ended_ = false, ok_ = true, reading_ = true;
    int error_ = 0;
};

// The writes of a copy whose pass is over, left to finish beside the month.
class LeftWrites : public CopyWrites {
public:
    LeftWrites(std::unique_ptr<ChunkWriter> writer, fs::path partial) : writer_(std::move(writer)), partial_(std::move(partial)) {}
    void finish() override {
        const bool ok = writer_->finish(true);
        if (ok) return;
        if (auto c = machineCondition(SQLITE_IOERR_WRITE, writer_->error(), copyNamed(partial_))) throw *c;
        throw VtError(err::CannotOpen, kDatabaseSource, "Cannot write the copy '" + copyNamed(partial_) + "'.");
    }

private:
    std::unique_ptr<ChunkWriter> writer_;
    fs::path partial_;
};

// The copy's header: its place (application_id) and the plain rollback journal (the file format's
// read and write versions 1; a write-ahead log has 2).
bool headCopy(unsigned char* page1, int pageSize, const PageKeys* keys, long long place) {
    const auto edit = [place](unsigned char* plain) {
        plain[18] = plain[19] = 1;
        for (int i = 0; i < 4; ++i) plain[68 + i] = static_cast<unsigned char>(static_cast<unsigned long long>(place) >> (24 - 8 * i));
    };
    if (keys) return keys->editFirstPage(page1, pageSize, edit);
    edit(page1);
    return true;
}

}  // namespace

// Reads every page of the file of `db` through its own file handle while the write lock is held,
// checking each against the check it carries, and writes them to `partial` when given. No other
// connection can commit meanwhile, and this one has written nothing (its pages would still be in
// its cache, or half spilled), so the file is the whole game as the transaction sees it. (The
// backup API cannot read from a connection inside a write transaction.) Returns the first page
// that fails, 0 when all fit. A copy's first page gets its place (`place`) and the plain journal
// as it passes, so the copy is never opened as a database: one file, read, listed or put back
// with no log beside it.
//
// A keyed file's runs are found against the record of the file known whole as they pass: the pages
// of a run that holds the bytes remembered at its place are not checked again (the first page
// always is). A pass with every page known or fitting leaves the record of the file as it read it.
// `trusted`: the file is whole as this program just stored it; nothing is checked, the record is
// written. With a record of the file as it stood before that commit (of the check before a month),
// only the runs that the log's pages fall in are read again; the others keep what was remembered.
namespace {

// The keys of the file of `db`, read through its connection: none without a key. A file shorter
// than its salt is cut short under the connection, not a fault of the program.
std::shared_ptr<const PageKeys> keysThrough(Database& db, const std::string& key, int pageSize) {
    if (key.empty() || pageSize <= 0) return nullptr;
    const std::string salt = saltThrough(db);
    PageKeys::Salt s{};
    if (salt.size() != s.size())
        throw VtError::condition(err::Damaged, kDatabaseSource,
                                 "The database '" + db.path() + "' is damaged: it is cut short, and ends before its first page does. "
                                 "Restore it from a backup copy.");
    std::copy(salt.begin(), salt.end(), s.begin());
    auto keys = PageKeys::forSalt(key, s);
    if (!keys) throw VtError(err::CannotOpen, kDatabaseSource, "The game file cannot be read for its copy.");
    return keys;
}

// The record of the file known whole, when it is of these pages and this salt.
std::optional<KnownWhole> recordOf(const fs::path& record, int pageSize, const PageKeys& keys) {
    auto known = readKnownWhole(record);
    if (known && (known->pageSize != static_cast<std::uint32_t>(pageSize) || known->salt != keys.salt())) known.reset();
    return known;
}

[[noreturn]] void cannotWriteCopy(int error, const fs::path& partial) {
    if (auto c = machineCondition(SQLITE_IOERR_WRITE, error, copyNamed(partial))) throw *c;
    throw VtError(err::CannotOpen, kDatabaseSource, "Cannot write the copy '" + copyNamed(partial) + "'.");
}

// The copy's file, made empty, past the page cache where the file system takes it (`direct`).
int openCopyFile(const fs::path& partial, bool& direct) {
    // A file system that cannot write past the page cache refuses the open.
    int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_DIRECT, 0600);
    direct = fd >= 0;
    if (fd < 0 && errno == EINVAL) fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) cannotWriteCopy(errno, partial);
    return fd;
}

// One pass over the file of `db`: each chunk read (from the mapped file, else through the
// connection's file), its runs hashed and its pages checked unless known whole, and handed to the
// copy's writer. See readLockedFile.
class LockedPass {
public:
    LockedPass(Database& db, sqlite3_file* file, int pageSize, std::shared_ptr<const PageKeys> keys, bool trusted)
        : db_(db), file_(file), pageSize_(pageSize), keys_(std::move(keys)), trusted_(trusted) {
        if (keys_) checker_.emplace(*keys_);
    }

    // Before the log is moved into the file (which leaves its pages unnamed): of a file as this
    // program just stored it, the runs the log's pages fall in, beside the record as it stood.
    void takeLogged(const fs::path& record) {
        if (!trusted_ || !keys_) return;
        before_ = recordOf(record, pageSize_, *keys_);
        if (before_) logged_ = loggedRuns(db_, pageSize_);
    }
    // The record each run read is found against, and what the pass reads of the file (`size` bytes).
    void takeKnown(const fs::path& record, sqlite3_int64 size) {
        size_ = size;
        if (!keys_) return;
        if (!trusted_) known_ = recordOf(record, pageSize_, *keys_);
        read_.pageSize = static_cast<std::uint32_t>(pageSize_);
        read_.bytes = static_cast<std::uint64_t>(size_);
        read_.salt = keys_->salt();
        read_.runs.reserve(static_cast<std::size_t>(size_) / kKnownRun + 1);
    }

    // Reads the file in chunks of `chunk` bytes, handing each to `writer` (with the copy's file
    // `fd`, its first page headed with `place`). Returns the first page that fails, 0 when all fit.
    unsigned run(std::size_t chunk, ChunkWriter& writer, MappedFile& mapped, AlignedBuffer& alone, int fd, long long place,
                 const fs::path* partial) {
        for (sqlite3_int64 at = 0; writer.ok() && !bad_ && at < size_;) {
            // A big game's pass takes seconds: the window it reports to is kept painted.
            keepalive::between();
            const int n = static_cast<int>(std::min<sqlite3_int64>(static_cast<sqlite3_int64>(chunk), size_ - at));
            if (fd < 0 && keptAsRemembered(at, n)) {
                at += n;
                continue;
            }
            // The first page is edited for the copy, so it is read into a buffer of its own.
            const unsigned char* data = at > 0 ? mapped.present(at, static_cast<std::size_t>(n)) : nullptr;
            if (data) count_.mapped += static_cast<unsigned>(n / pageSize_);
            std::unique_ptr<AlignedBuffer> held = fd >= 0 && !data ? writer.buffer() : nullptr;
            AlignedBuffer& buffer = held ? *held : alone;
            if (!data) data = readThrough(buffer, n, at, writer);
            check(data, n, at);
            if (at == 0 && fd >= 0 && !bad_ && place > 0 && !headCopy(buffer.data(), pageSize_, keys_.get(), place)) {
                writer.finish();
                throw VtError(err::CannotOpen, kDatabaseSource, "Cannot write the copy '" + copyNamed(*partial) + "'.");
            }
            if (held && !bad_) writer.post(std::move(held), static_cast<std::size_t>(n), at);
            else if (fd >= 0 && !held && !bad_) writer.postMapped(data, static_cast<std::size_t>(n), at);
            at += n;
        }
        return bad_;
    }

    const PagesRead& count() const { return count_; }
    // The record of the file as the pass read it, to be written when it differs from the one found.
    std::optional<KnownWhole> recordToWrite() const {
        if (!keys_ || bad_ || (known_ && *known_ == read_)) return std::nullopt;
        return read_;
    }

private:
    // A run the log did not touch, of the length it had, holds what was remembered (one run a pass here).
    bool keptAsRemembered(sqlite3_int64 at, int n) {
        if (!logged_ || at <= 0) return false;
        const auto index = static_cast<std::size_t>(at / static_cast<sqlite3_int64>(kKnownRun));
        const auto was = static_cast<sqlite3_int64>(before_->bytes) - at;
        if (index >= before_->runs.size() || std::min<sqlite3_int64>(static_cast<sqlite3_int64>(kKnownRun), was) != n || logged_->count(index))
            return false;
        read_.runs.push_back(before_->runs[index]);
        return true;
    }
    // `n` bytes at `at` through the connection's file, into `buffer`.
    const unsigned char* readThrough(AlignedBuffer& buffer, int n, sqlite3_int64 at, ChunkWriter& writer) {
        if (const int rc = file_->pMethods->xRead(file_, buffer.data(), n, at); rc != SQLITE_OK) {
            // The disk's failure, not the pages': said as the system gives it.
            const int e = errno;
            writer.finish();
            if (auto c = machineCondition(rc == SQLITE_IOERR_SHORT_READ ? rc : SQLITE_IOERR_READ, e, db_.path())) throw *c;
            throw VtError(err::CannotOpen, kDatabaseSource, "The game file cannot be read for its copy.");
        }
        return buffer.data();
    }
    // Each run of the chunk hashed, and its pages checked unless the record knows it whole.
    void check(const unsigned char* data, int n, sqlite3_int64 at) {
        for (int r = 0; checker_ && !bad_ && r < n; r += static_cast<int>(kKnownRun)) {
            const int length = std::min(static_cast<int>(kKnownRun), n - r);
            const std::size_t index = static_cast<std::size_t>((at + r) / static_cast<sqlite3_int64>(kKnownRun));
            // The first page is left out: every open and close rewrites it (the in-use mark, the
            // line), and it is checked every time.
            const int from = at + r == 0 ? std::min(pageSize_, length) : 0;
            read_.runs.push_back(contentHash(data + r + from, static_cast<std::size_t>(length - from)));
            const bool knownWhole = trusted_ || (known_ && index < known_->runs.size() && known_->runs[index] == read_.runs.back());
            const int upTo = knownWhole ? from : length;
            for (int off = r; off < r + upTo; off += pageSize_) {
                const auto pgno = static_cast<unsigned>((at + off) / pageSize_ + 1);
                if (!checker_->fits(data + off, pageSize_, pgno)) {
                    bad_ = pgno;
                    break;
                }
                ++count_.checked;
            }
            if (!bad_) count_.known += static_cast<unsigned>((length - upTo) / pageSize_);
        }
    }

    Database& db_;
    sqlite3_file* file_;
    const int pageSize_;
    sqlite3_int64 size_ = 0;
    std::shared_ptr<const PageKeys> keys_;
    const bool trusted_;
    std::optional<PageKeys::Checker> checker_;
    std::optional<KnownWhole> before_, known_;
    std::optional<std::set<std::size_t>> logged_;
    KnownWhole read_;
    PagesRead count_;
    unsigned bad_ = 0;
};

// The copy's chunk: whole pages at a time, so each is checked as it passes; the copy's chunk is
// written on a thread of its own while the next is read and checked. Without a copy a run at a
// time, which stays in the core's own cache while it is hashed and checked.
std::size_t chunkFor(bool copying, bool keyed) {
    if (copying && copyChunk > 0) return copyChunk.load();
    if (!keyed) return 4u << 20;
    return copying ? (4u << 20) / kKnownRun * kKnownRun : kKnownRun;
}

}  // namespace

unsigned readLockedFile(Database& db, const std::string& key, const fs::path* partial, long long place, bool trusted,
                        std::unique_ptr<CopyWrites>* writing) {
    if (db.hasWritten())
        throw VtError(err::InvalidArgument, kDatabaseSource, "The copy of the game must be taken before anything is written.");
    const int pageSize = static_cast<int>(db.scalar("PRAGMA page_size").toLongOr(0));
    const long long pageCount = db.scalar("PRAGMA page_count").toLongOr(0);
    sqlite3_file* file = fileOf(db);
    const std::shared_ptr<const PageKeys> keys = keysThrough(db, key, pageSize);
    const fs::path record = knownWholeFile(db.path());
    LockedPass pass(db, file, pageSize, keys, trusted);
    pass.takeLogged(record);
    logIntoFile(db, keys, !trusted);
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw VtError(err::CannotOpen, kDatabaseSource, "The game file cannot be read for its copy.");
    if (keys) {
        if (size % pageSize != 0) return static_cast<unsigned>(size / pageSize + 1);
        if (pageCount * pageSize > size) return static_cast<unsigned>(size / pageSize + 1);
    }
    int fd = -1;
    bool direct = false;
    if (partial) fd = openCopyFile(*partial, direct);
    const std::size_t chunk = chunkFor(fd >= 0, keys != nullptr);
    pass.takeKnown(record, size);
    // The copy's writes may run this far ahead of the disk (see ChunkWriter).
    const std::size_t ahead = copyAhead > 0 ? copyAhead.load() : 256u << 20;
    AlignedBuffer alone(fd >= 0 ? 0 : chunk);
    // Only a copy is read from the mapped file: a pass without one reads a run at a time through
    // the file into a buffer that stays in the core's cache, which costs the system less than
    // mapping each run and letting go of the mapping. A copy's chunks are written from the mapped
    // file after the pass only where the month's writes cannot reach the file before they are
    // done: with a log, they stay in it until the month is stored; with a rollback journal a page
    // the cache spills goes into the file itself.
    const bool viewsStay = fd >= 0 && (!writing || db.writesAhead());
    const auto mapped = std::make_shared<MappedFile>(viewsStay ? db.path() : std::string(), viewsStay ? size : 0);
    auto writer = std::make_unique<ChunkWriter>(fd, direct, chunk, ahead, mapped);
    const unsigned bad = pass.run(chunk, *writer, *mapped, alone, fd, place, partial);
    if (!trusted) {
        std::lock_guard<std::mutex> hold(lastReadLock);
        lastRead = pass.count();
    }
    // Every page read and checked: the copy's last writes may finish beside the month.
    if (writing && fd >= 0 && !bad && writer->ok()) {
        writer->doneReading();
        *writing = std::make_unique<LeftWrites>(std::move(writer), *partial);
    } else if (!writer->finish(!bad)) {
        cannotWriteCopy(writer->error(), *partial);
    }
    if (const auto whole = pass.recordToWrite()) writeKnownWhole(record, *whole);
    return bad;
}

void checkPages(Database& db, const Game& game) {
    const bool own = db.transactionDepth() == 0;
    if (own) db.begin(Database::Begin::Immediate);
    try {
        const long long pages = db.scalar("PRAGMA page_count").toLongOr(0);
        if (const unsigned bad = readLockedFile(db, game.key, nullptr)) refuseDamaged(game, bad, pages);
    } catch (...) {
        if (own && db.transactionDepth() > 0) db.rollback();
        throw;
    }
    if (own) db.rollback();
}

std::string failingPageCause(Database& db, const std::string& key) {
    const bool own = db.transactionDepth() == 0;
    if (own) db.begin(Database::Begin::Immediate);
    std::string cause;
    try {
        const long long pages = db.scalar("PRAGMA page_count").toLongOr(0);
        if (const unsigned bad = readLockedFile(db, key, nullptr)) cause = failingPageCause(bad, pages);
    } catch (...) {
        if (own && db.transactionDepth() > 0) db.rollback();
        throw;
    }
    if (own) db.rollback();
    return cause;
}

bool passesCheck(Database& db, const Game& game) {
    try {
        checkPages(db, game);
        return true;
    } catch (const VtError& e) {
        if (e.number() != err::Damaged) throw;
        return false;
    }
}

std::string PageCheck::text() const {
    switch (state) {
        case State::Whole: return "whole";
        case State::Damaged: return "damaged: page " + std::to_string(page);
        case State::CutShort:
            return pages > 0 ? "cut short: " + std::to_string(held) + " of " + std::to_string(pages) + " pages" : "cut short";
        case State::Unreadable: return "damaged: it does not read with this installation's key";
        case State::NotRead: return std::string("cannot be read: ") + systemErrorText(error);
    }
    return {};
}

std::string cannotReadText(int error) {
    const bool right = error == EACCES || error == EPERM;
    return std::string(kCannotRead) + systemErrorText(error) + ")." +
           (right ? " Let this user read it (chmod u+r), and it can be restored." : " Check the disk, and try again: the copy is not damaged for it.");
}

std::string PageCheck::reason() const {
    switch (state) {
        case State::Whole: return {};
        case State::Damaged:
            if (pages > 0 && page > pages)
                return "It is longer than its " + std::to_string(pages) + " pages: its page " + std::to_string(page) + ", past its end, fails its check.";
            return "Its page " + std::to_string(page) + (pages > 0 ? " of " + std::to_string(pages) : std::string()) +
                   " fails its check.";
        case State::CutShort:
            return pages > 0 ? "It is cut short: it holds " + std::to_string(held) + " of its " + std::to_string(pages) + " pages."
                             : "It is cut short: it ends before its first page does.";
        case State::Unreadable: return "Its first page does not read with this installation's key.";
        case State::NotRead: return cannotReadText(error);
    }
    return {};
}

namespace {
std::mutex failingReadLock;
fs::path failingRead;
int failingReadError = 0;
// The error the next read of `file` fails with (a test's), taken; 0 for none.
int takeFailingRead(const fs::path& file) {
    std::lock_guard<std::mutex> hold(failingReadLock);
    if (failingReadError == 0 || file != failingRead) return 0;
    return std::exchange(failingReadError, 0);
}
}  // namespace

void failNextPageCheckRead(const fs::path& file, int error) {
    std::lock_guard<std::mutex> hold(failingReadLock);
    failingRead = file;
    failingReadError = error;
}

PageCheck checkFilePages(const fs::path& file, const std::string& key) {
    PageCheck out;
    // A symbolic link is no game file (O_NOFOLLOW): refused before a kept descriptor is lent.
    std::error_code linkError;
    if (fs::is_symlink(file, linkError)) {
        out.state = PageCheck::State::NotRead;
        out.error = ELOOP;
        return out;
    }
    const int fd = diskcalls::openBeside(file.string());
    if (fd < 0) {
        out.state = PageCheck::State::NotRead;
        out.error = errno;
        return out;
    }
    struct Closer {
        int fd;
        ~Closer() { diskcalls::closeBeside(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.state = PageCheck::State::NotRead;
        out.error = errno;
        return out;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // Bytes up to the length the file had as it opened. A read the disk fails, or one that ends
    // before that length, says nothing of the pages: the file is not read, never damaged for it.
    const auto readAt = [fd, size, &out, &file](unsigned char* into, std::size_t n, std::uint64_t at) {
        n = at >= size ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(n, size - at));
        std::size_t done = 0;
        while (done < n) {
            ssize_t r = ::pread(fd, into + done, n - done, static_cast<off_t>(at + done));
            if (const int e = takeFailingRead(file)) r = -1, errno = e;
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                out.state = PageCheck::State::NotRead;
                out.error = r < 0 && errno ? errno : EIO;
                return false;
            }
            done += static_cast<std::size_t>(r);
        }
        return true;
    };
    std::vector<unsigned char> first(Database::kPageSize);
    if (!readAt(first.data(), first.size(), 0)) return out;
    const std::size_t got = static_cast<std::size_t>(std::min<std::uint64_t>(size, first.size()));
    PageKeys::Salt salt{};
    if (got < salt.size()) {
        out.state = PageCheck::State::CutShort;
        return out;
    }
    std::copy(first.begin(), first.begin() + static_cast<long>(salt.size()), salt.begin());
    const auto keys = PageKeys::forSalt(key, salt);
    if (!keys) {
        out.state = PageCheck::State::Unreadable;
        return out;
    }
    PageKeys::Checker checker(*keys);
    int pageSize = 0;
    for (int size : {Database::kPageSize, Database::kOldPageSize})
        if (got >= static_cast<std::size_t>(size) && checker.fits(first.data(), size, 1)) {
            pageSize = size;
            break;
        }
    if (pageSize == 0) {
        // Less than a page: cut short. A second page that fits: the first is what is damaged.
        std::vector<unsigned char> second(Database::kPageSize);
        if (size < static_cast<std::uint64_t>(Database::kPageSize)) out.state = PageCheck::State::CutShort;
        else if (!readAt(second.data(), second.size(), Database::kPageSize)) return out;
        else if (size >= 2u * second.size() && checker.fits(second.data(), Database::kPageSize, 2))
            out.state = PageCheck::State::Damaged, out.page = 1;
        else out.state = PageCheck::State::Unreadable;
        return out;
    }
    out.pages = keys->recordedPages(first.data(), pageSize).value_or(0);
    out.held = static_cast<unsigned>(size / static_cast<std::uint64_t>(pageSize));
    // Whole pages at a time, a few MB a read.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(pageSize) * static_cast<std::size_t>(std::max(1, (4 << 20) / pageSize)));
    for (std::uint64_t at = 0; at + static_cast<std::uint64_t>(pageSize) <= size;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), (size - at) / pageSize * pageSize));
        if (!readAt(buffer.data(), want, at)) return out;
        for (std::size_t off = 0; off + static_cast<std::size_t>(pageSize) <= want; off += static_cast<std::size_t>(pageSize)) {
            const auto pgno = static_cast<unsigned>((at + off) / static_cast<std::uint64_t>(pageSize) + 1);
            if (!checker.fits(buffer.data() + off, pageSize, pgno)) {
                out.state = PageCheck::State::Damaged;
                out.page = pgno;
                return out;
            }
        }
        at += want;
    }
    if (size % static_cast<std::uint64_t>(pageSize) != 0 || (out.pages > 0 && out.held < out.pages)) out.state = PageCheck::State::CutShort;
    return out;
}

}  // namespace vt::months
