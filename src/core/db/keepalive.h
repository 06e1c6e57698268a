#pragma once
// Long work on the disk (a copy's pass, a sync) that a window has to stay painted through: while a
// KeepAlive lives, the thread that made it calls its `between` hook from such work outside any
// statement, and has a blocking call done on a thread of its own while it calls `within` (which
// runs no event: the call may come from inside a statement). Nothing here knows a window.
#include <functional>

namespace vt::keepalive {

struct Hooks {
    std::function<void()> between;  // outside any statement: events other than the user's may run
    std::function<void()> within;   // anywhere: a repaint, no event
};

class KeepAlive {
public:
    explicit KeepAlive(Hooks hooks);
    ~KeepAlive();
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    const Hooks* before_;
};

// Called by work outside any statement, every so often: the hook's `between`, on the thread that set it.
void between();
// The hook's `within`, on the thread that set it: a wait that cannot let events in.
void within();
// Where the wait is: inside a statement (or may be: SQLite calls it) only `within` may run; out of
// any, `between` too, so the window takes its expose events and is drawn again.
enum class Where { mayBeInStatement, outsideStatements };
// Runs `call` and answers what it answers; where a hook is set on this thread, on a thread of its
// own while the hooks are called about every `everyMs`. The calling thread's errno is the call's after.
int wait(const std::function<int()>& call, Where where = Where::mayBeInStatement, int everyMs = 40);
// fsync(fd) waited out as above: 0, or the system's error.
int sync(int fd, Where where = Where::mayBeInStatement);
// Makes the syncs SQLite does (a commit's, a checkpoint's) waited out as above: the default file
// system of SQLite is wrapped by one that hands its files' syncs to `wait`. Once, before any open.
void waitForSQLiteSyncs();

}  // namespace vt::keepalive
