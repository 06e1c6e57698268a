#pragma once
// What every calculator window shares: closing on Escape, the hot keys, its place on the screen,
// reading and filling its boxes by name, and showing a refusal.
#include <QWidget>
#include <string>
#include <vector>

#include "combat/calcinput.h"

namespace vt::ui {

class CalcWindow : public QWidget {
public:
    // `remember`: the window restores and stores its position.
    CalcWindow(const QString& name, bool remember);

    // A figure and the object name of the box that holds it; "%row" in the name stands for the
    // refusal's row.
    struct FieldBox {
        combat::Field field;
        const char* name;
    };
    const std::vector<FieldBox>& fieldBoxes() const { return fields_; }

protected:
    // Called once the form is set up: sizes the window to its contents (unless `fitContents` is
    // false: the window has sized itself), registers it and places it.
    void finishSetup(bool fitContents = true);
    std::string text(const char* name) const;
    void setText(const char* name, const std::string& value);
    bool ticked(const char* name) const;
    void mapFields(std::vector<FieldBox> fields) { fields_ = std::move(fields); }
    // The box of the figure a refusal names; nullptr when the window has none.
    virtual QWidget* boxOf(const combat::Refusal& r) const;
    // The plain message without a title, and the focus to the box of the figure named.
    void refuse(const combat::Refusal& r);
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QString name_;
    bool remember_;
    std::vector<FieldBox> fields_;
};

// A calculator window over its Designer form.
template <class Form>
class FormWindow : public CalcWindow {
public:
    FormWindow(const QString& name, bool remember) : CalcWindow(name, remember) { ui.setupUi(this); }
    Form ui;
};

// Runs `f` when the button is clicked, for as long as `w` lives.
template <class Button, class F>
void onClick(Button* b, QWidget* w, F f) {
    QObject::connect(b, &Button::clicked, w, std::move(f));
}

// Puts every calculator window into the menu's reach.
void installCombatWindows();
// The resolver windows among them (carrier pods, minefield, weapon charts, fighters).
void installResolverWindows();

}  // namespace vt::ui
