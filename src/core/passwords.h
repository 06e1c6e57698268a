#pragma once
// Stored passwords and the password protocol. Every password the program stores is a salted
// PBKDF2-HMAC-SHA256 hash in PHC text: $pbkdf2-sha256$i=N$salt$key (Base64 without padding).
// An empty stored value means "no password". A stored value of any other form is clear text from
// an old database: it is accepted once and then replaced by its hash.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "row/ids.h"

namespace vt {

// The parameters this program writes. Stored hashes with others match nothing. Hashes written by
// earlier settings (down to kMinStoredHashIterations rounds) still verify.
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kKeyBytes = 32;
constexpr int kMinStoredHashIterations = 1000;

// The stored form of `clear`, with a fresh salt and ctx().settings.hashIterations rounds; empty for
// an empty password.
std::string HashPassword(const std::string& clear);
std::string HashPassword(const std::string& clear, int iterations);
// True when `entered` is the password that `stored` holds. A Null stored value matches nothing.
bool VerifyPassword(const std::string& entered, const std::optional<std::string>& stored);
bool IsPasswordHash(const std::string& stored);

// The parts of a stored hash; nullopt when the text is not a well-formed hash.
struct PasswordHash {
    int iterations = 0;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> key;
};
std::optional<PasswordHash> parsePasswordHash(const std::string& stored);
std::vector<std::uint8_t> pbkdf2Sha256(const std::string& password, const std::vector<std::uint8_t>& salt,
                                       int iterations, std::size_t keyLength);
std::string base64NoPad(const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> fromBase64NoPad(const std::string& text);

// The stored Password of a race. A missing row shows "Password retrieval failure" and gives
// nullopt, which no entry matches; a Null column gives the empty text (no password).
std::optional<std::string> GetRacePassword(RaceId raceID);
// True without asking for the default race or in Space Master mode; otherwise asks.
bool CheckRacePassword(RaceId raceID);

// The password window's check of one entry against logon().RacePassword. On a match it sets
// bCorrectPassword and, when the stored value was clear text, re-hashes every row holding it.
bool acceptPasswordEntry(const std::string& entered);
// Replaces the clear text `clear` by its hash in every Game.SMPassword (Space Master prompt) or
// every Race.Password (race prompt) that holds exactly it, each row with its own salt.
void rehashClearPassword(const std::string& clear, bool smPrompt);
// Shows the password window for the prompt the log-on state describes (bSMPrompt, RacePassword)
// and returns bCorrectPassword; bSMPrompt is False afterwards whatever the outcome.
bool askPassword();
// Sets the hand-over for a Space Master prompt and asks; Space Master mode is not changed.
bool askSpaceMasterPassword();

inline const char* kSMLogOnFailed =
    "No valid Space Master password entered. Use Default Race (Ctrl-R) to log on as a race-level user";

// The Space Master commands: on asks the password and switches the mode on or, on failure,
// tells the user and switches it off; off switches it off. Both refresh the main caption.
void SpacemasterOn();
void SpacemasterOff();

}  // namespace vt
