#include "core/db/pagecheck.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>

namespace vt {

namespace {

constexpr int kKdfRounds = 64000;
constexpr std::size_t kHmacSize = 20, kMacFromEnd = 32;  // the HMAC sits 32 bytes before the page's end

std::string hex(const unsigned char* data, std::size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// HMAC-SHA1 of the two parts with `key`, through the EVP interface.
bool hmacSha1(const unsigned char* key, std::size_t keySize, const unsigned char* a, std::size_t na, const unsigned char* b,
              std::size_t nb, unsigned char* out, std::size_t& outSize) {
    static EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    if (!mac) return false;
    EVP_MAC_CTX* ctx = EVP_MAC_CTX_new(mac);
    if (!ctx) return false;
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_construct_end()};
    const bool ok = EVP_MAC_init(ctx, key, keySize, params) && EVP_MAC_update(ctx, a, na) && EVP_MAC_update(ctx, b, nb) &&
                    EVP_MAC_final(ctx, out, &outSize, EVP_MAX_MD_SIZE);
    EVP_MAC_CTX_free(ctx);
    return ok;
}

}  // namespace

std::optional<PageKeys::Salt> PageKeys::saltOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Salt s{};
    if (!in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size()))) return std::nullopt;
    return s;
}

std::shared_ptr<const PageKeys> PageKeys::forSalt(const std::string& key, const Salt& salt) {
    static std::mutex lock;
    static std::map<std::pair<std::string, Salt>, std::shared_ptr<const PageKeys>> made;
    std::lock_guard<std::mutex> hold(lock);
    auto& slot = made[{key, salt}];
    if (slot) return slot;
    std::shared_ptr<PageKeys> k(new PageKeys());
    k->salt_ = salt;
    unsigned char encKey[32], hmacSalt[kSaltSize];
    if (!PKCS5_PBKDF2_HMAC(key.data(), static_cast<int>(key.size()), salt.data(), kSaltSize, kKdfRounds, EVP_sha1(), 32, encKey))
        return nullptr;
    for (std::size_t i = 0; i < kSaltSize; ++i) hmacSalt[i] = salt[i] ^ 0x3a;
    if (!PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(encKey), 32, hmacSalt, kSaltSize, 2, EVP_sha1(), 32, k->hmacKey_))
        return nullptr;
    k->raw_ = "x'" + hex(encKey, sizeof encKey) + hex(salt.data(), salt.size()) + "'";
    slot = k;
    return slot;
}

std::shared_ptr<const PageKeys> PageKeys::forFile(const std::string& path, const std::string& key) {
    const auto salt = saltOf(path);
    if (!salt) return nullptr;
    return forSalt(key, *salt);
}

bool PageKeys::pageFits(const unsigned char* page, int pageSize, unsigned pgno) const {
    if (pageSize < 512) return false;
    const std::size_t size = static_cast<std::size_t>(pageSize);
    const std::size_t from = pgno == 1 ? kSaltSize : 0, macAt = size - kMacFromEnd;
    const unsigned char number[4] = {static_cast<unsigned char>(pgno), static_cast<unsigned char>(pgno >> 8),
                                     static_cast<unsigned char>(pgno >> 16), static_cast<unsigned char>(pgno >> 24)};
    unsigned char mac[EVP_MAX_MD_SIZE];
    std::size_t macLength = 0;
    return hmacSha1(hmacKey_, sizeof hmacKey_, page + from, macAt - from, number, sizeof number, mac, macLength) &&
           macLength >= kHmacSize && std::memcmp(mac, page + macAt, kHmacSize) == 0;
}

}  // namespace vt
