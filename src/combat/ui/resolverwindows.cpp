// The resolver windows over the combat domain: carrier pod waves, one minefield pattern, the
// weapon charts and the fighter forces.
#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include "combat/carrierpods.h"
#include "combat/fighters.h"
#include "combat/minefield.h"
#include "combat/rulestables.h"
#include "combat/ui/calcwindow.h"
#include "combat/weaponcharts.h"
#include "core/action.h"
#include "core/gamesettings.h"
#include "core/ui/tablemodel.h"
#include "core/dialogs.h"
#include "core/ui/mainmenu.h"
#include "core/windowids.h"
#include "ui_frmCarrierPods.h"
#include "ui_frmFighters.h"
#include "ui_frmMines.h"
#include "ui_frmWeaponStats.h"

namespace vt::ui {

namespace {

// ---- Carrier pod waves
class CarrierPodsWindow : public FormWindow<Ui::frmCarrierPods> {
public:
    CarrierPodsWindow() : FormWindow(win::frmCarrierPods, false) {
        using F = combat::Field;
        mapFields({{F::Pods, "txtNum"}, {F::Targets, "txtTargets"}, {F::PodType, "cboSBM"}, {F::MineRings, "txtMines"},
                   {F::PDShots, "txtPDShots"}, {F::EDMs, "txtEDM"}, {F::PDToHit, "txtPDToHit"}, {F::ECM, "txtECM"}});
        runAction("Form_Load", [&] { types_ = combat::readPodTypes(); });
        for (const auto& t : types_) ui.cboSBM->addItem(QString::fromStdString(t.name), t.id);
        ui.cboSBM->setCurrentIndex(-1);
        connect(ui.chkTriple, &QCheckBox::toggled, this, [this](bool on) {
            if (on) ui.chkDouble->setChecked(true);
        });
        onClick(ui.cmdFire, this, [this] { fire(); });
        onClick(ui.cmdClose, this, [this] { close(); });
        finishSetup();
    }

private:
    void fire() {
        std::optional<combat::PodType> type;
        for (const auto& t : types_)
            if (ui.cboSBM->currentIndex() >= 0 && t.id == ui.cboSBM->currentData().toInt()) type = t;
        combat::PodBoxes b{text("txtNum"),   text("txtTargets"), text("txtECM"),   text("txtPDShots"),
                           text("txtPDToHit"), text("txtEDM"),   text("txtMines"), ticked("chkGrav"),
                           ticked("chkDouble"), ticked("chkTriple")};
        auto r = combat::fireCarrierPods(type, b);
        if (!r.ok()) return refuse(r.refusal);
        setText("txtDetail", *r.value);
    }
    std::vector<combat::PodType> types_;
};

// ---- One minefield pattern against one ship
class MinesWindow : public FormWindow<Ui::frmMines> {
public:
    MinesWindow() : FormWindow(win::frmMines, false) {
        setWindowTitle(QString::fromStdString(combat::minefieldCaption(game().bPDMod)));
        mapFields({{combat::Field::Energy, "txtEnergy"}, {combat::Field::HullSize, "txtHullSize"}});
        runAction("Form_Load", [&] {
            types_ = combat::readPointDefenceTypes();
            grades_ = combat::readCrewGrades();
        });
        for (const auto& g : grades_) ui.cboGradeDefence->addItem(QString::fromStdString(g.name), g.attackMod);
        ui.cboGradeDefence->setCurrentIndex(ui.cboGradeDefence->count() > 3 ? 3 : -1);
        for (QComboBox* c : {ui.cboPD1, ui.cboPD2, ui.cboPD3}) {
            for (const auto& t : types_) c->addItem(QString::fromStdString(t.name), t.id);
            c->setCurrentIndex(-1);
        }
        if (!types_.empty()) ui.cboPD1->setCurrentIndex(0);
        onClick(ui.cmdFire, this, [this] { fire(); });
        onClick(ui.cmdClose, this, [this] { close(); });
        finishSetup();
    }

private:
    QWidget* boxOf(const combat::Refusal& r) const override {
        if (r.focus != combat::Field::PDNumber) return CalcWindow::boxOf(r);
        QWidget* const lines[] = {ui.PD1Num, ui.PD2Num, ui.PD3Num};
        return r.row >= 0 && r.row < 3 ? lines[r.row] : nullptr;
    }
    void fire() {
        combat::MinefieldBoxes b;
        b.hullSize = text("txtHullSize");
        b.energy = text("txtEnergy");
        b.em = text("txtEM");
        const std::pair<QComboBox*, const char*> pds[] = {{ui.cboPD1, "PD1Num"}, {ui.cboPD2, "PD2Num"}, {ui.cboPD3, "PD3Num"}};
        for (size_t k = 0; k < 3; ++k) {
            if (pds[k].first->currentIndex() >= 0)
                b.pd[k].type = combat::findPointDefence(types_, pds[k].first->currentData().toInt());
            b.pd[k].number = text(pds[k].second);
        }
        b.gradeMod = ui.cboGradeDefence->currentIndex() >= 0 ? ui.cboGradeDefence->currentData().toInt() : 0;
        b.ecm = ticked("chkECM"), b.ecm4 = ticked("chkECM4"), b.edm = ticked("chkEDM"), b.sweeping = ticked("chkMode");
        b.noQuarters = ticked("chkNoDefCQ"), b.transit = ticked("chkDefTransit");
        auto r = combat::resolveMinefield(b, game().bPDMod);
        if (!r.ok()) return refuse(r.refusal);
        setText("txtMinesAttacking", r.value->minesAttacking);
        setText("txtMinesOnTarget", r.value->onTarget);
        setText("txtTotalHits", r.value->totalHits);
        setText("txtDetail", r.value->report);
    }
    std::vector<combat::PointDefenceType> types_;
    std::vector<combat::CrewGradeRow> grades_;
};

// ---- Weapon to-hit and damage charts
// A chart's line: the weapon and its place in the chart, which decides its shading.
struct WeaponChartLine {
    int line = 0;  // from 1
    combat::WeaponChartRow weapon;
};

class WeaponStatsWindow : public FormWindow<Ui::frmWeaponStats> {
public:
    WeaponStatsWindow() : FormWindow(win::frmWeaponStats, false) {
        grids_ = {ui.grdweapons_0, ui.grdweapons_1};
        for (int g = 0; g < 2; ++g) setupGrid(g);
        std::vector<combat::WeaponTypeEntry> types;
        runAction("Form_Load", [&] { types = combat::readWeaponTypes(); });
        for (const auto& t : types) ui.cboWeaponType->addItem(QString::fromStdString(t.name), t.id);
        ui.cboWeaponType->setCurrentIndex(-1);
        connect(ui.cboWeaponType, &QComboBox::activated, this, [this] { loadStats(); });
        // Both charts show the same weapons: scrolling one scrolls the other.
        for (int g = 0; g < 2; ++g)
            connect(grids_[g]->verticalScrollBar(), &QScrollBar::valueChanged, this,
                    [this, g](int v) { grids_[1 - g]->verticalScrollBar()->setValue(v); });
        onClick(ui.cmdClose, this, [this] { close(); });
        // The charts are wider than their contents ask for: the window takes the width of all
        // 34 columns.
        resize(1080, 700);
        finishSetup(false);
    }

private:
    void setupGrid(int g) {
        const QColor shade(235, 235, 235);
        std::vector<Column<WeaponChartLine>> cols;
        cols.push_back({g == 0 ? "Weapon To Hit" : "Weapon Damage", 167,
                        [](const WeaponChartLine& l) { return QString::fromStdString(l.weapon.name); }});
        cols.back().background = [shade](const WeaponChartLine& l) {
            return combat::chartRowShaded(l.line) ? shade : QColor();
        };
        for (int c = 0; c < combat::kChartColumns; ++c) {
            Column<WeaponChartLine> col{QString::fromStdString(combat::chartHeading(c)), c < 31 ? 23 : 46,
                                        [g, c](const WeaponChartLine& l) {
                                            const auto& cells = g == 0 ? l.weapon.toHit : l.weapon.damage;
                                            return QString::fromStdString(cells[static_cast<size_t>(c)]);
                                        }};
            col.align = Qt::AlignCenter;
            col.background = [shade, c](const WeaponChartLine& l) {
                return combat::chartRowShaded(l.line) || combat::chartColumnShaded(c) ? shade : QColor();
            };
            cols.push_back(std::move(col));
        }
        models_[g] = new TableModel<WeaponChartLine>(std::move(cols), [](const WeaponChartLine& l) { return long{l.line}; }, this);
        showModel(grids_[g], models_[g]);
        // Empty lines until a type is chosen.
        std::vector<WeaponChartLine> blank(4);
        for (int r = 0; r < 4; ++r) blank[static_cast<size_t>(r)].line = -r - 1;
        models_[g]->setRows(std::move(blank));
    }
    void loadStats() {
        std::vector<combat::WeaponChartRow> rows;
        const int32_t type = ui.cboWeaponType->currentData().toInt();
        if (!runAction("LoadStats", [&] { rows = combat::weaponCharts(type); })) return;
        std::vector<WeaponChartLine> lines;
        for (auto& w : rows) lines.push_back({static_cast<int>(lines.size()) + 1, std::move(w)});
        for (int g = 0; g < 2; ++g) models_[g]->setRows(lines);
    }
    std::array<QTableView*, 2> grids_{};
    std::array<TableModel<WeaponChartLine>*, 2> models_{};
};

// ---- Fighter forces. The forces outlast the window, as the referee's engagement does.
combat::FighterForces& fighterForces() {
    static combat::FighterForces forces{};
    return forces;
}

class FightersWindow : public FormWindow<Ui::frmFighters> {
public:
    FightersWindow() : FormWindow(win::frmFighters, false) {
        weaponBoxes_ = {ui.cboWeapon_0, ui.cboWeapon_1, ui.cboWeapon_2, ui.cboWeapon_3};
        numberBoxes_ = {ui.txtWeaponNum_0, ui.txtWeaponNum_1, ui.txtWeaponNum_2, ui.txtWeaponNum_3};
        using F = combat::Field;
        mapFields({{F::Fighters, "txtFighterNum"}, {F::SquadronSize, "txtSqn"}, {F::SlotWeapons, "txtWeaponNum_%row"},
                   {F::Squadrons, "txtAttackNum"}, {F::Range, "txtRange"}});
        runAction("Form_Load", [&] {
            craft_ = combat::readCraftTypes();
            antiFighter_ = combat::readAntiFighterTypes();
        });
        for (const auto& c : craft_) ui.cboFighters->addItem(QString::fromStdString(c.code), c.expendID.value());
        ui.cboFighters->setCurrentIndex(0);
        for (QComboBox* w : weaponBoxes_) {
            for (const auto& a : antiFighter_) w->addItem(QString::fromStdString(a.description), a.id.value());
            w->setCurrentIndex(w->count() > 0 ? 0 : -1);
        }
        for (const auto& g : combat::kFighterGrades) ui.cboGrade->addItem(g.name, g.mod);
        ui.cboGrade->setCurrentIndex(3);
        connect(ui.cboFighters, &QComboBox::activated, this, [this] { craftChosen(); });
        onClick(ui.cmdForce_0, this, [this] { add(0); });
        onClick(ui.cmdForce_1, this, [this] { add(1); });
        onClick(ui.cmdAttack_0, this, [this] { attack(0); });
        onClick(ui.cmdAttack_1, this, [this] { attack(1); });
        onClick(ui.cmdReset, this, [this] {
            combat::resetAll(fighterForces());
            show(0), show(1);
        });
        onClick(ui.cmdResetFired, this, [this] {
            combat::nextTurn(fighterForces());
            show(0), show(1);
        });
        onClick(ui.cmdClose, this, [this] { close(); });
        finishSetup();
    }

private:
    QListWidget* list(const char* kind, int force) const {
        return findChild<QListWidget*>(QString("%1_%2").arg(kind).arg(force));
    }
    void craftChosen() {
        const int i = ui.cboFighters->currentIndex();
        if (i <= 0 || i >= static_cast<int>(craft_.size())) return;
        const auto& c = craft_[static_cast<size_t>(i)];
        ui.txtSqn->setText(QString::number(c.sqnSize));
        const int at = ui.cboWeapon_0->findData(c.antiFighterID.value());
        if (at < 0) return;
        ui.cboWeapon_0->setCurrentIndex(at);
        ui.txtWeaponNum_0->setText("1");
    }
    void add(int force) {
        combat::NewEntry e;
        e.typeName = ui.cboFighters->currentText().toStdString();
        e.fighters = text("txtFighterNum");
        e.squadron = text("txtSqn");
        e.gradeName = ui.cboGrade->currentText().toStdString();
        e.gradeMod = ui.cboGrade->currentData().toInt();
        for (size_t s = 0; s < combat::kWeaponSlots; ++s)
            e.weapons[s] = {weaponBoxes_[s]->currentText().toStdString(),
                            AntiFighterId(weaponBoxes_[s]->currentIndex() >= 0 ? weaponBoxes_[s]->currentData().toInt() : 0),
                            numberBoxes_[s]->text().toStdString()};
        auto r = combat::addEntry(fighterForces(), force, e);
        if (!r.ok()) return refuse(r.refusal);
        show(force);
    }
    void attack(int force) {
        const int other = 1 - force;
        auto chosen = [](QListWidget* l) -> std::optional<int> {
            if (!l->currentItem() || !l->currentItem()->isSelected()) return std::nullopt;
            return l->currentItem()->data(Qt::UserRole).toInt();
        };
        const bool fired = findChild<QCheckBox*>(QString("chkTarget_%1").arg(force))->isChecked();
        combat::AttackOrder order{force, chosen(list("lstUnfired", force)),
                                  chosen(list(fired ? "lstFired" : "lstUnfired", other)), fired, text("txtRange"),
                                  text("txtAttackNum")};
        auto r = combat::attack(fighterForces(), order, antiFighter_);
        if (!r.ok()) return refuse(r.refusal);
        for (const auto& m : r.value->messages) dialogs().message(m);
        ui.txtRange->setText(QString::fromStdString(r.value->rangeText));
        ui.txtDetails->moveCursor(QTextCursor::End);
        ui.txtDetails->insertPlainText(QString::fromStdString(r.value->log).replace("\r\n", "\n"));
        show(0), show(1);
    }
    // Refills a force's lists, keeping the selected positions of its Not Fired and Fired lists.
    void show(int force) {
        const auto lists = combat::forceLists(fighterForces(), force);
        auto fill = [&](QListWidget* l, const std::vector<combat::ForceListItem>& items) {
            const int at = l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1;
            l->clear();
            for (const auto& i : items) {
                auto* it = new QListWidgetItem(QString::fromStdString(i.text), l);
                it->setData(Qt::UserRole, i.entry);
            }
            if (at >= 0 && at < l->count()) l->setCurrentRow(at);
        };
        fill(list("lstFired", force), lists.fired);
        fill(list("lstUnfired", force), lists.unfired);
        fill(list("lstDestroyed", force), lists.destroyed);
    }
    std::vector<combat::CraftType> craft_;
    std::vector<combat::AntiFighterType> antiFighter_;
    std::array<QComboBox*, combat::kWeaponSlots> weaponBoxes_{};
    std::array<QLineEdit*, combat::kWeaponSlots> numberBoxes_{};
};

}  // namespace

void installResolverWindows() {
    installWindow(win::frmCarrierPods, [] { return new CarrierPodsWindow; });
    installWindow(win::frmMines, [] { return new MinesWindow; });
    installWindow(win::frmWeaponStats, [] { return new WeaponStatsWindow; });
    installWindow(win::frmFighters, [] { return new FightersWindow; });
}

}  // namespace vt::ui
