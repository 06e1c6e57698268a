#pragma once
// "Small Craft and Cargo Transfer / Addition / Deletion": loads ship A with small craft and cargo,
// new by type, from the race's stock in its system or from ship B in the same system, within the
// receiving ship's room.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "core/services.h"
#include "ordnance/smallcraft.h"

namespace Ui {
class frmSC;
}

namespace vt::ui {

class ItemList;

class frmSC : public QWidget {
    Q_OBJECT
public:
    explicit frmSC(const OpenArgs& args, QWidget* parent = nullptr);
    ~frmSC() override;

    // Fills the ship A list; `openShipID` (above 0) is chosen when listed, else the first ship.
    void PopulateShipList(long openShipID = 0);
    void PopulateSysShips();
    void cboShip_Click();
    void cboShipSC_Click();
    void PopulateSC();
    void PopulateExpendables();
    void PopulateAttachedSC();
    void PopulateAttachedExpendables();
    void cboTransfer_Click(bool cargo);
    void lstDblClick(bool smallCraft, bool toShipA);
    // The moves and the clearing: the window asks the password and the questions; true when stored.
    bool transferCraft(ExpendId expendID, int32_t asked, bool smallCraft, bool toShipA);
    bool setClassSC();
    bool deleteAllAboard(bool smallCraft);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    ordnance::ShipFilter filter();
    ordnance::CraftState state() const;
    void clearShipB();
    int32_t asked(bool smallCraft, const std::string& text, bool hasCount) const;

    std::unique_ptr<Ui::frmSC> ui_;
    std::unique_ptr<ItemList> assignedSC_, avSC_, assignedCargo_, avCargo_;
    RaceAccess access_;
    long raceID_ = 0, classA_ = 0, fleetA_ = 0;
    int techLevel_ = 0;
    ordnance::CraftState st_;
    QPointer<QWidget> filterWindow_;
};

}  // namespace vt::ui
