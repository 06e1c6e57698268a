#pragma once
// The Select Race window: log-on as the default race (the hand-over nPickRaceID is 0 when it
// loads) or a race picker (nPickRaceID holds the race to leave out; the chosen race comes back
// in it, 0 for none).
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
    explicit frmSelectRace(QWidget* parent = nullptr);
    ~frmSelectRace() override;

    bool isPicker() const { return picker_; }
    bool listEmpty() const { return empty_; }

    void PopulateRaces();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void fitToTitles();
    void cmdSelect_Click();
    void cmdCancel_Click();

    bool picker_ = false;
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

// Picker use: hands over `excludeRaceID` (the caller's race), shows the window modally and returns
// the chosen race, 0 for none; nPickRaceID is 0 again afterwards. With 0 handed over the window
// opens for log-on and 0 is returned.
int32_t pickRace(int32_t excludeRaceID);

// Makes "Select Default Race" and its hot key open the window.
void installRacePicker();

}  // namespace vt::ui
