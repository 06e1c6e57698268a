#pragma once
// "Unit Design": composing the default race's designs from the tech systems it knows, with
// the statistics after every change, saving, classes, copies and deletion. A thin view over
// DesignSession; the design in progress lives in the window, not in the database.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/access.h"
#include "core/ui/tablemodel.h"
#include "designs/session.h"

class QCloseEvent;

namespace Ui {
class frmDesign;
}

namespace vt::ui {

class frmDesign : public QWidget {
    Q_OBJECT
public:
    // `openDesignID`: -1 a new design, 0 the race's first design, else that design.
    frmDesign(RaceId raceID, long openDesignID, QWidget* parent = nullptr);
    ~frmDesign() override;

    const DesignSession& session() const { return *session_; }
    // Shows a design of the race chosen in another window, as if chosen in the design list;
    // false (nothing changed) for another race's design or one the list does not hold.
    bool showDesign(RaceId raceID, ShipDesignId designID);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The set-up, in the order it runs.
    void prepareWindow();
    void prepareTechGrid();
    bool loadSession(RaceId raceID, long openDesignID);
    void connectTechList();
    void connectDesignParts();
    void connectComponents();
    void connectDesignList();
    void connectCommands();
    void act(const char* procedure, const std::function<void()>& change);
    void refresh();
    void selectNamePrompt();
    // The tech list and the modifications the race may fit; `following` a change stored elsewhere,
    // quietly and keeping the tech system chosen.
    void refreshTechList(bool following = false);
    void syncMaxXO();
    int32_t gridTech() const;
    void save();
    void createClass();
    void copy();
    void raceCopy();
    void remove();
    void showOrder();
    void print();

    std::unique_ptr<Ui::frmDesign> ui_;
    std::unique_ptr<DesignSession> session_;
    RaceId raceID_;
    RaceAccess access_;  // as the log-on stood when it opened
    bool updating_ = false;
    bool closing_ = false;
    TableModel<TechListRow>* techModel_ = nullptr;  // the tech list
    QString captionUnsaved_;  // the designed caption with its reminder to save
};

}  // namespace vt::ui
