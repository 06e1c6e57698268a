#pragma once
// "Current Shipyard Construction Analysis": a race's current tasks counted by kind and hull type
// or class, and the items being built.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/access.h"

namespace Ui {
class frmBuilding;
}

namespace vt::ui {

class RaceChooser;

class frmBuilding : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmBuilding(QWidget* parent = nullptr);
    ~frmBuilding() override;

private:
    void DisplayRaceStats();
    std::unique_ptr<Ui::frmBuilding> ui_;
    RaceChooser* chooser_ = nullptr;  // the race shown, and what its choice was granted with
};

}  // namespace vt::ui
