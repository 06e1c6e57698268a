#pragma once
// "Machine Race Population Growth Control": where a machine race's populations may grow.
#include <QWidget>
#include <array>
#include <memory>

#include "economy/raceeconomies.h"

namespace Ui {
class frmMachine;
}
class QRadioButton;

namespace vt::ui {

class frmMachine : public QWidget {
    Q_OBJECT
public:
    explicit frmMachine(QWidget* parent = nullptr);
    ~frmMachine() override;
    void PopulateRaceList();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void chooseRace();
    void save();
    economy::MachineGrowth shown() const;

    std::unique_ptr<Ui::frmMachine> ui_;
    // Per class of world: Normal growth, No Growth, Manual Check.
    std::array<std::array<QRadioButton*, 3>, 5> options_{};
    economy::MachineGrowth loaded_{};
    bool chosen_ = false;
};

}  // namespace vt::ui
