#pragma once
// A fresh game database in its own temporary folder, keyed as an installation's, for benchmarks
// that fill their own rows.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/db/database.h"
#include "core/gamedb.h"
#include "core/builtinkey.h"

inline std::shared_ptr<vt::Database> freshBenchDatabase(const std::string& folder) {
    auto dir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto path = (dir / "Veltrane.mdb").string();
    const std::string key = vt::kBuiltInDatabasePassword;
    vt::createGameDatabase(path, key);
    return vt::Database::open(path, key);
}

// Copies `from` (closed, so its write-ahead log is in it) over `to` and waits until the copy is on
// the disk, so the first commit on the copy pays for its own pages only, not for writing back the
// whole copied file. A log left beside `to` would be read into the copy: it goes first.
inline void copyToDisk(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    for (const std::string& side : vt::Database::sideFiles(to.string())) std::filesystem::remove(side, ec);
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
