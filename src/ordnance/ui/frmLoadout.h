#pragma once
// "Quick Loadout Calculator": up to 16 ordnance types with their rounds, cost and space; opened
// for a class (modal) it stores the loadout as the class's standard, opened from the menu it only
// calculates.
#include <QDialog>
#include <memory>

#include "core/services.h"
#include "ordnance/classloadout.h"

namespace Ui {
class frmLoadout;
}

class QLabel;
class QLineEdit;
class QPushButton;

namespace vt::ui {

class ItemList;

class frmLoadout : public QDialog {
    Q_OBJECT
public:
    // The class and race come from `args`, the kind of loadout from the window values.
    explicit frmLoadout(const OpenArgs& args, QWidget* parent = nullptr);
    ~frmLoadout() override;

    void lstMsl_Click();
    void lstMsl_DblClick();
    void UpdateMsl(int row);
    void CalculateTotalCost();

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void showRow(int row);

    std::unique_ptr<Ui::frmLoadout> ui_;
    std::unique_ptr<ItemList> list_;
    RaceAccess access_;
    std::unique_ptr<ordnance::LoadoutCalc> calc_;
    QLabel* names_[ordnance::LoadoutCalc::kRows] = {};
    QLineEdit* numbers_[ordnance::LoadoutCalc::kRows] = {};
    QLineEdit* costs_[ordnance::LoadoutCalc::kRows] = {};
    QLineEdit* spaces_[ordnance::LoadoutCalc::kRows] = {};
    QPushButton* removes_[ordnance::LoadoutCalc::kRows] = {};
    bool unloaded_ = false;
};

}  // namespace vt::ui
