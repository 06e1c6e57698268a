#pragma once
// "Crew Grade Increases": the list of ships whose crews rose a grade in a recorded battle.
#include "core/ui/registeredwindow.h"
#include <memory>
#include <string>

namespace Ui {
class frmFleetNotes;
}

namespace vt::ui {

class frmFleetNotes : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmFleetNotes(QWidget* parent = nullptr);
    ~frmFleetNotes() override;
    void setNotes(const std::string& text);
    std::string notes() const;

private:
    std::unique_ptr<Ui::frmFleetNotes> ui_;
};

}  // namespace vt::ui
