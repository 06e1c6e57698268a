#pragma once
// "Commercial Freight Network": one race's freight tasks, capacity and government freighter
// pool. The window shows a freight::FreightForm and hands every choice to the domain, which runs
// the cascade that choice sets off; the window then shows the form again.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/moneytext.h"
#include "core/ui/tablemodel.h"
#include "freight/form.h"

namespace Ui {
class frmSelectSystem;
}
class QComboBox;

namespace vt::ui {

class RaceChooser;

class frmSelectSystem : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmSelectSystem(QWidget* parent = nullptr);
    ~frmSelectSystem() override;

    const freight::FreightForm& form() const { return form_; }
    // The boxes that show money, with their forms: the window's own rules give one decimal for
    // the task's cost and the system's income, and the shortest text for the listed tasks' costs.
    static std::vector<MoneyBox> moneyBoxes();

private:
    // Runs one procedure on the form in an action; a failed action leaves the form as it was.
    // Shows what the procedure told; false when the action failed.
    bool act(const char* name, const std::function<void(freight::FreightForm&)>& step);
    void chooseStmp(int index);
    void addTask();
    void deleteTask();
    void removeFreighters();
    void show();
    void showBalance();
    void showList(QComboBox* box, const freight::Choice& c);
    void setFocusTo(freight::FreightField field);

    std::unique_ptr<Ui::frmSelectSystem> ui_;
    TableModel<freight::TaskLine>* tasks_ = nullptr;
    freight::FreightForm form_;
    RaceChooser* chooser_ = nullptr;
    bool showing_ = false;  // controls set by the window itself: no handler runs
    QString plainTitle_;    // the caption without the economics window's funds
};

// The control of a figure or list a refusal points at.
const char* freightFieldControl(freight::FreightField field);

}  // namespace vt::ui
