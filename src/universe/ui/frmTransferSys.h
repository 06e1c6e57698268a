#pragma once
// "Transfer Survey Knowledge": one race hands what it knows of chosen systems to another.
#include <QWidget>
#include <memory>
#include "core/access.h"

namespace Ui {
class frmTransferSys;
}

namespace vt::ui {

class RaceChooser;

class frmTransferSys : public QWidget {
    Q_OBJECT
public:
    explicit frmTransferSys(QWidget* parent = nullptr);
    ~frmTransferSys() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void giverChosen(RaceId race);  // lists the giver's systems
    void followGiver();             // lists them again, keeping the choice
    void transfer();
    void gotoSystem();

    std::unique_ptr<Ui::frmTransferSys> ui_;
    RaceChooser* chooser_ = nullptr;  // the giving race the user has been let in to, and its access
};

}  // namespace vt::ui
