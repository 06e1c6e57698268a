#pragma once
// The class name picker: the default race's themed class names not yet given out.
#include <QDialog>
#include <memory>
#include <optional>

#include "classes/companions.h"
#include "core/loggedon.h"

namespace Ui {
class frmSelectClassName;
}

namespace vt::ui {

class frmSelectClassName : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectClassName(QWidget* parent = nullptr);
    ~frmSelectClassName() override;
    // The choice after Save on a name; nullopt after Cancel or Save on "No Names Available".
    const std::optional<classes::ChosenClassName>& choice() const { return choice_; }

private:
    void fillNames();
    void cmdSelect_Click();
    std::unique_ptr<Ui::frmSelectClassName> ui_;
    RaceAccess access_ = currentAccess();  // the default race's as the log-on stands
    RaceId raceID_ = loggedOnRace();  // whose names it offers, as the log-on stands
    std::optional<classes::ChosenClassName> choice_;
};

// Shows the picker modally for the default race: its race and name, or nullopt when cancelled.
std::optional<classes::ChosenClassName> pickClassName();

}  // namespace vt::ui
