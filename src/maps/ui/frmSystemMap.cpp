#include "maps/ui/frmSystemMap.h"

#include <QCloseEvent>
#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "core/action.h"
#include "core/dice.h"
#include "core/loggedon.h"
#include "core/ui/accesswatch.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/runcommand.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "maps/hexpictures.h"
#include "ui_frmSystemMap.h"

namespace vt::ui {

namespace {

constexpr const char* kHexCaption = "System Map     Arrow keys to move, keypad + and - to zoom";
constexpr const char* kDrawing = "Drawing Map...";
constexpr double kIconZ = 1e6;
constexpr int kKeypadPlus = 107, kKeypadMinus = 109;

frmSystemMap* hexInstance = nullptr;

// The grid's outlines, drawn one pixel wide whatever the zoom.
class GridItem : public QGraphicsItem {
public:
    GridItem(std::vector<QLineF> lines, QColor colour) : lines_(std::move(lines)), colour_(colour) {
        for (const auto& l : lines_) bounds_ |= QRectF(l.p1(), l.p2()).normalized().adjusted(-1, -1, 1, 1);
    }
    QRectF boundingRect() const override { return bounds_; }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        QPen pen(colour_, 1);
        pen.setCosmetic(true);
        p->setPen(pen);
        p->drawLines(lines_.data(), static_cast<int>(lines_.size()));
    }

private:
    std::vector<QLineF> lines_;
    QColor colour_;
    QRectF bounds_;
};

// The asteroid pictures of one belt's ring, each copied over what lies beneath.
class BeltItem : public QGraphicsItem {
public:
    struct Picture {
        QRectF rect;
        int k = 0;
    };
    explicit BeltItem(std::vector<Picture> pictures) : pictures_(std::move(pictures)) {
        for (const auto& pic : pictures_) bounds_ |= pic.rect;
    }
    QRectF boundingRect() const override { return bounds_; }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        const auto& art = hexmap::asteroidPictures();
        for (const auto& pic : pictures_) p->drawImage(pic.rect, art[static_cast<std::size_t>(pic.k)]);
    }

private:
    std::vector<Picture> pictures_;
    QRectF bounds_;
};

}  // namespace

// One icon over the surface: a picture stretched to a square at its place.
class HexIconItem : public QGraphicsItem {
public:
    explicit HexIconItem(QImage image) : image_(std::move(image)) {}
    QRectF boundingRect() const override { return rect_; }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        p->drawImage(rect_, image_);
    }
    void place(double left, double top) {
        prepareGeometryChange();
        rect_.moveTo(left, top);
    }
    void size(double side) {
        prepareGeometryChange();
        rect_.setSize(QSizeF(side, side));
    }
    QRectF rect() const { return rect_; }
    int32_t tag = 0;  // a buoy marker's DSBPosID

private:
    QImage image_;
    QRectF rect_;
};

frmSystemMap::frmSystemMap(const OpenArgs& args, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::frmSystemMap>()) {
    // The race it shows is fixed when it opens: the logged-on race then.
    shownRace_ = loggedOnRace();
    ui_->setupUi(this);
    setObjectName(win::frmSystemMap);
    setAttribute(Qt::WA_DeleteOnClose);
    hexInstance = this;

    scene_ = new QGraphicsScene(this);
    scene_->setBackgroundBrush(Qt::black);
    scene_->setItemIndexMethod(QGraphicsScene::NoIndex);
    ui_->gvMap->setScene(scene_);
    // The scene is in twips of the drawing surface.
    ui_->gvMap->setTransform(QTransform::fromScale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel));
    ui_->gvMap->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    ui_->gvMap->viewport()->setMouseTracking(true);
    ui_->gvMap->viewport()->installEventFilter(this);
    ui_->gvMap->installEventFilter(this);

    connect(ui_->mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(ui_->mnuHex, &QAction::triggered, this, [this] {
        bShowHexGrid_ = !bShowHexGrid_;
        userRedraw();
    });
    connect(ui_->mnuDetect, &QAction::triggered, this, [this] {
        bShowDetection_ = !bShowDetection_;
        userRedraw();
    });
    connect(ui_->mnuSensor, &QAction::triggered, this, &frmSystemMap::startPlacing);

    HotKeyOptions keys;
    keys.ownKeys = [this](int& code, int&) {
        if (code == kKeypadPlus || code == kKeypadMinus) {
            zoom(code == kKeypadPlus);
            return true;
        }
        // The map passes no key on to the program's hot keys; Escape and the arrows come to it.
        return code != 0;
    };
    installHotKeys(this, keys);
    onRecordsChanged(this, {"Star", "Planet", "Moon", "PlanetName", "WarpPoint", "RaceWPSurvey", "RaceSysSurvey",
                            "DSBPosition"},
                     [this](const Changes&) { reload(); });

    formLoad(this, false);
    access_ = currentAccess();
    closeWhenAccessEnds(this, [this] { return access_; });
    nHexSystemID_ = args.systemID;
    if (!nHexSystemID_) {
        const RaceId race = shownRace_;
        runAction("Form Load", [&] { nHexSystemID_ = hexmap::homeSystem(race); });
    }
    hex_ = hexmap::hexOfWidth(hexmap::kStartHexWidth);
    setWindowState(windowState() | Qt::WindowMaximized);
    CreateSystemIcons();
    UpdateMap();
    ui_->gvMap->setFocus();
}

frmSystemMap::~frmSystemMap() {
    if (hexInstance == this) hexInstance = nullptr;
}

QWidget* frmSystemMap::make(const OpenArgs& args) {
    if (auto* open = loaded()) return open;  // keeps its system, zoom and scroll
    return new frmSystemMap(args);
}

frmSystemMap* frmSystemMap::loaded() { return hexInstance; }

double frmSystemMap::outerWidth() const { return static_cast<double>(frameGeometry().width()) * kTwipsPerPixel; }
double frmSystemMap::outerHeight() const { return static_cast<double>(frameGeometry().height()) * kTwipsPerPixel; }

std::vector<HexIconItem*>& frmSystemMap::icons(IconKind kind) {
    switch (kind) {
        case IconKind::Primary: return primary_;
        case IconKind::Companion: return companion_;
        case IconKind::Warp: return warp_;
        case IconKind::Buoy: break;
    }
    return buoys_;
}
const std::vector<HexIconItem*>& frmSystemMap::icons(IconKind kind) const {
    return const_cast<frmSystemMap*>(this)->icons(kind);
}

std::size_t frmSystemMap::iconCount(IconKind kind) const { return icons(kind).size(); }

QRectF frmSystemMap::iconRect(IconKind kind, std::size_t index) const {
    const auto& v = icons(kind);
    return index < v.size() && v[index]->isVisible() ? v[index]->rect() : QRectF();
}

QString frmSystemMap::iconTip(IconKind kind, std::size_t index) const {
    const auto& v = icons(kind);
    return index < v.size() ? v[index]->toolTip() : QString();
}

bool frmSystemMap::placingBuoy() const { return ui_->gvMap->viewport()->cursor().shape() == Qt::CrossCursor; }

void frmSystemMap::clearIcons() {
    for (auto* v : {&primary_, &companion_, &warp_, &buoys_}) {
        for (HexIconItem* i : *v) delete i;
        v->clear();
    }
    iconZ_ = 0;
}

void frmSystemMap::CreateSystemIcons() {
    hexmap::HexSystem loadedSystem;
    const RaceId race = shownRace_;
    if (!runAction("CreateShipIcons", [&] { loadedSystem = hexmap::loadHexSystem(race, nHexSystemID_); })) endPlacing();
    sys_ = std::move(loadedSystem);
    using hexmap::PictureKind;
    auto icon = [this](QImage image, const std::string& tip) {
        auto* i = new HexIconItem(std::move(image));
        i->setToolTip(QString::fromStdString(tip));
        i->setZValue(kIconZ + iconZ_++);
        i->hide();
        scene_->addItem(i);
        return i;
    };
    auto star = [&](const hexmap::StarIcon& s) {
        return icon(hexmap::hexPicture(PictureKind::Star, s.picture, s.pictureStem), s.tip);
    };
    auto bodies = [&](std::vector<HexIconItem*>& v, const std::vector<hexmap::Body>& list) {
        for (const auto& b : list) v.push_back(icon(hexmap::hexPicture(PictureKind::Body, b.picture, b.Type), b.tip));
    };
    primary_.push_back(star(sys_.primary));
    bodies(primary_, sys_.primaryBodies);
    for (const auto& w : sys_.warpPoints) {
        warp_.push_back(icon(hexmap::hexPicture(PictureKind::WarpPoint, hexmap::kWarpPicture, {}), w.tip));
        warp_.back()->show();
    }
    companion_.push_back(star(sys_.companion));
    bodies(companion_, sys_.companionBodies);
    for (const auto& b : sys_.buoys) {
        buoys_.push_back(icon(hexmap::hexPicture(PictureKind::Buoy, hexmap::kBuoyPicture, {}), {}));
        buoys_.back()->tag = b.DSBPosID.value();
        buoys_.back()->show();
    }
}

void frmSystemMap::reload() {
    clearIcons();
    CreateSystemIcons();
    UpdateMap();
}

void frmSystemMap::userRedraw() {
    userRedrawn_ = true;
    UpdateMap();
}

void frmSystemMap::clearSurface() {
    for (QGraphicsItem* i : surface_) delete i;
    surface_.clear();
    surfaceZ_ = 0;
    gridPasses_ = circles_ = beltPictures_ = 0;
}

void frmSystemMap::addSurface(QGraphicsItem* item) {
    item->setZValue(surfaceZ_++);  // later drawing lies over earlier
    scene_->addItem(item);
    surface_.push_back(item);
}

void frmSystemMap::HexMap() {
    setWindowTitle(kDrawing);
    if (bShowHexGrid_) {
        const auto outlines = hexmap::grid(outerWidth(), outerHeight(), hex_);
        std::vector<QLineF> lines;
        lines.reserve(outlines.size() * 6);
        for (const auto& o : outlines)
            for (int i = 0; i < 6; ++i) {
                const auto& a = o.corners[i];
                const auto& b = o.corners[(i + 1) % 6];
                lines.emplace_back(a.x, a.y, b.x, b.y);
            }
        // The colour of an active title bar's text.
        addSurface(new GridItem(std::move(lines), palette().color(QPalette::Active, QPalette::HighlightedText)));
        ++gridPasses_;
    }
    setWindowTitle(kHexCaption);
}

void frmSystemMap::UpdateMap() {
    const QSize view = ui_->gvMap->viewport()->size();
    scene_->setSceneRect(0, 0, view.width() * double(kTwipsPerPixel), view.height() * double(kTwipsPerPixel));
    clearSurface();
    HexMap();
    DrawSystem();
    if (bShowDetection_) HexMap();  // the grid over the circles
    drawnFor_ = frameGeometry().size();
}

void frmSystemMap::circle(const HexIconItem* icon, double radius) {
    const QPointF c = icon->rect().center();
    const double rx = radius / hexmap::kCircleAspect;
    auto* e = new QGraphicsEllipseItem(c.x() - rx, c.y() - radius, 2 * rx, 2 * radius);
    QPen pen(QColor(255, 0, 0), 1);
    pen.setCosmetic(true);
    e->setPen(pen);
    e->setBrush(QColor(0, 192, 0));
    addSurface(e);
    ++circles_;
}

void frmSystemMap::DrawAsteroids(std::vector<HexIconItem*>& list, std::size_t n, const hexmap::Body& body, double left,
                                 double top) {
    const hexmap::BeltRing ring = hexmap::beltRing(body.HexDistance, left, top, hex_);
    list[n]->place(ring.icon.x, ring.icon.y);
    if (ring.pictures.empty()) return;
    // The primary star's icon gives the size, also for a belt of the companion.
    const double side = std::nearbyint(primary_.front()->rect().width());
    std::vector<BeltItem::Picture> pictures;
    pictures.reserve(ring.pictures.size());
    for (const auto& p : ring.pictures) pictures.push_back({QRectF(p.x, p.y, side, side), RollDice(6) - 1});
    beltPictures_ += static_cast<int>(pictures.size());
    addSurface(new BeltItem(std::move(pictures)));
}

void frmSystemMap::DrawSystem() {
    origin_ = hexmap::mapOrigin(outerWidth(), outerHeight(), hex_, nScrollColumns_, nScrollRows_);
    const double side = hexmap::iconSize(hex_);
    const double left = origin_.left, top = origin_.top;
    auto setUp = [&](HexIconItem* i) { i->size(side); };

    HexIconItem* star = primary_.front();
    setUp(star);
    star->place(left, top);
    star->setVisible(sys_.primary.present);

    for (std::size_t n = 0; n < buoys_.size(); ++n) {
        setUp(buoys_[n]);
        const auto p = hexmap::buoyPlace(sys_.buoys[n].Xcor, sys_.buoys[n].Ycor, left, top, hex_);
        buoys_[n]->place(p.x, p.y);
        if (buoys_[n]->isVisible() && bShowDetection_) circle(buoys_[n], hexmap::kBuoyDetection * hex_.H);
    }

    auto bodies = [&](std::vector<HexIconItem*>& list, const std::vector<hexmap::Body>& records, double l0, double t0) {
        for (std::size_t n = 1; n < list.size(); ++n) {
            const hexmap::Body& b = records[n - 1];
            HexIconItem* i = list[n];
            setUp(i);
            if (b.Type == hexmap::kAsteroidType) {
                DrawAsteroids(list, n, b, l0, t0);  // due north of its star, and never a circle
            } else {
                // A body without a clock position stands on its star.
                const auto p = hexmap::clockPlace(b.Radian, b.HexDistance, l0, t0, hex_);
                i->place(p ? p->x : l0, p ? p->y : t0);
                if (bShowDetection_ && b.Populated) circle(i, hexmap::kPlanetDetection * hex_.H);
            }
            i->show();
        }
    };
    if (sys_.primary.present) bodies(primary_, sys_.primaryBodies, left, top);

    for (std::size_t n = 0; n < warp_.size(); ++n) {
        setUp(warp_[n]);
        const auto p = hexmap::clockPlace(sys_.warpPoints[n].Radian, sys_.warpPoints[n].Distance, left, top, hex_);
        warp_[n]->place(p ? p->x : left, p ? p->y : top);
    }

    if (sys_.companionDistance <= 0) return;
    if (const auto p = hexmap::clockPlace(sys_.companionRadian, sys_.companionDistance, left, top, hex_)) {
        nCompanionLeft_ = std::nearbyint(p->x);
        nCompanionTop_ = std::nearbyint(p->y);
    } else {
        nCompanionLeft_ = left;
        nCompanionTop_ = top;
    }
    HexIconItem* comp = companion_.front();
    setUp(comp);
    comp->place(nCompanionLeft_, nCompanionTop_);
    comp->show();
    bodies(companion_, sys_.companionBodies, nCompanionLeft_, nCompanionTop_);
}

bool frmSystemMap::key(QKeyEvent* e) {
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    switch (e->key()) {
        case Qt::Key_Left: scrollBy(2, 0); return true;
        case Qt::Key_Right: scrollBy(-2, 0); return true;
        case Qt::Key_Up: scrollBy(0, 2); return true;
        case Qt::Key_Down: scrollBy(0, -2); return true;
        case Qt::Key_Escape: close(); return true;
        case Qt::Key_Plus:
            if (keypad) zoom(true);
            return true;
        case Qt::Key_Minus:
            if (keypad) zoom(false);
            return true;
        default: return false;
    }
}

void frmSystemMap::zoom(bool in) {
    const auto z = hexmap::zoomed(hex_, in);
    if (!z) return;  // at the limit the key does nothing
    hex_ = *z;
    userRedraw();
}

void frmSystemMap::scrollBy(int columns, int rows) {
    const int c = nScrollColumns_ + columns, r = nScrollRows_ + rows;
    if (std::abs(c) > hexmap::kMaxScroll || std::abs(r) > hexmap::kMaxScroll) return;
    nScrollColumns_ = c;
    nScrollRows_ = r;
    userRedraw();
}

void frmSystemMap::keyPressEvent(QKeyEvent* e) {
    if (!key(e)) QMainWindow::keyPressEvent(e);
}

void frmSystemMap::startPlacing() { ui_->gvMap->viewport()->setCursor(Qt::CrossCursor); }
void frmSystemMap::endPlacing() { ui_->gvMap->viewport()->setCursor(Qt::ArrowCursor); }

void frmSystemMap::clickAt(double x, double y) {
    nMouseX_ = x;
    nMouseY_ = y;
    if (!placingBuoy()) return;
    // The front-most icon under the pointer takes the click; only a marker does anything with it.
    for (QGraphicsItem* item : scene_->items(QPointF(x, y), Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        if (item->zValue() < kIconZ || !item->isVisible()) continue;
        for (std::size_t n = 0; n < buoys_.size(); ++n)
            if (buoys_[n] == item) {
                removeBuoy(n);
                return;
            }
        return;
    }
    placeBuoy();
}

void frmSystemMap::placeBuoy() {
    const hexmap::HexPos at = hexmap::buoyHex(nMouseX_, nMouseY_, origin_.left, origin_.top, hex_);
    std::optional<hexmap::Buoy> placed;
    const RaceId race = shownRace_;
    const SystemId system = nHexSystemID_;
    std::optional<std::string> question;
    if (!runAction("Form Click", [&] { question = hexmap::placeBuoyQuestion(race, system); })) {
        endPlacing();
        return;
    }
    if (question && !dialogs().yesNo(*question)) return;  // answered No: the mode goes on
    hexmap::PlaceBuoy place{access_, race, system, at, {}};
    if (!runShown(place)) {
        endPlacing();
        return;
    }
    placed = place.placed;
    auto* i = new HexIconItem(hexmap::hexPicture(hexmap::PictureKind::Buoy, hexmap::kBuoyPicture, {}));
    i->tag = placed->DSBPosID.value();
    i->setZValue(kIconZ + iconZ_++);
    scene_->addItem(i);
    buoys_.push_back(i);
    sys_.buoys.push_back(*placed);
    endPlacing();
    userRedraw();
}

void frmSystemMap::removeBuoy(std::size_t index) {
    const int32_t id = buoys_[index]->tag;
    hexmap::RemoveBuoy remove{access_, DSBPosId(id)};
    // A marker whose row is gone meanwhile has nothing left to remove: no refusal to show.
    if (mayRun(remove)) runShown(remove);
    // The marker goes from the map whether or not its row was still there.
    delete buoys_[index];
    buoys_.erase(buoys_.begin() + static_cast<std::ptrdiff_t>(index));
    sys_.buoys.erase(sys_.buoys.begin() + static_cast<std::ptrdiff_t>(index));
    endPlacing();
    userRedraw();
}

bool frmSystemMap::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ui_->gvMap && e->type() == QEvent::KeyPress) return key(static_cast<QKeyEvent*>(e));
    if (watched == ui_->gvMap->viewport()) {
        if (e->type() == QEvent::MouseMove) {
            const QPointF p = ui_->gvMap->mapToScene(static_cast<QMouseEvent*>(e)->position().toPoint());
            nMouseX_ = p.x();
            nMouseY_ = p.y();
        } else if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton) {
                const QPointF p = ui_->gvMap->mapToScene(m->position().toPoint());
                clickAt(p.x(), p.y());
            }
            return true;
        } else if (e->type() == QEvent::Resize && !userRedrawn_) {
            // The opening's maximising settles the window's size after it was first drawn.
            if (frameGeometry().size() != drawnFor_) UpdateMap();
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void frmSystemMap::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (frameGeometry().size() != drawnFor_ && !userRedrawn_) UpdateMap();
}

void frmSystemMap::closeEvent(QCloseEvent* e) {
    formUnload(this, false);
    e->accept();
}

}  // namespace vt::ui
