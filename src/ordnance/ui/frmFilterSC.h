#pragma once
// "Enable / Disable Cargo and SC": a race's small craft and cargo types withheld from, or offered
// in, the small craft window's lists of new items.
#include "core/ui/registeredwindow.h"
#include <functional>
#include <memory>

#include "core/services.h"

namespace Ui {
class frmFilterSC;
}

namespace vt::ui {

class ItemList;

class frmFilterSC : public RegisteredWindow {
    Q_OBJECT
public:
    frmFilterSC(const RaceAccess& access, long raceID, int techLevel, QWidget* parent = nullptr);
    ~frmFilterSC() override;

    void PopulateSC();
    void PopulateExpendables();
    void toggle(int list);

private:
    std::unique_ptr<Ui::frmFilterSC> ui_;
    std::unique_ptr<ItemList> lists_[2];
    RaceAccess access_;
    long raceID_ = 0;
    int techLevel_ = 0;
};

}  // namespace vt::ui
