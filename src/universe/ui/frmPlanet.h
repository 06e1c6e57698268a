#pragma once
// "Modify Planet Information": a planet's type, mineral content, habitability index, distance
// and radian; a type change can make it an asteroid belt or a planet again. A view over
// universe/systemedit.h; the right to open it is checked by the opener.
#include <QDialog>
#include <cstdint>
#include <memory>

namespace Ui {
class frmPlanet;
}

namespace vt::ui {

class frmPlanet : public QDialog {
    Q_OBJECT
public:
    explicit frmPlanet(int32_t planetID, QWidget* parent = nullptr);
    ~frmPlanet() override;

    // Whether a button of the dialog changed the database.
    bool changed() const { return changed_; }

private:
    void populateDropdowns();
    void applyTypeRules();
    void focusOn(int field);

    std::unique_ptr<Ui::frmPlanet> ui_;
    int32_t planetID_ = 0;
    double loadedHabIndex_ = 0;
    bool changed_ = false;
};

}  // namespace vt::ui
