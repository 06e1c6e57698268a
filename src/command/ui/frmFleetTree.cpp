#include "command/ui/frmFleetTree.h"

#include <QCloseEvent>
#include <QStandardItemModel>

#include "command/admin.h"
#include "command/ui/frmAdminCommand.h"
#include "core/action.h"
#include "core/loggedon.h"
#include "core/numberbox.h"
#include "core/ui/runcommand.h"
#include "core/keycommands.h"
#include "core/menuguards.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/ui/qstrings.h"
#include "ui_frmFleetTree.h"
#include "core/access.h"
#include "core/ui/accesswatch.h"

namespace vt::ui {

namespace {

constexpr int kTagRole = Qt::UserRole;
constexpr int kDistanceRole = Qt::UserRole + 1;
constexpr int kPlaceholderRole = Qt::UserRole + 2;

using vt::ui::shorthand::q;

// Opens a record's window on the record; an open one loads again on it.
void openOn(const char* name, const OpenArgs& a) {
    if (!services().windows.count(name)) return;
    if (findForm(name)) UnloadFormByName(name);
    if (QWidget* w = openWindow(name, a)) {
        w->raise();
        w->activateWindow();
    }
}

}  // namespace

frmFleetTree::frmFleetTree(const OpenArgs& args, QWidget* parent)
    : RegisteredWindow(win::frmFleetTree, parent), ui_(std::make_unique<Ui::frmFleetTree>()) {
    ui_->setupUi(this);
    model_ = new QStandardItemModel(this);
    ui_->FleetTreeView->setModel(model_);
    ui_->FleetTreeView->setRootIsDecorated(true);
    ui_->FleetTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_ = args.treeType;
    raceID_ = args.raceID.value();
    launchSystemID_ = args.systemID.value();
    // The opener's access when it covers the race, else the race's password now.
    access_ = args.access.covers(RaceId(raceID_)) ? args.access : askRaceAccess(RaceId(raceID_));

    connect(ui_->FleetTreeView, &QTreeView::clicked, this, &frmFleetTree::nodeClicked);
    connect(ui_->FleetTreeView, &QTreeView::expanded, this, &frmFleetTree::expandDistance);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui_->Command1, &QPushButton::clicked, this, &frmFleetTree::goToSystem);
    connect(ui_->cmdImp, &QPushButton::clicked, this, &frmFleetTree::saveAndDisplay);
    connect(ui_->chkNames, &QCheckBox::clicked, this, [this] { ShowCommandHierarchy(); });
    for (QRadioButton* o : {ui_->Option1, ui_->Option2, ui_->Option3})
        connect(o, &QRadioButton::clicked, this, &frmFleetTree::showTime);

    const bool strip = view_ == 1 || view_ == 4;
    ui_->fraStrip->setVisible(strip);
    ui_->fraPanel->setVisible(view_ == 3);
    ui_->chkNames->setVisible(view_ == 4);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->lblImp, ui_->txtImp, ui_->chkGrade, ui_->cmdImp, ui_->chkFleet})
        w->setVisible(view_ == 1);

    switch (view_) {
        case 1: {
            settingsRace_ = command::settingsRace(loggedOnRace(), RaceId(raceID_)).value();
            command::OobSettings s;
            runAction("Form_Load", [&] {
                s = command::loadOobSettings(settingsAccess(), RaceId(settingsRace_));
                ui_->cmdImp->setToolTip(q("Stores the minimum importance and the crew grade switch of " +
                                          command::raceTitleOf(RaceId(settingsRace_)) + ", then shows the fleets again"));
            });
            if (s.found) {
                minImportance_ = s.minImportance;
                ui_->chkGrade->setChecked(s.displayGrade);
                ui_->txtImp->setText(QString::number(s.minImportance));
            }
            ui_->cmdImp->setEnabled(settingsRace_ > 0);
            ShowFleetList();
            break;
        }
        case 2:
            setWindowTitle("Class Deployments");
            runAction("ShowClassList", [&] { showTree(command::classDeployments(access_, RaceId(raceID_))); });
            break;
        case 3: ShowSystemList(); break;
        case 4:
            setWindowTitle("Command Structure");
            ShowCommandHierarchy();
            break;
        default: break;
    }
    if (view_ == 1 || view_ == 2 || view_ == 4)
        onRecordsChanged(this, {"Fleet", "Ship", "ShipClass", "ShipSC", "ShipItem", "AdminCommand", "Commander", "Ranks", "RaceSysSurvey"},
                         [this](const Changes&) {
                             if (view_ == 1) ShowFleetList();
                             if (view_ == 2) runAction("ShowClassList", [&] { showTree(command::classDeployments(access_, RaceId(raceID_))); });
                             if (view_ == 4) ShowCommandHierarchy();
                         });
    installHotKeys(this, {[this] {
                              OpenArgs a;
                              a.raceID = RaceId(raceID_);
                              return a;
                          },
                          {},
                          false});
    updateMapTools();
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
}

frmFleetTree::~frmFleetTree() = default;

void frmFleetTree::updateMapTools() {
    const bool open = (services().centreMap && findForm(win::frmAltMap)) || (services().centreSystemMap && findForm(win::frmMap));
    setUsable(ui_->chkFleet, open, QStringLiteral("Greyed: open the galactic map (F11) or the system mapping window first"));
}

void frmFleetTree::changeEvent(QEvent* e) {
    // Coming back from opening or closing a map.
    if (e->type() == QEvent::ActivationChange) updateMapTools();
    QWidget::changeEvent(e);
}

void frmFleetTree::showTree(const command::Tree& t) {
    model_->clear();
    std::vector<QStandardItem*> items(t.nodes.size() + 1, nullptr);
    for (int n = 1; n <= t.size(); ++n) {
        const command::TreeNode& node = t.at(n);
        auto* item = new QStandardItem(q(node.text));
        item->setData(q(node.tag), kTagRole);
        item->setEditable(false);
        items[n] = item;
        if (node.parent == 0) model_->appendRow(item);
        else items[node.parent]->appendRow(item);
    }
    for (int n = 1; n <= t.size(); ++n)
        if (t.at(n).expanded) ui_->FleetTreeView->expand(items[n]->index());
}

void frmFleetTree::ShowFleetList() {
    runAction("ShowFleetList", [&] { showTree(command::fleetOrderOfBattle(access_, RaceId(raceID_), minImportance_, ui_->chkGrade->isChecked())); });
}

void frmFleetTree::ShowCommandHierarchy() {
    runAction("ShowCommandHierarchy", [&] { showTree(command::commandStructure(access_, RaceId(raceID_), ui_->chkNames->isChecked())); });
}

QStandardItem* frmFleetTree::distanceItem(const command::DistanceNode& n) {
    auto* item = new QStandardItem(q(n.text));
    item->setEditable(false);
    item->setData(QString::number(n.systemID), kTagRole);
    item->setData(static_cast<int>(distance_.size()), kDistanceRole);
    distance_.push_back(n);
    if (n.jump < command::kMaxJumps) {  // filled when first expanded
        auto* placeholder = new QStandardItem("...");
        placeholder->setData(true, kPlaceholderRole);
        placeholder->setEditable(false);
        item->appendRow(placeholder);
    }
    return item;
}

void frmFleetTree::ShowSystemList() {
    setWindowTitle(command::kDistanceCaption);
    model_->clear();
    distance_.clear();
    auto* root = new QStandardItem(command::kDistanceRoot);
    root->setEditable(false);
    model_->appendRow(root);
    runAction("ShowSystemList", [&] {
        for (const command::DistanceNode& s : command::distanceStarts(access_, RaceId(raceID_), SystemId(launchSystemID_))) root->appendRow(distanceItem(s));
    });
    ui_->FleetTreeView->expand(root->index());
    selected_ = root->index();
    ui_->FleetTreeView->setCurrentIndex(selected_);
}

void frmFleetTree::expandDistance(const QModelIndex& index) {
    if (view_ != 3) return;
    QStandardItem* item = model_->itemFromIndex(index);
    if (!item || item->rowCount() != 1 || !item->child(0)->data(kPlaceholderRole).toBool()) return;
    const int at = item->data(kDistanceRole).toInt();
    item->removeRow(0);
    runAction("ShowSystemList", [&] {
        const command::DistanceNode from = distance_.at(at);
        for (const command::DistanceNode& n : command::distanceNeighbours(access_, RaceId(raceID_), from)) item->appendRow(distanceItem(n));
    });
}

void frmFleetTree::nodeClicked(const QModelIndex& index) {
    selected_ = index;
    if (view_ == 3) {
        showTime();
        return;
    }
    if (view_ < 1 || view_ > 4) return;
    openRecord(command::parseTag(index.data(kTagRole).toString().toStdString()));
}

void frmFleetTree::openRecord(const command::Tag& tag) {
    OpenArgs a;
    switch (tag.kind) {
        case 'F':
            // Ticked while no map is open, the click opens the fleet as an unticked box does.
            if (ui_->chkFleet->isChecked() && ui_->chkFleet->isEnabled() && view_ == 1) {
                std::optional<SystemId> system;
                if (!runAction("FleetTreeView_NodeClick", [&] { system = command::fleetSystem(FleetId(tag.id)); })) return;
                if (!system) {
                    dialogs().message(command::kFleetNotFound);
                    return;
                }
                if (services().centreMap) services().centreMap(*system);
                if (services().centreSystemMap) services().centreSystemMap(*system, false);
                return;
            }
            a.fleetID = FleetId(tag.id);
            a.raceID = RaceId(raceID_);
            openOn(win::frmFleets, a);
            break;
        case 'C':
            a.classID = ShipClassId(tag.id);
            openOn(win::frmClass, a);
            break;
        case 'S':
            a.shipID = ShipId(tag.id);
            openOn(win::frmShip, a);
            break;
        case 'A': openAdminCommandWindow(AdminCommandId(tag.id)); break;
        default: break;
    }
}

void frmFleetTree::showTime() {
    if (!selected_.isValid()) return;
    const int64_t d = command::nodeDistance(selected_.data(Qt::DisplayRole).toString().toStdString());
    const command::SpeedScale scale = ui_->Option1->isChecked()   ? command::SpeedScale::Standard
                                      : ui_->Option2->isChecked() ? command::SpeedScale::Linear
                                                                  : command::SpeedScale::Rulebook;
    const command::TravelTimes t = command::travelTimes(d, scale);
    ui_->txtLS->setText(q(t.light));
    QLineEdit* boxes[] = {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4,  ui_->Text5,  ui_->Text6,
                          ui_->Text7, ui_->Text8, ui_->Text9, ui_->Text10, ui_->Text11, ui_->Text12};
    for (int i = 0; i < 12; ++i) boxes[i]->setText(q(t.speeds[i]));
}

void frmFleetTree::saveAndDisplay() {
    const auto typed = typedNumber(ui_->txtImp->text().toStdString(), command::kImportanceField);
    if (!typed) return;
    command::SaveOobSettings save{settingsAccess(), RaceId(settingsRace_), *typed, ui_->chkGrade->isChecked()};
    if (!runShown(save)) return;
    minImportance_ = save.filter();
    setWindowTitle("Recalculating...");
    ShowFleetList();
    setWindowTitle("Order of Battle");
}

void frmFleetTree::goToSystem() {
    if (!services().launchSystemWindow) return;
    OpenArgs a;
    a.systemID = SystemId(command::tagSystem(selected_.data(kTagRole).toString().toStdString()));
    services().launchSystemWindow(a);
}

}  // namespace vt::ui
