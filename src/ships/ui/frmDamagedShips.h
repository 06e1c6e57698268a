#pragma once
// "Damaged Ships": the ships of one race that need repair, behind the race's password; a click
// shows the ship in the unit details window.
#include <memory>

#include "core/ui/registeredwindow.h"
#include "core/ui/tablemodel.h"
#include "damage/repair.h"

namespace Ui {
class frmDamagedShips;
}

namespace vt::ui {

class RaceChooser;

class frmDamagedShips : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmDamagedShips(QWidget* parent = nullptr);
    ~frmDamagedShips() override;

    void PopulateRaceList();
    void PopulateShipList(RaceId shipRaceID);
    // A click on the grid: the ship of the row clicked, 0 for none.
    void grdShips_Click(ShipId shipID);
    const TableModel<damage::DamagedShipRow>& ships() const { return *ships_; }

private:
    RaceChooser* chooser_ = nullptr;  // the race, and what its choice was granted with
    std::unique_ptr<Ui::frmDamagedShips> ui_;
    TableModel<damage::DamagedShipRow>* ships_ = nullptr;
};

}  // namespace vt::ui
