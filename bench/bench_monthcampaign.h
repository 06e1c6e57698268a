#pragma once
// The month benchmarks' campaign: made once per scale and size in the temporary folder, and
// shared by every benchmark that starts from it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "bench_size.h"
#include "vtdb/campaign_run.h"

namespace vt::bench {

// 10 when VT_BENCH_SCALE=10, else 1.
inline int monthScale() {
    const char* v = std::getenv("VT_BENCH_SCALE");
    return v && std::atoi(v) == 10 ? 10 : 1;
}

// The pristine campaign. It is made under a name of this process and renamed into place, so two
// benchmark programs run side by side never take one half made, nor remove the other's.
inline std::filesystem::path pristineMonthCampaign() {
    namespace fs = std::filesystem;
    const fs::path tmp = fs::temp_directory_path();
    const std::string name = "vt-bench-month-" + std::to_string(monthScale()) + "x-pristine" + (tiny() ? "-tiny" : "");
    const fs::path pristine = tmp / name;
    if (fs::exists(pristine / "Veltrane.mdb")) return pristine;
    const fs::path making = tmp / ("." + name + ".making-" + std::to_string(::getpid()));
    fs::remove_all(making);
    CampaignSize size;
    size.races = 20;
    size.systems = 2000 * (monthScale() == 10 ? 8 : 1);
    size.seed = 7;
    size.fleets = 400 * monthScale();
    size.ships = 20000 * monthScale();
    shrink(size);
    std::string password;
    tools::writeCampaign(making, size, password);
    std::error_code ec;
    // A folder left half made by a killed run is replaced; one another process put there is kept.
    if (fs::exists(pristine, ec) && !fs::exists(pristine / "Veltrane.mdb", ec)) fs::remove_all(pristine, ec);
    fs::rename(making, pristine, ec);
    if (ec) fs::remove_all(making, ec);
    return pristine;
}

}  // namespace vt::bench
