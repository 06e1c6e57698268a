// The calculator windows over the combat domain's calculators.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSoundEffect>
#include <QSpinBox>
#include <QUrl>

#include "combat/quickcalcs.h"
#include "combat/rulestables.h"
#include "combat/strikewave.h"
#include "combat/ui/battlewindow.h"
#include "combat/ui/calcwindow.h"
#include "combat/ui/resolverwindow.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/ui/mainmenu.h"
#include "core/windowids.h"
#include "ui_frmFighterCalc.h"
#include "ui_frmGarrison.h"
#include "ui_frmQuickFire.h"
#include "ui_frmRam.h"
#include "ui_frmSpeed.h"
#include "ui_frmStrikewave.h"
#include "ui_frmTime.h"

namespace vt::ui {

namespace {

// ---- Strike wave
class StrikeWaveWindow : public FormWindow<Ui::frmStrikewave> {
public:
    StrikeWaveWindow() : FormWindow(win::frmStrikewave, false) {
        using F = combat::Field;
        mapFields({{F::Craft, "txtSC"}, {F::Hits, "txtHits"}, {F::PDType, "cboPD1"}, {F::PenAids, "txtPenAid"}});
        runAction("Form_Load", [&] {
            for (const auto& t : combat::readPointDefenceTypes()) {
                ui.cboPD1->addItem(QString::fromStdString(t.name), t.id);
                types_.push_back(t);
            }
            for (const auto& g : combat::readCrewGrades()) ui.cboGrade->addItem(QString::fromStdString(g.name), g.swMod);
        });
        if (ui.cboPD1->count() > 0) ui.cboPD1->setCurrentIndex(0);
        ui.cboGrade->setCurrentIndex(ui.cboGrade->count() > 3 ? 3 : -1);
        ui.txtResult->setEnabled(false);
        onClick(ui.cmdFire, this, [this] { resolve(); });
        onClick(ui.cmdClose, this, [this] { close(); });
        finishSetup();
    }

private:
    void resolve() {
        std::optional<combat::PointDefenceType> pd;
        if (ui.cboPD1->currentIndex() >= 0) pd = combat::findPointDefence(types_, ui.cboPD1->currentData().toInt());
        const int32_t grade = ui.cboGrade->currentIndex() >= 0 ? ui.cboGrade->currentData().toInt() : 0;
        auto r = combat::resolveStrikeWave({text("txtSC"), text("txtHits"), text("txtPenAid")}, pd, grade);
        if (!r.ok()) return refuse(r.refusal);
        if (r.value->allDestroyed) return dialogs().message("All targeted craft destroyed");
        setText("txtResult", std::to_string(r.value->kills));
    }
    std::vector<combat::PointDefenceType> types_;
};

// ---- Quick fire, One and Two
class QuickFireWindow : public FormWindow<Ui::frmQuickFire> {
public:
    QuickFireWindow(const QString& name, const QString& caption) : FormWindow(name, false) {
        setWindowTitle(caption);
        using F = combat::Field;
        mapFields({{F::Ships, "txtNumShips"}, {F::ToHit, "txtToHit"}, {F::Weapons, "txtWeapons"}, {F::Damage, "txtDamage"},
                   {F::SecondWeapons, "txtWeapons2"}});
        onClick(ui.cmdResolve, this, [this] { resolve(); });
        onClick(ui.cmdClose, this, [this] { close(); });
        finishSetup();
    }

private:
    void resolve() {
        auto weapon = [&](const char* w, const char* h, const char* d, const char* p, const char* e) {
            return combat::QuickWeaponBoxes{text(w), text(h), text(d), text(p), text(e)};
        };
        auto r = combat::resolveQuickFire({text("txtNumShips"), weapon("txtWeapons", "txtToHit", "txtDamage", "txtPD", "txtEDM"),
                                           weapon("txtWeapons2", "txtToHit2", "txtDamage2", "txtPD2", "txtEDM2")});
        if (!r.ok()) return refuse(r.refusal);
        if (switches().bSoundOn && QFileInfo::exists("explode.wav")) {
            sound_.setSource(QUrl::fromLocalFile(QFileInfo("explode.wav").absoluteFilePath()));
            sound_.play();
        }
        auto show = [&](const combat::QuickWeaponResult& w, const std::string& s) {
            setText(("txtTotalHits" + s).c_str(), std::to_string(w.totalHits));
            setText(("txtTotalDamage" + s).c_str(), w.totalDamage);
            setText(("txtSPD" + s).c_str(), std::to_string(w.stoppedPD));
            setText(("txtSEDM" + s).c_str(), std::to_string(w.stoppedEDM));
            setText(("txtRH" + s).c_str(), std::to_string(w.remainingHits));
            setText(("txtRD" + s).c_str(), w.remainingDamage);
        };
        show(r.value->a, "");
        show(r.value->b, "2");
        setText("txtOD", r.value->overallDamage);
    }
    QSoundEffect sound_;
};

// ---- Garrison
class GarrisonWindow : public FormWindow<Ui::frmGarrison> {
public:
    GarrisonWindow() : FormWindow(win::frmGarrison, true) {
        using F = combat::Field;
        mapFields({{F::Population, "txtPop"}, {F::Militancy, "txtRM"}, {F::OccupierTech, "txtTLO"},
                   {F::OccupiedTech, "txtTLOP"}});
        onClick(ui.cmdCalculate, this, [this] {
            auto r = combat::calculateGarrison(
                {text("txtPop"), text("txtRM"), text("txtTLO"), text("txtTLOP"), ticked("chkO"), ticked("chkOP")});
            if (!r.ok()) return refuse(r.refusal);
            const char sep = locale().groupSeparator().isEmpty() ? ',' : locale().groupSeparator().at(0).toLatin1();
            setText("txtMG", combat::garrisonText(r.value->minimum, sep ? sep : ','));
            setText("txtRG", combat::garrisonText(r.value->revolt, sep ? sep : ','));
        });
        onClick(ui.cmdClose, this, [this] { close(); });
        finishSetup();
    }
};

// ---- Ramming
class RamWindow : public FormWindow<Ui::frmRam> {
public:
    RamWindow() : FormWindow(win::frmRam, false) {
        using F = combat::Field;
        mapFields({{F::Rammers, "txtRamNum"}, {F::RammerSpeed, "txtRamSpd"}, {F::RammerTurnMode, "txtRamTM"},
                   {F::TargetSpeed, "txtTargetSpd"}, {F::TargetTurnMode, "txtTargetTM"}});
        onClick(ui.cmdCalc, this, [this] {
            const auto target = ticked("Option1_1") ? combat::RamTarget::Base
                                : ticked("Option1_2") ? combat::RamTarget::SSorAF
                                                      : combat::RamTarget::Ship;
            auto r = combat::calculateRam({text("txtRamNum"), text("txtRamSpd"), text("txtRamTM"), text("txtTargetSpd"),
                                           text("txtTargetTM"), text("txtTargetDRM"), target});
            if (!r.ok()) return refuse(r.refusal);
            setText("txtRamDRM", std::to_string(r.value->drm));
            setText("txtHits", std::to_string(r.value->hits));
        });
        onClick(ui.Command1, this, [this] { close(); });
        finishSetup();
    }
};

// ---- Time and distance: the totals last for the whole run of the program.
combat::TimeTotals& timeTotals() {
    static combat::TimeTotals totals;
    return totals;
}

class TimeWindow : public FormWindow<Ui::frmTime> {
public:
    TimeWindow() : FormWindow(win::frmTime, true) {
        using F = combat::Field;
        mapFields({{F::Speed, "txtSpeed"}, {F::StartDistance, "txtStartDist"}, {F::FinishDistance, "txtFinishDist"},
                   {F::StartRadian, "txtStartRad"}, {F::FinishRadian, "txtFinishRad"}});
        onClick(ui.cmdCalc, this, [this] {
            const auto scale = ticked("Option1")   ? combat::SpeedScale::Standard
                               : ticked("Option2") ? combat::SpeedScale::Linear
                               : ticked("Option3") ? combat::SpeedScale::DoubledLinear
                                                   : combat::SpeedScale::None;
            auto r = combat::calculateTime({text("txtStartDist"), text("txtStartRad"), text("txtFinishDist"),
                                            text("txtFinishRad"), text("txtSpeed"), ticked("chkMinutes"), scale},
                                           timeTotals());
            if (!r.ok()) return refuse(r.refusal);
            setText("txtDist", r.value->distance);
            setText("txtTotalDist", r.value->totalDistance);
            setText("txtTime", r.value->time);
            setText("txtTotalTime", r.value->totalTime);
        });
        onClick(ui.cmdClear, this, [this] {
            for (auto* box : {ui.txtStartDist, ui.txtFinishDist, ui.txtStartRad, ui.txtFinishRad, ui.txtDist, ui.txtTime, ui.txtSpeed})
                box->clear();
        });
        onClick(ui.cmdReset, this, [this] {
            timeTotals() = {};
            ui.txtTotalTime->clear();
            ui.txtTotalDist->clear();
        });
        onClick(ui.Command2, this, [this] { close(); });
        // An apostrophe typed into any box is dropped.
        for (auto* box : findChildren<QLineEdit*>())
            connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
                if (t.contains('\'')) box->setText(QString(t).remove('\''));
            });
        finishSetup();
    }
};

// ---- Speed against distance, worked out as the boxes change.
class SpeedWindow : public FormWindow<Ui::frmSpeed> {
public:
    SpeedWindow() : FormWindow(win::frmSpeed, true) {
        for (auto* box : {ui.txtSpeed, ui.txtLH, ui.txtLM, ui.txtLS})
            connect(box, &QLineEdit::textChanged, this, [this] { recalculate(); });
        connect(ui.UpDown1, &QSpinBox::valueChanged, this, [this](int v) { ui.txtSpeed->setText(QString::number(v)); });
        onClick(ui.cmdClose, this, [this] { close(); });
        recalculate();
        finishSetup();
    }

private:
    void recalculate() {
        auto r = combat::calculateSpeed({text("txtSpeed"), text("txtLH"), text("txtLM"), text("txtLS")});
        setText("txtMin", r.perMinute);
        setText("txtHour", r.perHour);
        setText("txtDay", r.perDay);
        if (!r.hasRest) return;
        setText("txtWeek", r.perWeek);
        setText("txtTR", r.timeRequired);
    }
};

// ---- Raid timing
class RaidWindow : public FormWindow<Ui::frmFighterCalc> {
public:
    RaidWindow() : FormWindow(win::frmFighterCalc, true) {
        using F = combat::Field;
        mapFields({{F::Distance, "txtDistance"}, {F::CarrierSpeed, "txtFriendlySpeed"}, {F::TargetSpeed, "txtEnemySpeed"},
                   {F::Range, "txtRange"}, {F::Outbound, "txtPre"}, {F::Return, "txtPost"}});
        // Calculate is the window's default button: Enter in any box runs it.
        for (auto* box : findChildren<QLineEdit*>())
            connect(box, &QLineEdit::returnPressed, ui.cmdCalc, &QPushButton::click);
        onClick(ui.cmdCalc, this, [this] {
            const auto approach = ticked("optFPE")   ? combat::Approach::CarrierPursuing
                                  : ticked("optEPF") ? combat::Approach::TargetPursuing
                                                     : combat::Approach::BothClosing;
            auto r = combat::calculateRaid({text("txtDistance"), text("txtFriendlySpeed"), text("txtEnemySpeed"),
                                            text("txtRange"), text("txtPre"), text("txtPost"), approach});
            if (!r.ok()) return refuse(r.refusal);
            setText("txtAttack", std::to_string(r.value->turnsOut));
            setText("txtHome", std::to_string(r.value->turnsBack));
            setText("txtEnd", std::to_string(r.value->turnsOut + r.value->turnsBack));
            setText("txtEngDist", std::to_string(r.value->attackDistance));
            setText("txtSchedule", r.value->schedule);
        });
        onClick(ui.cmdClose, this, [this] { close(); });
        finishSetup();
    }
};

}  // namespace

void installCombatWindows() {
    installWindow(win::frmStrikewave, [] { return new StrikeWaveWindow; });
    installWindow(win::frmQuickFire, [] { return new QuickFireWindow(win::frmQuickFire, "Quick Firing Resolution One"); });
    installWindow(win::frmQuickFire2, [] { return new QuickFireWindow(win::frmQuickFire2, "Quick Firing Resolution Two"); });
    installWindow(win::frmGarrison, [] { return new GarrisonWindow; });
    installWindow(win::frmRam, [] { return new RamWindow; });
    installWindow(win::frmTime, [] { return new TimeWindow; });
    installWindow(win::frmSpeed, [] { return new SpeedWindow; });
    installWindow(win::frmFighterCalc, [] { return new RaidWindow; });
    installResolverWindows();
    // The advanced weapon resolver.
    installWeaponResolver();
    // The battle window and its ship picker.
    installBattleWindows();
}

}  // namespace vt::ui
