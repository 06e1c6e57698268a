#include "core/ui/windowprep.h"

#include "core/ui/confirm.h"
#include "core/ui/figurefit.h"

#include "core/ui/windowregistry.h"
#include "core/windowids.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractSpinBox>
#include <QDialog>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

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
// Room a title bar takes above a window's client area.
constexpr int kTitleAllowance = 30;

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

namespace {

// The pages of stacked panels (tab pages included) a control sits on, innermost first. Controls on
// different pages of one stack are never shown together, so they may share a mnemonic: Qt only
// fires the shortcut of a control that is visible.
using Pages = std::vector<std::pair<const QStackedWidget*, int>>;

Pages pagesOf(const QWidget* control, const QWidget* window) {
    Pages pages;
    for (const QWidget* w = control; w && w != window; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget()))
            pages.emplace_back(stack, stack->indexOf(const_cast<QWidget*>(w)));
        // Frames of one place (see oneFrameAtATime) are pages of that place.
        if (const QVariant place = w->property("vtFramePlace"); place.isValid())
            pages.emplace_back(reinterpret_cast<const QStackedWidget*>(place.value<quintptr>()), w->property("vtFrameIndex").toInt());
    }
    return pages;
}

bool shownTogether(const Pages& a, const Pages& b) {
    for (const auto& [stack, page] : a)
        for (const auto& [otherStack, otherPage] : b)
            if (stack == otherStack && page != otherPage) return false;
    return true;
}

}  // namespace

namespace {

// The characters a mnemonic of `text` may take, upper case, best first: word-initial letters, then
// any other letter or digit.
std::vector<QChar> mnemonicOptions(const QString& text) {
    std::vector<QChar> options;
    auto add = [&](QChar c) {
        if (std::find(options.begin(), options.end(), c.toUpper()) == options.end()) options.push_back(c.toUpper());
    };
    for (int i = 0; i < text.size(); ++i)
        if ((i == 0 || !text[i - 1].isLetterOrNumber()) && text[i].isLetter()) add(text[i]);
    for (const QChar c : text)
        if (c.isLetterOrNumber() && c.unicode() < 128) add(c);
    return options;
}

// `text` with a '&' before `letter`, at a word start where it has one.
QString markMnemonic(const QString& text, QChar letter) {
    int at = -1;
    for (int i = 0; i < text.size() && at < 0; ++i)
        if ((i == 0 || !text[i - 1].isLetterOrNumber()) && text[i].toUpper() == letter) at = i;
    for (int i = 0; i < text.size() && at < 0; ++i)
        if (text[i].toUpper() == letter) at = i;
    return at < 0 ? text : text.left(at) + '&' + text.mid(at);
}

// The layout that holds `w` itself, searched from its parent's layout down.
QLayout* holderOf(QWidget* w) {
    QWidget* parent = w->parentWidget();
    if (!parent || !parent->layout()) return nullptr;
    std::function<QLayout*(QLayout*)> find = [&](QLayout* l) -> QLayout* {
        if (l->indexOf(w) >= 0) return l;
        for (int i = 0; i < l->count(); ++i)
            if (QLayout* inner = l->itemAt(i)->layout())
                if (QLayout* found = find(inner)) return found;
        return nullptr;
    };
    return find(parent->layout());
}

// The box a caption stands before in its row: the field of a form's row, the next cell of a
// grid's row or the next item of a row of widgets.
QWidget* boxAfter(QLabel* label) {
    QLayout* holder = holderOf(label);
    if (!holder) return nullptr;
    QWidget* next = nullptr;
    if (auto* form = qobject_cast<QFormLayout*>(holder)) {
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(label, &row, &role);
        if (row >= 0 && role == QFormLayout::LabelRole)
            if (QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole)) next = field->widget();
    } else if (auto* grid = qobject_cast<QGridLayout*>(holder)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
        if (QLayoutItem* cell = grid->itemAtPosition(row, column + columns)) next = cell->widget();
    } else if (auto* box = qobject_cast<QHBoxLayout*>(holder)) {
        const int at = box->indexOf(label);
        if (at + 1 < box->count()) next = box->itemAt(at + 1)->widget();
    }
    const bool isBox = qobject_cast<QLineEdit*>(next) || qobject_cast<QComboBox*>(next) || qobject_cast<QAbstractSpinBox*>(next);
    return isBox && next->focusPolicy() != Qt::NoFocus ? next : nullptr;
}

}  // namespace

void addMnemonics(QWidget* window) {
    // A push button's own mnemonic stays where its form put it (a guide may name it); so does one
    // of a page of a stack or a menu. Tick boxes, choices, labels and frame titles keep theirs
    // while they can, but move to another letter of their caption when a button would otherwise
    // have none: a window of many controls runs out of letters.
    struct Taken {
        Pages pages;
        QChar letter;
    };
    std::vector<Taken> fixed;
    struct Wanting {
        QWidget* control;
        QString text;
        std::function<void(const QString&)> setText;
        Pages pages;
        std::vector<QChar> options;
        QChar letter;
        QChar own;  // the mnemonic it came with
    };
    std::vector<Wanting> wanting;
    const auto movable = [&](QWidget* w, const QString& text, std::function<void(const QString&)> set) {
        const QChar m = mnemonicOf(text);
        if (m.isNull()) return;
        // One the guide names (see keepLetter) is as fixed as a button's.
        if (w->property(kLetterKept).toBool()) {
            fixed.push_back({pagesOf(w, window), m});
            return;
        }
        QString plain = text;
        plain.replace("&&", QString(QChar(1)));
        plain.remove('&');
        plain.replace(QString(QChar(1)), "&&");
        std::vector<QChar> options{m};
        for (const QChar c : mnemonicOptions(plain))
            if (c != m) options.push_back(c);
        wanting.push_back({w, plain, std::move(set), pagesOf(w, window), options, m, m});
    };
    // The menu bar's entries open with Alt and their letter too: theirs are as fixed as a button's.
    for (auto* bar : window->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions())
            if (const QChar m = mnemonicOf(a->text()); !m.isNull() && !a->isSeparator()) fixed.push_back({pagesOf(bar, window), m});
    for (auto* b : window->findChildren<QAbstractButton*>()) {
        if (mnemonicOf(b->text()).isNull()) continue;
        if (qobject_cast<QPushButton*>(b)) fixed.push_back({pagesOf(b, window), mnemonicOf(b->text())});
        else movable(b, b->text(), [b](const QString& t) { b->setText(t); });
    }
    // A label's mnemonic works only with a buddy; a rich text's '&' begins an entity.
    for (auto* l : window->findChildren<QLabel*>())
        if (l->buddy() && !Qt::mightBeRichText(l->text())) movable(l, l->text(), [l](const QString& t) { l->setText(t); });
    for (auto* g : window->findChildren<QGroupBox*>()) movable(g, g->title(), [g](const QString& t) { g->setTitle(t); });
    const std::size_t movers = wanting.size();

    // A control without a letter, wanting one of its caption's.
    const auto wantsOne = [&](QWidget* w, const QString& text, std::function<void(const QString&)> set) {
        wanting.push_back({w, text, std::move(set), pagesOf(w, window), mnemonicOptions(text), QChar(), QChar()});
    };
    for (auto* b : window->findChildren<QPushButton*>())
        if (!b->text().isEmpty() && mnemonicOf(b->text()).isNull()) wantsOne(b, b->text(), [b](const QString& t) { b->setText(t); });
    // The buttons the window shows as it opens choose first: those of a frame it keeps hidden
    // until a command opens it take the letters left over.
    std::stable_partition(wanting.begin() + static_cast<std::ptrdiff_t>(movers), wanting.end(),
                          [&](const Wanting& w) { return w.control->isVisibleTo(window); });

    auto blocked = [&](std::size_t i, QChar c) {
        for (const Taken& t : fixed)
            if (t.letter == c && shownTogether(wanting[i].pages, t.pages)) return true;
        return false;
    };
    auto holders = [&](std::size_t i, QChar c) {
        std::vector<std::size_t> found;
        for (std::size_t j = 0; j < wanting.size(); ++j)
            if (j != i && wanting[j].letter == c && shownTogether(wanting[i].pages, wanting[j].pages))
                found.push_back(j);
        return found;
    };
    auto takeFree = [&](std::size_t i) {
        for (const QChar c : wanting[i].options)
            if (!blocked(i, c) && holders(i, c).empty()) {
                wanting[i].letter = c;
                return true;
            }
        return false;
    };
    // A button that finds every letter of its caption taken moves another control that has a
    // letter to spare onto it, so as many buttons as possible get one.
    std::function<bool(std::size_t, QSet<QChar>&)> place = [&](std::size_t i, QSet<QChar>& seen) {
        if (takeFree(i)) return true;
        for (const QChar c : wanting[i].options) {
            if (blocked(i, c) || seen.contains(c)) continue;
            const auto held = holders(i, c);
            if (held.size() != 1) continue;
            seen.insert(c);
            const std::size_t other = held.front();
            wanting[other].letter = QChar();
            wanting[i].letter = c;
            if (place(other, seen)) return true;
            wanting[other].letter = c;
            wanting[i].letter = QChar();
        }
        return false;
    };
    // A letter a button was given after the controls settled theirs (a caption set later, such as
    // an entry mode's "C&ancel") is the button's: the control moves to another of its letters.
    for (std::size_t i = 0; i < movers; ++i)
        if (blocked(i, wanting[i].letter) && !takeFree(i)) wanting[i].letter = QChar();
    for (std::size_t i = movers; i < wanting.size(); ++i) takeFree(i);
    for (std::size_t i = movers; i < wanting.size(); ++i) {
        if (!wanting[i].letter.isNull()) continue;
        QSet<QChar> seen;
        if (place(i, seen)) continue;
        // Still none: a button's mnemonic comes before that of a tick box or a label.
        for (const QChar c : wanting[i].options) {
            if (blocked(i, c)) continue;
            const auto held = holders(i, c);
            if (std::any_of(held.begin(), held.end(), [&](std::size_t j) { return j >= movers; })) continue;
            for (const std::size_t j : held) wanting[j].letter = QChar();
            wanting[i].letter = c;
            break;
        }
    }
    // Tick boxes, choices and labels of boxes that came without a letter take one left free by the
    // buttons, without moving anyone.
    const std::size_t late = wanting.size();
    for (auto* b : window->findChildren<QAbstractButton*>())
        if ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) && !b->text().isEmpty() && mnemonicOf(b->text()).isNull())
            wantsOne(b, b->text(), [b](const QString& t) { b->setText(t); });
    for (auto* l : window->findChildren<QLabel*>()) {
        if (l->text().isEmpty() || Qt::mightBeRichText(l->text()) || !mnemonicOf(l->text()).isNull()) continue;
        // A caption of a box that its form left without a buddy gets the box, so its letter works.
        if (!l->buddy())
            if (QWidget* box = boxAfter(l)) l->setBuddy(box);
        if (l->buddy()) wantsOne(l, l->text(), [l](const QString& t) { l->setText(t); });
    }
    std::stable_partition(wanting.begin() + static_cast<std::ptrdiff_t>(late), wanting.end(),
                          [&](const Wanting& w) { return w.control->isVisibleTo(window); });
    for (std::size_t i = late; i < wanting.size(); ++i) takeFree(i);
    for (const Wanting& w : wanting)
        if (w.letter != w.own) w.setText(w.letter.isNull() ? w.text : markMnemonic(w.text, w.letter));
}

void setCaption(QAbstractButton* button, const QString& text) {
    if (!mnemonicOf(text).isNull() || text.isEmpty()) {
        button->setText(text);
        return;
    }
    const QChar own = mnemonicOf(button->text());
    if (!own.isNull() && text.contains(own, Qt::CaseInsensitive)) {
        button->setText(markMnemonic(text, own));
        return;
    }
    QSet<QChar> used;
    QWidget* window = button->window();
    for (auto* b : window->findChildren<QAbstractButton*>())
        if (b != button) used.insert(mnemonicOf(b->text()));
    for (auto* l : window->findChildren<QLabel*>()) used.insert(mnemonicOf(l->text()));
    for (auto* g : window->findChildren<QGroupBox*>()) used.insert(mnemonicOf(g->title()));
    // The letter it gives up goes back to the window's other buttons only when it opens again.
    button->setText(withMnemonic(text, used));
}

namespace {

// A row of push buttons (and spaces) only: a window's closing row of commands.
bool isButtonRow(QLayoutItem* item) {
    QLayout* l = item->layout();
    if (!l && item->widget()) l = item->widget()->layout();
    if (!l || l->count() == 0) return false;
    int buttons = 0;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* it = l->itemAt(i);
        if (it->spacerItem()) continue;
        if (!qobject_cast<QPushButton*>(it->widget())) return false;
        ++buttons;
    }
    return buttons > 0;
}

// Closes up the gaps of every layout of the window in the direction it is too big for `room`: a
// window a little too tall (or wide) for a small screen then fits whole rather than scrolling.
// The new least size of its content.
QSize tightened(QWidget* window, const QSize& room) {
    constexpr int kGap = 2, kMargin = 3;
    QLayout* top = window->layout();
    QSize least = top->totalMinimumSize();
    const bool tall = least.height() > room.height(), wide = least.width() > room.width();
    if (!tall && !wide) return least;
    for (QLayout* l : window->findChildren<QLayout*>()) {
        if (auto* box = qobject_cast<QBoxLayout*>(l)) {
            const bool vertical = box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop;
            if ((vertical ? tall : wide) && (box->spacing() < 0 || box->spacing() > kGap)) box->setSpacing(kGap);
        } else if (auto* grid = qobject_cast<QGridLayout*>(l)) {
            if (tall && (grid->verticalSpacing() < 0 || grid->verticalSpacing() > kGap)) grid->setVerticalSpacing(kGap);
            if (wide && (grid->horizontalSpacing() < 0 || grid->horizontalSpacing() > kGap)) grid->setHorizontalSpacing(kGap);
        } else if (auto* form = qobject_cast<QFormLayout*>(l)) {
            if (tall && (form->verticalSpacing() < 0 || form->verticalSpacing() > kGap)) form->setVerticalSpacing(kGap);
            if (wide && (form->horizontalSpacing() < 0 || form->horizontalSpacing() > kGap)) form->setHorizontalSpacing(kGap);
        }
        QMargins m = l->contentsMargins();
        if (tall) m = QMargins(m.left(), std::min(m.top(), kMargin), m.right(), std::min(m.bottom(), kMargin));
        if (wide) m = QMargins(std::min(m.left(), kMargin), m.top(), std::min(m.right(), kMargin), m.bottom());
        l->setContentsMargins(m);
    }
    // Each layout item keeps its widget's last size hints until the widget says they changed.
    for (QWidget* w : window->findChildren<QWidget*>()) w->updateGeometry();
    for (QLayout* l : window->findChildren<QLayout*>()) l->invalidate();
    top->invalidate();
    least = top->totalMinimumSize();
    return least;
}

// Sizes a window from its layout within `room`; content that cannot shrink that far scrolls.
void sizeFromLayout(QWidget* window, const QSize& room) {
    QSize want = window->layout() ? window->layout()->totalSizeHint() : window->sizeHint();
    if (!want.isValid()) want = window->size();
    // A window given a size where it was designed (its form's geometry) opens at that size, as far
    // as the screen allows: its layout alone may ask for less (a grid asks for a few rows).
    if (window->testAttribute(Qt::WA_Resized)) want = want.expandedTo(window->size());
    const QSize least = window->layout() ? tightened(window, room) : window->minimumSizeHint();
    if (window->layout() && (least.width() > room.width() || least.height() > room.height())) {
        // The content cannot shrink to the screen: it goes into a scroll area of its own, all but
        // a closing row of buttons, which stays in view below it.
        QLayout* content = window->layout();
        QLayoutItem* buttons = nullptr;
        if (qobject_cast<QBoxLayout*>(content) && content->count() > 1 && isButtonRow(content->itemAt(content->count() - 1)))
            buttons = content->takeAt(content->count() - 1);
        auto* inner = new QWidget;
        inner->setLayout(content);
        auto* scroll = new QScrollArea;
        scroll->setObjectName("windowScroll");
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(inner);
        auto* outer = new QVBoxLayout(window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(scroll);
        if (buttons) {
            auto* row = new QWidget;
            row->setObjectName("windowButtons");
            auto* rowLayout = new QVBoxLayout(row);
            rowLayout->setContentsMargins(content->contentsMargins().left(), 0, content->contentsMargins().right(),
                                          content->contentsMargins().bottom());
            if (QLayout* l = buttons->layout()) {
                rowLayout->addLayout(l);  // takes its buttons into the row
            } else {
                buttons->widget()->setParent(row);
                rowLayout->addWidget(buttons->widget());
                delete buttons;
            }
            outer->addWidget(row);
            if (window->isVisible()) row->show();
        }
        // Sized as it shows: its content is shown at once, not on the next pass of the event
        // loop (a grab or a click straight after show would find the window empty).
        if (window->isVisible()) scroll->show();
        window->setMinimumSize(0, 0);
    }
    const QSize size = want.expandedTo(window->minimumSize()).boundedTo(room);
    window->setMaximumSize(window->maximumSize().expandedTo(QSize(0, 0)));
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    window->resize(size.boundedTo(room).expandedTo(window->minimumSize()));
}

}  // namespace

namespace {

// The frame a window will get around its client area: none once framed (its frame geometry holds
// it), else the one seen on framed windows, else a title bar's room.
QMargins frameToCome(const QWidget* window) {
    if (framedNow(window)) return {};
    if (auto seen = seenWindowFrame()) return *seen;
    return {0, kTitleAllowance, 0, 0};
}

}  // namespace

void fitToScreen(QWidget* window, const QRect& available) {
    if (available.isEmpty()) return;
    // The client area leaves room for the frame's sides as well as for its title and foot.
    const QRect frame = window->frameGeometry(), client = window->geometry();
    const QMargins m = framedAround(frame, client) ? QMargins(client.left() - frame.left(), client.top() - frame.top(),
                                                  frame.right() - client.right(), frame.bottom() - client.bottom())
                                       : frameToCome(window);
    const QSize room(available.width() - m.left() - m.right(),
                     available.height() - std::max(kFrameAllowance, m.top() + m.bottom()));
    if (qobject_cast<QMainWindow*>(window)) {
        // The main window keeps its own size and docks, only never larger than the screen.
        if (!window->isMaximized()) window->resize(window->size().boundedTo(room));
    } else {
        sizeFromLayout(window, room);
    }
    keepOnScreen(window, available);
}

void keepOnScreen(QWidget* window, const QRect& available) {
    // Before the window manager frames it, a window is placed by its client area, and its title
    // bar will take room above that and its borders room at the sides and the foot.
    const QRect g = window->frameGeometry().marginsAdded(frameToCome(window));
    int x = std::clamp(g.left(), available.left(), std::max(available.left(), available.right() - g.width() + 1));
    int y = std::clamp(g.top(), available.top(), std::max(available.top(), available.bottom() - g.height() + 1));
    if (x != g.left() || y != g.top()) window->move(window->pos() + QPoint(x - g.left(), y - g.top()));
}

namespace {

// A window that grows once shown (its grids filled, its caption widened) is moved back onto the
// screen rather than left reaching past its edge.
class StayOnScreen : public QObject {
public:
    explicit StayOnScreen(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == window_ && e->type() == QEvent::Resize && window_->isVisible() && !window_->isMaximized())
            if (QScreen* s = window_->screen()) keepOnScreen(window_, s->availableGeometry());
        return false;
    }

private:
    QWidget* window_;
};

}  // namespace

namespace {

// Hides the other frames of a place when one of them shows.
class FramePlace : public QObject {
public:
    FramePlace(QWidget* frame, QList<QPointer<QWidget>> frames) : QObject(frame), frame_(frame), frames_(std::move(frames)) {
        frame->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == frame_ && e->type() == QEvent::ShowToParent)
            for (const QPointer<QWidget>& f : frames_)
                if (f && f != frame_ && !f->isHidden()) f->hide();
        return false;
    }

private:
    QWidget* frame_;
    QList<QPointer<QWidget>> frames_;
};

}  // namespace

void oneFrameAtATime(const QList<QWidget*>& frames) {
    if (frames.isEmpty()) return;
    QList<QPointer<QWidget>> held;
    for (QWidget* f : frames) held << f;
    for (int i = 0; i < frames.size(); ++i) {
        frames[i]->setProperty("vtFramePlace", QVariant::fromValue(reinterpret_cast<quintptr>(frames.front())));
        frames[i]->setProperty("vtFrameIndex", i);
        new FramePlace(frames[i], held);
    }
}

void scrollWithin(QWidget* frame, int leastHeight) {
    QLayout* own = frame->layout();
    if (!own) return;
    auto* inner = new QWidget;
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    innerLayout->setSpacing(own->spacing());
    while (QLayoutItem* item = own->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            innerLayout->addWidget(w);
            delete item;
        } else if (QLayout* l = item->layout()) {
            l->setParent(nullptr);
            innerLayout->addLayout(l);
            delete item;
        } else {
            innerLayout->addItem(item);
        }
    }
    auto* scroll = new QScrollArea(frame);
    scroll->setObjectName(frame->objectName() + "Scroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(inner);
    scroll->setMinimumHeight(leastHeight);
    // As wide as its contents, with room for the scroll bar.
    scroll->setMinimumWidth(inner->sizeHint().width() + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    own->addWidget(scroll);
}

void roomForFigure(QLineEdit* box, const QString& widest) {
    const int frame = box->hasFrame() ? 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
    const QMargins m = box->textMargins();
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(widest) + frame + m.left() + m.right() + 8);
}

void setUsable(QWidget* control, bool usable, const QString& whyNot) {
    if (!control->property("usableTip").isValid()) control->setProperty("usableTip", control->toolTip());
    control->setEnabled(usable);
    control->setToolTip(usable ? control->property("usableTip").toString() : whyNot);
}

namespace {

// Keeps a control's tooltip to its reason while it is greyed (see explainGreyed).
class GreyedReason : public QObject {
public:
    GreyedReason(QWidget* control, std::function<QString()> why)
        : QObject(control), control_(control), why_(std::move(why)) {
        setObjectName(kName);
        control->installEventFilter(this);
        update();
    }
    static constexpr const char* kName = "greyedReason";

    void update() {
        if (!control_->isEnabled()) {
            const QString why = why_();
            if (why.isEmpty()) return;
            if (!told_) own_ = control_->toolTip();
            told_ = true;
            if (control_->toolTip() != why) control_->setToolTip(why);
        } else if (told_) {
            told_ = false;
            control_->setToolTip(own_);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The reason is asked again as the tooltip shows: what the window shows may have changed.
        if (watched == control_ && (e->type() == QEvent::EnabledChange || e->type() == QEvent::ToolTip)) update();
        return false;
    }

private:
    QWidget* control_;
    QString own_;
    bool told_ = false;
    std::function<QString()> why_;
};

}  // namespace

void explainGreyed(QWidget* control, std::function<QString()> why) { new GreyedReason(control, std::move(why)); }

void refreshGreyedReasons(QWidget* window) {
    for (QObject* o : window->findChildren<QObject*>(GreyedReason::kName))
        if (auto* reason = dynamic_cast<GreyedReason*>(o)) reason->update();
}

void addMenuMnemonics(const QList<QAction*>& actions) {
    QSet<QChar> used;
    for (QAction* a : actions)
        if (QChar m = mnemonicOf(a->text()); !m.isNull()) used.insert(m);
    for (QAction* a : actions) {
        if (a->isSeparator() || a->text().isEmpty()) continue;
        if (mnemonicOf(a->text()).isNull()) a->setText(withMnemonic(a->text(), used));
        if (QMenu* m = a->menu()) {
            addMenuMnemonics(m->actions());
            // Entries a window adds as the menu opens get theirs then.
            if (!m->property("vtMnemonics").toBool()) {
                m->setProperty("vtMnemonics", true);
                QObject::connect(m, &QMenu::aboutToShow, m, [m] { addMenuMnemonics(m->actions()); });
            }
        }
    }
}

namespace {

constexpr const char* kSettledCaption = "vtSettledCaption";
constexpr const char* kSettling = "vtSettling";

void recordCaptions(QWidget* window) {
    for (auto* b : window->findChildren<QAbstractButton*>()) b->setProperty(kSettledCaption, b->text());
}

// A window sets some captions while it runs (New turning its buttons into "&Save" and "C&ancel"),
// after its letters were shared out: a caption seen changed has the window share them out again
// before the user can press one, whatever order its captions were set in.
class CaptionWatch : public QObject {
public:
    static void install() {
        static CaptionWatch* watch = [] {
            auto* w = new CaptionWatch;
            w->setParent(qApp);
            qApp->installEventFilter(w);
            return w;
        }();
        (void)watch;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        auto* b = qobject_cast<QAbstractButton*>(o);
        if (!b || b->property(kSettledCaption).toString() == b->text()) return false;
        QWidget* window = b->window();
        if (!window->property("vtPrepared").toBool() || window->property(kSettling).toBool()) return false;
        window->setProperty(kSettling, true);
        QMetaObject::invokeMethod(this, [w = QPointer<QWidget>(window)] { settleMnemonics(w); }, Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

void settleMnemonics(QWidget* window) {
    if (!window) return;
    window->setProperty(kSettling, false);
    addMnemonics(window);
    recordCaptions(window);
}

void prepareWindow(QWidget* window) {
    if (!window || !window->isWindow() || window->property("vtPrepared").toBool()) return;
    if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) return;
    window->setProperty("vtPrepared", true);
    // A window held above the main window (see formLoad) names it as the window it belongs to;
    // shown before the main window, it has none to name.
    if (window->windowType() == Qt::Dialog && !window->parentWidget() && window->windowHandle()) {
        QWidget* main = findForm(win::MDI);
        if (main && main != window && main->windowHandle()) window->windowHandle()->setTransientParent(main->windowHandle());
    }
    addMnemonics(window);
    recordCaptions(window);
    CaptionWatch::install();
    for (auto* bar : window->findChildren<QMenuBar*>()) addMenuMnemonics(bar->actions());
    fitFigures(window);
    // A message box sizes itself when it shows (wrapping its text to the screen); sized from its
    // layout first, a long unwrapped text would put it into a scroll area a few words wide.
    if (qobject_cast<QMessageBox*>(window)) return;
    // Room for the line that says what a command stored, before the window is fitted and shown.
    reserveFootRoom(window);
    if (QScreen* s = window->screen()) {
        // A dialog nobody placed opens over the window it belongs to (Qt would centre it there,
        // but not once it has been moved onto the screen below).
        if (qobject_cast<QDialog*>(window) && !window->testAttribute(Qt::WA_Moved) && window->parentWidget()) {
            const QRect over = window->parentWidget()->window()->frameGeometry();
            const QSize size = window->size().expandedTo(window->sizeHint());
            window->move(over.center() - QPoint(size.width() / 2, size.height() / 2));
        }
        fitToScreen(window, s->availableGeometry());
        // A window put into a scroll area keeps the room below its closing row.
        reserveFootRoom(window);
        // Wide enough for its whole caption beside the title bar's buttons, as far as the screen
        // allows (the window manager cuts a longer caption).
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const int caption = QFontMetrics(font).horizontalAdvance(window->windowTitle().remove("[*]")) + 120;
        const int need = std::min(caption, s->availableGeometry().width() - 2 * kFrameAllowance);
        if (window->minimumWidth() < need) window->setMinimumWidth(need);
        if (window->width() < need) window->resize(need, window->height());
        keepOnScreen(window, s->availableGeometry());
    }
    new StayOnScreen(window);
}

}  // namespace vt::ui
