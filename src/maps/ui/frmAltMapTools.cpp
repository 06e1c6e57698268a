// The galactic map's tools: the wiring of the panel's buttons, finding a system, the supply
// network, the Space Master set-up of the highlighted systems and the map labels.
#include "maps/ui/frmAltMap.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/ui/runcommand.h"
#include "core/action.h"
#include "core/ui/runcommand.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "maps/mapwindow.h"
#include "maps/sidepanel.h"
#include "maps/ui/frmAltMapShared.h"
#include "ui_frmAltMap.h"
#include <QColorDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>

#include "core/ui/guards.h"
#include "core/numbers.h"
#include "maps/empire.h"
#include "races/ui/frmSelectRace.h"
#include "supply/network.h"

namespace vt::ui {

using altmap::intData;
using altmap::qs;

namespace {

// A number box keeps the keypad's digits while it has the focus: the map's keys are this
// window's own key handler, which a focused box never passes digits to. The boxes below only
// need their rules applied when the user leaves them.
void onLeave(QLineEdit* e, std::function<void()> f) { QObject::connect(e, &QLineEdit::editingFinished, e, std::move(f)); }

const char* kNoSMRights = "No valid Space Master password entered. Unable to give items to the selected systems";

}  // namespace

void frmAltMap::wireTools() {
    connect(ui->cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    const std::pair<QPushButton*, int> moves[] = {{ui->cmdUp, 0}, {ui->cmdDown, 1}, {ui->cmdLeft, 2}, {ui->cmdRight, 3}};
    for (auto [b, d] : moves)
        connect(b, &QPushButton::clicked, this, [this, d] {
            if (MapSystems_) MapSystems_->MoveMap(d);
        });
    connect(ui->cmdZoomIn, &QPushButton::clicked, this, [this] {
        if (MapSystems_) MapSystems_->Zoom(true);
    });
    connect(ui->cmdZoomOut, &QPushButton::clicked, this, [this] {
        if (MapSystems_) MapSystems_->Zoom(false);
    });

    // System positions.
    connect(ui->cmdLineUp, &QPushButton::clicked, this, [this] {
        if (MapSystems_) MapSystems_->LineUpSystems(ui->txtLineUp->text().toStdString());
    });
    connect(ui->cmdSavePositions, &QPushButton::clicked, this, [this] {
        savePositions();
    });
    connect(ui->cmdRestore, &QPushButton::clicked, this, [this] {
        if (MapSystems_) MapSystems_->RestorePositions();
    });
    onLeave(ui->txtLineUp, [this] {
        const std::string t = ui->txtLineUp->text().toStdString();
        const auto size = typedNumber(t, kGridSizeField);
        if (!size) return;
        SaveGridSize cmd{access_, shownRace_, *size};
        runShown(cmd);
    });

    // Order of battle and cycling.
    ui->FleetTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->FleetTreeView, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (QTreeWidgetItem* it = ui->FleetTreeView->itemAt(p))
            FleetTreeView_Click(it->data(0, Qt::UserRole).toString().toStdString());
    });
    connect(ui->cmdNextFleet, &QPushButton::clicked, this, [this] { CycleSystems(1); });
    connect(ui->cmdRestart, &QPushButton::clicked, this, [this] { ResetCycle(1); });
    for (int i = 1; i <= 7; ++i)
        if (auto* b = findChild<QPushButton*>(QString("cmdCycle%1").arg(i)))
            connect(b, &QPushButton::clicked, this, [this, i] { CycleSystems(i); });
    connect(ui->cmdCycleSys, &QPushButton::clicked, this, [this] { CycleSystems(7); });

    // ICN and sensor net of the current system; Enter on the fleet list opens the fleet.
    connect(ui->cboICN, &QComboBox::activated, this, [this] { cboICN_Click(); });
    connect(ui->cboSensorNet, &QComboBox::activated, this, [this] { cboSensorNet_Click(); });
    ui->cboFleets->installEventFilter(this);

    // Empire set-up.
    connect(ui->cmdGiveSI, &QPushButton::clicked, this, [this] { cmdGiveSI_Click(); });
    connect(ui->cmdGiveNet, &QPushButton::clicked, this, [this] { cmdGiveNet_Click(); });
    connect(ui->cmdGiveICN, &QPushButton::clicked, this, [this] { cmdGiveICN_Click(); });
    connect(ui->cmdPopulate, &QPushButton::clicked, this, [this] { cmdPopulate_Click(); });
    for (int i = 0; i < 6; ++i) {
        auto* pop = findChild<QLineEdit*>(QString("txtPop%1").arg(i));
        auto* iu = findChild<QLineEdit*>(QString("txtIU%1").arg(i));
        onLeave(pop, [pop, i] { pop->setText(qs(clampPopulationText(i, pop->text().toStdString()))); });
        onLeave(iu, [pop, iu] { iu->setText(qs(clampIUText(pop->text().toStdString(), iu->text().toStdString()))); });
    }

    // Supply view. The button stays greyed while a generation runs, so none starts twice.
    connect(ui->cmdSupply, &QPushButton::clicked, this, [this] { cmdSupply_Click(); });
    for (int v : {50, 25, 10, 5, 3, 1})
        if (auto* r = findChild<QRadioButton*>(QString("optSSAmount%1").arg(v)))
            connect(r, &QRadioButton::toggled, this, [this, v](bool on) {
                if (!on) return;
                nSupplyScale_ = v;
                if (!bLoadingOptions_) redraw();
            });
    // The race that transfers receive.
    pickReceiver = [](RaceId giver) { return pickRace(giver); };
    wireLabels();
}

// Adding, editing and deleting the map's free-text labels; the font chooser.
void frmAltMap::wireLabels() {
    connect(ui->cmdAddLabel, &QPushButton::clicked, this, [this] { cmdAddLabel_Click(); });
    connect(ui->txtLabelText, &QLineEdit::textChanged, this, [this] { labelChanged(); });
    connect(ui->cmdDeleteLabel, &QPushButton::clicked, this, [this] {
        if (!MapSystems_ || nActiveLabel_ <= 0) return;
        MapSystems_->labels()[static_cast<std::size_t>(nActiveLabel_)].Caption.clear();
        redraw();
    });
    connect(ui->cmdFont, &QPushButton::clicked, this, [this] { cmdFont_Click(); });
    ui->picMap->onLabelPressed = [this](int slot) { activateLabel(slot); };
    chooseFont = [this](const MapLabel& l, QColor colour) -> std::optional<std::pair<MapLabel, QColor>> {
        QFont f(qs(l.FontName));
        f.setPointSizeF(l.FontSize);
        f.setBold(l.FontBold), f.setItalic(l.FontItalic), f.setUnderline(l.FontUnderline);
        f.setStrikeOut(l.FontStrikeOut);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, f, this, "Change Font");
        if (!ok) return std::nullopt;
        const QColor c = QColorDialog::getColor(colour, this, "Label Colour");
        MapLabel out = l;
        out.FontName = chosen.family().toStdString();
        out.FontSize = static_cast<float>(chosen.pointSizeF());
        out.FontBold = chosen.bold(), out.FontItalic = chosen.italic(), out.FontUnderline = chosen.underline();
        out.FontStrikeOut = chosen.strikeOut();
        return std::make_pair(out, c.isValid() ? c : colour);
    };
}

bool frmAltMap::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ui->cboFleets && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (ui->cboFleets->currentIndex() >= 0 && services().windows.count(win::frmFleets)) {
                OpenArgs a;
                a.fleetID = FleetId(intData(ui->cboFleets));
                openRecordWindow(win::frmFleets, a, false);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmAltMap::cmdFind_Click() {
    if (!MapSystems_) return;
    const auto entry = dialogs().inputText("Please enter the name of the system for which you wish to search",
                                           "System Search");
    MapSystems_->CentreOnSystemID(SystemId(), entry.value_or(""), true);
}

void frmAltMap::cmdSupply_Click() {
    if (!ui->cmdSupply->isEnabled()) return;
    ui->cmdSupply->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    supply::GenerateSupplyNetwork generate{access_, shownRace_};
    runShown(generate);
    QApplication::restoreOverrideCursor();
    ui->cmdSupply->setEnabled(true);
    RefreshMap();
}

bool frmAltMap::spaceMasterCheck(const char* refusal) { return passGuard({GuardKind::SpaceMaster, refusal}); }
std::optional<RaceAccess> frmAltMap::spaceMasterAccess(const char* refusal) { return guardAccess({GuardKind::SpaceMaster, refusal}); }

std::vector<System*> frmAltMap::highlighted() {
    std::vector<System*> out;
    if (!MapSystems_) return out;
    for (auto& p : *MapSystems_)
        if (p->Selected) out.push_back(p.get());
    return out;
}

void frmAltMap::cmdGiveSI_Click() {
    const auto typed = giveItemsCount(ui->txtGiveSI->text().toStdString());
    const double number = typed.value_or(-1);
    if (number == 0) {
        dialogs().message("Please select a number of items");
        ui->txtGiveSI->setFocus();
        return;
    }
    if (!typed) {
        dialogs().message("Please enter a number of items between 1 and 2147483647");
        ui->txtGiveSI->setFocus();
        return;
    }
    if (ui->cboGiveSI->currentIndex() < 0) {
        dialogs().message("The race knows no system item to give");
        return;
    }
    const auto sm = spaceMasterAccess(kNoSMRights);
    if (!sm) return;
    const auto systems = highlighted();
    const ExpendId item(intData(ui->cboGiveSI));
    GiveSystemItem c{*sm, shownRace_, systems, item, static_cast<int32_t>(number)};
    if (runShown(c)) RefreshMap();
}

void frmAltMap::cmdGiveNet_Click() {
    const auto sm = spaceMasterAccess(kNoSMRights);
    if (!sm) return;
    const auto systems = highlighted();
    const SensorNetId net(intData(ui->cboGiveNet));
    GiveSensorNet c{*sm, shownRace_, systems, net};
    const CommandResult r = run(c);
    if (r.refused()) dialogs().message(r.refusal);
    if (r.done || r.refused()) RefreshMap();
}

void frmAltMap::cmdGiveICN_Click() {
    const auto sm = spaceMasterAccess(kNoSMRights);
    if (!sm) return;
    const auto systems = highlighted();
    GiveICN c{*sm, shownRace_, systems};
    if (runShown(c)) RefreshMap();
}

void frmAltMap::cmdPopulate_Click() {
    const auto sm = spaceMasterAccess("No valid Space Master password entered. Unable to access Fast Pops");
    if (!sm) return;
    PopPlan plan;
    std::array<std::pair<std::string, std::string>, 6> boxes;
    for (int i = 0; i < 6; ++i) {
        plan[static_cast<std::size_t>(i)].ticked = findChild<QCheckBox*>(QString("chkPop%1").arg(i))->isChecked();
        boxes[static_cast<std::size_t>(i)] = {findChild<QLineEdit*>(QString("txtPop%1").arg(i))->text().toStdString(),
                                              findChild<QLineEdit*>(QString("txtIU%1").arg(i))->text().toStdString()};
    }
    std::string refusal;
    if (!readPopBoxes(plan, boxes, refusal)) {
        dialogs().message(refusal);
        return;
    }
    const auto systems = highlighted();
    const RaceId race = shownRace_;
    std::vector<std::string> takeovers;
    if (!runAction("UpdateSystems", [&] { takeovers = populateTakeovers(race, systems, plan); })) return;
    if (!takeovers.empty()) {
        std::string text = "Populating will replace the populations of other races:";
        for (const auto& l : takeovers) text += "\n" + l;
        if (!dialogs().yesNo(text + "\nDo you wish to proceed?")) return;
    }
    PopulateSystems c{*sm, race, systems, plan};
    if (runShown(c)) RefreshMap();
}

void frmAltMap::activateLabel(int slot) {
    nActiveLabel_ = slot;
    ui->txtLabelText->setText(qs(MapSystems_->labels()[static_cast<std::size_t>(slot)].Caption));
}

void frmAltMap::labelChanged() {
    if (!MapSystems_ || nActiveLabel_ <= 0) return;
    auto& labels = MapSystems_->labels();
    if (nActiveLabel_ >= static_cast<int>(labels.size())) return;
    MapLabel& l = labels[static_cast<std::size_t>(nActiveLabel_)];
    l.Caption = ui->txtLabelText->text().toStdString();
    MapLabel& t = mapRunState().labelTemplate;
    t.FontName = l.FontName, t.FontSize = l.FontSize, t.FontBold = l.FontBold;
    t.FontItalic = l.FontItalic, t.FontUnderline = l.FontUnderline, t.FontStrikeOut = l.FontStrikeOut;
    t.Colour = l.Colour;
    MapSystems_->SetSystemPositions();
}

void frmAltMap::cmdAddLabel_Click() {
    if (!MapSystems_) return;
    auto& labels = MapSystems_->labels();
    if (labels.size() > 1000) {
        dialogs().message("The map holds 1000 labels, the most it can hold");
        return;
    }
    const MapLabel& t = mapRunState().labelTemplate;
    MapLabel l;
    l.FontName = t.FontName, l.FontSize = t.FontSize, l.FontBold = t.FontBold, l.FontItalic = t.FontItalic;
    l.FontUnderline = t.FontUnderline, l.FontStrikeOut = t.FontStrikeOut, l.Colour = t.Colour;
    l.Caption = "New Label";
    l.Xpos = 4500 - MapSystems_->view().MapXOffset;
    l.Ypos = 1000 - MapSystems_->view().MapYOffset;
    labels.push_back(l);
    MapSystems_->SetSystemPositions();
    // The new label shows where it was put, whatever the zoom.
    MapLabel& added = labels.back();
    added.Left = 4500, added.Top = 1000;
    nActiveLabel_ = static_cast<int>(labels.size()) - 1;
    ui->txtLabelText->setText("New Label");
    ui->txtLabelText->setFocus();
    redraw();
}

void frmAltMap::cmdFont_Click() {
    if (!MapSystems_ || nActiveLabel_ <= 0 || !chooseFont) return;
    MapLabel& l = MapSystems_->labels()[static_cast<std::size_t>(nActiveLabel_)];
    const auto chosen = chooseFont(l, colourOf(l.Colour));
    if (!chosen) return;
    const auto& [font, colour] = *chosen;
    l.FontName = font.FontName, l.FontSize = font.FontSize, l.FontBold = font.FontBold;
    l.FontItalic = font.FontItalic, l.FontUnderline = font.FontUnderline, l.FontStrikeOut = font.FontStrikeOut;
    l.Colour = static_cast<uint32_t>(colour.red() + 256 * colour.green() + 65536 * colour.blue());
    MapLabel& t = mapRunState().labelTemplate;
    t.FontName = l.FontName, t.FontSize = l.FontSize, t.FontBold = l.FontBold, t.FontItalic = l.FontItalic;
    t.FontUnderline = l.FontUnderline, t.FontStrikeOut = l.FontStrikeOut, t.Colour = l.Colour;
    MapSystems_->SetSystemPositions();
}

}  // namespace vt::ui
