#pragma once
// "R'Uzor Economics": the factory ships and unallocated ground forces of a R'Uzor race.
#include <QWidget>
#include <memory>

namespace Ui {
class frmJRill;
}

namespace vt::ui {

class frmJRill : public QWidget {
    Q_OBJECT
public:
    explicit frmJRill(QWidget* parent = nullptr);
    ~frmJRill() override;
    void PopulateRaceList();
    void CalculateFactoryShips();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void chooseRace();
    bool save();

    std::unique_ptr<Ui::frmJRill> ui_;
    int32_t raceID_ = 0;
    bool dirty_ = false, closing_ = false;
};

}  // namespace vt::ui
