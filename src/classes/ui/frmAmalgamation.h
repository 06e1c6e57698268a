#pragma once
// "Amalgamation": one race of the game merged into another, with a report of every step.
#include <QWidget>
#include <memory>

namespace Ui {
class frmAmalgamation;
}

namespace vt::ui {

class frmAmalgamation : public QWidget {
    Q_OBJECT
public:
    explicit frmAmalgamation(QWidget* parent = nullptr);
    ~frmAmalgamation() override;
    void PopulateRaceList();

private:
    void amalgamate();

    std::unique_ptr<Ui::frmAmalgamation> ui_;
};

}  // namespace vt::ui
