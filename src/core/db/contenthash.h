#pragma once
// The hash of content the program keeps to know a file unchanged (the game file's runs, the
// record of them). Below 64 bytes it is xxHash64. From 64 bytes on it takes the bytes in stripes
// of 64, eight lanes of 64 bits each: a lane adds the product of the two halves of its word mixed
// with a key of the stripe's own, and its neighbour's word as it is, so every bit of the input
// reaches the sums; every 1 KiB the lanes are scrambled, and at the end merged as xxHash64 merges
// its lanes. The lanes run side by side in the processor's vector registers where it has them, and
// every way gives the same figure: it is stored in files.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vt {

std::uint64_t contentHash(const void* data, std::size_t n, std::uint64_t seed = 0);

// The ways of hashing this processor can run, by name, the plain one first: for the tests that
// hold them to one figure.
using ContentHashWay = std::uint64_t (*)(const void* data, std::size_t n, std::uint64_t seed);
std::vector<std::pair<const char*, ContentHashWay>> contentHashWays();

}  // namespace vt
