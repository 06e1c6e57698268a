#pragma once
// "Dynamic Economics and Populations": every population of one race with its production, the
// empire's maintenance and balance, the missile and fighter pack funds, occupation and
// amalgamation, the bulk IU purchases and the modify dialog.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "economy/iupurchase.h"
#include "economy/popfigures.h"
#include "economy/populations.h"
#include "core/access.h"

namespace Ui {
class frmPopulation;
}

namespace vt::ui {

template <class Row>
class TableModel;
class RaceChooser;

class frmPopulation : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmPopulation(QWidget* parent = nullptr);
    ~frmPopulation() override;
    // Runs the race choice again for the race selected (the password question included).
    void RefreshWindow();

private:
    void raceShown(RaceId race);
    void PopulatePlanetaryGrid();
    void UpdatePopRow(const economy::PopulationRow& at);
    void showRows(std::vector<economy::PopulationRow> rows);
    void CalculateBalance();
    void CalculateTotalMagazines();
    void desiredLoadoutChanged(bool fighter);
    void saveFunds();
    void headerDoubleClicked(int column);
    void currentCellChanged();
    void modify();
    void setStatus(bool amalgamate);
    // The bulk IU purchases: each asks its question (and number) here, then runs its command.
    void showBought(const economy::IUTold& told);
    void maxout(const economy::IUScope& scope);
    void setPercentage();
    void showCost(const std::function<economy::IUCost()>& read);
    economy::IUScope rowSystem() const;                  // the system of the current row
    std::optional<economy::IUScope> beltsScope();        // the belt count asked
    std::optional<double> askedPercentage();
    bool raceChosen();  // false, having said "No selected race", when none is
    void switchClicked(economy::PopSwitch which, bool on);
    void print();
    const economy::PopulationRow* currentRow() const;
    void selectRowAt(int row, int column);
    TableModel<economy::PopulationRow>* model() const;

    std::unique_ptr<Ui::frmPopulation> ui_;
    int32_t nRaceID_ = 0;
    RaceChooser* chooser_ = nullptr;
    RaceAccess access_;  // what the race's choice was granted with (the chooser's)
    int nDynamicSort_ = 0;
    bool bDynamicSortType_ = false;
    bool bSorted_ = false;  // a column double-clicked since the window opened
    bool bUpdatingRows_ = false;
    double production_ = 0, govtPool_ = 0, fleet_ = 0, pcf_ = 0, funds_ = 0, modifier_ = 1;
    double sgMissileFund_ = 0, sgFighterFund_ = 0;
    economy::Magazines magazines_;
    std::string raceTitle_;
};

}  // namespace vt::ui
