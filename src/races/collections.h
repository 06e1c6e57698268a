#pragma once
// The galactic map's in-memory lists: the races of the current game and the sectors of the
// default race, each filled from the game database when it is made. Loading the races also puts
// each race's flag and hull image into a picture slot (its FlagSlot) of two picture arrays that
// the map window owns; the arrays are reached through PictureSlots, so no picture code lives here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "row/ids.h"

namespace vt {

struct Race {
    int32_t TechLevel = 0;
    int32_t Blue = 0;
    int32_t FlagSlot = 0;  // the picture slot of its flag and hull
    int32_t Green = 0;
    int32_t Red = 0;
    SystemId SystemID;
    std::string HullPic;
    std::string RacePic;
    std::string FlagPic;
    RaceId RaceID;
    std::string RaceName;
    std::string RaceTitle;
};

struct Sector {
    SystemId SystemID;
    CommanderId CommanderID;
    int32_t Blue = 0;
    int32_t Green = 0;
    int32_t Red = 0;
    std::string SectorName;
};

// The map's races of a game by RaceID (FlagSlot stays 0). A Null picture name reads as
// no picture (the empty text). `nullColumns` names the other columns that hold Null: such a row is
// not fit for the map.
struct MapRaceRead {
    Race race;
    std::vector<std::string> nullColumns;
};
std::vector<MapRaceRead> readMapRaces(GameId gameID);
// The sectors of a race (AdminCommand rows with Sector set); Null columns as for races.
struct SectorRead {
    AdminCommandId AdminCommandID;
    Sector sector;
    std::vector<std::string> nullColumns;
};
std::vector<SectorRead> readSectors(RaceId raceID);

// An ordered collection that owns its objects, each under a unique text key or under none.
// Positions count from 1. A position or key that is not present raises error 5.
template <class T>
class KeyedCollection {
public:
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    T& Item(int32_t position);
    T& Item(const std::string& key);
    T& Item(const char* key) { return Item(std::string(key)); }
    void Remove(int32_t position);
    void Remove(const std::string& key);
    void Remove(const char* key) { Remove(std::string(key)); }
    bool Exists(const std::string& key) const;

    // Enumeration in insertion order.
    class iterator {
    public:
        using It = typename std::vector<std::pair<std::string, std::unique_ptr<T>>>::iterator;
        explicit iterator(It it) : it_(it) {}
        T& operator*() const { return *it_->second; }
        T* operator->() const { return it_->second.get(); }
        iterator& operator++() { ++it_; return *this; }
        bool operator==(const iterator& o) const { return it_ == o.it_; }
    private:
        It it_;
    };
    iterator begin() { return iterator(items_.begin()); }
    iterator end() { return iterator(items_.end()); }

protected:
    T& append(std::unique_ptr<T> item, const std::string& key);

private:
    std::size_t indexOf(const std::string& key) const;
    std::vector<std::pair<std::string, std::unique_ptr<T>>> items_;  // key ("" = none), object
};

// What a load could not do, one line each, for the window to report under the load's title.
inline const char* kRaceLoadTitle = "Error in LoadRaceData";
inline const char* kSectorLoadTitle = "Error in LoadSectorData";
std::string problemsReport(const std::vector<std::string>& problems);

// A picture array of the map window, indexed from 0 (slot 0 exists from the start).
class PictureSlots {
public:
    virtual ~PictureSlots() = default;
    virtual int32_t highestIndex() const = 0;
    virtual void create(int32_t index) = 0;
    // Loads the picture file (a path relative to the working folder) into the slot; false when the
    // file is missing or is no picture, leaving the slot as it was.
    virtual bool load(int32_t index, const std::string& path) = 0;
};

// The slot counter shared by the race loader and the map drawing; neither relies on what the
// other leaves in it.
extern int32_t nPictureIndex;

class Races : public KeyedCollection<Race> {
public:
    // Loads at once. Without slot arrays (nullptr) no picture is loaded; FlagSlot is given all the same.
    explicit Races(PictureSlots* flagPics = nullptr, PictureSlots* hullPics = nullptr);

    Race& Add(const std::string& RaceTitle, const std::string& RaceName, RaceId RaceID, const std::string& FlagPic,
              const std::string& RacePic, const std::string& HullPic, SystemId SystemID, int32_t Red, int32_t Green,
              int32_t Blue, int32_t FlagSlot, int32_t TechLevel, const std::string& sKey);
    // The races of the current game in RaceID order, keyed by the decimal text of RaceID. A race
    // without a flag or hull image (an empty or Null name) leaves its slot as it is. A picture
    // that cannot be loaded or a row with an empty value goes into problems() (the window reports
    // them in one message) and loading goes on; such a row still uses up its slot.
    void LoadRaceData();

    // What the last load could not do.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    PictureSlots* flagPics_;
    PictureSlots* hullPics_;
    std::vector<std::string> problems_;
};

class Sectors : public KeyedCollection<Sector> {
public:
    // Loads at once.
    Sectors();

    // The default race's administrative commands marked as sectors, keyed by the decimal text of
    // AdminCommandID. No default race: empty.
    void LoadSectorData();
    Sector& Add(const std::string& SectorName, int32_t Red, int32_t Green, int32_t Blue, CommanderId CommanderID,
                SystemId SystemID, const std::string& sKey);

    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

}  // namespace vt
