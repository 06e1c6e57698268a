#pragma once
// The full-size system window "System Display and Generation": one system as the default race
// knows it, its planets, moons and warp points, the side lists, notes, survey planning, and the
// generation of new systems. A second layout over SystemWindowModel: the rules are the model's,
// the window keeps its wiring and what it shows.
#include <QWidget>
#include <memory>
#include <vector>

#include "core/services.h"
#include "universe/systemwindow.h"
#include "universe/systemgrids.h"
#include "universe/warpgrid.h"

class QTableWidget;

namespace vt::ui {
class PopulationEditor;
}

namespace Ui {
class frmSystem1024;
}

namespace vt::ui {

// The body chosen in the planet and moon grids, which the editing commands act on.
struct BodySelection {
    int32_t nSelectedBodyID = 0;    // PlanetID or MoonID; 0 none
    int nSelectedBodyType = 0;      // 0 planet of the primary, 1 of the companion, 2 moon
    int32_t nSelectedPlanetID = 0;  // the planet whose moons the moon grid lists
    bool bPlanetOnPrimary = true;
    int nSelectedPlanetRow = -1;
};

class frmSystem1024 : public QWidget {
    Q_OBJECT
public:
    explicit frmSystem1024(const OpenArgs& args = {}, QWidget* parent = nullptr);
    ~frmSystem1024() override;

    SystemWindowModel& model() { return model_; }
    const BodySelection& selection() const { return sel_; }
    PopulationEditor& population() { return *population_; }
    // Selects the system's entry of the system list, which shows it; nothing when not listed.
    void MoveToSystem(int32_t systemID);
    void ButtonView(int viewMode);
    void ControlVisibility(int starLayout);
    void AllowUpdate();
    void PreventUpdate();
    // Survey planning is under way while End Plan shows.
    bool planning() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    class GridChooser;

    void apply(const std::vector<ControlSetting>& settings);
    void greyUnbuilt();
    void populateSystemList();
    void populateRaceLists();
    void showSystem();
    void display(const SystemShown& s);
    void hideSystemDisplay();
    void planetChosen(bool companion, bool force);
    void planetFocus(bool companion);
    void moonChosen(bool force);
    void moonFocus();
    void warpRule();
    void warpFocus();
    void populationSaved();
    void reselectBody(bool companion, int planetRow, int moonRow);
    void generated(const RunResult& r);

    void onGenerate();
    void onExplore();
    void onSave();
    void onCancel();
    void onPrint();
    void onNotes();
    void onNotesLeft();
    void onOtherNames();
    void onFleetEnter();
    void onEnter();
    void onReveal();
    void onCancelReveal();
    void onHideWP();
    void onProbe(bool probed);
    void onNotEntered();
    void onPosWP();
    void onLocation();
    void onGalaxy();
    void onSurveyInfo();
    void onPlanSurvey();
    void onEndPlan();
    void onSurveyCode(int code);
    void onRemoveOrder();
    void populateSurveyOrders();
    void setSurveyButtons();
    void drawWPPosition();

    void onAstColony();
    void onDepopulate();
    void onRename();
    void onDeleteSystem();
    void onPlanetButton();
    void onRaceWizard();

    std::unique_ptr<Ui::frmSystem1024> ui_;
    std::unique_ptr<GridChooser> chooser_;
    PopulationEditor* population_ = nullptr;
    SystemWindowModel model_{SystemLayout::Full};
    BodySelection sel_;
    std::vector<int32_t> moonKeys_[2];  // per planet grid row: the PlanetID whose moons list, or 0
    int nPrimaryRow_ = 0, nCompanionRow_ = 0, nMoonRow_ = 0;
    WarpReveal reveal_;
};

}  // namespace vt::ui
