#pragma once
// The window that tells the user the compacted copy is ready and what to do with it.
#include <QDialog>

namespace vt::ui {

class frmCompactDatabase : public QDialog {
    Q_OBJECT
public:
    explicit frmCompactDatabase(QWidget* parent = nullptr);
};

}  // namespace vt::ui
