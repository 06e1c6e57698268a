#pragma once
// What every calculator window shares: closing on Escape, the hot keys, its place on the screen,
// reading and filling its boxes by name, and showing a refusal.
#include <QWidget>
#include <string>

#include "combat/calcinput.h"

namespace vt::ui {

class CalcWindow : public QWidget {
public:
    // `remember`: the window restores and stores its position.
    CalcWindow(const QString& name, bool remember);

protected:
    // Called once the form is set up: registers the window and places it.
    void finishSetup();
    std::string text(const char* name) const;
    void setText(const char* name, const std::string& value);
    bool ticked(const char* name) const;
    // The plain message without a title, and the focus to the box named.
    void refuse(const combat::Refusal& r);
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QString name_;
    bool remember_;
};

// Puts every calculator window into the menu's reach.
void installCombatWindows();

}  // namespace vt::ui
