#include "designs/campaign.h"
#include "core/namelength.h"

#include <map>

#include "core/db/database.h"
#include "core/databases.h"
#include "designs/catalogue.h"
#include "designs/comporder.h"
#include "designs/design.h"
#include "designs/records.h"

namespace vt {

namespace {

struct Template {
    const char* name;
    int32_t designTypeID;
    int32_t hullTypeID;
    std::map<int32_t, int32_t> parts;  // TechSystemID -> number
};

// Low-tech units every race can field from the start. Each fits its hull and carries the life
// support, quarters and stores its crew needs, so none raises a warning.
const std::vector<Template>& templates() {
    static const std::vector<Template> t = {
        // 6 military drives, 2 lasers, bridge, 2 compact quarters, stores, 4 armour, 2 magazines
        // (room for a missile loadout, or a collier's stock).
        {"Destroyer", 1, 15, {{22, 6}, {124, 2}, {15, 1}, {8, 2}, {4, 1}, {26, 4}, {11, 2}}},
        // 5 commercial drives, 20 holds, bridge, compact quarters, 2 lasers.
        {"Freighter", 2, 2, {{19, 5}, {3, 20}, {15, 1}, {8, 1}, {124, 2}}},
        // 4 launchers, 2 magazines, stores, 2 compact quarters.
        {"Outpost", 3, 7, {{110, 4}, {11, 2}, {4, 1}, {8, 2}}},
        // 10 armour, 4 lasers, 2 hangar bays, 2 quarters, stores.
        {"Defence Centre", 6, 11, {{26, 10}, {124, 4}, {93, 2}, {7, 2}, {4, 1}}},
    };
    return t;
}

bool raceHasDesign(RaceId raceID, const std::string& name) {
    return !dbVeltrane()
                .scalar("select ShipDesignID from ShipDesign where RaceID = ? and Name = ?",
                        {Variant(raceID), Variant(name)})
                .isEmpty();
}

// Every component in the order the order window begins with, the rest after it.
std::optional<std::string> saveFullOrder(const WorkingDesign& d, const TechCatalogue& cat, const HullTypeRow& hull) {
    ComponentOrder order(cat);
    order.load(d, hull, {});
    order.selectedOrder = -1;
    for (const AvailEntry& e : order.available()) order.addTech(e.techSystemID, e.count);
    // A design just made has no class yet: the save asks nothing, and the generator holds the rights.
    SaveComponentOrder save = saveOrderCommand(d.designID, order);
    if (save.check()) return std::nullopt;
    save.apply();
    return save.controlSheet;
}

// Create Class for the generator, which holds the rights: the check, then the class.
std::optional<int32_t> makeClass(ShipDesignId designID, RaceId raceID, std::string className) {
    keepNameLength(className, kMaxClassName, "class");
    CreateClass k{{}, designID, false, raceID, className, {}};
    if (k.check()) return std::nullopt;
    k.apply();
    return k.made.value();
}

}  // namespace

namespace {

// One template saved as the design window saves it, its component order set and a class created
// on it; nullopt when the design cannot be made.
std::optional<CampaignDesign> makeFromTemplate(RaceId raceID, const Template& t, const TechCatalogue& cat) {
    WorkingDesign d;
    d.name = t.name;
    d.designTypeID = DesignTypeId(t.designTypeID);
    d.hullTypeID = HullTypeId(t.hullTypeID);
    d.xoText = "0";
    d.xogText = "0";
    for (auto [tech, n] : t.parts)
        if (cat.find(tech)) d.setNumber(tech, n);
    std::optional<DesignContext> c = designContext(cat, d);
    if (!c || d.numbers.empty()) return std::nullopt;
    if (!saveDesign(d, raceID)) return std::nullopt;
    CampaignDesign out{t.name, d.designID, {}};
    if (auto sheet = saveFullOrder(d, cat, c->hull)) d.controlSheet = *sheet;
    if (!d.controlSheet.empty()) {
        std::string className = GetClassName(raceID);
        if (className == kEnterClassName) className = t.name;
        if (auto id = makeClass(d.designID, raceID, className)) out.classID = ShipClassId(*id);
    }
    return out;
}

}  // namespace

std::vector<CampaignDesign> MakeCampaignDesigns(RaceId raceID) {
    std::vector<CampaignDesign> made;
    const TechCatalogue cat = TechCatalogue::load();
    for (const Template& t : templates()) {
        if (raceHasDesign(raceID, t.name)) continue;
        if (auto out = makeFromTemplate(raceID, t, cat)) made.push_back(*out);
    }
    return made;
}

std::optional<CampaignDesign> MakeCampaignSpaceDock(RaceId raceID) {
    // 24 shipyard modules and 3 machine shops on a station hull, with the bridge, quarters and
    // stores its crew needs: at the campaign's tech level room for the builds, craft, cargo and
    // yard work a campaign race starts with, so no month runs its home yards over capacity.
    static const Template dock{"Space Dock", 4, 14, {{46, kCampaignDockModules}, {49, kCampaignDockMachineShops}, {15, 1}, {8, 6}, {4, 2}}};
    if (raceHasDesign(raceID, dock.name)) return std::nullopt;
    const TechCatalogue cat = TechCatalogue::load();
    return makeFromTemplate(raceID, dock, cat);
}

int32_t MakeCampaignClassCopy(int32_t shipClassID, const std::string& className) {
    const Variant design = dbVeltrane().scalar("SELECT DesignID FROM ShipClass WHERE ShipClassID = ?", {Variant(shipClassID)});
    const Variant race = dbVeltrane().scalar("SELECT RaceID FROM ShipClass WHERE ShipClassID = ?", {Variant(shipClassID)});
    if (design.isEmpty() || race.isEmpty()) return 0;
    return makeClass(ShipDesignId(static_cast<int32_t>(design.toLongOr(0))), RaceId(static_cast<int32_t>(race.toLongOr(0))), className)
        .value_or(0);
}

}  // namespace vt
