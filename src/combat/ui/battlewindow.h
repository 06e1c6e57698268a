#pragma once
// The battle window "Select Firing Ships & Target" and its ship picker.
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "combat/battlecommands.h"
#include "combat/firesetup.h"
#include "core/services.h"

class QTableView;

namespace Ui {
class frmBattle;
}

namespace vt::ui {

class BattleGridModel;

class frmBattle : public QMainWindow {
public:
    explicit frmBattle(const OpenArgs& args, QWidget* parent = nullptr);
    ~frmBattle() override;

    // The battle map's hand-over: the grids show these ships, the side and turn choosers hide.
    // Side one acts with the viewing race's access, side two with the user's own.
    // `seen`: what the viewer's contacts on the map show of the ships, for those of races its
    // access does not cover.
    void showMapSides(const combat::ShipIds& sideOne, const combat::ShipIds& sideTwo, const RaceAccess& viewer,
                      const std::vector<tactical::SeenShip>& seen = {});
    // The battle turn the window shows (the "Battle Turn" box's number).
    int32_t shownTurn() const;
    int32_t battleTurn() const { return turn_; }
    const combat::ShipSelection& selection(combat::Side s) const { return sides_[s].selection; }
    // A click on a ship's row as the user makes it (for the grids and their tests).
    void clickShip(combat::Side s, ShipId shipID, bool ctrl, bool alt);
    // The volley of the last "Setup Fire" (nullopt before one).
    const std::optional<combat::FireSetup>& lastVolley() const { return volley_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    struct SideState {
        RaceId raceID;
        FleetId fleetID;
        RaceAccess access;  // what the side's race was opened with; the side's commands act with it
        combat::ShipIds mapShips;  // the battle map's hand-over, when given
        std::vector<tactical::SeenShip> seen;  // what the map's contacts show of them
        bool fromMap = false;
        combat::ShipSelection selection;
        combat::LeftOut leftOut;  // ships the grid could not list
        BattleGridModel* model = nullptr;
        QTableView* grid = nullptr;
    };

    // The choosers, buttons and menus wired to their commands.
    void connectCommands();
    // The sides on opening: the handed-over fleet for the default race, else those of the last
    // "Close" (with the size layout then).
    void restoreSides(const OpenArgs& args);
    void chooseRace(combat::Side s);
    void chooseFleet(combat::Side s);
    // The battle's system: side one's fleet's (none before one is chosen, or from the map).
    SystemId battleSystem() const;
    // A side's fleets again (side two's those in the battle's system): its fleet stays while it is
    // listed, else the first one listed is chosen.
    void relistSide(combat::Side s);
    // The side shows no fleet and has nothing selected.
    void clearSide(combat::Side s);
    void fillSide(combat::Side s);
    void refillAll();
    // The status line names the ships either grid leaves out, and why.
    void showLeftOut();
    void paintSelection(combat::Side s);
    void enterShip(combat::Side s, ShipId shipID);
    void showAmmo();
    combat::Side attacking() const;
    combat::ShipIds shipsOf(combat::Side s) const;

    void setupFire();
    void setFired(bool ammo);
    void activate();
    void launchEDM();
    void idew();
    void minefield();
    void simTransit();
    void burnout();
    void nextTurn();
    void fleetMenu(combat::Side s, const std::function<void(const RaceAccess&, FleetId fleetID)>& run);
    void openForFirst(const char* window, const char* what);
    void applyScheme();
    void applySize(int size, bool store);
    // The log shown is its reader's: the referee's whole log, or a player's race's own.
    void showLog();
    void saveTypedLog();
    // A window opened without a live access reads the log of the first side opened under one.
    void adoptLogReader(const RaceAccess& access);
    // Writes the log shown: appends `text` (a turn's heading, to the battle's races' logs too when
    // the referee's) or makes it the log.
    void writeLog(const std::string& text, bool append);
    // The races of both sides: those chosen, and those of the ships the grids show.
    std::vector<RaceId> battleRaces() const;

    std::unique_ptr<Ui::frmBattle> ui_;
    SideState sides_[2];
    int32_t turn_ = 1;
    int32_t scheme_ = 0;
    int32_t size_ = 0;
    ShipId ammoShipID_;
    combat::Side ammoSide_ = combat::kFleetOne;
    bool closing_ = false;
    RaceAccess logReader_;  // whose log the window shows and writes
    std::optional<combat::FireSetup> volley_;
};

// The ship picker over a fleet's ships: the chosen ShipID, 0 when none.
int32_t pickShip(FleetId fleetID);

// Installs the battle window, its picker and the battle map's hand-over.
void installBattleWindows();
// The open battle window, nullptr when none.
frmBattle* openBattleWindow();

}  // namespace vt::ui
