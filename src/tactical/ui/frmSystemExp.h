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

    RaceId raceInHand() const { return nSIRaceID; }
    SystemId systemInHand() const { return nSISystemID; }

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
    // Greys what needs a chosen system or group while there is none.
    void updateButtons();
    void PopulateUnassignedItems();
    void PopulateGroupItems();
    void PopulateStatus();
    void gridRowChanged();
    void saveTotal();
    void newGroup();
    void renameGroup();
    void saveLocation();
    ItemGroupId chosenGroup() const;
    int32_t step() const;
    void move(bool intoGroup);
    // Shows the records again after a change, keeping what is chosen.
    void refresh();

    std::unique_ptr<Ui::frmSystemExp> ui_;
    TableModel<tactical::SICount>* totals_ = nullptr;
    RaceId nSIRaceID;
    RaceAccess access_;  // what the race in hand was chosen with (the chooser's)
    RaceChooser* chooser_ = nullptr;
    void raceShown(RaceId raceID);
    SystemId nSISystemID;
    SystemId handedSystem_;  // the opener's system, offered to the first filling of the system list
    bool bSIGridLoading = false;
    std::vector<tactical::SIBody> SIBodies;
    int32_t nSIBodyXcor = 0, nSIBodyYcor = 0;
};

}  // namespace vt::ui
