#pragma once
// "Available Colony Analysis": the systems a race knows with uncolonised T and ST planets.
#include "core/ui/registeredwindow.h"
#include <memory>
#include <vector>

#include "economy/colonies.h"
#include "core/access.h"

namespace Ui {
class frmAvailColony;
}

namespace vt::ui {

template <class Row>
class TableModel;

class RaceChooser;

class frmAvailColony : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmAvailColony(QWidget* parent = nullptr);
    ~frmAvailColony() override;
    void PopulateRaceList();
    void CalculateSystemStats(RaceId raceID);
    const TableModel<economy::ColonySite>* model() const { return model_; }

private:
    RaceChooser* chooser_ = nullptr;  // the race, with the access its choice was granted with
    void sortBy(int column);
    void open();
    void gotoSystem();
    int32_t chosenRace() const;
    long currentSystem() const;

    std::unique_ptr<Ui::frmAvailColony> ui_;
    TableModel<economy::ColonySite>* model_ = nullptr;
    std::vector<economy::ColonySite> sites_;
    economy::ColonySort sort_;
};

}  // namespace vt::ui
