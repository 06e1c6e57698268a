#pragma once
// "Racial Design Philosophy": one race's philosophy text, read (with the race's password where
// needed), rewritten, saved and printed.
#include <QWidget>
#include <memory>

#include "core/access.h"

namespace Ui {
class frmDesignPhil;
}

namespace vt::ui {

class RaceChooser;

class frmDesignPhil : public QWidget {
    Q_OBJECT
public:
    explicit frmDesignPhil(QWidget* parent = nullptr);
    ~frmDesignPhil() override;
    void PopulateRaceList();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void showRace(RaceId raceID);
    void refillRaces();
    // The shown race's philosophy as stored now, unless the box holds unsaved changes.
    void followText();
    void save();
    bool storeShown();
    void print();
    std::unique_ptr<Ui::frmDesignPhil> ui_;
    RaceId raceID_;   // the race shown; Save writes to it alone
    bool granted_ = false;
    RaceChooser* chooser_ = nullptr;  // the race's choice and the access it was granted with
    // Only a race shown may be saved to.
    RaceAccess shownWith() const;
    bool closing_ = false;
};

}  // namespace vt::ui
