#pragma once
// The system items of one system in memory: the contents of the races' item groups (sensor and
// comm buoys, minefields, IDEW and DSB-L items, any other expendable) and the buoys of the races'
// sensor nets, laid out on rings around the system centre.
#include <cstdint>
#include <string>

#include "tactical/contacts.h"
#include "tactical/keyed.h"
#include "tactical/painter.h"

namespace vt::tactical {

// Expendables the map knows by number.
namespace expend {
inline constexpr ExpendId SensorBuoy{7}, SensorBuoy2{24}, Minefield{8}, CommBuoy{29};
bool isIDEW(ExpendId expendID);  // 5, 9, 10, 11, 13, 14, 15
}  // namespace expend

struct SystemItem {
    std::string SIName;
    int32_t SINumber = 0;
    int32_t SIType = 0;
    std::string Code;
    TechSystemId TechSystemID;
    ExpendId ExpendID;
    int32_t Xcor = 0, Ycor = 0;
    RaceId RaceID;
    int32_t SensorType = 0;
};

// Contact quality 0 to 4 of a sensor of the level at (sx, sy) on the point (px, py): whole
// light-seconds between them, doubled at level 2; levels of 1 or less see nothing.
int32_t contactQuality(int32_t sensorType, int32_t sx, int32_t sy, int32_t px, int32_t py);

class SystemItems : public Keyed<SystemItem> {
public:
    SystemId SystemID;

    SystemItem& Add(const SystemItem& item, const std::string& key) { return add(item, key); }
    // The buoys of every race's sensor net in the system, and with `individual` the DSB buoys
    // placed in item groups there.
    void LoadSensorBuoys(SystemId systemID, bool individual);
    // Replaces the contents with the system's net buoys and every item of its item groups.
    void LoadItems(SystemId systemID);
    // Best quality the sensor items of races other than `contactRace` give on the point.
    int32_t GiveSensorStatus(int32_t X, int32_t Y, RaceId contactRace) const;
    // A contact on the group for every sensor item of another race that sees it, into the item
    // race's list (an item of a race with no list reports nothing).
    void GiveAllSysSensorStatus(int32_t X, int32_t Y, RaceId groupRace, MapGroupId groupID,
                                const ContactLists& lists) const;
    void DisplayIcons(MapPainter& p, const MapView& v) const;
};

}  // namespace vt::tactical
