#include "tactical/ui/mapgroupsframe.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

#include "core/ui/boxes.h"
#include "core/namelength.h"
#include "core/action.h"
#include "core/ui/runcommand.h"
#include "core/numberbox.h"
#include "core/ui/qstrings.h"
#include "tactical/fleetgroups.h"
#include "tactical/geometry.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;
using namespace vt::tactical;

void fillShipLines(QListWidget* list, const std::vector<ShipLine>& lines) {
    list->clear();
    for (const ShipLine& l : lines) (new QListWidgetItem(q(l.text), list))->setData(Qt::UserRole, l.ShipID.value());
}

std::vector<int32_t> selectedShipIDs(const QListWidget* list) {
    std::vector<int32_t> ids;
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->isSelected()) ids.push_back(list->item(r)->data(Qt::UserRole).toInt());
    return ids;
}

// Runs `fn` when the box loses the focus.
class FocusOut : public QObject {
public:
    FocusOut(QObject* parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) fn_();
        return false;
    }

private:
    std::function<void()> fn_;
};

}  // namespace

template <class T>
T* MapGroupsFrame::control(const char* name) const {
    return w_->findChild<T*>(name);
}

MapGroupsFrame::MapGroupsFrame(QWidget* fleetWindow, MapGroupsHost host)
    : QObject(fleetWindow), w_(fleetWindow), host_(std::move(host)) {
    connect(control<QPushButton>("cmdMapGroups"), &QPushButton::clicked, this, [this] { cmdMapGroups_Click(); });
    connect(control<QComboBox>("cboGroups"), &QComboBox::activated, this, [this] { cboGroups_Click(); });
    connect(control<QComboBox>("cboSystems"), &QComboBox::activated, this, [this] { cboSystems_Click(); });
    connect(control<QComboBox>("cboBodies"), &QComboBox::activated, this, [this] { cboBodies_Click(); });
    connect(control<QRadioButton>("optMain"), &QRadioButton::clicked, this, [this] { optMain_Click(); });
    connect(control<QRadioButton>("optAdd"), &QRadioButton::clicked, this, [this] { optAdd_Click(); });
    connect(control<QRadioButton>("optPos"), &QRadioButton::clicked, this, [this] { optPos_Click(); });
    connect(control<QRadioButton>("optDes"), &QRadioButton::clicked, this, [this] { optDes_Click(); });
    connect(control<QPushButton>("cmdGroupRight"), &QPushButton::clicked, this, [this] { moveShips(true); });
    connect(control<QPushButton>("cmdGroupLeft"), &QPushButton::clicked, this, [this] { moveShips(false); });
    connect(control<QPushButton>("cmdSaveLocation"), &QPushButton::clicked, this, [this] { cmdSaveLocation_Click(); });
    connect(control<QPushButton>("cmdDelDest"), &QPushButton::clicked, this, [this] { cmdDelDest_Click(); });
    connect(control<QPushButton>("cmdPlot"), &QPushButton::clicked, this, [] { dialogs().message(kPlottingNotAvailable); });
    connect(control<QPushButton>("cmdNewMapGroup"), &QPushButton::clicked, this, [this] {
        if (!fleet().real()) return;
        NewMapGroup cmd{host_.access(), fleet(), location(), std::nullopt, {}};
        if (!mayRun(cmd)) return;
        cmd.name = askName(kNewMapGroupPrompt, kMapGroupNameTitle, "group", kMaxGroupName);
        if (!cmd.name || !runShown(cmd) || !cmd.made) return;
        const MapGroupId id = cmd.made;
        auto* groups = control<QComboBox>("cboGroups");
        FleetGroupList list;
        runAction("cmdNewMapGroup_Click", [&] { list = fleetMapGroups(host_.access(), fleet()); });
        groups->clear();
        for (const FleetGroupEntry& e : list.additional) groups->addItem(q(e.Name), e.MapGroupID.value());
        groups->setCurrentIndex(groups->findData(id.value()));
        cboGroups_Click();
    });
    connect(control<QPushButton>("cmdRenameGroup"), &QPushButton::clicked, this, [this] {
        const MapGroupId group = chosenGroup();
        if (!group.real()) return dialogs().message(kSelectGroupToRename);
        RenameMapGroup cmd{host_.access(), fleet(), group, std::nullopt, false};
        if (!mayRun(cmd)) return;
        cmd.name = askName(kRenameMapGroupPrompt, kMapGroupNameTitle, "group", kMaxGroupName);
        if (!cmd.name || !runShown(cmd) || !cmd.renamed) return;
        control<QComboBox>("cboGroups")->setItemText(control<QComboBox>("cboGroups")->currentIndex(), q(*cmd.name));
    });
    connect(control<QPushButton>("cmdDeleteMapGroup"), &QPushButton::clicked, this, [this] {
        const MapGroupId group = chosenGroup();
        if (!group.real()) return;
        DeleteMapGroup cmd{host_.access(), fleet(), group, false};
        if (!mayRun(cmd)) return;
        if (!dialogs().yesNo(deleteMapGroupQuestion(s(control<QComboBox>("cboGroups")->currentText())), kDeleteGroupTitle)) return;
        if (!runShown(cmd) || !cmd.deleted) return;
        control<QListWidget>("lstOtherGroup")->clear();
        PopulateMapGroups();
    });
    // The name box and the two checked boxes act when they lose the focus.
    auto* mainName = control<QLineEdit>("txtMainGroup");
    mainName->installEventFilter(new FocusOut(this, [this, mainName] {
        if (!fleet().real() || !nMainGroupID.real()) return;
        NameMainGroup cmd{host_.access(), fleet(), s(mainName->text())};
        runShown(cmd);
    }));
    auto* radian = control<QLineEdit>("txtRadian");
    radian->installEventFilter(new FocusOut(this, [radian] { radian->setText(q(clampRadianText(s(radian->text())))); }));
    auto* setSpeed = control<QLineEdit>("txtSetSpeed");
    setSpeed->installEventFilter(new FocusOut(this, [this, setSpeed] {
        setSpeed->setText(q(clampSetSpeedText(s(setSpeed->text()), control<QLineEdit>("txtMaxSpeed")->text().toInt())));
    }));
    control<QComboBox>("cboSystems")->setEnabled(false);
}

FleetId MapGroupsFrame::fleet() const { return FleetId(static_cast<int32_t>(host_.fleetID())); }
RaceId MapGroupsFrame::race() const { return RaceId(static_cast<int32_t>(host_.raceID())); }
SystemId MapGroupsFrame::location() const { return SystemId(static_cast<int32_t>(host_.locationSystemID())); }

MapGroupId MapGroupsFrame::chosenGroup() const {
    const auto* groups = control<QComboBox>("cboGroups");
    return MapGroupId(groups->currentIndex() < 0 ? 0 : groups->currentData().toInt());
}

SystemId MapGroupsFrame::chosenSystem() const {
    const auto* systems = control<QComboBox>("cboSystems");
    return SystemId(systems->currentIndex() < 0 ? 0 : systems->currentData().toInt());
}

QString MapGroupsFrame::groupName() const {
    return control<QRadioButton>("optMain")->isChecked() ? control<QLineEdit>("txtMainGroup")->text()
                                                          : control<QComboBox>("cboGroups")->currentText();
}

void MapGroupsFrame::setCaption(const QString& lead) { control<QGroupBox>("fmSet")->setTitle(lead); }

MapGroupId MapGroupsFrame::targetGroup() const {
    return control<QRadioButton>("optMain")->isChecked() ? nMainGroupID : chosenGroup();
}

void MapGroupsFrame::cmdMapGroups_Click() {
    control<QWidget>("fmDrill")->setVisible(false);
    auto* frame = control<QWidget>("fmMapGroups");
    if (!frame->isHidden()) return frame->setVisible(false);
    PopulateMapGroups();
    optMain_Click();
    frame->setVisible(true);
    // A fleet window taller than the screen scrolls: the frame opens below its lists, out of
    // view, and the press would seem to do nothing. It is brought into view once laid out.
    for (QWidget* p = frame->parentWidget(); p; p = p->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
            if (QWidget* inner = scroll->widget(); inner && inner->layout()) {
                inner->layout()->activate();
                inner->resize(inner->width(), std::max(inner->height(), inner->layout()->totalSizeHint().height()));
            }
            scroll->ensureWidgetVisible(frame, 0, 0);
            break;
        }
}

void MapGroupsFrame::PopulateMapGroups() {
    const MapGroupId chosen = chosenGroup();
    FleetGroupList list;
    std::vector<SIBody> bodies;
    runAction("PopulateMapGroups", [&] {
        list = fleetMapGroups(host_.access(), fleet());
        bodies = siBodies(location(), race());
    });
    LocationBodies = std::move(bodies);
    nMainGroupID = list.mainGroupID;
    control<QLineEdit>("txtMainGroup")->setText(q(list.mainName));
    control<QLineEdit>("txtMainGroup")->setEnabled(nMainGroupID.real());
    auto* groups = control<QComboBox>("cboGroups");
    groups->clear();
    for (const FleetGroupEntry& e : list.additional) groups->addItem(q(e.Name), e.MapGroupID.value());
    groups->setCurrentIndex(-1);
    // The system list is the fleet window's location list.
    const auto* location = control<QComboBox>("cboLocation");
    auto* systems = control<QComboBox>("cboSystems");
    const int keep = systems->currentIndex();
    systems->clear();
    for (int i = 0; i < location->count(); ++i) systems->addItem(location->itemText(i), location->itemData(i));
    systems->setCurrentIndex(keep < systems->count() ? keep : -1);
    PopulateMainGroup();
    auto* maxSpeed = control<QLineEdit>("txtMaxSpeed");
    if (control<QRadioButton>("optMain")->isChecked()) {
        int32_t best = 0;
        runAction("PopulateMapGroups", [&] { best = GetBestGroupSpeed(nMainGroupID); });
        maxSpeed->setText(QString::number(best));
        setCaption("Set Position or Destination: " + control<QLineEdit>("txtMainGroup")->text());
    } else if (groups->count() == 0) {
        setCaption("Set Position or Destination: ");
        maxSpeed->setText("0");
    }
    if (groups->count() > 0) {
        // A refill after a change elsewhere keeps the group the user chose.
        const int again = chosen.real() ? groups->findData(chosen.value()) : -1;
        groups->setCurrentIndex(again >= 0 ? again : 0);
        cboGroups_Click();
    } else {
        control<QListWidget>("lstOtherGroup")->clear();
        control<QLineEdit>("txtOtherStatus")->clear();
        control<QLineEdit>("txtOtherNearest")->clear();
        control<QPlainTextEdit>("txtOtherDest")->clear();
    }
}

void MapGroupsFrame::PopulateMainGroup() {
    std::vector<ShipLine> lines;
    runAction("PopulateMainGroup", [&] { lines = primaryGroupShips(host_.access(), fleet(), host_.withGrade()); });
    fillShipLines(control<QListWidget>("lstMainGroup"), lines);
    PopulateStatus(true);
}

void MapGroupsFrame::PopulateOtherGroup() {
    auto* list = control<QListWidget>("lstOtherGroup");
    list->clear();
    const MapGroupId group = chosenGroup();
    if (!group.real()) return;
    std::vector<ShipLine> lines;
    runAction("PopulateOtherGroup", [&] { lines = groupShips(host_.access(), fleet(), group, host_.withGrade()); });
    fillShipLines(list, lines);
    PopulateStatus(false);
}

void MapGroupsFrame::PopulateStatus(bool main) {
    const MapGroupId group = main ? nMainGroupID : chosenGroup();
    const char* side = main ? "Main" : "Other";
    MapGroupStatus st;
    if (group.real()) {
        const SystemId bodiesSystem = main ? location() : chosenSystem();
        runAction("PopulateStatus", [&] { st = mapGroupStatus(host_.access(), group, race(), bodiesSystem); });
    }
    control<QLineEdit>(qPrintable(QString("txt%1Status").arg(side)))->setText(q(st.fromPrimary));
    control<QLineEdit>(qPrintable(QString("txt%1Nearest").arg(side)))->setText(q(st.fromNearest));
    control<QPlainTextEdit>(qPrintable(QString("txt%1Dest").arg(side)))->setPlainText(q(st.destination));
}

void MapGroupsFrame::cboGroups_Click() {
    const MapGroupId group = chosenGroup();
    if (!group.real()) return;
    const bool additional = control<QRadioButton>("optAdd")->isChecked();
    std::optional<SystemId> system;
    int32_t best = 0;
    runAction("cboGroups_Click", [&] {
        system = mapGroupSystem(group);
        best = GetBestGroupSpeed(group);
    });
    if (system) nGroupSystemID = *system;
    PopulateOtherGroup();
    if (additional) {
        control<QLineEdit>("txtMaxSpeed")->setText(QString::number(best));
        setCaption("Set Position or Destination: " + control<QComboBox>("cboGroups")->currentText());
    }
}

// A group stands in its fleet's system, so the system list shows the fleet's location for
// either group and is never open to another choice.
void MapGroupsFrame::showLocationSystem() {
    auto* systems = control<QComboBox>("cboSystems");
    systems->setEnabled(false);
    systems->setCurrentIndex(systems->findData(location().value()));
    cboSystems_Click();
}

void MapGroupsFrame::optMain_Click() {
    showLocationSystem();
    int32_t best = 0;
    runAction("optMain_Click", [&] { best = GetBestGroupSpeed(nMainGroupID); });
    control<QLineEdit>("txtMaxSpeed")->setText(QString::number(best));
    const bool pos = control<QRadioButton>("optPos")->isChecked();
    setCaption((pos ? "Set Position of: " : "Set Destination for: ") + control<QLineEdit>("txtMainGroup")->text());
}

void MapGroupsFrame::optAdd_Click() {
    const bool pos = control<QRadioButton>("optPos")->isChecked();
    showLocationSystem();
    auto* groups = control<QComboBox>("cboGroups");
    if (groups->count() > 0) {
        int32_t best = 0;
        runAction("optAdd_Click", [&] { best = GetBestGroupSpeed(chosenGroup()); });
        control<QLineEdit>("txtMaxSpeed")->setText(QString::number(best));
        setCaption((pos ? "Set Position of: " : "Set Destination for: ") + groups->currentText());
    } else {
        setCaption("Set Position or Destination: ");
        control<QLineEdit>("txtMaxSpeed")->setText("0");
    }
}

void MapGroupsFrame::optPos_Click() {
    control<QComboBox>("cboSystems")->setEnabled(false);
    setCaption("Set Position of: " + groupName());
}

void MapGroupsFrame::optDes_Click() {
    control<QComboBox>("cboSystems")->setEnabled(false);
    setCaption("Set Destination for: " + groupName());
}

void MapGroupsFrame::cboSystems_Click() {
    auto* systems = control<QComboBox>("cboSystems");
    auto* bodiesBox = control<QComboBox>("cboBodies");
    bodiesBox->clear();
    if (systems->currentIndex() < 0) return;
    std::vector<SIBody> bodies;
    runAction("cboSystems_Click", [&] { bodies = siBodies(chosenSystem(), race()); });
    ChosenSystemBodies = std::move(bodies);
    for (std::size_t i = 0; i < ChosenSystemBodies.size(); ++i)
        bodiesBox->addItem(q(ChosenSystemBodies[i].BodyName), static_cast<int>(i + 1));
    bodiesBox->setCurrentIndex(-1);
}

void MapGroupsFrame::cboBodies_Click() {
    const auto& bodies = control<QRadioButton>("optMain")->isChecked() ? LocationBodies : ChosenSystemBodies;
    const int at = control<QComboBox>("cboBodies")->currentData().toInt();
    if (at < 1 || at > static_cast<int>(bodies.size())) return;
    nBodyX = roundEven(bodies[static_cast<std::size_t>(at - 1)].Xcor);
    nBodyY = roundEven(bodies[static_cast<std::size_t>(at - 1)].Ycor);
}

void MapGroupsFrame::cmdSaveLocation_Click() {
    const MapGroupId group = targetGroup();
    if (!group.real()) return;
    const bool main = control<QRadioButton>("optMain")->isChecked();
    const bool position = control<QRadioButton>("optPos")->isChecked();
    SaveMapGroupPlace cmd;
    cmd.access = host_.access();
    cmd.fleetID = fleet();
    cmd.groupID = group;
    cmd.position = position;
    cmd.systemID = location();
    cmd.bodyX = nBodyX, cmd.bodyY = nBodyY;
    if (!position) cmd.speed = readNumberBox(s(control<QLineEdit>("txtSetSpeed")->text()), kGroupSpeed);
    const auto saved = [&] {
        if (!mayRun(cmd)) return false;
        std::string why;
        const auto r = readNumberBox(s(control<QLineEdit>("txtRadian")->text()), kGroupRadian, &why);
        if (!r) return dialogs().message(why), false;
        const auto d = readNumberBox(s(control<QLineEdit>("txtDistance")->text()), kGroupDistance, &why);
        if (!d) return dialogs().message(why), false;
        cmd.radian = *r, cmd.distance = *d;
        return runShown(cmd) && cmd.saved;
    };
    if (!saved() && !position) control<QLineEdit>("txtSetSpeed")->setFocus();
    PopulateStatus(main);
}

void MapGroupsFrame::cmdDelDest_Click() {
    const MapGroupId group = targetGroup();
    if (!group.real()) return;
    DeleteMapGroupPlot cmd{host_.access(), fleet(), group};
    runShown(cmd);
    PopulateStatus(control<QRadioButton>("optMain")->isChecked());
}

void MapGroupsFrame::moveShips(bool right) {
    if (!chosenGroup().real()) {
        dialogs().message(kCreateMapGroupFirst);
        control<QPushButton>("cmdNewMapGroup")->setFocus();
        return;
    }
    const MapGroupId receiving = right ? chosenGroup() : nMainGroupID;
    const QString name = right ? control<QComboBox>("cboGroups")->currentText() : control<QLineEdit>("txtMainGroup")->text();
    std::vector<ShipId> ships;
    for (int32_t id : selectedShipIDs(control<QListWidget>(right ? "lstMainGroup" : "lstOtherGroup"))) ships.push_back(ShipId(id));
    if (receiving.real() && !ships.empty()) {
        MoveShipsToGroup cmd{host_.access(), fleet(), receiving, {}, 0};
        MovePlan plan;
        if (mayRun(cmd) && runAction(right ? "cmdGroupRight_Click" : "cmdGroupLeft_Click",
                                     [&] { plan = planMove(cmd.access, cmd.fleetID, cmd.receiving, ships); })) {
            // Every question before anything is written: a No leaves that ship behind.
            int32_t speed = plan.groupSpeed;
            for (const MoveCandidate& c : plan.candidates) {
                if (const auto question = lowerSpeedQuestion(c, speed, s(name))) {
                    if (!dialogs().yesNo(*question)) continue;
                    speed = c.speed;
                }
                cmd.ships.push_back(c.ship);
            }
            if (!cmd.ships.empty()) runShown(cmd);
        }
    }
    PopulateMainGroup();
    PopulateOtherGroup();
    int32_t best = 0;
    runAction("GetBestGroupSpeed", [&] {
        best = GetBestGroupSpeed(targetGroup());
    });
    control<QLineEdit>("txtMaxSpeed")->setText(QString::number(best));
}

}  // namespace vt::ui
