#pragma once
// "Set unit component order": the control-sheet order of one of the race's saved designs.
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/access.h"
#include "designs/catalogue.h"
#include "designs/comporder.h"

class QCloseEvent;

namespace Ui {
class frmSetOrder;
}

namespace vt::ui {

class frmSetOrder : public QWidget {
    Q_OBJECT
public:
    // Lists the race's designs and takes up `designID` when it is one of them. It stores with
    // `access` and closes when that ends.
    frmSetOrder(RaceId raceID, ShipDesignId designID, RaceAccess access = currentAccess(), QWidget* parent = nullptr);
    ~frmSetOrder() override;

    ShipDesignId designID() const { return designID_; }
    const ComponentOrder& order() const { return *order_; }
    // Help, shown or hidden, on a screen whose free room is `available` (Help shows it on its own).
    void showHelp(bool show, const QRect& available);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void loadChosenDesign();
    // A design picked in the list is shown in the design window too, which opens for it.
    void showInDesignWindow();
    void refresh();
    void act(const char* procedure, const std::function<void()>& change);
    void save();
    void showNotices();
    bool ownKeys(int& keyCode, int& shiftState);

    std::unique_ptr<Ui::frmSetOrder> ui_;
    TechCatalogue cat_;
    std::unique_ptr<ComponentOrder> order_;
    WorkingDesign design_;
    ShipDesignId designID_;
    RaceId raceID_;
    RaceAccess access_;
    bool refreshing_ = false;
    int widthBeforeHelp_ = 0;  // the window's width before the help was shown
};

}  // namespace vt::ui
