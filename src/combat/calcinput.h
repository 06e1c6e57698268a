#pragma once
// What every calculator shares: the reading of its boxes, whole numbers, refusals and the CR LF
// lines of its reports.
#include <cstdint>
#include <optional>
#include <string>

namespace vt::combat {

// The figures a calculator reads, by meaning; each window maps them to its own boxes.
enum class Field {
    None,
    // quick fire
    Ships, ToHit, Weapons, Damage, SecondWeapons,
    // garrison
    Population, Militancy, OccupierTech, OccupiedTech,
    // ramming and raids
    Rammers, RammerSpeed, RammerTurnMode, TargetSpeed, TargetTurnMode,
    Distance, CarrierSpeed, Range, Outbound, Return,
    // speed over a move
    Speed, StartDistance, FinishDistance, StartRadian, FinishRadian,
    // carrier pods
    Pods, Targets, PodType, MineRings, PDShots, EDMs, PDToHit, ECM,
    // strike waves and minefields
    Craft, Hits, PDType, PenAids, Energy, HullSize,
    PDNumber,  // `row`: the point defence line
    // fighters: `row` is the weapon slot of SlotWeapons
    Fighters, SquadronSize, SlotWeapons, Squadrons,
    // the volley resolver: `column` is the grade group, `row` the weapon type
    GroupRange, GroupGrade, WeaponNumber,
    // direct fire of IDEW in battle
    IDEWRange, IDEWs,
};

// A calculator's refusal: the plain message and the figure whose box takes the focus.
struct Refusal {
    std::string message;
    Field focus = Field::None;
    int row = 0;     // of a figure repeated down a table
    int column = 0;  // of a figure repeated across a table
};

// The result of a press: either the values or the refusal.
template <typename T>
struct Checked {
    std::optional<T> value;
    Refusal refusal;
    bool ok() const { return value.has_value(); }
    static Checked refuse(std::string message, Field focus = Field::None, int row = 0) {
        Checked c;
        c.refusal = {std::move(message), focus, row};
        return c;
    }
    static Checked of(T v) {
        Checked c;
        c.value = std::move(v);
        return c;
    }
};

// The value of a box: its leading number, 0 when it does not begin with one.
double boxValue(const std::string& text);
// Nearest whole number, a half to the even neighbour; nothing when it leaves the 32-bit range.
std::optional<int32_t> wholeOf(double v);
// Nearest whole number, a half to the even neighbour, held at the ends of the 32-bit range.
int32_t whole(double v);
// Whether `v` lies within +-`limit`.
inline bool within(double v, double limit) { return v >= -limit && v <= limit; }

// Shortest text of a single-precision value (at most seven significant digits).
std::string singleText(float v);
// Shortest text of a double (at most fifteen significant digits).
std::string doubleText(double v);

// A report made of CR LF lines.
class Report {
public:
    Report& line(const std::string& s) {
        text_ += s;
        text_ += "\r\n";
        return *this;
    }
    Report& blank() { return line(""); }
    const std::string& text() const { return text_; }
    void clear() { text_.clear(); }

private:
    std::string text_;
};

}  // namespace vt::combat
