#pragma once
// "Transfer Fleet to Different Race": one fleet of a race given to another race.
#include <QWidget>
#include <memory>

#include "core/services.h"
#include "core/access.h"

namespace Ui {
class frmGiveFleet;
}

namespace vt::ui {

class frmGiveFleet : public QWidget {
    Q_OBJECT
public:
    // `args.fleetID`: the fleet to preselect when it is one of the giving race's.
    explicit frmGiveFleet(const OpenArgs& args = {}, QWidget* parent = nullptr);
    ~frmGiveFleet() override;
    void PopulateRaceList();
    void PopulateFleetList();

private:
    RaceAccess access_;  // the Space Master's
    void give();

    std::unique_ptr<Ui::frmGiveFleet> ui_;
    long pickFleetID_ = 0;
};

}  // namespace vt::ui
