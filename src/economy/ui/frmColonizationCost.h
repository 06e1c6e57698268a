#pragma once
// "Colonization Cost": holds, quarters, turns and cost of moving colonists to a world of one
// environment.
#include "core/ui/registeredwindow.h"
#include <memory>

namespace Ui {
class frmColonizationCost;
}

namespace vt::ui {

class frmColonizationCost : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmColonizationCost(QWidget* parent = nullptr);
    ~frmColonizationCost() override;
    void PopulateEnv();
    void Calculate();

private:
    std::unique_ptr<Ui::frmColonizationCost> ui_;
};

}  // namespace vt::ui
