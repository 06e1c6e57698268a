#include "core/ui/confirm.h"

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

// Keeps the line at the window's foot as the window changes size.
class FootKeeper : public QObject {
public:
    FootKeeper(QWidget* window, QLabel* line) : QObject(line), window_(window), line_(line) {
        window->installEventFilter(this);
    }
    // The window's layout keeps a strip of the line's height free at its foot, so the line
    // never lies over a button of the window's last row.
    void reserveRoom() {
        QLayout* layout = contentLayout();
        if (reserved_ || !layout) return;
        reserved_ = true;
        const QMargins m = layout->contentsMargins();
        const int room = line_->sizeHint().height();
        layout->setContentsMargins(m.left(), m.top(), m.right(), std::max(m.bottom(), room));
        if (window_->height() < layout->totalMinimumSize().height())
            window_->resize(window_->width(), layout->totalMinimumSize().height());
        layout->activate();
    }
    void place() {
        reserveRoom();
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
    // The window's own layout, or (a wizard lays its pages and buttons out on a child that fills
    // it) that child's.
    QLayout* contentLayout() const {
        if (QLayout* own = window_->layout()) return own;
        for (QWidget* c : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c != line_ && c->layout() && c->geometry().contains(QRect(QPoint(0, 0), window_->size()))) return c->layout();
        return nullptr;
    }
    QWidget* window_;
    QLabel* line_;
    bool reserved_ = false;
};

}  // namespace

void confirmStored(QWidget* window, const QString& text) {
    if (!window) return;
    auto* line = window->findChild<QLabel*>(kLineName, Qt::FindDirectChildrenOnly);
    if (!line) {
        line = new QLabel(window);
        line->setObjectName(kLineName);
        line->setAutoFillBackground(true);
        line->setBackgroundRole(QPalette::ToolTipBase);
        line->setForegroundRole(QPalette::ToolTipText);
        line->setMargin(3);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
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
