#pragma once
// The installation's settings as read from "veltrane.ini" (core/settings.h reads and checks them).
#include <string>
#include <vector>

#include "core/builtinkey.h"
#include "core/version.h"

namespace vt {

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
    // Why the file is there but could not be read (its rights, the disk), else empty: its database
    // password is not known, so no game can be opened.
    std::string unreadable;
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
    // holds a game database keeps the built-in one its files were made with. Raises a condition
    // naming the cause when the file cannot be written whole (none is left then).
    static void writeDefaultsIfMissing(const std::string& path);
};

}  // namespace vt
