#pragma once
// "Modify Moon": adds a moon to a planet, or changes or deletes one moon. The dialog knows which
// of the two it was opened for, and only the buttons of that purpose are enabled. A view over
// universe/systemedit.h; the right to open it is checked by the opener.
#include <QDialog>
#include <memory>

#include "core/access.h"
#include "row/ids.h"

namespace Ui {
class frmMoon;
}

namespace vt::ui {

class frmMoon : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { Add, Edit };
    // Edit the moon, or add a moon to the planet; `referee` is the right it was opened with.
    frmMoon(const RaceAccess& referee, MoonId moonID, QWidget* parent = nullptr);
    frmMoon(const RaceAccess& referee, PlanetId planetID, QWidget* parent = nullptr);
    ~frmMoon() override;

    bool changed() const { return changed_; }

private:
    void populateDropdowns();
    void finish(int result, bool close, int field);

    frmMoon(const RaceAccess& referee, Purpose purpose, PlanetId planetID, MoonId moonID, QWidget* parent);

    std::unique_ptr<Ui::frmMoon> ui_;
    RaceAccess referee_;
    Purpose purpose_;
    PlanetId planetID_;
    MoonId moonID_;
    bool changed_ = false;
};

}  // namespace vt::ui
