#pragma once
// The class window: one race's classes at a time (the default race, Space Master mode or its
// password), the class shown with its figures, lists and ships, and the commands on it. The
// rules live in classes/classes and classes/classreport; this code wires and reads controls.
#include "core/ui/registeredwindow.h"
#include <memory>
#include <vector>

#include "classes/classes.h"
#include "core/changes.h"
#include "core/services.h"
#include "core/access.h"

namespace Ui {
class frmClass;
}

namespace vt::ui {

class RaceChooser;

class frmClass : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmClass(const OpenArgs& args = {}, QWidget* parent = nullptr);
    ~frmClass() override;

    RaceId nRaceID() const { return nRaceID_; }
    ShipClassId nClassID() const { return nClassID_; }
    int nMagazineTotal() const { return nMagazineTotal_; }

    // Public operations of the window.
    void PopulateRaceList();
    void PopulateClassList();
    // Hands a class over as another window's tree does (the window already loaded).
    void openOnClass(ShipClassId classID);

    void showRace(RaceId raceID);
    void cboClass_Click();
    void cmdPrint_Click();  // the hidden "Old Print (Inv)"

private:
    void connectControls();
    void refreshLists(const Changes& c);
    // The class shown, stored again elsewhere (a design's save rewrites its figures): its
    // figures are shown afresh, and the boxes typed into keep what was typed.
    void showStoredFigures();
    // The race's loadouts as stored now, and the shown class's magazine money from them.
    void followLoadout();
    void fillShips(const std::vector<classes::ShipEntry>& ships);
    void PopulateHullTypes();
    void cboHullTypes_Click();
    void ClearFields();
    void showNoClass();
    void updateClassCommands();
    void emptyClassControls();
    void showLoadout(const classes::LoadoutList& l);
    void flagClicked(classes::ClassFlag flag, bool on);
    void magazineLostFocus(bool missile);
    void cmdUpdate_Click();
    void cmdSC_Click();
    void cmdAddSC_Click();
    void cmdPrefab_Click();
    void cmdDelete_Click();
    void cmdRenum_Click();
    void openDesign(long designID);
    void openLoadout(bool xo);
    void cmdShipMgs_Click();
    void cmdTree_Click();
    void cmdCR_Click();
    void lstShips_DblClick();

    std::unique_ptr<Ui::frmClass> ui_;
    RaceId nRaceID_;
    RaceAccess access_;  // what the race shown was let in with
    RaceChooser* chooser_ = nullptr;
    classes::RaceGrant grant_;  // the last race choice's grant
    std::optional<row::ShipClass> shownClass_;  // the class's row as shown
    ShipClassId nClassID_;
    int32_t nClassDesignID_ = 0, nRaceTechLevelShown_ = 0, nReselectClassID_ = 0;
    int nMagazineTotal_ = 0;
    long nOpenClassID_ = 0;
    double nMissileLoadout_ = 0, nFighterLoadout_ = 0;
    classes::ClassFilter filter_;
    bool bLoadingWindow_ = false;
    QString scCaption_;  // Small Craft's caption while its panel is open
};

}  // namespace vt::ui
