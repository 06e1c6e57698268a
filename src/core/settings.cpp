#include "core/settings.h"

#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "core/context.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/text.h"

namespace vt {

std::string randomDatabasePassword() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for the database password");
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::optional<long long> wholeSetting(const std::string& text, long long low, long long high) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-') ++first;
    long long n = 0;
    const auto [end, ec] = std::from_chars(first, last, n);
    // from_chars takes no leading spaces, no point, no exponent: the whole text or nothing.
    if (first == last || ec != std::errc() || end != last || n < low || n > high) return std::nullopt;
    return n;
}

const std::vector<InstallSettings::Whole>& InstallSettings::wholeSettings() {
    // Fewer hash rounds make stored hashes cheap to guess.
    static const std::vector<Whole> all = {
        {"HashIterations", &InstallSettings::hashIterations, kMinHashIterations, kMaxHashIterations},
        {"KeptMonths", &InstallSettings::keptMonths, 0, kMaxKeptMonths},
    };
    return all;
}

namespace {
const InstallSettings::Whole* findWhole(const std::string& key) {
    for (const auto& w : InstallSettings::wholeSettings())
        if (key == w.key) return &w;
    return nullptr;
}
}  // namespace

InstallSettings InstallSettings::load(const std::string& path) {
    InstallSettings s;
    std::ifstream in(path);
    if (!in) {
        const int e = errno;
        std::error_code ec;
        if (std::filesystem::exists(path, ec) || e == EACCES || e == EPERM || e == EIO)
            s.unreadable = "The settings file \"" + path + "\" cannot be read (" + systemErrorText(e) +
                           "), so the database password of the game is not known. Let this user read the file.";
        return s;
    }
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        if (key == "DatabasePassword" && !value.empty()) s.databasePassword = value;
        else if (const Whole* w = findWhole(key)) {
            const auto n = wholeSetting(value, w->low, w->high);
            if (n) {
                s.*(w->member) = static_cast<int>(*n);
                if (w->member == &InstallSettings::keptMonths) s.keptMonthsRefused = false;
                continue;
            }
            const InstallSettings defaults;
            std::string said = path + ": " + key + " = \"" + value + "\" is not a whole number from " + std::to_string(w->low) +
                               " to " + std::to_string(w->high) + "; the default " + std::to_string(defaults.*(w->member)) +
                               " is used";
            s.*(w->member) = defaults.*(w->member);
            if (w->member == &InstallSettings::keptMonths) {
                s.keptMonthsRefused = true;
                said += " and no kept month is deleted";
            }
            s.refused.push_back(said + ".");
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

void tellRefusedSettings(const InstallSettings& s) {
    if (s.refused.empty()) return;
    std::string text;
    for (const std::string& r : s.refused) {
        std::cerr << "veltrane: " << r << "\n";
        text += (text.empty() ? "" : "\n") + r;
    }
    if (ctx().dialogs) ctx().dialogs->message(text, "Settings");
}

void InstallSettings::writeDefaultsIfMissing(const std::string& path) {
    namespace fs = std::filesystem;
    if (fs::exists(path)) return;
    InstallSettings d;
    std::error_code ec;
    const fs::path folder = fs::absolute(path, ec).parent_path();
    if (!fs::exists(folder / "Veltrane.mdb", ec)) d.databasePassword = randomDatabasePassword();
    std::ostringstream out;
    out << "# Veltrane Assistant installation settings\n"
        << "# The password with which this installation's game databases are encrypted. A game database\n"
        << "# opens only with the password it was made with: change it only together with the files.\n"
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
    // Owner-only from the first byte: it holds the key of every game database of the folder.
    // Whole or not at all: a file cut short would name no key, and the games made next would be
    // keyed with the built-in one.
    const auto refuse = [&path](int e) {
        throw VtError::condition(e == ENOSPC || e == EDQUOT                 ? err::DiskFull
                                 : e == EACCES || e == EPERM || e == EROFS ? err::NoWriteAccess
                                                                           : err::SaveFailed,
                                 kProgramSource,
                                 "The settings file \"" + path + "\" could not be written (" + systemErrorText(e) + ").");
    };
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return;
        refuse(errno);
    }
    const std::string text = out.str();
    int failed = 0;
    for (std::size_t done = 0; done < text.size() && !failed;) {
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) failed = w < 0 ? errno : EIO;
        else done += static_cast<std::size_t>(w);
    }
    if (!failed && ::fsync(fd) != 0) failed = errno;
    ::close(fd);
    if (failed) {
        ::unlink(path.c_str());
        refuse(failed);
    }
}

}  // namespace vt
