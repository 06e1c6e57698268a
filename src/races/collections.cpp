#include "races/collections.h"

#include <filesystem>

#include "core/action.h"
#include "core/context.h"
#include "core/db/recordset.h"
#include "core/errors.h"
#include "core/state.h"
#include "core/media.h"

namespace fs = std::filesystem;

namespace vt {

int32_t nPictureIndex = 0;

namespace {

[[noreturn]] void notPresent(const std::string& what) {
    throw VtError(err::InvalidArgument, kProgramSource, "Invalid procedure call or argument: no item " + what);
}

void reportProblems(const std::vector<std::string>& problems, const char* title) {
    if (problems.empty()) return;
    std::string text;
    for (const auto& p : problems) text += (text.empty() ? "" : "\n") + p;
    dialogs().message(text, title);
}

}  // namespace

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

Race& Races::Add(const std::string& RaceTitle, const std::string& RaceName, int32_t RaceID, const std::string& FlagPic,
                 const std::string& RacePic, const std::string& HullPic, int32_t SystemID, int32_t Red, int32_t Green,
                 int32_t Blue, int32_t RelationID, int32_t FlagID, int32_t TechLevel, const std::string& sKey) {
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
    r->RelationID = RelationID;
    r->FlagID = FlagID;
    r->TechLevel = TechLevel;
    return append(std::move(r), sKey);
}

namespace {

int32_t readLong(const Recordset& rs, const char* column, std::vector<std::string>* nulls) {
    Variant v = rs[column];
    if (v.isNull()) {
        if (nulls) nulls->push_back(column);
        return 0;
    }
    return v.toLong();
}

std::string readText(const Recordset& rs, const char* column, std::vector<std::string>* nulls) {
    Variant v = rs[column];
    if (v.isNull()) {
        if (nulls) nulls->push_back(column);
        return {};
    }
    return v.toText();
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Loads one picture into its slot, or says why it could not. No name: no picture to load.
void loadSlot(PictureSlots* slots, int32_t index, MediaKind kind, const std::string& stored, int32_t raceID,
              std::vector<std::string>& problems) {
    if (!slots) return;
    if (slots->highestIndex() < index) slots->create(index);
    if (stored.empty()) return;
    std::optional<fs::path> file = findMediaFile(kind, stored);
    if (!file) {
        problems.push_back("Race " + std::to_string(raceID) + ": picture \"" + stored + "\" not found in the folder " +
                           mediaFolder(kind));
        return;
    }
    if (!slots->load(index, file->string()))
        problems.push_back("Race " + std::to_string(raceID) + ": " + file->filename().string() +
                           " cannot be read as a picture");
}

}  // namespace

Race readMapRace(const Recordset& rs, std::vector<std::string>* nullColumns) {
    Race r;
    r.RaceID = rs["RaceID"].toLong();
    r.RaceTitle = readText(rs, "RaceTitle", nullColumns);
    r.RaceName = readText(rs, "RaceName", nullColumns);
    r.FlagPic = rs["FlagPic"].toTextOr("");
    r.RacePic = rs["RacePic"].toTextOr("");
    r.HullPic = rs["HullPic"].toTextOr("");
    r.SystemID = readLong(rs, "SystemID", nullColumns);
    r.Red = readLong(rs, "Red", nullColumns);
    r.Green = readLong(rs, "Green", nullColumns);
    r.Blue = readLong(rs, "Blue", nullColumns);
    r.TechLevel = readLong(rs, "TechLevel", nullColumns);
    return r;
}

Sector readSector(const Recordset& rs, int32_t* key, std::vector<std::string>* nullColumns) {
    Sector s;
    if (key) *key = rs["AdminCommandID"].toLong();
    s.SectorName = readText(rs, "ACDescription", nullColumns);
    s.Red = readLong(rs, "Red", nullColumns);
    s.Green = readLong(rs, "Green", nullColumns);
    s.Blue = readLong(rs, "Blue", nullColumns);
    s.CommanderID = readLong(rs, "CommanderID", nullColumns);
    s.SystemID = readLong(rs, "SystemID", nullColumns);
    return s;
}

void Races::LoadRaceData() {
    problems_.clear();
    trap("LoadRaceData", [&] {
        auto rs = dbVeltrane().openRecordset("select * from Race where GameID = ? order by RaceID",
                                             {Variant(static_cast<long>(game().nGameID))}, RecordsetType::Snapshot);
        nPictureIndex = 0;
        for (; !rs.eof(); rs.moveNext()) {
            std::vector<std::string> missing;
            Race r = readMapRace(rs, &missing);
            loadSlot(flagPics_, nPictureIndex, MediaKind::Flag, r.FlagPic, r.RaceID, problems_);
            loadSlot(hullPics_, nPictureIndex, MediaKind::Hull, r.HullPic, r.RaceID, problems_);
            if (!missing.empty()) {
                problems_.push_back("Race " + std::to_string(r.RaceID) + " has no value for " + joined(missing) +
                                    "; it is left off the map");
            } else {
                Add(r.RaceTitle, r.RaceName, r.RaceID, r.FlagPic, r.RacePic, r.HullPic, r.SystemID, r.Red, r.Green,
                    r.Blue, 0, nPictureIndex, r.TechLevel, std::to_string(r.RaceID));
            }
            ++nPictureIndex;
        }
    });
    reportProblems(problems_, "Error in LoadRaceData");
}

Sectors::Sectors() { LoadSectorData(); }

Sector& Sectors::Add(const std::string& SectorName, int32_t Red, int32_t Green, int32_t Blue, int32_t CommanderID,
                     int32_t SystemID, const std::string& sKey) {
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
    const long race = logon().nDefaultRaceID;
    if (race == 0) return;
    trap("LoadSectorData", [&] {
        auto rs = dbVeltrane().openRecordset("select * from AdminCommand where RaceID = ? and Sector <> 0",
                                             {Variant(race)}, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            int32_t id = 0;
            std::vector<std::string> missing;
            Sector sector = readSector(rs, &id, &missing);
            if (!missing.empty()) {
                problems_.push_back("Sector " + std::to_string(id) + " has no value for " + joined(missing) +
                                    "; it is left off the map");
                continue;
            }
            Add(sector.SectorName, sector.Red, sector.Green, sector.Blue, sector.CommanderID, sector.SystemID,
                std::to_string(id));
        }
    });
    reportProblems(problems_, "Error in LoadSectorData");
}

}  // namespace vt
