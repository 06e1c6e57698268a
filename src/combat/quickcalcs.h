#pragma once
// The small calculators of the "Combat Results" and "Calculations" menus: quick fire, garrison,
// ramming, time and distance, speed against distance and raid timing. Each takes the texts of its
// boxes and gives the texts its result boxes show, or the refusal of its check.
#include <cstdint>
#include <string>

#include "combat/calcinput.h"

namespace vt::combat {

// ---- Quick fire: identical ships fire two weapon types against point defence and EDM.
struct QuickWeaponBoxes {
    std::string weapons, toHit, damage, pd, edm;
};
struct QuickFireBoxes {
    std::string ships;
    QuickWeaponBoxes a, b;
};
struct QuickWeaponResult {
    int32_t totalHits = 0, stoppedPD = 0, stoppedEDM = 0, remainingHits = 0;
    std::string totalDamage, remainingDamage;  // as shown: a half away from zero
};
struct QuickFireResult {
    QuickWeaponResult a, b;
    std::string overallDamage;
};
// The most shots one weapon type may roll in one press.
constexpr int32_t kMaxQuickShots = 1000000;
Checked<QuickFireResult> resolveQuickFire(const QuickFireBoxes& boxes);

// ---- Garrison of an occupied population.
struct GarrisonBoxes {
    std::string population, militancy, occupierTL, occupiedTL;
    bool hostileToOccupier = false, hostileToOccupied = false;
};
struct GarrisonResult {
    float minimum = 0, revolt = 0;
};
Checked<GarrisonResult> calculateGarrison(const GarrisonBoxes& boxes);
// A garrison strength as shown: whole, a half away from zero, at least two digits, thousands
// grouped with `separator` (08, 5,000, -05).
std::string garrisonText(float strength, char separator = ',');

// ---- Ramming.
enum class RamTarget { Ship, Base, SSorAF };
struct RamBoxes {
    std::string number, speed, turnMode;
    std::string targetSpeed, targetTurnMode, targetDRM;
    RamTarget target = RamTarget::Ship;
};
struct RamResult {
    int32_t drm = 0, hits = 0;
};
constexpr int32_t kMaxRammers = 1000000;
Checked<RamResult> calculateRam(const RamBoxes& boxes);

// ---- Time and distance between two in-system positions, summed over a route.
enum class SpeedScale { None, Standard, Linear, DoubledLinear };
struct TimeBoxes {
    std::string startDist, startRad, finishDist, finishRad, speed;
    bool lightMinutes = false;
    SpeedScale scale = SpeedScale::DoubledLinear;
};
// The running totals, kept for the whole run of the program.
struct TimeTotals {
    int64_t distance = 0, minutes = 0;
};
struct TimeResult {
    std::string distance, time, totalDistance, totalTime;
};
// Adds the leg to `totals` when it is worked out.
Checked<TimeResult> calculateTime(const TimeBoxes& boxes, TimeTotals& totals);
// " 12", "-3": a blank before a number that is not negative.
std::string signedText(int64_t n);
// Minutes as signed days, hours and minutes: " 0: 2: 5".
std::string daysHoursMinutes(int64_t minutes);

// ---- Speed against distance, worked out as the boxes change.
struct SpeedBoxes {
    std::string speed, lh, lm, ls;
};
struct SpeedResult {
    std::string perMinute, perHour, perDay;
    bool hasRest = false;  // a speed of 0 leaves the week and time boxes as they were
    std::string perWeek, timeRequired;
};
SpeedResult calculateSpeed(const SpeedBoxes& boxes);

// ---- Raid timing of a fighter strike.
enum class Approach { BothClosing, CarrierPursuing, TargetPursuing };
struct RaidBoxes {
    std::string distance, carrierSpeed, targetSpeed, range, pre, post;
    Approach approach = Approach::BothClosing;
};
struct RaidResult {
    int32_t turnsOut = 0, turnsBack = 0, attackDistance = 0, landingRange = 0;
    std::string schedule;
};
Checked<RaidResult> calculateRaid(const RaidBoxes& boxes);

}  // namespace vt::combat
