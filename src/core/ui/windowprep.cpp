#include "core/ui/windowprep.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace vt::ui {

QChar mnemonicOf(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

namespace {

// Room the window manager's frame takes around the client area.
constexpr int kFrameAllowance = 40;

}  // namespace

QString withMnemonic(const QString& text, QSet<QChar>& used) {
    if (QChar m = mnemonicOf(text); !m.isNull()) {
        used.insert(m);
        return text;
    }
    auto take = [&](int i) {
        used.insert(text[i].toUpper());
        return text.left(i) + '&' + text.mid(i);
    };
    for (int i = 0; i < text.size(); ++i) {
        const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
        if (wordStart && text[i].isLetter() && !used.contains(text[i].toUpper())) return take(i);
    }
    for (int i = 0; i < text.size(); ++i)
        if (text[i].isLetterOrNumber() && text[i].unicode() < 128 && !used.contains(text[i].toUpper())) return take(i);
    return text;
}

void addMnemonics(QWidget* window) {
    QSet<QChar> used;
    // Mnemonics already there come first, so a new one never steals their letter.
    for (auto* b : window->findChildren<QAbstractButton*>()) used.insert(mnemonicOf(b->text()));
    for (auto* l : window->findChildren<QLabel*>()) used.insert(mnemonicOf(l->text()));
    for (auto* g : window->findChildren<QGroupBox*>()) used.insert(mnemonicOf(g->title()));
    for (auto* b : window->findChildren<QPushButton*>()) {
        if (b->text().isEmpty() || !mnemonicOf(b->text()).isNull()) continue;
        b->setText(withMnemonic(b->text(), used));
    }
}

void fitToScreen(QWidget* window, const QRect& available) {
    if (qobject_cast<QMainWindow*>(window) || available.isEmpty()) return;
    const QSize room(available.width(), available.height() - kFrameAllowance);
    QSize want = window->layout() ? window->layout()->totalSizeHint() : window->sizeHint();
    if (!want.isValid()) want = window->size();
    const QSize least = window->layout() ? window->layout()->totalMinimumSize() : window->minimumSizeHint();
    if (window->layout() && (least.width() > room.width() || least.height() > room.height())) {
        // The content cannot shrink to the screen: it goes into a scroll area of its own.
        auto* inner = new QWidget;
        inner->setLayout(window->layout());
        auto* scroll = new QScrollArea;
        scroll->setObjectName("windowScroll");
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(inner);
        auto* outer = new QVBoxLayout(window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(scroll);
        window->setMinimumSize(0, 0);
    }
    const QSize size = want.expandedTo(window->minimumSize()).boundedTo(room);
    window->setMaximumSize(window->maximumSize().expandedTo(QSize(0, 0)));
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    window->resize(size.boundedTo(room).expandedTo(window->minimumSize()));
    // Keep the whole frame on the screen.
    QRect g = window->frameGeometry();
    int x = std::clamp(g.left(), available.left(), std::max(available.left(), available.right() - g.width() + 1));
    int y = std::clamp(g.top(), available.top(), std::max(available.top(), available.bottom() - g.height() + 1));
    if (x != g.left() || y != g.top()) window->move(window->pos() + QPoint(x - g.left(), y - g.top()));
}

void setUsable(QWidget* control, bool usable, const QString& whyNot) {
    if (!control->property("usableTip").isValid()) control->setProperty("usableTip", control->toolTip());
    control->setEnabled(usable);
    control->setToolTip(usable ? control->property("usableTip").toString() : whyNot);
}

void prepareWindow(QWidget* window) {
    if (!window || !window->isWindow() || window->property("vtPrepared").toBool()) return;
    if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) return;
    window->setProperty("vtPrepared", true);
    addMnemonics(window);
    if (QScreen* s = window->screen()) fitToScreen(window, s->availableGeometry());
}

}  // namespace vt::ui
