// The contact list: what each race's sensors have found, new and changed contacts marked.
#include "tactical/battlemap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/fields.h"
#include "core/lookups.h"
#include "core/messages.h"
#include "core/names.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "tactical/geometry.h"

namespace vt::tactical {

using vt::shorthand::db;

// ---- Contact list --------------------------------------------------------------------------------

int32_t ReturnBestContact(const RaceContacts& contacts, MapGroupId groupID) {
    int32_t best = 0;
    for (const Contact& c : contacts) {
        if (c.DetectedGroupID != groupID) continue;
        if (c.ContactQuality == 4) return 4;
        best = std::max(best, c.ContactQuality);
    }
    return best;
}

std::vector<Line> ListContacts(BattleMap& m, RaceId listRaceID) {
    std::vector<Line> out;
    MapGroupCollection* own = m.side(listRaceID);
    if (!own) return out;
    trap("ListContacts", [&] {
        const RaceContacts& cur = own->CurrentContacts;
        std::vector<bool> displayed(cur.count(), false);
        std::size_t i = 0;
        for (const Contact& c : cur) {
            ++i;
            bool skip = false;
            std::size_t j = 0;
            for (const Contact& d : cur) {
                ++j;
                if (d.DetectedGroupID == c.DetectedGroupID &&
                    ((d.ContactQuality == c.ContactQuality && displayed[j - 1]) || d.ContactQuality > c.ContactQuality)) {
                    skip = true;
                    break;
                }
            }
            if (skip) continue;
            displayed[i - 1] = true;
            double gx = 0, gy = 0;
            if (MapGroupCollection* s = m.side(c.DetectedRaceID))
                if (MapGroup* g = s->find(idKey(c.DetectedGroupID))) gx = g->Xcor, gy = g->Ycor;
            std::string unit;
            switch (c.DetectingUnitType) {
            case 1: unit = GetBodyName(listRaceID, c.DetectingPlanetID.value(), false); break;
            case 2: unit = GetBodyName(listRaceID, c.DetectingMoonID.value(), true); break;
            case 3: unit = "Asteroid Belt"; break;
            case 4: unit = "Star"; break;
            case 5: unit = "Warp Point"; break;
            case kItemDetector: unit = "SensorBuoy"; break;
            case kMovingDetector:
                if (MapGroup* g = own->find(idKey(c.DetectingGroupID))) unit = g->GroupName;
                break;
            default: break;
            }
            const int32_t old = ReturnBestContact(own->OldContacts, c.DetectedGroupID);
            std::string line = old == 0 ? "NEW CONTACT! " : old != c.ContactQuality ? "STATUS CHANGE " : "";
            line += GetSystemName(listRaceID, c.ContactSystemID) + ": ";
            const std::string bearing = GetBearingText(gx - c.SensorX, gy - c.SensorY, unit, false);
            long ships = 0;
            if (c.ContactQuality > 1)
                ships = db().scalar("SELECT COUNT(*) FROM Ship WHERE MapGroupID = ?",
                                    {c.DetectedGroupID})
                            .toLongOr(0);
            const auto summary = [&](bool classes) {
                MapGroup bare;
                bare.LoadAllShips("RaceName", c.DetectedGroupID);
                return classes ? bare.SortClassData(true) : bare.SortEngineStrengths(true);
            };
            switch (c.ContactQuality) {
            case 1: line += "Unknown drive field contact detected " + bearing; break;
            case 2: line += std::to_string(ships) + " unknown drive field contacts detected " + bearing; break;
            case 3: line += std::to_string(ships) + " alien units detected " + bearing + " (" + summary(false) + ")"; break;
            case 4:
                line += std::to_string(ships) + " " + GetRaceTitle(c.DetectedRaceID) + " units detected " + bearing + " (" +
                        summary(true) + ")";
                break;
            default: break;
            }
            out.emplace_back(line, c.DetectedGroupID.value());
        }
        own->OldContacts.clear();
        for (const Contact& c : cur) own->OldContacts.Add(c);
    });
    return out;
}
}  // namespace vt::tactical
