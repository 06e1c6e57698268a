#include "core/settings.h"
#include "folder.h"

#include <iostream>
#include <mutex>
#include <set>

namespace fs = std::filesystem;

namespace vt::tools {

InstallSettings loadSettings(const fs::path& ini) {
    InstallSettings s = InstallSettings::load(ini.string());
    // A campaign reads its file several times: each refusal is told once.
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard hold(lock);
    for (const std::string& r : s.refused)
        if (told.insert(r).second) std::cerr << "vtdb: " << r << "\n";
    return s;
}

InstallSettings folderSettings(const fs::path& dir) {
    std::error_code ec;
    fs::path ini = dir / InstallSettings::kFileName;
    if (!fs::exists(ini, ec)) ini = InstallSettings::kFileName;
    return loadSettings(ini);
}

}  // namespace vt::tools
