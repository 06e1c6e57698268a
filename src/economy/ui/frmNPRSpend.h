#pragma once
// "Suggested spending amounts": how a non-player race should divide its money under each
// diplomatic situation. A companion of the economics window, which hands it the race and the
// budget (windowValues().nEconomicsRaceID, nNPRSpendFunds) and tells it when either changes
// (services().refreshNPRSpend).
#include "core/ui/registeredwindow.h"
#include <cstdint>
#include <memory>
#include <optional>

#include "economy/raceeconomies.h"

namespace Ui {
class frmNPRSpend;
}

namespace vt::ui {

class frmNPRSpend : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmNPRSpend(RaceId raceID, double budget, QWidget* parent = nullptr);
    ~frmNPRSpend() override;
    // Loads the race and its government type, then shows the amounts; a race that cannot be
    // loaded leaves what the window showed.
    void ChangeRace(RaceId raceID);
    // Shows every percentage and amount for the budget.
    void DisplayAmounts(double budget);
    RaceId raceID() const { return RaceId(raceID_); }

private:
    std::unique_ptr<Ui::frmNPRSpend> ui_;
    std::optional<economy::SpendingRace> race_;
    int32_t raceID_ = 0;
    double budget_ = 0;
};

// While the window is open: shows the race (loading it when it changed) and the budget.
void followNPRSpend(RaceId raceID, double budget);

}  // namespace vt::ui
