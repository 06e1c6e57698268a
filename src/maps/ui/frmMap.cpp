#include "maps/ui/frmMap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <cmath>
#include <map>

#include "core/action.h"
#include "core/changes.h"
#include "core/loggedon.h"
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/accesswatch.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/dialogs.h"
#include "core/ui/runcommand.h"
#include "economy/mapvalues.h"
#include "maps/systemmap.h"
#include "ui_frmMap.h"

namespace vt::ui {

namespace {

constexpr double px(double twips) { return twips / kTwipsPerPixel; }
constexpr const char* kCaption =
    "System Mapping: Double-click on system to load system view. Right-click on system to view fleets";
constexpr const char* kCalculating = "System Mapping    Calculating information...";

QColor fromBgr(int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

QFont boxFont(double points) {
    QFont f("MS Serif");
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(points);
    return f;
}

// One system box: its colour, a thin frame and the centred lines.
class BoxItem : public QGraphicsRectItem {
public:
    explicit BoxItem(const systemmap::MapBox& b) : box_(b) {
        setRect(0, 0, px(b.width), px(b.height));
        setBrush(fromBgr(b.back));
        setPen(QPen(Qt::gray));
        setZValue(2);
    }
    void paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget* w) override {
        QGraphicsRectItem::paint(p, o, w);
        p->setPen(fromBgr(box_.fore));
        p->setFont(boxFont(box_.fontPoints));
        QString text = QString::fromStdString(box_.text);
        text.replace("\r\n", "\n");
        p->drawText(rect().adjusted(1, 0, -1, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    }

private:
    systemmap::MapBox box_;
};

frmMap* instance = nullptr;

}  // namespace

frmMap::frmMap(const OpenArgs&, QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmMap>()) {
    // The race it shows is fixed when it opens: the logged-on race then.
    shownRace_ = loggedOnRace();
    ui_->setupUi(this);
    setObjectName(win::frmMap);
    setAttribute(Qt::WA_DeleteOnClose);
    instance = this;
    ui_->lstFleets->hide();
    ui_->txtNotes->hide();
    scene_ = new QGraphicsScene(this);
    ui_->gvMap->setScene(scene_);
    ui_->gvMap->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui_->gvMap->setRenderHint(QPainter::Antialiasing, false);
    ui_->gvMap->viewport()->installEventFilter(this);
    highlight_ = scene_->addRect(0, 0, 1, 1, Qt::NoPen, QColor(Qt::yellow));
    highlight_->setZValue(1);
    highlight_->hide();
    ui_->lstFleets->installEventFilter(this);

    mapScale_ = std::max(1, windowValues().nMapScale);
    for (QScrollBar* s : {ui_->HScroll, ui_->VScroll}) {
        s->setPageStep(static_cast<int>(std::nearbyint(8000.0 / mapScale_)));
        s->setSingleStep(static_cast<int>(std::nearbyint(3000.0 / mapScale_)));
    }
    ui_->chkHighlight->setChecked(windowValues().nShowHighlight == 1);
    runAction("Form_Load", [&] { bColourMap_ = systemmap::colourMap(); });

    connect(ui_->HScroll, &QScrollBar::valueChanged, this, &frmMap::scrolled);
    connect(ui_->VScroll, &QScrollBar::valueChanged, this, &frmMap::scrolled);
    connect(ui_->cboDisplayType, &QComboBox::currentIndexChanged, this, &frmMap::displayTypeChosen);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &frmMap::DisplaySystems);
    connect(ui_->cmdLineUp, &QPushButton::clicked, this, &frmMap::lineUp);
    connect(ui_->cmdFind, &QPushButton::clicked, this, &frmMap::findSystem);
    connect(ui_->cmdFleet, &QPushButton::clicked, this, &frmMap::findFleet);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui_->cmdColour, &QPushButton::clicked, this, [this] {
        bColourMap_ = !bColourMap_;
        DisplayWarpLines();
    });
    connect(ui_->chkHidden, &QCheckBox::toggled, this, &frmMap::DisplayWarpLines);
    connect(ui_->chkWP, &QCheckBox::toggled, this, [this](bool on) {
        if (on) DisplayWarpLines();
    });
    connect(ui_->chkHighlight, &QCheckBox::clicked, this, &frmMap::highlightClicked);
    connect(ui_->lstFleets, &QListWidget::itemDoubleClicked, this, [this] { openFleet(false); });

    // What other windows and the impulses store shows at once: the boxes for what they show
    // (fleets, surveys, populations, sectors ...), the lines for the warp links (a link hidden).
    static const std::vector<std::string> boxTables = {"System", "RaceSysSurvey", "Fleet",        "Planet", "Moon",
                                                       "Star",   "Race",          "AdminCommand", "Relationship"};
    std::vector<std::string> tables = boxTables;
    tables.insert(tables.end(), {"RaceWPSurvey", "WarpPoint"});
    onRecordsChanged(this, tables, [this](const Changes& c) {
        if (c.touches(boxTables) && c.serial() > boxesRead_) {
            DisplaySystems();
            DisplayWarpLines();
        } else if (c.touches({"RaceWPSurvey", "WarpPoint"}) && c.serial() > linesRead_) {
            DisplayWarpLines();
        }
    });

    HotKeyOptions keys;
    keys.ownKeys = [this](int& code, int& shift) {
        // Ctrl with a keypad digit (virtual keys 96 to 105) shifts the whole map.
        if (shift == 2 && code >= 96 && code <= 105) {
            shiftAll(code - 96);
            return true;
        }
        if (shift == 1) bShiftDown_ = true;
        return false;
    };
    installHotKeys(this, keys);

    formLoad(this);
    // It shows the race it was opened for as the log-on stood: it closes when that access ends.
    access_ = currentAccess();
    closeWhenAccessEnds(this, [this] { return access_; });
    // The map area asks for most of a 1366 by 768 screen: the window is sized from its layout
    // when it first shows, and an empty scene's size hint would leave a strip of map.
    ui_->gvMap->setMinimumSize(600, 420);
    resize(1150, 600);  // the toolbar's width, within a 1366 by 768 screen
    ui_->cboDisplayType->blockSignals(true);
    for (const auto& c : systemmap::displayTypeCaptions()) ui_->cboDisplayType->addItem(QString::fromStdString(c));
    ui_->cboDisplayType->setCurrentIndex(-1);
    // The longest display's name shows whole: the box's least width was taken while it was empty.
    ui_->cboDisplayType->setMinimumWidth(ui_->cboDisplayType->sizeHint().width());
    ui_->cboDisplayType->blockSignals(false);
    ui_->cboDisplayType->setCurrentIndex(0);  // the first full display
    // The centring on the launch system draws the warp lines; without one they are drawn here.
    auto& launch = windowValues().nLaunchSystemID;
    const SystemId system = launch;
    launch = {};
    if (!system || !CentreOnSystemID(system)) DisplayWarpLines();
    ui_->cmdClose->setFocus();
}

frmMap::~frmMap() {
    if (instance == this) instance = nullptr;
}

QWidget* frmMap::make(const OpenArgs& args) {
    if (auto* open = loaded()) return open;
    return new frmMap(args);
}

frmMap* frmMap::loaded() { return instance; }

int frmMap::displayType() const { return ui_->cboDisplayType->currentIndex(); }
void frmMap::setDisplayType(int type) { ui_->cboDisplayType->setCurrentIndex(type); }
systemmap::Scroll frmMap::scroll() const { return {ui_->HScroll->value(), ui_->VScroll->value()}; }
bool frmMap::highlightShown() const { return highlight_->isVisible(); }

QPoint frmMap::boxPoint(SystemId systemID) const {
    for (const auto& b : boxes_.boxes)
        if (b.SystemID == systemID) return QPoint(static_cast<int>(px(b.left)), static_cast<int>(px(b.top)));
    return {};
}

void frmMap::displayTypeChosen() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(kCalculating);
    highlight_->hide();
    bOverview_ = systemmap::isOverview(displayType());
    DisplaySystems();
    if (bOverview_) {
        DisplayWarpLines();
        bWasOverview_ = true;
    } else if (bWasOverview_) {
        DisplayWarpLines();
        bWasOverview_ = false;
    }
    setWindowTitle(kCaption);
    QApplication::restoreOverrideCursor();
}

void frmMap::DisplaySystems() {
    const int type = displayType();
    const RaceId race = shownRace_;
    // The window's text measure in the box font, one measure per size.
    std::map<double, QFontMetricsF> measures;
    auto width = [&measures](const std::string& text, double points) {
        auto it = measures.find(points);
        if (it == measures.end()) it = measures.emplace(points, QFontMetricsF(boxFont(points))).first;
        const QFontMetricsF& m = it->second;
        double widest = 0;
        for (const QString& line : QString::fromStdString(text).split("\r\n"))
            widest = std::max(widest, m.horizontalAdvance(line));
        return widest * kTwipsPerPixel;
    };
    systemmap::Boxes built;
    if (runAction("DisplaySystems",
                  [&] { built = systemmap::displaySystems(access_, race, type, scroll(), mapScale_, width); })) {
        boxes_ = std::move(built);
        if (boxes_.noGovernment) dialogs().message(economy::kNoGovernment);
    }
    for (QGraphicsItem* i : items_) delete i;
    items_.clear();
    items_.reserve(boxes_.boxes.size());
    for (const auto& b : boxes_.boxes) {
        auto* item = new BoxItem(b);
        item->setToolTip(ui_->gvMap->toolTip());
        scene_->addItem(item);
        items_.push_back(item);
    }
    ui_->Frame2->setVisible(boxes_.legend);
    placeItems();
    boxesRead_ = announcementSerial();
}

void frmMap::placeItems() {
    const QSize view = ui_->gvMap->viewport()->size();
    scene_->setSceneRect(0, 0, view.width(), view.height());
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i]->setPos(px(boxes_.boxes[i].left), px(boxes_.boxes[i].top));
}

void frmMap::scrolled() {
    if (bCentring_) return;
    highlight_->hide();
    ReDisplaySystems();
}

void frmMap::ReDisplaySystems() {
    if (boxes_.boxes.empty()) return;
    systemmap::placeBoxes(boxes_.boxes, bOverview_, scroll(), mapScale_);
    placeItems();
    bool framed = false;
    for (const auto& b : boxes_.boxes)
        if (nCentredSystemID_.value() > 0 && b.SystemID == nCentredSystemID_) {
            highlight_->setRect(px(b.left - 75), px(b.top - 75), px(b.width + 150), px(b.height + 150));
            framed = true;
        }
    DisplayWarpLines();
    if (framed) highlight_->show();
}

void frmMap::paintBackground() {
    if (bColourMap_) {
        const QPixmap stars("Stars2.bmp");
        if (!stars.isNull())
            scene_->setBackgroundBrush(stars.scaled(ui_->gvMap->viewport()->size(), Qt::IgnoreAspectRatio));
        else
            scene_->setBackgroundBrush(QColor(0, 0, 40));  // a night sky without the picture
    } else {
        scene_->setBackgroundBrush(palette().color(QPalette::Window));
    }
}

void frmMap::DisplayWarpLines() {
    paintBackground();
    for (QGraphicsItem* i : warpItems_) delete i;
    warpItems_.clear();
    systemmap::WarpDrawing drawn;
    const RaceId race = shownRace_;
    QFont font = this->font();
    font.setPointSizeF(bOverview_ ? 6.5 : systemmap::kWarpLabelPoints);
    const QFontMetricsF metrics(font);
    auto width = [&metrics](const std::string& text, double) {
        return metrics.horizontalAdvance(QString::fromStdString(text)) * kTwipsPerPixel;
    };
    if (runAction("DisplayWarpLines", [&] {
            drawn = systemmap::warpLines(access_, race, boxes_.boxes, bOverview_, scroll(), mapScale_,
                                         ui_->chkHidden->isChecked(), width);
        }))
        warp_ = std::move(drawn);
    const QColor fore = bColourMap_ ? QColor(255, 255, 0) : QColor(Qt::black);
    for (const auto& l : warp_.lines) {
        auto* item = scene_->addLine(px(l.x1), px(l.y1), px(l.x2), px(l.y2), QPen(l.red ? QColor(Qt::red) : fore));
        item->setZValue(0);
        warpItems_.push_back(item);
    }
    for (const auto& l : warp_.labels) {
        auto* item = scene_->addSimpleText(QString::fromStdString(l.text), font);
        item->setBrush(fore);
        item->setPos(px(l.x), px(l.y));
        item->setZValue(0);
        warpItems_.push_back(item);
    }
    linesRead_ = announcementSerial();
}

bool frmMap::CentreOnSystemID(SystemId systemID) {
    std::optional<systemmap::Found> f;
    const RaceId race = shownRace_;
    runAction("CentreOnSystemID", [&] {
        f = systemmap::findSystemID(access_, race, systemID);
        if (!f) dialogs().message(systemmap::notFoundByID(systemID));
    });
    if (!f) return false;
    const systemmap::Scroll s = systemmap::centreScroll(f->Xcor, f->Ycor, width() * double(kTwipsPerPixel),
                                                        height() * double(kTwipsPerPixel), mapScale_);
    bCentring_ = true;
    ui_->HScroll->setValue(s.h);
    ui_->VScroll->setValue(s.v);
    bCentring_ = false;
    if (windowValues().nShowHighlight == 1) nCentredSystemID_ = f->SystemID;
    ReDisplaySystems();
    nCentredSystemID_ = SystemId();
    return !boxes_.boxes.empty();
}

bool frmMap::CentreOnSystem(const std::string& text) {
    std::optional<systemmap::Found> f;
    const RaceId race = shownRace_;
    runAction("CentreOnSystem", [&] {
        f = systemmap::findSystem(access_, race, text);
        if (!f) dialogs().message(systemmap::notFoundByName(text));
    });
    if (!f) return false;
    CentreOnSystemID(f->SystemID);
    return true;
}

void frmMap::findSystem() {
    const auto text = dialogs().inputText("Please enter the name of the system for which you wish to search", "System Search");
    CentreOnSystem(text.value_or(""));
}

void frmMap::findFleet() {
    const std::string typed =
        dialogs().inputText("Please enter the name of the fleet for which you wish to search", "Fleet Search").value_or("");
    std::optional<std::string> name;
    const RaceId race = shownRace_;
    runAction("cmdFleet", [&] {
        name = systemmap::fleetSystemName(access_, race, typed);
        dialogs().message(name ? systemmap::fleetIsIn(typed, *name) : systemmap::kFleetNotFound);
    });
    if (name) CentreOnSystem(*name);
}

void frmMap::lineUp() {
    const RaceId race = shownRace_;
    systemmap::LineUp cmd{access_, race};
    runShown(cmd);
    DisplaySystems();
    DisplayWarpLines();
}

void frmMap::shiftAll(int digit) {
    const RaceId race = shownRace_;
    systemmap::ShiftAll cmd{access_, race, digit};
    runShown(cmd);
    DisplaySystems();
    DisplayWarpLines();
}

void frmMap::highlightClicked() {
    const bool on = ui_->chkHighlight->isChecked();
    windowValues().nShowHighlight = on ? 1 : 0;
    const RaceId race = shownRace_;
    runAction("chkHighlight_Click", [&] { systemmap::storeShowHighlight(race, on); });
    boxesRead_ = announcementSerial();  // nothing the boxes show
    if (!on) highlight_->hide();
}

int frmMap::boxAt(const QPoint& viewPoint) const {
    const QPointF p = ui_->gvMap->mapToScene(viewPoint);
    // The front-most box under the point: later boxes lie in front.
    for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i)
        if (items_[static_cast<std::size_t>(i)]->sceneBoundingRect().contains(p)) return i;
    return -1;
}

void frmMap::CloseRCBox() {
    if (!ui_->txtNotes->isHidden() && nRCSystemID_.value() > 0) {
        const std::string text = ui_->txtNotes->toPlainText().toStdString();
        const RaceId race = shownRace_;
        const SystemId system = nRCSystemID_;
        systemmap::StoreNotes cmd{access_, race, system, text};
        runShown(cmd);
    }
    ui_->lstFleets->hide();
    ui_->txtNotes->hide();
    if (nRCBoxIndex_ >= 0 && nRCBoxIndex_ < static_cast<int>(items_.size()))
        items_[static_cast<std::size_t>(nRCBoxIndex_)]->setEnabled(true);
    nRCBoxIndex_ = -1;
    nRCSystemID_ = SystemId();
}

void frmMap::boxPressed(int index, Qt::MouseButton button, const QPoint& viewPoint) {
    CloseRCBox();
    highlight_->hide();
    const auto& b = boxes_.boxes[static_cast<std::size_t>(index)];
    const QPoint at = ui_->gvMap->mapTo(this, QPoint(static_cast<int>(px(b.left)), static_cast<int>(px(b.top))));
    const RaceId race = shownRace_;
    if (button == Qt::RightButton) {
        items_[static_cast<std::size_t>(index)]->setEnabled(false);
        nRCBoxIndex_ = index;
        if (ui_->chkFleets->isChecked()) {
            ui_->lstFleets->clear();
            std::vector<systemmap::FleetEntry> fleets;
            runAction("System_MouseDown", [&] { fleets = systemmap::fleetsAt(access_, race, b.SystemID); });
            for (const auto& f : fleets) {
                auto* it = new QListWidgetItem(QString::fromStdString(f.text), ui_->lstFleets);
                it->setData(Qt::UserRole, f.FleetID.value());
            }
            ui_->lstFleets->move(at);
            ui_->lstFleets->show();
            ui_->lstFleets->raise();
            ui_->lstFleets->setFocus();
        } else {
            nRCSystemID_ = b.SystemID;
            std::string notes;
            runAction("System_MouseDown", [&] { notes = systemmap::systemNotes(access_, race, b.SystemID); });
            ui_->txtNotes->setPlainText(QString::fromStdString(notes));
            ui_->txtNotes->move(at);
            ui_->txtNotes->show();
            ui_->txtNotes->raise();
            ui_->txtNotes->setFocus();
        }
        return;
    }
    nSelectedBox_ = index;
    dragOffset_ = QPointF(viewPoint) * kTwipsPerPixel - QPointF(b.left, b.top);
    dragging_ = true;
}

void frmMap::dropped(const QPoint& viewPoint) {
    dragging_ = false;
    if (nSelectedBox_ < 0 || nSelectedBox_ >= static_cast<int>(boxes_.boxes.size())) return;
    auto& b = boxes_.boxes[static_cast<std::size_t>(nSelectedBox_)];
    const QPointF topLeft = QPointF(viewPoint) * kTwipsPerPixel - dragOffset_;
    const double left = std::nearbyint(topLeft.x()), top = std::nearbyint(topLeft.y());
    if (left == std::nearbyint(b.left) && top == std::nearbyint(b.top)) return;  // a click, not a move
    const RaceId race = shownRace_;
    const systemmap::Coordinates c = systemmap::droppedAt(left, top, scroll(), mapScale_, bOverview_);
    systemmap::ChangeLocation cmd{access_, race, b.SystemID, c};
    if (!runShown(cmd)) {
        items_[static_cast<std::size_t>(nSelectedBox_)]->setPos(px(b.left), px(b.top));
        return;
    }
    boxesRead_ = announcementSerial();  // the box already stands where it was stored
    b.Xcor = static_cast<int32_t>(std::nearbyint(c.x));
    b.Ycor = static_cast<int32_t>(std::nearbyint(c.y));
    b.left = left;
    b.top = top;
    auto* item = items_[static_cast<std::size_t>(nSelectedBox_)];
    item->setPos(px(left), px(top));
    item->setZValue(3);  // in front of the other boxes
    ui_->cmdClose->setFocus();
    if (ui_->chkWP->isChecked()) DisplayWarpLines();
}

void frmMap::boxDoubleClicked(int index) {
    const auto& b = boxes_.boxes[static_cast<std::size_t>(index)];
    if (bShiftDown_) {
        CentreOnSystemID(b.SystemID);
        return;
    }
    if (!services().launchSystemWindow) return;
    windowValues().nLaunchSystemID = b.SystemID;
    OpenArgs a;
    a.systemID = b.SystemID;
    services().launchSystemWindow(a);
}

void frmMap::openFleet(bool fromEnter) {
    QListWidgetItem* it = ui_->lstFleets->currentItem();
    if (!it || (!fromEnter && it->text().isEmpty())) return;
    const FleetId fleet(it->data(Qt::UserRole).toInt());
    if (!fromEnter && it->text().endsWith(')')) {
        std::string units;
        runAction("lstFleets_DblClick", [&] { units = systemmap::alliedFleetUnits(fleet); });
        dialogs().message(units);
        return;
    }
    // An open fleet window selects the fleet when its list holds it; a new one opens on it.
    if (QWidget* fleets = findForm(win::frmFleets)) {
        if (auto* list = fleets->findChild<QComboBox*>("cboFleets")) {
            const int i = list->findData(static_cast<qlonglong>(fleet.value()));
            if (i >= 0) {
                list->setCurrentIndex(i);
                emit list->activated(i);
            }
        }
        bringForward(fleets);
        return;
    }
    OpenArgs a;
    a.fleetID = fleet;
    openWindow(win::frmFleets, a);
}

bool frmMap::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ui_->lstFleets && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            openFleet(true);
            return true;
        }
        return false;
    }
    if (watched != ui_->gvMap->viewport()) return QWidget::eventFilter(watched, e);
    switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            const int i = boxAt(m->pos());
            if (i < 0) {
                CloseRCBox();
                return true;
            }
            boxPressed(i, m->button(), m->pos());
            return true;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (dragging_ && nSelectedBox_ >= 0 && (m->buttons() & ~Qt::RightButton))
                items_[static_cast<std::size_t>(nSelectedBox_)]->setPos(QPointF(m->pos()) - dragOffset_ / kTwipsPerPixel);
            return dragging_;
        }
        case QEvent::MouseButtonRelease:
            if (dragging_) dropped(static_cast<QMouseEvent*>(e)->pos());
            return true;
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(e);
            dragging_ = false;
            const int i = boxAt(m->pos());
            if (i >= 0 && m->button() == Qt::LeftButton) boxDoubleClicked(i);
            return true;
        }
        default: break;
    }
    return QWidget::eventFilter(watched, e);
}

void frmMap::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Shift) bShiftDown_ = true;
    QWidget::keyPressEvent(e);
}

void frmMap::keyReleaseEvent(QKeyEvent* e) {
    if (e->modifiers() != Qt::ShiftModifier) bShiftDown_ = false;
    QWidget::keyReleaseEvent(e);
}

void frmMap::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shown_) return;
    shown_ = true;
    // The map opens at a working size, not at the size of its toolbar alone.
    if (QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        resize(std::max(width(), std::min(1150, room.width())), std::max(height(), std::min(600, room.height() - 40)));
    }
}

void frmMap::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (height() * kTwipsPerPixel < 1000) return;
    // The lines stand in map places, which a new size does not move: only the background, which
    // fills the window, is painted again.
    placeItems();
    paintBackground();
}

void frmMap::closeEvent(QCloseEvent* e) {
    CloseRCBox();
    runAction("TidyUp", [&] { systemmap::storeColourMap(bColourMap_); });
    formUnload(this);
    e->accept();
}

bool frmMap::PrintMap(const QString& pdfFile) {
    QPdfWriter pdf(pdfFile);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setResolution(1440);  // one dot a twip
    const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
    std::vector<systemmap::PrintPage> pages;
    const RaceId race = shownRace_;
    runAction("PrintMap", [&] {
        pages = systemmap::printPages(race, page.width(), page.height());
        if (pages.empty()) dialogs().message(systemmap::kNoSystems);
    });
    if (pages.empty()) return false;
    QPainter p(&pdf);
    QFont f("Times New Roman");
    f.setBold(true);
    f.setPointSizeF(8);
    p.setFont(f);
    p.setPen(Qt::black);
    const QFontMetricsF m(f, &pdf);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        for (const auto& s : pages[i].systems) {
            p.drawEllipse(QPointF(s.x, s.y), systemmap::kPrintRadius, systemmap::kPrintRadius);
            const QString name = QString::fromStdString(s.name);
            const QRectF r = m.boundingRect(name);
            p.drawText(QPointF(s.x - r.width() / 2, s.y + m.ascent() - r.height() / 2), name);
        }
        if (i + 1 < pages.size()) pdf.newPage();
    }
    return true;
}

}  // namespace vt::ui
