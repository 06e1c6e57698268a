#pragma once
// "Maintenance Settings": the maintenance percentage of each design type.
#include <QWidget>
#include <array>
#include <memory>

#include "core/ui/refereecontrols.h"

class QCloseEvent;
class QLineEdit;

namespace Ui {
class frmMaint;
}

namespace vt::ui {

class frmMaint : public QWidget {
    Q_OBJECT
public:
    explicit frmMaint(QWidget* parent = nullptr);
    ~frmMaint() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void save();

    std::unique_ptr<Ui::frmMaint> ui_;
    std::unique_ptr<RefereeControls> referee_;  // the changes are the Space Master's
    std::array<QLineEdit*, 8> txtMaint_{};
};

}  // namespace vt::ui
