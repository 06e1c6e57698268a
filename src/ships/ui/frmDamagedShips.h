#pragma once
// "Damaged Ships": the ships of one race that need repair, behind the race's password; a click
// shows the ship in the unit details window.
#include <QWidget>
#include <memory>

namespace Ui {
class frmDamagedShips;
}

namespace vt::ui {

class frmDamagedShips : public QWidget {
    Q_OBJECT
public:
    explicit frmDamagedShips(QWidget* parent = nullptr);
    ~frmDamagedShips() override;

    void PopulateRaceList();
    void PopulateShipList(long shipRaceID);
    void cboRace_Click();
    void grdShips_Click(int row);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<Ui::frmDamagedShips> ui_;
};

}  // namespace vt::ui
