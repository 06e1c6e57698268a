#pragma once
// "Assign Systems to Sectors": a race's sectors, their colour and isolated flag, and the
// systems in each sector and in none.
#include <memory>

#include "core/access.h"
#include "core/ui/registeredwindow.h"

class QLineEdit;

namespace Ui {
class frmSector;
}

namespace vt::ui {

class RaceChooser;

class frmSector : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmSector(QWidget* parent = nullptr);
    ~frmSector() override;

private:
    void raceChosen(RaceId race);
    void refused();
    const RaceAccess& access() const;
    void PopulateSectors();
    void sectorChosen();
    void PopulateSectorSystems();
    void PopulateUnassigned();
    void colourEdited(QLineEdit* box);
    void paintPreview();
    void refill();

    std::unique_ptr<Ui::frmSector> ui_;
    int32_t race_ = 0;  // the race granted (0: none)
    RaceChooser* chooser_ = nullptr;
    bool showing_ = false;
};

}  // namespace vt::ui
