#pragma once
// The control-sheet order of a design's components: the order in which a unit's systems stand on
// its control sheet and are lost to damage. The order window works on this model; it keeps its
// own counts of what is still to be placed, places engine rooms, tuners, shields and armour by
// itself, and stores the order only when saved.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "designs/catalogue.h"
#include "designs/classtexts.h"
#include "designs/design.h"
#include "core/access.h"
#include "core/command.h"

namespace vt {

inline const char* kOrderHeader = "Add to start of Control Sheet";
inline const char* kTechNotFound = "Error: Tech System record not found";
inline const char* kHullNotFound = "Error: Hull Type not found";
inline const char* kTunerNotAddable =
    "Engine tuners can not be added manually. They will be added automatically if sufficient engine rooms are "
    "available";
inline const char* kNotAvailable = "One or more of the specified tech types is not available";
inline const char* kEngineNotDeletable = "Engine rooms can not be deleted";
inline const char* kTunerNotDeletable = "Engine tuners can not be deleted";
inline const char* kEngineNotMovable = "Engine rooms cannot be moved";
inline const char* kTunerNotMovable = "Engine tuners can not be moved";
inline const char* kAssignAll = "Please assign all available components before saving";
inline const char* kOrderNotOfDesign = "This component order does not match the design. Please enter it again";

struct OrderEntry {
    int32_t techSystemID = 0;  // 0 for the header
    int32_t count = 0;
    std::string label;  // the text from the first "x" on ("x Armour"); the header's whole text
    std::string text() const;
};

// What an edit of the order has to say (the window shows each, in order).
struct OrderNotice {
    std::string text;
    std::string title;  // empty: the plain untitled box
};

struct AvailEntry {
    int32_t techSystemID = 0;
    int32_t count = 0;
    std::string text;
};

class ComponentOrder {
public:
    explicit ComponentOrder(const TechCatalogue& cat) : cat_(cat) {}

    // Takes up a design: its counts, ship modifications and stored order (ascending identifiers).
    // A stored order whose engine or tuner lines do not add up to the design is reported and
    // begun afresh on screen; the stored rows stay until the order is saved.
    void load(const WorkingDesign& d, const std::optional<HullTypeRow>& hull, const std::vector<OrderLine>& stored);
    // Begins afresh: engine rooms, tuners and starting systems placed again. Nothing is stored.
    void clear();

    const std::vector<OrderEntry>& entries() const { return order_; }
    std::vector<AvailEntry> available() const;
    std::vector<OrderLine> lines() const;  // entries 1 onward
    std::string controlSheet() const { return controlSheetText(lines(), cat_); }
    int32_t numberAvail(int32_t techSystemID) const;
    const TechCatalogue& catalogue() const { return cat_; }

    int selectedOrder = 0;   // -1 = none
    int selectedAvail = -1;  // -1 = none
    int multiplier = 1;      // 1, 5, 10, 100 or 1000

    // Adds from the selected available entry (techSystemID 0) or the given system; `items` 0 takes
    // the multiplier.
    void addTech(int32_t techSystemID = 0, int32_t items = 0);
    void repeat2();
    void removeSelected();
    void moveUp();
    void moveDown();
    // Hot keys Q and W.
    void selectionUp();
    void selectionDown();
    // What the edits since the last call had to say (a refusal, a mismatch reported), oldest first.
    std::vector<OrderNotice> takeNotices();

private:
    void say(const std::string& text, const std::string& title = {}) { notices_.push_back({text, title}); }
    void resetNumbers();
    void addShipMods();
    void setStartingSystems();
    void setupNoBrainers();
    void checkForDuplicates();
    void insertLine(int at, int32_t tech, int32_t count, const std::string& suffix = {});
    const TechSystemRow* row(int32_t tech) const { return cat_.find(tech); }
    bool isShield(int i) const;
    bool isArmour(int i) const;

    const TechCatalogue& cat_;
    WorkingDesign design_;
    std::optional<HullTypeRow> hull_;
    std::map<int32_t, int32_t> avail_;
    std::vector<OrderEntry> order_{{0, 0, kOrderHeader}};
    std::vector<OrderNotice> notices_;
};

// The stored order of a design, in ascending identifiers.
std::vector<OrderLine> storedOrder(ShipDesignId shipDesignID);
// "Reduce number of ..." lines for systems the stored order holds more of than the design.
std::string excessReport(const WorkingDesign& d, const TechCatalogue& cat, const std::vector<OrderLine>& stored);
// Where a control sheet that a stored order wrote parts from the design's components: one line
// per system the sheet holds a different number of ("Bombardment Launcher: 1 in the design, 0 on
// the control sheet"). Engine tuners, and engines other than the first it places, are left out:
// the order places them by itself. Empty when they agree, when the design has no stored order, or
// when its sheet is not the order's (typed by hand).
std::string sheetMismatch(const WorkingDesign& d, const TechCatalogue& cat, const std::vector<OrderLine>& stored);

// Save (asked first, when the design has classes: orderSaveQuestion, then orderShipsQuestion):
// refused while components are still to be placed. Replaces the stored order (damage records
// follow their lines to the new rows), sets the design's control sheet and the classes' standard
// control sheets, and, when `updateShips`, the control sheets of their ships: an undamaged ship
// takes its class's, a damaged one's is rebuilt in the new order with its marks (`damagedKept`
// counts them).
struct SaveComponentOrder {
    static constexpr const char* command = "designs.saveComponentOrder";
    RaceAccess access;
    ShipDesignId designID;
    std::vector<OrderLine> lines;
    std::string controlSheet;  // out: the text saved, the order's own
    bool updateShips = false;
    int64_t damagedKept = 0;
    NamedRows rows() const { return NamedRows().subject(designID); }
    CommandRefusal check() const;
    void apply();
};
// The save of the order as the window holds it.
SaveComponentOrder saveOrderCommand(ShipDesignId designID, const ComponentOrder& order);
// The first class of the design (whose name the questions use); none when it has no class.
std::optional<std::string> orderClassName(ShipDesignId designID);
std::string orderSaveQuestion(const std::string& className);
std::string orderShipsQuestion(const std::string& className);

// What a save says of the damaged ships whose sheets did not become their class's ("" for none):
// they kept their own, or, `rebuilt`, were rebuilt with their marks.
std::string damagedKeptText(int64_t kept, bool rebuilt);

}  // namespace vt
