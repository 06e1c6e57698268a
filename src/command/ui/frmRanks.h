#pragma once
// "Edit Rank Structure": the simpler editor of one race's rank ladder, numbering ranks as typed.
#include <memory>

#include "core/access.h"
#include "core/ui/registeredwindow.h"

namespace Ui {
class frmRanks;
}

namespace vt::ui {

class RaceChooser;

class frmRanks : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmRanks(QWidget* parent = nullptr);
    ~frmRanks() override;

private:
    void raceChosen(RaceId race);
    void refused();
    const RaceAccess& access() const;
    void PopulateRankList();
    void rankChosen();
    void pickFirst();

    std::unique_ptr<Ui::frmRanks> ui_;
    int32_t race_ = 0, rank_ = 0;
    RaceChooser* chooser_ = nullptr;
};

}  // namespace vt::ui
