#include "core/ui/confirm.h"

#include "core/ui/boxes.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace vt::ui {

namespace {

constexpr const char* kLineName = "lblStoredConfirmation";
constexpr int kShownMs = 5000;

// The window's own layout, or (a wizard lays its pages and buttons out on a child that fills it)
// that child's.
QLayout* contentLayout(QWidget* window, const QWidget* line) {
    if (QLayout* own = window->layout()) return own;
    for (QWidget* c : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c != line && c->layout() && c->geometry().contains(QRect(QPoint(0, 0), window->size()))) return c->layout();
    return nullptr;
}

void setUpLine(QLabel* line) {
    line->setObjectName(kLineName);
    line->setAutoFillBackground(true);
    line->setBackgroundRole(QPalette::ToolTipBase);
    line->setForegroundRole(QPalette::ToolTipText);
    line->setMargin(3);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The height the line takes at the window's foot.
int lineHeight(QWidget* window) {
    if (const QVariant kept = window->property("vtFootLine"); kept.isValid()) return kept.toInt();
    QLabel probe(window);
    setUpLine(&probe);
    probe.setObjectName(QString());
    probe.setText("Stored");
    window->setProperty("vtFootLine", probe.sizeHint().height());
    return probe.sizeHint().height();
}

// Keeps the line at the window's foot as the window changes size.
class FootKeeper : public QObject {
public:
    FootKeeper(QWidget* window, QLabel* line) : QObject(line), window_(window), line_(line) {
        window->installEventFilter(this);
    }
    void place() {
        reserveFootRoom(window_);
        line_->adjustSize();
        const int width = std::min(line_->width(), window_->width());
        line_->setGeometry(0, window_->height() - line_->height(), width, line_->height());
        line_->raise();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) place();
        return false;
    }

private:
    QWidget* window_;
    QLabel* line_;
};

}  // namespace

void reserveFootRoom(QWidget* window) {
    if (!window) return;
    QLayout* layout = contentLayout(window, window->findChild<QLabel*>(kLineName, Qt::FindDirectChildrenOnly));
    if (!layout) return;
    const QMargins m = layout->contentsMargins();
    const int room = lineHeight(window);
    if (m.bottom() >= room) return;
    layout->setContentsMargins(m.left(), m.top(), m.right(), room);
    if (window->height() < layout->totalMinimumSize().height()) window->resize(window->width(), layout->totalMinimumSize().height());
    layout->activate();
}

void confirmStored(QWidget* window, const QString& text) {
    if (!window) return;
    // What its boxes show went into the file: a later refusal shows this again.
    keepShownBoxes(window);
    auto* line = window->findChild<QLabel*>(kLineName, Qt::FindDirectChildrenOnly);
    if (!line) {
        line = new QLabel(window);
        setUpLine(line);
        auto* timer = new QTimer(line);
        timer->setObjectName("hide");
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, line, [line] {
            line->clear();
            line->hide();
        });
        new FootKeeper(window, line);
    }
    line->setText(text);
    line->setAccessibleName(text);
    for (auto* k : line->findChildren<QObject*>())
        if (auto* keeper = dynamic_cast<FootKeeper*>(k)) keeper->place();
    line->show();
    if (auto* timer = line->findChild<QTimer*>("hide")) timer->start(kShownMs);
}

QString storedConfirmation(const QWidget* window) {
    auto* line = window ? window->findChild<QLabel*>(kLineName, Qt::FindDirectChildrenOnly) : nullptr;
    return line && !line->isHidden() ? line->text() : QString();
}

}  // namespace vt::ui
