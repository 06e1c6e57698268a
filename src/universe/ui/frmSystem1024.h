#pragma once
// The full-size system window "System Display and Generation": one system as the default race
// knows it, its planets, moons and warp points, the side lists, notes, survey planning, and the
// generation of new systems. A second layout over SystemWindowModel: the rules are the model's,
// what both layouts do alike is SystemWindowBase's, the window keeps its wiring and what it shows.
#include "universe/systemgrids.h"
#include "universe/ui/systemwindowbase.h"

namespace Ui {
class frmSystem1024;
}

namespace vt::ui {

class frmSystem1024 : public SystemWindowBase {
    Q_OBJECT
public:
    explicit frmSystem1024(const OpenArgs& args = {}, QWidget* parent = nullptr);
    ~frmSystem1024() override;

    // Survey planning is under way while End Plan shows.
    bool planning() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void greyUnbuilt() override;
    void populationSaved() override;
    void afterMove(SystemId systemID) override;
    void afterReveal() override;
    void generationEnded() override;
    void generationStarted() override;
    void selectPlanetRow(QTableView* grid, int row) override;
    void displayGenerated(const SystemShown& sh) override;

    void display(const SystemShown& s) override;
    void hideSystemDisplay() override;
    void planetChosen(bool companion, bool force);
    void planetFocus(bool companion);
    void moonChosen(bool force);
    void moonFocus();
    void warpRule();
    void warpFocus();
    void reselectBody(bool companion, long planetLine, std::optional<long> moonLine) override;
    void showIncomes();

    void onNotes();
    void onNotesLeft();
    void onOtherNames();
    void onHideWP();
    void onProbe(bool probed);
    void onNotEntered();
    void onPosWP();
    void onLocation();
    void onGalaxy();
    void onPlanSurvey();
    void onEndPlan();
    void onSurveyCode(int code);
    void onRemoveOrder();
    void populateSurveyOrders();
    void setSurveyButtons();
    void drawWPPosition();

    void onDepopulate();
    void onRaceWizard();

    std::unique_ptr<Ui::frmSystem1024> ui_;
    // The lines last taken up in each grid (by id), so that a repeat of the same choice is quiet.
    std::optional<long> nPrimaryRow_, nCompanionRow_, nMoonRow_;
};

}  // namespace vt::ui
