#pragma once
// "Edit Hulls": the size, cost, turn mode and speeds of each hull type.
#include <cstdint>
#include <memory>

#include "core/ui/refereecontrols.h"
#include "core/ui/registeredwindow.h"

namespace Ui {
class frmHulls;
}

namespace vt::ui {

class frmHulls : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmHulls(QWidget* parent = nullptr);
    ~frmHulls() override;

private:
    void showHull();
    void save();

    std::unique_ptr<Ui::frmHulls> ui_;
    std::unique_ptr<RefereeControls> referee_;  // the changes are the Space Master's
    HullTypeId shownHullID_;  // the hull type the boxes show; none = none
};

}  // namespace vt::ui
