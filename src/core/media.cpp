#include "core/media.h"

#include <cctype>
#include <cstdio>
#include <system_error>

#include "core/databases.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "row/Race.h"

namespace vt {

namespace fs = std::filesystem;

namespace {

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The entry of `folder` called `name` whatever its letter case; the exact name is preferred.
std::optional<fs::path> entryIgnoringCase(const fs::path& folder, const std::string& name, bool wantDirectory) {
    std::error_code ec;
    auto fits = [&](const fs::path& p) {
        return wantDirectory ? fs::is_directory(p, ec) : fs::is_regular_file(p, ec);
    };
    fs::path exact = folder / name;
    if (fits(exact)) return exact;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (sameNameIgnoringCase(it->path().filename().string(), name) && fits(it->path())) return it->path();
    }
    return std::nullopt;
}

}  // namespace

const char* mediaFolder(MediaKind kind) {
    switch (kind) {
        case MediaKind::RacePicture: return "Races";
        case MediaKind::Flag: return "Flags";
        case MediaKind::Hull: return "Ships";
        case MediaKind::Tune: return "Music";
    }
    return "";
}

std::string bareMediaName(const std::string& stored) {
    size_t cut = stored.find_last_of("/\\");
    std::string name = cut == std::string::npos ? stored : stored.substr(cut + 1);
    if (name == "." || name == "..") return {};
    return name;
}

std::optional<fs::path> findMediaFile(MediaKind kind, const std::string& stored, const fs::path& workingFolder) {
    std::string name = bareMediaName(stored);
    if (name.empty()) return std::nullopt;
    std::error_code ec;
    fs::path base = workingFolder.empty() ? fs::current_path(ec) : workingFolder;
    if (ec) return std::nullopt;
    auto folder = entryIgnoringCase(base, mediaFolder(kind), true);
    if (!folder) return std::nullopt;
    auto file = entryIgnoringCase(*folder, name, false);
    if (!file) return std::nullopt;
    // A link inside the folder may point anywhere: only a file that really lies in it is taken.
    fs::path realFolder = fs::canonical(*folder, ec);
    if (ec) return std::nullopt;
    fs::path realFile = fs::canonical(*file, ec);
    if (ec || realFile.parent_path() != realFolder) return std::nullopt;
    return file;
}

std::string racePictureName(int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Race%03d.bmp", n);
    return buf;
}

std::string flagFileName(int n) {
    // Numbers 1 to 9999 take four digits; 0 keeps the short name the flag roll has always
    // produced for it.
    if (n == 0) return "flag00.jpg";
    char buf[32];
    std::snprintf(buf, sizeof buf, "flag%04d.jpg", n);
    return buf;
}

std::optional<std::string> storeRaceMedia(RaceId raceID, MediaKind kind, const std::string& chosenPath) {
    return trap("storeRaceMedia", [&]() -> std::optional<std::string> {
        std::string name = bareMediaName(chosenPath);
        Database& db = dbVeltrane();
        row::Race race;
        race.RaceID = RaceId(raceID);
        switch (kind) {
            case MediaKind::RacePicture: race.RacePic = name; rows::update(db, race, &row::Race::RacePic); break;
            case MediaKind::Flag: race.FlagPic = name; rows::update(db, race, &row::Race::FlagPic); break;
            case MediaKind::Hull: race.HullPic = name; rows::update(db, race, &row::Race::HullPic); break;
            case MediaKind::Tune: race.ThemeTune = name; rows::update(db, race, &row::Race::ThemeTune); break;
        }
        if (db.changes() == 0) return std::nullopt;  // no such race
        return name;
    });
}

WorkingFolderGuard::WorkingFolderGuard() {
    std::error_code ec;
    folder_ = fs::current_path(ec);
}

WorkingFolderGuard::~WorkingFolderGuard() {
    if (folder_.empty()) return;
    std::error_code ec;
    if (fs::current_path(ec) != folder_) fs::current_path(folder_, ec);
}

}  // namespace vt
