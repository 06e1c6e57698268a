#pragma once
// "Edit Tech Modifiers": the cost rules of special ship options, shared by every game.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/ui/refereecontrols.h"

namespace Ui {
class frmTechModify;
}
class QLineEdit;

namespace vt::ui {

class frmTechModify : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmTechModify(QWidget* parent = nullptr);
    ~frmTechModify() override;
    void LoadParameters();
    // True when the values were written (or there is no row to write); the window then closes.
    bool SaveParameters();

private:
    QLineEdit* box(int index) const;

    std::unique_ptr<Ui::frmTechModify> ui_;
    std::unique_ptr<RefereeControls> referee_;  // the changes are the Space Master's
};

}  // namespace vt::ui
