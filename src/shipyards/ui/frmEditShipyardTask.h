#pragma once
// "Edit Shipyard Task": one task's unit name, build rate, completed spaces and fleet (modal).
#include <QDialog>
#include <memory>

#include "core/access.h"

namespace Ui {
class frmEditShipyardTask;
}

namespace vt::ui {

class frmEditShipyardTask : public QDialog {
    Q_OBJECT
public:
    // `access`: what the shipyard window was granted; a task of a race it does not cover shows nothing.
    frmEditShipyardTask(TaskId taskID, RaceAccess access, QWidget* parent = nullptr);
    ~frmEditShipyardTask() override;
    // The completed spaces: the referee's (greyed for a player).
    QWidget* completedBox() const;

public slots:
    void reject() override;

private:
    bool edited() const;
    std::unique_ptr<Ui::frmEditShipyardTask> ui_;
    TaskId taskID_;
    RaceAccess access_;
    QString name_, rate_, completed_;
    int fleet_ = -1;
};

}  // namespace vt::ui
