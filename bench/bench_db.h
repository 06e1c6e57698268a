#pragma once
// A fresh game database in its own temporary folder, keyed as an installation's, for benchmarks
// that fill their own rows.
#include <filesystem>
#include <memory>
#include <string>

#include "core/db/database.h"
#include "core/gamedb.h"
#include "core/settings.h"

inline std::shared_ptr<vt::Database> freshBenchDatabase(const std::string& folder) {
    auto dir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto path = (dir / "Veltrane.mdb").string();
    const std::string key = vt::InstallSettings{}.databasePassword;
    vt::createGameDatabase(path, key);
    return vt::Database::open(path, key);
}

// The database key of the installation in `folder` (a campaign folder holds its own).
inline std::string folderKey(const std::filesystem::path& folder) {
    return vt::InstallSettings::load((folder / vt::InstallSettings::kFileName).string()).databasePassword;
}
