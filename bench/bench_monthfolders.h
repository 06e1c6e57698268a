#pragma once
// The month benchmarks' folders: a campaign's copy for one benchmark, its game alone copied, the
// game opened as the programs open it, and the process's processor time.
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_monthcampaign.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/pagecheck.h"
#include "core/settings.h"

namespace vt::bench {

// The campaign's folder, made once per scale and kept in the temporary folder; its pristine copy
// for the twelve months beside it.
inline std::filesystem::path campaignFolder(const std::string& use) {
    const auto dir = std::filesystem::temp_directory_path() / ("vt-bench-month-" + std::to_string(monthScale()) + "x-" + use);
    const char* from = use == "steps" || use == "floor" ? std::getenv("VT_BENCH_FROM") : nullptr;
    if (!from && use == "floor") from = std::getenv("VT_BENCH_CAMPAIGN");
    const std::filesystem::path pristine = from ? std::filesystem::absolute(from) : pristineMonthCampaign();
    std::filesystem::remove_all(dir);
    std::filesystem::copy(pristine, dir, std::filesystem::copy_options::recursive);
    return dir;
}

// The game of a campaign folder copied into `to` (made anew), without its kept months.
inline void copyGame(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::remove_all(to);
    std::filesystem::create_directories(to);
    for (const auto& e : std::filesystem::directory_iterator(from))
        if (e.is_regular_file()) std::filesystem::copy(e.path(), to / e.path().filename());
}

// The month's own checks open the game's files with the installation's key: the folder's. The
// page check's keys are made beside the open, as the program and vtdb make them, not in the month.
inline std::shared_ptr<Database> openCampaign(const std::filesystem::path& dir) {
    ctx().settings.databasePassword = InstallSettings::load((dir / InstallSettings::kFileName).string()).databasePassword;
    const std::string file = (dir / "Veltrane.mdb").string();
    PageKeys::prepare(file, ctx().settings.databasePassword);
    return Database::open(file, ctx().settings.databasePassword);
}

// The processor time of the whole process so far (every thread's, the system's part too), in ms.
inline double processCpuMs() {
    rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

}  // namespace vt::bench
