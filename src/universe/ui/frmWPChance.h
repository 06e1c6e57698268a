#pragma once
// "Modify WP Chance": the warp point chance modifiers of the star and system types, shown,
// reset to their defaults and saved.
#include <QDialog>
#include <QLineEdit>
#include <map>
#include <memory>

#include "core/ui/refereecontrols.h"
#include "row/ids.h"
#include "universe/wpchance.h"

namespace Ui {
class frmWPChance;
}

namespace vt::ui {

class frmWPChance : public QDialog {
    Q_OBJECT
public:
    explicit frmWPChance(QWidget* parent = nullptr);
    ~frmWPChance() override;

    // The boxes by row identifier (txtST(id - 1), txtSys(id)).
    QLineEdit* starBox(StarTypeId starTypeID) const;
    QLineEdit* systemBox(SystemTypeId systemTypeID) const;

private:
    void showBoxes(const WPChanceBoxes& boxes);
    void fill(bool defaults);
    void save();

    std::unique_ptr<Ui::frmWPChance> ui_;
    std::unique_ptr<RefereeControls> referee_;  // the changes are the Space Master's
    std::map<int32_t, QLineEdit*> star_, system_;
};

}  // namespace vt::ui
