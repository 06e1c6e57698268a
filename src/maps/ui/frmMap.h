#pragma once
// The system mapping window: one box per system the default race knows at the race's own map
// place, filled by the chosen display type, with the explored warp links drawn between them.
#include <QPointF>
#include <QWidget>
#include <memory>
#include <vector>

#include "core/access.h"
#include "core/services.h"
#include "maps/mapboxes.h"

class QGraphicsScene;
class QGraphicsRectItem;
class QGraphicsItem;

namespace Ui {
class frmMap;
}

namespace vt::ui {

class frmMap : public QWidget {
    Q_OBJECT
public:
    explicit frmMap(const OpenArgs& args, QWidget* parent = nullptr);
    ~frmMap() override;
    static QWidget* make(const OpenArgs& args);
    static frmMap* loaded();

    void DisplaySystems();
    void ReDisplaySystems();
    void DisplayWarpLines();
    // False when the race does not know the system (after the message) or knows no system.
    bool CentreOnSystemID(SystemId systemID);
    bool CentreOnSystem(const std::string& text);
    // The print-out into a PDF file; false when nothing was printed.
    bool PrintMap(const QString& pdfFile);

    const systemmap::Boxes& boxes() const { return boxes_; }
    int displayType() const;
    void setDisplayType(int type);
    systemmap::Scroll scroll() const;
    // Window position of a box's top-left corner (pixels of the map view).
    QPoint boxPoint(SystemId systemID) const;
    const systemmap::WarpDrawing& warpDrawing() const { return warp_; }
    bool highlightShown() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void displayTypeChosen();
    void scrolled();
    int boxAt(const QPoint& viewPoint) const;
    void boxPressed(int index, Qt::MouseButton button, const QPoint& viewPoint);
    void boxDoubleClicked(int index);
    void dropped(const QPoint& viewPoint);
    void CloseRCBox();
    void openFleet(bool fromEnter);
    void findSystem();
    void findFleet();
    void lineUp();
    void shiftAll(int digit);
    void highlightClicked();
    void placeItems();
    void paintBackground();

    std::unique_ptr<Ui::frmMap> ui_;
    QGraphicsScene* scene_ = nullptr;
    std::vector<QGraphicsItem*> items_;
    std::vector<QGraphicsItem*> warpItems_;
    QGraphicsRectItem* highlight_ = nullptr;
    systemmap::Boxes boxes_;
    systemmap::WarpDrawing warp_;
    int mapScale_ = 1;
    RaceAccess access_;  // what the map was opened with; it closes when that ends
    RaceId shownRace_;   // the race whose map it shows: the logged-on race when it opened
    bool bOverview_ = false, bWasOverview_ = false, bShiftDown_ = false, bCentring_ = false, bColourMap_ = false;
    SystemId nCentredSystemID_, nRCSystemID_;
    int nRCBoxIndex_ = -1, nSelectedBox_ = -1;
    QPointF dragOffset_;  // twips inside the pressed box
    bool dragging_ = false;
    bool shown_ = false;
    // The announcements already read by the last full display and the last warp lines.
    uint64_t boxesRead_ = 0, linesRead_ = 0;
};

}  // namespace vt::ui
