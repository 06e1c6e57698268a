#include "core/db/keyderive.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vt {

// SHA-1's own calls, not the digest contexts: a context copied is a plain struct, no allocation.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// The hash of `block`'s first 20 bytes after the block `from` has taken, put back into them:
// `block` holds the padding of a message of 84 bytes (see pbkdf2Sha1).
void stepFrom(const SHA_CTX& from, unsigned char* block, SHA_CTX& c) {
    c.h0 = from.h0, c.h1 = from.h1, c.h2 = from.h2, c.h3 = from.h3, c.h4 = from.h4;
    SHA1_Transform(&c, block);
    const SHA_LONG h[5] = {c.h0, c.h1, c.h2, c.h3, c.h4};
    for (int w = 0; w < 5; ++w)
        for (int b = 0; b < 4; ++b) block[w * 4 + b] = static_cast<unsigned char>(h[w] >> (24 - 8 * b));
}

}  // namespace

bool pbkdf2Sha1(std::string_view password, const unsigned char* salt, std::size_t saltSize, unsigned rounds, unsigned char* out,
                std::size_t outSize) {
    if (rounds == 0) return false;
    constexpr std::size_t kBlock = 64;
    unsigned char key[kBlock] = {};
    if (password.size() > kBlock)
        SHA1(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key);
    else
        std::memcpy(key, password.data(), password.size());
    unsigned char pad[kBlock];
    SHA_CTX inner, outer, c;
    for (std::size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x36;
    SHA1_Init(&inner);
    SHA1_Update(&inner, pad, kBlock);
    for (std::size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x5c;
    SHA1_Init(&outer);
    SHA1_Update(&outer, pad, kBlock);
    unsigned char u[SHA_DIGEST_LENGTH], sum[SHA_DIGEST_LENGTH];
    // A round's block: 20 bytes of hash, then SHA-1's padding of 84 bytes in all (a pad's block
    // and the 20): the mark, zeros and the length in bits (672).
    unsigned char step[kBlock] = {};
    step[SHA_DIGEST_LENGTH] = 0x80;
    step[kBlock - 2] = 0x02;
    step[kBlock - 1] = 0xa0;
    for (std::uint32_t block = 1; outSize > 0; ++block) {
        const unsigned char index[4] = {static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
                                        static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        c = inner;
        SHA1_Update(&c, salt, saltSize);
        SHA1_Update(&c, index, sizeof index);
        SHA1_Final(u, &c);
        c = outer;
        SHA1_Update(&c, u, sizeof u);
        SHA1_Final(u, &c);
        std::memcpy(sum, u, sizeof u);
        // Every later round hashes the 20 bytes of the one before after a pad's block: one block,
        // padded once here, run through the hash's own step from the pad's state (the update and
        // final of a 20-byte message cost several times the step itself).
        std::memcpy(step, u, sizeof u);
        for (unsigned r = 1; r < rounds; ++r) {
            stepFrom(inner, step, c);
            stepFrom(outer, step, c);
            for (std::size_t i = 0; i < sizeof u; ++i) sum[i] ^= step[i];
        }
        const std::size_t n = std::min(outSize, sizeof sum);
        std::memcpy(out, sum, n);
        out += n;
        outSize -= n;
    }
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(pad, sizeof pad);
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(sum, sizeof sum);
    OPENSSL_cleanse(step, sizeof step);
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
    OPENSSL_cleanse(&c, sizeof c);
    return true;
}

#pragma GCC diagnostic pop

}  // namespace vt
