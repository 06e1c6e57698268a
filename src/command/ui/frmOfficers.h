#pragma once
// "Officer Corps": a race's rank ladder, the officers of each rank by seniority, and one
// officer's record with his commands.
#include <memory>

#include "core/access.h"
#include "core/ui/registeredwindow.h"

#include "core/services.h"

class QSoundEffect;
namespace vt {
class Changes;
}
namespace Ui {
class frmOfficers;
}

namespace vt::ui {

class RaceChooser;

class frmOfficers : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmOfficers(const OpenArgs& args, QWidget* parent = nullptr);
    ~frmOfficers() override;

    int32_t shownRace() const { return race_; }
    // The voice file the last choice of an officer asked to play (empty: none).
    QString lastVoice() const { return lastVoice_; }

private:
    void raceChosen(RaceId race);
    const RaceAccess& access() const;
    void PopulateRankList(int32_t selectRank = 0);
    void rankChosen(int32_t selectOfficer = 0);
    // `speak`: the officer's voice is played (when voices are on); not when a change elsewhere
    // shows the record again.
    void officerChosen(bool speak = true);
    void followOfficers(const Changes& c);
    void fleetChosen();
    void datagroupChosen();
    void clearRecord();
    int32_t rank() const;
    int32_t officer() const;
    void save();

    std::unique_ptr<Ui::frmOfficers> ui_;
    QSoundEffect* voice_ = nullptr;
    QString lastVoice_;
    RaceChooser* chooser_ = nullptr;
    int32_t race_ = 0;     // the race granted (0: none)
    int32_t handed_ = 0;   // the officer handed over at opening
};

}  // namespace vt::ui
