#pragma once
// "Referee's Guide": the README's walk through a campaign with its screenshots, compiled into the
// program, with a find box.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace vt::ui {

class frmGuide : public QDialog {
    Q_OBJECT
public:
    explicit frmGuide(QWidget* parent = nullptr);

    // Finds the find box's text after (or before) the cursor, going round at the end; says on the
    // foot line when it is nowhere. Returns whether it was found.
    bool findText(bool backwards = false);

    QTextBrowser* text() const { return text_; }

    // Escape, Close and the title bar's close all end here: the window's place is kept.
    void done(int r) override;

private:
    QTextBrowser* text_ = nullptr;
    QLineEdit* find_ = nullptr;
    QLabel* found_ = nullptr;
};

}  // namespace vt::ui
