#pragma once
// "System Items": a race's item totals in a system and the item groups it places them in.
#include <QWidget>
#include <memory>
#include <vector>

#include "core/services.h"
#include "core/ui/tablemodel.h"
#include "tactical/systemitems.h"

class QListWidget;

namespace Ui {
class frmSystemExp;
}

namespace vt::ui {

class RaceChooser;

class frmSystemExp : public QWidget {
    Q_OBJECT
public:
    explicit frmSystemExp(const OpenArgs& args = {}, QWidget* parent = nullptr);
    ~frmSystemExp() override;

    // Follows a system the race knows; any other leaves the window as it is.
    void GotoSystemID(SystemId systemID);
    // Whether the window follows the system and shipyard windows.
    bool followsOtherWindows() const;

    long raceInHand() const { return nSIRaceID; }
    long systemInHand() const { return nSISystemID; }

    // The choices, as when the user makes them in their lists.
    void cboRace_Click();
    void cboLocation_Click();
    void cboGroups_Click();
    void cboBodies_Click();
    void cmdGroupRight_Click();
    void cmdGroupLeft_Click();
    void cmdDeleteMapGroup_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void PopulateRaceList();
    void PopulateSystemList();
    void PopulateSC();
    void PopulateSEGrid();
    void PopulateItemGroups();
    void PopulateUnassignedItems();
    void PopulateGroupItems();
    void PopulateStatus();
    void gridRowChanged();
    void saveTotal();
    void newGroup();
    void renameGroup();
    void saveLocation();
    int32_t chosenGroup() const;
    int32_t step() const;
    void move(bool intoGroup);
    // Shows the records again after a change, keeping what is chosen.
    void refresh();

    std::unique_ptr<Ui::frmSystemExp> ui_;
    TableModel<tactical::SICount>* totals_ = nullptr;
    long nSIRaceID = 0;
    RaceAccess access_;  // what the race in hand was chosen with (the chooser's)
    RaceChooser* chooser_ = nullptr;
    void raceShown(RaceId raceID);
    long nSISystemID = 0;
    RaceId raceId() const { return RaceId(static_cast<int32_t>(nSIRaceID)); }
    SystemId systemId() const { return SystemId(static_cast<int32_t>(nSISystemID)); }
    long handedSystem_ = 0;  // the opener's system, offered to the first filling of the system list
    bool bSIGridLoading = false;
    std::vector<tactical::SIBody> SIBodies;
    int32_t nSIBodyXcor = 0, nSIBodyYcor = 0;
};

}  // namespace vt::ui
