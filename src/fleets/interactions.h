#pragma once
// The fleet interaction report of each movement impulse: systems where fleets of different races
// meet, where fleets sit under another race's sensor net, where they share a system with another
// race's population, and the races with unread mail. The month's report is kept in the game row
// with the five options that shape it.
#include <string>

#include "row/ids.h"

namespace vt::fleets {

// The report options of the game row, as stored (0 or 1 from the window's boxes).
struct InteractionOptions {
    long InteractionsOnly = 0, NotAllied = 0, SensorNets = 0, Populations = 0, Occupied = 0;
};
enum class InteractionOption { InteractionsOnly, NotAllied, SensorNets, Populations, Occupied };

// What the interaction window shows: the current game's options and the month's report.
struct InteractionView {
    bool gameFound = false;
    InteractionOptions options;
    std::string text;
};
InteractionView readInteractions();
// Stores one option of the current game (no game row: nothing).
void setInteractionOption(InteractionOption option, bool ticked);

struct InteractionRun {
    std::string block;  // the impulse's block appended to the month's report
    bool found = false; // a fleet-to-fleet interaction was reported
    bool popUp = false; // the window should open (found, or not "only pop-up when interactions occur")
};
// Builds the block of the impulse just played (currentGameImpulse()) and appends it to the game's
// report. Each system is reported in one section at most; races count as allied only when each
// regards the other as friendly.
InteractionRun CompareFleetLocations();

}  // namespace vt::fleets
