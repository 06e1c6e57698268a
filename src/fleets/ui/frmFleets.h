#pragma once
// The fleet window: one race's fleets at a time (the default race, Space Master mode or its
// password), the fleet with its ships, lists and views, and the commands that organise fleets.
// The rules live in fleets/fleetdata and fleets/organise; this code wires and reads controls.
#include "core/ui/registeredwindow.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/changes.h"
#include "core/services.h"
#include "fleets/fleetdata.h"
#include "core/access.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeWidgetItem;

namespace Ui {
class frmFleets;
}

namespace vt::ui {

class RaceChooser;

class frmFleets : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmFleets(const OpenArgs& args = {}, QWidget* parent = nullptr);
    ~frmFleets() override;

    RaceId nRaceID() const { return nRaceID_; }
    FleetId nFleetID() const { return nFleetID_; }

    void PopulateRaceList();
    void PopulateFleetList();
    void cboRace_Click();
    void showRace(RaceId raceID);
    void cboFleets_Click();

private:
    RaceAccess access_;  // what the race's choice was granted with
    RaceChooser* chooser_ = nullptr;
    void updateFleetCommands();
    void connectControls();
    void connectFleetChoices();
    void connectFleetButtons();
    void arrangeFrames();
    void connectShipMoves();
    void connectShipLoads();
    void connectFleetSettings();
    void connectReportsAndOrders();
    void connectShipSelection();
    void connectLinks();
    void clearRaceLists();
    void showOther();
    void fillTree(const fleets::FleetRow& f, const fleets::FleetShips& ships);
    fleets::FleetShips showShips(const fleets::FleetRow& f, long commanderGrade);
    void refreshLists(const Changes& c);
    void setReorganise(bool on);
    void selectFleet(FleetId fleetID);
    std::vector<ShipId> selectedShips(QListWidget* l) const;
    void selectByTest(QListWidget* l, int kind);
    void cmdNew_Click();
    void cmdCopyFleet_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdSaveCombine_Click();
    void cmdDestShips_Click();
    void cmdSaveDrillChanges_Click();
    void cmdRepairShields_Click();
    void cmdSortType_Click();
    void txtImportance_Change();
    void printReport(int which);
    void hideCommanderList();
    void cmdSelectCmdr_Click();
    void cmdGrade_Click();
    void Command1_Click();
    void cmdGovt_Click();
    void cmdTree_Click();
    void showFleetAfterRemoval(int position);
    void selectBySpeed(QListWidget* l, const QComboBox* compare, const QLineEdit* speed);
    void shipDoubleClicked(QListWidget* from);
    // Moves the ships to the fleet (the reorganisation view's buttons and double-click).
    void moveShips(const std::vector<ShipId>& shipIDs, FleetId toFleetID);
    void treeNodeClicked(QTreeWidgetItem* node);
    void openLink(const char* formName, const OpenArgs& args);

    std::unique_ptr<Ui::frmFleets> ui_;
    std::function<void()> refillMapGroups_;
    RaceId nRaceID_;
    FleetId nFleetID_, nOtherFleetID_, nOpenFleetID_;
    SystemId nFleetSystemID_;
    CommanderId nCommanderID_;
    double nOBMaint_ = 0;
    std::optional<fleets::FleetRow> shownFleet_;  // the fleet's row as shown
    bool bRaceLoading_ = false, bFleetLoading_ = false, bNoAutoSelect_ = false;
};

}  // namespace vt::ui
