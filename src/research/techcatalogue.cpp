#include "research/techcatalogue.h"

#include <algorithm>

#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "research/research.h"
#include "research/techforms.h"
#include "row/ExpendType.h"
#include "row/Expendables.h"
#include "row/Notes.h"
#include "row/TechSystem.h"

namespace vt::research {

namespace {

using vt::shorthand::db;
using vt::shorthand::id;

// The first item made of the system; the editor changes it, so a copy.
std::optional<row::Expendables> expendableOf(TechSystemId techSystemID) {
    for (const row::Expendables& e : *rules<row::Expendables>())
        if (e.TechSystemID == techSystemID) return e;
    return std::nullopt;
}

// The system as the catalogue holds it (the editor reloads the catalogue after every write).
std::optional<row::TechSystem> stored(TechSystemId techSystemID) {
    const row::TechSystem* t = rules<row::TechSystem>()->find(techSystemID);
    if (!t) return std::nullopt;
    return *t;
}

// The columns the editor writes, so a new row holds them whatever the table's defaults are.
void writeEdited(const row::TechSystem& t) {
    using T = row::TechSystem;
    rows::update(db(), t, &T::Name, &T::Code, &T::TechLevel, &T::Cost, &T::Spaces, &T::DevelopCost, &T::HTK,
                 &T::CSDisplayLevel, &T::TargetsBonus, &T::AttDefBonus, &T::CargoPoints, &T::XOReq, &T::Military,
                 &T::OffensiveMilitary, &T::ExpendableOrdnance, &T::DorvessTech, &T::AllowedOnShip,
                 &T::AllowedOnBase, &T::AllowedOnPDC, &T::AllowedOnAF, &T::AutoDevelopID, &T::AutoDevelopID2,
                 &T::NoteID, &T::AdditionalInfo);
}

struct NumberBox {
    std::string TechForm::*text;
    TechBox box;
    NumberField field;
};

}  // namespace

std::vector<CatalogueEntry> catalogueSystems() {
    std::vector<const row::TechSystem*> all;
    const auto tech = rules<row::TechSystem>();
    for (const auto& t : *tech)
        if (t.TechSystemID.value() > 0) all.push_back(&t);
    std::stable_sort(all.begin(), all.end(), [](const row::TechSystem* a, const row::TechSystem* b) {
        return a->TechLevel != b->TechLevel ? a->TechLevel < b->TechLevel : a->Name < b->Name;
    });
    std::vector<CatalogueEntry> out;
    out.reserve(all.size());
    for (const auto* t : all) out.push_back({t->TechSystemID.value(), t->Name});
    return out;
}

std::vector<CatalogueEntry> expendableTypes() {
    std::vector<CatalogueEntry> out;
    for (const auto& e : *rules<row::ExpendType>()) out.push_back({e.ExpendTypeID.value(), e.ExpendTypeDesc});
    return out;
}

std::vector<CatalogueEntry> specialTypes() {
    std::vector<CatalogueEntry> out;
    for (const auto& n : *rules<row::Notes>()) out.push_back({n.NoteID.value(), n.NoteDescription});
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.text < b.text; });
    return out;
}

std::optional<TechForm> showTechSystem(TechSystemId techSystemID) {
    const auto t = stored(techSystemID);
    if (!t) return std::nullopt;
    TechForm f;
    showTechBasics(f, *t);
    f.htk = NumberText(t->HTK);
    f.csPriority = NumberText(t->CSDisplayLevel);
    f.targets = NumberText(t->TargetsBonus);
    f.combatBonus = NumberText(t->AttDefBonus);
    f.cargo = NumberText(t->CargoPoints);
    f.xo = NumberText(t->XOReq);
    f.dorvess = t->DorvessTech;
    const auto tech = rules<row::TechSystem>();
    // A pre-requisite that is not in the catalogue shows as none.
    if (t->AutoDevelopID > 0 && tech->find(TechSystemId(t->AutoDevelopID))) f.prerequisiteA = t->AutoDevelopID;
    if (t->AutoDevelopID2 > 0 && tech->find(TechSystemId(t->AutoDevelopID2))) f.prerequisiteB = t->AutoDevelopID2;
    const row::Notes* note = t->NoteID.value() > 0 ? rules<row::Notes>()->find(t->NoteID) : nullptr;
    if (note) {
        f.special = note->NoteID.value();
        f.additional = NumberText(t->AdditionalInfo);
        f.additionalCaption = note->AIDesc;
    } else {
        f.additional = "0";
        f.additionalCaption = kNoAdditionalInfo;
    }
    f.boatBay = "0";
    f.buildSpace = "0";
    if (const auto e = expendableOf(techSystemID)) {
        f.boatBay = NumberText(e->BoatBayPoints);
        f.buildSpace = NumberText(e->BuildSpace);
        const int types = static_cast<int>(rules<row::ExpendType>()->size());
        f.expendType = e->Type >= 1 && e->Type <= types ? e->Type : 0;
    }
    return f;
}

void NewTechSystem::apply() {
    row::TechSystem t;
    t.Name = kNewTechName;
    t.Code = kNewTechCode;
    t.TechLevel = 1;
    t.DevelopCost = 1000;
    t.HTK = 1;
    t.UserAdded = true;
    rows::insert(db(), t);
    writeEdited(t);
    rows::update(db(), t, &row::TechSystem::UserAdded);
    reloadRules();
    added = t.TechSystemID;
}

TechRead readTechForm(TechForm f) {
    TechRead out;
    const std::pair<const std::string*, std::pair<TechBox, const char*>> required[] = {
        {&f.code, {TechBox::Code, kEnterCode}},
        {&f.level, {TechBox::Level, kEnterTechLevel}},
        {&f.cost, {TechBox::Cost, kEnterCost}},
        {&f.spaces, {TechBox::Spaces, kEnterSpaces}},
        {&f.developCost, {TechBox::DevelopCost, kEnterDevCost}},
    };
    for (const auto& [text, refusal] : required)
        if (text->empty()) {
            out.message = refusal.second;
            out.focus = refusal.first;
            return out;
        }
    if (f.prerequisiteA == 0 && f.prerequisiteB != 0) {
        f.prerequisiteA = f.prerequisiteB;
        f.prerequisiteB = 0;
    }
    if (f.prerequisiteA != 0) f.developCost = "0";

    constexpr double kBig = 1e9;
    const bool withExpendable = f.expendType > 0;
    std::vector<NumberBox> boxes = {
        {&TechForm::cost, TechBox::Cost, {"Cost", 0, kBig, false}},
        {&TechForm::spaces, TechBox::Spaces, {"Hull spaces", 0, 100000, false}},
        {&TechForm::developCost, TechBox::DevelopCost, {"Development cost", 0, kBig, true}},
        {&TechForm::htk, TechBox::HTK, {"Hits to kill", 0, 100000, true}},
        {&TechForm::csPriority, TechBox::CSPriority, {"CS priority", 0, 100000, true}},
        {&TechForm::targets, TechBox::Targets, {"Add targets", 0, 1000, true}},
        {&TechForm::combatBonus, TechBox::CombatBonus, {"Combat bonus", -1000, 1000, true}},
        {&TechForm::cargo, TechBox::Cargo, {"Cargo points", 0, 100000, true}},
        {&TechForm::xo, TechBox::XO, {"XO capacity", 0, 1000, true}},
        {&TechForm::additional, TechBox::Additional, {"Special value", -kBig, kBig, false}},
    };
    if (withExpendable) {
        boxes.push_back({&TechForm::boatBay, TechBox::BoatBay, {"Boat bay points", 0, 100000, false}});
        boxes.push_back({&TechForm::buildSpace, TechBox::BuildSpace, {"Shipyard capacity", 0, kBig, false}});
    }
    TechEntry entry;
    if (f.level != kLevelZero) {
        const auto v = readNumberBox(f.level, {"Tech level", 0, 99, true}, &out.message);
        if (!v) {
            out.focus = TechBox::Level;
            return out;
        }
        entry.level = static_cast<int32_t>(*v);
    }
    for (const auto& b : boxes) {
        const auto v = readNumberBox(f.*b.text, b.field, &out.message);
        if (!v) {
            out.focus = b.box;
            return out;
        }
        entry.values.push_back(*v);
    }
    out.message.clear();
    entry.form = std::move(f);
    out.entry = std::move(entry);
    return out;
}

CommandRefusal SaveTechSystem::check() const {
    const TechRead read = readTechForm(form);
    if (!read.entry) return read.message;
    const auto tech = rules<row::TechSystem>();
    for (const int32_t p : {form.prerequisiteA, form.prerequisiteB})
        if (p != 0 && (p < 0 || !tech->find(TechSystemId(p)))) return std::string(kUnknownPrerequisite);
    if (form.special != 0 && (form.special < 0 || !rules<row::Notes>()->find(NoteId(form.special))))
        return std::string(kUnknownSpecial);
    if (form.expendType < 0 || form.expendType > static_cast<int>(rules<row::ExpendType>()->size()))
        return std::string(kUnknownExpendType);
    return std::nullopt;
}

void SaveTechSystem::apply() {
    const TechRead read = readTechForm(form);
    if (!read.entry) return;
    const TechEntry& entry = *read.entry;
    const TechForm& f = entry.form;
    const std::vector<double>& values = entry.values;
    const bool withExpendable = f.expendType > 0;
    auto t = stored(techSystemID);
    if (!t) return;
    auto whole = [](double v) { return static_cast<int32_t>(v); };
    writeTechTicks(*t, f);
    t->DorvessTech = f.dorvess;
    t->Name = f.name;
    t->Code = f.code;
    t->TechLevel = entry.level;
    t->Cost = static_cast<float>(values[0]);
    t->Spaces = static_cast<float>(values[1]);
    t->DevelopCost = whole(values[2]);
    t->HTK = whole(values[3]);
    t->CSDisplayLevel = whole(values[4]);
    t->TargetsBonus = whole(values[5]);
    t->AttDefBonus = whole(values[6]);
    t->CargoPoints = whole(values[7]);
    t->XOReq = whole(values[8]);
    t->AdditionalInfo = static_cast<float>(values[9]);
    t->AutoDevelopID = f.prerequisiteA;
    t->AutoDevelopID2 = f.prerequisiteB;
    t->NoteID = NoteId(f.special);
    if (withExpendable) {
        t->ShipyardBuild = true;
        auto e = expendableOf(techSystemID);
        if (!e) {
            row::Expendables added;
            added.TechSystemID = techSystemID;
            rows::insert(db(), added);
            e = added;
        }
        e->Type = f.expendType;
        e->BoatBayPoints = static_cast<float>(values[10]);
        e->BuildSpace = static_cast<float>(values[11]);
        rows::update(db(), *e, &row::Expendables::Type, &row::Expendables::BoatBayPoints,
                     &row::Expendables::BuildSpace);
        rows::update(db(), *t, &row::TechSystem::ShipyardBuild);
    }
    writeEdited(*t);
    reloadRules();
    saved = true;
}

CommandRefusal DeleteTechSystem::check() const {
    const auto t = stored(techSystemID);
    if (!t) return std::nullopt;
    auto refuse = [&](const std::string& reason) { return CommandRefusal("Cannot delete " + t->Name + " as " + reason); };
    const int32_t raw = techSystemID.value();
    const auto tech = rules<row::TechSystem>();
    const bool needed = std::any_of(tech->begin(), tech->end(), [&](const row::TechSystem& o) {
        return o.TechSystemID != t->TechSystemID && (o.AutoDevelopID == raw || o.AutoDevelopID2 == raw);
    });
    if (needed) return refuse("other tech systems have it as a pre-requisite");
    const auto own = removal::plan(db(), "TechSystem", "SELECT ?", {id(raw)});
    if (own.blocked()) return refuse(own.blockedBy);
    const auto items = removal::plan(db(), "Expendables", "SELECT ExpendID FROM Expendables WHERE TechSystemID = ?", {id(raw)});
    if (items.blocked()) return refuse(items.blockedBy);
    return std::nullopt;
}

void DeleteTechSystem::apply() {
    if (!stored(techSystemID)) return;
    const int32_t raw = techSystemID.value();
    removal::remove(db(), "Expendables", "SELECT ExpendID FROM Expendables WHERE TechSystemID = ?", {id(raw)});
    removal::remove(db(), "TechSystem", "SELECT ?", {id(raw)});
    reloadRules();
    deleted = true;
}

}  // namespace vt::research
