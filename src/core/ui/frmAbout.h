#pragma once
// The about window: the program's title and version, and the system information tool. Its
// layout is frmAbout.ui.
#include <QDialog>
#include <memory>

namespace Ui {
class frmAbout;
}

namespace vt::ui {

inline const char* kProgramTitle = "Veltrane Assistant";
inline const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";

// "Game folder: " and the folder the program works in (its databases, settings, kept months and
// results), for the About and Information windows.
QString gameFolderLine();

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    // Starts the system information tool named by the installation, or says it is unavailable.
    void cmdSysInfo_Click();

private:
    std::unique_ptr<Ui::frmAbout> ui_;
};

}  // namespace vt::ui
