#pragma once
// One design window's state without the window: the design in progress, the chosen type and
// hull, the last recompute, and whether the design has changed since it was opened, loaded or
// saved. Every change ends in one recompute, whose warnings the window takes (takeNotices) and shows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/fillers.h"
#include "designs/catalogue.h"
#include "designs/records.h"
#include "designs/design.h"
#include "designs/stats.h"

namespace vt {

inline const char* kUnsavedNewQuestion =
    "The current design has been updated but not saved. Do you still wish to create a new design?";
inline const char* kUnsavedQuitQuestion =
    "The current design has been updated but not saved. Do you still wish to quit?";
inline const char* kNoHullRecord = "ERROR: No hull type record";

class DesignSession {
public:
    explicit DesignSession(RaceId raceID);

    // The opening: the first design type and its first hull, then the hand-over: -1 a new
    // design, 0 the race's first design (a new one when it has none), else that design when it
    // is the race's. Counts as unchanged afterwards.
    void open(long openDesignID);

    const WorkingDesign& design() const { return design_; }
    const DesignStats& stats() const { return stats_; }
    const DesignTypeRow& type() const { return type_; }
    const HullTypeRow& hull() const { return hull_; }
    const std::vector<DesignTypeRow>& types() const { return types_; }
    const std::vector<HullTypeRow>& hulls() const { return hulls_; }
    const TechCatalogue& catalogue() const { return cat_; }
    std::vector<FillItem> designs() const { return designListItems(raceID_); }
    bool unsaved() const { return unsaved_; }
    int category() const { return category_; }
    // Copy made the stored copy the design being edited; what is on show stays as it is.
    // A later Save compares with the copy as stored, not with the design it was copied from.
    void becomeCopy(ShipDesignId shipDesignID, const std::string& name) {
        design_.designID = shipDesignID;
        design_.name = name;
        design_.storedStamp = shipDesignID ? designStamp(shipDesignID) : std::string();
    }
    // Delete and Copy need a saved design; Create Class, Set Component Order and Race Copy need
    // it unchanged as well.
    bool savedDesignCommands() const { return static_cast<bool>(design_.designID); }
    bool unchangedDesignCommands() const { return design_.designID && !unsaved_; }

    StatsOptions options;  // "Always Maximum XO ", "No Size Warnings"
    bool x10 = false, x100 = false;

    void chooseType(DesignTypeId designTypeID);
    void chooseHull(HullTypeId hullTypeID);
    void clickModification(ModBox box, bool ticked);
    void setRacks(const std::string& xo, const std::string& xog);
    void setName(const std::string& name) { design_.name = name; }
    void setControlSheet(const std::string& text) { design_.controlSheet = text; }

    void add(int32_t techSystemID);
    void remove(int32_t techSystemID);
    void addBasics();

    // Loads a saved design of the race; false (design unchanged) when it has no row.
    bool load(ShipDesignId shipDesignID);
    // New (the window asks newDesignQuestion first, when there is one). True when begun.
    bool newDesign();
    std::optional<std::string> newDesignQuestion() const;
    // Close: the question to ask first when the design has changed.
    std::optional<std::string> closeQuestion() const;
    // What the changes since the last call had to say (warnings, refusals), oldest first.
    std::vector<std::string> takeNotices();

    // Save as a command for the design as it stands (the window asks its questions and runs it),
    // then, once run, the saved design loaded back, or the design as stored now when another copy
    // had changed it.
    SaveDesign saveCommand(const RaceAccess& access) const;
    void afterSave(std::optional<ShipDesignId> saved, bool changedElsewhere, int64_t damagedKept);
    // The damaged ships the last save left with their own control sheets.
    int64_t damagedKept() const { return damagedKept_; }

private:
    void recompute();
    void applyType(const DesignTypeRow& t);

    RaceId raceID_;
    TechCatalogue cat_;
    ModifierPrices prices_;
    std::vector<DesignTypeRow> types_;
    std::vector<HullTypeRow> hulls_;
    DesignTypeRow type_;
    HullTypeRow hull_;
    int category_ = -1;
    WorkingDesign design_;
    DesignStats stats_;
    bool unsaved_ = false;
    int64_t damagedKept_ = 0;
    std::vector<std::string> notices_;
};

}  // namespace vt
