#pragma once
// "All current contacts throughout the universe": the viewing race's contacts in every system;
// Go To Contact shows the contact's group on the battle map.
#include "core/ui/registeredwindow.h"
#include <memory>
#include <vector>

#include "tactical/ship.h"

namespace Ui {
class frmContactList;
}

namespace vt::ui {

class frmBattleMap;

class frmContactList : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmContactList(frmBattleMap* map, QWidget* parent = nullptr);
    ~frmContactList() override;
    void fill(const std::vector<tactical::Line>& lines);
    void gotoContact();

private:
    std::unique_ptr<Ui::frmContactList> ui_;
    frmBattleMap* map_;
};

}  // namespace vt::ui
