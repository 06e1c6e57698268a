#pragma once
// The relations window: one race's relationships towards every race of the game in a grid, the
// selected race's picture and theme tune, trade and supply permission for the pair, and in the
// Space Master view the hand settings of the pair's states and modifiers.
#include <QDialog>
#include <memory>
#include <set>
#include <string>

#include "core/ui/tablemodel.h"
#include "races/relations.h"
#include "races/relationsgrid.h"
#include "core/access.h"

namespace Ui {
class frmRelations;
}

namespace vt::ui {

class frmRelations : public QDialog {
    Q_OBJECT
public:
    explicit frmRelations(QWidget* parent = nullptr);
    ~frmRelations() override;

    // Race one (the race whose relations the grid shows; 0 while none is) and race two (the race
    // of the selected line; 0 while none is).
    int32_t raceOne() const { return raceOne_; }
    int32_t raceTwo() const { return selected_; }
    // The action button's caption for the pair: "Communicate" or "Offer".
    const std::string& actionCaption() const { return actionCaption_; }
    TableModel<relations::RelationLine>* model() const { return model_; }

    // Race one chosen in the Race box (also the refresh after an action).
    void cboRace_Click();
    // Refills the grid's figures for race one, keeping the selected line.
    void PopulateGrid();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void PopulateRaceList();
    // The Race box again after races changed elsewhere, keeping its choice.
    void refillRaceBox();
    void PopulateComms();
    void PopulateOffers();
    void fixView();
    void selectionChanged();
    void showSelection(int32_t raceTwo);
    void setActionCaption(const std::string& caption);
    QColor lineColour(const relations::RelationLine& l, bool raceColumn) const;
    void repaintLine(RaceId raceID);
    // A pair is chosen: race one and the race of a selected line.
    bool chosen() const { return raceOne_ != 0 && selected_ != 0; }

    void chkColour_Click();
    void chkSupply_Click();
    void cmdSetComm_Click();
    void cmdState_Click();
    void setRC(bool temporary);
    void cmdTempRC_Click();
    void cmdPermRC_Click();
    void cmdTrade_Click();
    void cmdComm_Click();
    void enableCommButton();

    std::unique_ptr<Ui::frmRelations> ui_;
    TableModel<relations::RelationLine>* model_ = nullptr;
    // The title of the race chosen in the grid; empty with none.
    QString raceTwoTitle() const;
    int32_t raceOne_ = 0;
    RaceAccess access_;  // what race one was shown with
    int32_t selected_ = 0;        // the line shown as selected (red); 0 for none
    std::set<int32_t> left_;      // lines selected before and left since (black)
    std::string actionCaption_ = relations::kCaptionCommunicate;
    bool gridBusy_ = false;
    bool supplyReady_ = false;
};

}  // namespace vt::ui
