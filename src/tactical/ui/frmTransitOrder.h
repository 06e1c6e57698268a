#pragma once
// "Please setup order of transit": the order in which the selected group's ships go through the
// warp point it lies at, recorded in the combat log. Opened by the battle map's "Transit".
#include "core/ui/registeredwindow.h"
#include <cstdint>
#include <memory>

#include "core/access.h"
#include "tactical/battlemap.h"

namespace Ui {
class frmTransitOrder;
}

namespace vt::ui {

class frmTransitOrder : public RegisteredWindow {
    Q_OBJECT
public:
    // The group must be able to transit (tactical::transitRefusal is empty).
    frmTransitOrder(tactical::BattleMap& map, MapGroupId groupID, const RaceAccess& access, QWidget* parent);
    ~frmTransitOrder() override;
    MapGroupId groupID() const { return groupID_; }
    void move(int step);
    void record();

private:
    void fill(int current);
    tactical::MapGroup* group();

    std::unique_ptr<Ui::frmTransitOrder> ui_;
    tactical::BattleMap& map_;
    MapGroupId groupID_;
    RaceAccess access_;
    std::string warpPoint_;
};

}  // namespace vt::ui
