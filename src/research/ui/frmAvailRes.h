#pragma once
// "Give Tech or Provide Sensor Data": the Space Master's gifts of sensor data, tech systems and
// tech levels to a race.
#include <QWidget>
#include <memory>

namespace Ui {
class frmAvailRes;
}

namespace vt::ui {

class frmAvailRes : public QWidget {
    Q_OBJECT
public:
    explicit frmAvailRes(QWidget* parent = nullptr);
    ~frmAvailRes() override;
    void DisplayTechSystems();
    int32_t raceShown() const { return raceID_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void PopulateRaceList();
    void raceChosen();
    void giveData();
    void giveTech();
    void giveLevel();

    std::unique_ptr<Ui::frmAvailRes> ui_;
    int32_t raceID_ = 0;
    int32_t govTypeID_ = 0;
};

}  // namespace vt::ui
