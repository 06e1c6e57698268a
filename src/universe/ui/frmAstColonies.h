#pragma once
// "Asteroid Colonies": how many colonies the asteroid colony command places, and the population
// of each. The answer is the dialog's result, read after it has closed.
#include <QDialog>
#include <memory>
#include <optional>

#include "universe/systemedit.h"

namespace Ui {
class frmAstColonies;
}

namespace vt::ui {

class frmAstColonies : public QDialog {
    Q_OBJECT
public:
    explicit frmAstColonies(QWidget* parent = nullptr);
    ~frmAstColonies() override;

    // The counts Save accepted; nothing after Cancel or the close box.
    const std::optional<AstColonyCounts>& counts() const { return counts_; }

private:
    std::unique_ptr<Ui::frmAstColonies> ui_;
    std::optional<AstColonyCounts> counts_;
};

}  // namespace vt::ui
