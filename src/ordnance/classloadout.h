#pragma once
// The quick loadout calculator: up to 16 ordnance types of the missile variant list with their
// rounds, each row's cost and space and the totals; stored as a class's standard magazine
// (ClassOrdnance) or XO rack (ClassXO) loadout when it fits the class.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/command.h"
#include "ordnance/missilelist.h"
#include "row/ids.h"

namespace vt::ordnance {

inline const char* kAlreadySelected = "This ordnance type has already been selected";
inline const char* kNoMoreRows = "Unable to display any more ordnance types";

// A class's capacity: its magazines (missile and fighter fund together) times 200 magazine space,
// a half to the even neighbour; or its design's XO racks (0 without a design).
int32_t classMagazineCapacity(ShipClassId classID);
int32_t classXOCapacity(ShipClassId classID);

class LoadoutCalc {
public:
    static constexpr int kRows = 16;
    // For a class of a race (capacity from the class), or as a calculator (class 0: every
    // ordnance type, capacity 0).
    LoadoutCalc(ShipClassId classID, RaceId raceID, bool xo);

    bool xo() const { return xo_; }
    ShipClassId classID() const { return classID_; }
    int32_t capacity() const { return capacity_; }
    const std::vector<MissileVariant>& variants() const { return variants_; }

    // The list entry's cost and space as the boxes under the list show them.
    std::string entryCost(int variant) const;
    std::string entrySpace(int variant) const;

    // Puts the variant into the first free row with 1 round: the row, or -1 after the message
    // (kAlreadySelected, kNoMoreRows) the caller shows.
    int addType(int variant, std::string& refusal);
    // A typed number of rounds (the leading number, a half to the even neighbour; no number is 0).
    void setNumber(int row, const std::string& typed);
    void removeRow(int row);

    bool rowFree(int row) const { return rows_[row] < 0; }
    int rowVariant(int row) const { return rows_[row]; }
    std::string rowName(int row) const;
    std::string rowCost(int row) const;   // "0.00"
    std::string rowSpace(int row) const;
    double totalCost() const;
    double totalSpace() const;
    // The space of the rows a save stores (those of more than 0 rounds).
    double storedSpace() const;
    std::string totalCostText() const;
    std::string totalSpaceText() const;

private:
    double spaceOf(bool storedOnly) const;

    ShipClassId classID_;
    int32_t raceID_ = 0, capacity_ = 0;
    bool xo_ = false;
    std::vector<MissileVariant> variants_;
    std::array<int, kRows> rows_{};
};

// Save Class Loadout, a command of the class's race. Refused with its message (nothing written)
// when the rows it would store exceed the class's capacity, read from the class as it is stored,
// and without a class; otherwise the class's rows of that kind are replaced by one row per type
// of more than 0 rounds whose weapon exists. `classID` is the class the calculator was opened on.
struct SaveClassLoadout {
    static constexpr const char* command = "ordnance.saveClassLoadout";
    RaceAccess access;
    ShipClassId classID;
    LoadoutCalc calc;
    NamedRows rows() const { return NamedRows().subject(classID); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

}  // namespace vt::ordnance
