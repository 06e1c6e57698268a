#include "autodesign/philedit.h"

#include <algorithm>

#include "autodesign/designfit.h"
#include "autodesign/philosophy.h"
#include "core/action.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "row/Race.h"
#include "row/RaceTech.h"
#include "row/rules.h"

namespace vt::autodesign {

namespace {

template <class R, class Key>
EntryList tableList(Key key) {
    EntryList out;
    for (const R& r : rules<R>()->rows()) out.push_back({key(r), r.Description});
    return out;
}

template <class R>
EntryList dpList() {
    return tableList<R>([](const R& r) { return static_cast<int32_t>(r.DPID); });
}

// What the window says when the designs cannot take the philosophy's engine: empty when they can.
std::string engineNoteFor(RaceId raceID, int32_t stored) {
    const int32_t fitted = fitting::designEngine(raceID, stored);
    if (stored == 0 || fitted == stored) return {};
    const auto* named = rules<row::TechSystem>()->find(TechSystemId(stored));
    const auto* taken = rules<row::TechSystem>()->find(TechSystemId(fitted));
    if (!named || !taken) return {};
    return "The philosophy's " + named->Name + " is not researched:\nits designs take the " + taken->Name;
}

}  // namespace

EntryList raceTechList(RaceId raceID, int32_t designItemType) {
    auto tech = rules<row::TechSystem>();
    std::vector<const row::TechSystem*> found;
    for (const auto& rt : rows::select<row::RaceTech>(dbVeltrane(), "WHERE RaceID = ?", {raceID})) {
        const auto* t = tech->find(TechSystemId(rt.TechID));
        if (t && t->DesignItemType == designItemType && std::find(found.begin(), found.end(), t) == found.end())
            found.push_back(t);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto* a, const auto* b) {
        return a->TechLevel != b->TechLevel ? a->TechLevel > b->TechLevel : a->TechSystemID.value() < b->TechSystemID.value();
    });
    EntryList out;
    for (const auto* t : found) out.push_back({t->TechSystemID.value(), t->Name});
    return out;
}

EntryList hullTypeList(DesignTypeId designTypeID) {
    std::vector<const row::HullType*> hulls;
    for (const auto& h : rules<row::HullType>()->rows())
        if (h.DesignTypeID == designTypeID) hulls.push_back(&h);
    std::stable_sort(hulls.begin(), hulls.end(), [](const auto* a, const auto* b) { return a->DisplayOrder < b->DisplayOrder; });
    EntryList out;
    for (const auto* h : hulls) out.push_back({h->HullTypeID.value(), h->HullTypeDesc});
    return out;
}

EntryList weaponTypeList(bool beam) {
    EntryList out;
    for (const auto& r : rules<row::DesignItemType>()->rows())
        if ((beam ? r.MaxChanceBeam : r.MaxChanceMissile) > 0) out.push_back({r.DesignItemTypeID.value(), r.Description});
    return out;
}

AutoDesignLoad loadAutoDesign(const RaceAccess& access, RaceId raceID) {
    // No race (the window opened without a default race) has nothing to show.
    if (raceID.value() > 0) access.require(raceID);
    AutoDesignLoad l;
    if (auto race = rows::find<row::Race>(dbVeltrane(), raceID)) l.raceTitle = race->RaceTitle;
    l.phil = rows::find<row::DesignPhil>(dbVeltrane(), raceID);
    l.engines = raceTechList(raceID, 21);
    l.shields = raceTechList(raceID, 1);
    l.armour = raceTechList(raceID, 2);
    l.pointDefence = raceTechList(raceID, 5);
    l.boatBays = raceTechList(raceID, 22);
    l.atmos = dpList<row::DPAtmos>();
    l.z2 = dpList<row::DPZ2>();
    l.mix = dpList<row::DPMix>();
    l.tuner = dpList<row::DPTuner>();
    l.tuner2 = dpList<row::DPTuner2>();
    l.jammer = dpList<row::DPJammer>();
    l.cloak = dpList<row::DPCloak>();
    l.xr = dpList<row::DPXr>();
    l.weaponLayout = dpList<row::DPWeaponLayout>();
    l.cvPassive = tableList<row::DPCVPassive>([](const row::DPCVPassive& r) { return r.PassiveID.value(); });
    l.weaponConfig = tableList<row::DPWeaponConfig>([](const row::DPWeaponConfig& r) { return r.WeaponConfigID.value(); });
    l.beamTypes = weaponTypeList(true);
    l.missileTypes = weaponTypeList(false);
    if (l.phil) {
        const auto& p = *l.phil;
        const int32_t beams[] = {p.WeaponChoiceBeam1, p.WeaponChoiceBeam2, p.WeaponChoiceBeam3,
                                 p.WeaponChoiceBeam4, p.WeaponChoiceBeam5, p.WeaponChoiceBeam6};
        const int32_t missiles[] = {p.WeaponChoiceMissile1, p.WeaponChoiceMissile2, p.WeaponChoiceMissile3,
                                    p.WeaponChoiceMissile4};
        for (int i = 0; i < 6; ++i) l.beamSystems[i] = raceTechList(raceID, beams[i]);
        for (int i = 0; i < 4; ++i) l.missileSystems[i] = raceTechList(raceID, missiles[i]);
        const auto listed = [&](int32_t id) {
            return std::any_of(l.engines.begin(), l.engines.end(), [id](const ListEntry& e) { return e.id == id; });
        };
        const int32_t stored = p.EngineTechID, fitted = fitting::designEngine(raceID, stored);
        if (stored != 0 && listed(stored))
            l.engineShown = stored;
        else if (listed(fitted))
            l.engineShown = fitted;
        else if (stored == 0 && !l.engines.empty())
            l.engineShown = l.engines.front().id;
        l.engineNote = engineNoteFor(raceID, stored);
    }
    const int32_t slotDesignTypes[7] = {1, 1, 1, 5, 5, 1, 3};
    for (int i = 0; i < 7; ++i) l.slotHulls[i] = hullTypeList(DesignTypeId(slotDesignTypes[i]));
    return l;
}

CommandRefusal ChooseWeaponType::check() const {
    if (rank < 1 || rank > (beam ? 6 : 4)) return std::string("Please choose a weapon rank");
    if (!rows::find<row::DesignPhil>(dbVeltrane(), raceID)) return std::string(kNoPhilosophy);
    return std::nullopt;
}

void ChooseWeaponType::apply() {
    auto p = rows::find<row::DesignPhil>(dbVeltrane(), raceID);
    int32_t* beams[] = {&p->WeaponChoiceBeam1, &p->WeaponChoiceBeam2, &p->WeaponChoiceBeam3,
                        &p->WeaponChoiceBeam4, &p->WeaponChoiceBeam5, &p->WeaponChoiceBeam6};
    int32_t* missiles[] = {&p->WeaponChoiceMissile1, &p->WeaponChoiceMissile2, &p->WeaponChoiceMissile3,
                           &p->WeaponChoiceMissile4};
    *(beam ? beams : missiles)[rank - 1] = designItemType.value();
    rows::update(dbVeltrane(), *p);
    systems = raceTechList(raceID, designItemType.value());
}

CommandRefusal NewPhilosophy::check() const {
    if (!raceID.real() || !rows::find<row::Race>(dbVeltrane(), raceID)) return std::string("Please choose a Race");
    return std::nullopt;
}

void NewPhilosophy::apply() {
    rollAndStorePhilosophy(raceID, &shortages);
    rolled = true;
}

namespace {

// The window's boxes with the columns they store into, their names and ranges.
struct PhilBox {
    const std::string* text;
    const char* name;
    double high;
    double scale;
    double* column;
};

std::vector<PhilBox> philBoxes(const PhilEdit& e, row::DesignPhil* p) {
    auto at = [p](double row::DesignPhil::* m) { return p ? &(p->*m) : nullptr; };
    return {
        {&e.shields, "Shields percentage", 100, 100, at(&row::DesignPhil::Shields)},
        {&e.armour, "Armour percentage", 100, 100, at(&row::DesignPhil::Armour)},
        {&e.pointDefence, "Point defence percentage", 100, 100, at(&row::DesignPhil::PointDefence)},
        {&e.ecm, "ECM position", 100, 1, at(&row::DesignPhil::ECM)},
        {&e.eccm, "ECCM position", 100, 1, at(&row::DesignPhil::ECCM)},
        {&e.jammer, "Jammer ECM position", 100, 1, at(&row::DesignPhil::Jammer)},
        {&e.cloak, "Cloak position", 100, 1, at(&row::DesignPhil::Cloak)},
        {&e.impMultiplex, "Improved multiplex position", 100, 1, at(&row::DesignPhil::ImpMultiplex)},
        {&e.multiplex, "Normal multiplex position", 100, 1, at(&row::DesignPhil::Multiplex)},
        {&e.pdPosition, "Point defence position", 100, 1, at(&row::DesignPhil::PDPosition)},
        {&e.boatBay, "Boat bay position", 100, 1, at(&row::DesignPhil::BoatBay)},
        {&e.lifeSupport, "Life support position", 100, 1, at(&row::DesignPhil::LifeSupport)},
        {&e.cmdDatalink, "Datalink position", 100, 1, at(&row::DesignPhil::CmdDatalink)},
        {&e.engTune2, "Engine tuner position", 100, 1, at(&row::DesignPhil::EngTune2)},
        {&e.mgTurns, "Turns of missile ammo", 1000, 1, at(&row::DesignPhil::MGTurns)},
        {&e.cvArmed, "CV armed percentage", 100, 100, at(&row::DesignPhil::CVArmedPercentage)},
        {&e.survey, "Survey instruments position", 100, 1, at(&row::DesignPhil::SurveyInstruments)},
        {&e.xr, "LR sensors position", 100, 1, at(&row::DesignPhil::Xr)},
    };
}

}  // namespace

CommandRefusal SaveAutoDesign::check() const {
    // Every box first: one refused box writes nothing.
    for (const PhilBox& b : philBoxes(edit, nullptr)) {
        std::string message;
        if (!readNumberBox(*b.text, NumberField{b.name, 0, b.high, false}, &message)) return message;
    }
    if (!raceID.real() || !rows::find<row::Race>(dbVeltrane(), raceID)) return std::string("Please choose a Race");
    // A choice is an entry of the list the window shows (the small craft bay of destroyers also
    // "None"): nothing else names a system, weapon or hull the race may design with.
    const AutoDesignLoad l = loadAutoDesign(access, raceID);
    const auto listed = [](const std::optional<int32_t>& v, const EntryList& list, bool none = false) {
        return !v || (none && *v == 0) || std::any_of(list.begin(), list.end(), [&](const ListEntry& x) { return x.id == *v; });
    };
    const PhilEdit& e = edit;
    bool ok = listed(e.engine, l.engines) && listed(e.cvPassive, l.cvPassive) && listed(e.ddBoatBay, l.boatBays, true) &&
              listed(e.bcBoatBay, l.boatBays) && listed(e.capitalBoatBay, l.boatBays) && listed(e.atmos, l.atmos) &&
              listed(e.z2, l.z2) && listed(e.mix, l.mix) && listed(e.tuner, l.tuner) && listed(e.tuner2, l.tuner2) &&
              listed(e.jammerID, l.jammer) && listed(e.cloakID, l.cloak) && listed(e.xrID, l.xr) &&
              listed(e.weaponLayout, l.weaponLayout) && listed(e.pdID, l.pointDefence);
    for (const auto& m : e.missiles) ok = ok && listed(m, l.missileTypes);
    for (const auto& b : e.beams) ok = ok && listed(b, l.beamTypes);
    for (const auto& k : e.configs) ok = ok && listed(k, l.weaponConfig);
    for (std::size_t i = 0; i < e.hulls.size(); ++i) ok = ok && listed(e.hulls[i], l.slotHulls[i]);
    if (!ok) return std::string(kChooseFromTheLists);
    return std::nullopt;
}

void SaveAutoDesign::apply() {
    const PhilEdit& e = edit;
    auto p = rows::find<row::DesignPhil>(dbVeltrane(), raceID);
    if (!p) return;
    for (const PhilBox& b : philBoxes(e, &*p)) *b.column = *readNumberBox(*b.text, NumberField{b.name, 0, b.high, false}) / b.scale;
    auto set = [](int32_t& column, const std::optional<int32_t>& v) {
        if (v) column = *v;
    };
    set(p->EngineTechID, e.engine);
    if (e.cvPassive) p->CVPassiveID = PassiveId(*e.cvPassive);
    set(p->DDBoatBayID, e.ddBoatBay);
    set(p->BCBoatBayID, e.bcBoatBay);
    set(p->CapitalBoatBayID, e.capitalBoatBay);
    set(p->AtmosID, e.atmos);
    set(p->Z2ID, e.z2);
    set(p->MixID, e.mix);
    set(p->TunerID, e.tuner);
    set(p->Tuner2ID, e.tuner2);
    set(p->JammerID, e.jammerID);
    set(p->CloakID, e.cloakID);
    set(p->XRID, e.xrID);
    set(p->WeaponLayoutID, e.weaponLayout);
    if (e.pdID) p->PointDefenceID = PointDefenceId(*e.pdID);
    int32_t* missiles[] = {&p->WeaponChoiceMissile1, &p->WeaponChoiceMissile2, &p->WeaponChoiceMissile3,
                           &p->WeaponChoiceMissile4};
    int32_t* beams[] = {&p->WeaponChoiceBeam1, &p->WeaponChoiceBeam2, &p->WeaponChoiceBeam3,
                        &p->WeaponChoiceBeam4, &p->WeaponChoiceBeam5, &p->WeaponChoiceBeam6};
    int32_t* configs[] = {&p->WeaponConfig1, &p->WeaponConfig2, &p->WeaponConfig3};
    for (int i = 0; i < 4; ++i) set(*missiles[i], e.missiles[i]);
    for (int i = 0; i < 6; ++i) set(*beams[i], e.beams[i]);
    for (int i = 0; i < 3; ++i) set(*configs[i], e.configs[i]);
    for (int slot = 1; slot <= kHullSlots; ++slot) {
        set(slotHull(*p, slot), e.hulls[slot - 1]);
        slotConfig(*p, slot) = e.slotConfigPos[slot - 1] + 1;
        slotXO(*p, slot) = e.slotXOPos[slot - 1];
    }
    rows::update(dbVeltrane(), *p);
    saved = true;
    engineNote = engineNoteFor(raceID, p->EngineTechID);
}

std::string percentText(double fraction) { return GeneralText(fraction * 100, 15); }

std::string numberText(double value) { return GeneralText(value, 15); }

std::string clampPercentageText(const std::string& text) {
    double v = 0;
    if (!ReadLeadingNumber(text, v)) return text;
    if (v < 0) return "0";
    if (v > 100) return "100";
    return text;
}

}  // namespace vt::autodesign
