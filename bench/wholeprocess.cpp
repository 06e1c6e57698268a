#include "wholeprocess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>

extern char** environ;

namespace vt::bench {

namespace {

double ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; }

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

ProcessTime runWholeProcess(const std::vector<std::string>& argv, const std::string& input, const std::filesystem::path& outputFile) {
    ProcessTime t;
    ::sync();
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return t;
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return t;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, out, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    ::close(out);
    if (spawned != 0) {
        ::close(pipeFds[1]);
        t.output = "cannot start " + argv[0];
        return t;
    }
    // A child that ends before reading all of it must not end this program too.
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
    for (size_t at = 0; at < input.size();) {
        const ssize_t n = ::write(pipeFds[1], input.data() + at, input.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += static_cast<size_t>(n);
    }
    ::close(pipeFds[1]);
    std::signal(SIGPIPE, oldPipe);
    int status = 0;
    rusage u {};
    while (::wait4(pid, &status, 0, &u) < 0 && errno == EINTR) {
    }
    t.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    t.systemMs = ms(u.ru_stime);
    t.cpuMs = ms(u.ru_utime) + t.systemMs;
    t.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (t.exitCode != 0) t.output = contents(outputFile);
    return t;
}

}  // namespace vt::bench
