#include "designs/records.h"

#include <algorithm>
#include <map>

#include "core/action.h"
#include "core/gamesettings.h"
#include "core/namelength.h"
#include "core/databases.h"
#include "core/db/sqltext.h"
#include "core/errors.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/text.h"
#include "core/db/rows.h"
#include "core/rounding.h"
#include "core/owners.h"
#include "designs/classtexts.h"
#include "designs/comporder.h"
#include "row/Race.h"
#include "row/RaceClassName.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "supply/controlsheet.h"

namespace vt {

namespace {

// A whole figure of the boxes; one past 32 bits (spaces at the largest tuner factor) stays at its end.
int32_t whole(double v) { return wholeHeld(v); }
double value(const std::string& text) { return LeadingNumber(text); }

// Appends copies of the rows of `table` whose `parent` column is `from`, pointing at `to`, in
// key order; the key column (if any) is left for the database to assign.
template <class Tag>
void copyChildRows(Database& db, const std::string& table, const std::string& key, const std::string& parent, Id<Tag> from,
                   Id<Tag> to) {
    const TableInfo& info = db.tableInfo(table);
    std::string cols, sel;
    for (const ColumnInfo& c : info.columns) {
        if (iequals(c.name, key)) continue;
        cols += (cols.empty() ? "" : ", ") + quoteIdent(c.name);
        sel += (sel.empty() ? "" : ", ") + (iequals(c.name, parent) ? std::string("?") : quoteIdent(c.name));
    }
    std::string order = key.empty() ? "rowid" : quoteIdent(key);
    db.execute("insert into " + quoteIdent(table) + " (" + cols + ") select " + sel + " from " + quoteIdent(table) +
                   " where " + quoteIdent(parent) + " = ? order by " + order,
               {to, from});
}

// A name the race has no design of and within the name box's length, so Save accepts the copy
// as it is: `first` when free, else "Copy of <name>", then "Copy of <name> (2)", "(3)", ...,
// the name cut short where the whole would be too long.
std::string freeDesignName(Database& db, RaceId raceID, const std::string& name, bool first) {
    auto taken = [&](const std::string& n) {
        return !db.scalar("select 1 from ShipDesign where RaceID = ? and Name = ?", {Variant(raceID), Variant(n)}).isEmpty();
    };
    auto fit = [](const std::string& stem, const std::string& suffix) {
        const std::size_t room = static_cast<std::size_t>(kMaxDesignName) - Utf8Length(suffix);
        return Utf8Left(stem, room) + suffix;
    };
    if (first && !taken(name) && Utf8Length(name) <= static_cast<std::size_t>(kMaxDesignName)) return name;
    const std::string copy = "Copy of " + name;
    if (const std::string whole = fit(copy, ""); !taken(whole)) return whole;
    for (int n = 2;; ++n)
        if (std::string numbered = fit(copy, " (" + std::to_string(n) + ")"); !taken(numbered)) return numbered;
}

// The copy of a design for a race under a name free for that race, with its components and
// component order.
ShipDesignId copyDesignFor(Database& db, ShipDesignId id, RaceId race, bool keepNameWhenFree) {
    row::ShipDesign copy = rows::get<row::ShipDesign>(db, id);
    copy.ShipDesignID = ShipDesignId();
    copy.Name = freeDesignName(db, race, copy.Name, keepNameWhenFree);
    copy.RaceID = race;
    rows::insertAll(db, copy);
    copyChildRows(db, "ShipComponent", "", "ShipDesignID", id, copy.ShipDesignID);
    copyChildRows(db, "DesignCompOrder", "DesignCompOrderID", "ShipDesignID", id, copy.ShipDesignID);
    return copy.ShipDesignID;
}

// What a design's stored component order holds of each system.
struct OrderTotal {
    int32_t TechSystemID{};
    int64_t Total{};
    VT_COLUMNS(OrderTotal, TechSystemID, Total)
};

// As SQLite's upper(): ASCII letters only.
std::string asciiUpper(std::string s) {
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

bool designExists(Database& db, ShipDesignId id) {
    return !db.scalar("select ShipDesignID from ShipDesign where ShipDesignID = ?", {Variant(id)}).isEmpty();
}

// The design's figures that every class of it carries, written on saving the design and on
// creating a class from it.
void takeDesignFigures(row::ShipClass& k, const WorkingDesign& d, const DesignStats& s, const HullTypeRow& hull) {
    k.HullType = hull.HullTypeDesc;
    k.DesignTypeID = DesignTypeId(d.designTypeID);
    k.HullTypeID = HullTypeId(d.hullTypeID);
    k.TL = value(s.txtTL);
    k.Cost = value(s.txtCost);
    k.MaintenanceCost = value(s.txtMaint);
    k.AtmosphereCapable = d.mods.AC ? 1 : 0;
    k.Speed = value(s.txtSpeed);
    k.TurnMode = whole(value(s.txtTM));
    k.AvailableQuarters = s.nAvailableQuarters;
    k.AvailableHolds = s.nAvailableHolds;
    k.HangarBays = s.nHangarBays;
    k.BoatBayPoints = whole(value(s.txtBB));
    k.XOG = value(s.xogText) > 0;
}

// A new class's figures from the design's recompute.
row::ShipClass classFigures(const WorkingDesign& d, const DesignStats& s, const HullTypeRow& hull) {
    row::ShipClass k;
    takeDesignFigures(k, d, s, hull);
    k.DesignID = ShipDesignId(d.designID);
    k.HullSpaces = whole(value(s.txtSpaces));
    k.MagazineCapacity = value(s.txtMag);  // for missiles and small craft together
    return k;
}

}  // namespace

row::ShipClass designClassFigures(const WorkingDesign& d, const DesignContext& c) {
    return classFigures(d, computeStats(d, c.cat, c.type, c.hull, c.prices, {false, true}), c.hull);
}

std::optional<DesignContext> designContext(const TechCatalogue& cat, const WorkingDesign& d) {
    auto type = designType(d.designTypeID);
    auto hull = hullType(d.hullTypeID);
    if (!type || !hull) return std::nullopt;
    return DesignContext{cat, *type, *hull, modifierPrices()};
}

namespace {
// The rules rows a design is priced with, read as they stand when a command runs (a window's copy
// may be older than an edit of the hull types).
struct CurrentRules {
    TechCatalogue cat = TechCatalogue::load();
    std::optional<DesignContext> context;
    explicit CurrentRules(const WorkingDesign& d) : context(designContext(cat, d)) {}
    CurrentRules(const CurrentRules&) = delete;  // the context points into `cat`
    CurrentRules& operator=(const CurrentRules&) = delete;
};
}  // namespace

// ---- Save -----------------------------------------------------------------------------------

namespace {

// A name typed and no other design of the race's (the window held it to its length).
CommandRefusal designNameRefusal(Database& db, const WorkingDesign& d, RaceId raceID) {
    if (d.name.empty() || d.name == kEnterDesignName) return std::string(kUniqueDesignName);
    if (!db.scalar("select ShipDesignID from ShipDesign where RaceID = ? and Name = ? and ShipDesignID <> ?",
                   {Variant(raceID), Variant(d.name), Variant(d.designID)})
             .isEmpty())
        return std::string(kUniqueDesignName);
    return std::nullopt;
}

// Rack counts are whole and not below 0; the recompute holds them to the hull's room.
CommandRefusal rackCountsRefusal(const WorkingDesign& d) {
    for (const auto& [text, name] : {std::pair{&d.xoText, "XO racks"}, std::pair{&d.xogText, "XOg racks"}}) {
        std::string refusal;
        if (!readNumberBox(*text, {name, 0, 1e6, true}, &refusal)) return refusal;
    }
    return std::nullopt;
}

// The design code goes into every class's sheet and, on request, every ship's: it is the codes of
// systems as the component order writes them, or empty (the classes keep theirs).
CommandRefusal designCodeRefusal(const WorkingDesign& d, const TechCatalogue& cat) {
    if (d.controlSheet.empty()) return std::nullopt;
    std::vector<std::string> codes;
    for (const TechSystemRow& r : cat.rows()) codes.push_back(r.Code);
    if (supply::isDesignCode(d.controlSheet, codes)) return std::nullopt;
    return std::string(kBadDesignCode);
}

// The first class built on the saved design, if any.
std::optional<std::string> firstClassOf(Database& db, ShipDesignId designID) {
    if (!designID) return std::nullopt;
    Variant first = db.scalar("select ClassName from ShipClass where DesignID = ? order by ShipClassID", {Variant(designID)});
    if (first.isEmpty()) return std::nullopt;
    return first.toTextOr("");
}

// The design's row, updated or added (a new design takes its identifier).
void storeDesignRow(Database& db, WorkingDesign& d, RaceId raceID) {
    row::ShipDesign stored;
    stored.Name = d.name;
    stored.RaceID = RaceId(raceID);
    stored.DesignTypeID = DesignTypeId(d.designTypeID);
    stored.HullTypeID = HullTypeId(d.hullTypeID);
    stored.ControlSheet = d.controlSheet;
    stored.AtmosCap = d.mods.AC;
    stored.AdvMan = d.mods.AM;
    stored.AdvMan2 = d.mods.AM2;
    stored.AdvMan3 = d.mods.AM3;
    stored.EngTune2 = d.mods.IT2;
    stored.EngTune3 = d.mods.IT3;
    stored.EngTune4 = d.mods.IT4;
    stored.Cloak = d.mods.Cloak;
    stored.Armoured = d.mods.ArmXO;
    stored.XORacks = whole(value(d.xoText));
    stored.XOGRacks = whole(value(d.xogText));
    if (d.designID && designExists(db, d.designID)) {
        stored.ShipDesignID = d.designID;
        rows::update(db, stored);
    } else {
        rows::insertAll(db, stored);  // every column, as the design window shows it
        d.designID = stored.ShipDesignID;
    }
}

// The design's components, written afresh in one statement.
void storeComponents(Database& db, const WorkingDesign& d, const TechCatalogue& cat) {
    db.execute("delete from ShipComponent where ShipDesignID = ?", {Variant(d.designID)});
    std::string values;
    Params comps;
    for (const TechSystemRow& r : cat.rows()) {
        int32_t n = d.number(r.TechSystemID.value());
        if (n <= 0) continue;
        values += values.empty() ? "(?, ?, ?)" : ", (?, ?, ?)";
        comps.insert(comps.end(), {Variant(d.designID), Variant(r.TechSystemID.value()), Variant(n)});
    }
    if (!values.empty())
        db.execute("insert into ShipComponent (ShipDesignID, TechSystemID, NumberOfSystems) values " + values, comps);
}

// The damaged ships that kept their own sheets.
int64_t updateClassesOfDesign(Database& db, const WorkingDesign& d, const DesignContext& c, const DesignStats& s, double spaces,
                           bool updateShips) {
    ClassTexts t = composeClassTexts(classTextInput(d, s, c.hull.HullAbbr, ""), d, c.cat, ClassTextRule::SaveDesign);
    const double mag = value(s.txtMag);
    const std::string designCode =
        d.controlSheet.empty() ? std::string() : standardControlSheet(d.controlSheet, s.txtTM, s.txtSpeed);
    // Every class of the design takes the design's figures and texts; each keeps its name and
    // as much of its magazine for small craft as the new magazine holds.
    for (row::ShipClass k : rows::select<row::ShipClass>(db, "WHERE DesignID = ? ORDER BY ShipClassID", {d.designID})) {
        takeDesignFigures(k, d, s, c.hull);
        k.HullSpaces = whole(spaces);
        k.MagazineCapacitySF = std::min(k.MagazineCapacitySF, mag);
        k.MagazineCapacity = mag - k.MagazineCapacitySF;
        k.NameAndType = asciiUpper(k.ClassName) + t.NameAndType;
        k.HullMods = t.HullMods;
        k.Racks = t.Racks;
        k.SpacesTL = t.SpacesTL;
        k.ControlSheetA = t.ControlSheetA;
        k.Crew = t.Crew;
        k.FireMods = t.FireMods;
        k.CostMaint = t.CostMaint;
        k.WeaponList = t.WeaponList;
        k.ControlSheetB = t.ControlSheetB;
        using C = row::ShipClass;
        rows::update(db, k, &C::HullType, &C::HullSpaces, &C::DesignTypeID, &C::HullTypeID, &C::TL, &C::Cost,
                     &C::MaintenanceCost, &C::AtmosphereCapable, &C::Speed, &C::TurnMode, &C::AvailableQuarters,
                     &C::AvailableHolds, &C::HangarBays, &C::BoatBayPoints, &C::MagazineCapacitySF,
                     &C::MagazineCapacity, &C::XOG, &C::NameAndType, &C::HullMods, &C::Racks, &C::SpacesTL,
                     &C::ControlSheetA, &C::Crew, &C::FireMods, &C::CostMaint, &C::WeaponList, &C::ControlSheetB);
        if (!designCode.empty()) {
            k.DesignCode = designCode;
            rows::update(db, k, &C::DesignCode);
        }
        if (t.SurveyCapable) {
            k.SurveyCapable = *t.SurveyCapable;
            k.BodySurveyCapable = t.BodySurveyCapable.value_or(0);
            rows::update(db, k, &C::SurveyCapable, &C::BodySurveyCapable);
        }
    }
    // A damaged ship's control sheet carries its damage marks: it keeps its own.
    if (!updateShips) return 0;
    return supply::giveClassSheets(db, "ShipClassID IN (SELECT ShipClassID FROM ShipClass WHERE DesignID = ?)",
                                   {Variant(d.designID)}, true);
}

// A stored component order holding more of a system than the design now does.
std::string orderMismatch(Database& db, const WorkingDesign& d, const TechCatalogue& cat) {
    std::string mismatch;
    std::map<int32_t, int64_t> totals;
    for (const OrderTotal& o : rows::query<OrderTotal>(
             db,
             "select TechSystemID, sum(NumberOfSystems) as Total from DesignCompOrder where ShipDesignID = ? "
             "group by TechSystemID",
             {Variant(d.designID)}))
        totals[o.TechSystemID] = o.Total;
    for (const TechSystemRow& r : cat.rows()) {
        int32_t n = d.number(r.TechSystemID.value());
        auto it = totals.find(r.TechSystemID.value());
        if (n > 0 && it != totals.end() && n < it->second)
            mismatch += "There are " + std::to_string(it->second) + " " + r.Name + " in the component order and only " +
                        std::to_string(n) + " in the design. \r\n";
    }
    if (mismatch.empty()) return mismatch;
    return mismatch + "Please use the Set Component Order button to resolve this anomaly";
}

}  // namespace

namespace {
std::optional<row::ShipDesign> storedDesign(ShipDesignId designID) {
    return designID.real() ? rows::find<row::ShipDesign>(dbVeltrane(), designID) : std::nullopt;
}
bool raceOfGame(RaceId raceID) {
    return raceID.real() && rows::first<row::Race>(dbVeltrane(), "WHERE RaceID = ? AND GameID = ?", {raceID, game().nGameID});
}
}  // namespace

CommandRefusal SaveDesign::check() const {
    Database& db = dbVeltrane();
    elsewhere = false;
    if (!raceOfGame(raceID)) return std::string("Please choose a Race");
    // A saved design stays its race's; one gone since it was loaded is not made again.
    if (design.designID.real()) {
        const auto stored = storedDesign(design.designID);
        if (!stored) {
            elsewhere = true;
            return changedElsewhere("design", true);
        }
        if (stored->RaceID != raceID) return std::string(kRaceNotCovered);
    }
    if (auto r = designNameRefusal(db, design, raceID)) return r;
    if (auto r = rackCountsRefusal(design)) return r;
    const CurrentRules rules(design);
    if (!rules.context) return std::string(kNoDesignRules);
    if (auto r = designCodeRefusal(design, rules.cat)) return r;
    {
        const DesignContext& c = *rules.context;
        if (computeStats(design, c.cat, c.type, c.hull, c.prices, {false, true}).costPastColumn) return std::string(kDesignCostTooLarge);
    }
    // The design is written whole: refused when another copy changed it since it was loaded.
    if (design.designID && !design.storedStamp.empty() && designStamp(design.designID) != design.storedStamp) {
        elsewhere = true;
        return changedElsewhere("design", !designExists(db, design.designID));
    }
    // A design with classes is saved only when the user agreed to update them.
    if (firstClassOf(db, design.designID) && !updateClasses) return std::string(kClassesNotAgreed);
    return std::nullopt;
}

SaveQuestions saveQuestions(const WorkingDesign& d) {
    SaveQuestions q;
    const CurrentRules rules(d);
    if (rules.context) {
        const DesignContext& c = *rules.context;
        DesignStats s = computeStats(d, c.cat, c.type, c.hull, c.prices, {false, true});
        const double spaces = value(s.txtSpaces);
        const double support = value(s.txtLS) + (d.designTypeID.value() == 7 ? s.nSpecialSpaces : 0);
        if (spaces > support) q.warnings.push_back(kLifeSupportWarning);
        if (d.designTypeID.value() == 4 && spaces > 2000) q.warnings.push_back(kStationWarning);
    }
    if (const auto name = firstClassOf(dbVeltrane(), d.designID)) {
        q.updateClasses = "Saving this design will update the " + *name +
                          " class which is based on this design. Do you still wish to save any changes?";
        q.updateShips = "Do you want to update the control sheets of all ships of the " + *name + " class?";
    }
    return q;
}

void SaveDesign::apply() {
    Database& db = dbVeltrane();
    WorkingDesign& d = design;
    const CurrentRules rules(d);
    const DesignContext& context = *rules.context;  // checked in the same transaction
    DesignStats s = computeStats(d, context.cat, context.type, context.hull, context.prices, {false, true});
    d.xoText = s.xoText;
    d.xogText = s.xogText;
    const double spaces = value(s.txtSpaces);
    const bool hasClasses = firstClassOf(db, d.designID).has_value();
    storeDesignRow(db, d, raceID);
    storeComponents(db, d, context.cat);
    damagedKept = hasClasses ? updateClassesOfDesign(db, d, context, s, spaces, updateShips) : 0;
    saved = d.designID;
    mismatch = orderMismatch(db, d, context.cat);
}

std::optional<ShipDesignId> saveDesign(WorkingDesign& d, RaceId raceID) {
    return trap("cmdUpdate", [&]() -> std::optional<ShipDesignId> {
        SaveDesign cmd{RaceAccess(), d, raceID};
        if (cmd.check()) return std::nullopt;
        Transaction tx(dbVeltrane());
        cmd.apply();
        tx.commit();
        d = cmd.design;
        return cmd.saved;
    });
}

// ---- Class names --------------------------------------------------------------------------

std::string GetClassName(RaceId raceID) {
    return trap("GetClassName", [&]() -> std::string {
        if (!game().bUseThemes) return kEnterClassName;
        Database& db = dbVeltrane();
        if (db.scalar("select ThemeID from Race where RaceID = ?", {Variant(raceID)}).toLongOr(0) <= 1)
            return kEnterClassName;
        const auto next = rows::first<row::RaceClassName>(db, "WHERE RaceID = ? ORDER BY RaceClassNameID", {Variant(raceID)});
        if (!next) return kEnterClassName;
        db.execute("delete from RaceClassName where RaceClassNameID = ?", {next->RaceClassNameID});
        return next->RaceClassName_;
    });
}

void returnClassName(RaceId raceID, const std::string& name) {
    trap("GetClassName", [&] {
        dbVeltrane().execute("insert into RaceClassName (RaceID, RaceClassName) values (?, ?)",
                             {Variant(raceID), Variant(name)});
    });
}

ClassNamePicker::ClassNamePicker(RaceId defaultRaceID, bool spaceMaster, bool noThemedName, std::string designName)
    : noThemedName_(noThemedName), designName_(std::move(designName)) {
    trap("PopulateRaces", [&] {
        for (const row::Race& r : rows::select<row::Race>(
                 dbVeltrane(), "WHERE GameID = ? AND \"Default\" = 0 AND (? OR RaceID = ?) ORDER BY RaceTitle COLLATE NATURALSORT",
                 {game().nGameID, Variant(spaceMaster), Variant(defaultRaceID)}))
            races_.push_back({r.RaceTitle, r.RaceID.value()});
    });
    for (size_t i = 0; i < races_.size(); ++i)
        if (defaultRaceID.value() >= 1 && races_[i].itemData == defaultRaceID.value()) {
            pick(static_cast<int>(i));
            break;
        }
}

void ClassNamePicker::pick(int index) {
    if (index < 0 || index >= static_cast<int>(races_.size())) return;
    selected_ = index;
    const RaceId race(races_[index].itemData);
    if (!noThemedName_) {
        std::string name = GetClassName(race);
        if (name != kEnterClassName) {
            taken_.push_back({race, name});
            className = name;
            return;
        }
    }
    className = designName_;
}

std::optional<ClassNamePicker::Choice> ClassNamePicker::accept(std::string* refusal) {
    if (className.empty()) {
        if (refusal) *refusal = kPleaseEnterClassName;
        return std::nullopt;
    }
    if (selected_ < 0) {
        if (refusal) *refusal = kPleaseChooseRace;
        return std::nullopt;
    }
    done_ = true;
    taken_.clear();
    return Choice{RaceId(races_[selected_].itemData), className};
}

void ClassNamePicker::cancel() {
    if (done_) return;
    done_ = true;
    for (auto& [race, name] : taken_) returnClassName(race, name);
    taken_.clear();
}

// ---- Create Class ---------------------------------------------------------------------------

std::optional<std::string> classCreationRefusal(const WorkingDesign& d, bool designChanged, const TechCatalogue* cat) {
    if (d.controlSheet.empty()) return std::string(kEnterDesignCode);
    if (designChanged || !d.designID) return std::string(kSaveBeforeClass);
    // A class takes the sheet as it stands: one its order wrote before the components changed
    // would miss systems the class pays for.
    if (cat) {
        const std::string differs = sheetMismatch(d, *cat, storedOrder(d.designID));
        if (!differs.empty()) return std::string(kSheetMismatch) + "\r\n" + differs;
    }
    return std::nullopt;
}

CommandRefusal CreateClass::check() const {
    if (designChanged || !designID.real()) return std::string(kSaveBeforeClass);
    const TechCatalogue cat = TechCatalogue::load();
    const auto d = loadDesign(designID, cat);
    const auto stored = storedDesign(designID);
    if (!d || !stored) return std::string(kNoDesignRecord);
    if (auto refusal = classCreationRefusal(*d, false, &cat)) return refusal;
    const auto c = designContext(cat, *d);
    if (!c) return std::string(kNoDesignRules);
    // Saved under other prices, the design may cost more now than a class's cost holds.
    if (computeStats(*d, c->cat, c->type, c->hull, c->prices, {false, true}).costPastColumn) return std::string(kClassCostTooLarge);
    if (!raceOfGame(raceID)) return std::string("Please choose a Race");
    if (raceID != stored->RaceID && !access.spaceMaster()) return std::string(kRaceNotCovered);
    return std::nullopt;
}

void CreateClass::apply() {
    {
        // The design as saved, as the window showed it once its changes were saved.
        const TechCatalogue cat = TechCatalogue::load();
        const WorkingDesign d = *loadDesign(designID, cat);
        const DesignContext c = *designContext(cat, d);  // checked in the same transaction
        Database& db = dbVeltrane();
        DesignStats s = computeStats(d, c.cat, c.type, c.hull, c.prices, {false, true});
        ClassTexts t = composeClassTexts(classTextInput(d, s, c.hull.HullAbbr, className), d, c.cat);
        row::ShipClass k = classFigures(d, s, c.hull);
        k.RaceID = RaceId(raceID);
        k.ClassName = className;
        k.DesignCode = standardControlSheet(d.controlSheet, s.txtTM, s.txtSpeed);
        k.NameAndType = t.NameAndType;
        k.HullMods = t.HullMods;
        k.Racks = t.Racks;
        k.SpacesTL = t.SpacesTL;
        k.ControlSheetA = t.ControlSheetA;
        k.Crew = t.Crew;
        k.SurveyCapable = t.SurveyCapable.value_or(0);
        k.BodySurveyCapable = t.BodySurveyCapable.value_or(0);
        k.FireMods = t.FireMods;
        k.CostMaint = t.CostMaint;
        k.WeaponList = t.WeaponList;
        k.ControlSheetB = t.ControlSheetB;
        rows::insertAll(db, k);  // every column: the class's texts stand as composed, empty ones too
        made = k.ShipClassID;
    }
}


// ---- Copies ---------------------------------------------------------------------------------

ShipDesignId CopyShipDesign(ShipDesignId design) {
    return trap("CopyShipDesign", [&] {
        Database& db = dbVeltrane();
        Transaction tx(db);
        const ShipDesignId copy = copyDesignFor(db, design, rows::get<row::ShipDesign>(db, design).RaceID, false);
        tx.commit();
        return copy;
    });
}

ShipDesignId raceCopyDesign(ShipDesignId id, RaceId targetRaceID) {
    return trap("cmdRaceCopy", [&] {
        Database& db = dbVeltrane();
        Transaction tx(db);
        const ShipDesignId copy = copyDesignFor(db, id, targetRaceID, true);
        tx.commit();
        return copy;
    });
}

namespace {
// Whether the source class's names are Null: a copy keeps a Null name Null rather than
// "Copy of ".
struct ClassNamesNull {
    bool nameNull{}, typeNull{};
    VT_COLUMNS(ClassNamesNull, nameNull, typeNull)
};
}  // namespace

ShipClassId CopyClass(ShipClassId classID, ShipDesignId designID) {
    return trap("CopyClass", [&] {
        Database& db = dbVeltrane();
        row::ShipClass copy = rows::get<row::ShipClass>(db, classID);
        const auto nulls = rows::queryFirst<ClassNamesNull>(
            db, "SELECT ClassName IS NULL AS nameNull, NameAndType IS NULL AS typeNull FROM ShipClass WHERE ShipClassID = ?", {classID});
        copy.ShipClassID = ShipClassId();
        if (!nulls->nameNull) copy.ClassName = "Copy of " + copy.ClassName;
        if (!nulls->typeNull) copy.NameAndType = "Copy of " + copy.NameAndType;
        copy.DesignID = designID;
        copy.NameTypeID = 0;
        rows::insertAll(db, copy);
        copyChildRows(db, "ClassSC", "ClassSCID", "ClassID", classID, copy.ShipClassID);
        copyChildRows(db, "ClassOrdnance", "ClassOrdnanceID", "ShipClassID", classID, copy.ShipClassID);
        copyChildRows(db, "ClassXO", "", "ShipClassID", classID, copy.ShipClassID);
        return copy.ShipClassID;
    });
}

std::string storedDesignName(ShipDesignId id) {
    return dbVeltrane().scalar("select Name from ShipDesign where ShipDesignID = ?", {id}).toTextOr("");
}

CommandRefusal CopyDesign::check() const {
    if (!designExists(dbVeltrane(), designID)) return std::string(kNoDesignRecord);
    return std::nullopt;
}

void CopyDesign::apply() {
    made = CopyShipDesign(designID);
    if (withClasses)
        for (const row::ShipClass& c : rows::select<row::ShipClass>(dbVeltrane(), "WHERE DesignID = ? ORDER BY ShipClassID", {designID}))
            CopyClass(c.ShipClassID, made);
}

CommandRefusal RaceCopyDesign::check() const {
    if (!designExists(dbVeltrane(), designID)) return std::string(kNoDesignRecord);
    return std::nullopt;
}

void RaceCopyDesign::apply() { made = copyDesignFor(dbVeltrane(), designID, targetRaceID, true); }

// ---- Delete ---------------------------------------------------------------------------------

CommandRefusal DeleteDesign::check() const {
    Database& db = dbVeltrane();
    if (!designExists(db, designID)) return kNoDesignRecord;
    // The design's classes and ships go with it, and all that names them.
    const removal::Plan p = removal::plan(db, "ShipDesign", "SELECT ?", {designID});
    if (p.blocked()) return "Cannot delete this design as " + p.blockedBy;
    return std::nullopt;
}

void DeleteDesign::apply() { removal::removeOrRaise(dbVeltrane(), "ShipDesign", "SELECT ?", {designID}, "this design"); }

int entryAfterDelete(int oldIndex, int entries) {
    if (entries <= 0) return -1;
    int k = oldIndex <= 0 ? 1 : oldIndex;
    return std::min(k - 1, entries - 1);
}

}  // namespace vt
