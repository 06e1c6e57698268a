#pragma once
// The Space Master's fog-of-war view: for the race chosen in the list, how it sees every race of
// the game (a relationship type and the name it knows each by), with the frame that changes the
// view of the row clicked last.
#include <QWidget>
#include <cstdint>
#include <memory>

#include "core/ui/tablemodel.h"
#include "races/racialrelations.h"

namespace Ui {
class frmRacialRelations;
}

namespace vt::ui {

class frmRacialRelations : public QWidget {
    Q_OBJECT
public:
    // `access`: the Space Master's, granted when the window was opened; Save Changes runs under it.
    explicit frmRacialRelations(RaceAccess access, QWidget* parent = nullptr);
    ~frmRacialRelations() override;

    // The pair "Save Changes" writes to: the grid row clicked last (0, 0 before any).
    RaceId viewingRaceID() const { return nViewingRaceID_; }
    RaceId viewedRaceID() const { return nViewedRaceID_; }
    TableModel<racialrelations::RaceStatLine>* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void PopulateRelationsTypes();
    void PopulateRaceList();
    void SetupGrid();
    void lstRace_Click();
    void DisplayRaceStats(RaceId viewingRaceID);
    void grdRaceStats_Click();
    bool cmdSave_Click();
    RaceId selectedRace() const;
    bool askAboutEdits();

    std::unique_ptr<Ui::frmRacialRelations> ui_;
    TableModel<racialrelations::ViewingRace>* races_ = nullptr;
    TableModel<racialrelations::RaceStatLine>* grid_ = nullptr;
    int nGridRows_ = 0;
    bool bListBusy_ = false;
    bool bGridBusy_ = false;
    RaceId nViewingRaceID_;
    RaceId nViewedRaceID_;
    RaceAccess access_;
    bool edited_ = false;
};

}  // namespace vt::ui
