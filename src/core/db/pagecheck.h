#pragma once
// The check every page of a keyed file carries. The format: a 16-byte salt heads page 1; each
// page ends in a 16-byte IV and a 20-byte HMAC-SHA1 (reserve rounded to 48) over the page from
// after the salt to the IV's end, then the page number; the keys come from PBKDF2-HMAC-SHA1
// (64000 rounds for the encryption key, 2 more with the salt masked for the HMAC key).
//
// The slow derivation is done once per password and salt in a process: every copy of one game
// file shares its salt, so the kept months of a game are opened with the derived key (no second
// derivation) and the pages of a file are checked as they are copied.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vt {

class PageKeys {
public:
    static constexpr std::size_t kSaltSize = 16;
    using Salt = std::array<unsigned char, kSaltSize>;

    // The keys of files with `salt` under the password `key`, derived on first use and kept.
    // Nothing when the derivation fails.
    static std::shared_ptr<const PageKeys> forSalt(const std::string& key, const Salt& salt);
    // The same for the salt at the head of the file `path`; nothing when it cannot be read.
    static std::shared_ptr<const PageKeys> forFile(const std::string& path, const std::string& key);
    // The keys a raw key ("x'<key><salt>'", as rawKey() gives) names; nothing for any other text.
    static std::shared_ptr<const PageKeys> fromRaw(const std::string& raw);
    // Starts the derivation for the file `path` on a thread of its own, so that it runs beside the
    // one SQLCipher makes when the file is opened; forSalt waits for it. Call it before the file
    // is opened in this process (reading it later would drop the connection's locks).
    static void prepare(const std::string& path, const std::string& key);
    // The first 16 bytes of `path`, if it has them.
    static std::optional<Salt> saltOf(const std::string& path);

    // Whether the page `pgno` (from 1), `pageSize` bytes at `page`, carries its check.
    bool pageFits(const unsigned char* page, int pageSize, unsigned pgno) const;
    // The same for many pages in a row, with one prepared HMAC (a thread's own).
    class Checker {
    public:
        explicit Checker(const PageKeys& keys);
        ~Checker();
        Checker(const Checker&) = delete;
        Checker& operator=(const Checker&) = delete;
        bool fits(const unsigned char* page, int pageSize, unsigned pgno);

    private:
        const PageKeys& keys_;
        void* ctx_ = nullptr;  // EVP_MAC_CTX, keyed once
    };
    // The count of pages the file's header records, read from its first page (`pageSize` bytes at
    // `page1`, whose check must fit); nothing when it cannot be read.
    std::optional<std::uint32_t> recordedPages(const unsigned char* page1, int pageSize) const;
    // Changes the plain first page of a file of these keys in place (`pageSize` bytes at `page1`,
    // whose check must fit): `edit` is given the page decrypted (its bytes from 16 on where the
    // format puts them; 0-15 are the salt), which is then encrypted again under a fresh IV and
    // given its check. False when it cannot be done; the page is then as it was.
    bool editFirstPage(unsigned char* page1, int pageSize, const std::function<void(unsigned char* plain)>& edit) const;
    // The key as SQLCipher takes it without a derivation: "x'<key><salt>'".
    const std::string& rawKey() const { return raw_; }
    const Salt& salt() const { return salt_; }

private:
    PageKeys() = default;
    static std::shared_ptr<const PageKeys> derive(const std::string& key, const Salt& salt);
    // The HMAC key and raw key from encKey_ and salt_.
    bool finish();
    Salt salt_{};
    unsigned char hmacKey_[32] = {};
    unsigned char encKey_[32] = {};
    std::string raw_;
};

}  // namespace vt
