#pragma once
// "Ground Forces": the ground forces (PCF) a race holds on its planets and moons, with setting,
// buying and upgrading them.
#include "core/ui/registeredwindow.h"
#include <map>
#include <memory>
#include <vector>

#include "economy/groundforces.h"
#include "core/access.h"

namespace Ui {
class frmPCF;
}

namespace vt::ui {

template <class Row>
class TableModel;
class RaceChooser;

// One row of the grid: a listed body and the race's units on it by type.
struct PCFGridRow {
    economy::PCFBody body;
    std::map<PCFTypeId, double> counts;
};

class frmPCF : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmPCF(QWidget* parent = nullptr);
    ~frmPCF() override;
    void PopulateRaceList();
    void PopulatePCFList();
    // Lists the race's bodies again, then their counts.
    void PopulatePlanetaryGrid();
    // The counts, type columns and maintenance of the bodies listed; the chosen row stays.
    void RepopulateGrid();
    RaceId raceID() const { return RaceId(raceID_); }
    const TableModel<PCFGridRow>* model() const { return model_; }

private:
    void raceChosen(RaceId race);
    void cellChanged();
    economy::PCFTarget target() const;
    // Runs a store on the chosen body; once it changed something, the foot says `stored` of it.
    template <class C>
    void act(C& cmd, const std::function<bool()>& changed, const QString& stored);

    std::unique_ptr<Ui::frmPCF> ui_;
    TableModel<PCFGridRow>* model_ = nullptr;
    std::vector<economy::PCFBody> bodies_;
    std::vector<economy::PCFType> types_;  // the grid's type columns
    int32_t raceID_ = 0;
    RaceChooser* chooser_ = nullptr;
    bool occupiedOnly_ = false;
    bool gridBusy_ = false;
};

}  // namespace vt::ui
