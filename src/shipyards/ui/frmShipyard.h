#pragma once
// "Shipyard Complexes": a race's complexes, the chosen complex's modules, free capacities and
// tasks, and the task panel. A view over shipyards::ShipyardPanel.
#include "core/ui/registeredwindow.h"
#include <memory>
#include <vector>

#include "core/services.h"
#include "shipyards/panel.h"

namespace Ui {
class frmShipyard;
}

namespace vt::ui {

template <class Row>
class TableModel;
class RaceChooser;

class frmShipyard : public RegisteredWindow {
    Q_OBJECT
public:
    // `args.shipyardID`: the complex to start on (0: the race's first).
    explicit frmShipyard(const OpenArgs& args, QWidget* parent = nullptr);
    ~frmShipyard() override;
    const shipyards::ShipyardPanel& panel() const { return p_; }
    // The boxes of the complex's module counts, the referee's (greyed for a player).
    std::vector<QWidget*> refereeBoxes() const;
    // A new task's cost, spaces and rate: the referee's to type; a player's task takes the figures
    // they show (greyed for him).
    std::vector<QWidget*> taskFigureBoxes() const;

private:
    // Runs a handler of the panel in one action, then shows the panel's state.
    template <class F>
    void act(const char* name, F&& handler);
    void connectControls();
    void connectChoices();
    void connectBoxes();
    void connectTaskButtons();
    void connectComplexButtons();
    void connectLinks();
    bool storeChoice(shipyards::YardChoice which, int value);
    void showPanel();
    void showBalance();
    void showTasks();
    void cmdGoto_Click();
    void cmdTask_Click();
    void cmdEdit_Click(long taskID);
    // The chosen task line as the grid shows it ("Build Destroyer - Destroyer 001"); empty with none.
    QString chosenTask() const;
    std::unique_ptr<Ui::frmShipyard> ui_;
    shipyards::ShipyardPanel p_;
    RaceChooser* chooser_ = nullptr;  // the race shown and the access its choice was granted with
    TableModel<shipyards::TaskLine>* tasks_ = nullptr;
    bool showing_ = false;
    QString plainTitle_;  // the caption without the economics window's funds
};

}  // namespace vt::ui
