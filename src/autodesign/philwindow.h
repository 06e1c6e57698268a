#pragma once
// The racial design philosophy window and the racial design window without their widgets: the
// race lists, the private philosophy text (the default race and Space Master mode see it at once,
// any other race after its password), its save and its print-out lines.
#include <cstdint>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/owners.h"

namespace vt::autodesign {

inline constexpr const char* kPhilRefused = "You are not authorised to view the design philosophy of this race";
inline constexpr const char* kNoRaceRecord = "ERROR: No race record";
inline constexpr const char* kNoRaceSelected = "No Race selected";
inline constexpr const char* kPhilRefusedSave = "The design philosophy of this race was not shown, so nothing is saved.";

struct RaceEntry {
    RaceId RaceID{};
    std::string Title{};
};

// The listed races (Default 0) of the current game, by title.
std::vector<RaceEntry> philosophyRaces();
// Every race of the current game by title, hidden ones included (the racial design window).
std::vector<RaceEntry> racialDesignRaces();

struct PhilosophyView {
    bool granted = false;
    std::string text{};  // the philosophy, the refusal, or empty when the race is gone
};
// The race's philosophy as the access lets it be seen (the window asks the access on every
// choice); a race the access does not cover gives the refusal.
PhilosophyView choosePhilosophyRace(const RaceAccess& access, RaceId raceID);

// Stores the text as the race's philosophy. The window saves only a philosophy it was shown (else
// it says kPhilRefusedSave); a vanished race is refused with kNoRaceRecord.
struct SavePhilosophy {
    static constexpr const char* command = "autodesign.savePhilosophy";
    static inline const char* const noRace = kNoRaceSelected;
    static constexpr const char* notCovered = kPhilRefused;
    RaceAccess access{};
    RaceId raceID{};
    std::string text{};
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};

// The text cut at its line breaks; a line over 110 characters breaks after the first space at
// or after its 111th character, and its rest is wrapped again. A line with no such space stays
// whole.
std::vector<std::string> wrapPhilosophyForPrint(const std::string& text);

}  // namespace vt::autodesign
