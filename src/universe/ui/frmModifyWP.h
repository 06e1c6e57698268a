#pragma once
// "Modify Warp Links": the Space Master's editor of the warp network and of each race's
// knowledge of it. A view over the actions of universe/links.h.
#include <QWidget>
#include <memory>

#include "core/access.h"
#include "core/ui/tablemodel.h"
#include "universe/links.h"

namespace Ui {
class frmModifyWP;
}

namespace vt::ui {

class frmModifyWP : public QWidget {
    Q_OBJECT
public:
    explicit frmModifyWP(QWidget* parent = nullptr);
    ~frmModifyWP() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void showChoice();           // the race's name for the system and the grid
    void displayWarpPoints();    // refills the grid and takes its first row
    void takeCurrent();          // the selection rule: the boxes show the current row
    void fillEndWP();            // unlinked warp points of the destination system
    void setEntryMode(bool on);
    bool entryMode() const;
    void focusOn(int field);     // a refused box (WPField)
    WPEntry entry() const;  // the three boxes as typed
    void refuseEntry(const WPEntryRead& e);
    // The Space Master's access for this showing (the password asked once outside the mode).
    bool referee();
    // The command's questions, read in an action.
    template <class C>
    std::vector<std::string> asked(const C& cmd);
    // Runs one button's command: its refusal (a refusal equal to `distanceRefusal` puts the
    // cursor in the distance box), its questions, the referee's access, the run.
    template <class C>
    bool perform(C& cmd, const std::vector<std::string>& questions, const char* distanceRefusal = nullptr);
    void showNotes(const std::vector<std::string>& notes);
    // The window's foot says `text`; refreshes what the command may have changed.
    void stored(const QString& text, bool refreshRace = false, bool refreshEnd = false);

    int32_t startSystem() const;
    QString selectedPoint() const;  // "3 of Orvan": the chosen warp point, for the foot line
    RaceId race() const;
    std::string raceTitle() const;
    std::string startName() const;

    std::unique_ptr<Ui::frmModifyWP> ui_;
    TableModel<EditorWarpPoint>* points_ = nullptr;
    WarpPointId selectedWP_;  // of the selected row
    RaceAccess referee_;      // the Space Master's, once asked in this showing
};

}  // namespace vt::ui
