#include "core/db/keepalive.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <unistd.h>

namespace vt::keepalive {

namespace {
// Set and used by one thread: work on another thread (a copy's writer) keeps nothing alive.
thread_local const Hooks* current = nullptr;
}  // namespace

KeepAlive::KeepAlive(Hooks hooks) : before_(current) { current = new Hooks(std::move(hooks)); }

KeepAlive::~KeepAlive() {
    delete current;
    current = before_;
}

void between() {
    if (current && current->between) current->between();
}

void within() {
    if (current && current->within) current->within();
}

int wait(const std::function<int()>& call, int everyMs) {
    const Hooks* hooks = current;
    if (!hooks || !hooks->within) return call();
    struct Shared {
        std::mutex lock;
        std::condition_variable done;
        bool over = false;
        int result = 0, error = 0;
    };
    auto shared = std::make_shared<Shared>();
    std::thread worker([shared, &call] {
        errno = 0;
        const int r = call();
        const int e = errno;
        std::lock_guard<std::mutex> hold(shared->lock);
        shared->result = r;
        shared->error = e;
        shared->over = true;
        shared->done.notify_all();
    });
    std::unique_lock<std::mutex> hold(shared->lock);
    while (!shared->done.wait_for(hold, std::chrono::milliseconds(everyMs), [&] { return shared->over; })) {
        hold.unlock();
        hooks->within();
        hold.lock();
    }
    hold.unlock();
    worker.join();
    errno = shared->error;
    return shared->result;
}

int sync(int fd) {
    return wait([fd] { return ::fsync(fd) == 0 ? 0 : errno; });
}

}  // namespace vt::keepalive
