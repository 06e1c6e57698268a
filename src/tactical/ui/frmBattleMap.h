#pragma once
// "Battle Map": the tactical map of one star system as one race sees it, with every race's task
// groups, the battle map's own clock, orders, range displays and the contact list.
#include <QMainWindow>
#include <memory>

#include "core/changes.h"
#include "core/services.h"
#include "core/ui/racechooser.h"
#include "tactical/battlemap.h"

namespace Ui {
class frmBattleMap;
}

namespace vt::ui {

class frmBattleMap : public QMainWindow {
    Q_OBJECT
public:
    explicit frmBattleMap(const OpenArgs& args = {}, QWidget* parent = nullptr);
    ~frmBattleMap() override;

    tactical::BattleMap& model() { return model_; }
    // A ship's map position in its race's side (the battle window's ranges); nullopt when that
    // side holds no group with the ship.
    std::optional<std::pair<double, double>> shipPosition(RaceId raceID, ShipId shipID) const;
    const tactical::MapView& view() const { return view_; }
    const tactical::TacClock& clock() const { return clock_; }
    void DisplayMap();
    void IncrementTime(int button);
    void ResetTime();
    // Shows a system at zoom 1 centred on a point (the contact list's Go To).
    void JumpToSystem(SystemId systemID, int32_t x, int32_t y);
    void JumpToContact(MapGroupId groupID);
    // The group selection: shows the group chosen in the group list.
    void cboGroups_Click();
    // As if the user chose the race list's entry: a race (through the race chooser) or the
    // "Hotseat Change" cover.
    void chooseRace(int index);
    void chooseSystem(int index);
    // The system of the list's entry, its view as stored; chooseSystem keeps the view shown first.
    void showSystem(int index);
    void zoomIn();
    void zoomOut();
    void scroll(int dx, int dy);  // in steps of 2,000 twips
    void pressMap(double xTwips, double yTwips);
    void refresh();
    // The access the viewing race was chosen with ("Combat" hands it to the battle window).
    const RaceAccess& access() const { return access_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    RaceAccess access_;  // what the race's choice was granted with (the chooser's)
    RaceChooser* chooser_ = nullptr;
    // The race granted: the map is shown as that race.
    void raceShown(RaceId raceID);
    // After a choice in the race list: the hotseat entry covers the map, and a race refused while
    // covered leaves the list on that entry.
    void settleRaceList(int index);
    void fillRaceList(const std::vector<tactical::RaceEntry>& races);
    // The lists, buttons, menus and range displays wired to what they do.
    void connectControls();
    // "Combat": the battle window takes the ships around the selected group as its two sides.
    void handToCombat();
    void PopulateSystemList();
    void fillGroups(const std::vector<tactical::GroupEntry>& groups);
    void clearGroup();
    void followShips(const Changes& c);
    void showGroup(tactical::MapGroup& g);
    void showShip();
    void setView(int index);
    void hideSidebar();
    void cover(bool on);
    void order(const std::function<tactical::OrderQuestions(const tactical::MapGroup&)>& ask,
               const std::function<bool(tactical::MapGroup&, const std::vector<std::string>&)>& run);
    void showSidebarView();
    void combat();
    void modifyTG();
    // "Transit": the order of transit window for the selected group at a warp point.
    void transit();
    void contacts();
    void saveAll();
    void recordView();
    tactical::RangeDisplays ranges() const;
    void syncToggles();

    std::unique_ptr<Ui::frmBattleMap> ui_;
    tactical::BattleMap model_;
    tactical::MapView view_;
    tactical::TacClock clock_;
    bool groupNames_ = true, courseSpeed_ = true;
    bool changingSystem_ = false, changingRace_ = false, jumping_ = false, shownSystem_ = false;
    bool covered_ = false;  // the hotseat cover is up
    SystemId launchSystemID_;
};

}  // namespace vt::ui
