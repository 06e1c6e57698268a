#include "races/collections.h"

#include <filesystem>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/loggedon.h"
#include "core/media.h"
#include "row/ids.h"

namespace fs = std::filesystem;

namespace vt {

int32_t nPictureIndex = 0;

namespace {

[[noreturn]] void notPresent(const std::string& what) {
    throw VtError(err::InvalidArgument, kProgramSource, "Invalid procedure call or argument: no item " + what);
}

}  // namespace

std::string problemsReport(const std::vector<std::string>& problems) {
    std::string text;
    for (const auto& p : problems) text += (text.empty() ? "" : "\n") + p;
    return text;
}

template <class T>
T& KeyedCollection<T>::Item(int32_t position) {
    if (position < 1 || position > Count()) notPresent("at position " + std::to_string(position));
    return *items_[static_cast<std::size_t>(position - 1)].second;
}

template <class T>
std::size_t KeyedCollection<T>::indexOf(const std::string& key) const {
    if (key.empty()) return items_.size();
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].first == key) return i;
    return items_.size();
}

template <class T>
T& KeyedCollection<T>::Item(const std::string& key) {
    std::size_t i = indexOf(key);
    if (i == items_.size()) notPresent("with the key " + key);
    return *items_[i].second;
}

template <class T>
void KeyedCollection<T>::Remove(int32_t position) {
    if (position < 1 || position > Count()) notPresent("at position " + std::to_string(position));
    items_.erase(items_.begin() + (position - 1));
}

template <class T>
void KeyedCollection<T>::Remove(const std::string& key) {
    std::size_t i = indexOf(key);
    if (i == items_.size()) notPresent("with the key " + key);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
}

template <class T>
bool KeyedCollection<T>::Exists(const std::string& key) const {
    return indexOf(key) != items_.size();
}

template <class T>
T& KeyedCollection<T>::append(std::unique_ptr<T> item, const std::string& key) {
    if (Exists(key))
        throw VtError(457, kProgramSource, "This key is already associated with an element of this collection");
    items_.emplace_back(key, std::move(item));
    return *items_.back().second;
}

template class KeyedCollection<Race>;
template class KeyedCollection<Sector>;

Races::Races(PictureSlots* flagPics, PictureSlots* hullPics) : flagPics_(flagPics), hullPics_(hullPics) {
    LoadRaceData();
}

Race& Races::Add(const std::string& RaceTitle, const std::string& RaceName, RaceId RaceID, const std::string& FlagPic,
                 const std::string& RacePic, const std::string& HullPic, SystemId SystemID, int32_t Red, int32_t Green,
                 int32_t Blue, int32_t FlagSlot, int32_t TechLevel, const std::string& sKey) {
    auto r = std::make_unique<Race>();
    r->RaceTitle = RaceTitle;
    r->RaceName = RaceName;
    r->RaceID = RaceID;
    r->FlagPic = FlagPic;
    r->RacePic = RacePic;
    r->HullPic = HullPic;
    r->SystemID = SystemID;
    r->Red = Red;
    r->Green = Green;
    r->Blue = Blue;
    r->FlagSlot = FlagSlot;
    r->TechLevel = TechLevel;
    return append(std::move(r), sKey);
}

namespace {

// A result column "NullColumns": the names among `names` whose column holds Null in the row, each
// followed by a comma.
std::string nullColumnsOf(std::initializer_list<const char*> names) {
    std::string out;
    for (const char* n : names)
        out += std::string(out.empty() ? "" : " || ") + "CASE WHEN \"" + n + "\" IS NULL THEN '" + n + ",' ELSE '' END";
    return "(" + out + ") AS NullColumns";
}

std::vector<std::string> splitNames(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0, comma; (comma = text.find(',', at)) != std::string::npos; at = comma + 1)
        out.push_back(text.substr(at, comma - at));
    return out;
}

struct MapRaceRow {
    RaceId RaceID;
    std::string RaceTitle, RaceName, FlagPic, RacePic, HullPic;
    SystemId SystemID;
    int32_t Red{}, Green{}, Blue{}, TechLevel{};
    std::string NullColumns;
    VT_COLUMNS(MapRaceRow, RaceID, RaceTitle, RaceName, FlagPic, RacePic, HullPic, SystemID, Red, Green, Blue,
               TechLevel, NullColumns)
};

struct SectorRow {
    AdminCommandId AdminCommandID;
    std::string ACDescription;
    int32_t Red{}, Green{}, Blue{};
    CommanderId CommanderID;
    SystemId SystemID;
    std::string NullColumns;
    VT_COLUMNS(SectorRow, AdminCommandID, ACDescription, Red, Green, Blue, CommanderID, SystemID, NullColumns)
};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Loads one picture into its slot, or says why it could not. No name: no picture to load.
void loadSlot(PictureSlots* slots, int32_t index, MediaKind kind, const std::string& stored, RaceId raceID,
              std::vector<std::string>& problems) {
    if (!slots) return;
    if (slots->highestIndex() < index) slots->create(index);
    if (stored.empty()) return;
    std::optional<fs::path> file = findMediaFile(kind, stored);
    if (!file) {
        problems.push_back("Race " + std::to_string(raceID.value()) + ": picture \"" + stored + "\" not found in the folder " +
                           mediaFolder(kind));
        return;
    }
    if (!slots->load(index, file->string()))
        problems.push_back("Race " + std::to_string(raceID.value()) + ": " + file->filename().string() +
                           " cannot be read as a picture");
}

}  // namespace

std::vector<MapRaceRead> readMapRaces(GameId gameID) {
    static const std::string sql =
        "SELECT RaceID, RaceTitle, RaceName, FlagPic, RacePic, HullPic, SystemID, Red, Green, Blue, TechLevel, " +
        nullColumnsOf({"RaceTitle", "RaceName", "SystemID", "Red", "Green", "Blue", "TechLevel"}) +
        " FROM Race WHERE GameID = ? ORDER BY RaceID";
    std::vector<MapRaceRead> out;
    for (const MapRaceRow& row : rows::query<MapRaceRow>(dbVeltrane(), sql, {gameID})) {
        MapRaceRead& m = out.emplace_back();
        m.race.RaceID = row.RaceID;
        m.race.RaceTitle = row.RaceTitle;
        m.race.RaceName = row.RaceName;
        m.race.FlagPic = row.FlagPic;
        m.race.RacePic = row.RacePic;
        m.race.HullPic = row.HullPic;
        m.race.SystemID = row.SystemID;
        m.race.Red = row.Red;
        m.race.Green = row.Green;
        m.race.Blue = row.Blue;
        m.race.TechLevel = row.TechLevel;
        m.nullColumns = splitNames(row.NullColumns);
    }
    return out;
}

std::vector<SectorRead> readSectors(RaceId raceID) {
    static const std::string sql =
        "SELECT AdminCommandID, ACDescription, Red, Green, Blue, CommanderID, SystemID, " +
        nullColumnsOf({"ACDescription", "Red", "Green", "Blue", "CommanderID", "SystemID"}) +
        " FROM AdminCommand WHERE RaceID = ? AND Sector <> 0";
    std::vector<SectorRead> out;
    for (const SectorRow& row : rows::query<SectorRow>(dbVeltrane(), sql, {Variant(raceID)})) {
        SectorRead& s = out.emplace_back();
        s.AdminCommandID = row.AdminCommandID;
        s.sector.SectorName = row.ACDescription;
        s.sector.Red = row.Red;
        s.sector.Green = row.Green;
        s.sector.Blue = row.Blue;
        s.sector.CommanderID = row.CommanderID;
        s.sector.SystemID = row.SystemID;
        s.nullColumns = splitNames(row.NullColumns);
    }
    return out;
}

void Races::LoadRaceData() {
    problems_.clear();
    trap("LoadRaceData", [&] {
        nPictureIndex = 0;
        for (const MapRaceRead& read : readMapRaces(currentGameId())) {
            const Race& r = read.race;
            const std::vector<std::string>& missing = read.nullColumns;
            loadSlot(flagPics_, nPictureIndex, MediaKind::Flag, r.FlagPic, r.RaceID, problems_);
            loadSlot(hullPics_, nPictureIndex, MediaKind::Hull, r.HullPic, r.RaceID, problems_);
            if (!missing.empty()) {
                problems_.push_back("Race " + std::to_string(r.RaceID.value()) + " has no value for " + joined(missing) +
                                    "; it is left off the map");
            } else {
                Add(r.RaceTitle, r.RaceName, r.RaceID, r.FlagPic, r.RacePic, r.HullPic, r.SystemID, r.Red, r.Green,
                    r.Blue, nPictureIndex, r.TechLevel, std::to_string(r.RaceID.value()));
            }
            ++nPictureIndex;
        }
    });
}

Sectors::Sectors() { LoadSectorData(); }

Sector& Sectors::Add(const std::string& SectorName, int32_t Red, int32_t Green, int32_t Blue, CommanderId CommanderID,
                     SystemId SystemID, const std::string& sKey) {
    auto s = std::make_unique<Sector>();
    s->SectorName = SectorName;
    s->Red = Red;
    s->Green = Green;
    s->Blue = Blue;
    s->CommanderID = CommanderID;
    s->SystemID = SystemID;
    return append(std::move(s), sKey);
}

void Sectors::LoadSectorData() {
    problems_.clear();
    const long race = loggedOnRace().value();
    if (race == 0) return;
    trap("LoadSectorData", [&] {
        for (const SectorRead& read : readSectors(RaceId(race))) {
            const int32_t id = read.AdminCommandID.value();
            const std::vector<std::string>& missing = read.nullColumns;
            const Sector& sector = read.sector;
            if (!missing.empty()) {
                problems_.push_back("Sector " + std::to_string(id) + " has no value for " + joined(missing) +
                                    "; it is left off the map");
                continue;
            }
            Add(sector.SectorName, sector.Red, sector.Green, sector.Blue, sector.CommanderID, sector.SystemID,
                std::to_string(id));
        }
    });
}

}  // namespace vt
