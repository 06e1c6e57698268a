#pragma once
// "View Tech Systems": the catalogue or the tech systems a race knows, narrowed and ordered; a
// known system removed from the race; the race's print-out.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/ui/tablemodel.h"
#include "research/techlist.h"
#include "core/access.h"

namespace Ui {
class frmTechSystems;
}

namespace vt::ui {

class frmTechSystems : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmTechSystems(QWidget* parent = nullptr);
    ~frmTechSystems() override;
    void DisplayTechSystems();
    RaceId raceChosen() const { return raceID_; }
    bool accepted() const { return accepted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    RaceAccess access_;  // what the race's choice was granted with
    void PopulateRaceList();
    void chooseRace();
    void followChanges();
    void remove();
    void print();
    research::TechListOptions options() const;

    std::unique_ptr<Ui::frmTechSystems> ui_;
    TableModel<research::TechListRow>* model_ = nullptr;
    RaceId raceID_;  // the race chosen in the list; 0 for "No specific race"
    bool accepted_ = false;
};

}  // namespace vt::ui
