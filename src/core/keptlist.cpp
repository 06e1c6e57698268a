#include "core/keptmonths.h"
#include "core/db/keepalive.h"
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

// Each copy's page check is remembered beside the copies (".checks", its owner's alone) by what
// tells the file unchanged: its inode, size, times of change and salt. A copy is checked whole
// once (as it is written, or at its first listing), not at every listing.
const char* kChecksFile = ".checks";

std::string identityOf(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    unsigned char salt[PageKeys::kSaltSize] = {};
    const bool ok = ::fstat(fd, &st) == 0 && ::pread(fd, salt, sizeof salt, 0) == static_cast<ssize_t>(sizeof salt);
    ::close(fd);
    if (!ok) return {};
    char hex[2 * sizeof salt + 1] = {};
    for (std::size_t i = 0; i < sizeof salt; ++i) std::snprintf(hex + 2 * i, 3, "%02x", salt[i]);
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec) + ":" + hex;
}

struct Remembered {
    std::string identity;
    PageCheck check;
    bool named = false;  // written by a copy under this name, so it holds what the name says
};
const std::string kNamedMark = ":named";
using Checks = std::map<std::string, Remembered>;  // by the copy's file name

Checks readChecks(const fs::path& folder) {
    Checks out;
    std::FILE* f = std::fopen((folder / kChecksFile).c_str(), "re");
    if (!f) return out;
    char name[256], identity[160];
    int state = 0;
    unsigned page = 0, held = 0, pages = 0;
    while (std::fscanf(f, "%255s %159s %d %u %u %u", name, identity, &state, &page, &held, &pages) == 6)
        // A file that could not be read is read again next time.
        if (state >= 0 && state < static_cast<int>(PageCheck::State::NotRead)) {
            std::string id = identity;
            const bool named = id.size() > kNamedMark.size() && id.ends_with(kNamedMark);
            if (named) id.resize(id.size() - kNamedMark.size());
            out[name] = {id, PageCheck{static_cast<PageCheck::State>(state), page, held, pages, 0}, named};
        }
    std::fclose(f);
    return out;
}

int writeChecks(const fs::path& folder, const Checks& checks) {
    std::string text;
    for (const auto& [name, r] : checks)
        text += name + " " + r.identity + (r.named ? kNamedMark : std::string()) + " " + std::to_string(static_cast<int>(r.check.state)) + " " + std::to_string(r.check.page) + " " +
                std::to_string(r.check.held) + " " + std::to_string(r.check.pages) + "\n";
    const fs::path partial = folder / (std::string(kChecksFile) + ".partial-" + std::to_string(::getpid()));
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    const ssize_t n = ::write(fd, text.data(), text.size());
    int failed = n == static_cast<ssize_t>(text.size()) ? 0 : n < 0 ? errno : ENOSPC;
    if (!failed) failed = keepalive::sync(fd, keepalive::Where::outsideStatements);
    ::close(fd);
    std::error_code ec;
    if (!failed) fs::rename(partial, folder / kChecksFile, ec);
    if (!failed && ec) failed = ec.value();
    if (failed) fs::remove(partial, ec);
    return failed;
}

}  // namespace

// A copy just written whole: every page was checked as it was copied.
int rememberWhole(const fs::path& copy) {
    const std::string identity = identityOf(copy);
    if (identity.empty()) return 0;
    Checks checks = readChecks(copy.parent_path());
    checks[copy.filename().string()] = {identity, PageCheck{}, true};
    std::error_code ec;
    std::erase_if(checks, [&](const auto& c) { return !fs::exists(copy.parent_path() / c.first, ec); });
    return writeChecks(copy.parent_path(), checks);
}

bool writtenAsNamed(const fs::path& copy, const std::string& salt) {
    if (salt.size() != PageKeys::kSaltSize) return false;
    const Checks checks = readChecks(copy.parent_path());
    const auto it = checks.find(copy.filename().string());
    if (it == checks.end() || !it->second.named || !it->second.check.whole()) return false;
    const std::string identity = identityOf(copy);
    char hex[2 * PageKeys::kSaltSize + 1] = {};
    for (std::size_t i = 0; i < salt.size(); ++i) std::snprintf(hex + 2 * i, 3, "%02x", static_cast<unsigned char>(salt[i]));
    return !identity.empty() && identity == it->second.identity && identity.ends_with(std::string(":") + hex);
}

void checkCopies(std::vector<Listed>& copies, const std::string& key, int threads, const CheckProgress& progress) {
    if (copies.empty()) return;
    const fs::path folder = copies.front().copy.file.parent_path();
    Checks checks = readChecks(folder);
    std::vector<std::string> identities(copies.size());
    std::vector<std::size_t> todo;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        identities[i] = identityOf(copies[i].copy.file);
        const auto it = checks.find(copies[i].copy.file.filename().string());
        if (!identities[i].empty() && it != checks.end() && it->second.identity == identities[i] && copies[i].copy.file.parent_path() == folder)
            copies[i].pages = it->second.check;
        else todo.push_back(i);
    }
    if (!todo.empty()) {
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        const int n = std::max(1, std::min<int>(threads > 0 ? threads : cores, static_cast<int>(todo.size())));
        std::atomic<std::size_t> next{0};
        std::mutex telling;
        std::size_t done = 0;
        if (progress) progress(0, todo.size(), nullptr);
        std::vector<std::thread> workers;
        for (int i = 0; i < n; ++i)
            workers.emplace_back([&] {
                for (std::size_t at; (at = next++) < todo.size();) {
                    Listed& copy = copies[todo[at]];
                    copy.pages = checkFilePages(copy.copy.file, key);
                    if (!progress) continue;
                    std::lock_guard<std::mutex> hold(telling);
                    progress(++done, todo.size(), &copy);
                }
            });
        for (auto& w : workers) w.join();
    }
    // Remembered for the files as they stand, when unchanged while checked; the copies gone are forgotten.
    Checks now;
    bool changed = checks.size() != copies.size();
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const std::string name = copies[i].copy.file.filename().string();
        if (copies[i].copy.file.parent_path() != folder || identities[i].empty() || identityOf(copies[i].copy.file) != identities[i]) {
            changed = true;
            continue;
        }
        const auto was = checks.find(name);
        now[name] = {identities[i], *copies[i].pages, was != checks.end() && was->second.named && was->second.identity == identities[i]};
        const auto it = checks.find(name);
        changed = changed || it == checks.end() || it->second.identity != identities[i];
    }
    if (changed && !realFolderProblem(folder)) writeChecks(folder, now);
}

namespace {
// The record of the copies' checks is read, changed and written again by one check at a time.
std::mutex checksLock;
}  // namespace

PageCheck checkCopy(const fs::path& copy, const std::string& key) {
    const fs::path folder = copy.parent_path();
    const std::string name = copy.filename().string();
    const std::string identity = identityOf(copy);
    if (!identity.empty()) {
        std::lock_guard<std::mutex> hold(checksLock);
        const Checks checks = readChecks(folder);
        if (const auto it = checks.find(name); it != checks.end() && it->second.identity == identity) return it->second.check;
    }
    const PageCheck pages = checkFilePages(copy, key);
    // Remembered for the file as it stands, when unchanged while checked.
    if (identity.empty() || pages.state == PageCheck::State::NotRead || identityOf(copy) != identity || realFolderProblem(folder))
        return pages;
    std::lock_guard<std::mutex> hold(checksLock);
    Checks checks = readChecks(folder);
    Remembered& r = checks[name];
    r = {identity, pages, r.named && r.identity == identity};
    writeChecks(folder, checks);
    return pages;
}

std::string sizeText(std::uintmax_t bytes) {
    if (bytes == kSizeUnknown) return "size unknown";
    return FixedText(static_cast<double>(bytes) / (1024.0 * 1024.0), 1) + " MB";
}

}  // namespace vt::months
