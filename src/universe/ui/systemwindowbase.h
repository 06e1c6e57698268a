#pragma once
// What both layouts of "System Display and Generation" do alike: the system list, the general
// facts and stars of a shown system, warp point entry and reveal, generation's Save and Cancel,
// the print-out, the system editing commands and the two-step rename. Each layout keeps its own
// controls (found here by object name), its grids' selection handling and its extra tools.
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/services.h"
#include "universe/systemedit.h"
#include "universe/systemwindow.h"
#include "universe/warpgrid.h"
#include "universe/ui/frmOptions.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace vt::ui {

class PopulationEditor;

// The object name of a control the view modes and switches set (the same in both layouts).
const char* systemControlName(SystemControl c);
struct PopulationControls;

// The body chosen in the planet and moon grids, which the editing commands act on.
struct BodySelection {
    BodyKey body;                // the chosen planet or moon; none
    int nSelectedBodyType = 0;   // 0 planet of the primary, 1 of the companion, 2 moon
    PlanetId nSelectedPlanetID;  // the planet whose moons the moon grid lists
    bool bPlanetOnPrimary = true;
};

class SystemWindowBase : public QWidget {
    Q_OBJECT
public:
    ~SystemWindowBase() override;

    SystemWindowModel& model() { return model_; }
    const BodySelection& selection() const { return sel_; }
    PopulationEditor& population() { return *population_; }
    // Selects the system's entry of the system list, which shows it; nothing when not listed.
    void MoveToSystem(SystemId systemID);
    // The control settings of the shared view and star switches, applied by object name.
    void ButtonView(int viewMode);
    void ControlVisibility(int starLayout);
    void AllowUpdate();
    void PreventUpdate();
    // The system name is open for editing in place of the system list (Rename's first press).
    bool renaming() const { return renameSystemID_.value() != 0; }
    // The shown system's name, as the list gives it.
    QString shownName() const;

signals:
    // Save took a new race's home system (home-system mode); the window closes next.
    void homeSystemSaved(SystemId systemID);
    void windowClosed();

protected:
    SystemWindowBase(SystemLayout layout, QWidget* parent);

    // Opened to make a new race's home system (`args.newRaceHome`): the race and the referee's
    // access the run is made with.
    void takeHomeRun(const OpenArgs& args);
    // Finds the shared controls by name and binds the population panel; after setupUi.
    void bindControls(const PopulationControls& population);
    // Form Load's part both layouts share: caption, lists (the ICN list set to `icnIndex`), the
    // grids and the starting states of the shared controls.
    void startUp(int icnIndex);
    // Connects the controls both layouts handle alike.
    void wireCommon();
    // Shows the launch system, or the empty view.
    void openOn(const OpenArgs& args);
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    void apply(const std::vector<ControlSetting>& settings);
    virtual void greyUnbuilt() = 0;
    // Shows the system chosen in the list.
    void showSystem();
    virtual void display(const SystemShown& sh) = 0;
    // After a refused showing nothing of the earlier system stays on show or in reach.
    virtual void hideSystemDisplay() = 0;
    virtual void afterShowing() {}
    virtual void populationSaved() = 0;
    // The layout's hooks around the shared commands.
    virtual void afterMove(SystemId /*systemID*/) {}
    virtual void afterReveal() { showSystem(); }
    virtual void generationEnded() {}
    virtual void selectPlanetRow(QTableView* grid, int row) = 0;
    virtual void afterPrint() {}
    // A system a run generated, shown before Save or Cancel.
    virtual void displayGenerated(const SystemShown& sh) = 0;
    virtual void generationStarted() {}

    // Greys the buttons of windows of other parts of the program that are not installed.
    void greyOpeners();
    // Why a greyed command of the window cannot act now (empty when it has no reason to give).
    QString whyGreyed(const QWidget* control) const;
    // The shown system as the opening arguments of another window.
    OpenArgs onShownSystem() const;
    // Opens `window` modally on the shown system, which is shown again once it closes.
    void openThenShowAgain(const char* window);
    void openThenShowAgain(const char* window, const OpenArgs& args);
    void onSurveyInfo();
    // The chosen body's grid line after Save Planet: its name, race and (unless refused)
    // population cells.
    void writeSavedRow(QTableView* grid, long id, bool moon);
    // The key the moon grid lists for the planet line of that id, 0 for none.
    PlanetId moonKeyOf(bool companion, long planetLine) const;

    void populateSystemList();
    // Shows again what other windows stored about the systems listed and the one shown (only
    // while the window holds no edits: followStore).
    void refreshFromStore();
    // After a change elsewhere: shows it again, unless the window holds typed edits (a body's
    // boxes, a new system, a name or a reveal open), which stay while the foot line says so.
    void followStore();
    bool holdsEdits() const;
    void populateRaceLists();
    // The general facts of a shown system with its fleets and warp points, and its stars with
    // their planet grids.
    void displayGeneral(const SystemShown& sh);
    void displayStars(const SystemShown& sh);

    void onEnter();
    void onReveal();
    void onCancelReveal();
    void onGenerate();
    void onExplore();
    void onSave();
    void onCancel();
    // With no system left to show, nothing of the last one shown stays in the boxes.
    void showNoSystem();
    void onPrint();
    void onFleetEnter();
    void onRename();
    void onDeleteSystem();
    void onAstColony();
    void onPlanetButton();
    // After a command the system is shown again with the planet (and moon) chosen before.
    // Lines are found by id: the planet's or moon's key, or a blank line's own.
    virtual void reselectBody(bool companion, long planetLine, std::optional<long> moonLine) = 0;
    void generated(const RunResult& r);
    // Probe Sys and Reset Probe: the access the action needs (the Space Master's password for a
    // player without the game's leave), then the command. True when it ran.
    bool probeSystem(SystemId systemID, bool probed);
    void closeRename();

    // Fills the grid as in the planet placeholders of a controlled run.
    class GridChooser;

    SystemWindowModel model_;
    std::unique_ptr<GridChooser> chooser_;
    PopulationEditor* population_ = nullptr;
    BodySelection sel_;
    std::map<long, PlanetId> moonKeys_[2];  // per planet grid line: the planet whose moons list, or none
    // The open reveal list: the system it lists and the Space Master's access it was opened with.
    struct Reveal {
        SystemId systemID;
        RaceAccess access;
        bool open() const { return systemID.real(); }
    } reveal_;
    SystemId renameSystemID_;  // the system whose name is open for editing
    QString renameCaption_;       // Rename's caption before editing opened
    bool staleBehindEdits_ = false;  // a change elsewhere waits behind typed edits
    uint64_t ownRunRead_ = 0;  // the announcement of the window's own New System or Explore WP, already shown

    // The controls both layouts have.
    QComboBox *cboSystems_ = nullptr, *cboControlRace_ = nullptr, *cboSector_ = nullptr, *cboICN_ = nullptr,
              *cboFleets_ = nullptr;
    QLineEdit *txtSystemName_ = nullptr, *txtSystemType_ = nullptr, *txtSystemID_ = nullptr,
              *txtDateDiscovered_ = nullptr, *txtPrimaryType_ = nullptr, *txtCompanionType_ = nullptr,
              *txtCompDist_ = nullptr, *txtCompRad_ = nullptr;
    QTableView *grdPrimaryPlanets_ = nullptr, *grdCompanionPlanets_ = nullptr, *grdMoons_ = nullptr,
               *grdWarpPoints_ = nullptr;
    QLabel *lblMoons_ = nullptr, *lblWP_ = nullptr;
    QListWidget* lstRevealWP_ = nullptr;
    QPushButton *cmdReveal_ = nullptr, *cmdCancelReveal_ = nullptr, *cmdEnter_ = nullptr, *cmdExplore_ = nullptr,
                *cmdSave_ = nullptr, *cmdDelete_ = nullptr, *cmdGenerate_ = nullptr, *cmdRename_ = nullptr,
                *cmdDeleteSystem_ = nullptr, *cmdPlanet_ = nullptr, *cmdAstColony_ = nullptr, *cmdItems_ = nullptr, *cmdMap_ = nullptr, *cmdTime_ = nullptr,
                *cmdSurvey_ = nullptr;

private:
    SystemLayout layout_;
    RaceId homeRace_;
    RaceAccess homeAccess_;
    bool wizardHome_ = false;  // the home run of the race creation wizard
};

}  // namespace vt::ui
