#pragma once
// The installation's settings, read from "veltrane.ini" in the working folder at start-up.
// Missing keys take the installation's defaults.
#include <string>

namespace vt {

struct InstallSettings {
    std::string databasePassword = "tovelmar57";
    int hashIterations = 600000;
    std::string contactAddress = "veltrane-support@example.org";

    static constexpr const char* kFileName = "veltrane.ini";

    // Reads `path` (key = value lines, # comments); a missing file gives the defaults.
    static InstallSettings load(const std::string& path);
    // Writes the file when it does not exist yet, so the installation can change the values.
    static void writeDefaultsIfMissing(const std::string& path);
};

}  // namespace vt
