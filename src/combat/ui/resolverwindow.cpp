// The advanced weapon resolver window: every control shows and edits a field of the window's
// ResolverSetup; Fire, Reset, the presets and the battle window's hand-over work on that set-up and
// show it again.
#include "combat/ui/resolverwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSoundEffect>
#include <QUrl>
#include <array>
#include <optional>
#include <vector>

#include "combat/presets.h"
#include "combat/ui/calcwindow.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/gamesettings.h"
#include "core/ui/guards.h"
#include "core/state.h"
#include "core/ui/mainmenu.h"
#include "core/ui/qstrings.h"
#include "core/ui/runcommand.h"
#include "damage/repair.h"
#include "core/windowids.h"
#include "ordnance/colours.h"
#include "ui_frmWeapons.h"

namespace vt::ui {

namespace {

using combat::kGradeGroups;
using vt::ui::shorthand::q;
using combat::kPDRows;
using combat::kWeaponTypes;

const char* const kResolverHelp =
    "How to use the Advanced Weapon Resolver\n\n"
    "Choose the weapon types (the rows) in the order in which the defender wishes to engage them with point defence, "
    "where possible.\n\n"
    "Ships of one datagroup may have different grades: split the weapons fired over several columns (grade groups), "
    "each headed by its grade. Two ships can share one column while a third ship takes the next.\n\n"
    "Each grade group has one range, in the bottom box of its column; ships of the same grade at different ranges "
    "from the defending ship take different columns. For example, a datagroup of two average ships and one green "
    "ship, with one average ship at range 4 and the other two ships at range 5, uses column one for the average ship "
    "at range 4, column two for the average ship at range 5 and the last column for the green ship.\n\n"
    "Tick the blind spot box when the grade group is in the target's blind spot and no datalinked ship can help the "
    "target with datalinked point defence; ships that differ only in this take separate columns. A target attacked "
    "from its blind spot whose missiles other datalinked ships can still engage is best resolved by hand.\n\n"
    "Tick the crew quarters box of a grade group that has no crew quarters; ships that differ only in this take "
    "separate columns.\n\n"
    "Enter the defender's point defence systems (of the target, or of the ships of its datagroup that protect it) in "
    "the order in which the defender wishes to use them. Point defence is doubled or tripled, beginning with the first "
    "type, when more shots are available than missiles.\n\n"
    "When some of the ships that mount one point defence type have no crew quarters, split that type over two rows.";

QColor resolverColour(uint32_t c) {
    if (c == ordnance::kButtonFace) return QApplication::palette().color(QPalette::Button);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

class ResolverWindow : public FormWindow<Ui::frmWeapons> {
public:
    ResolverWindow() : FormWindow(win::frmWeapons, true) {
        setWindowTitle(q(combat::resolverCaption(game().bPDMod)));
        runAction("Form_Load", [&] {
            lists_ = combat::readResolverLists();
            scheme_ = ordnance::readScheme(ordnance::SchemeOf::WeaponResolver);
            model_ = combat::freshSetup(lists_);
            model_.noZeroRangeWarnings = combat::readNoZeroRangeWarnings();
        });
        findControls();
        mapFields({{combat::Field::EDMs, "txtNumEDM"}});
        fillLists();
        bindControls();
        ui.txtHelp->setPlainText(kResolverHelp);
        ui.txtDetail->hide();
        ui.optPreset_0->setChecked(true);
        for (int i = 0; i <= combat::kPresets; ++i)
            connect(presets_[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
                if (on) preset_ = i;
            });
        connect(ui.cmdSave, &QPushButton::clicked, this, [this] {
            if (const std::string r = combat::presetRefusal(preset_, false); !r.empty()) return dialogs().message(r);
            combat::savePreset(preset_, model_);
        });
        connect(ui.cmdLoad, &QPushButton::clicked, this, [this] {
            if (const std::string r = combat::presetRefusal(preset_, true); !r.empty()) return dialogs().message(r);
            if (combat::loadPreset(preset_, model_, ui.chkWeaponOnly->isChecked(), lists_)) {
                showModel();
                clearResults();
            }
        });
        connect(ui.cmdFire, &QPushButton::clicked, this, [this] { fire(); });
        connect(ui.cmdDetail, &QPushButton::clicked, this, [this] {
            const bool show = ui.txtDetail->isHidden();
            ui.txtDetail->setVisible(show);
            ui.txtHelp->setVisible(!show);
        });
        connect(ui.cmdClear, &QPushButton::clicked, this, [this] { clearTarget(); });
        connect(ui.cmdColour, &QPushButton::clicked, this, [this] {
            scheme_ = ordnance::toggleScheme(ordnance::SchemeOf::WeaponResolver, scheme_);
            paintScheme();
        });
        connect(ui.cmdReset, &QPushButton::clicked, this, [this] {
            combat::resetWeaponNumbers(model_);
            showModel();
            clearResults();
        });
        connect(ui.cmdClose, &QPushButton::clicked, this, [this] { close(); });
        const bool battle = windowInstalled(win::frmBattle);
        ui.cmdBattle->setEnabled(battle);
        if (!battle) ui.cmdBattle->setToolTip("Greyed: the battle window is not part of the program yet");
        connect(ui.cmdBattle, &QPushButton::clicked, this, [] { openWindow(win::frmBattle); });
        showModel();
        if (!ordnance::plainScheme(scheme_)) paintScheme();
        finishSetup();
    }

    void handOver(const combat::VolleyTarget& target,
                  const std::function<void(combat::ResolverSetup&, const combat::ResolverLists&)>& fill) {
        if (fill) fill(model_, lists_);
        showModel();
        clearResults();
        target_ = target;
        ui.fmDefender->setTitle(q("Defending Ship: " + target.defenderText));
        // The frame names the firers as the report heading does, with wider separators.
        const size_t colon = target.attackerText.find(":  ");
        std::string names = colon == std::string::npos ? target.attackerText : target.attackerText.substr(colon + 3);
        for (size_t at = names.find(", "); at != std::string::npos; at = names.find(", ", at + 3)) names.replace(at, 2, ",  ");
        ui.fmAttacker->setTitle(q("Attacking Ships:  " + names));
        raise();
        activateWindow();
    }

    // The shot has no target now: what the last one did is no longer shown as this one's.
    void clearTarget() {
        forgetTarget();
        clearResults();
    }

    void setTurn(std::optional<int32_t> turn) { target_.battleTurn = turn; }

private:
    void forgetTarget() {
        target_.targetShipID = {};
        ui.fmDefender->setTitle("Defending Ship");
    }

    template <class T>
    T* control(const std::string& name) {
        return findChild<T*>(q(name));
    }

    void findControls() {
        for (int k = 0; k < kWeaponTypes; ++k) {
            const std::string n = std::to_string(k);
            weapon_[k] = control<QComboBox>("cboWeapon_" + n);
            ignore_[k] = control<QCheckBox>("chkIgnore_" + n);
            hits_[k] = control<QLineEdit>("txtHits_" + n);
            pdStop_[k] = control<QLineEdit>("txtPDStop_" + n);
            edmStop_[k] = control<QLineEdit>("txtEDMStop_" + n);
            damage_[k] = control<QLineEdit>("txtDamage_" + n);
            for (int g = 0; g < kGradeGroups; ++g)
                numbers_[k][g] = control<QLineEdit>("txtNumWeapon" + std::to_string(k + 1) + "_" + std::to_string(g));
        }
        for (int g = 0; g < kGradeGroups; ++g) {
            const std::string n = std::to_string(g);
            grade_[g] = control<QComboBox>("cboGradeAttack_" + n);
            range_[g] = control<QLineEdit>("txtRange_" + n);
            mix_[g] = control<QLineEdit>("txtMix_" + n);
            eccm_[g] = control<QLineEdit>("txtECCM_" + n);
            bs_[g] = control<QCheckBox>("chkBS_" + n);
            noCQ_[g] = control<QCheckBox>("chkNoCQ_" + n);
            transit_[g] = control<QCheckBox>("chkTransit_" + n);
            detune_[g] = control<QCheckBox>("chkDetune_" + n);
            mx_[g] = control<QCheckBox>("chkMx_" + n);
        }
        for (int p = 0; p < kPDRows; ++p) {
            const std::string n = std::to_string(p);
            defGrade_[p] = control<QComboBox>("cboGradeDefence_" + n);
            pdType_[p] = control<QComboBox>("cboPD" + std::to_string(p + 1));
            pdNum_[p] = control<QLineEdit>("txtPD" + std::to_string(p + 1) + "Num");
            noDefCQ_[p] = control<QCheckBox>("chkNoDefCQ_" + n);
            defTransit_[p] = control<QCheckBox>("chkDefTransit_" + n);
        }
        for (int i = 0; i <= combat::kPresets; ++i) presets_[static_cast<size_t>(i)] = control<QRadioButton>("optPreset_" + std::to_string(i));
    }

    void fillLists() {
        const auto fill = [](QComboBox* box, const std::vector<combat::ListEntry>& entries) {
            for (const auto& e : entries) box->addItem(q(e.text), e.data);
        };
        for (auto* b : weapon_) fill(b, lists_.weapons);
        for (auto* b : grade_) fill(b, lists_.grades);
        for (auto* b : defGrade_) fill(b, lists_.grades);
        for (auto* b : pdType_) fill(b, lists_.pointDefence);
    }

    // Each control edits its field; `shows_` puts the fields back into the controls. An edit
    // changes the shot, so the figures of the last one fired go.
    void bind(QLineEdit* box, std::string& field, std::function<void()> after = {}) {
        connect(box, &QLineEdit::textChanged, this, [this, &field, after](const QString& t) {
            if (showing_) return;
            field = t.toStdString();
            if (after) after();
            clearResults();
        });
        shows_.push_back([box, &field] { box->setText(q(field)); });
    }
    void bind(QCheckBox* box, bool& field, std::function<void(bool)> change = {}) {
        connect(box, &QCheckBox::toggled, this, [this, &field, change](bool on) {
            if (showing_) return;
            if (change)
                change(on);
            else
                field = on;
            clearResults();
        });
        shows_.push_back([box, &field] { box->setChecked(field); });
    }
    void bind(QComboBox* box, int& field) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, &field](int i) {
            if (showing_) return;
            field = i;
            clearResults();
        });
        shows_.push_back([box, &field] { box->setCurrentIndex(field < box->count() ? field : -1); });
    }

    void bindControls() {
        for (size_t k = 0; k < kWeaponTypes; ++k) {
            combat::WeaponRow& w = model_.weapons[k];
            bind(weapon_[k], w.weapon);
            bind(ignore_[k], w.doNotFire);
            for (size_t g = 0; g < kGradeGroups; ++g) bind(numbers_[k][g], w.numbers[g]);
        }
        for (size_t g = 0; g < kGradeGroups; ++g) {
            combat::GradeGroup& c = model_.groups[g];
            bind(grade_[g], c.grade);
            bind(range_[g], c.range);
            bind(mix_[g], c.fireControl);
            bind(eccm_[g], c.eccm);
            bind(bs_[g], c.blindSpot);
            bind(noCQ_[g], c.noCrewQuarters);
            bind(transit_[g], c.transit);
            bind(detune_[g], c.detuning);
            bind(mx_[g], c.noMultiplex);
        }
        combat::ResolverDefender& d = model_.defender;
        for (size_t p = 0; p < kPDRows; ++p) {
            bind(defGrade_[p], d.pd[p].grade);
            bind(pdType_[p], d.pd[p].type);
            bind(pdNum_[p], d.pd[p].number);
            bind(noDefCQ_[p], d.pd[p].noCrewQuarters);
            bind(defTransit_[p], d.pd[p].transit);
        }
        // The countermeasures exclude one another: the change goes through the model and the
        // defender's boxes show the outcome.
        bind(ui.chkECM, d.ecm, [this](bool on) {
            combat::tickECM(model_.defender, on);
            showModel();
        });
        bind(ui.chkECM4, d.ecm4, [this](bool on) {
            combat::tickECM4(model_.defender, on);
            showModel();
        });
        connect(ui.txtEM, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (showing_) return;
            combat::setEMPoints(model_.defender, t.toStdString());
            showModel();
            clearResults();
        });
        shows_.push_back([this] { ui.txtEM->setText(q(model_.defender.emPoints)); });
        bind(ui.txtNumEDM, d.edMissiles);
        // A setting of the window, not of the shot.
        connect(ui.chkZeroRange, &QCheckBox::toggled, this, [this](bool on) {
            if (showing_) return;
            model_.noZeroRangeWarnings = on;
            combat::storeNoZeroRangeWarnings(on);
        });
        shows_.push_back([this] { ui.chkZeroRange->setChecked(model_.noZeroRangeWarnings); });
    }

    void showModel() {
        showing_ = true;
        for (auto& show : shows_) show();
        showing_ = false;
    }

    void fire() {
        if (auto r = combat::checkVolley(model_, lists_)) return refuse(*r);
        if (combat::asksZeroRanges(model_) && !dialogs().yesNo(combat::kAllRangesZero)) {
            range_[0]->setFocus();
            return;
        }
        std::optional<std::string> short_;
        if (!runAction("cmdFire_Click", [&] { short_ = combat::checkRounds(model_, lists_, target_); })) return;
        if (short_) return refuse({*short_, {}});
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (switches().bSoundOn && QFileInfo::exists("explode.wav")) {
            sound_.setSource(QUrl::fromLocalFile(QFileInfo("explode.wav").absoluteFilePath()));
            sound_.play();
        }
        combat::VolleyResult r;
        const bool resolved = runAction("cmdFire_Click", [&] { r = combat::resolveVolley(model_, lists_, game().bPDMod); });
        QApplication::restoreOverrideCursor();
        if (!resolved) return;
        for (size_t k = 0; k < kWeaponTypes; ++k) {
            hits_[k]->setText(q(r.boxes[k].hits));
            pdStop_[k]->setText(q(r.boxes[k].afterPD));
            edmStop_[k]->setText(q(r.boxes[k].afterEDM));
            damage_[k]->setText(q(r.boxes[k].damage));
        }
        ui.txtTotalDamage->setText(q(r.totalDamage));
        ui.txtDetail->setPlainText(q(r.report).replace("\r\n", "\n"));
        if (!target_.targetShipID) return;
        combat::VolleyApplied a = applyVolley(r);
        for (const damage::Notice& n : a.notices) dialogs().message(n.text, n.title);
        if (a.destroyed && dialogs().yesNo(a.deleteQuestion, combat::kUnitDestroyedTitle)) {
            // Deleting a unit is the referee's: the firing side's access if it is the Space Master's.
            damage::RemoveShip remove{target_.access.spaceMaster() ? target_.access : askSpaceMasterAccess(), target_.targetShipID};
            std::string question;
            if (mayRun(remove) && runAction("cmdFire_Click", [&] { question = damage::removeShipQuestion(remove.shipID, false); }) &&
                dialogs().yesNo(question))
                a.targetDeleted = runShown(remove);
        }
        // A volley refused on applying leaves no result standing as though it had been fired.
        if (!a.applied) clearResults();
        // A deleted target cannot be fired at again; the figures of the shot that took it stay.
        if (a.targetDeleted) forgetTarget();
    }

    // The volley fired with the side's access, or with the Space Master's where the side's does
    // not cover every firer (the password asked now; refused, nothing is applied).
    combat::VolleyApplied applyVolley(const combat::VolleyResult& r) {
        combat::ApplyVolley volley{target_.access, r, model_, target_};
        CommandRefusal first;
        if (!runAction(combat::ApplyVolley::command, [&] { first = refusalNow(volley); })) return {};
        if (first && *first == combat::kFireNeedsRights) {
            const std::optional<RaceAccess> sm = guardAccess({GuardKind::SpaceMaster, combat::kFireNeedsRights});
            if (!sm) return {};
            volley.access = *sm;
        }
        if (!runShown(volley)) return {};
        return volley.applied;
    }

    void clearResults() {
        for (size_t k = 0; k < kWeaponTypes; ++k)
            for (QLineEdit* box : {hits_[k], pdStop_[k], edmStop_[k], damage_[k]}) box->clear();
        ui.txtTotalDamage->clear();
        ui.txtDetail->clear();
    }

    void paintScheme() {
        const bool plain = ordnance::plainScheme(scheme_);
        QPalette own = QApplication::palette();
        if (!plain) own.setColor(QPalette::Window, resolverColour(ordnance::windowBackColour(scheme_)));
        setPalette(own);
        for (QWidget* w : findChildren<QWidget*>()) {
            const auto c = ordnance::controlColours(w->objectName().toStdString(), scheme_);
            if (!c) continue;
            QPalette p = w->palette();
            const QColor back = resolverColour(c->back);
            p.setColor(QPalette::Window, back);
            for (auto role : {QPalette::Base, QPalette::Button}) p.setColor(role, back);
            if (c->fore)
                for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, resolverColour(*c->fore));
            // A check box's indicator keeps the desktop's colours, so an unticked box stays visible.
            if (qobject_cast<QAbstractButton*>(w) && c->kind != ordnance::ControlKind::Button) {
                const QPalette desktop = QApplication::palette();
                for (auto role : {QPalette::Base, QPalette::Text}) p.setColor(role, desktop.color(role));
            }
            // A text box's frame is drawn from its window colour: light enough to show the box.
            const bool textBox = qobject_cast<QLineEdit*>(w) != nullptr;
            if (textBox && !plain) p.setColor(QPalette::Window, resolverColour(ordnance::kGrey).lighter(160));
            w->setPalette(p);
            w->setAutoFillBackground(!plain && !textBox);
            if (c->kind == ordnance::ControlKind::Button) {
                QFont f = w->font();
                f.setBold(c->bold);
                w->setFont(f);
            }
        }
    }

    // The figures repeated across the grade groups and down the weapon types.
    QWidget* boxOf(const combat::Refusal& r) const override {
        if (r.column < 0 || r.column >= kGradeGroups || r.row < 0 || r.row >= kWeaponTypes) return nullptr;
        const auto g = static_cast<size_t>(r.column), k = static_cast<size_t>(r.row);
        switch (r.focus) {
            case combat::Field::GroupRange: return range_[g];
            case combat::Field::GroupGrade: return grade_[g];
            case combat::Field::WeaponNumber: return numbers_[k][g];
            default: return CalcWindow::boxOf(r);
        }
    }

    combat::ResolverLists lists_;
    combat::ResolverSetup model_;
    combat::VolleyTarget target_;
    int32_t scheme_ = 0;
    int preset_ = 0;
    bool showing_ = false;
    std::vector<std::function<void()>> shows_;
    QSoundEffect sound_;

    QComboBox* weapon_[kWeaponTypes]{};
    QCheckBox* ignore_[kWeaponTypes]{};
    QLineEdit* numbers_[kWeaponTypes][kGradeGroups]{};
    QLineEdit *hits_[kWeaponTypes]{}, *pdStop_[kWeaponTypes]{}, *edmStop_[kWeaponTypes]{}, *damage_[kWeaponTypes]{};
    QComboBox* grade_[kGradeGroups]{};
    QLineEdit *range_[kGradeGroups]{}, *mix_[kGradeGroups]{}, *eccm_[kGradeGroups]{};
    QCheckBox *bs_[kGradeGroups]{}, *noCQ_[kGradeGroups]{}, *transit_[kGradeGroups]{}, *detune_[kGradeGroups]{}, *mx_[kGradeGroups]{};
    QComboBox *defGrade_[kPDRows]{}, *pdType_[kPDRows]{};
    QLineEdit* pdNum_[kPDRows]{};
    QCheckBox *noDefCQ_[kPDRows]{}, *defTransit_[kPDRows]{};
    std::array<QRadioButton*, combat::kPresets + 1> presets_{};
};

ResolverWindow* openResolver() { return dynamic_cast<ResolverWindow*>(openWindow(win::frmWeapons)); }

ResolverWindow* loadedResolver() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = dynamic_cast<ResolverWindow*>(w)) return r;
    return nullptr;
}

}  // namespace

void handOverVolley(const combat::VolleyTarget& target,
                    const std::function<void(combat::ResolverSetup&, const combat::ResolverLists&)>& fill) {
    if (ResolverWindow* w = openResolver()) w->handOver(target, fill);
}

void clearResolverTarget() {
    if (ResolverWindow* w = loadedResolver()) w->clearTarget();
}

void setResolverBattleTurn(std::optional<int32_t> turn) {
    if (ResolverWindow* w = loadedResolver()) w->setTurn(turn);
}

void installWeaponResolver() {
    installWindow(win::frmWeapons, [] { return new ResolverWindow; });
}

}  // namespace vt::ui
