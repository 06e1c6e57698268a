#include "designs/stats.h"

#include <algorithm>
#include <cmath>

#include "core/db/variant.h"
#include "core/numbers.h"
#include "core/rounding.h"

namespace vt {

namespace {

// Whole figures take each addition rounded, a half going to the even neighbour.
void addWhole(int32_t& figure, double amount) { figure = static_cast<int32_t>(roundHalfEven(figure + amount)); }
void addWhole(int16_t& figure, double amount) { figure = static_cast<int16_t>(roundHalfEven(figure + amount)); }
// Fractions are single precision: each sum is worked out in double and kept as a float.
void addFraction(float& figure, double amount) { figure = singleHeld(figure + amount); }

// A rounded box: one decimal, a blank where a plus sign would stand.
std::string roundedText(double v) {
    double r = roundSingleHeld(v, 1);
    return (r < 0 ? "" : " ") + NumberText(r);
}

// Whole-number division of the window's rack rules: both sides made whole, remainder dropped.
int32_t wholeDivide(double a, int32_t b) {
    if (b == 0) return 0;  // a design type without a rack size allows no racks
    return static_cast<int32_t>(static_cast<int64_t>(wholeHeld(a)) / b);
}

enum Kind { Military, Commercial, J, Jc1, Jc2, Jc3 };

// The engine kind and the share of one unit, or -1 for a system that is no engine.
int engineKind(NoteId note, double& share) {
    share = 1;
    switch (static_cast<NoteKind>(note.value())) {
    case NoteKind::MilitaryEngine: return Military;
    case NoteKind::MilitaryEngineHalf: share = 0.5; return Military;
    case NoteKind::CommercialEngine: return Commercial;
    case NoteKind::CommercialEngineHalf: share = 0.5; return Commercial;
    case NoteKind::JumpEngine: return J;
    case NoteKind::JumpEngineHalf: share = 0.5; return J;
    case NoteKind::JcEngineA: return Jc1;
    case NoteKind::JcEngineAHalf: share = 0.5; return Jc1;
    case NoteKind::JcEngineB: return Jc2;
    case NoteKind::JcEngineBHalf: share = 0.5; return Jc2;
    case NoteKind::JcEngineC: return Jc3;
    case NoteKind::JcEngineCHalf: share = 0.5; return Jc3;
    default: break;
    }
    return -1;
}

}  // namespace

std::string singleText(float v) { return GeneralText(v, 7); }

std::string militaryWarning(float maxMilPercent) {
    float pct = maxMilPercent * 100.0f;
    return "Maximum proportion of ship devoted to military systems has been exceeded. Please reduce number of "
           "systems  to " +
           std::string(pct < 0 ? "" : " ") + singleText(pct) + "% of total hull or choose a different hull";
}

namespace {

// One working-out of a design's figures: the running sums the steps add to, and the boxes.
class StatsRun {
public:
    StatsRun(const WorkingDesign& d, const TechCatalogue& cat, const DesignTypeRow& type, const HullTypeRow& hull,
             const ModifierPrices& prices, const StatsOptions& options)
        : d(d), cat(cat), type(type), hull(hull), prices(prices), options(options), designType(d.designTypeID.value()),
          turnMode(static_cast<int16_t>(hull.TurnMode)), rate(type.Maintenance) {}

    // The hull boxes as choosing the hull fills them; the speed may rewrite the last two.
    void fillHullBoxes() {
        s.txtSize = std::to_string(hull.HullSpaces);
        s.txtHullCost = singleText(hull.HullCost);
        s.txtEngMP = singleText(hull.EngPerMP);
        if (type.EngineType == 0)
            s.txtMaxSpeed = "N/A";
        else if (type.EngineType == 1)
            s.txtMaxSpeed = std::to_string(hull.MaxMilSpeed);
        else if (type.EngineType == 2)
            s.txtMaxSpeed = std::to_string(hull.MaxCommSpeed);
    }

    // Components, in design-list order.
    void addComponents() {
        for (const TechSystemRow& r : cat.rows()) {
            int32_t n = d.number(r.TechSystemID.value());
            if (n <= 0) continue;
            s.list.push_back({" " + std::to_string(n) + "x " + (n < 10 ? "  " : "") + r.Name, r.TechSystemID.value()});
            double cost = static_cast<double>(r.Cost) * n;
            double spaces = static_cast<double>(r.Spaces) * n;
            if (r.NoteID == NoteKind::HangarBay) {
                addCost(totalCost, cost * type.HBCostFactor);
                addWhole(s.nHangarBays, n);
            } else if (!(r.NoteID == NoteKind::Armour && designType >= 6)) {
                addCost(totalCost, cost);
            }
            addFraction(totalSpaces, spaces);
            if (r.NoteID == NoteKind::BoatBay) addWhole(boatBay, static_cast<double>(r.AdditionalInfo) * n);
            if (r.NoteID == NoteKind::PassengerAccommodation) addWhole(exemptCost, cost);
            if (r.NoteID == NoteKind::Magazine) addWhole(magazines, n);
            if (r.NoteID == NoteKind::SurveyInstrument) science = true;
            addWhole(htk, static_cast<double>(r.HTK) * n);
            techLevel = std::max<int16_t>(techLevel, static_cast<int16_t>(r.TechLevel));
            double share = 1;
            int kind = engineKind(r.NoteID, share);
            if (kind >= 0) {
                addCost(engCost, cost);
                addFraction(engSpaces, spaces);
                addFraction(counts[kind], n * share);
                if (r.NoteID == NoteKind::JumpEngine || r.NoteID == NoteKind::JumpEngineHalf) addCost(jEngCost, cost);
            }
            double support = static_cast<double>(r.AdditionalInfo) * n * (designType == 2 && r.NoteID != NoteKind::PassengerAccommodation ? 3 : 1);
            if (r.NoteID == NoteKind::LifeSupport || r.NoteID == NoteKind::QuartersAndLifeSupport || r.NoteID == NoteKind::PassengerAccommodation) addWhole(lsCap, support);
            if (r.NoteID == NoteKind::Quarters || r.NoteID == NoteKind::QuartersAndLifeSupport || r.NoteID == NoteKind::PassengerAccommodation) addWhole(lsSum, support);
            if (r.NoteID == NoteKind::JumpEngineGrade1) je1 += n;
            if (r.NoteID == NoteKind::JumpEngineGrade2) je2 += n;
            if (r.NoteID == NoteKind::JumpEngineGrade3) je3 += n;
            if (r.NoteID == NoteKind::CargoHold || r.NoteID == NoteKind::StoresHold) addWhole(holdCap, static_cast<double>(r.AdditionalInfo) * n);
            if (r.NoteID == NoteKind::Armour || r.NoteID == NoteKind::ArmourPriced) addFraction(s.nSpecialSpaces, spaces);
            if (r.Military) {
                addCost(milCost, cost);
                addFraction(milSpaces, spaces);
            }
            if (r.OffensiveMilitary) addCost(offMilCost, cost);
        }
    }

    // Engine tuners: sized from the engine spaces, at least one space each.
    void addEngineTuners() {
        const bool tuners[3] = {d.mods.IT2, d.mods.IT3, d.mods.IT4};
        const int16_t tunerPrice[3] = {static_cast<int16_t>(prices.IT2Cost), static_cast<int16_t>(prices.IT3Cost),
                                       static_cast<int16_t>(prices.IT4Cost)};
        for (int i = 0; i < 3; ++i) {
            if (!tuners[i]) continue;
            double sp = std::floor(static_cast<double>(engSpaces) * prices.IT2Factor + 0.5);
            if (sp < 1) sp = 1;
            addCost(totalCost, sp * tunerPrice[i]);
            addCost(milCost, sp * tunerPrice[i]);
            addFraction(totalSpaces, sp);
            addFraction(milSpaces, sp);
            htk += 1;
        }
    }

    // A cloak takes three spaces, more on a design above 50 spaces (one a hundred).
    void addCloak() {
        if (d.mods.Cloak) {
            double sp = totalSpaces < 51 ? 3 : roundSingleHeld(totalSpaces / 100.0, 0) + 3;
            addCost(totalCost, sp * prices.CloakCost);
            addCost(milCost, sp * prices.CloakCost);
            addFraction(totalSpaces, sp);
            addFraction(milSpaces, sp);
            htk += 1;
        }
    }

    // Rack limits: the XOg racks first, the XO racks from what the XOg racks leave.
    void limitRacks() {
        double rackBase = hull.HullTypeID == HullTypeId(14) ? milSpaces : totalSpaces;
        s.xogText = d.xogText;
        s.xoText = d.xoText;
        s.xogMax = wholeDivide(rackBase, type.XOgSpaces);
        if (LeadingNumber(s.xogText) > s.xogMax) s.xogText = std::to_string(s.xogMax);
        double xogSpaces = roundHalfEven(LeadingNumber(s.xogText) * type.XOgSpaces);
        s.xoMax = wholeDivide(roundHalfEven(rackBase - xogSpaces), type.XOSpaces);
        if (LeadingNumber(s.xoText) > s.xoMax) s.xoText = std::to_string(s.xoMax);
        if (options.alwaysMaxXO) s.xoText = std::to_string(s.xoMax);
    }

    // The hull's price (and atmospheric capability's) for every space, and the racks'.
    void addHullAndRacks() {
        const int32_t rackPrice = d.mods.ArmXO ? prices.XOARackCost : prices.XORackCost;

        double hullCost = hull.HullCost;
        addCost(totalCost, static_cast<double>(totalSpaces) * hullCost);
        if (d.mods.AC) addCost(totalCost, static_cast<double>(totalSpaces) * hullCost * prices.ACCost);

        // Racks take no hull spaces.
        double racks = LeadingNumber(s.xoText) * rackPrice + LeadingNumber(s.xogText) * prices.XOGRackCost;
        addCost(totalCost, racks);
        addCost(milCost, racks);
        addCost(offMilCost, racks);
    }

    // Advanced manoeuvring.
    void addManoeuvring() {
        struct Manoeuvre {
            bool on;
            float price;
            int turn;
            int16_t level;
        } manoeuvres[] = {{d.mods.AM3, singleHeld(prices.AM3Cost), 3, 14},
                         {d.mods.AM2, singleHeld(prices.AM2Cost), 2, 8},
                         {d.mods.AM, singleHeld(prices.AMCost), 1, 5}};
        for (const Manoeuvre& m : manoeuvres) {
            if (!m.on) continue;
            addCost(totalCost, static_cast<double>(engCost) * m.price);
            addCost(milCost, static_cast<double>(engCost) * m.price);
            turnMode = static_cast<int16_t>(turnMode - m.turn);
            techLevel = std::max(techLevel, m.level);
        }
    }

    // The J-engine marks and the surcharge on offensive military systems.
    void addJumpMarksAndSurcharge() {
        // J-engine marks: each applies; the code is the last one.
        if (je1 > 0) addCost(totalCost, jEngCost * 0.5), s.sJEngineCode = "Je1";
        if (je2 > 0) addCost(totalCost, jEngCost * 1.0), s.sJEngineCode = "Je2";
        if (je3 > 0) addCost(totalCost, jEngCost * 1.5), s.sJEngineCode = "Je3";

        if (type.AddOffMilFactor > 0) {
            double surcharge = static_cast<double>(type.AddOffMilFactor) * offMilCost;
            addCost(totalCost, surcharge);
            addCost(milCost, surcharge);
        }
    }

    // Life support caps the quarters (not for type 6); survey instruments raise the upkeep rate.
    void settleLifeSupportAndRate() {
        if (lsCap < lsSum && designType != 6) lsSum = lsCap;
        if (science && rate < 0.15f) rate = 0.15f;
    }

    // Speed from the dominant engine kind; on equal counts the earlier kind stays.
    void findSpeed() {
        bool anyEngines = std::any_of(std::begin(counts), std::end(counts), [](float c) { return c > 0; });
        if (anyEngines && designType != 3 && designType != 4) {
            struct KindRule {
                std::string maxSpeed, engMP;
                float perMP;
                int32_t cap;
            } rules[6] = {
                {std::to_string(hull.MaxMilSpeed), singleText(hull.EngPerMP), static_cast<float>(hull.EngPerMP), hull.MaxMilSpeed},
                {std::to_string(hull.MaxCommSpeed), singleText(hull.EngPerMP), static_cast<float>(hull.EngPerMP), hull.MaxCommSpeed},
                {std::to_string(hull.MaxJSpeed), singleText(hull.JEngPerMP), static_cast<float>(hull.JEngPerMP), hull.MaxJSpeed},
                {std::to_string(hull.MaxJcSpeed - 2), singleText(hull.JcEngPerMP), static_cast<float>(hull.JcEngPerMP), hull.MaxJcSpeed - 2},
                {std::to_string(hull.MaxJcSpeed - 1), singleText(hull.JcEngPerMP), static_cast<float>(hull.JcEngPerMP), hull.MaxJcSpeed - 1},
                {std::to_string(hull.MaxJcSpeed), singleText(hull.JcEngPerMP), static_cast<float>(hull.JcEngPerMP), hull.MaxJcSpeed},
            };
            float largest = 0;
            for (int k = 0; k < 6; ++k) {
                if (!(counts[k] > 0 && counts[k] > largest)) continue;
                largest = counts[k];
                s.txtMaxSpeed = rules[k].maxSpeed;
                s.txtEngMP = rules[k].engMP;
                if (rules[k].perMP > 0) {
                    double v = std::floor(static_cast<double>(counts[k]) / rules[k].perMP);
                    speed = static_cast<int16_t>(std::min<double>(v, rules[k].cap));
                }
                if (k == J) turnMode = static_cast<int16_t>(turnMode + 1);
            }
        }
        if (d.mods.IT2 || d.mods.IT3 || d.mods.IT4) speed = static_cast<int16_t>(speed + 1);
        if (turnMode < 1) turnMode = 1;
    }

    // The boxes the window shows.
    void fillBoxes() {
        s.txtCost = roundedText(totalCost);
        s.txtMag = std::to_string(magazines);
        s.txtSpaces = roundedText(totalSpaces);
        s.txtMilitaryCost = singleText(milCost);
        s.txtMilitarySpaces = roundedText(milSpaces);
        s.lblXO = "XO Racks (Max  " + std::to_string(s.xoMax) + ")";
        s.lblXOG = "XOg Racks (Max  " + std::to_string(s.xogMax) + ")";
        if (s.xoMax < 0) s.lblXO = "XO Racks (Max " + std::to_string(s.xoMax) + ")";
        if (s.xogMax < 0) s.lblXOG = "XOg Racks (Max " + std::to_string(s.xogMax) + ")";
        s.txtMaint = roundedText((static_cast<double>(totalCost) - exemptCost) * rate);
        s.txtBB = std::to_string(boatBay);
        s.txtHB = std::to_string(s.nHangarBays);
        s.txtHTK = std::to_string(htk);
        s.txtTL = std::to_string(techLevel);
        s.txtSpeed = std::to_string(speed);
        s.txtTM = std::to_string(turnMode);
        s.txtLS = designType == 6 ? singleText(static_cast<float>(lsSum + static_cast<double>(totalSpaces)))
                                  : std::to_string(lsSum);
    }

    // Spare quarters and holds, and the warnings of a design over its limits.
    void checkCapacities() {
        double quarters = lsSum - LeadingNumber(s.txtSpaces);
        if (designType == 2) quarters /= 3;
        s.nAvailableQuarters = wholeHeld(std::floor(quarters / 50));

        double maint = LeadingNumber(s.txtMaint);
        if (maint > holdCap && maint > 500 && !options.noWarnings) s.warnings.push_back(kHoldWarning);
        s.nAvailableHolds = wholeHeld(std::floor((holdCap - maint) / 500));

        if (static_cast<float>(hull.HullSpaces) < totalSpaces && !options.noWarnings) s.warnings.push_back(kHullWarning);
        if (totalSpaces * type.MaxMilPercent < milSpaces && !options.noWarnings)
            s.warnings.push_back(militaryWarning(type.MaxMilPercent));
    }

    // The figures, with the sums other rules read.
    DesignStats figures() {
        s.costPastColumn = costPast;
        s.totalCost = totalCost;
        s.totalSpaces = totalSpaces;
        s.militaryCost = milCost;
        s.militarySpaces = milSpaces;
        s.speed = speed;
        s.turnMode = turnMode;
        s.techLevel = techLevel;
        s.magazines = magazines;
        s.boatBayPoints = boatBay;
        s.hitsToKill = htk;
        s.lifeSupport = lsSum;
        s.holdCapacity = holdCap;
        s.maintenanceRate = rate;
        return s;
    }

private:
    // A cost is kept as a single: a sum past what one holds is held at its end, and said so.
    void addCost(float& figure, double amount) {
        const double sum = static_cast<double>(figure) + amount;
        if (!(std::fabs(sum) <= kLargestSingleFigure)) costPast = true;
        addFraction(figure, amount);
    }
    bool costPast = false;
    const WorkingDesign& d;
    const TechCatalogue& cat;
    const DesignTypeRow& type;
    const HullTypeRow& hull;
    const ModifierPrices& prices;
    const StatsOptions& options;
    const int32_t designType;
    DesignStats s;
    float totalCost = 0, totalSpaces = 0, milCost = 0, milSpaces = 0, offMilCost = 0;
    float engCost = 0, engSpaces = 0, jEngCost = 0;
    float counts[6] = {0, 0, 0, 0, 0, 0};
    int32_t exemptCost = 0, lsCap = 0, lsSum = 0, holdCap = 0, htk = 0;
    int32_t je1 = 0, je2 = 0, je3 = 0;
    int16_t magazines = 0, boatBay = 0, techLevel = 0;
    int16_t turnMode;
    float rate;
    bool science = false;
    int16_t speed = 0;
};

}  // namespace

DesignStats computeStats(const WorkingDesign& d, const TechCatalogue& cat, const DesignTypeRow& type,
                         const HullTypeRow& hull, const ModifierPrices& prices, const StatsOptions& options) {
    StatsRun run(d, cat, type, hull, prices, options);
    run.fillHullBoxes();
    run.addComponents();
    run.addEngineTuners();
    run.addCloak();
    run.limitRacks();
    run.addHullAndRacks();
    run.addManoeuvring();
    run.addJumpMarksAndSurcharge();
    run.settleLifeSupportAndRate();
    run.findSpeed();
    run.fillBoxes();
    run.checkCapacities();
    return run.figures();
}

}  // namespace vt
