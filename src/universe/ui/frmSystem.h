#pragma once
// The small-screen system window "System Display and Generation": one system as the default race
// knows it, and the generation of new systems. The window keeps only its wiring; what it shows
// and does comes from SystemWindowModel.
#include <QWidget>
#include <memory>

#include "core/services.h"
#include "universe/systemwindow.h"
#include "universe/warpgrid.h"
#include "universe/ui/frmOptions.h"

class QTableWidget;

namespace vt::ui {
class PopulationEditor;
}

namespace Ui {
class frmSystem;
}

namespace vt::ui {

class frmSystem : public QWidget {
    Q_OBJECT
public:
    explicit frmSystem(const OpenArgs& args = {}, QWidget* parent = nullptr);
    ~frmSystem() override;

    SystemWindowModel& model() { return model_; }
    PopulationEditor& population() { return *population_; }
    // Selects the system's entry of the system list, which shows it; nothing when not listed.
    void MoveToSystem(int32_t systemID);
    // The control settings of the shared view and star switches, applied by object name.
    void ButtonView(int viewMode);
    void ControlVisibility(int starLayout);
    void AllowUpdate();
    void PreventUpdate();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    class GridChooser;

    void apply(const std::vector<ControlSetting>& settings);
    void greyUnbuilt();
    void setUpGrids();
    void populateSystemList();
    void populateRaceLists();
    void showSystem();
    void display(const SystemShown& s);
    void fillGrid(QTableWidget* grid, const std::vector<GridRow>& rows, int minRows);
    void planetChosen(QTableWidget* grid);
    void moonChosen();
    void warpPointChosen();
    void onEnter();
    void onReveal();
    void onCancelReveal();
    void onProbe();
    void onSurveyInfo();
    void generated(const RunResult& r);
    void linked(int32_t systemID);

    void onGenerate();
    void onExplore();
    void onSave();
    void onCancel();
    void onPrint();
    void onNotes();
    void onFleetEnter();

    void populationSaved();
    void reselectBody(bool companion, int planetRow, int moonRow);
    void onAstColony();
    void onRename();
    void onDeleteSystem();
    void onPlanetButton();

    std::unique_ptr<Ui::frmSystem> ui_;
    std::unique_ptr<GridChooser> chooser_;
    PopulationEditor* population_ = nullptr;
    SystemWindowModel model_{SystemLayout::Small};
    std::vector<int32_t> moonKeys_[2];  // per planet grid row: the PlanetID whose moons list, or 0
    int32_t nBodyID_ = 0;
    int nBodyType_ = 0;
    int32_t nPlanetID_ = 0;         // the planet whose moons the moon grid lists
    bool planetOnCompanion_ = false;
    WarpReveal reveal_;

public:
    int32_t chosenBodyID() const { return nBodyID_; }
    int chosenBodyType() const { return nBodyType_; }
};

// Opens the system window for the default race on `args.systemID` (0: the launch system, else
// the race's home system), or brings the open one to that system.
void LaunchSystemWindow(const OpenArgs& args);

}  // namespace vt::ui
