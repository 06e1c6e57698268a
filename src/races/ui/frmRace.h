#pragma once
// The race window: one race of the current game at a time, shown when the user may see it (the
// default race, Space Master mode, or its password), with New, Save, Delete, the editing aids of
// its boxes, the choice of pictures and theme tune, and the Space Master's checks.
#include "core/ui/registeredwindow.h"
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/access.h"
#include "core/media.h"
#include "races/race.h"
#include "row/ids.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class frmRace;
}

namespace vt::ui {

class frmRace : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmRace(QWidget* parent = nullptr);
    ~frmRace() override;

    // Window-level state shared by New, Save, Delete and the showing of a race.
    const std::string& sRaceTitle() const { return sRaceTitle_; }
    bool bRaceReselect() const { return bRaceReselect_; }
    int nShownThemeIndex() const { return nShownThemeIndex_; }
    bool bWarChanged() const { return bWarChanged_; }
    // The race the user was let in to by the last showing; 0 when none (refused, or no race).
    // The race shown with access to it (0: none).
    RaceId grantedRaceID() const { return access_.covers(RaceId(shownRaceID_)) ? RaceId(shownRaceID_) : RaceId(); }

    void DisableControls();
    void EnableControls();
    void DisableNonNew();
    void EnableRaceButtons();

    void PopulateGradeList();
    void PopulateNPRExp();
    void PopulateMC();
    void PopulateThemes();
    void PopulateGovtType();
    void PopulateSystemList(RaceId namedBy = RaceId());
    void PopulateRaceList();

    // Showing the race selected in cboRace (its Click).
    void cboRace_Click();

    // The control that shows one of the referee's fields (refereeRaceFields), or none.
    QWidget* refereeControl(int32_t RaceRecord::*member) const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void loadWindow();
    void selectRaceEntry(int index);
    void showRace();
    void showFigures(const ShownRace& race);
    // The race shown, as stored now, while the user has changed nothing of it.
    void followRace();
    // Refills a list by `fill`, keeping the entry chosen (by its data) or the text typed.
    void refillKeeping(QComboBox* box, const std::function<void()>& fill);
    void refuseAccess();
    void clearFigureBoxes();
    void setPicture(QLabel* img, const QString& file);
    void setDefaultPictures();
    void setOpener(QPushButton* button, const char* formName, bool on, const char* whyNot = "");
    void setRaceActionsEnabled(bool on);
    // The referee's fields greyed unless the window acts with his access.
    void greyRefereeFields();

    void cmdNew_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdColour_Click();
    void colourChanged(QLineEdit* box);
    void statisticChanged();
    void txtMinSystem_LostFocus();
    void txtMaxSystem_LostFocus();
    void chkWar_Click();
    void chkSelectRace_Click();
    void cmdDefault_Click();
    void cboReceiveRace_Click();
    void cmdGiveData_Click();
    void cmdSysData_Click();
    void cmdWarCheck_Click();
    void cmdColonize_Click();
    void cmdVisibleToAllies_Click();
    void openWindowOf(const char* formName);
    void chooseMedia(MediaKind kind);

    // Window-level state.
    std::string sRaceTitle_;
    bool bRaceReselect_ = false;
    bool showingRace_ = false;  // a race's stored values are going into the boxes
    int nShownThemeIndex_ = 0;
    bool bWarChanged_ = false;
    RaceAccess access_;
    int32_t shownRaceID_ = 0;
    RaceId systemsNamedBy_;  // whose names of systems the home system list shows; none: numbers
    std::optional<RaceRecord> shownRecord_;  // the race as shown: Save writes what was changed from it
    bool edited_ = false;                    // the user has changed a box since the race was shown
    std::map<QLineEdit*, QString> shownTexts_;  // each number box as the race was shown in it

    std::unique_ptr<Ui::frmRace> ui_;
    // The row of tolerance boxes, box n under habitability index n (0: ST worlds).
    std::array<QCheckBox*, 11> chkHabIndex{};
};

}  // namespace vt::ui
