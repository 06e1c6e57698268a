#include "core/heap.h"

#include <malloc.h>

namespace vt {

namespace {

// Blocks under 32 MiB (the library's largest threshold) come from the heap and go back to it; up
// to 256 MiB freed at its top stays, and it grows by 16 MiB at a time. Set before the program's
// own static objects are made: set later, in main, it gained nothing measurable.
__attribute__((constructor(101))) void setHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
}

}  // namespace

void keepHeapForGames() { setHeap(); }

}  // namespace vt
