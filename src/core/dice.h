#pragma once
// Every random decision of the game goes through these: one program-wide generator, seeded once
// from the operating system's random source. Tests seed it or script the next rolls.
#include <cstdint>
#include <deque>
#include <string>

namespace vt {

// One die of `sides` faces: 1..sides (sides <= 0 gives 1).
int RollDice(int sides);
int16_t RollD10();
// The to-hit roll of a ten-sided die against `target`, with the second die for targets outside 1-9.
bool RollToHit(int32_t target);
// The chance that RollToHit(target) hits: a throw too large to roll die by die draws its hits
// with it (RollBinomial).
double ToHitChance(int32_t target);
// RollToHit for each of `shots` shots; the number of hits.
int32_t RollHits(int32_t target, int32_t shots);
// How many of `trials` chances of `p` each came up, drawn at once from the generator (scripted
// rolls are not taken): the count a throw of that many dice would give, for throws too large to
// roll die by die.
int64_t RollBinomial(int64_t trials, double p);
// How many of `n` dice of `sides` faces come up at most `threshold`, each rolled as RollDice rolls
// it (scripted faces first), in turn: the same faces and the same generator after, but the
// generator looked up once for the throw.
int64_t RollsAtMost(int64_t n, int sides, double threshold);
namespace dice {
void seed(uint64_t s);
// Makes the next rolls return these faces, in order, before the generator is asked again.
void script(std::initializer_list<int> faces);
void clearScript();
size_t scriptedLeft();
}  // namespace dice

}  // namespace vt
