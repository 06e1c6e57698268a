#pragma once
// "Add or Edit Technology": the Space Master's editor of the tech system catalogue, one system at
// a time.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/ui/refereecontrols.h"

#include "research/techcatalogue.h"

namespace Ui {
class frmNewEditTech;
}
class QLineEdit;

namespace vt::ui {

class frmNewEditTech : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmNewEditTech(QWidget* parent = nullptr);
    ~frmNewEditTech() override;
    int32_t shownTechSystem() const { return nTechSystemID_; }

private:
    void PopulateTechSystems();
    void PopulateExpendTypes();
    void PopulateSpecials();
    void DisplayTechSystem();
    void addNew();
    void save();
    void remove();
    research::TechForm form() const;
    QLineEdit* box(research::TechBox b) const;

    std::unique_ptr<Ui::frmNewEditTech> ui_;
    std::unique_ptr<RefereeControls> referee_;  // the changes are the Space Master's
    int32_t nTechSystemID_ = 0;         // the system shown; Save and Delete act on it
    int32_t nPendingTechSystemID_ = 0;  // the system to choose when the lists are next filled
    bool busy_ = false;
};

}  // namespace vt::ui
