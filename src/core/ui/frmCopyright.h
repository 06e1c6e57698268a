#pragma once
// The information window: the program's notices. At start-up it closes itself after a few
// seconds; opened from the Help menu it stays until closed.
#include <QDialog>
#include <QTimer>

#include <memory>

namespace Ui {
class frmCopyright;
}

namespace vt::ui {

class frmCopyright : public QDialog {
    Q_OBJECT
public:
    // `interval` is the timer's interval in ms (3000 in the program).
    explicit frmCopyright(QWidget* parent = nullptr, int interval = 3000);
    ~frmCopyright() override;

    QTimer* Timer1() { return &timer_; }
    // One tick of the timer: closes the window unless it was opened from the menu.
    void Timer1_Timer();

    // The notices, built from the installation's texts.
    static QString noticeText();
    // The licence the program is shared under, as the package's copyright file states it.
    static QString rightsNotice();
    static QString titleLine();

private:
    std::unique_ptr<Ui::frmCopyright> ui_;
    QTimer timer_;
};

}  // namespace vt::ui
