#pragma once
// "System Notes": the default race's note on the system the system window shows.
#include <QDialog>
#include <memory>

#include "row/ids.h"

namespace Ui {
class frmSystemNotes;
}

namespace vt {
class SystemWindowModel;
}

namespace vt::ui {

class frmSystemNotes : public QDialog {
    Q_OBJECT
public:
    frmSystemNotes(SystemWindowModel& model, SystemId systemID, QWidget* parent = nullptr);
    ~frmSystemNotes() override;
    // Save stored the note (the dialog closes either way).
    bool stored() const { return stored_; }

protected:
    void done(int r) override;

private:
    std::unique_ptr<Ui::frmSystemNotes> ui_;
    SystemWindowModel& model_;
    SystemId systemID_;
    bool stored_ = false;
};

}  // namespace vt::ui
