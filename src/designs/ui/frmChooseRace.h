#pragma once
// "Choose Race": the race a new class goes to and its name, offered from the race's themed
// names or the design's name. Modal; closed in any way but Save it chooses nothing and gives
// back the themed names its picks took.
#include <QDialog>
#include <memory>
#include <optional>

#include "designs/records.h"

namespace Ui {
class frmChooseRace;
}

namespace vt::ui {

class frmChooseRace : public QDialog {
    Q_OBJECT
public:
    frmChooseRace(RaceId defaultRaceID, bool spaceMaster, bool noThemedName, const std::string& designName,
                  QWidget* parent = nullptr);
    ~frmChooseRace() override;

    // The choice made by Save; nullopt otherwise.
    const std::optional<ClassNamePicker::Choice>& choice() const { return choice_; }

    void done(int result) override;

private:
    void pick(int index);
    void save();

    std::unique_ptr<Ui::frmChooseRace> ui_;
    std::unique_ptr<ClassNamePicker> picker_;
    std::optional<ClassNamePicker::Choice> choice_;
};

}  // namespace vt::ui
