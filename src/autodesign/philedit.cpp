#include "autodesign/philedit.h"

#include <algorithm>

#include "autodesign/philosophy.h"
#include "core/action.h"
#include "core/context.h"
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
    }
    const int32_t slotDesignTypes[7] = {1, 1, 1, 5, 5, 1, 3};
    for (int i = 0; i < 7; ++i) l.slotHulls[i] = hullTypeList(DesignTypeId(slotDesignTypes[i]));
    return l;
}

std::optional<EntryList> chooseWeaponType(const RaceAccess& access, RaceId raceID, bool beam, int rank, int32_t designItemType) {
    std::optional<EntryList> out;
    runAction(beam ? "cboBeam" : "cboMissile_Click", [&] {
        access.require(raceID);
        auto p = rows::find<row::DesignPhil>(dbVeltrane(), raceID);
        if (!p) return;
        int32_t* beams[] = {&p->WeaponChoiceBeam1, &p->WeaponChoiceBeam2, &p->WeaponChoiceBeam3,
                            &p->WeaponChoiceBeam4, &p->WeaponChoiceBeam5, &p->WeaponChoiceBeam6};
        int32_t* missiles[] = {&p->WeaponChoiceMissile1, &p->WeaponChoiceMissile2, &p->WeaponChoiceMissile3,
                               &p->WeaponChoiceMissile4};
        if (rank < 1 || rank > (beam ? 6 : 4)) return;
        *(beam ? beams : missiles)[rank - 1] = designItemType;
        rows::update(dbVeltrane(), *p);
        out = raceTechList(raceID, designItemType);
    });
    return out;
}

bool newPhilosophyFor(const RaceAccess& access, RaceId raceID, std::vector<std::string>* shortages) {
    bool rolled = false;
    runAction("cmdNew", [&] {
        access.require(raceID);
        if (!rows::find<row::Race>(dbVeltrane(), raceID)) return;
        rollAndStorePhilosophy(raceID, shortages);
        rolled = true;
    });
    return rolled;
}

bool saveAutoDesign(const RaceAccess& access, RaceId raceID, const PhilEdit& e, std::string* refusal) {
    // Every box first: one refused box writes nothing.
    struct Box {
        const std::string* text;
        const char* name;
        double high;
        double scale;
        double* column;
    };
    bool saved = false;
    runAction("SaveDP", [&] {
        access.require(raceID);
        auto p = rows::find<row::DesignPhil>(dbVeltrane(), raceID);
        if (!p) return;
        const Box boxes[] = {
            {&e.shields, "Shields percentage", 100, 100, &p->Shields},
            {&e.armour, "Armour percentage", 100, 100, &p->Armour},
            {&e.pointDefence, "Point defence percentage", 100, 100, &p->PointDefence},
            {&e.ecm, "ECM position", 100, 1, &p->ECM},
            {&e.eccm, "ECCM position", 100, 1, &p->ECCM},
            {&e.jammer, "Jammer ECM position", 100, 1, &p->Jammer},
            {&e.cloak, "Cloak position", 100, 1, &p->Cloak},
            {&e.impMultiplex, "Improved multiplex position", 100, 1, &p->ImpMultiplex},
            {&e.multiplex, "Normal multiplex position", 100, 1, &p->Multiplex},
            {&e.pdPosition, "Point defence position", 100, 1, &p->PDPosition},
            {&e.boatBay, "Boat bay position", 100, 1, &p->BoatBay},
            {&e.lifeSupport, "Life support position", 100, 1, &p->LifeSupport},
            {&e.cmdDatalink, "Datalink position", 100, 1, &p->CmdDatalink},
            {&e.engTune2, "Engine tuner position", 100, 1, &p->EngTune2},
            {&e.mgTurns, "Turns of missile ammo", 1000, 1, &p->MGTurns},
            {&e.cvArmed, "CV armed percentage", 100, 100, &p->CVArmedPercentage},
            {&e.survey, "Survey instruments position", 100, 1, &p->SurveyInstruments},
            {&e.xr, "LR sensors position", 100, 1, &p->Xr},
        };
        std::vector<double> values;
        for (const Box& b : boxes) {
            std::string message;
            auto v = readNumberBox(*b.text, NumberField{b.name, 0, b.high, false}, &message);
            if (!v) {
                if (refusal) *refusal = message;
                return;
            }
            values.push_back(*v / b.scale);
        }
        for (std::size_t i = 0; i < values.size(); ++i) *boxes[i].column = values[i];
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
    });
    return saved;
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
