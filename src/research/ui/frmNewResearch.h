#pragma once
// "Research": one race's economic level research and tech system research, with the orders that
// change them and the month's research cost.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/ui/tablemodel.h"
#include "research/research.h"
#include "core/access.h"
#include "core/moneytext.h"

namespace Ui {
class frmNewResearch;
}

namespace vt::ui {

class RaceChooser;

class frmNewResearch : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmNewResearch(QWidget* parent = nullptr);
    ~frmNewResearch() override;

    // The race whose research the window shows; 0 for none.
    RaceId raceShown() const { return raceID_; }
    void PopulateResearch();
    void DisplayTechSystems();
    void TotalResearchCosts();
    // The boxes that show money, with their forms.
    static std::vector<MoneyBox> moneyBoxes();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    RaceChooser* chooser_ = nullptr;  // the race shown and the access its choice was granted with
    RaceAccess access_;               // the chooser's, while its race is shown
    void PopulateRaceList();
    void raceChosen(RaceId race);
    void EnableEL(bool enable);
    void showType(ELResearchTypeId typeID, bool chosenByUser);
    void newTechChosen();
    void research();
    void stopResearch();
    void nextType();
    void saveTechPoints();
    void saveLevelPoints();
    void newLevel();
    void headStart();
    void giveTech();
    void pointDisplayClicked(bool ticked);
    void rowChanged();
    void showCorrection(bool show);
    void refreshFromChanges();

    std::unique_ptr<Ui::frmNewResearch> ui_;
    TableModel<research::GridRow>* model_ = nullptr;
    RaceId raceID_;
    GovTypeId govTypeID_;
    int32_t techLevel_ = 0;
    int32_t selected_ = 0;  // RaceTechID of the grid's current row
    bool actualPoints_ = false;
    bool correction_ = false;
};

}  // namespace vt::ui
