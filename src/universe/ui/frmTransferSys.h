#pragma once
// "Transfer Survey Knowledge": one race hands what it knows of chosen systems to another.
#include <QWidget>
#include <memory>
#include "core/access.h"

namespace Ui {
class frmTransferSys;
}

namespace vt::ui {

class frmTransferSys : public QWidget {
    Q_OBJECT
public:
    explicit frmTransferSys(QWidget* parent = nullptr);
    ~frmTransferSys() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void giverChosen();
    void transfer();
    void gotoSystem();

    std::unique_ptr<Ui::frmTransferSys> ui_;
    int32_t granted_ = 0;  // the giving race the user has been let in to
    RaceAccess access_;    // what it was let in with
};

}  // namespace vt::ui
