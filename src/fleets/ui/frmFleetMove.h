#pragma once
// "Fleet Movement": one race's movable fleets, the path plotted for the one shown, the systems it
// can move to next, its switches and speed, stored fleet by fleet with Save. The rules live in
// fleets/movement; this code wires and reads controls.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/services.h"
#include "core/access.h"
#include "core/changes.h"

namespace Ui {
class frmFleetMove;
}
namespace vt::fleets {
struct FleetMoveView;
}

namespace vt::ui {

class RaceChooser;

class frmFleetMove : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmFleetMove(const OpenArgs& args = {}, QWidget* parent = nullptr);
    ~frmFleetMove() override;

    RaceId nRaceID() const { return nRaceID_; }
    FleetId nFleetID() const { return nFleetID_; }
    SystemId nStartSystemID() const { return nStartSystemID_; }

    // Shows the chosen fleet again from the database (after an impulse).
    void UpdateFleetMoves();
    void cboRace_Click();
    void cboFleets_Click();

    // Greys the map's tools while no galactic map is open.
    void updateMapTools();

protected:
    void changeEvent(QEvent* e) override;

private:
    RaceAccess access_;  // what the race's choice was granted with
    RaceChooser* chooser_ = nullptr;
    void showRace(RaceId raceID);
    void clearFleet();
    void followChanges(const Changes& c);
    // The fleet's place and speed.
    void showPlace(const fleets::FleetMoveView& v);
    void PopulateRaceList();
    void PopulateFleetList();
    void PopulateAdjacentSystems(SystemId systemID);
    void unbind();
    SystemId pathEndSystem() const;
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdSave_Click();
    void cmdGoto_Click();

    std::unique_ptr<Ui::frmFleetMove> ui_;
    RaceId nRaceID_;
    FleetId nFleetID_, nOpenFleetID_;
    SystemId nStartSystemID_;
};

}  // namespace vt::ui
