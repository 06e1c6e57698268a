#pragma once
// "Modify Chance of Planetary Populations": the roll ranges of native population levels that
// planet and moon generation uses.
#include <QWidget>
#include <array>
#include <memory>

#include "core/ui/refereecontrols.h"
#include "economy/colonisation.h"

namespace Ui {
class frmPopChance;
}
class QLineEdit;

namespace vt::ui {

class frmPopChance : public QWidget {
    Q_OBJECT
public:
    explicit frmPopChance(QWidget* parent = nullptr);
    ~frmPopChance() override;
    void PopulatePopChances();
    // True when stored.
    bool SavePopChances();
    void ShowDefaults();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void showMaxima(const std::array<int32_t, 4>& maxima);

    std::unique_ptr<Ui::frmPopChance> ui_;
    std::unique_ptr<RefereeControls> referee_;  // the changes are the Space Master's
    std::array<QLineEdit*, 4> maxBoxes_{}, minBoxes_{};  // minBoxes_[i] follows maxBoxes_[i]
    std::optional<economy::PopChances> chances_;
    bool dirty_ = false;
};

}  // namespace vt::ui
