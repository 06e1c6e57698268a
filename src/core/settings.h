#pragma once
// Reading and checking the installation's settings ("veltrane.ini" in the working folder, read at
// start-up; missing keys take the defaults). The settings themselves are in core/installsettings.h.
#include <optional>
#include <string>
#include <vector>

#include "core/installsettings.h"

namespace vt {

// The rounds of the password hash the setting HashIterations may ask for: fewer make stored hashes
// cheap to guess.
constexpr int kMinHashIterations = 100000;
constexpr int kMaxHashIterations = 5000000;
constexpr int kMaxKeptMonths = 1000;

// A new installation's own database password: 32 random bytes as 64 hex digits.
std::string randomDatabasePassword();

// Tells each refused value (standard error, and a message where a dialog is set).
void tellRefusedSettings(const InstallSettings& s);

// `text` as a whole number from `low` to `high`: digits (a leading sign allowed) and nothing else.
std::optional<long long> wholeSetting(const std::string& text, long long low, long long high);

}  // namespace vt
