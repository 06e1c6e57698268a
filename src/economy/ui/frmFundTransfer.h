#pragma once
// "Money Transfers": one race pays another, once or every month.
#include <QWidget>
#include <memory>

namespace Ui {
class frmFundTransfer;
}

namespace vt::ui {

class frmFundTransfer : public QWidget {
    Q_OBJECT
public:
    explicit frmFundTransfer(QWidget* parent = nullptr);
    ~frmFundTransfer() override;
    void PopulateRaceList();
    void CheckMatch();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void chooseSender();
    int32_t sender() const;
    int32_t receiver() const;

    std::unique_ptr<Ui::frmFundTransfer> ui_;
    bool loading_ = false;
};

}  // namespace vt::ui
