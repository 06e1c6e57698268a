#pragma once
// "Construction History": a race's history rows turn by turn with each turn's total.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/services.h"
#include "core/access.h"

class QAbstractItemModel;

namespace Ui {
class frmConHistory;
}

namespace vt::ui {

class frmConHistory : public RegisteredWindow {
    Q_OBJECT
public:
    // `args.raceID`: the race whose history is shown.
    explicit frmConHistory(const OpenArgs& args, QWidget* parent = nullptr);
    ~frmConHistory() override;

private:
    void PopulateGrid();
    std::unique_ptr<Ui::frmConHistory> ui_;
    RaceAccess access_;  // what the race's history is read with
    RaceId raceID_;
    QAbstractItemModel* model_ = nullptr;
};

}  // namespace vt::ui
