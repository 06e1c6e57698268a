#pragma once
// The choices of a generation run. A controlled run puts each value it would roll to the user
// through one GenerationChooser (the frmOptions window, or a script in tests); a random run, or a
// controlled run after "All Random", rolls it. The rules of the choice dialog (what each question
// lists, how a typed answer is read and checked) live here, so every chooser answers alike.
#include <cstdint>
#include <string>
#include <vector>

#include "core/dialogs.h"

namespace vt {

// The question codes (nOptionType).
namespace option {
constexpr int SystemType = 1, StarType = 2, FirstPlanet = 3, SecondPlanet = 4, Asteroids = 5, CompanionDistance = 6,
              BioType = 7, InsideType = 8, CompanionRadian = 9, WarpPointCount = 10, WarpPointType = 11,
              WarpPointRadian = 12, Unused = 13, WarpPointDistance = 14, HabIndex = 15, MoonCount = 16,
              MoonDistance = 17, MoonRadian = 18, REI = 19, SystemNumber = 20;
}

struct OptionQuestion {
    int nOptionType = 0;
    std::string sOptionCaption;
    int32_t nOptionParameter = 0;
};

// How the user left the dialog.
enum class OptionButton {
    Select,      // the value (already checked by checkTypedOption or taken from the list)
    Random,      // this value is rolled
    AllRandom,   // this and every later value of the run is rolled
    StarRandom,  // the rest of the current star is rolled, then choices resume
    Closed,      // closed without a button: the value the dialog held (0 after loading)
    Ended,       // Escape: the run ends here and nothing is generated
};

struct OptionAnswer {
    OptionButton button = OptionButton::Random;
    int32_t value = 0;
};

// One placeholder row shown while a star's orbits are being decided (slot = orbit - 1).
struct OrbitPlaceholder {
    int slot = 0;
    std::string label;   // "Planet #n" / "Asteroids #n"
    std::string type;    // the type code decided so far
    int moons = -1;      // the moon count once decided, else -1
};

class GenerationChooser {
public:
    virtual ~GenerationChooser() = default;
    virtual OptionAnswer choose(const OptionQuestion& q) = 0;
    // The Yes/No/Cancel questions of a controlled run (tide-locked moon, twin planet).
    virtual Answer decide(const std::string& text) = 0;
    // The Yes/No questions of every run, controlled or not (a New System's full survey).
    virtual bool yesNo(const std::string& text) = 0;
    // A controlled run shows the orbits decided so far before it asks about them.
    virtual void showPlaceholders(bool /*companion*/, const std::vector<OrbitPlaceholder>& /*rows*/) {}
};

// The value a question is answered with when it is rolled: -1 for the moon count, else 0.
int32_t randomAnswer(int nOptionType);

// ---- The dialog's rules ---------------------------------------------------------------------

struct OptionEntry {
    std::string text;
    int32_t item = 0;
};

// True for the questions answered by typing a number; the others pick from optionEntries.
bool optionIsTyped(int nOptionType);
// "Star Random" is offered for the planet and moon questions and the warp point distance.
bool optionStarRandomEnabled(int nOptionType);
// The list of a list question, in the dialog's order (empty for typed questions and code 13).
std::vector<OptionEntry> optionEntries(const OptionQuestion& q);

struct OptionCheck {
    bool accepted = false;
    int32_t value = 0;        // the answer (also the refused value: the dialog keeps it)
    std::string message;      // the refusal's message; empty when refused silently
};
// "Select" on a typed question: the leading number of `text`, made whole (halves to even), kept
// within the question's range and checked. Refused answers keep the dialog open.
OptionCheck checkTypedOption(const OptionQuestion& q, const std::string& text);
// Keeps a chosen value of any question within what the question allows (a chooser that does not
// go through the dialog's checks cannot push a run outside its tables).
int32_t clampChosen(const OptionQuestion& q, int32_t value);

// Messages of the checks.
inline const char* kNumberExceedsSystems = "Chosen number exceeds maximum number of systems in game";
inline const char* kNumberExists = "System Number already exists in this game";
inline const char* kRadianTooClose =
    "Please choose a radian which lies more than 2 radians from the radian of the companion star";
inline const char* kNumberNotPositive = "Please choose a system number of 1 or more";

// Radians 1..12 on a clock: true when `radian` lies at least three positions from `companion`.
bool radianClearOfCompanion(int radian, int companion);

}  // namespace vt
