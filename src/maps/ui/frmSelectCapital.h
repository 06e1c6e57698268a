#pragma once
// "Select Sector Capital": lists the highlighted systems of the map; Save hands the chosen one
// to the map, which makes the sector, and closes. Modeless: the map stays usable meanwhile.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "row/ids.h"

namespace Ui {
class frmSelectCapital;
}

namespace vt::ui {

class frmSelectCapital : public QDialog {
    Q_OBJECT
public:
    // `save` gets the capital's SystemID and returns when the sector is done (or refused).
    frmSelectCapital(const std::vector<std::pair<SystemId, std::string>>& systems, std::function<void(SystemId)> save,
                     QWidget* parent = nullptr);
    ~frmSelectCapital() override;

private:
    void cmdSave_Click();
    std::unique_ptr<Ui::frmSelectCapital> ui;
    std::function<void(SystemId)> save_;
};

}  // namespace vt::ui
