#pragma once
// "Economics - Turn Based": one race's ledger of the month, with the breakdown behind its lines,
// the two typed lines, the print-out and the commands of its button bar.
#include <QWidget>
#include <memory>

#include "economy/ledger.h"
#include "core/access.h"

namespace Ui {
class frmEconomics;
}
class QLineEdit;

namespace vt::ui {

class RaceChooser;

class frmEconomics : public QWidget {
    Q_OBJECT
public:
    explicit frmEconomics(QWidget* parent = nullptr);
    ~frmEconomics() override;
    // Shows the window's own race again from the database, whichever race the caller changed.
    void DisplayRaceEconomics();
    int32_t raceShown() const { return nRaceID_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    RaceAccess access_;  // what the race's choice was granted with
    void raceChosen(RaceId race);
    RaceChooser* chooser_ = nullptr;
    void CalculateBalance();
    void showBreakdown(int index);
    void clearBreakdown();
    void setWide(bool wide);
    void save();
    void makeDefault();
    void historyNotes();
    void nprSpend();
    void print();
    economy::Ledger typedLedger() const;
    QLineEdit* boxNamed(const std::string& name) const;

    std::unique_ptr<Ui::frmEconomics> ui_;
    int32_t nRaceID_ = 0;
    economy::Ledger ledger_;
    bool filling_ = false;
    int breakdownShown_ = -1;  // the line whose breakdown the grid shows; -1 none
};

}  // namespace vt::ui
