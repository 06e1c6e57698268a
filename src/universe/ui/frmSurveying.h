#pragma once
// "System Survey Information": the default race's eight survey values of one system, each a
// box coupled to a slider, and the turn they were last saved.
#include <QDialog>
#include <array>
#include <memory>

#include "core/access.h"

class QLineEdit;
class QSlider;

namespace Ui {
class frmSurveying;
}

namespace vt::ui {

class frmSurveying : public QDialog {
    Q_OBJECT
public:
    // `access`: what the opener was granted; the logged-on race's access when none was made.
    explicit frmSurveying(SystemId systemID, const RaceAccess& access = {}, QWidget* parent = nullptr);
    ~frmSurveying() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void save();

    std::unique_ptr<Ui::frmSurveying> ui_;
    SystemId systemID_;
    RaceAccess access_;
    RaceId raceID_;  // whose survey it shows: the logged-on race when it opened
    std::array<QLineEdit*, 8> boxes_{};
    std::array<QSlider*, 8> sliders_{};
};

}  // namespace vt::ui
