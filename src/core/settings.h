#pragma once
// The installation's settings, read from "veltrane.ini" in the working folder at start-up.
// Missing keys take the installation's defaults.
#include <optional>
#include <string>
#include <vector>

#include "core/version.h"

namespace vt {

// The rounds of the password hash the setting HashIterations may ask for: fewer make stored hashes
// cheap to guess.
constexpr int kMinHashIterations = 100000;
constexpr int kMaxHashIterations = 5000000;
constexpr int kMaxKeptMonths = 1000;

// The database password of installations made before each got its own: files keyed with it still
// open where the settings name no other (see writeDefaultsIfMissing).
inline constexpr const char* kBuiltInDatabasePassword = "tovelmar57";

// A new installation's own database password: 32 random bytes as 64 hex digits.
std::string randomDatabasePassword();

struct InstallSettings {
    std::string databasePassword = kBuiltInDatabasePassword;
    int hashIterations = 600000;
    // The project's own address unless the installation names another.
    std::string contactAddress = kContactAddress;

    // Texts of the information and about windows.
    std::string authorName = "the Veltrane Assistant team";
    std::string boardGameTitle = "the Veltrane board game";
    std::string publisherName = "the game's publisher";
    std::string rulesSource = "the publisher's web shop";
    std::string recommendedProducts = "the core rule book and its campaign supplement";
    std::string iconCredit = "Ship hull icons drawn for Veltrane Assistant by its contributors.";
    std::string designerContact = kContactAddress;
    // The command that starts the system's information tool; empty when there is none.
    std::string systemInfoCommand;
    // The command that starts a calculator; empty: the first calculator found on the machine.
    std::string calculatorCommand;
    // How many copies of the game taken before months (and restores) are kept per game; 0 keeps none.
    int keptMonths = 12;

    static constexpr const char* kFileName = "veltrane.ini";

    // Each value of the file that was refused (key, file and what it must be), its default used.
    std::vector<std::string> refused;
    // A KeptMonths that was not understood keeps copies as the default does but drops none: the
    // user asked for some other count.
    bool keptMonthsRefused = false;
    // How many copies a prune keeps (0: none is dropped).
    int pruneCount() const { return keptMonthsRefused ? 0 : keptMonths; }

    // The whole-number settings: key, member and range. Every one is read by wholeSetting.
    struct Whole {
        const char* key;
        int InstallSettings::*member;
        int low, high;
    };
    static const std::vector<Whole>& wholeSettings();

    // Reads `path` (key = value lines, # comments); a missing file gives the defaults. A whole-number
    // setting that is not a whole number in its range, as the whole text, is refused (see refused).
    static InstallSettings load(const std::string& path);
    // Writes the file (owner-only) when it does not exist yet, so the installation can change the
    // values. A new installation gets its own random database password; a folder that already
    // holds a game database keeps the built-in one its files were made with.
    static void writeDefaultsIfMissing(const std::string& path);
};

// Tells each refused value (standard error, and a message where a dialog is set).
void tellRefusedSettings(const InstallSettings& s);

// `text` as a whole number from `low` to `high`: digits (a leading sign allowed) and nothing else.
std::optional<long long> wholeSetting(const std::string& text, long long low, long long high);

}  // namespace vt
