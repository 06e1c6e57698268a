#pragma once
// Every domain's windows and runs into the services registry: what the program does at start-up
// and what the all-windows test does, so that a domain added here is covered by that test too.
#include "autodesign/ui/install.h"
#include "classes/ui/install.h"
#include "combat/ui/calcwindow.h"
#include "command/ui/install.h"
#include "designs/ui/install.h"
#include "economy/ui/install.h"
#include "fleets/ui/install.h"
#include "freight/ui/install.h"
#include "games/ui/install.h"
#include "guide/ui/install.h"
#include "maps/ui/install.h"
#include "messages/ui/install.h"
#include "ordnance/ui/install.h"
#include "racewizard/ui/install.h"
#include "races/ui/install.h"
#include "research/ui/install.h"
#include "results/ui/install.h"
#include "ships/ui/install.h"
#include "shipyards/ui/install.h"
#include "tactical/ui/install.h"
#include "turn/ui/install.h"
#include "universe/ui/install.h"

namespace vt::ui {

inline void installAllWindows() {
    installGameWindows();
    installRaceWindows();
    installUniverseWindows();
    installDesignWindows();
    installMapWindows();
    installFreightWindows();
    installFleetWindows();
    installShipyardWindows();
    installShipWindows();
    installClassWindows();
    installOrdnanceWindows();
    installCombatWindows();
    installCommandWindows();
    installMessageWindows();
    installTurnWindows();
    installAutoDesignWindows();
    installRaceWizardWindows();
    installTacticalWindows();
    installResearchWindows();
    installResultsWindows();
    installEconomyWindows();
    installGuideWindows();
}

}  // namespace vt::ui
