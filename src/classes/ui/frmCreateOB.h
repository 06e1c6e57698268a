#pragma once
// The fast order of battle: new ships of one class into one fleet of a race at once.
#include <QWidget>
#include <memory>

#include "core/access.h"

namespace Ui {
class frmCreateOB;
}

namespace vt::ui {

class frmCreateOB : public QWidget {
    Q_OBJECT
public:
    explicit frmCreateOB(QWidget* parent = nullptr);
    ~frmCreateOB() override;
    void cboRace_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void cmdSave_Click();
    std::unique_ptr<Ui::frmCreateOB> ui_;
    RaceAccess access_;  // the chosen race's, or the Space Master's
};

}  // namespace vt::ui
