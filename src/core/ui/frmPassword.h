#pragma once
// The password window: every password of the program is asked here. The caller gives the
// caption and the check of an entry; a refused entry keeps the window open. Its layout is
// frmPassword.ui.
#include <QDialog>
#include <functional>
#include <string>

#include <memory>

namespace Ui {
class frmPassword;
}

namespace vt::ui {

class frmPassword : public QDialog {
    Q_OBJECT
public:
    frmPassword(const QString& caption, std::function<bool(const std::string&)> accept, QWidget* parent = nullptr);
    ~frmPassword() override;

    static constexpr int kMaxLength = 24;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cmdOK_Click();

    std::function<bool(const std::string&)> accept_;
    std::unique_ptr<Ui::frmPassword> ui_;
};

}  // namespace vt::ui
