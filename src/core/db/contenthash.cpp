#include "core/db/contenthash.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vt {

namespace {

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ULL, kP2 = 0xC2B2AE3D27D4EB4FULL, kP3 = 0x165667B19E3779F9ULL,
                        kP4 = 0x85EBCA77C2B2AE63ULL, kP5 = 0x27D4EB2F165667C5ULL;
constexpr std::size_t kLanes = 8, kStripe = 64, kStripesPerBlock = 16;
constexpr std::uint64_t kScramble = 0x9E3779B1ULL;

inline std::uint64_t rotl64(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
inline std::uint64_t read64(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline std::uint64_t xxRound(std::uint64_t acc, std::uint64_t in) { return rotl64(acc + in * kP2, 31) * kP1; }
inline std::uint64_t xxMerge(std::uint64_t h, std::uint64_t v) { return (h ^ xxRound(0, v)) * kP1 + kP4; }
inline std::uint64_t avalanche(std::uint64_t h) {
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

std::uint64_t xxHash64(const unsigned char* p, std::size_t n, std::uint64_t seed) {
    const unsigned char* const end = p + n;
    std::uint64_t h;
    if (n >= 32) {
        std::uint64_t v1 = seed + kP1 + kP2, v2 = seed + kP2, v3 = seed, v4 = seed - kP1;
        for (; end - p >= 32; p += 32) {
            v1 = xxRound(v1, read64(p));
            v2 = xxRound(v2, read64(p + 8));
            v3 = xxRound(v3, read64(p + 16));
            v4 = xxRound(v4, read64(p + 24));
        }
        h = rotl64(v1, 1) + rotl64(v2, 7) + rotl64(v3, 12) + rotl64(v4, 18);
        h = xxMerge(xxMerge(xxMerge(xxMerge(h, v1), v2), v3), v4);
    } else {
        h = seed + kP5;
    }
    h += n;
    for (; end - p >= 8; p += 8) h = rotl64(h ^ xxRound(0, read64(p)), 27) * kP1 + kP4;
    if (end - p >= 4) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        h = rotl64(h ^ (static_cast<std::uint64_t>(v) * kP1), 23) * kP2 + kP3;
        p += 4;
    }
    for (; p < end; ++p) h = rotl64(h ^ (*p * kP5), 11) * kP1;
    return avalanche(h);
}

// The keys: one row of a key a lane for each stripe of a block, one for the scramble and one
// for the last stripe. Any fixed numbers with their bits spread serve; these come from a fixed
// start by splitmix64.
struct Keys {
    std::uint64_t row[kStripesPerBlock + 2][kLanes];
};
constexpr Keys makeKeys() {
    Keys k{};
    std::uint64_t s = 0x56454C5452414E45ULL;
    for (auto& r : k.row)
        for (std::uint64_t& x : r) {
            s += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = s;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            x = z ^ (z >> 31);
        }
    return k;
}
alignas(64) constexpr Keys kKeys = makeKeys();
constexpr std::size_t kScrambleRow = kStripesPerBlock, kLastRow = kStripesPerBlock + 1;

// `stripes` stripes from `p` into the lanes, the n-th with the keys of row n % 16, the lanes
// scrambled after each 16th.
using Accumulate = void (*)(std::uint64_t* acc, const unsigned char* p, std::size_t stripes);

inline void stripePlain(std::uint64_t* acc, const unsigned char* p, const std::uint64_t* keys) {
    for (std::size_t i = 0; i < kLanes; ++i) {
        const std::uint64_t d = read64(p + 8 * i), k = d ^ keys[i];
        acc[i ^ 1] += d;
        acc[i] += (k & 0xFFFFFFFFULL) * (k >> 32);
    }
}

void accumulatePlain(std::uint64_t* acc, const unsigned char* p, std::size_t stripes) {
    for (std::size_t s = 0; s < stripes; ++s, p += kStripe) {
        stripePlain(acc, p, kKeys.row[s % kStripesPerBlock]);
        if (s % kStripesPerBlock == kStripesPerBlock - 1)
            for (std::size_t i = 0; i < kLanes; ++i) {
                std::uint64_t x = acc[i];
                x ^= x >> 47;
                x ^= kKeys.row[kScrambleRow][i];
                acc[i] = x * kScramble;
            }
    }
}

#if defined(__x86_64__)
// Every x86-64 processor has SSE2: two lanes a register. A lane times the 32-bit scramble factor
// is its low half's product plus its high half's shifted up.
void accumulateSse2(std::uint64_t* acc, const unsigned char* p, std::size_t stripes) {
    const __m128i factor = _mm_set1_epi64x(static_cast<long long>(kScramble));
    __m128i a[4];
    for (int j = 0; j < 4; ++j) a[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc) + j);
    for (std::size_t s = 0; s < stripes; ++s, p += kStripe) {
        const auto* keys = reinterpret_cast<const __m128i*>(kKeys.row[s % kStripesPerBlock]);
        for (int j = 0; j < 4; ++j) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p) + j);
            const __m128i k = _mm_xor_si128(d, _mm_load_si128(keys + j));
            a[j] = _mm_add_epi64(a[j], _mm_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2)));
            a[j] = _mm_add_epi64(a[j], _mm_mul_epu32(k, _mm_srli_epi64(k, 32)));
        }
        if (s % kStripesPerBlock == kStripesPerBlock - 1)
            for (int j = 0; j < 4; ++j) {
                __m128i x = _mm_xor_si128(a[j], _mm_srli_epi64(a[j], 47));
                x = _mm_xor_si128(x, _mm_load_si128(reinterpret_cast<const __m128i*>(kKeys.row[kScrambleRow]) + j));
                a[j] = _mm_add_epi64(_mm_mul_epu32(x, factor), _mm_slli_epi64(_mm_mul_epu32(_mm_srli_epi64(x, 32), factor), 32));
            }
    }
    for (int j = 0; j < 4; ++j) _mm_storeu_si128(reinterpret_cast<__m128i*>(acc) + j, a[j]);
}

__attribute__((target("avx2"))) void accumulateAvx2(std::uint64_t* acc, const unsigned char* p, std::size_t stripes) {
    const __m256i factor = _mm256_set1_epi64x(static_cast<long long>(kScramble));
    __m256i a[2];
    for (int j = 0; j < 2; ++j) a[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc) + j);
    for (std::size_t s = 0; s < stripes; ++s, p += kStripe) {
        const auto* keys = reinterpret_cast<const __m256i*>(kKeys.row[s % kStripesPerBlock]);
        for (int j = 0; j < 2; ++j) {
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p) + j);
            const __m256i k = _mm256_xor_si256(d, _mm256_load_si256(keys + j));
            a[j] = _mm256_add_epi64(a[j], _mm256_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2)));
            a[j] = _mm256_add_epi64(a[j], _mm256_mul_epu32(k, _mm256_srli_epi64(k, 32)));
        }
        if (s % kStripesPerBlock == kStripesPerBlock - 1)
            for (int j = 0; j < 2; ++j) {
                __m256i x = _mm256_xor_si256(a[j], _mm256_srli_epi64(a[j], 47));
                x = _mm256_xor_si256(x, _mm256_load_si256(reinterpret_cast<const __m256i*>(kKeys.row[kScrambleRow]) + j));
                a[j] = _mm256_add_epi64(_mm256_mul_epu32(x, factor),
                                        _mm256_slli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x, 32), factor), 32));
            }
    }
    for (int j = 0; j < 2; ++j) _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc) + j, a[j]);
}
#endif

std::uint64_t stripeHash(const unsigned char* p, std::size_t n, std::uint64_t seed, Accumulate accumulate) {
    std::uint64_t acc[kLanes] = {kP3, kP1, kP2, kP4, kP5, kP2 ^ kP1, kP3 ^ kP4, kP1 ^ kP5};
    for (std::uint64_t& a : acc) a += seed;
    // The last stripe is taken apart, whole: the final 64 bytes, over the stripes before if need be.
    accumulate(acc, p, (n - 1) / kStripe);
    stripePlain(acc, p + n - kStripe, kKeys.row[kLastRow]);
    std::uint64_t h = n * kP1 + seed;
    for (const std::uint64_t a : acc) h = xxMerge(h, a);
    return avalanche(h);
}

std::uint64_t hashBy(const void* data, std::size_t n, std::uint64_t seed, Accumulate accumulate) {
    const auto* p = static_cast<const unsigned char*>(data);
    return n < kStripe ? xxHash64(p, n, seed) : stripeHash(p, n, seed, accumulate);
}

template <Accumulate A>
std::uint64_t hashWith(const void* data, std::size_t n, std::uint64_t seed) {
    return hashBy(data, n, seed, A);
}

Accumulate bestAccumulate() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2") ? accumulateAvx2 : accumulateSse2;
#else
    return accumulatePlain;
#endif
}

}  // namespace

std::uint64_t contentHash(const void* data, std::size_t n, std::uint64_t seed) {
    static const Accumulate accumulate = bestAccumulate();
    return hashBy(data, n, seed, accumulate);
}

std::vector<std::pair<const char*, ContentHashWay>> contentHashWays() {
    std::vector<std::pair<const char*, ContentHashWay>> ways = {{"plain", &hashWith<accumulatePlain>}};
#if defined(__x86_64__)
    ways.emplace_back("SSE2", &hashWith<accumulateSse2>);
    if (__builtin_cpu_supports("avx2")) ways.emplace_back("AVX2", &hashWith<accumulateAvx2>);
#endif
    return ways;
}

}  // namespace vt
