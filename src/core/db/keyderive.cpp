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
        for (unsigned r = 1; r < rounds; ++r) {
            c = inner;
            SHA1_Update(&c, u, sizeof u);
            SHA1_Final(u, &c);
            c = outer;
            SHA1_Update(&c, u, sizeof u);
            SHA1_Final(u, &c);
            for (std::size_t i = 0; i < sizeof u; ++i) sum[i] ^= u[i];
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
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
    OPENSSL_cleanse(&c, sizeof c);
    return true;
}

#pragma GCC diagnostic pop

}  // namespace vt
