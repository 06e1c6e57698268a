#pragma once
// The fast order of battle: new ships of one class into one fleet of a race at once.
#include <QWidget>
#include <memory>

#include "core/access.h"

namespace Ui {
class frmCreateOB;
}

namespace vt::ui {

class RaceChooser;

class frmCreateOB : public QWidget {
    Q_OBJECT
public:
    explicit frmCreateOB(QWidget* parent = nullptr);
    ~frmCreateOB() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void cmdSave_Click();
    void showRace(RaceId raceID);
    std::unique_ptr<Ui::frmCreateOB> ui_;
    RaceChooser* chooser_ = nullptr;  // the chosen race and its access (the Space Master's or a player's)
};

}  // namespace vt::ui
