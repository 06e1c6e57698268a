#include "tactical/items.h"

#include <cmath>

#include "core/db/rows.h"
#include "core/errors.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "row/Expendables.h"
#include "row/GroupItems.h"
#include "row/ItemGroup.h"
#include "row/RaceSysSurvey.h"
#include "row/SensorNetType.h"
#include "row/TechSystem.h"
#include "tactical/geometry.h"

namespace vt::tactical {

namespace {

using vt::shorthand::db;

constexpr int32_t kNetRingUnits = 720000;

// A sensor buoy of the kind: a DSB-Xr (short range) or a DSB-Xr2 (full range).
SystemItem buoy(bool xr, int32_t x, int32_t y, RaceId race) {
    SystemItem i;
    i.SIName = i.Code = xr ? "DSB-Xr" : "DSB-Xr2";
    i.SINumber = 1;
    i.SIType = 4;
    i.TechSystemID = TechSystemId(xr ? 62 : 142);
    i.ExpendID = xr ? expend::SensorBuoy : expend::SensorBuoy2;
    i.Xcor = x, i.Ycor = y;
    i.RaceID = race;
    i.SensorType = xr ? 2 : 3;
    return i;
}

}  // namespace

bool expend::isIDEW(ExpendId id) {
    const int32_t e = id.value();
    return e == 5 || e == 9 || e == 10 || e == 11 || e == 13 || e == 14 || e == 15;
}

int32_t contactQuality(int32_t sensorType, int32_t sx, int32_t sy, int32_t px, int32_t py) {
    if (sensorType <= 1) return 0;
    int64_t k = static_cast<int64_t>(std::floor(GetDistanceFromLong(sx, sy, px, py)));
    if (sensorType == 2) k *= 2;
    if (k <= 10) return 4;
    if (k <= 15) return 3;
    if (k <= 720) return 2;
    if (k <= 4320) return 1;
    return 0;
}

void SystemItems::LoadSensorBuoys(SystemId systemID, bool individual) {
    trap("LoadSensorBuoys", [&] {
        SystemID = systemID;
        int n = 1;
        auto nets = rules<row::SensorNetType>();
        for (const row::RaceSysSurvey& s :
             rows::select<row::RaceSysSurvey>(db(), "WHERE SystemID = ? AND SensorNet > 0", {systemID})) {
            const row::SensorNetType* net = nets->find(SensorNetId(s.SensorNet));
            if (!net) continue;
            const bool xr = net->Type == 7;
            const double dists[] = {net->Ring1Dist, net->Ring2Dist, net->Ring3Dist};
            const int32_t counts[] = {net->Ring1Num, net->Ring2Num, net->Ring3Num};
            for (int r = 0; r < 3; ++r) {
                if (dists[r] <= 0 || counts[r] <= 0) continue;
                const int32_t radius = roundEven(kNetRingUnits * dists[r]);
                const int32_t step = roundEven(360.0 / counts[r]);
                for (int32_t m = 1; m <= counts[r]; ++m) {
                    // A step rounded up carries the last buoys past north: they go round again.
                    int32_t course = step * m;
                    if (course > 360) course %= 360;
                    int32_t dx = 0, dy = 0;
                    GetOffsetFromCourse(radius, course, dx, dy);
                    Add(buoy(xr, dx, dy, s.RaceID), "S" + std::to_string(n++));
                }
            }
        }
        if (!individual) return;
        for (const auto& [g, c] : rows::join<row::ItemGroup, row::GroupItems>(
                 db(),
                 "ItemGroup JOIN GroupItems ON GroupItems.ItemGroupID = ItemGroup.ItemGroupID WHERE ItemGroup.SystemID = ? "
                 "AND GroupItems.ExpendID IN (7, 24)",
                 {systemID}))
            Add(buoy(c.ExpendID == expend::SensorBuoy, roundEven(g.Xcor), roundEven(g.Ycor), g.RaceID),
                "S" + std::to_string(n++));
    });
}

void SystemItems::LoadItems(SystemId systemID) {
    trap("LoadItems", [&] {
        clear();
        LoadSensorBuoys(systemID, false);
        auto expendables = rules<row::Expendables>();
        auto tech = rules<row::TechSystem>();
        for (const auto& [g, c] : rows::join<row::ItemGroup, row::GroupItems>(
                 db(), "ItemGroup JOIN GroupItems ON GroupItems.ItemGroupID = ItemGroup.ItemGroupID WHERE ItemGroup.SystemID = ?",
                 {systemID})) {
            const row::Expendables* e = expendables->find(c.ExpendID);
            const row::TechSystem* t = e ? tech->find(e->TechSystemID) : nullptr;
            if (!t) continue;
            SystemItem i;
            i.SIName = t->ShortName;
            i.SINumber = c.Amount;
            i.SIType = e->Type;
            i.Code = t->Code;
            i.TechSystemID = t->TechSystemID;
            i.ExpendID = e->ExpendID;
            i.Xcor = roundEven(g.Xcor), i.Ycor = roundEven(g.Ycor);
            i.RaceID = g.RaceID;
            i.SensorType = e->SensorType;
            Add(i, "E" + std::to_string(i.ExpendID.value()) + "G" + std::to_string(g.ItemGroupID.value()));
        }
    });
}

int32_t SystemItems::GiveSensorStatus(int32_t X, int32_t Y, RaceId contactRace) const {
    int32_t best = 0;
    if (!contactRace.real()) return 0;
    for (const SystemItem& i : *this) {
        if (i.SensorType <= 1 || i.RaceID == contactRace) continue;
        best = std::max(best, contactQuality(i.SensorType, i.Xcor, i.Ycor, X, Y));
        if (best == 4) return 4;
    }
    return best;
}

void SystemItems::GiveAllSysSensorStatus(int32_t X, int32_t Y, RaceId groupRace, MapGroupId groupID,
                                         const ContactLists& lists) const {
    for (const SystemItem& i : *this) {
        if (i.SensorType <= 1 || i.RaceID == groupRace) continue;
        const int32_t q = contactQuality(i.SensorType, i.Xcor, i.Ycor, X, Y);
        if (q <= 0) continue;
        if (RaceContacts* list = lists ? lists(i.RaceID) : nullptr)
            list->Add({SystemID, kItemDetector, {}, {}, {}, groupID, groupRace, q, double(i.Xcor), double(i.Ycor)});
    }
}

void SystemItems::DisplayIcons(MapPainter& p, const MapView& v) const {
    const auto scaled = [&](double units) { return roundEven(units / v.zoom); };
    for (const SystemItem& i : *this) {
        const int32_t x = v.sx(i.Xcor), y = v.sy(i.Ycor);
        if (i.SensorType > 1 && v.sensorRings)
            p.circle(x, y, scaled(i.SensorType == 3 ? 4320000 : 2160000), rgb(0, 0, 255), false, 0, 1);
        bool drawn = true;
        if ((i.ExpendID == expend::SensorBuoy || i.ExpendID == expend::SensorBuoy2) && v.sensorBuoys)
            p.circle(x, y, 50, rgb(255, 0, 0), true, rgb(255, 0, 0), 1);
        else if (i.ExpendID == expend::CommBuoy && v.commBuoys)
            p.circle(x, y, 50, rgb(255, 255, 0), true, rgb(255, 255, 0), 1);
        else if (i.ExpendID == expend::Minefield && v.minefields) {
            const int32_t d = scaled(85);
            p.dot(x, y, rgb(255, 0, 0), 3);
            p.dot(x, y - d, rgb(255, 0, 0), 3);
            p.dot(x, y + d, rgb(255, 0, 0), 3);
            for (int32_t c : {60, 120, 240, 300}) {
                int32_t dx = 0, dy = 0;
                GetOffsetFromCourse(d, c, dx, dy);
                p.dot(x + dx, y + dy, rgb(255, 0, 0), 3);
            }
        } else if (expend::isIDEW(i.ExpendID) && v.idew) {
            const int32_t d40 = scaled(40), d85 = scaled(85);
            const int32_t white = rgb(255, 255, 255);
            p.dot(x, y - d40, white, 3);
            p.dot(x, y + d40, white, 3);
            p.dot(x - d85, y, white, 3);
            p.dot(x + d85, y, white, 3);
            for (int32_t c : {30, 150, 210, 330}) {
                int32_t dx = 0, dy = 0;
                GetOffsetFromCourse(d85, c, dx, dy);
                p.dot(x + dx, y + dy, white, 3);
            }
        } else
            drawn = false;
        if (drawn && v.itemCodes) p.text(x - 200, y - 350, i.Code, rgb(255, 255, 255));
    }
}

}  // namespace vt::tactical
