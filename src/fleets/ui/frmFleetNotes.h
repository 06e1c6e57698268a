#pragma once
// "Crew Grade Increases": the list of ships whose crews rose a grade in a recorded battle.
#include <QWidget>
#include <memory>
#include <string>

namespace Ui {
class frmFleetNotes;
}

namespace vt::ui {

class frmFleetNotes : public QWidget {
    Q_OBJECT
public:
    explicit frmFleetNotes(QWidget* parent = nullptr);
    ~frmFleetNotes() override;
    void setNotes(const std::string& text);
    std::string notes() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<Ui::frmFleetNotes> ui_;
};

}  // namespace vt::ui
