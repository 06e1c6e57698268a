#pragma once
// The government types editor: the types in a grid, the shown type's eleven modifiers in boxes,
// Save, Add New and Delete (user-defined types only).
#include <QDialog>
#include <array>
#include <memory>

#include "core/ui/refereecontrols.h"
#include "core/ui/tablemodel.h"
#include "races/govtypes_edit.h"

class QLineEdit;

namespace Ui {
class frmGovTypes;
}

namespace vt::ui {

class frmGovTypes : public QDialog {
    Q_OBJECT
public:
    explicit frmGovTypes(QWidget* parent = nullptr);
    ~frmGovTypes() override;

    void PopulateGrid();
    // The type whose modifiers the boxes show; 0 for none.
    int32_t shownTypeID() const { return shown_; }
    TableModel<GovTypeLine>* model() const { return model_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void rowChanged();
    void showType(int32_t id);
    std::array<std::string, kGovModifiers> boxTexts() const;
    // Save of the type shown; false when refused or gone.
    bool saveShown();
    void cmdSave_Click();
    void cmdNew_Click();
    void cmdDelete_Click();
    bool askAboutEdits();

    std::unique_ptr<Ui::frmGovTypes> ui_;
    std::unique_ptr<RefereeControls> referee_;  // the changes are the Space Master's
    TableModel<GovTypeLine>* model_ = nullptr;
    std::array<QLineEdit*, kGovModifiers> boxes_{};
    int32_t shown_ = 0;
    bool edited_ = false;
    bool filling_ = false;
    bool closing_ = false;
};

}  // namespace vt::ui
