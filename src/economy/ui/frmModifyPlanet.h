#pragma once
// "Modify <body>": the population, IU, growth and bonus PTU of one population slot, set by hand.
#include <QDialog>
#include <memory>
#include <string>

#include "core/access.h"

namespace Ui {
class frmModifyPlanet;
}

namespace vt::ui {

struct ModifiedSlot {
    std::string bodyType;  // "P", "P2", "M", "M2"
    int32_t bodyID = 0;
    std::string bodyName;
    RaceId raceID;  // the population's own race
    RaceAccess access;   // what the population window was granted with
};

class frmModifyPlanet : public QDialog {
    Q_OBJECT
public:
    explicit frmModifyPlanet(ModifiedSlot slot, QWidget* parent = nullptr);
    ~frmModifyPlanet() override;

private:
    void save();
    void maxIU();
    void done(int r) override;
    std::unique_ptr<Ui::frmModifyPlanet> ui_;
    ModifiedSlot slot_;
};

}  // namespace vt::ui
