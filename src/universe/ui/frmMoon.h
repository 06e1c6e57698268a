#pragma once
// "Modify Moon": adds a moon to a planet, or changes or deletes one moon. The dialog knows which
// of the two it was opened for, and only the buttons of that purpose are enabled. A view over
// universe/systemedit.h; the right to open it is checked by the opener.
#include <QDialog>
#include <cstdint>
#include <memory>

namespace Ui {
class frmMoon;
}

namespace vt::ui {

class frmMoon : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { Add, Edit };
    // Add: `bodyID` is the planet that gets the moon. Edit: it is the moon.
    frmMoon(Purpose purpose, int32_t bodyID, QWidget* parent = nullptr);
    ~frmMoon() override;

    bool changed() const { return changed_; }

private:
    void populateDropdowns();
    void finish(int result, bool close, int field);

    std::unique_ptr<Ui::frmMoon> ui_;
    Purpose purpose_;
    int32_t bodyID_ = 0;
    bool changed_ = false;
};

}  // namespace vt::ui
