#pragma once
// PBKDF2-HMAC-SHA1 (RFC 8018), the derivation of a game file's keys.
#include <cstddef>
#include <string_view>

namespace vt {

// Derives `outSize` bytes from `password` and `salt` in `rounds` rounds into `out`; the same bytes
// as OpenSSL's PKCS5_PBKDF2_HMAC with SHA-1, in a fraction of its time: the pads' hash states are
// made once and each later round is one step of the hash from them, where the library makes and
// frees a context for every one of the 2 x rounds hashes a block of 20 bytes takes. False when
// `rounds` is 0.
bool pbkdf2Sha1(std::string_view password, const unsigned char* salt, std::size_t saltSize, unsigned rounds, unsigned char* out,
                std::size_t outSize);

}  // namespace vt
