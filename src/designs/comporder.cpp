#include "designs/comporder.h"
#include "designs/records.h"

#include <algorithm>
#include <map>

#include "core/action.h"
#include "core/databases.h"
#include "core/db/recordset.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "row/DesignCompOrder.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "supply/controlsheet.h"

namespace vt {

std::string OrderEntry::text() const {
    if (techSystemID == 0 && count == 0) return label;
    return std::to_string(count) + label;
}

int32_t ComponentOrder::numberAvail(int32_t tech) const {
    auto it = avail_.find(tech);
    return it == avail_.end() ? 0 : it->second;
}

void ComponentOrder::insertLine(int at, int32_t tech, int32_t count, const std::string& suffix) {
    const TechSystemRow* r = row(tech);
    OrderEntry e{tech, count, "x " + (r ? r->Name : std::string()) + suffix};
    at = std::clamp(at, 1, static_cast<int>(order_.size()));
    order_.insert(order_.begin() + at, e);
}

bool ComponentOrder::isShield(int i) const {
    const TechSystemRow* r = row(order_[i].techSystemID);
    return i > 0 && r && r->NoteID == NoteKind::Shields;
}

bool ComponentOrder::isArmour(int i) const {
    const TechSystemRow* r = row(order_[i].techSystemID);
    return i > 0 && r && (r->NoteID == NoteKind::Armour || r->NoteID == NoteKind::ArmourPriced);
}

std::vector<AvailEntry> ComponentOrder::available() const {
    std::vector<AvailEntry> out;
    for (const TechSystemRow& r : cat_.rows()) {
        int32_t n = numberAvail(r.TechSystemID.value());
        if (n <= 0 || r.Engine || r.NotCompDesign) continue;
        out.push_back({r.TechSystemID.value(), n, " " + std::to_string(n) + "x " + (n < 10 ? "  " : "") + r.Name});
    }
    return out;
}

std::vector<OrderLine> ComponentOrder::lines() const {
    std::vector<OrderLine> out;
    for (size_t i = 1; i < order_.size(); ++i) out.push_back({order_[i].techSystemID, order_[i].count});
    return out;
}

void ComponentOrder::resetNumbers() {
    avail_.clear();
    for (auto [tech, n] : design_.numbers) avail_[tech] = n;
}

void ComponentOrder::addShipMods() {
    const std::pair<bool, int32_t> mods[] = {{design_.mods.IT2, techid::Tuner2},
                                             {design_.mods.IT3, techid::Tuner3},
                                             {design_.mods.IT4, techid::Tuner4},
                                             {design_.mods.Cloak, techid::Cloak}};
    for (auto [ticked, tech] : mods)
        if (ticked && row(tech)) avail_[tech] = 1;
}

void ComponentOrder::setStartingSystems() {
    int32_t tuners = 0;
    if (row(techid::Tuner)) {
        tuners = design_.number(techid::Tuner);
        avail_[techid::Tuner] = 0;
    }
    const TechSystemRow* engine = nullptr;
    for (const TechSystemRow& r : cat_.rows())
        if (r.Engine && design_.number(r.TechSystemID.value()) > 0) {
            engine = &r;
            break;
        }
    int32_t engines = engine ? design_.number(engine->TechSystemID.value()) : 0;
    if (!hull_) {
        say(kHullNotFound);
        return;
    }
    int32_t regular = 0, alternate = 0, maximum = 0;
    if (engine && engine->NoteID == NoteKind::MilitaryEngine)
        regular = hull_->EngineRoom, alternate = hull_->EngineRoomAlt, maximum = hull_->MaxMilEngines;
    else if (engine && engine->NoteID == NoteKind::CommercialEngine)
        regular = hull_->EngineRoom, alternate = hull_->EngineRoomAlt, maximum = hull_->MaxCommEngines;
    else if (engine && engine->NoteID == NoteKind::JumpEngine)
        regular = hull_->JEngineRoom, alternate = hull_->JEngineRoomAlt, maximum = hull_->MaxJEngines;
    const int end = static_cast<int>(order_.size());
    if (engines > maximum && engines > 0) {
        insertLine(end, engine->TechSystemID.value(), engines - maximum, " (Tug Engine Room)");
        engines = maximum;
    }
    bool alternateRoom = false;
    while (engines > 0) {
        int32_t size = alternateRoom ? alternate : regular;
        // A hull without a room size takes the rest in one room, so placing always ends.
        if (size <= 0 || engines < size) size = engines;
        insertLine(static_cast<int>(order_.size()), engine->TechSystemID.value(), size, " (Engine Room)");
        engines -= size;
        alternateRoom = !alternateRoom && alternate > 0;
        if (tuners > 0) {
            order_.push_back(OrderEntry{techid::Tuner, 1, "x Engine Tuner"});
            --tuners;
        }
    }
}

void ComponentOrder::setupNoBrainers() {
    auto only = [&](auto pred) -> const TechSystemRow* {
        const TechSystemRow* found = nullptr;
        int n = 0;
        for (const TechSystemRow& r : cat_.rows())
            if (design_.number(r.TechSystemID.value()) > 0 && pred(r)) found = &r, ++n;
        return n == 1 && numberAvail(found->TechSystemID.value()) > 0 ? found : nullptr;
    };
    auto lowest = [&](auto test) {
        for (int i = static_cast<int>(order_.size()) - 1; i >= 1; --i)
            if ((this->*test)(i)) return i;
        return -1;
    };

    if (const TechSystemRow* shield = only([](const TechSystemRow& r) { return r.NoteID == NoteKind::Shields; })) {
        int32_t n = numberAvail(shield->TechSystemID.value());
        if (order_.size() > 1 && order_[1].techSystemID == shield->TechSystemID.value())
            order_[1].count += n;
        else
            insertLine(1, shield->TechSystemID.value(), n);
        selectedOrder = 1;
        avail_[shield->TechSystemID.value()] = 0;
    }
    if (const TechSystemRow* armour = only([](const TechSystemRow& r) { return r.NoteID == NoteKind::Armour || r.NoteID == NoteKind::ArmourPriced; })) {
        int32_t n = numberAvail(armour->TechSystemID.value());
        int at = -1;
        for (size_t i = 1; i < order_.size() && at < 0; ++i)
            if (order_[i].techSystemID == armour->TechSystemID.value()) at = static_cast<int>(i);
        if (order_.size() > 1 && at > 0) {
            order_[at].count += n;
            selectedOrder = at;
        } else {
            int shield = lowest(&ComponentOrder::isShield);
            int pos = shield > 0 ? shield + 1 : 1;
            insertLine(pos, armour->TechSystemID.value(), n);
            selectedOrder = pos;
        }
        avail_[armour->TechSystemID.value()] = 0;
    }
    const TechSystemRow* behind = nullptr;
    for (const TechSystemRow& r : cat_.rows())
        if (r.NoteID == NoteKind::Structural && numberAvail(r.TechSystemID.value()) > 0) {
            behind = &r;
            break;
        }
    if (behind) {
        int armour = lowest(&ComponentOrder::isArmour);
        int shield = lowest(&ComponentOrder::isShield);
        int pos = armour > 0 ? armour + 1 : shield > 0 ? shield + 1 : 1;
        insertLine(pos, behind->TechSystemID.value(), numberAvail(behind->TechSystemID.value()));
        selectedOrder = pos;
        avail_[behind->TechSystemID.value()] = 0;
    }
}

void ComponentOrder::load(const WorkingDesign& d, const std::optional<HullTypeRow>& hull,
                          const std::vector<OrderLine>& stored) {
    design_ = d;
    hull_ = hull;
    resetNumbers();
    addShipMods();
    order_.assign(1, OrderEntry{0, 0, kOrderHeader});
    selectedOrder = 0;
    selectedAvail = -1;
    bool fresh = stored.empty();
    if (!fresh) {
        std::map<int32_t, int64_t> totals;
        for (const OrderLine& l : stored) totals[l.techSystemID] += l.count;
        for (const TechSystemRow& r : cat_.rows()) {
            int32_t n = design_.number(r.TechSystemID.value());
            if (n <= 0 || !(r.Engine || r.TechSystemID.value() == techid::Tuner)) continue;
            if (totals[r.TechSystemID.value()] != n) {
                say("The number of " + r.Name +
                                  "s in the design and the component order do not match. The component order will "
                                  "have to be re-entered");
                fresh = true;
                break;
            }
        }
    }
    if (fresh) {
        setStartingSystems();
    } else {
        for (const OrderLine& l : stored) {
            const TechSystemRow* r = row(l.techSystemID);
            if (!r) continue;  // a system gone from the catalogue has no line
            insertLine(static_cast<int>(order_.size()), l.techSystemID, l.count, r->Engine ? " (Engine Room)" : "");
            avail_[l.techSystemID] = numberAvail(l.techSystemID) - l.count;
        }
    }
    setupNoBrainers();
    // An order begun afresh is reported by the message above; its stored rows go at the next save.
    std::string excess = fresh ? std::string() : excessReport(design_, cat_, stored);
    if (!excess.empty()) say(excess, "Mismatch between Design and Component Order");
}

void ComponentOrder::clear() {
    order_.assign(1, OrderEntry{0, 0, kOrderHeader});
    selectedOrder = 0;
    resetNumbers();
    addShipMods();
    setStartingSystems();
    setupNoBrainers();
}

void ComponentOrder::addTech(int32_t tech, int32_t items) {
    int k = -1;
    auto avail = available();
    if (tech == 0) {
        if (selectedAvail >= 0 && selectedAvail < static_cast<int>(avail.size())) {
            tech = avail[selectedAvail].techSystemID;
            k = selectedAvail;
        }
    }
    const TechSystemRow* r = row(tech);
    if (!r) {
        say(kTechNotFound);
        return;
    }
    if (r->TechSystemID.value() == techid::Tuner) {
        say(kTunerNotAddable);
        return;
    }
    int32_t n = items;
    if (n == 0) {
        int32_t a = k >= 0 ? avail[k].count : numberAvail(tech);
        n = multiplier == 1 ? 1 : std::min<int32_t>(multiplier, a);
    }
    avail_[tech] = numberAvail(tech) - n;

    const int size = static_cast<int>(order_.size());
    // With no order entry selected the components go to the end, so what leaves the available
    // list always stands in the order.
    int s = selectedOrder >= 0 && selectedOrder < size ? selectedOrder : size - 1;
    auto same = [&](int i) { return i < size && order_[i].techSystemID == tech; };
    if (s == 0) {
        if (size == 1)
            insertLine(1, tech, n);
        else if (same(1))
            order_[1].count += n;
        else
            insertLine(1, tech, n);
        selectedOrder = 1;
    } else if (same(s)) {
        order_[s].count += n;
        selectedOrder = s;
    } else if (s + 1 < size && same(s + 1)) {
        order_[s + 1].count += n;
        selectedOrder = s + 1;
    } else if (s + 1 < size && order_[s + 1].techSystemID != techid::Tuner) {
        insertLine(s + 1, tech, n);
        selectedOrder = s + 1;
    } else if (s + 1 < size) {
        insertLine(s + 2, tech, n);
        selectedOrder = s + 2;
    } else {
        insertLine(s + 1, tech, n);
        selectedOrder = s + 1;
    }

    int entries = static_cast<int>(available().size());
    if (k < 0 || entries == 0)
        selectedAvail = -1;
    else
        selectedAvail = k < entries ? k : k - 1;
}

void ComponentOrder::repeat2() {
    int s = selectedOrder;
    if (s < 1 || s + 1 >= static_cast<int>(order_.size())) {
        say(kNotAvailable);
        return;
    }
    int32_t a = order_[s].techSystemID, b = order_[s + 1].techSystemID;
    int32_t na = order_[s].count, nb = order_[s + 1].count;
    auto avail = available();
    auto clampTo = [&](int32_t tech, int32_t& n) {
        auto it = std::find_if(avail.begin(), avail.end(), [&](const AvailEntry& e) { return e.techSystemID == tech; });
        if (it == avail.end()) return false;
        n = std::min(n, it->count);
        return true;
    };
    if (!clampTo(a, na) || !clampTo(b, nb)) {
        say(kNotAvailable);
        return;
    }
    selectedOrder = s + 1;
    addTech(a, na);
    addTech(b, nb);
    selectedOrder -= 1;
}

void ComponentOrder::removeSelected() {
    int s = selectedOrder;
    if (s <= 0 || s >= static_cast<int>(order_.size())) return;
    const TechSystemRow* r = row(order_[s].techSystemID);
    if (!r) return say(kTechNotFound);
    if (r->Engine) return say(kEngineNotDeletable);
    if (r->TechSystemID.value() == techid::Tuner) return say(kTunerNotDeletable);
    int32_t count = order_[s].count;
    int32_t take = multiplier == 1 ? 1 : std::min<int32_t>(multiplier, count);
    avail_[r->TechSystemID.value()] = numberAvail(r->TechSystemID.value()) + take;
    if (take >= count) {
        order_.erase(order_.begin() + s);
        selectedOrder = std::min(s, static_cast<int>(order_.size()) - 1);
    } else {
        order_[s].count -= take;
    }
}

void ComponentOrder::moveUp() {
    int s = selectedOrder;
    if (s < 2 || s >= static_cast<int>(order_.size())) return;
    const TechSystemRow* r = row(order_[s].techSystemID);
    if (!r) return say(kTechNotFound);
    if (r->Engine) return say(kEngineNotMovable);
    if (r->TechSystemID.value() == techid::Tuner) return say(kTunerNotMovable);
    OrderEntry e = order_[s];
    order_.erase(order_.begin() + s);
    int at = order_[s - 1].techSystemID == techid::Tuner ? std::max(1, s - 2) : s - 1;
    order_.insert(order_.begin() + at, e);
    selectedOrder = at;
    checkForDuplicates();
}

void ComponentOrder::moveDown() {
    int s = selectedOrder;
    int last = static_cast<int>(order_.size()) - 1;
    if (s < 0 || s >= last) return;
    const TechSystemRow* r = row(order_[s].techSystemID);
    if (!r) return say(kTechNotFound);
    if (r->Engine) return say(kEngineNotMovable);
    if (r->TechSystemID.value() == techid::Tuner) return say(kTunerNotMovable);
    bool pastTuner = s + 2 <= last && order_[s + 2].techSystemID == techid::Tuner;
    OrderEntry e = order_[s];
    order_.erase(order_.begin() + s);
    int at = pastTuner ? s + 2 : s + 1;
    order_.insert(order_.begin() + at, e);
    selectedOrder = at;
    checkForDuplicates();
}

void ComponentOrder::checkForDuplicates() {
    int32_t previous = 0;
    for (int i = 0; i < static_cast<int>(order_.size());) {
        if (order_[i].techSystemID != previous) {
            previous = order_[i].techSystemID;
            ++i;
            continue;
        }
        const TechSystemRow* r = row(order_[i].techSystemID);
        if (i > 0 && r && !r->Engine) {
            order_[i - 1].count += order_[i].count;
            order_.erase(order_.begin() + i);
            if (selectedOrder == i)
                selectedOrder = -1;
            else if (selectedOrder > i)
                --selectedOrder;
        } else {
            ++i;
        }
    }
}

void ComponentOrder::selectionUp() {
    if (selectedOrder > 0) --selectedOrder;
}

void ComponentOrder::selectionDown() {
    if (selectedOrder < static_cast<int>(order_.size()) - 1) ++selectedOrder;
}

std::vector<OrderNotice> ComponentOrder::takeNotices() {
    std::vector<OrderNotice> out;
    out.swap(notices_);
    return out;
}

// ---- Stored order -------------------------------------------------------------------------

std::vector<OrderLine> storedOrder(ShipDesignId designID) {
    return trap("PopulateExistingComp", [&] {
        std::vector<OrderLine> out;
        for (const row::DesignCompOrder& o : rows::select<row::DesignCompOrder>(
                 dbVeltrane(), "WHERE ShipDesignID = ? ORDER BY DesignCompOrderID", {Variant(designID)}))
            out.push_back({o.TechSystemID.value(), o.NumberOfSystems});
        return out;
    });
}

std::string excessReport(const WorkingDesign& d, const TechCatalogue& cat, const std::vector<OrderLine>& stored) {
    std::map<int32_t, int64_t> totals;
    for (const OrderLine& l : stored) totals[l.techSystemID] += l.count;
    std::string text;
    for (const TechSystemRow& r : cat.rows()) {
        int32_t n = d.number(r.TechSystemID.value());
        if (n > 0 && n < totals[r.TechSystemID.value()])
            text += "Reduce number of " + r.Name + " from " + std::to_string(totals[r.TechSystemID.value()]) + " to " +
                    std::to_string(n) + "\r\n";
    }
    return text;
}

std::string sheetMismatch(const WorkingDesign& d, const TechCatalogue& cat, const std::vector<OrderLine>& stored) {
    if (stored.empty()) return {};
    const auto bare = [](const std::string& t) {
        std::string out;
        for (char c : t)
            if (c != '\r' && c != '\n' && c != ' ' && c != '\t') out += c;
        return out;
    };
    if (bare(d.controlSheet) != bare(controlSheetText(stored, cat))) return {};
    std::map<int32_t, int64_t> onSheet;
    for (const OrderLine& l : stored) onSheet[l.techSystemID] += l.count;
    const std::map<int32_t, bool> mods{{techid::Tuner2, d.mods.IT2}, {techid::Tuner3, d.mods.IT3}, {techid::Tuner4, d.mods.IT4},
                                       {techid::Cloak, d.mods.Cloak}};
    // The order places the design's first engine only, as it places its rooms.
    int32_t engine = 0;
    for (const TechSystemRow& r : cat.rows())
        if (r.Engine && d.number(r.TechSystemID.value()) > 0) {
            engine = r.TechSystemID.value();
            break;
        }
    std::string text;
    for (const TechSystemRow& r : cat.rows()) {
        const int32_t tech = r.TechSystemID.value();
        if (r.NotCompDesign || tech == techid::Tuner || (r.Engine && engine != 0 && tech != engine)) continue;
        const auto mod = mods.find(tech);
        const int64_t want = mod != mods.end() ? (mod->second ? 1 : 0) : d.number(tech);
        const auto it = onSheet.find(tech);
        const int64_t held = it == onSheet.end() ? 0 : it->second;
        if (want != held)
            text += r.Name + ": " + std::to_string(want) + " in the design, " + std::to_string(held) + " on the control sheet\r\n";
    }
    return text;
}

std::string damagedKeptText(int64_t kept, bool rebuilt) {
    if (kept <= 0) return {};
    const bool one = kept == 1;
    if (rebuilt) return std::to_string(kept) + (one ? " damaged ship keeps its damage marks" : " damaged ships keep their damage marks");
    return std::to_string(kept) + (one ? " damaged ship keeps its own control sheet" : " damaged ships keep their own control sheets");
}

SaveComponentOrder saveOrderCommand(ShipDesignId designID, const ComponentOrder& order) {
    SaveComponentOrder c;
    c.designID = designID;
    c.lines = order.lines();
    return c;
}

std::optional<std::string> orderClassName(ShipDesignId designID) {
    const Variant first = dbVeltrane().scalar("select ClassName from ShipClass where DesignID = ? order by ShipClassID", {Variant(designID)});
    if (first.isEmpty()) return std::nullopt;
    return first.toTextOr("");
}

std::string orderSaveQuestion(const std::string& className) {
    return "Saving this component list will update the " + className +
           " class which is based on this design. Do you still wish to save any changes?";
}

std::string orderShipsQuestion(const std::string& className) {
    return "Do you want to update the control sheets of all ships of the " + className + " class?";
}

CommandRefusal SaveComponentOrder::check() const {
    if (!rows::find<row::ShipDesign>(dbVeltrane(), designID)) return std::string(kNoDesignRecord);
    // The order is judged against the design's own components, laid out as the window lays them:
    // every line a system of the design, each placed no more than it has, all of them placed.
    const TechCatalogue cat = TechCatalogue::load();
    const std::optional<WorkingDesign> d = loadDesign(designID, cat);
    if (!d) return std::string(kNoDesignRecord);
    for (const OrderLine& l : lines)
        if (l.count <= 0 || !cat.find(l.techSystemID)) return std::string(kOrderNotOfDesign);
    ComponentOrder laid(cat);
    laid.load(*d, hullType(d->hullTypeID), lines);
    if (!laid.takeNotices().empty()) return std::string(kOrderNotOfDesign);
    if (!laid.available().empty()) return std::string(kAssignAll);
    const std::vector<OrderLine> kept = laid.lines();
    const bool same = kept.size() == lines.size() &&
                      std::equal(kept.begin(), kept.end(), lines.begin(), [](const OrderLine& a, const OrderLine& b) {
                          return a.techSystemID == b.techSystemID && a.count == b.count;
                      });
    if (!same) return std::string(kOrderNotOfDesign);
    return std::nullopt;
}

void SaveComponentOrder::apply() {
    controlSheet = controlSheetText(lines, TechCatalogue::load());
    {
        Database& db = dbVeltrane();
        const std::string& text = controlSheet;

        // The old rows, to carry the damage records over: the k-th line of a system becomes the
        // k-th new line of that system (its last one when the order now has fewer).
        std::vector<std::pair<int64_t, int32_t>> old;
        for (const row::DesignCompOrder& o :
             rows::select<row::DesignCompOrder>(db, "WHERE ShipDesignID = ? ORDER BY DesignCompOrderID", {Variant(designID)}))
            old.push_back({o.DesignCompOrderID.value(), o.TechSystemID.value()});
        db.execute("delete from DesignCompOrder where ShipDesignID = ?", {Variant(designID)});
        std::map<int32_t, std::vector<int64_t>> newIDs;
        if (!lines.empty()) {
            std::string values;
            Params p;
            for (const OrderLine& l : lines) {
                values += values.empty() ? "(?, ?, ?)" : ", (?, ?, ?)";
                p.insert(p.end(), {Variant(designID), Variant(l.techSystemID), Variant(l.count)});
            }
            db.execute("insert into DesignCompOrder (ShipDesignID, TechSystemID, NumberOfSystems) values " + values, p);
            for (const row::DesignCompOrder& o :
                 rows::select<row::DesignCompOrder>(db, "WHERE ShipDesignID = ? ORDER BY DesignCompOrderID", {Variant(designID)}))
                newIDs[o.TechSystemID.value()].push_back(o.DesignCompOrderID.value());
        }
        if (!old.empty()) {
            db.execute("create temp table if not exists OrderMap (OldID integer, NewID integer)");
            db.execute("delete from OrderMap");
            std::map<int32_t, size_t> seen;
            std::string values;
            Params p;
            for (auto [oldID, tech] : old) {
                auto it = newIDs.find(tech);
                size_t k = seen[tech]++;
                // A system that left the order has no line to carry its damage to (NewID 0).
                const int64_t newID = it == newIDs.end() ? 0 : it->second[std::min(k, it->second.size() - 1)];
                values += values.empty() ? "(?, ?)" : ", (?, ?)";
                p.insert(p.end(), {Variant(static_cast<long long>(oldID)), Variant(static_cast<long long>(newID))});
            }
            db.execute("insert into OrderMap (OldID, NewID) values " + values, p);
            // Merged lines never count more damaged systems than the new line holds.
            db.execute("insert into DamagedDesignComp (ShipID, DesignCompOrderID, NumberDamaged, SubDamage) "
                       "select d.ShipID, m.NewID, min(sum(d.NumberDamaged), max(o.NumberOfSystems)), max(d.SubDamage) "
                       "from DamagedDesignComp d inner join OrderMap m on d.DesignCompOrderID = m.OldID "
                       "inner join DesignCompOrder o on o.DesignCompOrderID = m.NewID "
                       "group by d.ShipID, m.NewID");
            db.execute("delete from DamagedDesignComp where DesignCompOrderID in (select OldID from OrderMap)");
            db.execute("drop table OrderMap");
        }
        db.execute("update ShipDesign set ControlSheet = ? where ShipDesignID = ?", {Variant(text), Variant(designID)});

        // Each class frames the text with its own turn mode and speed.
        for (row::ShipClass& c : rows::select<row::ShipClass>(db, "WHERE DesignID = ?", {Variant(designID)})) {
            c.DesignCode = standardControlSheet(text, NumberText(c.TurnMode), NumberText(c.Speed));
            rows::update(db, c, &row::ShipClass::DesignCode);
        }
        // A damaged ship's sheet is rebuilt in the new order from its carried damage, so its
        // marks (and the speed its engines still give) stay.
        int64_t kept = 0;
        if (updateShips) {
            const std::string ofDesign = "ShipClassID IN (SELECT ShipClassID FROM ShipClass WHERE DesignID = ?)";
            kept = supply::giveClassSheets(db, ofDesign, {Variant(designID)}, true);
            if (kept > 0) {
                std::vector<ShipId> damaged;
                for (const row::Ship& s : rows::select<row::Ship>(
                         db, "WHERE " + ofDesign + " AND (ShipID IN (SELECT ShipID FROM DamagedDesignComp) OR ShipID IN (SELECT ShipID FROM DamagedComponent))",
                         {Variant(designID)}))
                    damaged.push_back(s.ShipID);
                supply::UpdateDamageAndSheets(damaged);
            }
        }
        damagedKept = kept;
    }
}

}  // namespace vt
