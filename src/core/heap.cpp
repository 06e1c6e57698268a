#include "core/heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vt {

namespace {

constexpr std::size_t kKeptTop = 256u << 20;  // the freed top of the heap kept (M_TRIM_THRESHOLD)
constexpr std::size_t kMadeBlock = 16u << 20;  // a block prepareHeapFor makes
constexpr std::uint64_t kMostMade = 192u << 20;  // the most it makes, below what the top keeps

// Blocks under 32 MiB (the library's largest threshold) come from the heap and go back to it; up
// to 256 MiB freed at its top stays, and it grows by 16 MiB at a time. Set before the program's
// own static objects are made: set later, in main, it gained nothing measurable.
__attribute__((constructor(101))) void setHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptTop));
    mallopt(M_TOP_PAD, 16 << 20);
}

}  // namespace

void keepHeapForGames() { setHeap(); }

std::uint64_t prepareHeapFor(std::uint64_t bytes) {
#ifdef MADV_POPULATE_WRITE
    // A month's rows and pages come to about the file's size: nine tenths of it is made, in
    // blocks the heap gives (under the threshold above), at most what its freed top keeps.
    const std::uint64_t want = std::min<std::uint64_t>(bytes / 10 * 9, kMostMade);
    const auto page = static_cast<std::uintptr_t>(std::max(4096L, ::sysconf(_SC_PAGESIZE)));
    std::vector<void*> blocks;
    bool made = true;
    while (made && (blocks.size() + 1) * kMadeBlock <= want) {
        void* p = std::malloc(kMadeBlock);
        if (!p) break;
        blocks.push_back(p);
        const auto from = (reinterpret_cast<std::uintptr_t>(p) + page - 1) / page * page;
        const auto to = (reinterpret_cast<std::uintptr_t>(p) + kMadeBlock) / page * page;
        // A system without the call makes the pages as they are touched, as before.
        made = ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0;
    }
    // Freed newest first, each joins the heap's top, which keeps them.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
    return made ? blocks.size() * kMadeBlock : 0;
#else
    (void)bytes;
    return 0;
#endif
}

}  // namespace vt
