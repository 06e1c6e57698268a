#pragma once
// The "Planet Population Details" panel of the system window: the chosen planet's or moon's name
// and its two population slots, the machine-race growth switches and Save Planet. A window
// embeds it, hands it the body chosen in its grids and redraws the body's row on saved().
#include <QWidget>
#include <cstdint>
#include <memory>

#include "universe/systemedit.h"

class QComboBox;

namespace Ui {
class PopulationPanel;
}

namespace vt::ui {

class PopulationPanel : public QWidget {
    Q_OBJECT
public:
    explicit PopulationPanel(QWidget* parent = nullptr);
    ~PopulationPanel() override;

    // Shows a planet of the primary (or, with `companion`, the companion) star, or a moon, as
    // the default race knows it. Reads only.
    void showPlanet(int32_t planetID, bool companion = false);
    void showMoon(int32_t moonID);
    // No body: empty boxes, no races, growth switches hidden.
    void clear();
    // Refills the race lists with the races of the current game (also done when built).
    void reloadRaces();

    int32_t bodyID() const { return bodyID_; }
    int bodyType() const { return bodyType_; }
    // True while the races and the first population are those shown for the body.
    bool populationUnchanged() const { return populationUnchanged_; }
    // The outcome of the last Save Planet: the grid row's cells among it.
    const PopulationSave& lastSave() const { return lastSave_; }

signals:
    // Save Planet stored the body; lastSave() holds the row's new cells.
    void saved();

private:
    void save();
    void raceChosen(int slot);
    void growthClicked(int slot, bool on);
    void showBody(bool moon, int32_t id, int type);
    static int32_t raceOf(const QComboBox* list);

    std::unique_ptr<Ui::PopulationPanel> ui_;
    int32_t bodyID_ = 0;
    int bodyType_ = kPrimaryPlanet;
    bool populationUnchanged_ = true;
    PopulationSave lastSave_;
};

}  // namespace vt::ui
