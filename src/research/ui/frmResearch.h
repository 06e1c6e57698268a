#pragma once
// The older "Research" window: one grid of a race's economic level and tech system research, with
// orders and the Space Master's gifts, and no money. Reached only through the window registry.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/ui/tablemodel.h"
#include "research/research.h"
#include "core/access.h"

namespace Ui {
class frmResearch;
}

namespace vt::ui {

class RaceChooser;

class frmResearch : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmResearch(QWidget* parent = nullptr);
    ~frmResearch() override;
    void PopulateResearchGrid();
    void DisplayTechSystems();
    RaceId raceShown() const { return raceID_; }

private:
    RaceChooser* chooser_ = nullptr;  // the race shown and the access its choice was granted with
    RaceAccess access_;               // the chooser's, while its race is shown
    void PopulateRaceList();
    void raceChosen(RaceId race);
    void research();
    void nextType();
    void newLevel();
    void headStart();
    void addTech();
    void addLevel();
    void newTechChosen();

    std::unique_ptr<Ui::frmResearch> ui_;
    TableModel<research::GridRow>* model_ = nullptr;
    RaceId raceID_;
    GovTypeId govTypeID_;
};

}  // namespace vt::ui
