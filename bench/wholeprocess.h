#pragma once
// A program run as a whole process of its own, timed from outside as a referee's shell would time
// it: wall by the clock from its start to its end, processor time (its threads' user and system
// time) from what the kernel reports when it is waited for.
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

}  // namespace vt::bench
