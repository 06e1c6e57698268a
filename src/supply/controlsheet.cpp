#include "supply/controlsheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "core/db/database.h"
#include "core/db/inparts.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/rules/catalogue.h"
#include "row/DamagedComponent.h"
#include "row/DamagedDesignComp.h"
#include "row/DesignCompOrder.h"
#include "row/HullType.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "row/TechSystem.h"
#include "core/db/recordset.h"
#include "core/shorthand.h"
#include "core/batchinsert.h"
#include "supply/repaircost.h"
#include "supply/runsort.h"

namespace vt::supply {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

constexpr TechSystemId kMilitaryEngine{22}, kCommercialEngine{19}, kJEngine{169}, kEngineTuner{74};

int32_t digitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// The ship with its class and its design (each missing one left empty); the class and design
// shared, so that the frames of many ships of one class hold one copy of them.
struct ShipFrame {
    std::optional<ShipId> ship;
    std::shared_ptr<const row::ShipClass> cls;
    std::shared_ptr<const row::ShipDesign> design;
};
template <class T>
std::shared_ptr<const T> shared(std::optional<T>&& row) {
    return row ? std::make_shared<const T>(std::move(*row)) : nullptr;
}
ShipFrame frameOf(ShipId shipID) {
    ShipFrame f;
    const std::optional<row::Ship> ship = rows::find<row::Ship>(db(), ShipId(shipID));
    if (!ship) return f;
    f.ship = ship->ShipID;
    f.cls = shared(rows::find<row::ShipClass>(db(), ship->ShipClassID));
    if (f.cls) f.design = shared(rows::find<row::ShipDesign>(db(), ShipDesignId(f.cls->DesignID)));
    return f;
}
ShipDesignId designOf(const ShipFrame& f) { return f.cls ? ShipDesignId(f.cls->DesignID) : ShipDesignId(); }

// Appends the token of one component row of N systems, D of them destroyed, to the line: the
// sheets of tens of thousands of ships are built a month, and a string made per token cost more
// than the rest of the line.
void appendToken(std::string& line, const std::string& code, int n, int d) {
    if (n == 1) {
        if (d == 0)
            line += code;
        else
            line += 'x';
        return;
    }
    if (n == 2) {
        if (d == 0) {
            line += code;
            line += code;
        } else if (d == 1) {
            line += 'x';
            line += code;
        } else {
            line += "xx";
        }
        return;
    }
    const int intact = std::max(0, n - d);
    if (d > 0) line.append(static_cast<size_t>(std::min(d, 3)), 'x');
    if (intact >= 1) line += code;
    if (intact == 2) line += code;
    if (intact > 2) {
        line += 'x';
        line += std::to_string(intact);
    }
}

// The ship's CurrentControl as stored: Empty without the ship; a Null raises the conversion error
// when read as text.
Variant storedSheet(ShipId ship) { return db().scalar("SELECT CurrentControl FROM Ship WHERE ShipID = ?", {ship}); }

}  // namespace

// ---- Reading -------------------------------------------------------------------------------------

namespace {
// The number written in a bracket pair, all its digits ("[12]" is 12); anything but digits is 0.
int32_t bracketValue(std::string_view inside) {
    if (inside.empty() || inside.size() > 9) return 0;
    int32_t v = 0;
    for (char c : inside) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}
}  // namespace

int32_t turnModeOf(std::string_view sheet) {
    if (sheet.size() < 2) return 0;
    const auto close = sheet.find(']');
    if (sheet[0] == '[' && close != std::string_view::npos) return bracketValue(sheet.substr(1, close - 1));
    return digitValue(sheet[1]);
}

int32_t speedOf(std::string_view sheet) {
    if (sheet.size() < 2) return 0;
    const auto open = sheet.rfind('[');
    if (sheet.back() == ']' && open != std::string_view::npos && open < sheet.size() - 1)
        return bracketValue(sheet.substr(open + 1, sheet.size() - open - 2));
    return digitValue(sheet[sheet.size() - 2]);
}

int32_t rateOfTurn(int32_t turnMode, int32_t speed) {
    if (turnMode == 0) return 0;
    return static_cast<int32_t>(std::nearbyint(10.0 / turnMode * speed));
}

bool sheetShowsDamage(const std::string& current, const std::string& designCode) {
    return !current.empty() && !designCode.empty() && current != designCode;
}

std::string damagedSql(std::string_view ship, std::string_view shipClass) {
    const std::string s(ship), c(shipClass);
    return "COALESCE(" + s + ".CurrentControl, '') <> '' AND COALESCE(" + c + ".DesignCode, '') <> '' AND " + s +
           ".CurrentControl <> " + c + ".DesignCode";
}

bool isDesignCode(std::string_view code, const std::vector<std::string>& systemCodes) {
    std::string t;
    for (char c : code)
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t') t += c;
    if (t.empty()) return false;
    const auto codeAt = [&](size_t at, std::vector<size_t>& ends) {
        for (const std::string& c : systemCodes)
            if (!c.empty() && t.compare(at, c.size(), c) == 0) ends.push_back(at + c.size());
    };
    // Every way of reading one piece from `at`: the positions where it can end.
    const auto pieceEnds = [&](size_t at) {
        std::vector<size_t> ends;
        if (t.compare(at, 4, "-It)") == 0 && at > 0) ends.push_back(at + 4);
        if (t[at] == '(') {
            // An engine group: codes, then ")" or "-It)".
            std::vector<size_t> inside{at + 1};
            for (size_t k = 0; k < inside.size(); ++k) {
                const size_t p = inside[k];
                if (p < t.size() && t[p] == ')' && p > at + 1) ends.push_back(p + 1);
                if (p > at + 1 && t.compare(p, 4, "-It)") == 0) ends.push_back(p + 4);
                std::vector<size_t> next;
                codeAt(p, next);
                for (size_t n : next)
                    if (std::find(inside.begin(), inside.end(), n) == inside.end()) inside.push_back(n);
            }
            return ends;
        }
        std::vector<size_t> codes;
        codeAt(at, codes);
        for (size_t e : codes) {
            ends.push_back(e);
            size_t d = e + 1;
            if (e < t.size() && t[e] == 'x') {
                while (d < t.size() && t[d] >= '0' && t[d] <= '9') ++d;
                if (d > e + 1) ends.push_back(d);
            }
        }
        return ends;
    };
    // Positions the pieces from the start can reach; the code is whole when its end is one.
    std::vector<bool> reached(t.size() + 1, false);
    reached[0] = true;
    for (size_t at = 0; at < t.size(); ++at) {
        if (!reached[at]) continue;
        for (size_t e : pieceEnds(at)) reached[e] = true;
    }
    return reached[t.size()];
}

std::string GetCurrentControlFromShip(ShipId ship) {
    return trap("GetCurrentControlFromShip", [&] {
        const Variant v = storedSheet(ship);
        if (v.isEmpty()) return std::string();
        return v.toText();
    });
}

int32_t GetSpeedFromControl(ShipId ship) {
    return trap("GetSpeedFromControl", [&] {
        const Variant v = storedSheet(ship);
        if (v.isEmpty()) return 0;
        return speedOf(v.toText());
    });
}

int32_t GetROTFromControl(ShipId ship, int32_t speed) {
    return trap("GetROTFromControl", [&] {
        const Variant v = storedSheet(ship);
        if (v.isEmpty()) return 0;
        return rateOfTurn(turnModeOf(v.toText()), speed);
    });
}

int32_t GetCurrentTurnMode(ShipId ship) {
    return trap("GetCurrentTurnMode", [&] {
        const Variant v = storedSheet(ship);
        if (v.isEmpty()) return 0;
        return turnModeOf(v.toText());
    });
}

std::map<ShipId, int32_t> shipSpeeds(const std::vector<ShipId>& ships) {
    std::map<ShipId, int32_t> out;
    forEachPart(ships, [&](const std::string& marks, const Params& ps) {
        for (const row::Ship& s : rows::select<row::Ship>(db(), "WHERE ShipID IN (" + marks + ")", ps))
            out[s.ShipID] = speedOf(s.CurrentControl);
    });
    return out;
}

// ---- Writing -------------------------------------------------------------------------------------

CompDamageSums UpdateCompDamage(ShipId shipID) {
    CompDamageSums s;
    const char* sum = "SELECT COALESCE(SUM(Number), 0) FROM DamagedComponent WHERE ShipID = ?";
    const ShipId ship(shipID);
    s.removed = db().scalar(sum, {ship}).toLongLong();
    db().execute("DELETE FROM DamagedComponent WHERE ShipID = ?", {ship});
    // Records of component rows of another design (the ship's class has changed since) name
    // systems the ship no longer mounts: they count for nothing.
    db().execute("INSERT INTO DamagedComponent (ShipID, ComponentID, Number) SELECT d.ShipID, o.TechSystemID, SUM(d.NumberDamaged)"
                 " FROM DamagedDesignComp d JOIN DesignCompOrder o ON o.DesignCompOrderID = d.DesignCompOrderID"
                 " WHERE d.ShipID = ? AND o.ShipDesignID = (SELECT c.DesignID FROM Ship s JOIN ShipClass c"
                 " ON c.ShipClassID = s.ShipClassID WHERE s.ShipID = d.ShipID)"
                 " GROUP BY d.ShipID, o.TechSystemID",
                 {ship});
    s.added = db().scalar(sum, {ship}).toLongLong();
    storeRepairCost(ship);
    return s;
}

namespace {

// The design's component rows by DesignCompOrderID.
std::vector<row::DesignCompOrder> ordersOf(const ShipFrame& f) {
    return rows::select<row::DesignCompOrder>(db(), "WHERE ShipDesignID = ? ORDER BY DesignCompOrderID", {designOf(f)});
}

RowDamage rowDamage(const std::map<DesignCompOrderId, int32_t>& damaged) { return RowDamage(damaged.begin(), damaged.end()); }

// A ship's damage per component row where another list holds it.
struct DamageSpan {
    const RowDamage::value_type* from = nullptr;
    size_t n = 0;
    const RowDamage::value_type* begin() const { return from; }
    const RowDamage::value_type* end() const { return from + n; }
    bool empty() const { return n == 0; }
    size_t size() const { return n; }
};
DamageSpan spanOf(const RowDamage& rows) { return {rows.data(), rows.size()}; }

// The destroyed engines of the three kinds that give speed: a map a ship cost more than the sheet.
struct EngineLosses {
    int32_t military = 0, commercial = 0, j = 0;
    int32_t* of(TechSystemId kind) {
        return kind == kMilitaryEngine ? &military : kind == kCommercialEngine ? &commercial : kind == kJEngine ? &j : nullptr;
    }
    int32_t operator[](TechSystemId kind) const {
        return kind == kMilitaryEngine ? military : kind == kCommercialEngine ? commercial : kind == kJEngine ? j : 0;
    }
};

// The ship's destroyed engines by kind.
EngineLosses destroyedEngines(ShipId ship) {
    EngineLosses destroyed;
    for (const row::DamagedComponent& d : rows::select<row::DamagedComponent>(db(), "WHERE ShipID = ? AND ComponentID IN (?, ?, ?)",
                                                                              {ship, kMilitaryEngine, kCommercialEngine, kJEngine}))
        if (int32_t* n = destroyed.of(TechSystemId(d.ComponentID))) *n = d.Number;
    return destroyed;
}

// The rules a sheet is built from, taken once for any number of ships.
struct SheetRules {
    std::shared_ptr<const RulesTable<row::HullType>> hulls = rules<row::HullType>();
    std::shared_ptr<const RulesTable<row::TechSystem>> tech = rules<row::TechSystem>();
};

// A design's component rows (by DesignCompOrderID) with each row's tech system (null for an
// unknown one) and its engines of the three kinds that give speed (others add none): found once
// per design, where a month rebuilds the sheets of tens of thousands of ships of a few hundred.
struct DesignRows {
    std::vector<row::DesignCompOrder> orders;
    std::vector<const row::TechSystem*> tech;  // beside `orders`
    int32_t installed[3] = {0, 0, 0};          // military, commercial, J
};
constexpr TechSystemId kDriven[] = {kMilitaryEngine, kCommercialEngine, kJEngine};
DesignRows designRows(const SheetRules& given, std::vector<row::DesignCompOrder> orders) {
    DesignRows d;
    d.orders = std::move(orders);
    d.tech.reserve(d.orders.size());
    for (const row::DesignCompOrder& o : d.orders) {
        const row::TechSystem* t = given.tech->find(o.TechSystemID);
        d.tech.push_back(t);
        for (int k = 0; k < 3; ++k)
            if (o.TechSystemID == kDriven[k]) {
                if (t && t->Engine) d.installed[k] += o.NumberOfSystems;
                break;
            }
    }
    return d;
}

// The speed from the design's engines less the destroyed ones, and the turn mode after engine
// losses.
int32_t calculateSpeed(const SheetRules& given, const ShipFrame& f, const DesignRows& rows, const EngineLosses& destroyedByKind,
                       int32_t& turnMode) {
    turnMode = 0;
    const row::HullType* hull = f.design ? given.hulls->find(f.design->HullTypeID) : nullptr;
    if (!hull || hull->MaxMilSpeed == 0) return 0;

    const TechSystemId* driven = kDriven;
    const int32_t* installedOf = rows.installed;
    auto installed = [&](TechSystemId kind) {
        for (int k = 0; k < 3; ++k)
            if (driven[k] == kind) return installedOf[k];
        return 0;
    };
    auto destroyed = [&](TechSystemId kind) { return destroyedByKind[kind]; };

    struct Kind {
        TechSystemId tech;
        double perMP;
        int32_t max;
    };
    const Kind kinds[] = {{kMilitaryEngine, hull->EngPerMP, hull->MaxMilSpeed},
                          {kCommercialEngine, hull->EngPerMP, hull->MaxCommSpeed},
                          {kJEngine, hull->JEngPerMP, hull->MaxJSpeed}};
    int32_t speed = 0;
    TechSystemId driving = kMilitaryEngine;
    for (const Kind& k : kinds) {
        const int64_t intact = int64_t(installed(k.tech)) - destroyed(k.tech);
        if (intact <= 0 || k.perMP <= 0) continue;  // no engines per movement point: that kind adds no speed
        const int32_t candidate = static_cast<int32_t>(std::min<double>(std::floor(intact / k.perMP), k.max));
        if (k.tech == kMilitaryEngine) {
            speed = candidate;
        } else if (candidate > speed) {
            speed = candidate;
            driving = k.tech;
        }
    }

    turnMode = f.cls ? f.cls->TurnMode : 0;
    if (f.design) {
        const int32_t lost = destroyed(driving);
        const bool adv3 = f.design->AdvMan3;
        if ((f.design->AdvMan || f.design->AdvMan2 || adv3) && lost >= 1) ++turnMode;
        if (adv3 && lost >= (driving == kJEngine ? hull->AM3JLoss : hull->AM3Loss)) ++turnMode;
    }
    return speed;
}

// The sheet of a ship from its frame, its design's component rows, its destroyed engines and its
// damage per component row.
std::string sheetLine(const SheetRules& given, const ShipFrame& f, const DesignRows& rows, const EngineLosses& destroyedByKind,
                      DamageSpan damaged) {
    int32_t turnMode = 0;
    const int32_t speed = calculateSpeed(given, f, rows, destroyedByKind, turnMode);
    std::string line;
    line.reserve(64);
    bool spaced = false;
    if (f.cls) {
        spaced = f.cls->DesignCode.find(' ') == 3;
        line += '[';
        line += std::to_string(turnMode);
        line += ']';
        if (spaced) line += ' ';
    }
    if (f.ship) {
        // Both in component row order: the damage walked beside the rows.
        auto at = damaged.begin();
        for (size_t i = 0; i < rows.orders.size(); ++i) {
            const row::DesignCompOrder& o = rows.orders[i];
            const row::TechSystem* t = rows.tech[i];
            if (!t) continue;
            const int n = o.NumberOfSystems;
            while (at != damaged.end() && at->first < o.DesignCompOrderID) ++at;
            const int d = at != damaged.end() && at->first == o.DesignCompOrderID ? at->second : 0;
            if (t->Engine) {
                const int lost = std::clamp(d, 0, std::max(n, 0));
                line += '(';
                line.append(static_cast<size_t>(lost), 'x');
                for (int i = lost; i < std::max(n, 0); ++i) line += t->Code;
                line += ')';
            } else if (o.TechSystemID == kEngineTuner) {
                if (!line.empty()) line.pop_back();
                line += d == 0 ? "-It)" : "-x)";
            } else {
                appendToken(line, t->Code, n, d);
            }
        }
    }
    if (spaced) line += ' ';
    line += '[';
    line += std::to_string(speed);
    line += ']';
    return line;
}

// One column by the key: a whole Ship row made and walked for it cost more than the write, once
// per ship of every fleet that lost systems.
void storeSheet(ShipId ship, const std::string& line) {
    db().execute("UPDATE Ship SET CurrentControl = ? WHERE ShipID = ?", {line, ship});
}

}  // namespace

int32_t CalculateSpeed(ShipId shipID, int32_t& turnMode) {
    const ShipFrame f = frameOf(shipID);
    const SheetRules sheetRules;
    // Without a hull nothing is read: the speed is 0.
    if (!f.design) return calculateSpeed(sheetRules, f, DesignRows(), {}, turnMode);
    return calculateSpeed(sheetRules, f, designRows(sheetRules, ordersOf(f)), destroyedEngines(*f.ship), turnMode);
}

namespace {
std::string sheetFromDamage(const ShipFrame& f) {
    std::map<DesignCompOrderId, int32_t> damaged;
    EngineLosses engines;
    if (f.ship) {
        for (const row::DamagedDesignComp& d : rows::select<row::DamagedDesignComp>(db(), "WHERE ShipID = ?", {*f.ship}))
            damaged[d.DesignCompOrderID] = d.NumberDamaged;
        engines = destroyedEngines(*f.ship);
    }
    const SheetRules sheetRules;
    const RowDamage rows = rowDamage(damaged);
    return sheetLine(sheetRules, f, designRows(sheetRules, ordersOf(f)), engines, spanOf(rows));
}
}  // namespace

std::string UpdateControlSheet(ShipId shipID) {
    const ShipFrame f = frameOf(shipID);
    const std::string line = sheetFromDamage(f);
    if (f.ship) storeSheet(*f.ship, line);
    return line;
}

std::string controlSheetFromDamage(ShipId shipID) { return sheetFromDamage(frameOf(shipID)); }

namespace {
struct ShipAndClass {
    ShipId ShipID;
    ShipClassId ShipClassID;
    int32_t DamagedXO{}, DamagedXOG{};
    VT_COLUMNS(ShipAndClass, ShipID, ShipClassID, DamagedXO, DamagedXOG)
};
// A damage total with its row, written back by its row number: one lookup, not the key's two.
}  // namespace

std::vector<HeldTotal> readAllHeldTotals() {
    // In the table's own order and sorted here (an ordered read would look every row up again).
    std::vector<HeldTotal> out = rows::scan<HeldTotal>(db(), "SELECT rowid, ShipID, ComponentID, Number FROM DamagedComponent", {},
                                                       rows::rowsAtMost(db(), "DamagedComponent"));
    sortByShip(out, [](const HeldTotal& a, const HeldTotal& b) {
        return a.ShipID != b.ShipID ? a.ShipID < b.ShipID : a.ComponentID < b.ComponentID;
    });
    return out;
}

namespace {
// A ship's damage per component kind (tech system), in kind order; as a sorted list, where a map
// cost an allocation a kind.
using KindDamage = std::vector<std::pair<int32_t, int32_t>>;
const int32_t* kindOf(const KindDamage& sums, int32_t kind) {
    const auto at = std::lower_bound(sums.begin(), sums.end(), kind, [](const auto& e, int32_t k) { return e.first < k; });
    return at != sums.end() && at->first == kind ? &at->second : nullptr;
}
}  // namespace

void KnownDamage::append(KnownDamage&& other) {
    const size_t offset = rows.size();
    rows.insert(rows.end(), other.rows.begin(), other.rows.end());
    for (auto& [ship, damage] : other.ships) {
        damage.first += offset;
        ships.emplace_back(ship, damage);
    }
    other.clear();
}

std::map<ShipId, std::string> UpdateDamageAndSheets(std::vector<ShipId> ships, const ShipMonths& months, const KnownDamage& known) {
    std::map<ShipId, std::string> out;
    for (auto& [ship, sheet] : rebuildDamageAndSheets(std::move(ships), months, known, nullptr))
        out.emplace_hint(out.end(), ship, std::move(sheet));
    return out;
}

namespace {
// The figures written with a rebuilt sheet.
struct SheetFigures {
    ShipId ship;
    bool hasMonths = false;
    double months = 0, repairCost = 0, damagedHull = 0;
};

// Writes the rebuilt sheets with the figures beside them (the same place in both lists).
void writeSheets(const RebuiltSheets& sheets, const std::vector<SheetFigures>& writes) {
    // The ships with their months in one statement, the others (if any) in another.
    std::vector<size_t> withMonths, without;
    withMonths.reserve(writes.size());
    for (size_t i = 0; i < writes.size(); ++i) (writes[i].hasMonths ? withMonths : without).push_back(i);
    updateByKey("Ship", "ShipID", {"CurrentControl", "NoMaintTurns", "RepairCost", "DamagedHull"}, withMonths.size(),
                [&](size_t i, RowBinder& row) {
                    const SheetFigures& w = writes[withMonths[i]];
                    row << static_cast<int64_t>(w.ship.value()) << std::string_view(sheets[withMonths[i]].second) << w.months << w.repairCost
                        << w.damagedHull;
                });
    updateByKey("Ship", "ShipID", {"CurrentControl", "RepairCost", "DamagedHull"}, without.size(), [&](size_t i, RowBinder& row) {
        const SheetFigures& w = writes[without[i]];
        row << static_cast<int64_t>(w.ship.value()) << std::string_view(sheets[without[i]].second) << w.repairCost << w.damagedHull;
    });
}

// Read once per class and design: a month rebuilds the sheets of tens of thousands of ships of a
// few hundred classes.
class FrameCache {
public:
    ShipFrame frameFor(ShipId ship, ShipClassId classID) {
        ShipFrame f;
        f.ship = ship;
        auto cls = classes_.find(classID);
        if (cls == classes_.end()) cls = classes_.emplace(classID, shared(rows::find<row::ShipClass>(db(), classID))).first;
        f.cls = cls->second;
        if (f.cls) {
            const ShipDesignId id = designOf(f);
            auto design = designs_.find(id);
            if (design == designs_.end()) design = designs_.emplace(id, shared(rows::find<row::ShipDesign>(db(), id))).first;
            f.design = design->second;
        }
        return f;
    }
    const DesignRows& rowsFor(const ShipFrame& f) {
        auto o = rows_.find(designOf(f));
        if (o == rows_.end()) o = rows_.emplace(designOf(f), designRows(rules_, ordersOf(f))).first;
        return o->second;
    }
    // The rules the rows' tech systems were found in.
    const SheetRules& rules() const { return rules_; }

private:
    SheetRules rules_;
    std::map<ShipClassId, std::shared_ptr<const row::ShipClass>> classes_;
    std::map<ShipDesignId, std::shared_ptr<const row::ShipDesign>> designs_;
    std::map<ShipDesignId, DesignRows> rows_;
};

// The ships not given with their damage, with their class and damage records.
struct ReadShips {
    std::map<ShipId, ShipAndClass> ships;
    std::map<ShipId, RowDamage> damage;
};

// Per ship (both in ship order), its damage given, or null; the ships without are read, a few
// hundred a statement (the month gives them all).
std::vector<const ShipDamage*> givenDamage(const std::vector<ShipId>& ships, const KnownDamage& known, ReadShips& read) {
    std::vector<const ShipDamage*> given(ships.size(), nullptr);
    std::vector<ShipId> unknown;
    auto k = known.ships.begin();
    for (size_t i = 0; i < ships.size(); ++i) {
        while (k != known.ships.end() && k->first < ships[i]) ++k;
        if (k != known.ships.end() && k->first == ships[i])
            given[i] = &k->second;
        else
            unknown.push_back(ships[i]);
    }
    std::map<ShipId, std::map<DesignCompOrderId, int32_t>> readDamage;
    // A sheet needs of the ship only its id and class: the whole row (its texts among them) cost
    // more to read than the rest of the rebuild.
    forEachPart(unknown, [&](const std::string& marks, const Params& ps) {
        for (const ShipAndClass& shipClass : rows::query<ShipAndClass>(
                 db(), "SELECT ShipID, ShipClassID, DamagedXO, DamagedXOG FROM Ship WHERE ShipID IN (" + marks + ")", ps))
            read.ships.emplace(shipClass.ShipID, shipClass);
        for (const row::DamagedDesignComp& d : rows::select<row::DamagedDesignComp>(db(), "WHERE ShipID IN (" + marks + ")", ps))
            readDamage[d.ShipID][d.DesignCompOrderID] = d.NumberDamaged;
    });
    for (const auto& [ship, damaged] : readDamage) read.damage.emplace_hint(read.damage.end(), ship, rowDamage(damaged));
    return given;
}

// A ship that exists with its damage per component row (given or read) and its totals per
// component kind.
struct Rebuilt {
    ShipFrame frame;
    const DesignRows* rows;  // of its design
    DamageSpan damaged;
    int32_t xo, xog;  // damaged racks, for the repair cost
    KindDamage sums;
};

// Each ship that exists, in ship order, with its sums not yet added up.
std::vector<Rebuilt> shipsToRebuild(const std::vector<ShipId>& ships, const std::vector<const ShipDamage*>& given, const KnownDamage& known,
                                    const ReadShips& read, FrameCache& frames) {
    std::vector<Rebuilt> rebuilt;
    rebuilt.reserve(ships.size());
    for (size_t i = 0; i < ships.size(); ++i) {
        const ShipId ship = ships[i];
        if (const ShipDamage* k = given[i]) {
            rebuilt.push_back({frames.frameFor(ship, k->ShipClassID), nullptr, {known.rows.data() + k->first, k->count}, k->xo, k->xog, {}});
        } else if (const auto r = read.ships.find(ship); r != read.ships.end()) {
            const auto d = read.damage.find(ship);
            rebuilt.push_back({frames.frameFor(ship, r->second.ShipClassID), nullptr, d == read.damage.end() ? DamageSpan() : spanOf(d->second),
                               r->second.DamagedXO, r->second.DamagedXOG, {}});
        } else {
            continue;
        }
        rebuilt.back().rows = &frames.rowsFor(rebuilt.back().frame);
    }
    return rebuilt;
}

// As UpdateCompDamage: per component kind, the damage records of the rows of the ship's own
// design (records of another design, from before a change of class, count for nothing; a ship
// without its class has none).
void addUpByKind(Rebuilt& r) {
    if (!r.frame.cls || r.damaged.empty()) return;
    // Both in component row order: walked side by side.
    r.sums.reserve(r.damaged.size());
    auto n = r.damaged.begin();
    for (const row::DesignCompOrder& order : r.rows->orders) {
        while (n != r.damaged.end() && n->first < order.DesignCompOrderID) ++n;
        if (n == r.damaged.end()) break;
        if (n->first == order.DesignCompOrderID) r.sums.emplace_back(order.TechSystemID.value(), n->second);
    }
    // Into kind order, each kind once with its rows added up.
    std::sort(r.sums.begin(), r.sums.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t kinds = 0;
    for (size_t i = 0; i < r.sums.size(); ++i)
        if (kinds > 0 && r.sums[kinds - 1].first == r.sums[i].first)
            r.sums[kinds - 1].second += r.sums[i].second;
        else
            r.sums[kinds++] = r.sums[i];
    r.sums.resize(kinds);
}

// The ships' totals held now, read through a keyed temporary table in one statement: a statement
// a row, or a statement a few hundred ships, grows with the damage a campaign accumulates.
std::vector<HeldTotal> heldTotalsOf(const std::vector<ShipId>& ships, const std::vector<HeldTotal>* allHeld) {
    std::vector<HeldTotal> heldTotals;
    if (allHeld) {
        // The ships' rows of a reading of them all (both in ship order), found first so that the
        // list takes only their room: room for the whole reading, made for each race, held pages
        // apart that the month's later rows were then laid beyond.
        std::vector<std::pair<size_t, size_t>> runs;
        runs.reserve(ships.size());
        size_t at = 0, n = 0;
        for (ShipId ship : ships) {
            at = firstRowFrom(*allHeld, at, ship);
            const size_t from = at;
            while (at < allHeld->size() && (*allHeld)[at].ShipID == ship) ++at;
            if (at > from) runs.emplace_back(from, at), n += at - from;
        }
        heldTotals.reserve(n);
        for (const auto& [from, to] : runs)
            heldTotals.insert(heldTotals.end(), allHeld->begin() + static_cast<std::ptrdiff_t>(from),
                              allHeld->begin() + static_cast<std::ptrdiff_t>(to));
        return heldTotals;
    }
    db().execute("CREATE TEMP TABLE IF NOT EXISTS SheetShip (ShipID INTEGER PRIMARY KEY)");
    Params keys;
    keys.reserve(ships.size());
    for (ShipId ship : ships) keys.push_back(Variant(ship.value()));
    insertRows("INSERT INTO temp.SheetShip (ShipID) VALUES", 1, keys);
    heldTotals = rows::query<HeldTotal>(
        db(), "SELECT rowid, ShipID, ComponentID, Number FROM DamagedComponent WHERE ShipID IN (SELECT ShipID FROM temp.SheetShip)");
    db().execute("DELETE FROM temp.SheetShip");
    return heldTotals;
}

// Writes the totals set-based, only the rows whose figure changes (a damaged ship keeps most of
// them from month to month): removed ones first and new ones last, in ship and component order.
void writeKindTotals(const std::vector<Rebuilt>& rebuilt, const std::vector<HeldTotal>& heldTotals) {
    // Asked in ship order (a reading of them all comes so) it walks on from the ship before.
    size_t rebuiltAt = 0;
    auto rebuiltOf = [&](ShipId ship) -> const Rebuilt* {
        if (rebuiltAt == rebuilt.size() || *rebuilt[rebuiltAt].frame.ship > ship)
            rebuiltAt = static_cast<size_t>(
                std::lower_bound(rebuilt.begin(), rebuilt.end(), ship, [](const Rebuilt& r, ShipId id) { return *r.frame.ship < id; }) -
                rebuilt.begin());
        else
            while (rebuiltAt < rebuilt.size() && *rebuilt[rebuiltAt].frame.ship < ship) ++rebuiltAt;
        return rebuiltAt < rebuilt.size() && *rebuilt[rebuiltAt].frame.ship == ship ? &rebuilt[rebuiltAt] : nullptr;
    };
    std::vector<int64_t> gone;
    std::vector<std::pair<int64_t, int32_t>> changed;  // rowid, Number
    // The totals held, by ship and kind (a reading of them all comes so), walked beside the new
    // sums below: a set of hundreds of thousands of keys cost more than the writes it chose.
    std::vector<std::pair<ShipId, int32_t>> held;
    held.reserve(heldTotals.size());
    for (const HeldTotal& c : heldTotals) {
        held.emplace_back(c.ShipID, c.ComponentID);
        const Rebuilt* r = rebuiltOf(c.ShipID);
        const int32_t* n = r ? kindOf(r->sums, c.ComponentID) : nullptr;
        if (!n)
            gone.push_back(c.rowid);
        else if (*n != c.Number)
            changed.emplace_back(c.rowid, *n);
    }
    deleteByKey("DamagedComponent", "rowid", gone);
    updateEachByKey("DamagedComponent", "rowid", {"Number"}, changed.size(),
                    [&](size_t i, RowBinder& row) { row << changed[i].first << changed[i].second; });
    if (!std::is_sorted(held.begin(), held.end())) std::sort(held.begin(), held.end());
    struct Added {
        ShipId ship;
        int32_t kind, number;
    };
    std::vector<Added> added;
    auto heldAt = held.begin();
    for (const Rebuilt& r : rebuilt)
        for (const auto& [kind, number] : r.sums) {
            const std::pair<ShipId, int32_t> key{*r.frame.ship, kind};
            while (heldAt != held.end() && *heldAt < key) ++heldAt;
            if (heldAt == held.end() || *heldAt != key) added.push_back({*r.frame.ship, kind, number});
        }
    insertRows("INSERT INTO DamagedComponent (ShipID, ComponentID, Number) VALUES", 3, added.size(), [&](size_t i, RowBinder& row) {
        row << static_cast<int64_t>(added[i].ship.value()) << added[i].kind << added[i].number;
    });
}

// Each ship's sheet from its sums, and the figures written with it.
RebuiltSheets sheetsOf(const SheetRules& sheetRules, const std::vector<Rebuilt>& rebuilt, const ShipMonths& months,
                       std::vector<SheetFigures>& writes) {
    RebuiltSheets out;
    writes.reserve(rebuilt.size());
    out.reserve(rebuilt.size());
    const RepairPrices prices;
    auto monthsAt = months.begin();  // both in ship order
    for (const Rebuilt& r : rebuilt) {
        const ShipId ship = *r.frame.ship;
        // The ship's records now hold its sums, its destroyed engines among them.
        EngineLosses engines;
        for (TechSystemId e : {kMilitaryEngine, kCommercialEngine, kJEngine})
            if (const int32_t* n = kindOf(r.sums, e.value())) *engines.of(e) = *n;
        out.emplace_back(ship, sheetLine(sheetRules, r.frame, *r.rows, engines, r.damaged));
        // Its repair cost from the same sums, written with its sheet.
        const RepairFigures cost =
            prices.of(r.sums, r.xo, r.xog, r.frame.design && r.frame.design->Armoured, prices.hullSpaceCost(r.frame.design.get()));
        while (monthsAt != months.end() && monthsAt->first < ship) ++monthsAt;
        const double* m = monthsAt != months.end() && monthsAt->first == ship ? &monthsAt->second : nullptr;
        writes.push_back({ship, m != nullptr, m ? *m : 0.0, cost.cost, static_cast<double>(cost.hull)});
    }
    return out;
}
}  // namespace

RebuiltSheets rebuildDamageAndSheets(std::vector<ShipId> ships, const ShipMonths& months, const KnownDamage& known,
                                     const std::vector<HeldTotal>* allHeld) {
    if (!std::is_sorted(ships.begin(), ships.end())) std::sort(ships.begin(), ships.end());
    ships.erase(std::unique(ships.begin(), ships.end()), ships.end());
    if (ships.empty()) return {};
    FrameCache frames;
    ReadShips read;
    const std::vector<const ShipDamage*> given = givenDamage(ships, known, read);
    std::vector<Rebuilt> rebuilt = shipsToRebuild(ships, given, known, read, frames);
    for (Rebuilt& r : rebuilt) addUpByKind(r);
    writeKindTotals(rebuilt, heldTotalsOf(ships, allHeld));
    std::vector<SheetFigures> writes;
    RebuiltSheets out = sheetsOf(frames.rules(), rebuilt, months, writes);
    writeSheets(out, writes);
    return out;
}

int64_t giveClassSheets(Database& db, std::string_view shipWhere, const Params& params, bool keepDamaged) {
    const std::string damaged =
        "(EXISTS (SELECT 1 FROM DamagedDesignComp d WHERE d.ShipID = Ship.ShipID)"
        " OR EXISTS (SELECT 1 FROM DamagedComponent d WHERE d.ShipID = Ship.ShipID))";
    const std::string classKnown = "EXISTS (SELECT 1 FROM ShipClass c WHERE c.ShipClassID = Ship.ShipClassID)";
    const int64_t kept = keepDamaged ? db.scalar("SELECT COUNT(*) FROM Ship WHERE (" + std::string(shipWhere) + ") AND " + classKnown +
                                                     " AND " + damaged,
                                                 params)
                                           .toLongOr(0)
                                     : 0;
    std::string sql =
        "UPDATE Ship SET CurrentControl = (SELECT c.DesignCode FROM ShipClass c WHERE c.ShipClassID = Ship.ShipClassID)"
        " WHERE (";
    sql += shipWhere;
    sql += ") AND " + classKnown;
    if (keepDamaged) sql += " AND NOT " + damaged;
    db.execute(sql, params);
    return kept;
}

std::string storedControlSheet(std::string_view sheet) {
    std::string out;
    for (char c : sheet)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

void storeControlSheet(Database& db, ShipId ship, std::string_view sheet) {
    row::Ship s;
    s.ShipID = ship;
    s.CurrentControl = storedControlSheet(sheet);
    rows::update(db, s, &row::Ship::CurrentControl);
}

}  // namespace vt::supply
