#pragma once
// "Dice Rolls": the window over core/diceroll. Its layout is frmDiceRoll.ui.
#include <memory>

#include "core/ui/registeredwindow.h"

namespace Ui {
class frmDiceRoll;
}

namespace vt::ui {

class frmDiceRoll : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmDiceRoll(QWidget* parent = nullptr);
    ~frmDiceRoll() override;

private:
    void roll();

    std::unique_ptr<Ui::frmDiceRoll> ui_;
};

}  // namespace vt::ui
