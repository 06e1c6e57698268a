#include "core/db/pagecheck.h"

#include "core/db/diskerrors.h"

#include "core/db/keyderive.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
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

EVP_MAC* hmac() {
    static EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    return mac;
}

}  // namespace

std::optional<PageKeys::Salt> PageKeys::saltOf(const std::string& path) {
    // Read beside any connection to it: see diskcalls::closeBeside.
    const std::string head = diskcalls::readBytesBeside(path, 0, kSaltSize);
    Salt s{};
    if (head.size() != s.size()) return std::nullopt;
    std::copy(head.begin(), head.end(), s.begin());
    return s;
}

namespace {
std::mutex& cacheLock() {
    static std::mutex m;
    return m;
}
std::map<std::pair<std::string, PageKeys::Salt>, std::shared_future<std::shared_ptr<const PageKeys>>>& keyCache() {
    static std::map<std::pair<std::string, PageKeys::Salt>, std::shared_future<std::shared_ptr<const PageKeys>>> c;
    return c;
}
}  // namespace

std::shared_ptr<const PageKeys> PageKeys::derive(const std::string& key, const Salt& salt) {
    std::shared_ptr<PageKeys> k(new PageKeys());
    k->salt_ = salt;
    if (!pbkdf2Sha1(key, salt.data(), kSaltSize, kKdfRounds, k->encKey_, sizeof k->encKey_)) return nullptr;
    return k->finish() ? k : nullptr;
}

bool PageKeys::finish() {
    unsigned char hmacSalt[kSaltSize];
    for (std::size_t i = 0; i < kSaltSize; ++i) hmacSalt[i] = salt_[i] ^ 0x3a;
    if (!pbkdf2Sha1(std::string_view(reinterpret_cast<const char*>(encKey_), sizeof encKey_), hmacSalt, kSaltSize, 2, hmacKey_,
                    sizeof hmacKey_))
        return false;
    raw_ = "x'" + hex(encKey_, sizeof encKey_) + hex(salt_.data(), salt_.size()) + "'";
    return true;
}

std::shared_ptr<const PageKeys> PageKeys::fromRaw(const std::string& raw) {
    constexpr std::size_t digits = 2 * (32 + kSaltSize);
    if (raw.size() != digits + 3 || raw.compare(0, 2, "x'") != 0 || raw.back() != '\'') return nullptr;
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    unsigned char bytes[32 + kSaltSize];
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        const int hi = nibble(raw[2 + 2 * i]), lo = nibble(raw[3 + 2 * i]);
        if (hi < 0 || lo < 0) return nullptr;
        bytes[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    std::shared_ptr<PageKeys> k(new PageKeys());
    std::memcpy(k->encKey_, bytes, 32);
    std::memcpy(k->salt_.data(), bytes + 32, kSaltSize);
    return k->finish() ? k : nullptr;
}

std::shared_ptr<const PageKeys> PageKeys::forSalt(const std::string& key, const Salt& salt) {
    std::shared_future<std::shared_ptr<const PageKeys>> made;
    {
        std::lock_guard<std::mutex> hold(cacheLock());
        auto& slot = keyCache()[{key, salt}];
        if (!slot.valid()) slot = std::async(std::launch::deferred, [key, salt] { return derive(key, salt); }).share();
        made = slot;
    }
    return made.get();
}

namespace {
// Keys still being made when the process ends are waited for before the crypto library is torn
// down under them (a refused month ends the process at once).
void awaitPreparedKeys() {
    std::lock_guard<std::mutex> hold(cacheLock());
    for (auto& [ignored, slot] : keyCache())
        if (slot.valid()) slot.wait();
}
}  // namespace

void PageKeys::prepare(const std::string& path, const std::string& key) {
    const auto salt = saltOf(path);
    if (!salt || key.empty()) return;
    static std::once_flag atExit;
    std::call_once(atExit, [] {
        // Exit handlers and static objects end last made first: the cache and the library's
        // cleanup come before our handler, so it runs while both still stand. The library
        // registers its cleanup on its first real set-up: asked for nothing (0) it returns at
        // once, and the derivation thread then set it up after our handler, which then waited
        // for a thread running in a library already torn down.
        cacheLock();
        keyCache();
        OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
        std::atexit(awaitPreparedKeys);
    });
    std::lock_guard<std::mutex> hold(cacheLock());
    auto& slot = keyCache()[{key, *salt}];
    if (!slot.valid()) slot = std::async(std::launch::async, [key, s = *salt] { return derive(key, s); }).share();
}

std::shared_ptr<const PageKeys> PageKeys::forFile(const std::string& path, const std::string& key) {
    const auto salt = saltOf(path);
    if (!salt) return nullptr;
    return forSalt(key, *salt);
}

bool PageKeys::pageFits(const unsigned char* page, int pageSize, unsigned pgno) const {
    Checker c(*this);
    return c.fits(page, pageSize, pgno);
}

std::optional<std::uint32_t> PageKeys::recordedPages(const unsigned char* page1, int pageSize) const {
    // The header's bytes 16-31 are the first block after the salt, encrypted with the page's IV
    // (the 16 bytes before its HMAC); bytes 28-31 hold the page count, most significant first.
    if (pageSize < 512 || !pageFits(page1, pageSize, 1)) return std::nullopt;
    const std::size_t ivAt = static_cast<std::size_t>(pageSize) - kMacFromEnd - 16;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return std::nullopt;
    unsigned char block[32];
    int n = 0, tail = 0;
    const bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, encKey_, page1 + ivAt) &&
                    EVP_CIPHER_CTX_set_padding(ctx, 0) && EVP_DecryptUpdate(ctx, block, &n, page1 + kSaltSize, 16) &&
                    EVP_DecryptFinal_ex(ctx, block + n, &tail) && n + tail == 16;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    return (std::uint32_t{block[12]} << 24) | (std::uint32_t{block[13]} << 16) | (std::uint32_t{block[14]} << 8) | block[15];
}

bool PageKeys::editFirstPage(unsigned char* page1, int pageSize, const std::function<void(unsigned char* plain)>& edit) const {
    if (pageSize < 512 || !pageFits(page1, pageSize, 1)) return false;
    // Bytes 16 to the IV are one run of AES-256-CBC under the IV; the HMAC covers them and the IV.
    const std::size_t size = static_cast<std::size_t>(pageSize), ivAt = size - kMacFromEnd - 16, macAt = size - kMacFromEnd;
    std::string plain(size, '\0'), sealed(size, '\0');
    auto* p = reinterpret_cast<unsigned char*>(plain.data());
    auto* c = reinterpret_cast<unsigned char*>(sealed.data());
    std::memcpy(c, page1, size);
    const auto run = [&](bool encrypt, const unsigned char* iv, const unsigned char* from, unsigned char* to) {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        if (!ctx) return false;
        int n = 0, tail = 0;
        const int length = static_cast<int>(ivAt - kSaltSize);
        const bool ok = EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, encKey_, iv, encrypt ? 1 : 0) &&
                        EVP_CIPHER_CTX_set_padding(ctx, 0) && EVP_CipherUpdate(ctx, to, &n, from, length) &&
                        EVP_CipherFinal_ex(ctx, to + n, &tail) && n + tail == length;
        EVP_CIPHER_CTX_free(ctx);
        return ok;
    };
    if (!run(false, page1 + ivAt, page1 + kSaltSize, p + kSaltSize)) return false;
    edit(p);
    if (RAND_bytes(c + ivAt, 16) != 1 || !run(true, c + ivAt, p + kSaltSize, c + kSaltSize)) return false;
    auto* mac = hmac();
    EVP_MAC_CTX* ctx = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_construct_end()};
    const unsigned char number[4] = {1, 0, 0, 0};
    unsigned char out[EVP_MAX_MD_SIZE];
    std::size_t outLength = 0;
    const bool ok = ctx && EVP_MAC_init(ctx, hmacKey_, sizeof hmacKey_, params) && EVP_MAC_update(ctx, c + kSaltSize, macAt - kSaltSize) &&
                    EVP_MAC_update(ctx, number, sizeof number) && EVP_MAC_final(ctx, out, &outLength, sizeof out) && outLength >= kHmacSize;
    EVP_MAC_CTX_free(ctx);
    if (!ok) return false;
    std::memcpy(c + macAt, out, kHmacSize);
    std::memcpy(page1, c, size);
    return true;
}

PageKeys::Checker::Checker(const PageKeys& keys) : keys_(keys) {
    EVP_MAC* mac = hmac();
    EVP_MAC_CTX* ctx = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_construct_end()};
    if (ctx && !EVP_MAC_init(ctx, keys_.hmacKey_, sizeof keys_.hmacKey_, params)) {
        EVP_MAC_CTX_free(ctx);
        ctx = nullptr;
    }
    ctx_ = ctx;
}

PageKeys::Checker::~Checker() { EVP_MAC_CTX_free(static_cast<EVP_MAC_CTX*>(ctx_)); }

bool PageKeys::Checker::fits(const unsigned char* page, int pageSize, unsigned pgno) {
    auto* ctx = static_cast<EVP_MAC_CTX*>(ctx_);
    if (!ctx || pageSize < 512) return false;
    const std::size_t size = static_cast<std::size_t>(pageSize);
    const std::size_t from = pgno == 1 ? kSaltSize : 0, macAt = size - kMacFromEnd;
    const unsigned char number[4] = {static_cast<unsigned char>(pgno), static_cast<unsigned char>(pgno >> 8),
                                     static_cast<unsigned char>(pgno >> 16), static_cast<unsigned char>(pgno >> 24)};
    unsigned char mac[EVP_MAX_MD_SIZE];
    std::size_t macLength = 0;
    // Started again with the key it holds.
    return EVP_MAC_init(ctx, nullptr, 0, nullptr) && EVP_MAC_update(ctx, page + from, macAt - from) &&
           EVP_MAC_update(ctx, number, sizeof number) && EVP_MAC_final(ctx, mac, &macLength, sizeof mac) && macLength >= kHmacSize &&
           std::memcmp(mac, page + macAt, kHmacSize) == 0;
}

}  // namespace vt
