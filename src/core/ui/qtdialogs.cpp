#include "core/ui/qtdialogs.h"

#include "core/ui/frmPassword.h"
#include "core/ui/windowregistry.h"
#include "core/ui/qstrings.h"
#include "core/windowids.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QTreeView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QWindow>

namespace vt::ui {

namespace {
// The window the last box gave the focus back to, until the window system has done it: a box
// right after another (slow work between them handles no events) finds no active window yet, and
// opened over the main window, which then kept the focus and Escape when it closed.
QPointer<QWidget>& givenBack() {
    static QPointer<QWidget> window;
    static const bool watched = [] {
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* now) {
            if (now) window = nullptr;
        });
        return true;
    }();
    (void)watched;
    return window;
}

// The window that had the focus last, kept while none has it: a progress window just hidden
// leaves no window active until the window system hands the focus on.
QPointer<QWidget>& lastActive() {
    static QPointer<QWidget> window;
    static const bool watched = [] {
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* now) {
            if (!now) return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == now) window = w;
        });
        return true;
    }();
    (void)watched;
    return window;
}

// The window a box opens over: the active one, or the main window while a menu is up (a box
// parented to the closing menu would open in the screen's corner).
QWidget* parent() {
    QWidget* w = QApplication::activeWindow();
    if (!w) w = lastActive();
    // A progress window just hidden: the box is for the window it served, which gets the focus back.
    if (w && !w->isVisible() && w->parentWidget()) w = w->parentWidget()->window();
    if (w && (w->windowType() == Qt::Popup || !w->isVisible())) w = nullptr;
    if (!w && givenBack() && givenBack()->isVisible()) w = givenBack();
    if (!w) w = findForm(win::MDI);
    return w;
}
// Gives the focus back to the window a box opened over when the box closes: a window manager
// may hand it to the main window instead, and Escape and the window's keys then go there. Asked
// for even when Qt still counts the window active: after two boxes in a row that count is stale
// (the window system's answer to the first request has not come), and the main window got it.
class FocusBack {
public:
    explicit FocusBack(QWidget* w) : window_(w) {}
    ~FocusBack() {
        if (window_ && window_->isVisible()) {
            givenBack() = window_;
            window_->activateWindow();
        }
    }
    QWidget* window() const { return window_; }
private:
    QPointer<QWidget> window_;
};

using vt::ui::shorthand::q;
QString titleOr(const std::string& title) { return title.empty() ? QApplication::applicationName() : q(title); }

// A message box wide enough for its whole title: Qt sizes it by its text alone, and the window
// manager then cuts a long title short.
QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const std::string& title, const std::string& text,
                                    QMessageBox::StandardButtons buttons) {
    const FocusBack back(parent());
    QMessageBox box(icon, titleOr(title), q(text), buttons, back.window());
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const int needed = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 120;
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
    return box.standardButton(box.clickedButton());
}
}  // namespace

QtDialogs::QtDialogs() { (void)lastActive(); }

void QtDialogs::message(const std::string& text, const std::string& title) {
    showBox(QMessageBox::Information, title, text, QMessageBox::Ok);
}

bool QtDialogs::yesNo(const std::string& text, const std::string& title) {
    return showBox(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Answer QtDialogs::yesNoCancel(const std::string& text, const std::string& title) {
    auto r = showBox(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
}

std::optional<std::string> QtDialogs::inputText(const std::string& prompt, const std::string& title,
                                                const std::string& initial) {
    const FocusBack back(parent());
    QInputDialog d(back.window());
    d.setWindowTitle(titleOr(title));
    d.setLabelText(q(prompt));
    d.setTextValue(q(initial));
    fitTitle(&d);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.textValue().toStdString();
}

bool QtDialogs::passwordWindow(const std::string& caption, const std::function<bool(const std::string&)>& accept) {
    const FocusBack back(parent());
    frmPassword w(q(caption), accept, back.window());
    return w.exec() == QDialog::Accepted;
}

std::optional<std::string> QtDialogs::chooseFile(const std::string& title, const std::string& filter,
                                                 const std::string& folder, bool forSaving) {
    const FocusBack back(parent());
    QFileDialog d(back.window(), q(title), q(folder), q(filter));
    d.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setViewMode(QFileDialog::Detail);
    // Qt's own dialog opens too narrow for its columns: names and dates come out cut short.
    d.resize(860, 500);
    if (auto* view = d.findChild<QTreeView*>()) {
        const QFontMetrics fm(view->font());
        QHeaderView* h = view->header();
        h->resizeSection(0, 300);
        h->resizeSection(1, fm.horizontalAdvance("9999.9 MiB") + 24);
        h->resizeSection(2, fm.horizontalAdvance("JET Database File") + 40);
        h->setStretchLastSection(true);
    }
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    const QString f = d.selectedFiles().first();
    if (f.isEmpty()) return std::nullopt;
    return f.toStdString();
}

}  // namespace vt::ui
