#pragma once
// Chains of whole `vtdb month` processes for the month against its floor (VT_BENCH_CHAINS): each
// chain is a campaign folder of its own, kept months and all, that only `vtdb month` ends, month
// after month; beside each of its months the floor's process runs on a fresh copy of the game as
// it stood before that month, the same file state. What is printed is each month's processor time
// and wall, against its floor and against month 2 of the same chain, as medians over the chains,
// with the cores the processes may use and the load while they ran.
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "wholeprocess.h"

namespace vt::bench {

class MonthChains {
public:
    // The chains, each a copy of `from` keeping `kept` months, in `scratch`.
    MonthChains(const std::filesystem::path& from, int chains, int kept, const std::filesystem::path& scratch) : scratch_(scratch) {
        std::filesystem::create_directories(scratch_);
        for (int c = 0; c < chains; ++c) {
            const auto dir = scratch_ / ("chain-" + std::to_string(c + 1));
            std::filesystem::remove_all(dir);
            std::filesystem::copy(from, dir, std::filesystem::copy_options::recursive);
            std::ofstream(dir / "veltrane.ini", std::ios::app) << "\nKeptMonths = " << kept << "\n";
            dirs_.push_back(dir);
        }
    }
    ~MonthChains() { std::filesystem::remove_all(scratch_); }
    MonthChains(const MonthChains&) = delete;
    MonthChains& operator=(const MonthChains&) = delete;

    // One month on every chain, its dice from `seed`, the floor's process (`floor`, `script` on its
    // standard input, run on a fresh copy of `floorBase`) beside it, each chain's order swapped in
    // turn. `sameAsMonth` says whether a chain's folder holds the month's file: asked of the first
    // chain every month and of every chain when `checkAll`. The error, empty when all went well.
    std::string runMonth(int month, std::uint64_t seed, const std::string& vtdb, const std::string& floor, const std::filesystem::path& floorBase,
                         const std::string& script, const std::function<bool(const std::filesystem::path&)>& sameAsMonth, bool checkAll) {
        const auto run = scratch_ / "floor", out = scratch_ / "output.txt";
        for (std::size_t c = 0; c < dirs_.size(); ++c) {
            Timed t;
            t.load = loadNow();
            for (const bool floorSide : (month + c) % 2 ? std::vector<bool>{true, false} : std::vector<bool>{false, true}) {
                if (floorSide) {
                    std::filesystem::remove_all(run);
                    std::filesystem::create_directories(run);
                    for (const auto& e : std::filesystem::directory_iterator(floorBase))
                        if (e.is_regular_file()) std::filesystem::copy(e.path(), run / e.path().filename());
                    t.floor = runWholeProcess({floor, (run / "Veltrane.mdb").string()}, script, out);
                } else {
                    t.month = runWholeProcess({vtdb, "month", dirs_[c].string(), "--seed", std::to_string(seed)}, "", out);
                }
                const ProcessTime& p = floorSide ? t.floor : t.month;
                if (p.exitCode != 0)
                    return std::string(floorSide ? "the floor's process" : "vtdb month") + " failed in chain " + std::to_string(c + 1) + ": " +
                           p.output.substr(p.output.size() > 600 ? p.output.size() - 600 : 0);
            }
            t.load = std::max(t.load, loadNow());
            std::error_code ec;
            t.fileMB = static_cast<double>(std::filesystem::file_size(dirs_[c] / "Veltrane.mdb", ec)) / 1e6;
            times_[month].push_back(t);
            if ((c == 0 || checkAll) && !sameAsMonth(dirs_[c])) return "chain " + std::to_string(c + 1) + " left a file other than the month's";
        }
        std::filesystem::remove_all(run);
        return {};
    }

    // The month's medians so far as one line (0-based `month`), under the table's head.
    void printMonth(int month) const {
        std::fprintf(stderr, "       whole processes, %zu chains:\n       %s\n       %s\n", dirs_.size(), head().c_str(), line(month).c_str());
    }

    // Every month's line, under a head naming the cores and the load.
    void printTable() const {
        std::fprintf(stderr, "\nWhole processes, medians of %zu chains (%d cores; load = the 1-minute load average, highest seen in the month):\n",
                     dirs_.size(), cores());
        std::fprintf(stderr, "%s\n", head().c_str());
        for (const auto& [month, ignored] : times_) std::fprintf(stderr, "%s\n", line(month).c_str());
    }

    // Month `month` (0-based) against its floor, cpu or wall: the median of the chains' ratios.
    double vsFloor(int month, bool wall) const {
        return of(month, [wall](const Timed& t, const Timed&) { return ratio(wall ? t.month.wallMs : t.month.cpuMs, wall ? t.floor.wallMs : t.floor.cpuMs); });
    }
    double vsMonth2(int month, bool wall) const {
        return of(month, [wall](const Timed& t, const Timed& m2) { return ratio(wall ? t.month.wallMs : t.month.cpuMs, wall ? m2.month.wallMs : m2.month.cpuMs); });
    }
    int months() const { return static_cast<int>(times_.size()); }
    static int cores() { return allowedCores(); }

private:
    struct Timed {
        ProcessTime month, floor;
        double fileMB = 0, load = 0;
    };
    static double ratio(double a, double b) { return b > 0 ? a / b : 0; }
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    // The median over the chains of `figure(month's, month 2's)`; month 2's is month 1's before month 2 is run.
    double of(int month, const std::function<double(const Timed&, const Timed&)>& figure) const {
        const auto it = times_.find(month);
        if (it == times_.end()) return 0;
        const auto second = times_.find(times_.count(1) ? 1 : 0);
        std::vector<double> v;
        for (std::size_t c = 0; c < it->second.size() && c < second->second.size(); ++c) v.push_back(figure(it->second[c], second->second[c]));
        return median(v);
    }
    static std::string head() {
        char text[400];
        std::snprintf(text, sizeof text, "%-5s %9s %9s %6s %9s %9s %6s %7s %7s %8s %8s %7s %5s", "month", "cpu ms", "floor", "x flr", "wall ms", "floor",
                      "x flr", "cpu/m2", "wall/m2", "flr/m2", "fwall/m2", "file MB", "load");
        return text;
    }
    std::string line(int month) const {
        const auto it = times_.find(month);
        if (it == times_.end()) return {};
        const auto med = [&](double (*f)(const Timed&)) {
            std::vector<double> v;
            for (const Timed& t : it->second) v.push_back(f(t));
            return median(v);
        };
        const auto floorVsMonth2 = [&](bool wall) {
            return of(month, [wall](const Timed& t, const Timed& m2) { return ratio(wall ? t.floor.wallMs : t.floor.cpuMs, wall ? m2.floor.wallMs : m2.floor.cpuMs); });
        };
        double load = 0;
        for (const Timed& t : it->second) load = std::max(load, t.load);
        char text[400];
        std::snprintf(text, sizeof text, "%-5d %9.1f %9.1f %6.2f %9.1f %9.1f %6.2f %7.2f %7.2f %8.2f %8.2f %7.1f %5.1f", month + 1,
                      med([](const Timed& t) { return t.month.cpuMs; }), med([](const Timed& t) { return t.floor.cpuMs; }), vsFloor(month, false),
                      med([](const Timed& t) { return t.month.wallMs; }), med([](const Timed& t) { return t.floor.wallMs; }), vsFloor(month, true),
                      vsMonth2(month, false), vsMonth2(month, true), floorVsMonth2(false), floorVsMonth2(true), med([](const Timed& t) { return t.fileMB; }),
                      load);
        return text;
    }

    std::filesystem::path scratch_;
    std::vector<std::filesystem::path> dirs_;
    std::map<int, std::vector<Timed>> times_;  // by month (0-based), a chain's each
};

}  // namespace vt::bench
