#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

#include "core/heap.h"

namespace {

long faultsSoFar() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

}  // namespace

// The heap made before a month is kept in it, its pages already there: a block of nearly that
// size taken afterwards is written without faulting its pages in. What is made is nine tenths of
// the file's size in whole blocks of 16 MiB, and no more than 192 MiB for any file.
TEST(Heap, WhatIsMadeBeforeAMonthStaysAndIsWrittenWithoutFaults) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer's allocator stands in for the C library's heap that this keeps";
#endif
    const std::uint64_t made = vt::prepareHeapFor(100u << 20);
    if (made == 0) GTEST_SKIP() << "this system makes pages only as they are touched";
    EXPECT_EQ(made, 80u << 20);  // 90 MiB asked: five whole blocks
    EXPECT_GE(mallinfo2().fordblks, made);

    const std::size_t n = made - (1u << 20);
    const long before = faultsSoFar();
    auto* p = static_cast<unsigned char*>(std::malloc(n));
    ASSERT_NE(p, nullptr);
    for (std::size_t i = 0; i < n; i += 4096) p[i] = 1;
    const long faults = faultsSoFar() - before;
    std::free(p);
    EXPECT_LT(faults, static_cast<long>(n / 4096 / 100)) << "of " << n / 4096 << " pages";

    EXPECT_EQ(vt::prepareHeapFor(16u << 20), 0u);            // under a block: nothing
    EXPECT_EQ(vt::prepareHeapFor(std::uint64_t{4} << 30), 192u << 20);  // a file of 4 GiB: the most
}
