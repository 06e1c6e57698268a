#pragma once
// The unit details window "Individual Unit Details": one ship of one race at a time (the default
// race, Space Master mode or the race's password). A view over ships/unit and ships/loads: the
// window reads its controls, keeps the state its commands act on and shows what they return.
#include "core/changes.h"
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/services.h"
#include "ships/unit.h"

class QComboBox;

namespace Ui {
class frmShip;
}

namespace vt::ui {

class RaceChooser;

class frmShip : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmShip(const OpenArgs& args = {}, QWidget* parent = nullptr);
    ~frmShip() override;

    const ships::UnitState& state() const { return st_; }

    void PopulateRaceList();
    void PopulateShipList();
    void PopulateClassList();
    void PopulateFleetList();
    void PopulateShipLoadout();

    void cboRace_Click();
    void cboClass_Click();
    void cboFleet_Click();
    // The ship display.
    void cboShip_Click();
    // A ship handed over by another window: shown when the ship list holds it.
    // Shows a ship handed over by another window: of its race (chosen first when another is
    // shown), or the race's own list when the ship is not in it.
    void selectHandedShip(ShipId shipID, RaceId raceID = RaceId());

    // Why the damage commands stand greyed.
    static constexpr const char* kSpaceMasterCommand =
        "Only the Space Master may apply or repair damage, or destroy or scrap units: turn Space Master mode on "
        "(Space Master menu) first";
    static constexpr const char* kChooseShipFirst = "Choose a ship first";
    static constexpr const char* kRefereesSheet =
        "Only the Space Master changes a ship's current control sheet: turn Space Master mode on (Space Master menu) first";

protected:
    bool event(QEvent* e) override;

private:
    void connectControls();
    void showRace(RaceId raceID);
    void actOnNothing();
    RaceChooser* chooser_ = nullptr;
    bool askedPassword_ = false;  // the race shown was let in with its password
    void refreshLists(const Changes& c);
    void ClearFields();
    void setShipCommands(bool on);
    bool shipCommandsOn_ = false;
    bool shipShown() const;
    void clearAfterLastShip();
    void selectShipIndex(int index);
    void selectShipID(ShipId shipID);
    void listNewUnit(ShipId shipID);
    void enterNewUnitState(bool afterNew);
    void leaveNewUnitState();
    void PopulateAttachedSC();
    void PopulateAttachedExpendables();
    void PopulateSystems();
    // After this window's own damage or repair: the stored damage figures and control sheet, and
    // the save's baseline of the columns the damage wrote (the boxes typed into stay as typed).
    // `followed`: the row was stored elsewhere; the current sheet is shown afresh only when it was
    // not typed into.
    void showStoredDamage(bool followed = false);
    void cmdDestroy_Click(bool scrap);
    void cmdApplyDamage_Click();
    void cmdDamage_Click();
    void lstOK_DblClick();
    void cmdMoveAll_Click();
    void lstDamaged_DblClick();
    void cmdRepairAll_Click();
    void cmdRepairShields_Click();
    void cmdRepSomeShields_Click();
    void refreshOpeners();
    void cmdNew_Click();
    void cmdCopy_Click();
    bool refereeAccess(RaceAccess& out);
    RaceAccess damageAccess() const;
    void cmdCopyMany_Click();
    void cmdGetName_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdDeleteAll_Click(bool smallCraft);
    void cmdBattle_Click();
    void cmdCFN_Click(bool extraPool);
    void cmdMg_Click();
    void openWith(const char* formName);

    std::unique_ptr<Ui::frmShip> ui_;
    ships::UnitState st_;
    ShipId nOpenShipID_;
    RaceId nOpenRaceID_;  // the race of the handed ship, chosen as the window opens
    int damageType_ = 0;  // the option chosen under "Type"  // a ship handed over, selected by the next fill of the ship list
};

}  // namespace vt::ui
