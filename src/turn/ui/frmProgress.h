#pragma once
// "Progress of End Turn Sequence": the log of the month's run, the step running and how far the
// run is. It takes no input: while it is up the program repaints but starts no other command,
// and it closes itself when the run ends.
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <optional>

#include "core/errors.h"
#include "core/monthrun.h"

namespace Ui {
class frmProgress;
}

namespace vt::ui {

class frmProgress : public QDialog, public month::ProgressSink {
    Q_OBJECT
public:
    explicit frmProgress(QWidget* parent = nullptr);
    ~frmProgress() override;

    void announce(const std::string& caption, bool logged, int done, int total) override;
    void line(const std::string& text) override;
    void tick() override;
    void pulse() override;
    // Shows the window and has it painted before the run goes on.
    void showPainted();
    // The run has ended: the window may close. It leaves the window registry, keeping its
    // position; the failure of that save is given back, for the caller to tell beside the month.
    std::optional<VtError> finish();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addText(const QString& text);
    void addDot();
    void pump();

    std::unique_ptr<Ui::frmProgress> ui_;
    QTimer dots_;
    QElapsedTimer sincePump_;
    QElapsedTimer sinceDot_;
    QString caption_;
    bool running_ = true;
    bool first_ = true;
};

// The run behind "Next Turn", asked in `askedTurn` (none: the turn shown now): the Space Master
// check, then the month under this window; a second run is refused while one goes on, and the
// month is refused when another copy has ended that turn since. True when the month was ended.
bool runNextTurn(std::optional<int> askedTurn = std::nullopt);

}  // namespace vt::ui
