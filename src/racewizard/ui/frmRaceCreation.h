#pragma once
// The race creation wizard: twenty pages over one NewRace, which nothing writes until Finish. The
// pages' texts, checks and branches follow the wizard's rules in racewizard/newrace.
#include <QWizard>
#include <memory>

#include "racewizard/newrace.h"

namespace Ui {
class frmRaceCreation;
}

namespace vt::ui {

class frmRaceCreation : public QWizard {
    Q_OBJECT
public:
    // `player`: a player race (government type 1, crew grade 4) or a non-player race.
    // `access`: the Space Master's, asked when the wizard was opened; Finish runs under it.
    frmRaceCreation(bool player, RaceAccess access, QWidget* parent = nullptr);
    ~frmRaceCreation() override;

    int nextId() const override;
    bool validateCurrentPage() override;
    const racewizard::NewRace& newRace() const { return race_; }
    // The race written by Finish; 0 until then.
    RaceId createdRaceID() const { return createdRaceID_; }

    void randomChange();
    void manualChange();

public slots:
    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void enterPage(int id);
    void arrangeButtons(int id);
    void showPicture(int page);
    void showGovernment(GovTypeId govTypeID);
    void themeChosen();
    void colourChanged(int which);
    void statChanged();
    void systemChosen();
    void planetChosen();
    void tableTechLevel();
    void addWildcard();
    bool finish();
    void makeFirstDesigns(RaceId raceID);
    bool abandonConfirmed();
    void focusName(racewizard::NameField f);

    std::unique_ptr<Ui::frmRaceCreation> ui_;
    racewizard::NewRace race_;
    RaceAccess access_;
    RaceId createdRaceID_;
    bool filling_ = false;
    bool closing_ = false;
    bool unloaded_ = false;
};

}  // namespace vt::ui
