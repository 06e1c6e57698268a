#pragma once
// "Fleet Movement Interactions": the month's interaction report and the five options that shape
// it, each stored the moment its box is clicked. The report itself is fleets/interactions.
#include <QWidget>
#include <memory>

namespace Ui {
class frmCompareFleets;
}

namespace vt::ui {

class frmCompareFleets : public QWidget {
    Q_OBJECT
public:
    explicit frmCompareFleets(QWidget* parent = nullptr);
    ~frmCompareFleets() override;

    // Shows the current game's options and report, the end of the report in view.
    void DisplayFleetInfo();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<Ui::frmCompareFleets> ui_;
};

}  // namespace vt::ui
