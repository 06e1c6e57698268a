#pragma once
// "Ammunition Management": moves magazine ordnance between two ships of a race, or adds it to and
// removes it from ship A, within the receiving ship's magazine capacity.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/services.h"
#include "ordnance/ammo.h"

namespace Ui {
class frmAmmoTransfer;
}

namespace vt::ui {

class ItemList;

class frmAmmoTransfer : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmAmmoTransfer(const OpenArgs& args, QWidget* parent = nullptr);
    ~frmAmmoTransfer() override;

    // Both ship lists anew, on the ships handed (ship B: none when 0 or gone, ship A: the first).
    void PopulateShipLists(long openShipID, long openShipB = 0);
    void cboShips_Click(int index);
    void lstLoadout_DblClick(int index);

private:
    ordnance::Step step() const;
    void refreshSides();

    std::unique_ptr<Ui::frmAmmoTransfer> ui_;
    std::unique_ptr<ItemList> lists_[2];
    RaceAccess access_;
    long raceID_ = 0;
    ordnance::AmmoSides sides_;
    int32_t capacity_[2] = {0, 0};
};

}  // namespace vt::ui
