#pragma once
// The Select Race window: log-on as the default race (opened on no race) or a race picker (opened
// on the race to leave out; the chosen race comes back as the picker's result, 0 for none).
#include <QDialog>
#include <memory>
#include <vector>

#include "races/logon.h"

namespace Ui {
class frmSelectRace;
}

namespace vt::ui {

class frmSelectRace : public QDialog {
    Q_OBJECT
public:
    // `pickRaceID` 0: log-on; otherwise the picker, leaving that race out.
    explicit frmSelectRace(RaceId pickRaceID = {}, QWidget* parent = nullptr);
    ~frmSelectRace() override;

    bool isPicker() const { return bool(pickRaceID_); }
    // The race picked, 0 while none is (and after Cancel or the close box).
    RaceId pickedRaceID() const { return picked_; }
    bool listEmpty() const { return empty_; }

    void PopulateRaces();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void fitToTitles();
    void cmdSelect_Click();
    void cmdCancel_Click();

    RaceId pickRaceID_;
    RaceId picked_;
    bool empty_ = true;
    bool unloaded_ = false;
    std::vector<SelectRaceEntry> races_;
    std::unique_ptr<Ui::frmSelectRace> ui_;
};

// Closes the one-race windows (maps, system windows, design window, order-of-battle tree) that
// are open, as a log-on does.
void closeOneRaceWindows();

// Log-on use: shows the window without blocking (an open one is brought forward).
void showSelectRace();

// Picker use: shows the window modally, leaving out `excludeRaceID` (the caller's race), and
// returns the chosen race, 0 for none. With 0 the window opens for log-on and 0 is returned.
RaceId pickRace(RaceId excludeRaceID);

}  // namespace vt::ui
