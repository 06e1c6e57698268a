#include "core/currentgame.h"
#include "core/passwords.h"
#include "core/settings.h"

#include <cstring>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "core/access.h"
#include "core/action.h"
#include "core/context.h"
#include "core/db/recordset.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/session.h"
#include "core/windows.h"

namespace vt {

namespace {
constexpr const char* kPrefix = "$pbkdf2-sha256$";
constexpr const char* kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        auto p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}
}  // namespace

std::string base64NoPad(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += kB64[v & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        std::uint32_t v = bytes[i] << 16;
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
    } else if (rest == 2) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> fromBase64NoPad(const std::string& text) {
    if (text.size() % 4 == 1) return std::nullopt;
    std::vector<std::uint8_t> out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const char* p = c ? std::strchr(kB64, c) : nullptr;
        if (!p) return std::nullopt;
        acc = (acc << 6) | static_cast<std::uint32_t>(p - kB64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    // Bits left over must be zero in a canonical encoding.
    if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

std::vector<std::uint8_t> pbkdf2Sha256(const std::string& password, const std::vector<std::uint8_t>& salt,
                                       int iterations, std::size_t keyLength) {
    std::vector<std::uint8_t> key(keyLength);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(keyLength),
                          key.data()) != 1)
        throw VtError(err::Internal, kProgramSource, "The password hash could not be computed.");
    return key;
}

std::string HashPassword(const std::string& clear, int iterations) {
    if (clear.empty()) return {};
    if (iterations < kMinStoredHashIterations || iterations > kMaxHashIterations)
        throw VtError(err::InvalidArgument, kProgramSource,
                      "A password hash of " + std::to_string(iterations) + " rounds is outside the accepted range.");
    std::vector<std::uint8_t> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw VtError(err::Internal, kProgramSource, "The system's random source gave no salt for the password.");
    auto key = pbkdf2Sha256(clear, salt, iterations, kKeyBytes);
    return std::string(kPrefix) + "i=" + std::to_string(iterations) + "$" + base64NoPad(salt) + "$" +
           base64NoPad(key);
}

std::string HashPassword(const std::string& clear) { return HashPassword(clear, ctx().settings.hashIterations); }

bool IsPasswordHash(const std::string& stored) { return stored.rfind(kPrefix, 0) == 0; }

std::optional<PasswordHash> parsePasswordHash(const std::string& stored) {
    if (!IsPasswordHash(stored)) return std::nullopt;
    // "", "pbkdf2-sha256", "i=N", salt, key
    auto parts = split(stored, '$');
    if (parts.size() != 5 || !parts[0].empty() || parts[2].rfind("i=", 0) != 0) return std::nullopt;
    std::string n = parts[2].substr(2);
    if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    PasswordHash h;
    h.iterations = std::stoi(n);
    // Only what this program writes: a planted count would freeze the check, and a short key
    // would match many wrong entries.
    if (h.iterations < kMinStoredHashIterations || h.iterations > kMaxHashIterations) return std::nullopt;
    auto salt = fromBase64NoPad(parts[3]);
    auto key = fromBase64NoPad(parts[4]);
    if (!salt || !key || salt->size() != kSaltBytes || key->size() != kKeyBytes) return std::nullopt;
    h.salt = std::move(*salt);
    h.key = std::move(*key);
    return h;
}

bool VerifyPassword(const std::string& entered, const std::optional<std::string>& stored) {
    if (!stored) return false;
    if (!IsPasswordHash(*stored)) return entered == *stored;  // empty or old clear text
    auto h = parsePasswordHash(*stored);
    if (!h) return false;  // a damaged hash matches nothing
    auto key = pbkdf2Sha256(entered, h->salt, h->iterations, h->key.size());
    return CRYPTO_memcmp(key.data(), h->key.data(), key.size()) == 0;
}

namespace {
struct StoredPassword {
    std::string Password;
    VT_COLUMNS(StoredPassword, Password)
};
}  // namespace

std::optional<std::string> GetRacePassword(RaceId raceID) {
    return trap("GetRacePassword", [&]() -> std::optional<std::string> {
        auto race = rows::queryFirst<StoredPassword>(dbVeltrane(), "select Password from Race where RaceID = ?",
                                                     {Variant(raceID)});
        if (!race) {
            dialogs().message("Password retrieval failure");
            return std::nullopt;
        }
        // A race that was never given a password has none.
        return race->Password;
    });
}

bool CheckRacePassword(RaceId raceID) {
    auto& l = logon();
    if (raceID == l.nDefaultRaceID || l.bSM) return true;
    l.RacePassword = GetRacePassword(raceID);
    l.bSMPrompt = false;
    return askPassword();
}

void rehashClearPassword(const std::string& clear, bool smPrompt) {
    Database& db = dbVeltrane();
    Transaction t(db);
    const char* table = smPrompt ? "Game" : "Race";
    const char* column = smPrompt ? "SMPassword" : "Password";
    const char* key = smPrompt ? "GameID" : "RaceID";
    // Stored text compares exactly, case included, whatever the column's collation.
    auto rs = db.openRecordset(std::string("select ") + key + " from " + table + " where " + column +
                                   " = ? COLLATE BINARY",
                               {Variant(clear)}, RecordsetType::Snapshot);
    std::vector<long> ids;
    for (; !rs.eof(); rs.moveNext()) ids.push_back(rs[key].toLong());
    std::optional<std::string> currentGameHash;
    for (long id : ids) {
        std::string h = HashPassword(clear);
        db.execute(std::string("update ") + table + " set " + column + " = ? where " + key + " = ?",
                   {Variant(h), Variant(id)});
        if (smPrompt && id == currentGameId().value()) currentGameHash = h;
    }
    t.commit();
    // MasterPassword mirrors the game in hand's stored value.
    if (smPrompt && logon().MasterPassword == clear)
        logon().MasterPassword = currentGameHash ? *currentGameHash : HashPassword(clear);
}

bool acceptPasswordEntry(const std::string& entered) {
    auto& l = logon();
    if (!VerifyPassword(entered, l.RacePassword)) return false;
    if (l.RacePassword && !l.RacePassword->empty() && !IsPasswordHash(*l.RacePassword))
        rehashClearPassword(entered, l.bSMPrompt);
    l.bCorrectPassword = true;
    return true;
}

bool askPassword() {
    auto& l = logon();
    l.bCorrectPassword = false;
    std::string caption = l.bSMPrompt ? "Please Enter SM Password" : "Please Enter Race Password";
    try {
        dialogs().passwordWindow(caption, [](const std::string& e) { return acceptPasswordEntry(e); });
    } catch (...) {
        l.bSMPrompt = false;
        throw;
    }
    l.bSMPrompt = false;
    return l.bCorrectPassword;
}

bool askSpaceMasterPassword() {
    auto& l = logon();
    l.bSMPrompt = true;
    l.RacePassword = l.MasterPassword;
    return askPassword();
}

void SpacemasterOn() {
    trap("mnuSM", [&] {
        if (askSpaceMasterPassword()) {
            logon().bSM = true;
        } else {
            dialogs().message(kSMLogOnFailed);
            SpacemasterOff();
        }
        SetMDICaption();
    });
}

void SpacemasterOff() {
    auto& l = logon();
    const bool was = l.bSM;
    l.bSM = false;
    // A race the Space Master logged on to without its password is not the player's to keep.
    const bool loggedOff = l.bDefaultRaceUnderSM && bool(l.nDefaultRaceID);
    if (loggedOff) {
        l.nDefaultRaceID = {};
        l.sDefaultRaceTitle.clear();
    }
    l.bDefaultRaceUnderSM = false;
    SetMDICaption();
    if (was) endSpaceMasterAccess();
    if (loggedOff) endLoggedOnAccess();
}

}  // namespace vt
