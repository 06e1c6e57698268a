#pragma once
// "Administrative Command Details": a race's administrative commands, one at a time, with New
// AC, Save AC and Delete AC.
#include <memory>

#include "core/access.h"
#include "core/services.h"
#include "core/ui/registeredwindow.h"

namespace Ui {
class frmAdminCommand;
}

namespace vt::ui {

class RaceChooser;

class frmAdminCommand : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmAdminCommand(const OpenArgs& args, QWidget* parent = nullptr);
    ~frmAdminCommand() override;

    // Shows the race's commands again and selects `handedID` (0: the first).
    void PopulateACList(int32_t handedID = 0);
    int32_t shownRace() const { return race_; }
    int32_t shownCommand() const { return command_; }

private:
    void PopulateRaceList();
    void raceChosen(RaceId race);
    void refused();
    const RaceAccess& access() const;
    void PopulateSystemList();
    void commandChosen();
    void newCommand();
    void saveCommand();
    void deleteCommand();
    void setEditing(bool on);

    std::unique_ptr<Ui::frmAdminCommand> ui_;
    int32_t race_ = 0;       // the race granted (0: none)
    RaceChooser* chooser_ = nullptr;
    int32_t command_ = 0;    // the command shown
    int32_t commander_ = 0;  // its commander
    int32_t handed_ = 0;     // the command to select at the first filling
};

// Opens the window on a command, or selects it in the open window, and brings it forward.
void openAdminCommandWindow(AdminCommandId commandID);

}  // namespace vt::ui
