#include "combat/carrierpods.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/rounding.h"

namespace vt::combat {

namespace {

std::string n2s(int64_t n) { return std::to_string(n); }

// One Fire's working values and report.
class Wave {
public:
    Wave(const PodType& type, int64_t shots, int64_t pdToHit, int64_t edms, bool doubleUp, bool tripleUp)
        : t_(type), shots_(shots), p_(pdToHit), e_(edms), double_(doubleUp), triple_(tripleUp) {}

    Report report;

    // Point defence against one volley of n missiles on target; the survivors.
    int64_t pdFire(int64_t n) {
        const std::string& d = t_.description;
        if (!t_.affectedByPD) {
            report.line("Missiles from this type of carrier pod are not affected by point defence");
            return n;
        }
        if (t_.pdMod > 0) report.line(d + " are -" + n2s(t_.pdMod) + " to hit by point defence");
        const int64_t s = shots_, p = p_;
        if (n > s) {
            report.line(n2s(n - s) + "x " + d + " will pass through the point defence zone without being engaged");
            report.line("Point defence will shoot at " + n2s(s) + " missiles with a to hit number of " + n2s(p));
            const int64_t left = survivors(s, p);
            report.line(n2s(s - left) + " of those missiles will be shot down (FRN)");
            n = n - s + left;
            report.line("Therefore a total of " + n2s(n) + "x " + d + " will survive point defence fire").blank();
        } else if (s == n || !double_) {
            report.line("Point defence will shoot at all " + n2s(n) + " missiles with a to hit number of " + n2s(p));
            const int64_t left = survivors(n, p);
            report.line(n2s(n - left) + " of those missiles will be shot down (FRN)");
            n = left;
            report.line("Therefore " + n2s(left) + " missiles will survive point defence fire");
        } else if (s <= 2 * n || !triple_) {
            const int64_t used = std::min(s, 2 * n), doubled = used - n;
            const int64_t sd = doubledFire(doubled);
            if (n > doubled) {
                report.line("Point defence will shoot normally against " + n2s(n - doubled) +
                            " missiles using a to hit number of " + n2s(p));
                const int64_t left = survivors(n - doubled, p);
                report.line(n2s(n - doubled - left) + " of those missiles will be shot down (FRN)");
                report.line("Therefore " + n2s(left) + "x " + d + " will survive normal point defence fire");
                report.line("A total of " + n2s(sd + left) + " missiles survive all point defence fire").blank();
                n = sd + left;
            } else {
                report.blank();
                n = sd;
            }
        } else {
            const int64_t used = std::min(s, 3 * n), tripled = used - 2 * n, doubled = n - tripled;
            report.line("Point defence will triple up against " + n2s(tripled) + " missiles using a to hit number of " +
                        n2s(p + 2));
            const int64_t sr = survivors(tripled, p + 2);
            report.line(n2s(tripled - sr) + " of those missiles will be shot down (FRN)");
            report.line("Therefore " + n2s(sr) + " missiles will survive tripled point defence fire");
            if (doubled > 0) {
                const int64_t left = doubledFire(doubled);
                report.line("A total of " + n2s(sr + left) + " missiles survive all point defence fire").blank();
                n = sr + left;
            } else {
                report.blank();
                n = sr;
            }
        }
        return n;
    }

    int64_t edmEffect(int64_t n) {
        if (e_ <= 0) return n;
        const int64_t t = e_ + 2;
        // Beyond seven EDMs the share follows the survival rule's own steps, not ten a point.
        const int64_t share = t < 10 ? t * 10 : std::min<int64_t>(100, 85 + t);
        report.line("ENHANCED DRIVE MISSILES").line(n2s(e_) + " EDMs will distract " + n2s(share) + "% of all missiles");
        n = survivors(n, t);
        report.line(n2s(n) + " missiles will therefore survive the EDMs").blank();
        return n;
    }

    void showDamage(int64_t n) {
        report.line("DAMAGE TO TARGET")
            .line("Each Missile will inflict " + n2s(t_.damage) + " points of damage")
            .line("Therefore the target will suffer " + n2s(n * t_.damage) + " points of damage")
            .blank();
    }

private:
    int64_t doubledFire(int64_t doubled) {
        const std::string& d = t_.description;
        report.line("Point defence will double up against " + n2s(doubled) + " missiles using a to hit number of " +
                    n2s(p_ + 1));
        const int64_t left = survivors(doubled, p_ + 1);
        report.line(n2s(doubled - left) + " of those missiles will be shot down (FRN)");
        report.line("Therefore " + n2s(left) + "x " + d + " will survive doubled point defence fire");
        return left;
    }

    const PodType& t_;
    int64_t shots_, p_, e_;
    bool double_, triple_;
};

// A count typed into a box: whole, from 0 to `most`.
std::optional<int64_t> countOf(const std::string& text, int64_t most) {
    const int32_t v = whole(boxValue(text));
    if (v < 0 || v > most) return std::nullopt;
    return v;
}

}  // namespace

int64_t survivors(int64_t missiles, int64_t toHit) {
    const double t = static_cast<double>(std::clamp<int64_t>(toHit, 0, 15));
    const double share = t < 10 ? (10 - t) / 10 : 0.15 - t / 100;
    return whole(share * static_cast<double>(missiles));
}

namespace {

// The counts typed into the boxes, each within its range.
struct PodCounts {
    int64_t pods = 0, targets = 0, rings = 0, shots = 0, edms = 0;
};

Checked<PodCounts> readPodBoxes(const std::optional<PodType>& chosen, const PodBoxes& boxes) {
    using C = Checked<PodCounts>;
    if (boxValue(boxes.pods) == 0) return C::refuse("Please enter the number of SBMHAWKs", Field::Pods);
    if (boxValue(boxes.targets) == 0) return C::refuse("Please enter the number of Targets", Field::Targets);
    if (!chosen) return C::refuse("Please choose the type of carrier pod", Field::PodType);
    const auto pods = countOf(boxes.pods, 100000);
    if (!pods) return C::refuse("Please enter a number of SBMHAWKs from 0 to 100000", Field::Pods);
    const auto targets = countOf(boxes.targets, 10000);
    // The pods are split between the targets: at least one is needed.
    if (!targets || *targets < 1) return C::refuse("Please enter a number of Targets from 1 to 10000", Field::Targets);
    const auto rings = countOf(boxes.rings, 100);
    if (!rings) return C::refuse("Please enter a number of minefield rings from 0 to 100", Field::MineRings);
    const auto shots = countOf(boxes.pdShots, 10000000);
    if (!shots) return C::refuse("Please enter a number of point defence shots from 0 to 10000000", Field::PDShots);
    const auto edms = countOf(boxes.edm, 1000);
    if (!edms) return C::refuse("Please enter a number of EDMs from 0 to 1000", Field::EDMs);
    if (!within(boxValue(boxes.pdToHit), 1000)) return C::refuse("Please enter a to hit number from -1000 to 1000", Field::PDToHit);
    if (!within(boxValue(boxes.ecm), 1000)) return C::refuse("Please enter an ECM modifier from -1000 to 1000", Field::ECM);
    return C::of(PodCounts{*pods, *targets, *rings, *shots, *edms});
}

// The pods that survive the transit's interpenetration, with the report's opening note.
int64_t transit(Report& out, const PodType& type, int64_t n) {
    out.line(
           "NOTE: In certain parts of this calculation, fractions are rounded to the nearest whole number and odd pods "
           "or missiles discarded. This will make minimal difference to the final result but if anything will err the "
           "result on the side of caution")
        .blank()
        .line(n2s(n) + " " + type.name + " transit")
        .blank();

    const int64_t lost = whole(static_cast<double>(n) * 0.15);
    n -= lost;
    out.line("INTERPENETRATION")
        .line(n2s(lost) + " (15%) pods are destroyed by interpenetration")
        .line(n2s(n) + " pods survive the transit")
        .blank();
    return n;
}

// The pods that survive `r` rings of mines, and the patterns each ring expends.
int64_t minefield(Report& out, int64_t n, int64_t r, bool grav) {
    if (r > 0) {
        out.line("MINEFIELD").line(n2s(n) + " pods enter the minefield").blank();
        const int64_t entered = n;
        int64_t q = 100;
        float a = 0;
        for (int64_t k = 1; k <= 2 * r; ++k) {
            a = a + static_cast<float>(n);
            n = whole(static_cast<double>(n) * 0.9);
            q = whole(static_cast<double>(q) * 0.9);
            if (k % 2 != 0) continue;
            if (grav) {
                a = static_cast<float>(Round(a / 50, 1));
                out.line(singleText(a) + " patterns of mines are expended from one hex of ring " + n2s(k / 2) +
                         " of the minefield");
            } else {
                a = static_cast<float>(Round(a / 300, 1));
                out.line(singleText(a) + " patterns of mines are expended in each of six hexes of ring " + n2s(k / 2) +
                         " of the minefield");
                out.line("Total of " + singleText(a * 6) + " patterns expended");
            }
            a = 0;
        }
        out.blank()
            .line(n2s(entered - n) + " (" + n2s(100 - q) + "%) of the pods are destroyed by the minefield")
            .line(n2s(n) + " pods survive the minefield")
            .blank();
    }
    return n;
}

// The surviving pods' attack on the targets: with grav data one volley a target; without it six
// groups, each split between the targets, and the damage of the volley sizes that result.
class Attack {
public:
    Attack(Wave& w, const PodType& type, int64_t targets, int64_t h)
        : w(w), out(w.report), d(type.description), m(type.missiles), t(targets), h(h) {}

    std::string withGravData(int64_t n) {
        const int64_t rr = n % t, q = n / t, small = q * m, large = (q + 1) * m;
        out.line("PODS LAUNCH MISSILES");
        if (rr == 0) {
            out.line("The " + n2s(n) + " pods are split between " + n2s(t) +
                     " targets, resulting in each target being attacked by " + n2s(q) + " pods (FRN)")
                .blank()
                .line("Each group of " + n2s(q) + " pods launches a volley of " + n2s(small) + " Missiles.");
        } else {
            out.line(splitLine("The " + n2s(n) + " pods are split between ", rr, q))
                .blank()
                .line("Each group of " + n2s(q + 1) + " pods launches a volley of " + n2s(large) + " Missiles at its target.")
                .line("Each group of " + n2s(q) + " pods launches a volley of " + n2s(small) + " Missiles at its target.")
                .blank();
        }
        out.line("MISSILES ON TARGET");
        std::string single = "The calculation now switches to an examination of a single target";
        if (rr >= 2) single += ", using one of the smaller missile groups (" + n2s(small) + " missiles) as an example";
        out.line(single).blank();
        const int64_t hits = onTarget(small);
        out.line("Each missile will hit on a " + n2s(h) + " or less").line(n2s(hits) + " missiles will be on target (FRD)").blank();
        out.line("POINT DEFENCE");
        w.showDamage(w.edmEffect(w.pdFire(hits)));
        return out.text();
    }

    std::string withoutGravData(int64_t n) {
        breakdown(volleysOfSixGroups(n));
        return out.text();
    }

private:
    int64_t onTarget(int64_t volley) const { return static_cast<int64_t>(whole(static_cast<double>(h) / 10 * static_cast<double>(volley))); }
    std::string splitLine(const std::string& head, int64_t rr, int64_t q) const {
        return head + n2s(t) + " targets, resulting in " + n2s(rr) + " targets being attacked by " + n2s(q + 1) +
               " pods and " + n2s(t - rr) + " targets being attacked by " + n2s(q) + " pods";
    }

    // Each target's six volleys, in missiles.
    std::vector<std::array<int64_t, 6>> volleysOfSixGroups(int64_t n) {
        // Without grav data the pods break into six groups; each splits between the targets.
        out.line("NO GRAV DATA");
        const int64_t x = n % 6, g = n / 6;
        if (x > 0)
            out.line("Because the attacker has no grav data, the pods split into " + n2s(x) + " groups of " + n2s(g + 1) +
                     " and " + n2s(6 - x) + " groups of " + n2s(g));
        else
            out.line("Because the attacker has no grav data, the SBMHAWK pods split into six groups of " + n2s(g));
        out.blank().line("PODS LAUNCH MISSILES");

        std::vector<std::array<int64_t, 6>> v(static_cast<size_t>(t));
        auto fill = [&](int64_t pods, int64_t firstCol, int64_t lastCol) {
            const int64_t rr = pods % t, q = pods / t;
            for (int64_t row = 0; row < t; ++row)
                for (int64_t c = firstCol; c <= lastCol; ++c) v[static_cast<size_t>(row)][static_cast<size_t>(c - 1)] = (row < rr ? q + 1 : q) * m;
        };
        if (x == 0) {
            const int64_t rr = g % t, q = g / t;
            if (rr == 0)
                out.line("The " + n2s(g) + " pods are split between " + n2s(t) + " targets, resulting in " + n2s(q) +
                         " pods attacking each target (FRN)")
                    .line("Each group of " + n2s(q) + " pods launches a volley of " + n2s(q * m) + " Missiles.")
                    .blank();
            else
                out.line(splitLine("The " + n2s(g) + " pods are split between ", rr, q) + " ")
                    .blank()
                    .line("Each group of " + n2s(q + 1) + " pods launches a volley of " + n2s((q + 1) * m) + " Missiles at its target.")
                    .line("Each group of " + n2s(q) + " pods launches a volley of " + n2s(q * m) + " Missiles at its target.")
                    .blank();
            fill(g, 1, 6);
        } else {
            int64_t rr = g % t, q = g / t;
            if (rr == 0)
                out.line("The " + n2s(g) + " pods in the smaller groups are split between " + n2s(t) + " targets, resulting in " +
                         n2s(q) + " pods attacking each target (FRN)")
                    .line("Each attacking group of " + n2s(q) + " pods launches a volley of " + n2s(q * m) + " Missiles.")
                    .blank();
            else
                out.line(splitLine("The " + n2s(g) + " pods in the smaller groups are split between ", rr, q) + " ").blank();
            fill(g, x + 1, 6);
            rr = (g + 1) % t, q = (g + 1) / t;
            if (rr == 0)
                out.line("The " + n2s(g + 1) + " pods in the larger groups are split between " + n2s(t) +
                         " targets, resulting in " + n2s(q) + " pods attacking each target")
                    .line("Each attacking group of " + n2s(q) + " pods launches a volley of " + n2s(q * m) + " Missiles.")
                    .blank();
            else
                out.line(splitLine("The " + n2s(g + 1) + " pods in the larger groups are split between ", rr, q) + " ")
                    .blank()
                    .line("Each attacking group of " + n2s(q + 1) + " pods launches a volley of " + n2s((q + 1) * m) +
                          " Missiles at its target.")
                    .line("Each attacking group of " + n2s(q) + " pods launches a volley of " + n2s(q * m) + " Missiles at its target.")
                    .blank();
            fill(g + 1, 1, x);
        }
        return v;
    }

    // Which targets get which volley sizes, and the damage of the larger and the smaller.
    void breakdown(const std::vector<std::array<int64_t, 6>>& v) {
        out.line("BREAKDOWN OF VOLLEY SIZES PER TARGET");
        const int64_t f = v[0][0];
        int64_t ft = 0, fc = 0, o = 0;
        for (int64_t row = 1; row <= t && ft == 0; ++row)
            for (int64_t c = 1; c <= 6; ++c)
                if (v[static_cast<size_t>(row - 1)][static_cast<size_t>(c - 1)] != f) {
                    ft = row, fc = c, o = v[static_cast<size_t>(row - 1)][static_cast<size_t>(c - 1)];
                    break;
                }
        const int64_t smallest = v[static_cast<size_t>(t - 1)][5];
        if (ft == 0) {
            const int64_t hits = onTarget(smallest);
            out.line("MISSILES ON TARGET (PER VOLLEY)")
                .line("The calculation now switches to an examination of a single target using a volley of " + n2s(smallest) + "x " + d)
                .blank()
                .line("Each " + d + " will hit on a " + n2s(h) + " or less")
                .line("Therefore " + n2s(hits) + "x " + d + " will be on target (FRN)")
                .blank()
                .line("POINT DEFENCE (PER VOLLEY)");
            const int64_t total = 6 * w.pdFire(hits);
            out.line("TOTAL HITS").line("The total number of hits for the six volleys will be " + n2s(total));
            w.showDamage(w.edmEffect(total));
            return;
        }

        const std::string six = " targets are attacked by six volleys of ";
        if (fc == 1) {
            out.line(n2s(ft - 1) + six + n2s(f) + "x " + d).line(n2s(t - ft + 1) + six + n2s(o) + "x " + d);
        } else {
            out.line(n2s(ft - 1) + six + n2s(f) + "x " + d)
                .line(n2s(t - ft) + six + n2s(o) + "x " + d)
                .line("One target is attacked by " + n2s(fc - 1) + " volleys of " + n2s(f) + "x " + d + " and " + n2s(7 - fc) +
                      " volleys of " + n2s(o) + "x " + d)
                .blank();
        }
        out.line("ESTIMATED DAMAGE (LARGER VOLLEYS)").blank();
        estimate(f, f);
        out.line("ESTIMATED DAMAGE (SMALLER VOLLEYS)").blank();
        estimate(smallest, o);
        if (fc > 1)
            out.line(
                "NOTE: A target hit by mixed volley sizes will take estimated damage somewhere between the damage caused by "
                "the larger and smaller volleys");
    }

    // The damage of six volleys of `volley` missiles, headed by `label`.
    void estimate(int64_t volley, int64_t label) {
        const int64_t hits = onTarget(volley);
        out.line("MISSILES ON TARGET (PER VOLLEY)")
            .line("For those targets attacked by six volleys of " + n2s(label) + "x " + d)
            .line("Each " + d + " will hit on a " + n2s(h) + " or less")
            .line("Therefore " + n2s(hits) + "x " + d + " will be on target (FRN)")
            .blank()
            .line("POINT DEFENCE (PER VOLLEY)");
        const int64_t total = 6 * w.pdFire(hits);
        out.line("TOTAL HITS").line("The total number of hits for the six volleys will be " + n2s(total)).blank();
        w.showDamage(w.edmEffect(total));
    }

    Wave& w;
    Report& out;
    const std::string& d;
    const int64_t m, t, h;
};

}  // namespace

Checked<std::string> fireCarrierPods(const std::optional<PodType>& chosen, const PodBoxes& boxes) {
    const Checked<PodCounts> counts = readPodBoxes(chosen, boxes);
    if (!counts.ok()) {
        Checked<std::string> refused;
        refused.refusal = counts.refusal;
        return refused;
    }
    const PodCounts& c = *counts.value;
    const PodType& type = *chosen;
    const int64_t p = whole(boxValue(boxes.pdToHit) - type.pdMod);
    Wave w(type, c.shots, p, c.edms, boxes.doubleUp, boxes.tripleUp);
    int64_t n = transit(w.report, type, c.pods);
    n = minefield(w.report, n, c.rings, boxes.grav);
    const int64_t h = whole(type.toHit - boxValue(boxes.ecm));
    Attack attack(w, type, c.targets, h);
    return Checked<std::string>::of(boxes.grav ? attack.withGravData(n) : attack.withoutGravData(n));
}

}  // namespace vt::combat
