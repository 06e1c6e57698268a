#pragma once
// "System Summary": every system of the game beside what each chosen race knows of it.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/ui/tablemodel.h"
#include "messages/summary.h"

namespace Ui {
class frmSummary;
}

namespace vt::ui {

class frmSummary : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmSummary(QWidget* parent = nullptr);
    ~frmSummary() override;
    void PopulateRaceList();
    // `tell`: show the refusal when there is nothing to list (a refresh after a change elsewhere
    // refills silently).
    void SetupSystemGrid(bool tell = true);
    // Whether the Matches filter is on (the button reads "&All Sys").
    bool filtered() const;

private:
    void applyFilter();
    void toggleMatches();
    void surveySwitched();
    void refresh();

    std::unique_ptr<Ui::frmSummary> ui_;
    RaceAccess access_;
    TableModelBase* races_ = nullptr;
    TableModel<summary::SummaryRow>* grid_ = nullptr;
};

}  // namespace vt::ui
