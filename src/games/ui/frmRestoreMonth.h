#pragma once
// "Restore an Earlier Month": the kept copies of the game (turn, when taken, size, damage), shown at
// once and each copy's pages then checked in the background ("checking…" until its check is done),
// the chosen one checked whole, the question naming what is lost, and the restore, after which the
// game opens again.
#include <QDialog>
#include <QPoint>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "core/access.h"
#include "core/keptmonths.h"
#include "core/ui/tablemodel.h"

namespace Ui {
class frmRestoreMonth;
}

namespace vt::ui {

class frmRestoreMonth : public QDialog {
    Q_OBJECT
public:
    // Acts with `access` (the Space Master's; the access now when none was made) and closes when
    // it ends.
    explicit frmRestoreMonth(RaceAccess access = {}, QWidget* parent = nullptr);
    ~frmRestoreMonth() override;

    void fill();
    TableModel<months::Listed>* model() const { return model_; }
    // Waits until every row's page check has ended (tests; the window never waits).
    void waitForChecks();
    // Restores the selected copy after the question; true when the game was restored.
    bool cmdRestore_Click();

private:
    void selectionChanged();
    // Brings the window back to `place`, shown, raised and active, so that the next box opens
    // over it and Escape reaches it.
    void takeFront(QPoint place);
    // The chosen row, or none.
    months::Listed* chosen();
    // Chooses the newest whole copy of the game's line (see fill).
    void chooseNewestWhole();
    void selectOurs(long id);
    // Each row's pages checked on the pool, its row told when done (fill's own round only).
    void startChecks();
    void checked(long id, int round, const months::PageCheck& pages);

    std::unique_ptr<Ui::frmRestoreMonth> ui_;
    TableModel<months::Listed>* model_ = nullptr;
    std::vector<months::Listed> rows_;
    RaceAccess access_;
    // Checks of an earlier fill still running are not shown: each fill is a new round.
    int round_ = 0;
    // The row chosen is the window's own choice, not the referee's (choosing_: being made now).
    bool chosenByUs_ = true, choosing_ = false;
    std::shared_ptr<std::atomic<bool>> closing_ = std::make_shared<std::atomic<bool>>(false);
    QThreadPool checks_;
};

inline const char* kNoMonthsKept = "No earlier months of this game are kept.";
inline const char* kChooseMonth = "Choose the month to restore";
inline const char* kChecking = "checking…";

}  // namespace vt::ui
