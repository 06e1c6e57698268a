#pragma once
// The ship of a tactical map group in memory: its identity and movement figures, the components
// of its design with their damage, its class's magazine loadout, the small craft and cargo it
// carries, and what its components give it (sensors, engines, weapon ranges).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "row/ids.h"
#include "tactical/keyed.h"

namespace vt::tactical {

struct Component {
    std::string ComponentName;
    TechSystemId TechSystemID;
    int32_t NumSys = 0, NumSysDamaged = 0;
    std::string Code;
    int32_t EMBonus = 0, AttDefBonus = 0;
    NoteId NoteID;  // what the system is: compare with NoteKind
    int32_t WeaponType = 0, CSDisplayLevel = 0, WpnMaxRange = 0;
    int32_t working() const { return NumSys - NumSysDamaged; }
};
struct Ordnance {
    int32_t NumItem = 0, OrderID = 0;
    std::string OrdnanceName;
    float Size = 0;
    int32_t Range = 0, TargetType = 0, LauncherType = 0;
};
struct ShipItem {
    TechSystemId TechSystemID;
    float BBPoints = 0;
    int32_t SIType = 0;
    float CargoPoints = 0;
    std::string SIName;
    int32_t SINumber = 0;
    std::string Code;
};

// A list line: its text and the number it carries.
using Line = std::pair<std::string, int32_t>;

class ShipComponents : public Keyed<Component> {
public:
    // Weapons (types 1 to 4) with working systems: "2x Laser - R12".
    std::vector<Line> DisplayWeapons() const;
    int32_t GetMaxWpnRange() const;
};
class ShipLoadout : public Keyed<Ordnance> {
public:
    int32_t GetBestRange(int32_t launcherType) const;
    std::vector<Line> DisplayOrdnance() const;
    // "6x Missile 2x Mine " (each entry followed by a blank).
    std::string DisplayOrdnanceCS() const;
};
class CargoSC : public Keyed<ShipItem> {
public:
    std::vector<Line> DisplayItems() const;
};

// One row of the battle map's group grid.
struct ShipGridRow {
    std::string cells[7];
    bool tall = false;
};

struct Ship {
    std::string ShipName, ShipClassName;
    int32_t MaxSpeed = 0;
    double RateOfTurn = 0;
    DatagroupId DatagroupID;
    std::string ControlSheet;
    CrewGradeId GradeID;
    int32_t LastFired = 0;
    bool Active = false, Destroyed = false;
    ShipId ShipID;
    RaceId RaceID;
    ShipClassId ShipClassID;
    std::string RaceName;
    FleetId FleetID;
    ShipLoadout CurrentLoadout;
    CargoSC CurrentCargoSC;
    ShipComponents Components;
    int32_t SensorCapability = 0;
    MapGroupId ParentGroupID;
    int32_t EngineStrength = 0;
    std::string EngineType;

    // The loaders; the components need the loadout first (missile ranges).
    void CreateLoadout();
    void LoadCargoSC();
    void LoadComponents();
    int32_t GetMaxShipRange() const;
    // The grid row; `wide` tells whether a name is wider than the grid's name columns.
    ShipGridRow DisplayFullShipDetails(const std::function<bool(const std::string&)>& wide) const;
    // Small craft and cargo, then the loadout; and the weapons.
    std::vector<Line> smallCraftAndLoadout() const;
};

}  // namespace vt::tactical
