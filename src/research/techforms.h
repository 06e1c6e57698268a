#pragma once
// What both tech system editors show and write alike: the name, code, level and costs as their
// boxes show them, and the allowed-on and military ticks.
#include "core/numbers.h"
#include "research/techcatalogue.h"
#include "row/TechSystem.h"

namespace vt::research {

template <class Form>
void showTechBasics(Form& f, const row::TechSystem& t) {
    f.name = t.Name;
    f.code = t.Code;
    f.level = t.TechLevel == 0 ? kLevelZero : NumberText(t.TechLevel);
    f.cost = NumberText(t.Cost);
    f.spaces = NumberText(t.Spaces);
    f.developCost = NumberText(t.DevelopCost);
    f.military = t.Military;
    f.offensive = t.OffensiveMilitary;
    f.ships = t.AllowedOnShip;
    f.bases = t.AllowedOnBase;
    f.pdcs = t.AllowedOnPDC;
    f.afs = t.AllowedOnAF;
    f.standAlone = t.ExpendableOrdnance;
}

template <class Form>
void writeTechTicks(row::TechSystem& t, const Form& f) {
    t.Military = f.military;
    t.OffensiveMilitary = f.offensive;
    t.AllowedOnShip = f.ships;
    t.AllowedOnBase = f.bases;
    t.AllowedOnPDC = f.pdcs;
    t.AllowedOnAF = f.afs;
    t.ExpendableOrdnance = f.standAlone;
}

}  // namespace vt::research
