#include "combat/quickcalcs.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/db/variant.h"
#include "core/dice.h"
#include "core/numbers.h"
#include "fleets/timetexts.h"

namespace vt::combat {

namespace {

// A result as shown: the nearest whole number, a half away from zero.
std::string shownWhole(double v) { return NumberText(std::round(v) + 0.0); }

bool fitsInt32(double v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// The fraction-up rounding of the raid calculator (a fraction within six places rounds up),
// without the 32-bit limit of the shared helper.
int64_t roundFractionUp(float value) {
    const double v = static_cast<double>(value);
    const auto n = static_cast<int64_t>(std::nearbyint(v * 1000000.0));
    if (n % 1000000 > 0) return static_cast<int64_t>(std::floor(v)) + 1;
    return static_cast<int64_t>(std::nearbyint(v));
}

struct Shots {
    int32_t toHit = 0, shots = 0, pd = 0, edm = 0;
    double damage = 0;
};

QuickWeaponResult fire(const Shots& w) {
    QuickWeaponResult r;
    for (int32_t i = 0; i < w.shots; ++i)
        if (RollDice(10) <= w.toHit) ++r.totalHits;
    for (int32_t i = 0; i < r.totalHits; ++i) {
        if (RollDice(10) <= w.pd)
            ++r.stoppedPD;
        else if (RollDice(10) <= w.edm)
            ++r.stoppedEDM;
    }
    r.remainingHits = r.totalHits - r.stoppedPD - r.stoppedEDM;
    r.totalDamage = shownWhole(r.totalHits * w.damage);
    r.remainingDamage = shownWhole(r.remainingHits * w.damage);
    return r;
}

}  // namespace

Checked<QuickFireResult> resolveQuickFire(const QuickFireBoxes& boxes) {
    using C = Checked<QuickFireResult>;
    const double ships = boxValue(boxes.ships);
    if (ships == 0) return C::refuse("Please enter number of ships firing", Field::Ships);
    if (boxValue(boxes.a.toHit) == 0) return C::refuse("Please enter maximum number to hit", Field::ToHit);
    if (boxValue(boxes.a.weapons) == 0) return C::refuse("Please enter number of weapons per ship", Field::Weapons);
    if (boxValue(boxes.a.damage) == 0) return C::refuse("Please enter damage per hit", Field::Damage);

    auto shotsOf = [&](const QuickWeaponBoxes& w) {
        return Shots{whole(boxValue(w.toHit)), whole(boxValue(w.weapons) * ships), whole(boxValue(w.pd)),
                     whole(boxValue(w.edm)), boxValue(w.damage)};
    };
    const Shots a = shotsOf(boxes.a), b = shotsOf(boxes.b);
    // Every shot is a die: a count beyond what can be rolled is refused before any roll.
    const std::string tooMany = "Too many shots to roll: at most " + std::to_string(kMaxQuickShots) + " per weapon type";
    if (a.shots > kMaxQuickShots) return C::refuse(tooMany, Field::Weapons);
    if (b.shots > kMaxQuickShots) return C::refuse(tooMany, Field::SecondWeapons);

    QuickFireResult r;
    r.a = fire(a);
    r.b = fire(b);
    r.overallDamage = NumberText(boxValue(r.a.remainingDamage) + boxValue(r.b.remainingDamage));
    return C::of(r);
}

Checked<GarrisonResult> calculateGarrison(const GarrisonBoxes& boxes) {
    using C = Checked<GarrisonResult>;
    const double pop = boxValue(boxes.population), rm = boxValue(boxes.militancy);
    if (pop == 0) return C::refuse("Please enter the size of the occupied population", Field::Population);
    if (rm == 0) return C::refuse("Please enter the modified racial miltancy of the occupied population", Field::Militancy);
    if (boxes.occupierTL.empty()) return C::refuse("Please enter the tech level of the occupying empire", Field::OccupierTech);
    if (boxes.occupiedTL.empty()) return C::refuse("Please enter the tech level of the occupied population", Field::OccupiedTech);
    if (!within(pop, 1e12)) return C::refuse("The population is too large to calculate", Field::Population);
    const double quarter = std::floor(rm / 4);
    if (quarter < std::numeric_limits<int16_t>::min() || quarter > std::numeric_limits<int16_t>::max())
        return C::refuse("The modified racial miltancy is too large to calculate", Field::Militancy);
    const double tlo = boxValue(boxes.occupierTL), tlop = boxValue(boxes.occupiedTL);
    if (!within(tlo, 1e6) || !within(tlop, 1e6)) return C::refuse("The tech levels are too large to calculate", Field::OccupierTech);

    // Each step keeps its result in single precision, as the shown figures depend on it.
    float g = static_cast<float>(pop / 2);
    float d = static_cast<float>(tlo - tlop);
    if (tlop == -2) d = d + 1;
    if (tlo == -2) d = d - 1;
    if (d > 7.5f) d = 7.5f;
    d = d / 10;
    g = d > 0 ? static_cast<float>(g * (1.0 - d)) : static_cast<float>(g * (1.0 + std::fabs(d)));
    g = static_cast<float>(g * (rm / 100));
    if (boxes.hostileToOccupier && !boxes.hostileToOccupied) g = g * 2;
    if (boxes.hostileToOccupied && !boxes.hostileToOccupier) g = g / 2;
    GarrisonResult r;
    r.minimum = g;
    const auto k = static_cast<int16_t>(quarter);
    r.revolt = static_cast<float>(g * (k / 10.0 + 1));
    return C::of(r);
}

std::string garrisonText(float strength, char separator) {
    const double v = std::round(static_cast<double>(strength)) + 0.0;
    std::string digits = NumberText(std::fabs(v));
    if (digits.size() < 2) digits.insert(0, "0");
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
        grouped += digits[i];
    }
    return (v < 0 ? "-" : "") + grouped;
}

Checked<RamResult> calculateRam(const RamBoxes& boxes) {
    using C = Checked<RamResult>;
    const std::pair<const std::string*, std::pair<const char*, Field>> checks[] = {
        {&boxes.number, {"Please enter number of rammers", Field::Rammers}},
        {&boxes.speed, {"Please enter speed of rammers", Field::RammerSpeed}},
        {&boxes.turnMode, {"Please enter turn mode of rammers", Field::RammerTurnMode}},
        {&boxes.targetSpeed, {"Please enter speed of target", Field::TargetSpeed}},
        {&boxes.targetTurnMode, {"Please enter turn mode of target", Field::TargetTurnMode}}};
    for (const auto& [box, refusal] : checks)
        if (boxValue(*box) == 0) return C::refuse(refusal.first, refusal.second);
    const double rtm = boxValue(boxes.turnMode), ttm = boxValue(boxes.targetTurnMode);
    const double rspd = boxValue(boxes.speed), tspd = boxValue(boxes.targetSpeed);
    if (!within(rtm, 1e6) || !within(ttm, 1e6) || !within(rspd, 1e6) || !within(tspd, 1e6) ||
        !within(boxValue(boxes.targetDRM), 1e6))
        return C::refuse("The speeds, turn modes and modifier must lie between -1000000 and 1000000", Field::RammerSpeed);
    const int32_t count = whole(boxValue(boxes.number));
    if (count > kMaxRammers)
        return C::refuse("Too many rammers to roll: at most " + std::to_string(kMaxRammers), Field::Rammers);

    int32_t r = 0;
    if (ttm > rtm) r = whole(ttm - rtm);
    if (tspd > rspd) r = whole(r + rspd - tspd);
    if (boxes.target == RamTarget::Base) r += 5;
    if (boxes.target == RamTarget::SSorAF) r += 7;
    const float taken = static_cast<float>(boxValue(boxes.targetDRM) / 2 + 0.5);
    r = whole(r - static_cast<double>(taken));

    RamResult res;
    res.drm = r;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t a = RollD10();
        const int64_t b = RollD10();
        if (b + r - 2 > a) ++res.hits;
    }
    return C::of(res);
}

std::string signedText(int64_t n) { return (n >= 0 ? " " : "") + std::to_string(n); }

std::string daysHoursMinutes(int64_t minutes) {
    auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); };
    const int64_t days = floorDiv(minutes, 1440);
    const int64_t rest = minutes - days * 1440;
    return signedText(days) + ":" + signedText(rest / 60) + ":" + signedText(rest % 60);
}

Checked<TimeResult> calculateTime(const TimeBoxes& boxes, TimeTotals& totals) {
    using C = Checked<TimeResult>;
    const double sr = boxValue(boxes.startRad), fr = boxValue(boxes.finishRad);
    if (sr > 12) return C::refuse("Maximum Radian is 12", Field::StartRadian);
    if (fr > 12) return C::refuse("Maximum Radian is 12", Field::FinishRadian);
    const double speed = boxValue(boxes.speed);
    if (speed == 0) return C::refuse("Please choose a speed", Field::Speed);
    const double sd = boxValue(boxes.startDist), fd = boxValue(boxes.finishDist);
    constexpr double kLimit = 1000000;
    const std::string tooFar = "Distances must lie between -1000000 and 1000000";
    if (!within(sd, kLimit)) return C::refuse(tooFar, Field::StartDistance);
    if (!within(fd, kLimit)) return C::refuse(tooFar, Field::FinishDistance);
    if (!within(sr, kLimit)) return C::refuse("Please enter a radian from 0 to 12", Field::StartRadian);
    if (!within(fr, kLimit)) return C::refuse("Please enter a radian from 0 to 12", Field::FinishRadian);

    const int32_t rd = whole(std::fabs(sr - fr));
    const int64_t l = whole(sd > fd ? sd : fd);
    const int64_t s = whole(sd > fd ? fd : sd);
    int64_t d = 0;
    auto oneAndHalf = [&] { return static_cast<int64_t>(whole(static_cast<double>(l - s) + 1.5 * static_cast<double>(s))); };
    switch (rd) {
        case 0: d = l - s; break;
        case 1:
        case 11: d = whole(static_cast<double>(l - s) + static_cast<double>(s) / 2); break;
        case 2:
        case 10: d = l; break;
        case 3:
        case 9: d = oneAndHalf(); break;
        case 4: {
            const int32_t start = whole(sr);
            d = (start > 0 && start % 2 == 1) ? l + s : oneAndHalf();
            break;
        }
        case 5:
        case 6:
        case 7:
        case 8: d = l + s; break;
        default: d = 0;
    }
    totals.distance += d;

    const int64_t units = boxes.lightMinutes ? d : d * 12;
    int64_t t = 0;
    const bool wholeSpeed = speed >= 1 && speed <= 12 && speed == std::floor(speed);
    if (wholeSpeed) {
        const int s12 = static_cast<int>(speed);
        static constexpr int kStandard[] = {2, 3, 5, 7, 8, 10, 12, 13, 15, 17, 18, 20};
        switch (boxes.scale) {
            case SpeedScale::Standard: t = whole(static_cast<double>(units * 100) / kStandard[s12 - 1]); break;
            case SpeedScale::Linear: t = whole(static_cast<double>(units * 60) / s12); break;
            case SpeedScale::DoubledLinear: t = static_cast<int64_t>(whole(static_cast<double>(units * 60) / s12)) * 2; break;
            case SpeedScale::None: t = 0; break;
        }
    }
    totals.minutes += t;
    return C::of(TimeResult{signedText(d), daysHoursMinutes(t), signedText(totals.distance), daysHoursMinutes(totals.minutes)});
}

SpeedResult calculateSpeed(const SpeedBoxes& boxes) {
    SpeedResult r;
    const float a = static_cast<float>(boxValue(boxes.speed) / 2);
    r.perMinute = a == 1 ? "1 Light Second" : singleText(a) + " Light Seconds";
    if (a < 1)
        r.perHour = singleText(a * 60) + " Light Seconds";
    else
        r.perHour = a == 1 ? "1 Light Minute" : singleText(a) + " Light Minutes";
    if (a >= 0.5f && a <= 2)
        r.perDay = singleText(a * 24) + " Light Minutes";
    else if (a == 2.5f)
        r.perDay = "1 Light Hour";
    else
        r.perDay = doubleText(static_cast<double>(a) * 0.4) + " Light Hours";
    if (a == 0) return r;

    r.hasRest = true;
    r.perWeek = doubleText(static_cast<double>(a) * 2.8) + " Light Hours";
    const double c = roundHalfEven(boxValue(boxes.lh) * 3600 + boxValue(boxes.lm) * 60 + boxValue(boxes.ls));
    const double t = std::floor(c / a * 60);
    r.timeRequired = fitsInt32(c) && fitsInt32(t) ? fleets::DisplayTime(static_cast<int32_t>(t), true) : "Too far to calculate";
    return r;
}

Checked<RaidResult> calculateRaid(const RaidBoxes& boxes) {
    using C = Checked<RaidResult>;
    constexpr double kLimit = 100000;
    const std::pair<const std::string*, Field> inputs[] = {
        {&boxes.distance, Field::Distance}, {&boxes.carrierSpeed, Field::CarrierSpeed}, {&boxes.targetSpeed, Field::TargetSpeed},
        {&boxes.range, Field::Range},       {&boxes.pre, Field::Outbound},                    {&boxes.post, Field::Return}};
    for (const auto& [box, field] : inputs)
        if (!within(boxValue(*box), kLimit)) return C::refuse("Please enter a number between -100000 and 100000", field);
    const int64_t c = whole(boxValue(boxes.carrierSpeed)), t = whole(boxValue(boxes.targetSpeed));
    const int64_t r = whole(boxValue(boxes.range)), d = whole(boxValue(boxes.distance));
    const int64_t p = whole(boxValue(boxes.post)), f = whole(boxValue(boxes.pre));
    const int64_t g = d - r;
    int64_t v = 0, m = 0, w = 0;
    switch (boxes.approach) {
        case Approach::BothClosing: v = t + f, m = c + t, w = c + p; break;
        case Approach::CarrierPursuing: v = f - t, m = c - t, w = c + p; break;
        case Approach::TargetPursuing: v = t + f, m = t - c, w = p - c; break;
    }
    // A closing speed of 0 or less would never bring the fighters there.
    if (v <= 0) return C::refuse("The fighters never reach the target: their closing speed on it must be above 0", Field::Outbound);
    if (w <= 0) return C::refuse("The fighters never get back to the carrier: their closing speed on it must be above 0", Field::Return);

    const int64_t a = roundFractionUp(static_cast<float>(static_cast<double>(g) / static_cast<double>(v)));
    const int64_t e = whole(static_cast<double>(g - a * m));
    const int64_t h = roundFractionUp(static_cast<float>(static_cast<double>(e) / static_cast<double>(w)));
    const int64_t q = whole(static_cast<double>((r + e) - h * m));
    for (int64_t x : {a, e, h, q, (a + h) * 30})
        if (!fitsInt32(static_cast<double>(x))) return C::refuse("These figures are too large to calculate", Field::Distance);

    RaidResult res;
    res.turnsOut = static_cast<int32_t>(a);
    res.turnsBack = static_cast<int32_t>(h);
    res.attackDistance = static_cast<int32_t>(e);
    res.landingRange = static_cast<int32_t>(q);
    Report s;
    s.line("SCHEDULE")
        .line("00:00:00 Fighter Launch from Carrier")
        .line(fleets::DisplayTime(static_cast<int32_t>(a * 30), false) + " Fighters fire ordnance at target")
        .line(fleets::DisplayTime(static_cast<int32_t>((a + h) * 30), false) + " Fighters arrive back at carriers")
        .blank()
        .line("RANGES")
        .line("Launch Range: " + fleets::DisplayHexesAsDistance(static_cast<int32_t>(d)))
        .line("Attack Range: " + fleets::DisplayHexesAsDistance(static_cast<int32_t>(e)))
        .line("Landing Range: " + fleets::DisplayHexesAsDistance(static_cast<int32_t>(q)));
    res.schedule = s.text();
    return C::of(res);
}

}  // namespace vt::combat
