#pragma once
// "Edit Shipyard Task": one task's unit name, build rate, completed spaces and fleet (modal).
#include <QDialog>
#include <memory>

namespace Ui {
class frmEditShipyardTask;
}

namespace vt::ui {

class frmEditShipyardTask : public QDialog {
    Q_OBJECT
public:
    // `grantedRaceID`: the race the shipyard window was let into; another race's task shows nothing.
    frmEditShipyardTask(long taskID, long grantedRaceID, QWidget* parent = nullptr);
    ~frmEditShipyardTask() override;

public slots:
    void reject() override;

private:
    bool edited() const;
    std::unique_ptr<Ui::frmEditShipyardTask> ui_;
    long taskID_, raceID_;
    QString name_, rate_, completed_;
    int fleet_ = -1;
};

}  // namespace vt::ui
