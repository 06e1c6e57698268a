#pragma once
// "Give Tech or Provide Sensor Data": the Space Master's gifts of sensor data, tech systems and
// tech levels to a race.
#include <QWidget>
#include <memory>
#include "core/access.h"

namespace Ui {
class frmAvailRes;
}

namespace vt::ui {

class frmAvailRes : public QWidget {
    Q_OBJECT
public:
    // `handed`: the Space Master's access the opener holds; without it the window asks for it.
    explicit frmAvailRes(RaceAccess handed = {}, QWidget* parent = nullptr);
    ~frmAvailRes() override;
    void DisplayTechSystems();
    RaceId raceShown() const { return raceID_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    RaceAccess access_;  // the Space Master's: the window shows every race
    void PopulateRaceList();
    void raceChosen();
    void giveData();
    void giveTech();
    void giveLevel();

    std::unique_ptr<Ui::frmAvailRes> ui_;
    RaceId raceID_;
    GovTypeId govTypeID_;
};

}  // namespace vt::ui
