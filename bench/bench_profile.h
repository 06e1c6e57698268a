#pragma once
// Time and runs per statement text of one connection, while VT_BENCH_PROFILE is set: what a
// benchmark prints after its run to say where the time went.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vt::bench {

class StatementProfile {
public:
    static bool wanted() { return std::getenv("VT_BENCH_PROFILE") != nullptr; }

    // Traces the connection's statements from now on (nothing unless wanted()).
    static void attach(sqlite3* db) {
        if (wanted()) sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, traced, nullptr);
    }
    static void detach(sqlite3* db) { sqlite3_trace_v2(db, 0, nullptr, nullptr); }
    // The label that leads the lines of the statements that run from now on ("" for none).
    static void label(const std::string& text) { step() = text; }

    static void clear() { times().clear(); }

    // The `limit` statements that took the most time, each figure divided by `runs`; then forgets them.
    static void print(const char* title, int runs = 1, size_t limit = 40) {
        auto& all = times();
        if (!wanted() && all.empty()) return;
        std::vector<std::pair<std::string, Time>> rows(all.begin(), all.end());
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
        double total = 0;
        for (const auto& r : rows) total += r.second.ms;
        std::fprintf(stderr, "-- %s: the statements that took the most time (all: %.1f ms)\n", title, total / runs);
        for (size_t i = 0; i < rows.size() && i < limit; ++i)
            std::fprintf(stderr, "%9.1f ms %7ld x  %.300s\n", rows[i].second.ms / runs, rows[i].second.runs / runs, rows[i].first.c_str());
        all.clear();
    }

    // The text with each list of values in parentheses ("(?, ?, ?)", "(12,13)") as "(...)", so one
    // statement made for lists of different lengths counts as one.
    static std::string withoutLists(const char* sql) {
        std::string out;
        for (const char* p = sql; *p; ++p) {
            if (*p == '(') {
                const char* q = p + 1;
                while (*q && (*q == '?' || *q == ',' || *q == ' ' || (*q >= '0' && *q <= '9'))) ++q;
                if (*q == ')' && q - p > 2) {
                    out += "(...)";
                    p = q;
                    continue;
                }
            }
            out += *p;
        }
        return out;
    }

private:
    struct Time {
        double ms = 0;
        long runs = 0;
    };
    static std::map<std::string, Time>& times() {
        static std::map<std::string, Time> t;
        return t;
    }
    static std::string& step() {
        static std::string s;
        return s;
    }
    static int traced(unsigned, void*, void* statement, void* nanoseconds) {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        const std::string text = sql ? withoutLists(sql) : "?";
        auto& t = times()[step().empty() ? text : "[" + step() + "] " + text];
        t.ms += static_cast<double>(*static_cast<sqlite3_int64*>(nanoseconds)) / 1e6;
        ++t.runs;
        return 0;
    }
};

}  // namespace vt::bench
