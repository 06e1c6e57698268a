#pragma once
// "Modify Warp Links": the Space Master's editor of the warp network and of each race's
// knowledge of it. A view over the actions of universe/links.h.
#include <QWidget>
#include <memory>

#include "core/ui/tablemodel.h"
#include "universe/links.h"

namespace Ui {
class frmModifyWP;
}

namespace vt::ui {

class frmModifyWP : public QWidget {
    Q_OBJECT
public:
    explicit frmModifyWP(QWidget* parent = nullptr);
    ~frmModifyWP() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void showChoice();           // the race's name for the system and the grid
    void displayWarpPoints();    // refills the grid and takes its first row
    void takeCurrent();          // the selection rule: the boxes show the current row
    void fillEndWP();            // unlinked warp points of the destination system
    void setEntryMode(bool on);
    bool entryMode() const;
    void focusOn(int field);     // a refused box (WPField)
    // Runs one button's action; refreshes what it may have changed when it wrote.
    template <class F>
    // Runs a store; once it wrote, the window's foot says `stored`.
    void act(const char* procedure, F body, const QString& stored, bool refreshRace = false, bool refreshEnd = false);

    int32_t startSystem() const;
    QString selectedPoint() const;  // "3 of Orvan": the chosen warp point, for the foot line
    int32_t race() const;
    std::string raceTitle() const;
    std::string startName() const;

    std::unique_ptr<Ui::frmModifyWP> ui_;
    TableModel<EditorWarpPoint>* points_ = nullptr;
    int32_t selectedWP_ = 0;  // WarpPointID of the selected row
};

}  // namespace vt::ui
