#include "supply/maintfailure.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/db/inparts.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "row/CrewGrade.h"
#include "row/ShipSC.h"
#include "row/TechSystem.h"
#include "supply/controlsheet.h"
#include "core/batchinsert.h"
#include "supply/craft.h"
#include "supply/fleetships.h"
#include "supply/minister.h"
#include "supply/runsort.h"
#include "core/shorthand.h"

namespace vt::supply {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

// How many of `n` systems fail their rolls against the threshold.
long failures(long n, double threshold) { return n > 0 ? static_cast<long>(RollsAtMost(n, 1000, threshold)) : 0; }

// A component slot of a ship's design with its damage record, if any (hasRow).
struct SlotRow {
    ShipId ShipID;
    int32_t DesignCompOrderID{}, NumberOfSystems{}, NumberDamaged{};
    TechSystemId TechSystemID;
    bool hasRow{};
    int64_t damageRow{};  // the record's row number, written back by it: one lookup, not the key's two
    VT_COLUMNS(SlotRow, ShipID, DesignCompOrderID, NumberOfSystems, NumberDamaged, TechSystemID, hasRow, damageRow)
    int8_t risk = -1;  // as DesignSlots::Slot's when known; -1: looked up from its tech system
};

// How a slot's systems face failure (see DesignSlots::Slot): life support and quarters at half the
// threshold, a system without maintenance failure (or unknown) never.
int8_t riskOf(const row::TechSystem* t) {
    if (!t || t->NoMaintFailure) return 0;
    return t->NoteID == NoteKind::LifeSupport || t->NoteID == NoteKind::Quarters || t->NoteID == NoteKind::QuartersAndLifeSupport ? 2 : 1;
}

// The slots of the ships `where` selects (s the ship), by ship and component order.
std::vector<SlotRow> readSlots(const std::string& where, const Params& params) {
    return rows::query<SlotRow>(
        db(),
        "SELECT s.ShipID, o.DesignCompOrderID, o.NumberOfSystems, o.TechSystemID, d.NumberDamaged, d.ShipID IS NOT NULL AS hasRow,"
        " COALESCE(d.rowid, 0) AS damageRow"
        " FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID JOIN DesignCompOrder o ON o.ShipDesignID = c.DesignID"
        " LEFT JOIN DamagedDesignComp d ON d.ShipID = s.ShipID AND d.DesignCompOrderID = o.DesignCompOrderID"
        " WHERE " + where + " ORDER BY s.ShipID, o.DesignCompOrderID",
        params);
}

// The rows of the ship from a list ordered by ship, starting at `at`, which moves past them (a
// race's list holds many ships between a fleet's).
template <class Row>
std::pair<size_t, size_t> rowsOf(const std::vector<Row>& all, size_t& at, ShipId ship) {
    at = firstRowFrom(all, at, ship);
    const size_t from = at;
    while (at < all.size() && all[at].ShipID == ship) ++at;
    return {from, at};
}

// The failure pass of one ship whose months without maintenance are now `t`, given its slots and
// carried craft; its writes go into `writes` (the records of slots without one as added rows), and
// each slot's figures become the ones written. True when it lost systems of its own: its report then waits for its
// rebuilt control sheet and two line breaks at its end (see sheetsInto).
// The rules a pass reads, taken once for a fleet's ships.
struct PassRules {
    std::shared_ptr<const RulesTable<row::CrewGrade>> grades = rules<row::CrewGrade>();
    std::shared_ptr<const RulesTable<row::TechSystem>> tech = rules<row::TechSystem>();
};

// A figure's text, kept from the ship before while the figure stays the same: a fleet's ships
// mostly share their months without maintenance and their crew grade.
struct LastText {
    std::optional<uint32_t> figure;  // its bits: texts of figures that compare equal may differ (0 and -0)
    std::string text;
    template <class Make>
    std::string_view of(float v, Make make) {
        const auto bits = std::bit_cast<uint32_t>(v);
        if (figure != bits) {
            figure = bits;
            text = make();
        }
        return text;
    }
};
struct FigureTexts {
    LastText chance, months, grade;
};

bool failShip(const PassRules& rules, ShipId shipID, const std::string& shipName, int32_t crewGradeID, float t, SlotRow* slotRows,
              size_t nSlots, row::ShipSC* craftRows, size_t nCraft, std::string& report, DamageWrites& writes, FigureTexts& texts) {
    const row::CrewGrade* grade = rules.grades->find(CrewGradeId(crewGradeID));
    const float m = static_cast<float>(grade ? grade->SysFailureMod : 0);
    const float c = static_cast<float>((t + 1.0) * (t + 1.0) * 10 * m);

    // Systems on board, slot by slot in component order, each against the threshold it faces.
    const RulesTable<row::TechSystem>& tech = *rules.tech;
    long lost = 0;
    for (size_t i = 0; i < nSlots; ++i) {
        SlotRow& r = slotRows[i];
        const int8_t risk = r.risk >= 0 ? r.risk : riskOf(tech.find(r.TechSystemID));
        if (risk == 0) continue;
        const double threshold = risk == 2 ? c / 2.0 : static_cast<double>(c);
        const long atRisk = r.hasRow ? r.NumberOfSystems - r.NumberDamaged : r.NumberOfSystems;
        if (atRisk < 1) continue;
        const long n = failures(atRisk, threshold);
        if (n < 1) continue;
        lost += n;
        if (r.hasRow)
            writes.damaged.emplace_back(r.damageRow, r.NumberDamaged + static_cast<int32_t>(n));
        else
            writes.added.push_back({shipID, r.DesignCompOrderID, static_cast<int32_t>(n)});
        r.NumberDamaged += static_cast<int32_t>(n);
        r.hasRow = true;
    }

    // Carried craft always face the full threshold. Every kind that lost craft is named.
    std::string craft;
    for (size_t i = 0; i < nCraft; ++i) {
        row::ShipSC& k = craftRows[i];
        const long n = failures(k.Number, c);
        if (n < 1) continue;
        craft += ", ";
        craft += std::to_string(n);
        craft += "x ";
        craft += GetSCDesc(k.ExpendID.value());
        if (n == k.Number) {
            writes.craftLost.push_back(k.ShipSCID.value());
        } else {
            k.Number -= static_cast<int32_t>(n);
            writes.craftLeft.emplace_back(k.ShipSCID.value(), k.Number);
        }
    }

    if (lost == 0 && craft.empty()) return false;
    // Appended piece by piece: a report holds the lines of tens of thousands of ships.
    report += shipName;
    report += " has suffered the loss of ";
    report += std::to_string(lost);
    report += lost == 1 ? " onboard system" : " onboard systems";
    report += craft.empty() ? std::string_view(".") : std::string_view(craft);
    report += kCRLF;
    report += "Chance of maintenance failure was ";
    report += texts.chance.of(c, [&] { return FixedText(c / 10.0, 1); });
    report += "%.";
    report += kCRLF;
    report += "Total turns without maintenance: ";
    report += texts.months.of(t, [&] { return FixedText(t, 2); });
    report += kCRLF;
    report += "Modification for grade: x";
    report += texts.grade.of(m, [&] { return GeneralText(m, 7); });
    report += kCRLF;
    if (lost == 0) {  // only craft were lost: the ship's own damage is unchanged
        report += kCRLF;
        return false;
    }
    return true;
}

// Puts each sheet where its ship's report ends.
void placeSheets(std::string& report, const std::vector<SheetAt>& waiting, const RebuiltSheets& sheets) {
    if (waiting.empty()) return;
    std::string out;
    out.reserve(report.size() + waiting.size() * 64);
    size_t from = 0;
    for (const SheetAt& w : waiting) {
        out.append(report, from, w.at - from);
        const auto sheet = std::lower_bound(sheets.begin(), sheets.end(), w.ship, [](const auto& s, ShipId id) { return s.first < id; });
        if (sheet != sheets.end() && sheet->first == w.ship) out += sheet->second;
        out += kCRLF;
        out += kCRLF;
        from = w.at;
    }
    out.append(report, from, std::string::npos);
    report = std::move(out);
}

// Rebuilds the damage and the sheets of the ships that lost systems in one pass (each ship's
// records are its own, so the order of the rebuilds does not matter), and puts each sheet where
// its ship's report ends.
void sheetsInto(std::string& report, const std::vector<SheetAt>& waiting) {
    if (waiting.empty()) return;
    std::vector<ShipId> ships;
    for (const SheetAt& w : waiting) ships.push_back(w.ship);
    placeSheets(report, waiting, rebuildDamageAndSheets(ships, {}, {}, nullptr));
}

// A live ship of a fleet with its months without maintenance and its class's design, as read.
struct LiveShip {
    ShipId ShipID;
    int32_t CrewGradeID{};
    std::string ShipName;
    double t{};
    int32_t DesignID{};
    ShipClassId ShipClassID;
    int32_t DamagedXO{}, DamagedXOG{};
    VT_COLUMNS(LiveShip, ShipID, CrewGradeID, ShipName, t, DesignID, ShipClassID, DamagedXO, DamagedXOG)
};
// The same for a pass, its name where the reading keeps it: a fleet's pass copied no name a ship.
struct PassShip {
    ShipId ShipID;
    int32_t CrewGradeID{};
    const std::string* ShipName{};
    double t{};
    int32_t DesignID{};
    ShipClassId ShipClassID;
    int32_t DamagedXO{}, DamagedXOG{};
};

// A component slot of a design.
struct DesignSlot {
    int32_t ShipDesignID{}, DesignCompOrderID{}, NumberOfSystems{};
    TechSystemId TechSystemID;
    VT_COLUMNS(DesignSlot, ShipDesignID, DesignCompOrderID, NumberOfSystems, TechSystemID)
};
using SlotDamage = DamageReading::Record;

// A ship's slots from its design's (by component order) and its own damage records (the same
// order): what readSlots gives for the ship, without reading the design again for every ship.
void slotsOf(ShipId ship, const std::vector<DesignSlots::Slot>& design, const SlotDamage* damage, size_t nDamage, std::vector<SlotRow>& out) {
    out.clear();
    size_t d = 0;
    for (const DesignSlots::Slot& o : design) {
        while (d < nDamage && damage[d].DesignCompOrderID < o.DesignCompOrderID) ++d;
        const bool hasRow = d < nDamage && damage[d].DesignCompOrderID == o.DesignCompOrderID;
        out.push_back({ship, o.DesignCompOrderID, o.NumberOfSystems, hasRow ? damage[d].NumberDamaged : 0, o.TechSystemID, hasRow,
                       hasRow ? damage[d].rowid : 0, o.risk});
    }
}

// Reads the slots of those of the designs not read yet, a few hundred designs a statement.
void readDesigns(const std::vector<int32_t>& designIDs, DesignSlots& designs) {
    std::vector<int32_t> missing;
    for (int32_t id : designIDs)
        if (designs.byDesign.try_emplace(id).second) missing.push_back(id);  // one without slots is read once too
    const auto tech = rules<row::TechSystem>();
    forEachPart(missing, [&](const std::string& marks, const Params& ps) {
        for (const DesignSlot& o : rows::query<DesignSlot>(
                 db(),
                 "SELECT o.ShipDesignID, o.DesignCompOrderID, o.NumberOfSystems, o.TechSystemID FROM DesignCompOrder o"
                 " WHERE o.ShipDesignID IN (" + marks + ") ORDER BY o.ShipDesignID, o.DesignCompOrderID",
                 ps))
            designs.byDesign[o.ShipDesignID].push_back({o.DesignCompOrderID, o.NumberOfSystems, o.TechSystemID, riskOf(tech->find(o.TechSystemID))});
    });
}

}  // namespace

float SetShipUnsupplied(ShipId shipID, float months) {
    db().execute("UPDATE Ship SET NoMaintTurns = NoMaintTurns + ? WHERE ShipID = ?", {static_cast<double>(months), L(shipID.value())});
    // Read as an expression: an older database declares the column whole-numbered.
    return static_cast<float>(db().scalar("SELECT NoMaintTurns * 1.0 FROM Ship WHERE ShipID = ?", {L(shipID.value())}).toDoubleOr(0));
}

void MaintenanceFailure(ShipId shipID, const std::string& shipName, int32_t crewGradeID, float unsupplied, std::string& report) {
    const float t = SetShipUnsupplied(shipID, unsupplied);
    std::vector<SlotRow> slots = readSlots("s.ShipID = ?", {L(shipID.value())});
    std::vector<row::ShipSC> craft = rows::select<row::ShipSC>(db(), "WHERE ShipID = ? ORDER BY ShipSCID", {L(shipID.value())});
    DamageWrites writes;
    FigureTexts texts;
    const bool lost =
        failShip(PassRules(), shipID, shipName, crewGradeID, t, slots.data(), slots.size(), craft.data(), craft.size(), report, writes, texts);
    writes.write();
    if (lost) sheetsInto(report, {{report.size(), ShipId(shipID)}});
}

namespace {

// The fleet's pass over its live ships (by ship, their months before this one's added), its
// ships' sheets left waiting and its writes to rows it found in `writes`. With `reading`, the
// damage records and craft are that reading's; with `known`, each waiting ship's class and damage
// after its pass go into it.
void failShips(FleetId fleetID, const std::vector<PassShip>& ships, DesignSlots& designs, std::string& report, std::vector<SheetAt>& waiting,
               DamageWrites& writes, DamageReading* reading = nullptr, KnownDamage* known = nullptr);

// The fleet's pass, its ships' sheets left waiting.
void failFleet(FleetId fleetID, float unsupplied, std::string& report, std::vector<SheetAt>& waiting, DamageWrites& writes) {
    // The fleet's live ships: not destroyed, of a class that exists.
    const char* const live = "s.FleetID = ? AND s.Destroyed = 0 AND EXISTS (SELECT 1 FROM ShipClass c WHERE c.ShipClassID = s.ShipClassID)";
    // Read before the months are added (the figure after is the same sum in doubles), as an
    // expression: an older database declares the column whole-numbered.
    std::vector<LiveShip> ships = rows::query<LiveShip>(
        db(),
        std::string("SELECT s.ShipID, s.CrewGradeID, s.ShipName, s.NoMaintTurns * 1.0 AS t,"
                    " (SELECT c.DesignID FROM ShipClass c WHERE c.ShipClassID = s.ShipClassID) AS DesignID, s.ShipClassID,"
                    " s.DamagedXO, s.DamagedXOG FROM Ship s WHERE ") +
            live + " ORDER BY s.ShipID",
        {L(fleetID.value())});
    if (ships.empty()) return;
    db().execute("UPDATE Ship SET NoMaintTurns = NoMaintTurns + ? WHERE FleetID = ? AND Destroyed = 0"
                 " AND EXISTS (SELECT 1 FROM ShipClass c WHERE c.ShipClassID = Ship.ShipClassID)",
                 {static_cast<double>(unsupplied), L(fleetID.value())});
    std::vector<PassShip> pass;
    pass.reserve(ships.size());
    for (const LiveShip& ship : ships)
        pass.push_back({ship.ShipID, ship.CrewGradeID, &ship.ShipName, ship.t + static_cast<double>(unsupplied), ship.DesignID, ship.ShipClassID,
                        ship.DamagedXO, ship.DamagedXOG});
    DesignSlots designs;
    failShips(fleetID, pass, designs, report, waiting, writes);
}

void failShips(FleetId fleetID, const std::vector<PassShip>& ships, DesignSlots& designs, std::string& report, std::vector<SheetAt>& waiting,
               DamageWrites& writes, DamageReading* reading, KnownDamage* known) {
    // The slots of the ships' designs (those not read for an earlier fleet), the fleet's damage
    // records and its carried craft, each read once and walked beside its ships: each ship's pass
    // writes only its own rows. The rows of the fleet's other ships are passed over in the walk,
    // so the reads need no more of a ship than the fleet's index holds.
    std::vector<int32_t> designIDs;
    designIDs.reserve(ships.size());
    for (const PassShip& ship : ships) designIDs.push_back(ship.DesignID);
    readDesigns(designIDs, designs);
    std::vector<SlotDamage> fleetDamage;
    std::vector<row::ShipSC> fleetCraft;
    if (!reading) {
        fleetDamage = rows::query<SlotDamage>(
            db(),
            "SELECT d.ShipID, d.DesignCompOrderID, d.NumberDamaged, d.rowid FROM Ship s JOIN DamagedDesignComp d ON d.ShipID = s.ShipID"
            " WHERE s.FleetID = ? ORDER BY d.ShipID, d.DesignCompOrderID",
            {L(fleetID.value())});
        fleetCraft = rows::select<row::ShipSC>(
            db(), "WHERE ShipID IN (SELECT s.ShipID FROM Ship s WHERE s.FleetID = ?) ORDER BY ShipID, ShipSCID", {L(fleetID.value())});
    }
    const std::vector<SlotDamage>& damage = reading ? reading->damage : fleetDamage;
    std::vector<row::ShipSC>& craft = reading ? reading->craft : fleetCraft;
    size_t damageAt = 0, craftAt = 0;
    std::vector<SlotRow> slots;
    const PassRules passRules;
    FigureTexts texts;
    for (const PassShip& ship : ships) {
        const auto [d0, d1] = rowsOf(damage, damageAt, ship.ShipID);
        const auto [c0, c1] = rowsOf(craft, craftAt, ship.ShipID);
        slotsOf(ship.ShipID, designs.byDesign[ship.DesignID], damage.data() + d0, d1 - d0, slots);
        if (!failShip(passRules, ship.ShipID, *ship.ShipName, ship.CrewGradeID, static_cast<float>(ship.t), slots.data(), slots.size(),
                      craft.data() + c0, c1 - c0, report, writes, texts))
            continue;
        waiting.push_back({report.size(), ship.ShipID});
        if (!known) continue;
        // The ships come in ship order.
        const size_t first = known->rows.size();
        for (const SlotRow& slot : slots)
            if (slot.hasRow) known->rows.emplace_back(DesignCompOrderId(slot.DesignCompOrderID), slot.NumberDamaged);
        known->ships.emplace_back(ship.ShipID, ShipDamage{ship.ShipClassID, first, known->rows.size() - first, ship.DamagedXO, ship.DamagedXOG});
    }
}

}  // namespace

void FleetMaintenanceFailure(FleetId fleetID, float unsupplied, std::string& report) {
    std::vector<SheetAt> waiting;
    DamageWrites writes;
    failFleet(fleetID, unsupplied, report, waiting, writes);
    writes.write();
    sheetsInto(report, waiting);
}

FleetFailure FleetMaintenanceFailureLater(FleetId fleetID, float unsupplied) {
    FleetFailure out;
    failFleet(fleetID, unsupplied, out.report, out.waiting, out.writes);
    return out;
}

DamageReading readDamage(const std::vector<ShipId>& ships) {
    DamageReading out;
    if (ships.empty()) return out;
    db().execute("CREATE TEMP TABLE IF NOT EXISTS FailingShip (ShipID INTEGER PRIMARY KEY)");
    Params keys;
    for (ShipId ship : ships) keys.push_back(L(ship.value()));
    insertRows("INSERT OR IGNORE INTO temp.FailingShip (ShipID) VALUES", 1, keys);
    out.damage = rows::query<SlotDamage>(db(),
                                         "SELECT d.ShipID, d.DesignCompOrderID, d.NumberDamaged, d.rowid FROM DamagedDesignComp d"
                                         " WHERE d.ShipID IN (SELECT ShipID FROM temp.FailingShip) ORDER BY d.ShipID, d.DesignCompOrderID");
    out.craft = rows::select<row::ShipSC>(db(), "WHERE ShipID IN (SELECT ShipID FROM temp.FailingShip) ORDER BY ShipID, ShipSCID");
    db().execute("DELETE FROM temp.FailingShip");
    return out;
}

DamageReading readAllDamage() {
    // Read in the tables' own order and sorted here: an ordered read walks the key's index and
    // looks each row up again.
    DamageReading out;
    out.damage = rows::scan<SlotDamage>(db(), "SELECT d.ShipID, d.DesignCompOrderID, d.NumberDamaged, d.rowid FROM DamagedDesignComp d", {},
                                        rows::rowsAtMost(db(), "DamagedDesignComp"));
    sortByShip(out.damage, [](const SlotDamage& a, const SlotDamage& b) {
        return a.ShipID != b.ShipID ? a.ShipID < b.ShipID : a.DesignCompOrderID < b.DesignCompOrderID;
    });
    out.craft = rows::select<row::ShipSC>(db(), "");
    sortByShip(out.craft, [](const row::ShipSC& a, const row::ShipSC& b) {
        return a.ShipID != b.ShipID ? a.ShipID < b.ShipID : a.ShipSCID < b.ShipSCID;
    });
    out.totals = readAllHeldTotals();
    return out;
}

FleetFailure FleetMaintenanceFailureLater(FleetId fleetID, float unsupplied, const FleetShip* ships, size_t n, DesignSlots& designs,
                                          DamageReading& damage) {
    FleetFailure out;
    std::vector<PassShip> live;
    live.reserve(n);
    for (size_t i = 0; i < n; ++i)
        if (ships[i].live)  // the same sum in doubles as the statement's
            live.push_back({ships[i].ShipID, ships[i].CrewGradeID, &ships[i].ShipName, ships[i].noMaintTurns + static_cast<double>(unsupplied),
                            ships[i].DesignID, ships[i].ShipClassID, ships[i].damagedXO, ships[i].damagedXOG});
    if (live.empty()) return out;
    const auto byShip = [](const PassShip& a, const PassShip& b) { return a.ShipID < b.ShipID; };
    if (!std::is_sorted(live.begin(), live.end(), byShip)) std::sort(live.begin(), live.end(), byShip);
    failShips(fleetID, live, designs, out.report, out.waiting, out.writes, &damage, &out.damage);
    // Written by PutSheets: the ships that lost systems with their rebuilt sheets (one write of
    // their rows, not two), the others together.
    out.months.reserve(live.size());
    for (const PassShip& ship : live) out.months.emplace_back(ship.ShipID, ship.t);
    return out;
}

void DamageWrites::append(DamageWrites&& other) {
    // A list not yet started takes the other's whole, not a copy of it.
    const auto onto = [](auto& into, auto& from) {
        if (into.empty())
            into = std::move(from);
        else
            into.insert(into.end(), from.begin(), from.end());
    };
    onto(added, other.added);
    onto(damaged, other.damaged);
    onto(craftLeft, other.craftLeft);
    onto(craftLost, other.craftLost);
    other = {};
}

void DamageWrites::write() {
    insertRows("INSERT INTO DamagedDesignComp (ShipID, DesignCompOrderID, NumberDamaged) VALUES", 3, added.size(), [&](size_t i, RowBinder& row) {
        row << static_cast<int64_t>(added[i].ship.value()) << added[i].order << added[i].number;
    });
    const auto byRow = [](const std::vector<std::pair<int64_t, int32_t>>& list) {
        return [&list](size_t i, RowBinder& row) { row << list[i].first << list[i].second; };
    };
    updateEachByKey("DamagedDesignComp", "rowid", {"NumberDamaged"}, damaged.size(), byRow(damaged));
    updateEachByKey("ShipSC", "ShipSCID", {"Number"}, craftLeft.size(), byRow(craftLeft));
    deleteByKey("ShipSC", "ShipSCID", craftLost);
    *this = {};
}

void PutSheets(std::vector<FleetFailure>& failures, const std::vector<ShipId>& paidUp, const DamageReading* reading) {
    DamageWrites writes;
    for (FleetFailure& f : failures) writes.append(std::move(f.writes));
    writes.write();
    std::vector<ShipId> ships;
    size_t nWaiting = 0;
    for (const FleetFailure& f : failures) nWaiting += f.waiting.size();
    ships.reserve(nWaiting);
    for (const FleetFailure& f : failures)
        for (const SheetAt& w : f.waiting) ships.push_back(w.ship);
    // Each fleet's lists are in ship order; the fleets' ships, the race's ships of different
    // fleets, need not be: the fleets' runs merged.
    ShipMonths months;
    KnownDamage known;
    size_t nMonths = 0, nKnown = 0, nRows = 0;
    for (const FleetFailure& f : failures) {
        nMonths += f.months.size();
        nKnown += f.damage.ships.size();
        nRows += f.damage.rows.size();
    }
    months.reserve(nMonths);
    known.ships.reserve(nKnown);
    known.rows.reserve(nRows);
    for (FleetFailure& f : failures) {
        months.insert(months.end(), f.months.begin(), f.months.end());
        known.append(std::move(f.damage));
    }
    const auto byShip = [](const auto& a, const auto& b) { return a.first < b.first; };
    sortRuns(months, byShip);
    sortRuns(known.ships, byShip);
    // Every Ship row written once, each column given (no column kept by a null): the months of
    // the failing ships without a sheet to rebuild and the paid-up ships' zero together, the sheets
    // rebuilt with their months and repair costs.
    sortRuns(ships, std::less<ShipId>());
    std::vector<std::pair<ShipId, double>> monthsOnly;
    for (const auto& [ship, t] : months)
        if (!std::binary_search(ships.begin(), ships.end(), ship)) monthsOnly.emplace_back(ship, t);
    updateByKey("Ship", "ShipID", {"NoMaintTurns"}, monthsOnly.size() + paidUp.size(), [&](size_t i, RowBinder& row) {
        if (i < monthsOnly.size())
            row << static_cast<int64_t>(monthsOnly[i].first.value()) << monthsOnly[i].second;
        else
            row << static_cast<int64_t>(paidUp[i - monthsOnly.size()].value()) << int64_t(0);
    });
    if (ships.empty()) {
        for (FleetFailure& f : failures) f.months.clear();
        return;
    }
    const RebuiltSheets sheets = rebuildDamageAndSheets(ships, months, known, reading ? &reading->totals : nullptr);
    for (FleetFailure& f : failures) {
        placeSheets(f.report, f.waiting, sheets);
        f.waiting.clear();
        f.months.clear();
        f.damage.clear();
    }
}

}  // namespace vt::supply
