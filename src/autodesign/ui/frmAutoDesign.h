#pragma once
// "Automated Design based on Racial Design Philosophy": the default race's design philosophy
// shown and changed, a new one rolled, and the designs built from it. The window stays bound to
// the race it loaded, so a change of the default race never writes one race's values into
// another's row.
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "autodesign/philedit.h"

class QComboBox;
class QLineEdit;

namespace Ui {
class frmAutoDesign;
}

namespace vt::ui {

class frmAutoDesign : public QWidget {
    Q_OBJECT
public:
    explicit frmAutoDesign(QWidget* parent = nullptr);
    ~frmAutoDesign() override;
    // The whole load again (New RDP runs it).
    void load();
    // Save RDP; false when nothing was written.
    bool SaveDP();
    // Design (slot 1 to 7) or Design All (0): saves, then builds from the saved philosophy.
    void design(int slot);
    RaceId raceID() const { return raceID_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void weaponTypeChosen(bool beam, int rank);
    // The lists that hang on the race's research; with `keepChosen` each keeps the entry chosen
    // while the race still has it.
    void fillTechLists(const autodesign::AutoDesignLoad& l, bool keepChosen);
    // Those lists filled again, keeping what is chosen.
    void followResearch();
    // Says under the engine list why it shows another engine than the philosophy's (none: hidden).
    void showEngineNote(const std::string& note);
    void newPhilosophy();
    autodesign::PhilEdit edit() const;
    std::unique_ptr<Ui::frmAutoDesign> ui_;
    RaceId raceID_;
    RaceAccess access_;
    QString raceTitle_;  // of the race it loaded
    int32_t engineShown_ = 0;  // the drive the load (or the last follow) chose in the engine list
    bool edited_ = false;   // changed since the load or the last save
    bool closing_ = false;  // Close: leave without saving or asking
    std::array<QComboBox*, 6> beam_{}, beamType_{};
    std::array<QComboBox*, 4> missile_{}, missileType_{};
    std::array<QComboBox*, 3> config_{};
    std::array<QComboBox*, 7> hull_{}, shipConfig_{}, xo_{};
};

}  // namespace vt::ui
