#pragma once
// "Colonization Cost": holds, quarters, turns and cost of moving colonists to a world of one
// environment.
#include <QWidget>
#include <memory>

namespace Ui {
class frmColonizationCost;
}

namespace vt::ui {

class frmColonizationCost : public QWidget {
    Q_OBJECT
public:
    explicit frmColonizationCost(QWidget* parent = nullptr);
    ~frmColonizationCost() override;
    void PopulateEnv();
    void Calculate();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<Ui::frmColonizationCost> ui_;
};

}  // namespace vt::ui
