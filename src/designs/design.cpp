#include "designs/design.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/databases.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "row/RaceTech.h"
#include "row/ShipComponent.h"
#include "row/ShipDesign.h"
#include "core/errors.h"
#include "core/numbers.h"

namespace vt {

void clickModification(Modifications& m, ModBox box, bool tickedNow) {
    auto set = [&](ModBox b, bool v) {
        switch (b) {
        case ModBox::AC: m.AC = v; break;
        case ModBox::AM: m.AM = v; break;
        case ModBox::AM2: m.AM2 = v; break;
        case ModBox::AM3: m.AM3 = v; break;
        case ModBox::IT2: m.IT2 = v; break;
        case ModBox::IT3: m.IT3 = v; break;
        case ModBox::IT4: m.IT4 = v; break;
        case ModBox::Cloak: m.Cloak = v; break;
        case ModBox::ArmXO: m.ArmXO = v; break;
        }
    };
    set(box, tickedNow);
    if (!tickedNow) return;
    const ModBox manoeuvre[] = {ModBox::AM, ModBox::AM2, ModBox::AM3};
    const ModBox tuners[] = {ModBox::IT2, ModBox::IT3, ModBox::IT4};
    for (const auto* group : {manoeuvre, tuners})
        if (std::find(group, group + 3, box) != group + 3)
            for (int i = 0; i < 3; ++i)
                if (group[i] != box) set(group[i], false);
}

int32_t WorkingDesign::number(int32_t id) const {
    auto it = numbers.find(id);
    return it == numbers.end() ? 0 : it->second;
}

void WorkingDesign::setNumber(int32_t id, int32_t n) {
    if (n > 0)
        numbers[id] = n;
    else
        numbers.erase(id);
}

int32_t stepFor(bool x10, bool x100) { return x100 ? 100 : x10 ? 10 : 1; }

std::optional<std::string> addComponent(WorkingDesign& d, const TechCatalogue& cat, TechSystemId techSystemID, int32_t step,
                                        float typeMaintenance) {
    const int32_t id = techSystemID.value();
    const TechSystemRow* row = cat.find(id);
    if (!row) return std::nullopt;
    std::optional<std::string> notice;
    if (row->NoteID == NoteKind::SurveyInstrument && typeMaintenance < 0.15f) notice = kScienceNotice;
    d.setNumber(id, d.number(id) + step);
    return notice;
}

void removeComponent(WorkingDesign& d, TechSystemId techSystemID, int32_t step) {
    const int32_t id = techSystemID.value();
    d.setNumber(id, std::max(0, d.number(id) - step));
}

bool allowedOn(const TechSystemRow& row, int category) {
    switch (category) {
    case 0: return row.AllowedOnBase;
    case 1: return row.AllowedOnShip;
    case 2: return row.AllowedOnPDC;
    case 3: return row.AllowedOnAF;
    }
    return false;
}

void purgeForCategory(WorkingDesign& d, const TechCatalogue& cat, int category) {
    for (auto it = d.numbers.begin(); it != d.numbers.end();) {
        const TechSystemRow* row = cat.find(it->first);
        if (row && !allowedOn(*row, category))
            it = d.numbers.erase(it);
        else
            ++it;
    }
}

void addBasics(WorkingDesign& d, const TechCatalogue& cat, const HullTypeRow& hull) {
    auto set = [&](int32_t id, int32_t n) {
        if (cat.find(id)) d.setNumber(id, n);
    };
    set(hull.EngineTypeID, hull.MaxEngines);
    set(hull.HoldType == 1 ? techid::Stores : techid::CargoHold, 1);
    if (hull.HullSpaces > 30) set(techid::Bridge, 1);
    if (hull.QType == -1) {
        set(techid::CompactQuarters, 1);
    } else if (hull.QType == 0) {
        set(techid::CompactQuarters, 2);
    } else if (hull.QType > 0) {
        // One life support plant for every five quarters, rounded up.
        set(techid::LifeSupport, static_cast<int32_t>(std::floor((hull.QType - 1) / 5.0 + 1)));
        set(techid::Quarters, hull.QType);
    }
    // A QType below -1 would ask for a negative number of quarters: such a hull adds none.
}

// ---- The tech list -------------------------------------------------------------------------

std::optional<std::vector<TechListRow>> techList(const TechListOptions& o, std::string* refusal) {
    if (o.levelFilter == TechLevelFilter::Single && o.level == 0) {
        if (refusal) *refusal = kEnterViewTechLevel;
        return std::nullopt;
    }
    if (o.levelFilter == TechLevelFilter::Max && o.level == 0) {
        if (refusal) *refusal = kEnterMaxTechLevel;
        return std::nullopt;
    }
    return trap("DisplayTechSystems", [&] {
        Database& db = dbVeltrane();
        std::set<int32_t> known;
        int32_t raceLevel = 0;
        if (o.defaultRaceOnly) {
            raceLevel = db.scalar("select TechLevel from Race where RaceID = ?", {Variant(o.raceID)}).toLongOr(0);
            for (const auto& t : rows::select<row::RaceTech>(db, "WHERE RaceID = ? AND (Researching = 0 OR Researching = 2)",
                                                             {Variant(o.raceID)}))
                known.insert(t.TechID);
        }
        auto allowed = [&](const TechSystemRow& t) {
            switch (o.group) {
            case TechGroup::All: if (t.TechSystemID.value() <= 0) return false; break;
            case TechGroup::Military: if (!t.Military) return false; break;
            case TechGroup::NonMilitary: if (t.Military) return false; break;
            }
            if (!o.kzr && !o.preKzr && t.KZRStatus != 0) return false;
            if (o.kzr && !o.preKzr && t.KZRStatus != 0 && t.KZRStatus != 1) return false;
            if (!o.kzr && o.preKzr && t.KZRStatus != 0 && t.KZRStatus != 2) return false;
            if (o.defaultRaceOnly && (!known.count(t.TechSystemID.value()) ||
                                      (t.NoteID == NoteKind::TechLevelLimited && t.TechLevel > raceLevel)))
                return false;
            if (o.levelFilter == TechLevelFilter::Single && t.TechLevel != o.level) return false;
            if (o.levelFilter == TechLevelFilter::Max && t.TechLevel > o.level) return false;
            if (!o.allowDorvess && t.DorvessTech) return false;
            switch (o.category) {
            case 0: return t.AllowedOnBase;
            case 1: return t.AllowedOnShip;
            case 2: return t.AllowedOnPDC;
            case 3: return t.AllowedOnAF;
            default: return false;
            }
        };
        std::vector<const TechSystemRow*> chosen;
        for (const TechSystemRow& t : *rules<row::TechSystem>())
            if (allowed(t)) chosen.push_back(&t);
        auto byName = [](const TechSystemRow* a, const TechSystemRow* b) { return lessNoCase(a->Name, b->Name); };
        auto sameName = [&](const TechSystemRow* a, const TechSystemRow* b) { return !byName(a, b) && !byName(b, a); };
        std::stable_sort(chosen.begin(), chosen.end(), [&](const TechSystemRow* a, const TechSystemRow* b) {
            switch (o.order) {
            case TechOrder::Name: return byName(a, b) || (sameName(a, b) && a->TechLevel < b->TechLevel);
            case TechOrder::TechLevel: return a->TechLevel < b->TechLevel || (a->TechLevel == b->TechLevel && byName(a, b));
            case TechOrder::Code: return lessNoCase(a->Code, b->Code);
            }
            return false;
        });
        std::vector<TechListRow> out;
        for (const TechSystemRow* r : chosen) {
            TechListRow row;
            row.TechSystemID = r->TechSystemID;
            row.cells[0] = r->Name;
            row.cells[1] = r->Code;
            row.cells[2] = r->TechLevel == 0 ? "IND2" : std::to_string(r->TechLevel);
            row.cells[3] = GeneralText(static_cast<float>(r->Cost), 7);
            row.cells[4] = GeneralText(static_cast<float>(r->Spaces), 7);
            row.cells[5] = r->Military ? "Yes" : "No";
            out.push_back(std::move(row));
        }
        return std::optional<std::vector<TechListRow>>(std::move(out));
    });
}

bool raceHasTechnology(RaceId raceID) {
    return !dbVeltrane().scalar("select 1 from RaceTech where RaceID = ? limit 1", {Variant(raceID)}).isEmpty();
}

ModificationAccess modificationAccess(RaceId raceID) {
    return trap("DisplayTechSystems", [&] {
        ModificationAccess a;
        for (const row::RaceTech& t : rows::select<row::RaceTech>(
                 dbVeltrane(), "WHERE RaceID = ? AND (Researching = 0 OR Researching = 2)", {Variant(raceID)})) {
            switch (t.TechID) {
            case techid::Atmospheric: a.AC = true; break;
            case techid::AdvMan: a.AM = true; break;
            case techid::AdvMan2: a.AM2 = true; break;
            case techid::AdvMan3: a.AM3 = true; break;
            case techid::Cloak: a.Cloak = true; break;
            case techid::Tuner2: a.IT2 = true; break;
            case techid::Tuner3: a.IT3 = true; break;
            case techid::Tuner4: a.IT4 = true; break;
            case techid::XORacks: a.XO = true; break;
            case techid::ArmouredXO: a.ArmXO = true; break;
            default: break;
            }
        }
        return a;
    });
}

// ---- Saved designs -------------------------------------------------------------------------

std::vector<FillItem> designListItems(RaceId raceID) {
    return trap("PopulateDesigns", [&] {
        std::vector<FillItem> items;
        for (const auto& d : rows::select<row::ShipDesign>(dbVeltrane(),
                                                           "WHERE RaceID = ? ORDER BY Name COLLATE NATURALSORT, ShipDesignID",
                                                           {Variant(raceID)}))
            items.push_back({d.Name, d.ShipDesignID.value()});
        return items;
    });
}

std::string designStamp(ShipDesignId id) {
    Database& db = dbVeltrane();
    auto row = rows::find<row::ShipDesign>(db, id);
    if (!row) return {};
    std::string out = rows::rowText(*row);
    for (const auto& c : rows::select<row::ShipComponent>(db, "WHERE ShipDesignID = ? ORDER BY rowid", {id}))
        out += rows::rowText(c);
    return out;
}

std::optional<WorkingDesign> loadDesign(ShipDesignId id, const TechCatalogue& cat, std::vector<TechSystemId>* skipped) {
    return trap("cboDesigns", [&]() -> std::optional<WorkingDesign> {
        Database& db = dbVeltrane();
        auto row = rows::find<row::ShipDesign>(db, id);
        if (!row) return std::nullopt;
        WorkingDesign d;
        d.designID = row->ShipDesignID;
        d.name = row->Name;
        d.designTypeID = row->DesignTypeID;
        d.hullTypeID = row->HullTypeID;
        d.controlSheet = row->ControlSheet;
        d.mods.AC = row->AtmosCap;
        d.mods.AM = row->AdvMan;
        d.mods.AM2 = row->AdvMan2;
        d.mods.AM3 = row->AdvMan3;
        d.mods.IT2 = row->EngTune2;
        d.mods.IT3 = row->EngTune3;
        d.mods.IT4 = row->EngTune4;
        d.mods.Cloak = row->Cloak;
        d.mods.ArmXO = row->Armoured;
        d.xoText = std::to_string(row->XORacks);
        d.xogText = std::to_string(row->XOGRacks);
        for (const auto& c : rows::select<row::ShipComponent>(db, "WHERE ShipDesignID = ? ORDER BY rowid", {Variant(id)})) {
            int32_t tech = c.TechSystemID.value();
            if (!cat.find(tech)) {
                if (skipped) skipped->push_back(c.TechSystemID);
                continue;
            }
            d.setNumber(tech, c.NumberOfSystems);
        }
        d.storedStamp = designStamp(id);
        return d;
    });
}

}  // namespace vt
