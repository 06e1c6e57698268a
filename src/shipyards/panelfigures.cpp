// The panel's figures: what the chosen class, refit, small craft or ship costs and needs, and the
// boxes of the task being prepared.
#include "shipyards/panel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/db/variant.h"
#include "core/lookups.h"
#include "core/numberbox.h"
#include "core/passwords.h"
#include "core/removal.h"
#include "core/rounding.h"
#include "core/rules/expendabletech.h"
#include "core/rules/kinds.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/text.h"
#include "row/Expendables.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipNameType.h"
#include "row/TaskType.h"
#include "row/TechSystem.h"
#include "shipyards/capacity.h"
#include "shipyards/construction.h"
#include "shipyards/lookups.h"
#include "shipyards/refit.h"
#include "shipyards/shipnames.h"
#include "supply/craft.h"
#include "supply/network.h"
#include "core/access.h"
#include "shipyards/panelparts.h"

namespace vt::shipyards {

namespace {

using vt::shorthand::db;
using panelparts::itemsOf;
using panelparts::num;
using panelparts::taskTypeRow;

}  // namespace

// ---- figures ---------------------------------------------------------------------------------

std::string ShipyardPanel::capacityBoxOf(int32_t kind) const {
    switch (kind) {
        case kBuild: case kBuildStation: case kPrefab: case kSmallCraft: case kMiscBuild: case kBuildPDC: return box.CC;
        case kRepair: return box.RC;
        case kAssemble: return box.AC;
        case kFastAssemble: return box.FAC;
        case kRefit: return box.RFC;
        case kReactivate: return box.RAC;
        case kPrepFighters: return box.PF;
        default: return {};
    }
}

void ShipyardPanel::chooseClass(int index) {
    cls.current = index;
    if (!cls.chosen()) {
        box.Cost.clear();
        box.Spaces.clear();
        box.Rate.clear();
        return;
    }
    enabled.cmdName = false;
    classFigures();
}

void ShipyardPanel::classFigures() {
    const auto c = rows::find<row::ShipClass>(db(), ShipClassId(cls.id()));
    if (!c) return;
    const row::TaskType* tt = taskTypeRow(nTaskTypeID.value());
    const double rate = tt ? tt->Rate : 0;
    const int32_t kind = nTaskTypeID.value();
    const double cost = c->Cost, spaces = c->HullSpaces;
    const bool atmos = c->AtmosphereCapable == 1;
    // The planetary surcharge is read back from the box and shown plain.
    auto planetFactor = [&](double factor) { box.Cost = plain(num(box.Cost) * factor); };
    auto yardRate = [&](bool machineShopsCount) {
        const bool modules = num(box.SY) > 0 || (machineShopsCount && num(box.MS) > 0);
        box.Rate = plain(rate * (modules ? nModuleRate : nMobileRate));
    };
    auto wholeHull = [&] {
        box.Rate = plain(spaces);
        if (num(box.CC) < spaces) box.Rate = box.CC;
    };
    auto capCapacity = [&] {
        const std::string capBox = capacityBoxOf(kind);
        if (num(capBox) < num(box.Rate)) box.Rate = capBox;
    };
    auto newUnitCost = [&] {
        if (tick.hull) box.Cost = fmt1((cost + 4 * GetHullCost(c->ShipClassID, &notices)) * 1.2);
        else if (tick.first) box.Cost = fmt1(cost * 1.2);
        else box.Cost = fmt1(cost);
    };
    switch (kind) {
        case kBuild:
            newUnitCost();
            box.Spaces = plain(spaces);
            if (bPlanetary) {
                planetFactor(atmos ? 1.5 : 2);
                box.Rate = plain(rate * nPlanetaryRate);
            } else {
                yardRate(false);
                capCapacity();
            }
            break;
        case kBuildStation:
            box.Cost = fmt1(cost);
            box.Spaces = plain(spaces);
            if (bPlanetary) {
                planetFactor(2);
                box.Rate = plain(rate * nPlanetaryRate);
            } else {
                wholeHull();
                capCapacity();
            }
            break;
        case kPrefab:
            newUnitCost();
            box.Spaces = plain(spaces);
            if (bPlanetary) {
                planetFactor(1.5);
                box.Rate = plain(spaces);
            } else {
                wholeHull();
                capCapacity();
            }
            break;
        case kRepair: {
            box.Cost = box.Spaces = box.Rate = "??";
            const bool modules = num(box.SY) > 0;
            const double y = bPlanetary ? nPlanetaryRate : (modules ? nModuleRate : nMobileRate);
            nTaskRate = static_cast<int32_t>(roundHalfEven(rate * y));
            break;
        }
        case kAssemble: case kFastAssemble: case kReactivate:
            if (kind == kAssemble) box.Cost = "0";
            else if (kind == kFastAssemble) box.Cost = fmt2(cost / 2);
            else box.Cost = fmt2(reactivationCost(c->MaintenanceCost));
            box.Spaces = plain(spaces);
            if (bPlanetary) {
                if (kind != kAssemble) planetFactor(atmos ? 1.5 : 2);
                box.Rate = plain(rate * nPlanetaryRate);
            } else {
                yardRate(true);
                capCapacity();
            }
            break;
        case kRefit:
            // No figure of another kind stays: the cost is the refit class's, none until one is chosen.
            box.Cost = "??";
            PopulateRefitClasses(c->ShipClassID);
            box.Spaces = plain(spaces);
            if (bPlanetary) {
                box.Rate = plain(rate * nPlanetaryRate);
            } else {
                yardRate(true);
                capCapacity();
            }
            break;
        case kBuildPDC:
            box.Cost = fmt1(cost);
            box.Spaces = plain(spaces);
            if (bPlanetary) {
                if (c->DesignTypeID.value() == 6) box.Cost = fmt1((cost - 2 * spaces) * 1.5 + 2 * spaces);
                else if (c->DesignTypeID.value() == 7) box.Cost = fmt1((cost - 3.5 * spaces) * 1.5 + 3.5 * spaces);
                else planetFactor(1.5);
                box.Rate = plain(spaces);
            } else {
                wholeHull();
                capCapacity();
            }
            break;
        default: break;
    }
    // The unit's name: from the class's pool, or numbered on from the class.
    auto poolName = [&](int32_t nameType) {
        const std::string name = GetNextShipName(nameType, nRaceID, &notices);
        if (name == kNoMoreNames) {
            // The pool's end is said, never offered as a name.
            notices.push_back(kNoMoreNames);
            box.Ship.clear();
        } else {
            box.Ship = name;
        }
        enabled.cmdName = true;
    };
    if (kind == kBuild || kind == kBuildStation) {
        if (c->NameTypeID != 0) poolName(c->NameTypeID);
        else if (tick.names) {
            const int32_t n = c->TotalNumber;
            box.Ship = c->ClassName + (n < 9 ? " 00" : n < 99 ? " 0" : " ") + std::to_string(n + 1);
        }
    } else if (kind == kPrefab) {
        if (auto target = rows::find<row::ShipClass>(db(), ShipClassId(c->PrefabID))) {
            if (target->NameTypeID != 0) poolName(target->NameTypeID);
            else box.Ship = target->ClassName + (target->TotalNumber > 8 ? " " : " 0") + std::to_string(target->TotalNumber + 1);
        }
    }
    // A task's rate never exceeds its size.
    if (box.Spaces != "??" && num(box.Spaces) < num(box.Rate)) box.Rate = box.Spaces;
    nClassID = c->ShipClassID;
    PopulateShipList();
}

void ShipyardPanel::chooseRefit(int index) {
    refit.current = index;
    if (!refit.chosen()) return;
    nRefitID = ShipClassId(refit.id());
    double costDifference = 0, spacesDifference = 0;
    double cost = CalculateRefitCost(ShipClassId(cls.id()), nRefitID, box.Refit, costDifference, spacesDifference, &notices);
    if (costDifference > 0) {
        cost = costDifference;
        box.Spaces = plain(2 * spacesDifference);
        box.Rate = num(box.CC) > spacesDifference ? plain(num(box.Spaces)) : plain(2 * num(box.CC));
    }
    const auto target = rows::find<row::ShipClass>(db(), nRefitID);
    const double newCost = target ? target->Cost : 0;
    if (cost == 0) box.Cost = "??";
    else if (tick.first) box.Cost = fmt1(cost + (1.2 - 1) * newCost);
    else box.Cost = fmt1(cost);
    if (bPlanetary) box.Cost = plain(num(box.Cost) * (target && target->AtmosphereCapable == 1 ? 1.5 : 2));
}

void ShipyardPanel::chooseSC(int index) {
    sc.current = index;
    if (!sc.chosen()) {
        box.Num.clear();
        box.Cost.clear();
        box.Spaces.clear();
        box.Rate.clear();
        return;
    }
    const ExpendableTech tech;
    const row::TechSystem* found = tech.find(ExpendId(sc.id()));
    if (!found) return;
    const row::Expendables& e = *tech.items().find(ExpendId(sc.id()));
    const row::TechSystem& t = *found;
    nExpendType = e.Type;
    if (nTaskTypeID.value() >= kSmallCraft && nTaskTypeID.value() <= kMiscBuild) {
        const bool prep = nTaskTypeID.value() == kPrepFighters;
        const double unitCost = prep ? 2 : static_cast<float>(t.Cost), unitSpaces = prep ? 0.1 : static_cast<float>(e.BuildSpace);
        const double n = num(box.Num);
        box.Cost = fmt1(n * unitCost);
        box.costTag = fmt1(unitCost);
        box.Spaces = fmt1(n * unitSpaces);
        box.spacesTag = fmt1(unitSpaces);
        box.Rate = box.Spaces;
        if (bPlanetary) box.Cost = fmt1(num(box.Cost) * 1.5);
        if (!bPlanetary && num(box.CC) < num(box.Rate)) box.Rate = box.CC;
    }
    if (box.Spaces != "??" && num(box.Spaces) < num(box.Rate)) box.Rate = box.Spaces;
    nExpendID = e.ExpendID;
}

void ShipyardPanel::chooseShip(int index) {
    ship.current = index;
    if (ship.chosen()) nShipID = ShipId(ship.id());
    if (nTaskTypeID.value() != kRepair) return;
    const auto s = rows::find<row::Ship>(db(), nShipID);
    if (!s) return;
    if (s->RepairCost > 0) {
        box.Cost = fmt2(s->RepairCost);
        box.Spaces = fmt1(s->DamagedHull);
        box.Rate = s->DamagedHull < nTaskRate ? fmt1(s->DamagedHull) : std::to_string(nTaskRate);
    } else {
        box.Cost = box.Spaces = box.Rate = "??";
    }
}

void ShipyardPanel::setNumber(const std::string& text) {
    box.Num = text;
    numberChanged();
}

void ShipyardPanel::numberChanged() {
    if (box.costTag.empty()) return;
    const double n = num(box.Num);
    box.Cost = fmt1(n * num(box.costTag));
    box.Spaces = plain(n * num(box.spacesTag));
    box.Rate = box.Spaces;
    if (!bPlanetary && num(box.CC) < num(box.Rate)) box.Rate = box.CC;
    if (bPlanetary) box.Cost = fmt1(num(box.Cost) * 1.5);
}

void ShipyardPanel::setFirst(bool on) {
    if (tick.first == on) return;
    tick.first = on;
    if (!on) setHull(false);
    if (nTaskTypeID.value() == kRefit) chooseRefit(refit.current);
    else chooseClass(cls.current);
}

void ShipyardPanel::setHull(bool on) {
    if (tick.hull == on) return;
    tick.hull = on;
    if (on) {
        if (!tick.first) setFirst(true);
        else if (nTaskTypeID.value() == kRefit) chooseRefit(refit.current);
        else chooseClass(cls.current);
        double tl = 0;
        ReadLeadingNumber(box.TL, tl);
        box.Rate = plain(tl + 5);
    } else {
        if (nTaskTypeID.value() == kRefit) chooseRefit(refit.current);
        else chooseClass(cls.current);
    }
}

void ShipyardPanel::setPlanet(bool on) {
    tick.planet = on;
    bPlanetary = on;
    chooseClass(cls.current);
    // A craft's figures follow the tick at once too: a player's task is stored as they show.
    if (shown.sc && sc.chosen()) chooseSC(sc.current);
}

void ShipyardPanel::setNames(bool on) {
    tick.names = on;
    if (on) chooseClass(cls.current);
}

void ShipyardPanel::newName() {
    poolNames.clear();
    const auto c = rows::find<row::ShipClass>(db(), nClassID);
    const auto types = rules<row::ShipNameType>();
    const row::ShipNameType* type = c ? types->find(ShipNameTypeId(c->NameTypeID)) : nullptr;
    poolNames = freeNames(type ? type->ColumnName : std::string(), nRaceID);
    shown.names = true;
}

void ShipyardPanel::pickName(int index) {
    if (shown.txtShip && index >= 0 && index < static_cast<int>(poolNames.size())) box.Ship = poolNames[index];
    shown.names = false;
}

}  // namespace vt::shipyards
