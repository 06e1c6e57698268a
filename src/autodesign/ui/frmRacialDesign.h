#pragma once
// "Racial Design": the races of the current game and a percentage box that nothing reads.
#include "core/ui/registeredwindow.h"
#include <memory>

namespace Ui {
class frmRacialDesign;
}

namespace vt::ui {

class frmRacialDesign : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmRacialDesign(QWidget* parent = nullptr);
    ~frmRacialDesign() override;

private:
    void fillRaces();
    std::unique_ptr<Ui::frmRacialDesign> ui_;
};

}  // namespace vt::ui
