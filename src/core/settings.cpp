#include "core/settings.h"

#include <filesystem>
#include <fstream>

#include "core/text.h"

namespace vt {

InstallSettings InstallSettings::load(const std::string& path) {
    InstallSettings s;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        if (key == "DatabasePassword" && !value.empty()) s.databasePassword = value;
        else if (key == "HashIterations") {
            try {
                int n = std::stoi(value);
                // Fewer rounds make stored hashes cheap to guess; the default stays then.
                if (n >= kMinHashIterations && n <= kMaxHashIterations) s.hashIterations = n;
            } catch (...) {
            }
        } else if (key == "KeptMonths") {
            try {
                int n = std::stoi(value);
                if (n >= 0 && n <= kMaxKeptMonths) s.keptMonths = n;
            } catch (...) {
            }
        } else if (key == "ContactAddress" && !value.empty()) s.contactAddress = value;
        else if (key == "AuthorName" && !value.empty()) s.authorName = value;
        else if (key == "BoardGameTitle" && !value.empty()) s.boardGameTitle = value;
        else if (key == "PublisherName" && !value.empty()) s.publisherName = value;
        else if (key == "RulesSource" && !value.empty()) s.rulesSource = value;
        else if (key == "RecommendedProducts" && !value.empty()) s.recommendedProducts = value;
        else if (key == "IconCredit" && !value.empty()) s.iconCredit = value;
        else if (key == "DesignerContact" && !value.empty()) s.designerContact = value;
        else if (key == "SystemInfoCommand") s.systemInfoCommand = value;
        else if (key == "CalculatorCommand") s.calculatorCommand = value;
    }
    return s;
}

void InstallSettings::writeDefaultsIfMissing(const std::string& path) {
    if (std::filesystem::exists(path)) return;
    InstallSettings d;
    std::ofstream out(path);
    out << "# Veltrane Assistant installation settings\n"
        << "# The password with which this installation's game databases are encrypted.\n"
        << "DatabasePassword = " << d.databasePassword << "\n"
        << "# Rounds of the password hash for Space Master and race passwords.\n"
        << "HashIterations = " << d.hashIterations << "\n"
        << "# How many copies of each game taken before its months are kept (0: none).\n"
        << "KeptMonths = " << d.keptMonths << "\n"
        << "# Where users report errors.\n"
        << "ContactAddress = " << d.contactAddress << "\n"
        << "# Texts of the information and about windows.\n"
        << "AuthorName = " << d.authorName << "\n"
        << "BoardGameTitle = " << d.boardGameTitle << "\n"
        << "PublisherName = " << d.publisherName << "\n"
        << "RulesSource = " << d.rulesSource << "\n"
        << "RecommendedProducts = " << d.recommendedProducts << "\n"
        << "IconCredit = " << d.iconCredit << "\n"
        << "DesignerContact = " << d.designerContact << "\n"
        << "# The command that starts the system's information tool (empty: none).\n"
        << "SystemInfoCommand = " << d.systemInfoCommand << "\n"
        << "CalculatorCommand = " << d.calculatorCommand << "\n";
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
}

}  // namespace vt
