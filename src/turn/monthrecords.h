#pragma once
// The records that open a new month, the planets' orbital motion and the ageing of the races'
// relationships.
namespace vt::turn {

// Every race of the current game: "TURN n" in its history and its turn report row of month n
// (n the new month), Notes "None".
void OpenTurnRecords();
// Each planet of the game whose orbit period (1 + (distance - 1) \ 12 months) divides the month
// now ending moves one clock position on (12 to 1).
void OrbitalMotion();
// The month-bound flags and counters of every relationship of the game, in one statement.
void UpdateRelationships();

}  // namespace vt::turn
