#include "core/dice.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/errors.h"

namespace vt {

namespace {

struct Source {
    std::mt19937_64 gen;
    std::deque<int> scripted;
    Source() {
        std::random_device rd;  // the operating system's random source
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        gen.seed(seq);
    }
};

Source& source() {
    static Source s;
    return s;
}

}  // namespace

namespace dice {
void seed(uint64_t s) { source().gen.seed(s); }
void script(std::initializer_list<int> faces) { source().scripted.insert(source().scripted.end(), faces); }
void clearScript() { source().scripted.clear(); }
size_t scriptedLeft() { return source().scripted.size(); }
}  // namespace dice

int RollDice(int sides) {
    auto& s = source();
    if (!s.scripted.empty()) {
        int v = s.scripted.front();
        s.scripted.pop_front();
        return v;
    }
    if (sides <= 1) return 1;
    std::uniform_int_distribution<int> d(1, sides);
    return d(s.gen);
}

int64_t RollBinomial(int64_t trials, double p) {
    if (trials <= 0 || p <= 0) return 0;
    if (p >= 1) return trials;
    // The library's draw loses its way in doubles beyond about 1e17 trials and takes seconds;
    // there the spread is so wide that the normal curve is the same draw to within a part in 1e7.
    if (trials > 1000000000000000) {
        const double n = static_cast<double>(trials);
        std::normal_distribution<double> d(n * p, std::sqrt(n * p * (1 - p)));
        return static_cast<int64_t>(std::clamp(std::nearbyint(d(source().gen)), 0.0, n));
    }
    std::binomial_distribution<int64_t> d(trials, p);
    return d(source().gen);
}

int64_t RollsAtMost(int64_t n, int sides, double threshold) {
    auto& s = source();
    int64_t count = 0, i = 0;
    for (; i < n && !s.scripted.empty(); ++i) {
        if (s.scripted.front() <= threshold) ++count;
        s.scripted.pop_front();
    }
    if (i >= n) return count;
    if (sides <= 1) return 1 <= threshold ? count + (n - i) : count;
    std::uniform_int_distribution<int> d(1, sides);
    for (; i < n; ++i)
        if (d(s.gen) <= threshold) ++count;
    return count;
}

int16_t RollD10() { return static_cast<int16_t>(RollDice(10)); }

double ToHitChance(int32_t target) {
    auto second = [](int32_t need) { return std::clamp(need, 0, 10) / 10.0; };
    if (target >= 10) return 0.9 + 0.1 * second(target - 5);
    if (target <= 0) return 0.1 * second(target + 5);
    return target / 10.0;
}

bool RollToHit(int32_t target) {
    int d = RollDice(10);
    if (target >= 10) {
        if (d != 10) return true;
        return RollDice(10) <= target - 5;
    }
    if (target <= 0) {
        if (d != 1) return false;
        return RollDice(10) <= target + 5;
    }
    return d <= target;
}

int32_t RollHits(int32_t target, int32_t shots) {
    return trap("RollHits", [&] {
        int32_t hits = 0;
        for (int32_t i = 0; i < shots; ++i)
            if (RollToHit(target)) ++hits;
        return hits;
    });
}

}  // namespace vt
