#include "combat/massmines.h"
#include "combat/pdmultiple.h"

#include <algorithm>

#include "combat/calcinput.h"
#include "damage/damage.h"
#include "core/action.h"
#include "core/dice.h"
#include "core/lookups.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "row/PointDefence.h"
#include "row/TechSystem.h"

namespace vt::combat {

namespace {

const char* const NL = "\r\n";

bool live(const MineTargetShip& s) { return s.ShipID.real() && !s.Destroyed; }

}  // namespace

int32_t minesPerPattern(int32_t hullSpaces) {
    const auto x = static_cast<int32_t>(RoundUp(hullSpaces * 0.25));
    return std::clamp(x, 10, 50);
}

std::vector<MineTargetShip> buildMineAttackShips(const std::vector<MineTargetShip>& targets) {
    std::vector<MineTargetShip> ships;
    for (int32_t size = 500; size >= 1; --size)
        for (const auto& t : targets) {
            if (!t.ShipID || t.HullSpaces != size) continue;
            MineTargetShip s;
            s.ShipID = t.ShipID;
            s.ShipText = t.ShipText;
            s.HullSpaces = t.HullSpaces;
            s.EW = t.EW;
            s.Attackers = minesPerPattern(t.HullSpaces);
            ships.push_back(s);
        }
    return ships;
}

std::string mineShipRow(const MineTargetShip& s) {
    std::string row = s.ShipText;
    if (s.EDM) row += "  (EDM)";
    if (s.MSM) {
        row += "  (MSM)";
        if (s.EW > 0) row += "   (EW: " + std::to_string(s.EW) + ")";
        if (s.HeldEW > 0) row += "   (Held EW: " + std::to_string(s.HeldEW) + ")";
    }
    if (s.Transit) row += "  (Tran)";
    return row;
}

void holdEnergy(MineTargetShip& s, double count) {
    const int32_t n = std::max(0, whole(count));
    s.HeldEW = n > s.EW ? s.EW : n;
}

int32_t MineAttack(int32_t M, std::vector<PDEntry>& entries, bool totalsOnly, std::string& text) {
    int32_t shotDown = 0;
    int64_t total = 0;
    for (const auto& e : entries) total += e.Shots;
    text += "Total Point Defence Shots: " + std::to_string(total) + NL;
    int64_t doubled = 0, tripled = 0;
    if (total > 2 * static_cast<int64_t>(M))
        tripled = total - 2 * static_cast<int64_t>(M), doubled = M;
    else if (total > M)
        doubled = total - M;
    text += std::string(NL) + "Maximum number of tripled PD Shots: " + std::to_string(tripled) + NL +
            "Maximum number of doubled PD Shots: " + std::to_string(doubled) + NL + NL;
    if (!totalsOnly) text += std::string("POINT DEFENCE") + NL;
    size_t p = 0;
    for (int32_t mine = 0; mine < M; ++mine) {
        while (p < entries.size() && entries[p].Shots <= 0) ++p;
        if (p == entries.size()) break;
        PDEntry& e = entries[p];
        const PDMultiple m = multiplyPD(e.Shots, e.Multiple, tripled, doubled);
        const int32_t h = e.ToHit + m.toHit;
        const bool hit = RollToHit(h);
        if (hit) ++shotDown;
        e.Shots -= 1;
        if (!totalsOnly)
            text += "Shot by PD Type #" + std::to_string(p + 1) + m.note + "  To Hit: " + std::to_string(h) + (hit ? "   Hit" : "   Miss") + NL;
    }
    if (!totalsOnly) text += NL;
    text += "Total Mine Hits by Pattern: " + std::to_string(M - shotDown) + NL;
    return M - shotDown;
}

MassMineResult ResolveAttack(std::vector<MineTargetShip>& ships, const std::string& patterns, const MassMineOptions& options,
                             const std::function<void(const std::string&)>& showRound,
                             const std::function<void(const std::string&)>& tell) {
    MassMineResult res;
    const int32_t P = whole(boxValue(patterns));
    std::string& text = res.breakdown;
    std::string damageText;

    // Only live ships are attacked; a ship destroyed earlier stays named in the reports.
    auto liveCount = [&] { return std::count_if(ships.begin(), ships.end(), live); };
    auto firstLive = [&]() -> size_t {
        return static_cast<size_t>(std::find_if(ships.begin(), ships.end(), live) - ships.begin());
    };
    auto destroyedLine = [](const MineTargetShip& s) {
        return s.ShipText + " - Destroyed by " + std::to_string(s.Patterns) + " mine patterns" + NL + NL;
    };
    size_t b = firstLive();
    for (int32_t j = 1; j <= P && liveCount() > 0; ++j) {
        MineTargetShip& ship = ships[b];
        text += "Pattern #" + std::to_string(j) + " attacks " + ship.ShipText + ":" + NL;
        ++ship.Patterns;
        text += "Total Mines Attacking: " + std::to_string(ship.Attackers) + NL;
        res.minesFired += ship.Attackers;
        const int32_t design = GetDesignIDFromShipID(ship.ShipID).value();
        const int32_t grade = GetGradeFromShipID(ship.ShipID);

        float f = 1;
        if (!ship.Transit) {
            const int32_t em = damage::CheckforEMPoints(ship.ShipID, ShipDesignId(design));
            f = static_cast<float>(1 - em * 0.05);
            text += "EW Effects: Attacking mines reduced by " + std::to_string(em * 5) + "%" + NL;
        }
        if (ship.EDM) {
            f = static_cast<float>(f - 0.1);
            text += std::string("EDM Effects: Attacking mines reduced by 10%") + NL;
        }
        // No amount of EM brings the mines on target below none.
        f = std::max(f, 0.0f);
        text += "Percentage on target after EM\\EDM: " + singleText(f * 100) + "%" + NL;
        const auto M = static_cast<int32_t>(RoundUp(static_cast<double>(f) * ship.Attackers));
        text += "Number on target after ECM\\EM\\EDM: " + std::to_string(M) + NL + NL;

        const int32_t c = grade - 4;
        if (c != 0) text += "Crew Grade: " + std::to_string(c) + " to point defence" + NL;
        int32_t t = c, u = c;
        if (!damage::LifeSupportAvailable(ship.ShipID, ShipDesignId(design))) {
            t -= 2;
            text += std::string("No life support available: -2 to point defence") + NL;
        }
        if (ship.Transit) {
            t -= 1, u -= 1;
            text += std::string("Transit Effects: -1 to point defence") + NL;
        }
        if (!ship.MSM) {
            t -= 2;
            text += std::string("Not in Minesweeping mode: -2 to point defence") + NL;
        }
        text += "Total Modification to Point Defence: " + std::to_string(t) + NL;

        // Point defence entries: one per point defence tech system of the design, then energy
        // weapons; every entry fires, however many there are.
        std::vector<PDEntry> entries;
        int32_t systems = 0;
        const auto pdTypes = rules<row::PointDefence>();
        const auto isPD = [](const row::TechSystem& t) { return t.WeaponType == 5 || t.WeaponType == 6; };
        for (auto [tech, a] : damage::intactSystems(ship.ShipID, ShipDesignId(design), isPD)) {
            systems += a;
            PDEntry e;
            auto pd = std::find_if(pdTypes->begin(), pdTypes->end(),
                                   [tech = tech](const row::PointDefence& r) { return r.TechSystemID.value() == tech; });
            if (pd != pdTypes->end()) {
                e.ToHit = pd->ToHit + t - pd->MinePenalty;
                e.Multiple = pd->Multiple;
                e.Shots = pd->Shots * a;
                text += "PD Type #" + std::to_string(entries.size() + 1) + ": " + std::to_string(a) + "x " + pd->Name +
                        "  Total Shots " + std::to_string(e.Shots) + "  Chance to Hit " + std::to_string(e.ToHit) + NL;
                if (pd->MinePenalty == 1) text += std::string("(To hit includes -1 penalty vs mines)") + NL;
            }
            entries.push_back(e);
        }
        int32_t ew = 0;
        for (auto [tech, a] : damage::intactSystems(ship.ShipID, ShipDesignId(design), [](const row::TechSystem& t) { return t.UseVsMines; })) ew += a;
        ship.EW = ew;
        const int32_t e = ship.EW - ship.HeldEW;
        if (e > 0) {
            entries.push_back({e, u + 3, 0});
            text += "PD Type #" + std::to_string(entries.size()) + ": " + std::to_string(e) + "x Energy Weapons  Total Shots " +
                    std::to_string(e) + "  Chance to Hit " + std::to_string(u + 3) + NL;
            systems += 1;
        }

        int32_t H = 0;
        if (M < 1)
            H = 0;
        else if (systems > 0)
            H = MineAttack(M, entries, options.totalsOnly, text);
        else
            H = M;

        ship.TotalDamage += H;
        // No hits, no damage: the control sheet is shown as it stands.
        int32_t points = H;
        damage::DamageTally tally;
        const std::string sheet = H > 0 ? damage::cmdApplyDamage(ship.ShipID, 0, points, 1, true, options.collapsibleDetails, &tally)
                                        : damage::UpdateControlSheet(ship.ShipID);
        for (const damage::Notice& n : tally.notices) tell(n.text);
        const std::string report = ship.ShipText + NL + sheet;
        if (options.sheetEachPattern)
            tell(report + NL + "After " + GetFullNumOrderName(ship.Patterns) + " mine pattern to attack the ship" +
                              NL + "Damage from last pattern: " + std::to_string(H) +
                              "  Damage from all patterns: " + std::to_string(ship.TotalDamage));
        text += std::string(NL) + "Updated Control Sheet" + NL + sheet + NL + NL;

        if (damage::CheckForDestruction(ship.ShipID)) {
            tell(ship.ShipText + " has been destroyed by the " + GetFullNumOrderName(ship.Patterns) +
                              " mine pattern to attack the ship");
            damage::MarkAsDestroyed(ship.ShipID);
            ship.Destroyed = true;
            damageText += destroyedLine(ship);
        } else {
            damageText += report + NL + "Attacked by " + std::to_string(ship.Patterns) + " patterns for " +
                          std::to_string(ship.TotalDamage) + " Damage" + NL + NL;
        }
        res.patternsFired = j;
        if (liveCount() == 0) break;

        // On to the next live ship; passing the end of the table ends a round.
        auto advance = [&] {
            if (++b == ships.size()) {
                b = 0;
                if (options.reportEachRound && !damageText.empty()) showRound(damageText);
                damageText.clear();
            }
        };
        advance();
        while (!live(ships[b])) {
            if (ships[b].ShipID) damageText += destroyedLine(ships[b]);
            advance();
        }
    }
    if (options.reportEachRound && !damageText.empty()) showRound(damageText);
    res.expended = std::to_string(res.patternsFired) + " patterns have fired a total of " + std::to_string(res.minesFired) +
                   " mines. Reduce the field by " + FixedText(static_cast<double>(res.minesFired) / 50, 1) + " patterns.";
    return res;
}

}  // namespace vt::combat
