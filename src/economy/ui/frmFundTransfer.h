#pragma once
// "Money Transfers": one race pays another, once or every month.
#include <QWidget>
#include <memory>
#include "core/access.h"

namespace Ui {
class frmFundTransfer;
}

namespace vt::ui {

class RaceChooser;

class frmFundTransfer : public QWidget {
    Q_OBJECT
public:
    explicit frmFundTransfer(QWidget* parent = nullptr);
    ~frmFundTransfer() override;
    void PopulateRaceList();
    void CheckMatch();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    RaceChooser* chooser_ = nullptr;  // the sending race, with the access its choice was granted with
    const RaceAccess& access() const;
    int32_t sender() const;
    int32_t receiver() const;

    std::unique_ptr<Ui::frmFundTransfer> ui_;
    bool loading_ = false;
};

}  // namespace vt::ui
