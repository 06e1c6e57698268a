#pragma once
// The "Planet Population Details" controls of a system window, bound to the editing rules: the
// chosen planet's or moon's name and its two population slots, the machine-race growth switches
// and Save Planet. Both layouts hand their own controls over; the small layout has no IU boxes
// and no growth switches, and a save from it keeps the stored IU.
#include <QObject>
#include <QStringList>
#include <string>
#include <vector>

#include "universe/systemedit.h"
#include "universe/systemwindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vt::ui {

struct PopulationControls {
    QLineEdit* txtName = nullptr;
    QComboBox* cboRace = nullptr;
    QComboBox* cboRace2 = nullptr;
    QLineEdit* txtPop = nullptr;
    QLineEdit* txtPop2 = nullptr;
    QLineEdit* txtIU = nullptr;  // optional
    QLineEdit* txtIU2 = nullptr;
    QCheckBox* chkPop1Growth = nullptr;  // optional
    QCheckBox* chkPop2Growth = nullptr;
    QPushButton* cmdUpdate = nullptr;
};

class PopulationEditor : public QObject {
    Q_OBJECT
public:
    // `unchanged` is the window's bPopulationUnchanged; `viewer` the race the window shows.
    PopulationEditor(const PopulationControls& c, bool& unchanged, RaceId viewer, QObject* parent = nullptr);

    // Both race lists: an empty slot first, then the races.
    void setRaces(const std::vector<ListEntry>& races);
    // Shows a planet of the primary (or, with `companion`, the companion) star, or a moon, as
    // the default race knows it. Reads only. False when the body has no row (the controls are
    // cleared).
    bool showPlanet(PlanetId planetID, bool companion = false);
    bool showMoon(MoonId moonID);
    // No body: empty boxes, no races, growth switches hidden.
    void clear();

    BodyKey body() const { return body_; }
    int bodyType() const { return bodyType_; }
    std::string name() const;
    bool populationUnchanged() const { return unchanged_; }
    // Whether any box or race list differs from what the body showed (typed and not saved).
    bool edited() const;
    // The outcome of the last Save Planet: the grid row's cells among it.
    const PopulationSave& lastSave() const { return lastSave_; }

signals:
    // Save Planet stored the body; lastSave() holds the row's new cells.
    void saved();
    // Another body (or none) is shown: nothing typed is held any more.
    void bodyShown();

private:
    void save();
    void raceChosen(int slot);
    void growthClicked(int slot, bool on);
    bool showBody(BodyKey key, int type);
    static RaceId raceOf(const QComboBox* list);
    QStringList boxTexts() const;

    PopulationControls c_;
    bool& unchanged_;
    RaceId viewer_;
    BodyKey body_;
    int bodyType_ = kPrimaryPlanet;
    double storedIU_[2] = {0, 0};
    PopulationSave lastSave_;
    std::optional<BodyRecord> shown_;  // the body as shown, when its populations are known
    QStringList shownTexts_;           // the boxes and lists as the body filled them
};

}  // namespace vt::ui
