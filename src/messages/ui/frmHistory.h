#pragma once
// The game history print-out, a race's events and the default race's turn notes.
#include "core/ui/registeredwindow.h"
#include <memory>
#include <string>

#include "core/access.h"

namespace Ui {
class frmGameHistory;
class frmRaceHistory;
class frmRecordHistory;
}  // namespace Ui

namespace vt::ui {

// "Game History": the turn report rows of the game for a range of turns, through the report engine.
class frmGameHistory : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmGameHistory(QWidget* parent = nullptr);
    ~frmGameHistory() override;
    void PopulateRaceList();
    void report();

private:
    std::unique_ptr<Ui::frmGameHistory> ui_;
};

// "Race Events": a race's events text, read only.
class frmRaceHistory : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmRaceHistory(QWidget* parent = nullptr);
    ~frmRaceHistory() override;
    void PopulateRaceList();

private:
    void raceChosen();
    void showEvents(RaceId race);  // the race's events under the window's access
    std::unique_ptr<Ui::frmRaceHistory> ui_;
    RaceAccess access_;  // what the race's choice was granted with
};

// "Race History": the default race's note for each turn.
class frmRecordHistory : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmRecordHistory(QWidget* parent = nullptr);
    ~frmRecordHistory() override;
    void save();

private:
    void fillTurns();
    void followTurn();
    void turnChosen();
    std::unique_ptr<Ui::frmRecordHistory> ui_;
    std::string hidden_;  // the beginning of a long note the box leaves out, joined back on Save
    RaceId raceID_;
    RaceAccess access_;
};

}  // namespace vt::ui
