#pragma once
// The galactic map window: the default race's galaxy drawn by the map model, a side panel with
// fourteen views of the current system, a quick bar, the display options the race keeps and
// the refreshes other windows call while it is open.
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/moneytext.h"
#include "core/services.h"
#include "core/ui/tablemodel.h"
#include "maps/mapdraw.h"
#include "maps/mapmouse.h"
#include "maps/mapwindow.h"
#include "maps/sidepanel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QScrollArea;

namespace Ui {
class frmAltMap;
}

namespace vt::ui {

// A line of the planets listing; the listing has no record of its own, so its place is its id.
struct MapPlanetLine {
    long line = 0;
    PlanetRow planet;
};

class frmAltMap : public QWidget {
    Q_OBJECT
public:
    explicit frmAltMap(QWidget* parent = nullptr);
    ~frmAltMap() override;

    // The opening command: refuses without a default race or systems; an open map is raised
    // and keeps its state.
    static void OpenGGM(const OpenArgs& args);
    // The window loaded and unshown, or nullptr after a refusal (the registry's maker).
    static QWidget* make(const OpenArgs& args);
    // Centres again on the current system after the window got its size.
    void RefreshView();
    // The loaded map window, or nullptr.
    static frmAltMap* loaded();
    // The side panel's money boxes, with their forms: the map's rule shows supply, production and
    // fleet maintenance with one decimal.
    static std::vector<MoneyBox> moneyBoxes();

    SystemList* MapSystems() { return MapSystems_.get(); }
    // Rebuilds the model keeping zoom, position and current system.
    void RefreshMap();
    // Centres on a system and records it in the history.
    void CentreMap(SystemId systemID);
    // Fills the selected view for the current system.
    void DisplaySidebarInfo();
    void SetupDisplayOption(bool bSave);
    MapOptions currentOptions() const;
    // Writes a picture of the window into the working folder's screenshots folder; the file.
    std::string SaveScreenshot();
    // The popup menu for a system (what a right click shows).
    void buildPopup(const MapPopup& m);
    QMenu* popupMenu() const { return mnuPopup_; }
    // Makes the sector from the highlighted systems with this capital (the capital window's Save).
    void CreateNewSector(SystemId capitalID);
    // The open capital window, or nullptr.
    QWidget* capitalWindow() const { return capital_; }
    // The font chooser of Change Font; tests replace it. nullopt: cancelled.
    std::function<std::optional<std::pair<MapLabel, QColor>>(const MapLabel&, QColor)> chooseFont;
    int activeLabel() const { return nActiveLabel_; }
    // The race picker of the transfers (the receiving race, 0 for none); tests replace it.
    std::function<RaceId(RaceId giverID)> pickReceiver;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void formLoadSteps();
    void showBalance();
    void buildModel(const char* procedure = "Form_Load");
    void PopulateRaceList();
    void SetUpGrids();
    void showView(int index);
    void DisplaySystemDetails(System& s);
    void DisplayWarpPointData();
    void DisplaySurveyData(System& s);
    void cmdSurveySave_Click();
    void grdWarpPoints_DblClick(long dataIndex);
    void mnuSelect_Click();
    void mnuSpread_Click();
    void mnuPlace_Click();
    void knowledgeEdit(Knowledge column, int32_t value, bool reportMissing);
    std::array<QLineEdit*, 8> surveyBoxes() const;
    void showOptionGroup();
    // The views and tools built over the side panel's later pages.
    void wireViews();
    void wireSystemFields();
    void wireDisplayOptions();
    void wireTools();
    void wireLabels();
    void cmdFind_Click();
    void DisplayFleetData();
    void DisplayPlanets();
    void DisplaySupplyDetails(System& s);
    void depotFields(SystemId systemID);
    void cmdSupply_Click();
    void CycleSystems(int32_t cycleType);
    void ResetCycle(int32_t cycleType);
    void FleetTreeView_Click(const std::string& tag);
    void cboICN_Click();
    void cboSensorNet_Click();
    void mnuDSBcom_Click();
    bool spaceMasterCheck(const char* refusal);
    // The Space Master's access for one command: asked when the mode is off; nullopt after the refusal.
    std::optional<RaceAccess> spaceMasterAccess(const char* refusal);
    std::vector<System*> highlighted();
    void cmdGiveSI_Click();
    void cmdGiveNet_Click();
    void cmdGiveICN_Click();
    void cmdPopulate_Click();
    void mnuNewSector_Click();
    void mnuTransfer_Click(bool populations);
    void savePositions();
    void openRecordWindow(const char* form, const OpenArgs& args, bool closeFirst);
    void cmdAddLabel_Click();
    void cmdFont_Click();
    void activateLabel(int slot);
    void labelChanged();
    void redraw();
    void colourPreview();
    QCheckBox* box(const char* name) const;
    // The option boxes by name, found once: the map's every paint reads them all.
    mutable std::map<std::string, QPointer<QCheckBox>> boxes_;
    void scrollPanelViews();
    bool widenPanelForLists();
    // What a system the race has not entered shows without: counts, production, listings.
    std::vector<QWidget*> detailFields() const;

    std::unique_ptr<Ui::frmAltMap> ui;
    TableModel<WarpPointGridRow>* warpPoints_ = nullptr;  // by the warp point's place in the map's data
    TableModel<MapPlanetLine>* planets_ = nullptr;
    std::unique_ptr<SystemList> MapSystems_;
    // The change announcement the model was last built after (core/changes.h).
    uint64_t builtAfter_ = 0;
    std::unique_ptr<MapMouse> mouse_;
    MapPictures pictures_;
    SystemId homeSystem_;
    uint32_t nMapBackColour_ = 0;
    bool bLoadingOptions_ = false;
    bool bMapBusy_ = false;
    // The log-on as it stood when the map opened: the race's purchases and sectors go through it.
    RaceAccess access_;
    RaceId shownRace_;   // the race whose map it shows: the logged-on race when it opened
    bool centredOnShow_ = false;
    QMenu* mnuPopup_ = nullptr;
    QScrollArea* views_ = nullptr;  // the side panel's views
    QPointer<QWidget> capital_;
    QPointer<QWidget> fundsFrom_;  // the economics window whose closing drops its funds
    QString plainTitle_;           // the caption without them
    SystemId LastCycleSystemID_[8] = {};
    int32_t nSupplyScale_ = 10;
    int nActiveLabel_ = 0;
    bool detailShown_ = true;  // as the last click on a system left the detail fields
};

}  // namespace vt::ui
