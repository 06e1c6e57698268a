#pragma once
// The refit cost table: fixed costs of refitting one class of the default race into another of
// the same hull type.
#include "core/ui/registeredwindow.h"
#include <memory>

#include "core/services.h"

namespace Ui {
class frmRefit;
}

namespace vt::ui {

class frmRefit : public RegisteredWindow {
    Q_OBJECT
public:
    // `openClassID`: the class to select first (0: the first class).
    explicit frmRefit(long openClassID = 0, QWidget* parent = nullptr);
    ~frmRefit() override;
    void PopulateClassList();

private:
    void cboClass_Click();
    void cboNewClass_Click();
    void cmdSave_Click();
    std::unique_ptr<Ui::frmRefit> ui_;
    long nOpenClassID_ = 0;
    RaceId raceID_;  // whose classes it shows: the logged-on race when it opened
};

// The refit cost table for the default race; refuses (plain message, nullptr) without one.
QWidget* makeRefitWindow(const OpenArgs& args);

}  // namespace vt::ui
