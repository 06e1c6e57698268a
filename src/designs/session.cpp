#include "designs/session.h"

#include <algorithm>

#include "core/action.h"
#include "core/errors.h"
#include "designs/records.h"

namespace vt {

DesignSession::DesignSession(RaceId raceID)
    : raceID_(raceID), cat_(TechCatalogue::load()), prices_(modifierPrices()), types_(designTypes()) {}

void DesignSession::applyType(const DesignTypeRow& t) {
    // A unit of another category may not keep what that category does not allow.
    if (t.Ship != category_) purgeForCategory(design_, cat_, t.Ship);
    category_ = t.Ship;
    type_ = t;
    design_.designTypeID = t.DesignTypeID;
    hulls_ = hullTypesOf(t.DesignTypeID);
    if (!hulls_.empty()) {
        hull_ = hulls_.front();
        design_.hullTypeID = hull_.HullTypeID;
    }
}

void DesignSession::recompute() {
    stats_ = computeStats(design_, cat_, type_, hull_, prices_, options);
    design_.xoText = stats_.xoText;
    design_.xogText = stats_.xogText;
    for (const std::string& w : stats_.warnings) notices_.push_back(w);
    unsaved_ = true;
}

void DesignSession::open(long openDesignID) {
    design_ = WorkingDesign{};
    design_.xoText = design_.xogText = "0";
    if (!types_.empty()) {
        applyType(types_.front());
        recompute();
    }
    auto list = designs();
    if (openDesignID == -1 || (openDesignID == 0 && list.empty())) {
        unsaved_ = false;
        newDesign();
    } else if (openDesignID == 0) {
        load(ShipDesignId(list.front().itemData));
    } else if (std::any_of(list.begin(), list.end(), [&](const FillItem& i) { return i.itemData == openDesignID; })) {
        load(ShipDesignId(static_cast<int32_t>(openDesignID)));
    }
    unsaved_ = false;
}

void DesignSession::chooseType(DesignTypeId id) {
    auto it = std::find_if(types_.begin(), types_.end(), [&](const DesignTypeRow& t) { return t.DesignTypeID == id; });
    if (it == types_.end()) return;  // the type chosen before stays in force
    applyType(*it);
    recompute();
}

void DesignSession::chooseHull(HullTypeId id) {
    auto it = std::find_if(hulls_.begin(), hulls_.end(), [&](const HullTypeRow& h) { return h.HullTypeID == id; });
    if (it == hulls_.end()) {
        notices_.push_back(kNoHullRecord);
        return;
    }
    hull_ = *it;
    design_.hullTypeID = id;
    recompute();
}

void DesignSession::clickModification(ModBox box, bool ticked) {
    vt::clickModification(design_.mods, box, ticked);
    recompute();
}

void DesignSession::setRacks(const std::string& xo, const std::string& xog) {
    design_.xoText = xo;
    design_.xogText = xog;
    recompute();
}

void DesignSession::add(int32_t tech) {
    if (auto notice = addComponent(design_, cat_, TechSystemId(tech), stepFor(x10, x100), type_.Maintenance)) notices_.push_back(*notice);
    recompute();
}

void DesignSession::remove(int32_t tech) {
    removeComponent(design_, TechSystemId(tech), stepFor(x10, x100));
    recompute();
}

void DesignSession::addBasics() {
    auto h = hullType(design_.hullTypeID);
    if (!h) return;
    vt::addBasics(design_, cat_, *h);
    recompute();
}

bool DesignSession::load(ShipDesignId id) {
    auto loaded = loadDesign(id, cat_);
    prices_ = modifierPrices();  // as Save prices the design's classes: the rules as they stand now
    if (!loaded) {
        design_.designID = ShipDesignId();
        return false;
    }
    int before = category_;
    auto t = std::find_if(types_.begin(), types_.end(),
                          [&](const DesignTypeRow& r) { return r.DesignTypeID == DesignTypeId(loaded->designTypeID); });
    WorkingDesign keep = std::move(*loaded);
    if (t != types_.end()) {
        category_ = t->Ship;  // the purge below decides, as the tech list refresh does
        type_ = *t;
        hulls_ = hullTypesOf(t->DesignTypeID);
        if (!hulls_.empty()) hull_ = hulls_.front();
    }
    auto h = std::find_if(hulls_.begin(), hulls_.end(),
                          [&](const HullTypeRow& r) { return r.HullTypeID == keep.hullTypeID; });
    if (h != hulls_.end()) hull_ = *h;
    keep.designTypeID = type_.DesignTypeID;
    keep.hullTypeID = hull_.HullTypeID;
    design_ = std::move(keep);
    if (category_ != before) purgeForCategory(design_, cat_, category_);
    // A loaded design shows its stored racks; "Always Maximum XO" applies from the next change on.
    const bool maxXO = options.alwaysMaxXO;
    options.alwaysMaxXO = false;
    recompute();
    options.alwaysMaxXO = maxXO;
    unsaved_ = false;
    return true;
}

std::optional<std::string> DesignSession::newDesignQuestion() const {
    if (unsaved_) return std::string(kUnsavedNewQuestion);
    return std::nullopt;
}

std::vector<std::string> DesignSession::takeNotices() {
    std::vector<std::string> out;
    out.swap(notices_);
    return out;
}

bool DesignSession::newDesign() {
    design_.numbers.clear();
    options.noWarnings = true;
    applyType(type_);
    recompute();
    options.noWarnings = false;
    Modifications& m = design_.mods;
    if (m.AC || m.AM || m.AM2 || m.AM3) {
        m.AC = m.AM = m.AM2 = m.AM3 = false;
        recompute();
    }
    design_.designID = ShipDesignId();
    design_.name = kEnterDesignName;
    design_.controlSheet.clear();
    return true;
}

std::optional<std::string> DesignSession::closeQuestion() const {
    if (unsaved_) return std::string(kUnsavedQuitQuestion);
    return std::nullopt;
}

SaveDesign DesignSession::saveCommand(const RaceAccess& access) const {
    return SaveDesign{access, design_, raceID_};
}

void DesignSession::afterSave(std::optional<ShipDesignId> saved, bool changedElsewhere, int64_t damagedKept) {
    damagedKept_ = saved ? damagedKept : 0;
    if (saved) load(*saved);
    else if (changedElsewhere) load(design_.designID);  // the design as stored now
}

}  // namespace vt
