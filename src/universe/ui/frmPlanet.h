#pragma once
// "Modify Planet Information": a planet's type, mineral content, habitability index, distance
// and radian; a type change can make it an asteroid belt or a planet again. A view over
// universe/systemedit.h; the right to open it is checked by the opener.
#include <QDialog>
#include <memory>

#include "core/access.h"
#include "row/ids.h"

namespace Ui {
class frmPlanet;
}

namespace vt::ui {

class frmPlanet : public QDialog {
    Q_OBJECT
public:
    // `referee` is the right it was opened with.
    frmPlanet(const RaceAccess& referee, PlanetId planetID, QWidget* parent = nullptr);
    ~frmPlanet() override;

    // Whether a button of the dialog changed the database.
    bool changed() const { return changed_; }

private:
    void populateDropdowns();
    void applyTypeRules();
    void focusOn(int field);

    std::unique_ptr<Ui::frmPlanet> ui_;
    RaceAccess referee_;
    PlanetId planetID_;
    double loadedHabIndex_ = 0;
    bool changed_ = false;
};

}  // namespace vt::ui
