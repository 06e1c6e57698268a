#include "autodesign/designrun.h"
#include "autodesign/designfit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "autodesign/componentorder.h"
#include "autodesign/philosophy.h"
#include "autodesign/techlookups.h"
#include "core/action.h"
#include "core/gamesettings.h"
#include "core/namelength.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "core/services.h"
#include "designs/catalogue.h"
#include "designs/classtexts.h"
#include "designs/design.h"
#include "designs/records.h"
#include "designs/stats.h"
#include "row/ClassSC.h"
#include "row/DesignPhil.h"
#include "row/Race.h"
#include "row/RaceClassName.h"
#include "row/ShipClass.h"
#include "row/ShipComponent.h"
#include "row/ShipDesign.h"
#include "row/rules.h"
#include "ships/loads.h"

namespace vt::autodesign {

namespace {

using fitting::Built;
using fitting::Run;
using fitting::whole;
using fitting::raceHas;
using fitting::runTech;
using fitting::spacesOf;

// Everything the run needs before it builds; nullopt after a stop, its message shown.
struct Plan {
    RaceId race;
    int slot = 0;
    row::DesignPhil phil;
    const row::HullType* hull = nullptr;
    const row::DesignType* type = nullptr;
};

std::optional<Plan> prepare(RaceId race, int slot, std::string* refusal) {
    auto say = [&](const std::string& text) {
        if (refusal) *refusal = text;
        return std::nullopt;
    };
    if (race.value() <= 0) return say("Please select a default race before designing units");
    if (slot < 1 || slot > kHullSlots) return std::nullopt;
    if (slotKind(slot) == 2 && GetBestTechType(race, 43) == 0)
        return say("Carrier Hull not created as this race does not have hangar bay technology");
    Plan p;
    p.race = race, p.slot = slot;
    auto phil = rows::find<row::DesignPhil>(dbVeltrane(), race);
    if (!phil) return say("Unable to find Racial Design Philosophy");
    p.phil = *phil;
    p.hull = rules<row::HullType>()->find(HullTypeId(slotHull(p.phil, slot)));
    if (p.hull) p.type = rules<row::DesignType>()->find(p.hull->DesignTypeID);
    if (!p.hull || !p.type)
        return say("Unable to find the hull type of the " + std::string(slotLabel(slot)) +
                   " in the Racial Design Philosophy");
    return p;
}

// Whether the race can take its class name from its naming theme.
bool themedNameAvailable(RaceId race, bool noThemedNames) {
    if (!game().bUseThemes || noThemedNames) return false;
    auto r = rows::find<row::Race>(dbVeltrane(), race);
    if (!r || r->ThemeID.value() <= 1) return false;
    return !rows::select<row::RaceClassName>(dbVeltrane(), "WHERE RaceID = ? LIMIT 1",
                                             {race})
                .empty();
}

// The class figures of a stored design as the design window works them out.
std::optional<row::ShipClass> designFigures(ShipDesignId designID) {
    const TechCatalogue cat = TechCatalogue::load();
    const std::optional<WorkingDesign> d = loadDesign(designID, cat);
    if (!d) return std::nullopt;
    const std::optional<DesignContext> c = designContext(cat, *d);
    if (!c) return std::nullopt;
    return designClassFigures(*d, *c);
}

// Writes the built design and its class; the class name is already chosen.
DesignRunResult store(Built& b, const std::string& className) {
    Database& db = dbVeltrane();
    b.design.Name = className;
    rows::insert(db, b.design);
    const ShipDesignId designID = b.design.ShipDesignID;
    for (const auto& [t, n] : b.comps.rows) AddComponent(designID, TechSystemId(t), n);
    CreateComponentOrder(designID, b.order);
    auto stored = rows::get<row::ShipDesign>(db, b.design.ShipDesignID);
    AutoClassFigures f = b.fig;
    f.className = className;
    f.controlSheet = stored.ControlSheet;
    // The class carries the figures the design window gives its design, as a class made with
    // Create Class does: the fit's own costing leaves out the science rate and the exemptions.
    const std::optional<row::ShipClass> design = designFigures(designID);
    if (design) {
        f.cost = static_cast<float>(design->Cost), f.maintenance = static_cast<float>(design->MaintenanceCost);
        f.turnMode = design->TurnMode, f.speed = static_cast<int32_t>(design->Speed);
        f.hullSpaces = design->HullSpaces, f.maxTechLevel = static_cast<int32_t>(design->TL);
    }
    const AutoClassTexts texts = autoClassTexts(f);

    row::ShipClass c;
    c.RaceID = b.design.RaceID;
    c.ClassName = className;
    c.HullType = b.hullTypeDesc;
    c.DesignID = ShipDesignId(designID);
    c.DesignTypeID = b.design.DesignTypeID;
    c.HullSpaces = f.hullSpaces;
    c.Cost = design ? design->Cost : LeadingNumber(singleText(b.cost));
    c.HangarBays = b.hangarSpaces;
    c.Notes = "";
    c.TL = f.maxTechLevel;
    c.MagazineCapacity = design ? design->MagazineCapacity : b.magazines;
    c.AvailableQuarters = design ? design->AvailableQuarters : 0;
    c.AvailableHolds = design ? design->AvailableHolds : 0;
    c.HullTypeID = b.design.HullTypeID;
    // Worked out in single precision: stored as the figure the design shows (6.2, not 6.19999980926514).
    c.MaintenanceCost = design ? design->MaintenanceCost : LeadingNumber(singleText(b.maintenance));
    c.AtmosphereCapable = stored.AtmosCap ? 1 : 0;
    c.BoatBayPoints = design ? design->BoatBayPoints : b.boatBayPoints;
    c.TurnMode = f.turnMode;
    c.Speed = f.speed;
    c.SurveyCapable = b.surveyPoints;
    c.BodySurveyCapable = b.bodySurveyPoints;
    if (stored.XOGRacks > 0) c.XOG = true;
    if (texts.hasDesignCode) c.DesignCode = texts.DesignCode;
    c.NameAndType = texts.NameAndType, c.HullMods = texts.HullMods, c.Racks = texts.Racks;
    c.SpacesTL = texts.SpacesTL, c.ControlSheetA = texts.ControlSheetA, c.Crew = texts.Crew;
    c.FireMods = texts.FireMods, c.CostMaint = texts.CostMaint, c.WeaponList = texts.WeaponList;
    c.ControlSheetB = texts.ControlSheetB;
    rows::insert(db, c);
    const ShipClassId classID = c.ShipClassID;

    const RaceId race = b.design.RaceID;
    auto addCraft = [&](int32_t tech, int32_t number) {
        if (tech <= 0 || number <= 0) return;
        // A craft without an expendable would name nothing: no row.
        const long expend = ships::GetExpendIDFromTechID(TechSystemId(tech));
        if (expend <= 0) return;
        row::ClassSC sc;
        sc.ClassID = classID;
        sc.ExpendID = ExpendId(static_cast<int32_t>(expend));
        sc.Number = number;
        rows::insert(db, sc);
    };
    if (stored.XOGRacks > 0) addCraft(GetBestTechType(race, 36), stored.XOGRacks);
    if (b.hangarSpaces > 0) addCraft(GetBestTechType(race, 38), b.hangarSpaces);
    if (b.boatBayPoints > 0) {
        int32_t tech = 0, number = 1;
        switch (b.boatBayPoints) {
        case 1: tech = GetBestTechType(race, 39); break;
        case 2: tech = GetBestTechType(race, 40); break;
        case 4:
            tech = GetBestTechType(race, 41);
            if (tech == 0) tech = GetBestTechType(race, 40), number = 2;
            break;
        case 6:
            tech = GetBestTechType(race, 42);
            if (tech == 0) tech = GetBestTechType(race, 40), number = 3;
            break;
        default: break;
        }
        addCraft(tech, number);
    }
    DesignRunResult made{designID, classID, b.freeSpaces};
    made.className = className;
    return made;
}

// The philosophy's design, or the first smaller variant of it that fits its hull.
std::optional<Built> buildFor(const Plan& p) {
    for (int lean = 0; lean <= 2; ++lean) {
        Run run(p.race, p.slot, p.phil, *p.hull, *p.type, lean);
        if (run.build()) return std::move(run.result());
    }
    return std::nullopt;
}

// The race's design of the same hull and the same systems, with its first class; nullopt when none.
std::optional<DesignRunResult> sameDesign(RaceId race, const Built& b) {
    std::map<int32_t, int32_t> wanted;
    for (const auto& [t, n] : b.comps.rows)
        if (n > 0) wanted[t] += n;
    for (const auto& d : rows::select<row::ShipDesign>(dbVeltrane(), "WHERE RaceID = ? AND HullTypeID = ? ORDER BY ShipDesignID",
                                                       {race, Variant(static_cast<long>(b.design.HullTypeID.value()))})) {
        std::map<int32_t, int32_t> has;
        for (const auto& c : rows::select<row::ShipComponent>(dbVeltrane(), "WHERE ShipDesignID = ?", {Variant(static_cast<long>(d.ShipDesignID.value()))}))
            if (c.NumberOfSystems > 0) has[c.TechSystemID.value()] += c.NumberOfSystems;
        if (has != wanted) continue;
        const auto cls = rows::first<row::ShipClass>(dbVeltrane(), "WHERE DesignID = ? ORDER BY ShipClassID", {Variant(static_cast<long>(d.ShipDesignID.value()))});
        if (cls) {
            DesignRunResult same{d.ShipDesignID, cls->ShipClassID, b.freeSpaces};
            same.className = cls->ClassName;
            return same;
        }
    }
    return std::nullopt;
}

std::string noFitText(int slot) {
    return "The " + std::string(slotLabel(slot)) +
           " design does not fit its hull: nothing was created. Please change the Racial Design Philosophy";
}

// Asks the user something from inside a caller's action: outside its transaction.
template <class F>
auto askOutside(F&& f) -> decltype(f()) {
    if (!transactionHeld()) return f();
    decltype(f()) answer{};
    outsideAction([&] { answer = f(); });
    return answer;
}

}  // namespace

namespace {
TextWidthTwips& designCodeMeasure() {
    static TextWidthTwips measure;
    return measure;
}
}  // namespace

void setDesignCodeMeasure(TextWidthTwips measure) { designCodeMeasure() = std::move(measure); }

int designCodeWidthTwips(const std::string& text) {
    if (const TextWidthTwips& measure = designCodeMeasure()) return measure(text);
    // Without the windows (the command-line database maker) the fixed table of the windows'
    // font, scaled from its 8 points to the 15.75 of this one.
    return static_cast<int>(std::lround(textWidthTwips(text) * 15.75 / 8.0));
}

AutoClassTexts autoClassTexts(const AutoClassFigures& f) {
    AutoClassTexts t;
    const std::string tm = std::to_string(f.turnMode), speed = std::to_string(f.speed);
    if (!f.controlSheet.empty()) {
        std::string sheet;
        for (char c : f.controlSheet)
            if (c != '\r' && c != '\n') sheet += c;
        t.hasDesignCode = true;
        t.DesignCode = designCodeWidthTwips(sheet) > 6750 ? "[" + tm + "]" + sheet + "[" + speed + "]"
                                                          : "[" + tm + "] " + sheet + " [" + speed + "]";
    }
    std::string upper = f.className;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    t.NameAndType = upper + " class " + f.hullAbbr + "  ";
    std::string mods;
    if (f.atmosCap) mods += "(AC) ";
    if (f.advMan) mods += "AM ";
    if (f.advMan2) mods += "AM2 ";
    if (f.advMan3) mods += "AM3 ";
    mods += f.jumpMod;
    t.HullMods = mods;
    if (f.xoRacks > 0 && f.xogRacks > 0)
        t.Racks = std::to_string(f.xoRacks) + " XO, " + std::to_string(f.xogRacks) + " XOg Racks";
    else if (f.xoRacks > 0)
        t.Racks = std::to_string(f.xoRacks) + " XO Racks";
    else if (f.xogRacks > 0)
        t.Racks = std::to_string(f.xogRacks) + " XOg Racks";
    const std::string hs = std::to_string(f.hullSpaces), tl = std::to_string(f.maxTechLevel);
    t.SpacesTL = hs + " Hull" + "     TL " + tl;
    t.ControlSheetA = "\t" + t.HullMods + "\t" + t.Racks + "\t" + hs + " Hull" + "\t" + " TL " + tl;
    int32_t rcp = f.hullSpaces;
    if (f.designTypeID == 7)
        rcp = f.hullSpaces - static_cast<int32_t>(Round(f.armourSpaces * static_cast<float>(f.armourTotal), 0));
    // Worked out in double and held: at the largest tuner factor the hull spaces stand at 32 bits' end.
    const int32_t mcp = wholeHeld(static_cast<double>(f.crewCapacity) - rcp - std::floor(f.hangarBays / 6.0 + 0.9) * 25 -
                                  std::floor(f.xogRacks / 5.0 + 0.9) * 50);
    const int32_t fcp = f.xogRacks * 10 + f.hangarBays;
    t.Crew = std::to_string(rcp) + " RCP";
    if (mcp > 0) t.Crew += "  " + std::to_string(mcp) + " MCP";
    if (fcp > 0) t.Crew += "  " + std::to_string(fcp) + " FCP";
    std::string fire = "  ";
    if (f.maxAttDef > 0) fire += "  Atk +" + std::to_string(f.maxAttDef) + "  ";
    if (f.minAttDef < 0) fire += "  Def " + std::to_string(f.minAttDef) + "  ";
    if (f.maxEM > 0) fire += "Bmp +" + std::to_string(f.maxEM) + "  ";
    if (f.minEM < 0) fire += "Tem " + std::to_string(f.minEM) + "  ";
    t.FireMods = "Trg:" + std::to_string(f.targets) + fire + (f.cloak ? "Cloak" : "");
    const std::string money = singleText(f.cost) + "/" + singleText(f.maintenance);
    t.CostMaint = "Cost = " + money;
    const std::string htk = std::to_string(f.totalHTK);
    t.WeaponList = "HTK " + htk + "    " + f.componentCodes;
    t.ControlSheetB = t.Crew + "    " + "\t" + t.FireMods + "\t" + "   Cost = " + money + "\r\n" + "HTK " + htk + "\t" +
                      f.componentCodes;
    return t;
}

CommandRefusal StoreShipDesign::check() const {
    if (!themedName && name.find_first_not_of(' ') == std::string::npos) return std::string("Please enter a name for the new class");
    std::string refusal;
    const auto plan = prepare(raceID, hullSlot, &refusal);
    if (!plan) return refusal.empty() ? noFitText(hullSlot) : refusal;
    if (!buildFor(*plan)) return noFitText(hullSlot);
    return std::nullopt;
}

void StoreShipDesign::apply() {
    // Built again from the rows as they stand: the figures stored are the run's own, never handed in.
    auto built = buildFor(*prepare(raceID, hullSlot, nullptr));  // checked in the same transaction
    if (themedName) name = GetClassName(raceID);
    result = store(*built, name);
}

DesignRunResult CreateShipDesign(const RaceAccess& access, RaceId race, int hullSlot, bool pickClassName, bool noThemedNames,
                                 bool reuseIdentical, const std::optional<std::string>& typedName) {
    std::optional<Plan> plan;
    std::optional<Built> built;
    DesignRunResult stopped;
    if (!runAction("CreateShipDesign", [&] {
            plan = prepare(race, hullSlot, &stopped.refusal);
            if (plan) built = buildFor(*plan);
        }))
        return {};
    if (!plan) return stopped;
    if (!built) {
        stopped.refusal = noFitText(hullSlot);
        return stopped;
    }
    if (reuseIdentical)
        if (auto same = sameDesign(race, *built)) return *same;
    // The class name, asked before anything is written.
    std::string name;
    bool takeThemed = false, picked = false;
    if (themedNameAvailable(race, noThemedNames)) {
        if (pickClassName && services().pickClassName) {
            auto choice = askOutside([] { return services().pickClassName(); });
            if (!choice) return {};
            name = choice->second, picked = true;
        } else {
            takeThemed = true;
        }
    } else if (!typedName) {
        // The wizard asks this for several designs in a row: the prompt says which one it names.
        const std::string which = std::string(slotLabel(hullSlot)) + (built->hullTypeDesc.empty() ? "" : ", " + built->hullTypeDesc + " hull");
        stopped.namePrompt = "No theme name is available. Please enter a name for this new design/class (" + which + ")";
        return stopped;
    } else {
        if (typedName->find_first_not_of(' ') == std::string::npos) return {};
        name = *typedName;
        // The name is the design's and the class's: held to what both keep.
        keepNameLength(name, std::min(kMaxClassName, kMaxDesignName), "class");
    }
    StoreShipDesign write{access, race, hullSlot, name, takeThemed};
    const CommandResult stored = run(write);
    if (!stored && picked) runAction("CreateShipDesign", [&] { returnClassName(race, name); });
    if (stored.refused()) {
        DesignRunResult refused;
        refused.refusal = stored.refusal;
        return refused;
    }
    return stored ? write.result : DesignRunResult{};
}

int makeCampaignAutoDesigns(RaceId raceID) {
    int made = 0;
    runAction("makeCampaignAutoDesigns", [&] {
    const bool carriers = GetBestTechType(raceID, 43) > 0;
    for (int slot : {1, 4, 6, 7}) {
        if (slotKind(slot) == 2 && !carriers) continue;
        auto plan = prepare(raceID, slot, nullptr);
        if (!plan) continue;
        auto built = buildFor(*plan);
        if (!built || sameDesign(raceID, *built)) continue;
        std::string name = themedNameAvailable(raceID, false) ? GetClassName(raceID) : std::string(slotLabel(slot));
        if (!rows::select<row::ShipDesign>(dbVeltrane(), "WHERE RaceID = ? AND Name = ?",
                                           {raceID, Variant(name)})
                 .empty())
            continue;
        built->design.RaceID = raceID;
        if (store(*built, name)) ++made;
    }
    });
    return made;
}

}  // namespace vt::autodesign
