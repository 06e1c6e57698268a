#pragma once
// The in-system hex map: one star system on a grid of hexes, with its stars, bodies and belts at
// their distances and clock positions, the warp points the default race has charted and its
// sensor buoy markers. Arrow keys scroll, keypad + and - zoom; the picture is laid out again
// from the window's state at every redraw.
#include <QMainWindow>
#include <memory>
#include <vector>

#include "core/services.h"
#include "maps/hexmap.h"

class QGraphicsScene;
class QGraphicsItem;
class QKeyEvent;

namespace Ui {
class frmSystemMap;
}

namespace vt::ui {

class HexIconItem;

class frmSystemMap : public QMainWindow {
    Q_OBJECT
public:
    explicit frmSystemMap(const OpenArgs& args, QWidget* parent = nullptr);
    ~frmSystemMap() override;
    static QWidget* make(const OpenArgs& args);
    static frmSystemMap* loaded();

    // Redraws the whole picture: the surface cleared, the grid, the system laid out, and the
    // grid again over the detection circles when they show.
    void UpdateMap();
    void HexMap();
    void DrawSystem();

    // What the window shows, for its callers and tests (twips of the drawing surface).
    SystemId systemID() const { return nHexSystemID_; }
    const hexmap::Hex& hex() const { return hex_; }
    hexmap::Origin origin() const { return origin_; }
    int scrollColumns() const { return nScrollColumns_; }
    int scrollRows() const { return nScrollRows_; }
    bool showHexGrid() const { return bShowHexGrid_; }
    bool showDetection() const { return bShowDetection_; }
    bool placingBuoy() const;
    enum class IconKind { Primary, Companion, Warp, Buoy };
    // Index 0 of Primary and Companion is the star; 1 up its bodies in load order.
    QRectF iconRect(IconKind kind, std::size_t index) const;
    QString iconTip(IconKind kind, std::size_t index) const;
    std::size_t iconCount(IconKind kind) const;
    // Surface drawing of the last redraw: grid passes, detection circles, belt pictures.
    int gridPasses() const { return gridPasses_; }
    int circles() const { return circles_; }
    int beltPictures() const { return beltPictures_; }
    // A left click at a point of the drawing surface (twips), as the mouse gives it.
    void clickAt(double x, double y);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateSystemIcons();
    void DrawAsteroids(std::vector<HexIconItem*>& icons, std::size_t n, const hexmap::Body& body, double left, double top);
    void clearIcons();
    void clearSurface();
    void addSurface(QGraphicsItem* item);
    void circle(const HexIconItem* icon, double radius);
    bool key(QKeyEvent* e);
    void zoom(bool in);
    void scrollBy(int columns, int rows);
    void startPlacing();
    void endPlacing();
    void placeBuoy();
    void removeBuoy(std::size_t index);
    void reload();
    void userRedraw();
    double outerWidth() const;
    double outerHeight() const;
    std::vector<HexIconItem*>& icons(IconKind kind);
    const std::vector<HexIconItem*>& icons(IconKind kind) const;

    std::unique_ptr<Ui::frmSystemMap> ui_;
    QGraphicsScene* scene_ = nullptr;
    std::vector<QGraphicsItem*> surface_;
    double surfaceZ_ = 0;
    std::vector<HexIconItem*> primary_, companion_, warp_, buoys_;
    double iconZ_ = 0;
    hexmap::HexSystem sys_;
    hexmap::Hex hex_;
    hexmap::Origin origin_;
    double nMouseX_ = 0, nMouseY_ = 0;
    double nCompanionLeft_ = 0, nCompanionTop_ = 0;
    SystemId nHexSystemID_;
    int nScrollColumns_ = 0, nScrollRows_ = 0;
    bool bShowDetection_ = false, bShowHexGrid_ = true;
    RaceAccess access_;  // what the map was opened with; it closes when that ends
    RaceId shownRace_;   // the race whose map it shows: the logged-on race when it opened
    int gridPasses_ = 0, circles_ = 0, beltPictures_ = 0;
    QSize drawnFor_;            // the outer size of the last layout
    bool userRedrawn_ = false;  // a key or menu has redrawn since the opening
};

}  // namespace vt::ui
