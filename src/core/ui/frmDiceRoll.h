#pragma once
// "Dice Rolls": the window over core/diceroll. Its layout is frmDiceRoll.ui.
#include <QWidget>
#include <memory>

namespace Ui {
class frmDiceRoll;
}

namespace vt::ui {

class frmDiceRoll : public QWidget {
    Q_OBJECT
public:
    explicit frmDiceRoll(QWidget* parent = nullptr);
    ~frmDiceRoll() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void roll();

    std::unique_ptr<Ui::frmDiceRoll> ui_;
};

}  // namespace vt::ui
