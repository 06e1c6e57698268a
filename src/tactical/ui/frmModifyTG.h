#pragma once
// "Transfer Ships between Task Groups": the viewing race's task groups two at a time, moving ships
// between them, new and deleted task groups.
#include <QDialog>
#include <memory>

#include "tactical/battlemap.h"

namespace Ui {
class frmModifyTG;
}

namespace vt::ui {

class frmModifyTG : public QDialog {
    Q_OBJECT
public:
    frmModifyTG(tactical::BattleMap& model, const RaceAccess& access, QWidget* parent = nullptr);
    ~frmModifyTG() override;
    MapGroupId groupA() const { return groupA_; }
    MapGroupId groupB() const { return groupB_; }
    void chooseA(int index);
    void chooseB(int index);
    void moveRight();
    void moveLeft();
    void newGroup();
    void deleteGroup();
    void toggleColours();

private:
    tactical::MapGroupCollection& side();
    void fillLists(bool allSystems);
    void widenShipLists();
    void move(bool right);
    void applyColours();

    std::unique_ptr<Ui::frmModifyTG> ui_;
    tactical::BattleMap& model_;
    RaceAccess access_;  // the map's, which the edits run under
    MapGroupId groupA_, groupB_;
    int32_t colour_ = 0;
};

}  // namespace vt::ui
