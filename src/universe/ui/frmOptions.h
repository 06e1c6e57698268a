#pragma once
// The generation choice dialog: one question of a controlled generation run, answered from a list
// or typed, or left to the dice for this value, the rest of the star or the rest of the run.
#include <QDialog>
#include <memory>

#include "universe/chooser.h"

namespace Ui {
class frmOptions;
}

namespace vt::ui {

class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(const OptionQuestion& question, QWidget* parent = nullptr);
    ~frmOptions() override;

    // The answer as the dialog left it: a closed dialog answers the value it held.
    OptionAnswer answer() const { return answer_; }

protected:
    // Escape ends the whole run (the close box answers the value held).
    void keyPressEvent(QKeyEvent* e) override;

private:
    void select();
    void random(OptionButton button);

    std::unique_ptr<Ui::frmOptions> ui_;
    OptionQuestion question_;
    OptionAnswer answer_{OptionButton::Closed, 0};
    bool useList_ = true;
};

// The chooser of a controlled run in the program: each question in a fresh modal frmOptions, the
// Yes/No/Cancel questions as message boxes. No transaction is held while the user answers.
class WindowChooser : public GenerationChooser {
public:
    explicit WindowChooser(QWidget* parent = nullptr) : parent_(parent) {}
    OptionAnswer choose(const OptionQuestion& q) override;
    Answer decide(const std::string& text) override;
    bool yesNo(const std::string& text) override;

private:
    QWidget* parent_;
};

}  // namespace vt::ui
