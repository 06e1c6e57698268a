#pragma once
// "Order of Battle": one race's forces as a tree in one of four views (fleets, class
// deployments, system distances with travel times, command structure). A click on a fleet,
// class, ship or command opens its window.
#include <QModelIndex>
#include <memory>
#include <vector>

#include "command/oob.h"
#include "core/services.h"
#include "core/access.h"
#include "core/ui/registeredwindow.h"

class QStandardItem;
class QStandardItemModel;
namespace Ui {
class frmFleetTree;
}

namespace vt::ui {

class frmFleetTree : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmFleetTree(const OpenArgs& args, QWidget* parent = nullptr);
    ~frmFleetTree() override;

    // The model behind the tree (tests read it).
    QStandardItemModel* treeModel() const { return model_; }
    // What a click on the node at `index` does.
    void nodeClicked(const QModelIndex& index);
    // The travel times of the selected node on the chosen scale.
    void showTime();

protected:
    void changeEvent(QEvent* e) override;

private:
    void showTree(const command::Tree& t);
    void ShowFleetList();
    void ShowCommandHierarchy();
    void ShowSystemList();
    void saveAndDisplay();
    void goToSystem();
    void openRecord(const command::Tag& tag);
    // "Centre on Fleet" is live only while a map is open to centre.
    void updateMapTools();
    void expandDistance(const QModelIndex& index);
    QStandardItem* distanceItem(const command::DistanceNode& n);

    std::unique_ptr<Ui::frmFleetTree> ui_;
    QStandardItemModel* model_ = nullptr;
    int view_ = 0;
    int32_t raceID_ = 0, settingsRace_ = 0, launchSystemID_ = 0;
    RaceAccess access_;  // what the race shown is read with
    // The settings live in the logged-on race's row when there is one: its own access then.
    RaceAccess settingsAccess() const { return settingsRace_ == raceID_ ? access_ : currentAccess(); }
    int32_t minImportance_ = 0;
    QModelIndex selected_;  // the node last clicked (view 3: the root at first)
    std::vector<command::DistanceNode> distance_;  // the distance nodes, by item data
};

}  // namespace vt::ui
