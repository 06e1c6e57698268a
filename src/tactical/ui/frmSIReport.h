#pragma once
// "Racial Item Analysis": a race's items of the ticked kinds, system by system.
#include "core/ui/registeredwindow.h"
#include <memory>
#include <vector>

#include "core/ui/tablemodel.h"
#include "tactical/sireport.h"

class QCheckBox;

namespace Ui {
class frmSIReport;
}

namespace vt::ui {

class RaceChooser;

class frmSIReport : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmSIReport(QWidget* parent = nullptr);
    ~frmSIReport() override;
    void PopulateRaceList();
    void CreateOptionList();
    void Search();
    // Double-click sorting: names as text, counts largest first; again reverses.
    void sortBy(int column);
    const std::vector<QCheckBox*>& kindBoxes() const { return boxes_; }

private:
    void showRows();

    std::unique_ptr<Ui::frmSIReport> ui_;
    std::vector<tactical::ItemKind> kinds_;
    std::vector<QCheckBox*> boxes_;
    std::vector<tactical::ReportRow> rows_;
    std::vector<QString> headers_;
    int lastSortCol_ = 0;
    bool firstOrder_ = false;
    RaceChooser* chooser_ = nullptr;  // the race and the access it was granted with
};

}  // namespace vt::ui
