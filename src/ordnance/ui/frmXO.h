#pragma once
// "External Ordnance Management": one ship's ordnance moved between its magazine and its XO racks.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/services.h"

namespace Ui {
class frmXO;
}

namespace vt::ui {

class ItemList;

class frmXO : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmXO(const OpenArgs& args, QWidget* parent = nullptr);
    ~frmXO() override;

    void PopulateShipLoadout();
    void PopulateShipXOLoadout();
    void lstLoadout_DblClick(int index);

private:
    std::unique_ptr<Ui::frmXO> ui_;
    std::unique_ptr<ItemList> lists_[2];
    long shipID_ = 0;
    RaceAccess access_;  // what the moves are made with
};

}  // namespace vt::ui
