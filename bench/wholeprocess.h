#pragma once
// A program run as a whole process of its own, timed from outside as a referee's shell would time
// it: wall by the clock from its start to its end, processor time (its threads' user and system
// time) from what the kernel reports when it is waited for.
#include <sched.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vt::bench {

struct ProcessTime {
    int exitCode = -1;  // -1: it did not start, or ended by a signal
    double wallMs = 0, cpuMs = 0, systemMs = 0;  // cpuMs holds systemMs, the kernel's part
    std::string output;  // its standard output and error, for a run that failed
};

// Runs `argv` (argv[0] a path) with `input` on its standard input, its output into `outputFile`.
// The file system's dirty pages are written first, so none of an earlier run's are paid in this one.
ProcessTime runWholeProcess(const std::vector<std::string>& argv, const std::string& input, const std::filesystem::path& outputFile);

// The machine's load (the last minute's average), which every figure gives beside it.
inline double loadNow() {
    double load = 0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "re")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0;
        std::fclose(f);
    }
    return load;
}

// The cores this process may run on.
inline int allowedCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

}  // namespace vt::bench
