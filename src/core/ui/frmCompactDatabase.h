#pragma once
// The window that tells the user the compacted copy is ready and what to do with it.
#include <QDialog>
#include <memory>

namespace Ui {
class frmCompactDatabase;
}

namespace vt::ui {

class frmCompactDatabase : public QDialog {
    Q_OBJECT
public:
    explicit frmCompactDatabase(QWidget* parent = nullptr);
    ~frmCompactDatabase() override;

private:
    std::unique_ptr<Ui::frmCompactDatabase> ui_;
};

}  // namespace vt::ui
