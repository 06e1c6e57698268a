#pragma once
// "Fleet Movement Interactions": the month's interaction report and the five options that shape
// it, each stored the moment its box is clicked. The report itself is fleets/interactions.
#include "core/ui/registeredwindow.h"
#include <memory>

namespace Ui {
class frmCompareFleets;
}

namespace vt::ui {

class frmCompareFleets : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmCompareFleets(QWidget* parent = nullptr);
    ~frmCompareFleets() override;

    // Shows the current game's options and report, the end of the report in view.
    void DisplayFleetInfo();

private:
    std::unique_ptr<Ui::frmCompareFleets> ui_;
};

}  // namespace vt::ui
