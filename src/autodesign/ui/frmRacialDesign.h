#pragma once
// "Racial Design": the races of the current game and a percentage box that nothing reads.
#include <QWidget>
#include <memory>

namespace Ui {
class frmRacialDesign;
}

namespace vt::ui {

class frmRacialDesign : public QWidget {
    Q_OBJECT
public:
    explicit frmRacialDesign(QWidget* parent = nullptr);
    ~frmRacialDesign() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<Ui::frmRacialDesign> ui_;
};

}  // namespace vt::ui
