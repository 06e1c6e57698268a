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
#include <vector>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/context.h"
#include "core/db/database.h"
#include "core/db/diskerrors.h"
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

constexpr char kKnownMark[8] = {'V', 'T', 'W', 'H', 'O', 'L', 'E', '2'};

}  // namespace

std::mutex lastReadLock;

PagesRead lastRead;

std::optional<KnownWhole> readKnownWhole(const fs::path& record) {
    const int fd = ::open(record.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string text;
    // Far more than any game file's record is none.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (64 << 20)) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        text.resize(done);
    }
    ::close(fd);
    constexpr std::size_t head = sizeof kKnownMark + 4 + 4 + 8 + PageKeys::kSaltSize + 8;
    if (text.size() < head + 8 || (text.size() - head - 8) % 8 != 0 || text.compare(0, sizeof kKnownMark, kKnownMark, sizeof kKnownMark) != 0)
        return std::nullopt;
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    std::uint64_t sealed = 0;
    std::memcpy(&sealed, at + text.size() - 8, 8);
    if (contentHash(at, text.size() - 8) != sealed) return std::nullopt;
    KnownWhole k;
    std::uint32_t run = 0;
    std::uint64_t count = 0;
    at += sizeof kKnownMark;
    std::memcpy(&k.pageSize, at, 4), at += 4;
    std::memcpy(&run, at, 4), at += 4;
    std::memcpy(&k.bytes, at, 8), at += 8;
    std::memcpy(k.salt.data(), at, k.salt.size()), at += k.salt.size();
    std::memcpy(&count, at, 8), at += 8;
    if (run != kKnownRun || count != (text.size() - head - 8) / 8 || count != (k.bytes + kKnownRun - 1) / kKnownRun) return std::nullopt;
    k.runs.resize(count);
    std::memcpy(k.runs.data(), at, count * 8);
    return k;
}

// Written over the record in place, never synced: the seal at its end tells a record torn by a
// kill or a power cut, or by two programs writing it at once, and such a record is not read (the
// next check reads every page). No partial file is left behind by a kill.
void writeKnownWhole(const fs::path& record, const KnownWhole& k) {
    std::string text(kKnownMark, sizeof kKnownMark);
    const auto put = [&text](const void* v, std::size_t n) { text.append(static_cast<const char*>(v), n); };
    const std::uint32_t run = kKnownRun;
    const std::uint64_t count = k.runs.size();
    put(&k.pageSize, 4), put(&run, 4), put(&k.bytes, 8), put(k.salt.data(), k.salt.size()), put(&count, 8);
    put(k.runs.data(), count * 8);
    const std::uint64_t sealed = contentHash(text.data(), text.size());
    put(&sealed, 8);
    const int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += static_cast<std::size_t>(w);
    }
    // One cut short by a full disk reads as no record all the same; emptied it says so plainly.
    if (done != text.size() && ::ftruncate(fd, 0) != 0) done = 0;
    ::close(fd);
}

fs::path knownWholeFile(const std::string& gameFile) {
    std::error_code ec;
    fs::path file = fs::absolute(fs::path(gameFile), ec);
    if (ec) file = gameFile;
    return file.parent_path() / ("." + file.filename().string() + ".whole");
}

void rememberGameWhole(Database& db, const std::string& key) {
    if (key.empty() || db.transactionDepth() > 0) return;
    db.setBusyTimeout(0);
    try {
        db.begin(Database::Begin::Immediate);
        db.setBusyTimeout(Database::defaultBusyTimeout());
        readLockedFile(db, key, nullptr, 0, true);
        db.rollback();
    } catch (const std::exception& e) {
        // Not known then: the next check reads every page. The disk failing the log's move into
        // the file is told all the same: what was stored may not be on it.
        if (const auto* v = dynamic_cast<const VtError*>(&e); v && v->isCondition() && v->number() != err::Locked && v->number() != err::Damaged)
            noteUnconfirmed("The disk did not confirm that it wrote the game's log into the file (" + diskCause(*v) + ").");
        db.setBusyTimeout(Database::defaultBusyTimeout());
        try {
            if (db.transactionDepth() > 0) db.rollback();
        } catch (const VtError&) {
            // A connection that cannot even roll back is told so by its next action.
        }
    }
}

PagesRead lastPagesRead() {
    std::lock_guard<std::mutex> hold(lastReadLock);
    return lastRead;
}

}  // namespace vt::months
