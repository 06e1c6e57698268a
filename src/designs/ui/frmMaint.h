#pragma once
// "Maintenance Settings": the maintenance percentage of each design type.
#include <array>
#include <memory>

#include "core/ui/refereecontrols.h"
#include "core/ui/registeredwindow.h"

class QLineEdit;

namespace Ui {
class frmMaint;
}

namespace vt::ui {

class frmMaint : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmMaint(QWidget* parent = nullptr);
    ~frmMaint() override;

private:
    void save();

    std::unique_ptr<Ui::frmMaint> ui_;
    std::unique_ptr<RefereeControls> referee_;  // the changes are the Space Master's
    std::array<QLineEdit*, 8> txtMaint_{};
};

}  // namespace vt::ui
