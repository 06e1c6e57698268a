#pragma once
// "Select Sector Capital": lists the highlighted systems of the map; Save hands the chosen one
// to the map, which makes the sector, and closes. Modeless: the map stays usable meanwhile.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ui {
class frmSelectCapital;
}

namespace vt::ui {

class frmSelectCapital : public QDialog {
    Q_OBJECT
public:
    // `save` gets the capital's SystemID and returns when the sector is done (or refused).
    frmSelectCapital(const std::vector<std::pair<int32_t, std::string>>& systems, std::function<void(int32_t)> save,
                     QWidget* parent = nullptr);
    ~frmSelectCapital() override;

private:
    void cmdSave_Click();
    std::unique_ptr<Ui::frmSelectCapital> ui;
    std::function<void(int32_t)> save_;
};

}  // namespace vt::ui
