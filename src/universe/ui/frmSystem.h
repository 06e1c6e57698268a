#pragma once
// The small-screen system window "System Display and Generation": one system as the default race
// knows it, and the generation of new systems. The window keeps only its wiring; what it shows
// and does comes from SystemWindowModel, and what both layouts do alike from SystemWindowBase.
#include "universe/ui/systemwindowbase.h"

namespace Ui {
class frmSystem;
}

namespace vt::ui {

class frmSystem : public SystemWindowBase {
    Q_OBJECT
public:
    explicit frmSystem(const OpenArgs& args = {}, QWidget* parent = nullptr);
    ~frmSystem() override;

    BodyKey chosenBody() const { return sel_.body; }
    int chosenBodyType() const { return sel_.nSelectedBodyType; }

private:
    void greyUnbuilt() override;
    void hideSystemDisplay() override;
    void afterShowing() override;
    void populationSaved() override;
    void selectPlanetRow(QTableView* grid, int row) override;
    void afterPrint() override;
    void displayGenerated(const SystemShown& sh) override;

    void display(const SystemShown& s) override;
    void planetChosen(QTableView* grid);
    void moonChosen();
    void warpPointChosen();
    void onProbe();
    void onSurveyInfo();
    void onNotes();
    void reselectBody(bool companion, long planetLine, std::optional<long> moonLine) override;

    std::unique_ptr<Ui::frmSystem> ui_;
};

// Opens the system window for the default race on `args.systemID` (0: the launch system, else
// the race's home system), or brings the open one to that system.
void LaunchSystemWindow(const OpenArgs& args);
// The race window's New with a generated home system for `raceID`, made with the referee's access:
// the system window in home-system mode (the layout the switches choose), modal and showing no
// system, until it closes. Returns the SystemID its Save took, 0 when it closed without one (a
// system still waiting for Save is cancelled). For the race creation wizard (`forWizard`) it is
// the full-size window, whose Save says the system is the home system and stays open until Close.
int32_t GenerateHomeSystemInWindow(const RaceAccess& referee, RaceId raceID, bool forWizard = false);

}  // namespace vt::ui
