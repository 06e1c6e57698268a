#pragma once
// "Organise Datagroups": one fleet's datagroups, their ships, names and commanders.
#include <memory>
#include <vector>

#include "core/services.h"
#include "core/access.h"
#include "core/ui/registeredwindow.h"

namespace Ui {
class frmDatagroups;
}

namespace vt::ui {

class frmDatagroups : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmDatagroups(const OpenArgs& args, QWidget* parent = nullptr);
    ~frmDatagroups() override;

private:
    void connectDatagroupControls();
    void connectShipMoves();
    void connectCommanderControls();
    void followOtherWindows();
    void fleetChosen();
    void PopulateDatagroupList();
    void datagroupChosen();
    void PopulateFleetShipList();
    void PopulateDGShipList();
    void ShowDGCommander();
    void selectLastDatagroup();
    void toShipLists();
    // Greys what needs a fleet or a datagroup while there is none.
    void updateButtons();
    int32_t datagroup() const;
    void moveShips(const std::vector<int32_t>& ships, DatagroupId datagroupID);

    std::unique_ptr<Ui::frmDatagroups> ui_;
    int32_t race_ = 0, fleet_ = 0;
    RaceAccess access_;  // what the fleets shown are listed with
    int32_t current_ = 0;    // the datagroup whose names Save Names stores
    int32_t commander_ = 0;  // the commander last shown
};

}  // namespace vt::ui
