// Windows store through commands: every button, menu entry, list box and spin box of every window
// used once (its lists chosen first, its questions answered Yes, the referee's password given)
// stores no game row outside one. Every control whose handler runs a command (read from the
// windows' connections in the code) has run one at least once. One test a window, so that the
// test runner spreads the walk over its processes.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "core/commandwrites.h"
#include "core/ui/boxes.h"
#include "core/ui/mainmenu.h"
#include "numberboxes.h"
#include "tactical/ui/frmBattleMap.h"
#include "tactical/ui/frmModifyTG.h"
#include "support/fixture.h"
#include "writinghandlers.h"

namespace vt::test {
namespace {

// How many of the control's parents (and itself) are hidden inside the window `w`: a page of a
// stack not shown, a frame not opened yet.
int hiddenAbove(QWidget* w, const QString& name) {
    auto* o = w->findChild<QWidget*>(name);
    int n = 0;
    for (QWidget* p = o; p && p != w; p = p->parentWidget()) n += p->isHidden();
    return o ? n : 0;
}

// The classes of the program's own that a window is made of: the window's and its frames'.
std::vector<std::string> classesOf(QWidget* w) {
    std::vector<std::string> out;
    auto add = [&](const QObject* o) {
        // The class as the code names it, also for a window declared without Q_OBJECT.
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(*o).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : o->metaObject()->className();
        std::free(demangled);
        if (name.rfind("vt::", 0) != 0) return;
        name = name.substr(name.rfind("::") + 2);
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    };
    add(w);
    for (const QObject* o : w->findChildren<QObject*>()) add(o);
    return out;
}

// What a user types before pressing the button beside: each empty box of the window that can be
// typed into (or one holding 0, "0.00", a count or an amount not given yet) gets 1, or the lowest
// whole value of a number box's range.
bool holdsNothing(const QLineEdit& b) {
    bool number = false;
    const double v = b.text().trimmed().toDouble(&number);
    return b.text().trimmed().isEmpty() || (number && v == 0);
}
void fillEmptyBoxes(QWidget* w) {
    if (!w) return;
    for (QPointer<QLineEdit> b : w->findChildren<QLineEdit*>()) {
        if (!b || b->objectName().isEmpty() || b->objectName().startsWith("qt_") || !holdsNothing(*b) || !b->isEnabled() ||
            b->isReadOnly() || !b->isVisibleTo(w) || b->echoMode() != QLineEdit::Normal)
            continue;
        const auto field = ui::numberFieldOf(b);
        b->setText(QString::number(field ? static_cast<long long>(std::ceil(std::max(field->low, std::min(field->high, 1.0)))) : 1));
        if (b) emit b->editingFinished();
        QApplication::processEvents();
        if (!w) return;
    }
}

// The campaign where every control has something to act on: two races, two systems, fleets
// with ships in map groups, a battle under way (magazines aboard), crews with grades, damaged
// drives, small craft, a commander waiting for a fleet and a shipyard complex with a task.
class EveryControl : public NumberBoxes {
protected:
    void SetUp() override {
        NumberBoxes::SetUp();
        addBattle();
        // Crews earn grades, so a ship's battles are recorded.
        db().execute("update Game set UseGrade = 1 where GameID = ?", {Variant(gameID)});
        game().bUseGrade = true;
        // One drive of each of the home fleet's wardens is damaged.
        for (const long long ship : ships)
            insertRow(db(), "DamagedComponent", {{"ShipID", Variant(ship)}, {"ComponentID", Variant(9101)}, {"Number", Variant(1)}});
        // A letter in the race's in-box, to be read or deleted.
        insertRow(db(), "Message", {{"RaceID", Variant(raceID)}, {"MessageTypeID", Variant(1)}, {"Author", Variant("Referee")},
                                    {"Subject", Variant("Orders")}, {"MessageText", Variant("Hold the line.")}});
        // The race knows a shuttle and a fighter, so its classes can carry small craft.
        for (int tech : {80, 81})
            db().execute("insert into RaceTech (RaceID, TechID) select ?, ? where not exists "
                         "(select 1 from RaceTech where RaceID = ? and TechID = ?)",
                         {Variant(raceID), Variant(tech), Variant(raceID), Variant(tech)});
        // Every ship of the battle has two kinds of missile in each of its launchers' magazines.
        for (const auto& fleetShips : {ships, otherShips})
            for (const long long ship : fleetShips)
                for (int launcher : {1, 2})
                    for (const char* missile : {"Trident", "Harpoon"})
                        insertRow(db(), "ShipWeapon", {{"ShipID", Variant(ship)}, {"Number", Variant(10)}, {"OrdnanceName", Variant(missile)},
                                                       {"LauncherType", Variant(launcher)}});
        // Shuttles aboard a ship of the home fleet; a captain waiting for a command.
        insertRow(db(), "ShipSC", {{"ShipID", Variant(ships[0])}, {"ExpendID", Variant(1)}, {"Number", Variant(2)}});
        const long long captain = insertRow(db(), "Ranks", {{"RaceID", Variant(raceID)}, {"RankName", Variant("Captain")}, {"Priority", Variant(1)}});
        insertRow(db(), "Commander", {{"RaceID", Variant(raceID)}, {"Name", Variant("Hale")}, {"RankID", Variant(captain)},
                                      {"Seniority", Variant(1)}, {"GradeID", Variant(4)}});
        // A shipyard complex at home (a fleet whose ship carries three yard modules), new units
        // going to the home fleet, with a task under way.
        const long long yardDesign = build::design(db(), raceID).name("Yard").hull(14).component(46, 3).insert();
        const long long yardClass = build::shipClass(db(), yardDesign).name("Dockyard").set("DesignTypeID", 4).insert();
        const long long yardFleet = build::fleet(db(), raceID).name("Yard Fleet").at(homeSystemID).ship(yardClass, "Dock One").insert().id;
        const long long yards = insertRow(db(), "Shipyards", {{"RaceID", Variant(raceID)}, {"ShipyardName", Variant("Home Yards")},
                                                              {"ComplexFleetID", Variant(yardFleet)}, {"FleetID", Variant(fleetID)},
                                                              {"SystemID", Variant(homeSystemID)}});
        // The design the design window opens on has its control sheet, so a class can be made of it.
        db().execute("update ShipDesign set ControlSheet = '[1] ABC' where ShipDesignID = ?", {Variant(designID)});
        // A datagroup of the home fleet holding one of its ships, led by no one yet.
        const long long datagroup = insertRow(db(), "Datagroups", {{"FleetID", Variant(fleetID)}, {"DatagroupName", Variant("Van")},
                                                                    {"ShortName", Variant("V")}});
        db().execute("update Ship set DatagroupID = ? where ShipID = ?", {Variant(datagroup), Variant(ships[1])});
        insertRow(db(), "ShipyardTask", {{"GameID", Variant(gameID)}, {"RaceID", Variant(raceID)}, {"ShipyardID", Variant(yards)},
                                         {"SystemID", Variant(homeSystemID)}, {"TaskTypeID", Variant(1)}, {"ClassID", Variant(shipClassID)},
                                         {"FleetID", Variant(fleetID)}, {"UnitName", Variant("Warden Four")},
                                         {"TaskDescription", Variant("New Construction")}, {"Cost", Variant(100)},
                                         {"TotalSpaces", Variant(30)}, {"BuildRate", Variant(5)}});
    }
};

// The windows the walk opens: those of the table, and one that another window opens over what it
// shows.
std::vector<std::string> walkedWindows() {
    std::vector<std::string> names = windowNames();
    names.push_back("frmModifyTG");
    return names;
}

// How one control is used once on a fresh window: `usable` tells whether it can be used there.
struct Use {
    const char* kind;
    std::function<bool(QWidget*, const QString&)> usable;
    std::function<void(QWidget*, const QString&)> act;
    bool operator()(QWidget* w, const QString& name) const {
        if (!usable(w, name)) return false;
        act(w, name);
        return true;
    }
};

template <class T>
T* shownChild(QWidget* w, const QString& name) {
    T* o = w->findChild<T*>(name);
    return o && o->isEnabled() && o->isVisibleTo(w) ? o : nullptr;
}

const std::vector<Use>& uses() {
    static const std::vector<Use> table = {
        {"button", [](QWidget* w, const QString& name) { return shownChild<QAbstractButton>(w, name) != nullptr; },
         [](QWidget* w, const QString& name) { NumberBoxes::pressClosingDialogs(w->findChild<QAbstractButton*>(name)); }},
        {"menu entry",
         [](QWidget* w, const QString& name) {
             QAction* a = w->findChild<QAction*>(name);
             return a && a->isEnabled() && !a->menu();
         },
         [](QWidget* w, const QString& name) {
             QAction* a = w->findChild<QAction*>(name);
             NumberBoxes::closingDialogs([a] { a->trigger(); });
         }},
        {"list box",
         [](QWidget* w, const QString& name) {
             QComboBox* c = shownChild<QComboBox>(w, name);
             return c && c->count() >= 2;
         },
         [](QWidget* w, const QString& name) {
             QComboBox* c = w->findChild<QComboBox*>(name);
             const int i = c->currentIndex() == c->count() - 1 ? 0 : c->count() - 1;
             NumberBoxes::closingDialogs([c, i] {
                 c->setCurrentIndex(i);
                 emit c->activated(i);
             });
         }},
        {"spin box",
         [](QWidget* w, const QString& name) {
             QSpinBox* b = shownChild<QSpinBox>(w, name);
             return b && !b->isReadOnly();
         },
         [](QWidget* w, const QString& name) {
             QSpinBox* b = w->findChild<QSpinBox*>(name);
             NumberBoxes::closingDialogs([b] { b->setValue(b->value() < b->maximum() ? b->value() + 1 : b->minimum()); });
         }},
        // A text box with arrows: an arrow pressed (down when up goes no further).
        {"step box",
         [](QWidget* w, const QString& name) {
             auto* b = qobject_cast<QAbstractSpinBox*>(shownChild<QWidget>(w, name));
             return b && b->inherits("vt::ui::StepTextBox") && !b->isReadOnly();
         },
         [](QWidget* w, const QString& name) {
             auto* b = qobject_cast<QAbstractSpinBox*>(w->findChild<QWidget*>(name));
             NumberBoxes::closingDialogs([b] {
                 const QString before = b->text();
                 b->stepUp();
                 if (b->text() == before) b->stepDown();
             });
         }},
        // A text area typed into, as a user writes a log or a note.
        {"text area",
         [](QWidget* w, const QString& name) {
             QPlainTextEdit* t = shownChild<QPlainTextEdit>(w, name);
             return t && !t->isReadOnly();
         },
         [](QWidget* w, const QString& name) {
             QPlainTextEdit* t = w->findChild<QPlainTextEdit*>(name);
             NumberBoxes::closingDialogs([t] { t->insertPlainText("Noted."); });
         }},
        // A list or grid: its last row chosen, clicked and double-clicked, as a user picks a row.
        {"list",
         [](QWidget* w, const QString& name) {
             QAbstractItemView* v = w->findChild<QAbstractItemView*>(name);
             return v && v->isEnabled() && v->isVisibleTo(w) && v->model() && v->model()->rowCount() > 0;
         },
         [](QWidget* w, const QString& name) {
             QAbstractItemView* v = w->findChild<QAbstractItemView*>(name);
             const QModelIndex last = v->model()->index(v->model()->rowCount() - 1, 0);
             NumberBoxes::closingDialogs([v, last] {
                 if (v->selectionModel())
                     v->selectionModel()->setCurrentIndex(last, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                 emit v->pressed(last);
                 emit v->clicked(last);
             });
             QPointer<QAbstractItemView> still(v);
             if (still) NumberBoxes::closingDialogs([v, last] { emit v->doubleClicked(last); });
         }},
    };
    return table;
}

// The named controls of a kind in a window.
std::vector<QString> namesOf(QWidget* w, const std::string& kind) {
    std::vector<QString> names;
    auto add = [&](const QObject* o) {
        if (!o->objectName().isEmpty() && !o->objectName().startsWith("qt_")) names.push_back(o->objectName());
    };
    if (kind == "button")
        for (auto* o : w->findChildren<QAbstractButton*>()) add(o);
    if (kind == "menu entry")
        for (auto* o : w->findChildren<QAction*>()) add(o);
    if (kind == "list box")
        for (auto* o : w->findChildren<QComboBox*>()) add(o);
    if (kind == "spin box")
        for (auto* o : w->findChildren<QSpinBox*>()) add(o);
    if (kind == "step box")
        for (auto* o : w->findChildren<QAbstractSpinBox*>())
            if (o->inherits("vt::ui::StepTextBox")) add(o);
    if (kind == "text area")
        for (auto* o : w->findChildren<QPlainTextEdit*>()) add(o);
    if (kind == "list")
        for (auto* o : w->findChildren<QAbstractItemView*>()) add(o);
    return names;
}

// Writing controls the walk does not reach on this campaign (class -> control -> why). One
// reached since, or no longer writing, fails too: it comes off the list. Their commands are
// each tried by the rights walk and by their windows' own tests.
const std::map<std::string, std::map<std::string, std::string>>& notYetReached() {
    static const std::string modal = "a modal window, opened over a row of another window; the walk closes modal windows";
    static const std::string notYet = "not reached on the walk's campaign yet";
    static const std::map<std::string, std::map<std::string, std::string>> list = {
        {"frmCreateOB", {{"txtNum", "Return in the number box; the walk presses the window's Save instead"}}},
        {"frmDesign",
         {{"cmdCreate", "the class's race and name are asked in a modal window, which the walk closes"},
          {"cmdRaceCopy", "the receiving race is asked in a modal window, which the walk closes"}}},
        {"frmEditShipyardTask", {{"cmdSave", modal}}},
        {"frmModifyPlanet", {{"cmdSave", modal}}},
        {"frmMoon", {{"cmdAdd", modal}, {"cmdDelete", modal}, {"cmdSave", modal}}},
        {"frmPlanet", {{"cmdDelete", modal}, {"cmdSave", modal}}},
        {"frmSystemNotes", {{"cmdSave", modal}}},
        {"frmTransitOrder", {{"cmdRecord", "opened by the battle map for a group's transit, which the walk's battle holds none of"}}},
        {"frmGovTypes", {{"cmdDelete", "only a government type the referee added can be deleted, and the campaign has none"}}},
        {"frmMachine", {{"cmdSave", "lists machine races only, and the walk's campaign has none"}}},
        {"frmFleetTree", {{"cmdImp", notYet}}},
        {"frmFundTransfer", {{"cmdEnd", notYet}}},
        {"frmRecordHistory", {{"cmdUpdate", notYet}}},
        {"frmRefit", {{"cmdSave", notYet}}},
        {"frmSC", {{"cmdClass", notYet}, {"cmdDeleteCargo", notYet}, {"cmdDeleteSC", notYet}}},
        {"frmSelectClassName", {{"cmdSelect", notYet}}},
        {"frmSelectSystem", {{"cmdColTask", notYet}, {"cmdRetrieve", notYet}}},
        {"frmSystem1024", {{"cmdDepop", notYet}, {"cmdHideWP", notYet}, {"cmdRemove", notYet}}},
        {"frmSystemExp",
         {{"cboLocation", notYet}, {"cmdDeleteMapGroup", notYet}, {"cmdGroupLeft", notYet}, {"cmdGroupRight", notYet},
          {"cmdRenameGroup", notYet}, {"cmdSaveLocation", notYet}}},
    };
    return list;
}
bool excused(const std::string& cls, const std::string& control) {
    const auto listed = notYetReached().find(cls);
    return listed != notYetReached().end() && listed->second.count(control);
}

class EveryControlWalk : public EveryControl {
protected:
    void SetUp() override {
        EveryControl::SetUp();
        answers.password = "master";
        answers.typeInRange = true;
        clearActionsWritingOutsideCommands();
    }
    // The campaign as made again, with the walk's answers: what the controls used before changed
    // (a repair, a deletion) is back.
    void afresh() {
        TearDown();
        SetUp();
    }
    std::function<QWidget*()> maker(const std::string& window) {
        if (window == "frmModifyTG")
            return [this]() -> QWidget* {
                auto* map = new ui::frmBattleMap(campaignArgs());
                auto* editor = new ui::frmModifyTG(map->model(), map->access(), map);
                QObject::connect(editor, &QObject::destroyed, map, &QObject::deleteLater);
                return editor;
            };
        const QString name = QString::fromStdString(window);
        return [this, name] { return ui::openWindow(name, campaignArgs()); };
    }
    static void prepare(QWidget* w) {
        chooseEverything(w);
        fillEmptyBoxes(w);
    }
    static QPointer<QWidget> opened(const std::function<QWidget*()>& make) {
        QPointer<QWidget> w = make();
        if (w) {
            w->show();
            prepare(w);
        }
        return w;
    }
    // Uses `name` on the window `w` (with the first use that can; a button that shows its frame on
    // the first press acts on the second, where `again`), keeping the controls that tried a
    // command and failing a store outside one.
    void useOnce(QPointer<QWidget>& w, const QString& name, const std::string& where, bool again) {
        const std::vector<std::string> classes = w ? classesOf(w) : std::vector<std::string>{};
        const auto before = actionsWritingOutsideCommands().size();
        const long long tried = commandsTried();
        const char* kind = nullptr;
        for (const Use& use : uses())
            if (w && use(w, name)) {
                kind = use.kind;
                break;
            }
        if (again && kind && kind == std::string("button") && w && commandsTried() == tried) uses()[0](w, name);
        if (commandsTried() > tried)
            for (const std::string& c : classes) reached[c].insert(name.toStdString());
        const auto after = actionsWritingOutsideCommands();
        for (auto i = before; i < after.size(); ++i)
            ADD_FAILURE() << where << " stored rows outside a command in \"" << after[i] << "\"";
    }

    // Each control of each kind used once on a fresh window.
    void useEveryControl(const std::string& window, const std::function<QWidget*()>& make) {
        for (const Use& use : uses()) {
            std::vector<QString> names;
            {
                QPointer<QWidget> w = opened(make);
                ASSERT_TRUE(w) << window << " does not open";
                names = namesOf(w, use.kind);
                if (w)
                    for (const std::string& c : classesOf(w)) classes.insert(c);
                shut(w);
            }
            for (const QString& name : names) {
                QPointer<QWidget> w = opened(make);
                if (!w) break;
                const std::vector<std::string> inWindow = classesOf(w);
                const auto before = actionsWritingOutsideCommands().size();
                const long long tried = commandsTried();
                if (w) use(w, name);
                if (commandsTried() > tried)
                    for (const std::string& c : inWindow) reached[c].insert(name.toStdString());
                const auto after = actionsWritingOutsideCommands();
                for (auto i = before; i < after.size(); ++i)
                    ADD_FAILURE() << window << ": " << use.kind << " " << name.toStdString() << " stored rows outside a command in \""
                                  << after[i] << "\"";
                shut(w);
            }
        }
    }

    // The classes whose controls a window's own test answers for: those no window of the walk is
    // named after (a frame, a dialog it opens); each control of a window's own class has a test
    // of its own.
    static bool frameOf(const std::string& cls) {
        static const std::vector<std::string> all = walkedWindows();
        return std::find(all.begin(), all.end(), cls) == all.end();
    }
    // The writing controls of the window's classes that `wanted` names and no use has reached yet.
    using Wanted = std::function<bool(const std::string& cls, const std::string& control)>;
    std::set<QString> unreached(const Wanted& wanted) {
        std::set<QString> out;
        for (const std::string& cls : classes)
            if (const auto it = handlersOf.find(cls); it != handlersOf.end())
                for (const std::string& c : it->second)
                    if (wanted(cls, c) && !reached[cls].count(c)) out.insert(QString::fromStdString(c));
        return out;
    }
    // Fails each control of `cls` that `wanted` names and no command was tried from (unless it
    // is on the list of those not reached yet), and each on that list that was reached.
    void expectReached(const std::string& cls, const Wanted& wanted) {
        const auto it = handlersOf.find(cls);
        if (it == handlersOf.end()) return;
        std::string missed;
        for (const std::string& c : it->second) {
            if (!wanted(cls, c)) continue;
            if (!reached[cls].count(c) && !excused(cls, c)) missed += " " + c;
            if (reached[cls].count(c) && excused(cls, c)) ADD_FAILURE() << cls << ": " << c << " is reached now: take it off the list";
        }
        if (!missed.empty()) ADD_FAILURE() << cls << ": no command was tried from" << missed;
    }

    struct Step {
        QString name;
        int entry = -1;  // -1: the button `name`
    };
    void take(QPointer<QWidget>& w, const Step& step) {
        if (!w) return;
        if (step.entry < 0) uses()[0](w, step.name);
        else if (QComboBox* c = w->findChild<QComboBox*>(step.name); c && c->isEnabled() && step.entry < c->count())
            closingDialogs([c, i = step.entry] {
                c->setCurrentIndex(i);
                emit c->activated(i);
            });
        if (w) prepare(w);
    }
    static std::string label(const std::vector<Step>& path) {
        std::string out;
        for (const Step& st : path) out += " " + st.name.toStdString() + (st.entry < 0 ? "" : "[" + std::to_string(st.entry) + "]");
        return out;
    }

    // A control that shows only once another is pressed (a panel, a page of the window): each
    // button of the window pressed first, then the control used, on a fresh window each time.
    void reachHiddenControls(const std::string& window, const std::function<QWidget*()>& make, const Wanted& wanted);

    const std::map<std::string, std::set<std::string>>& handlersOf = writingHandlers();
    // Class -> its controls whose use tried a command.
    std::map<std::string, std::set<std::string>> reached;
    std::set<std::string> classes;
};

void EveryControlWalk::reachHiddenControls(const std::string& window, const std::function<QWidget*()>& make, const Wanted& wanted) {
    const auto unreachedIn = [&](const std::string&) { return unreached(wanted); };
    if (unreachedIn(window).empty()) return;
    const auto usable = [](QWidget* w, const QString& name) {
        auto* o = w->findChild<QWidget*>(name);
        return o && o->isEnabled() && o->isVisibleTo(w);
    };
    // Each control on the campaign as made.
    for (const QString& name : unreachedIn(window)) {
        afresh();
        QPointer<QWidget> w = opened(make);
        if (!w) break;
        useOnce(w, name, window + ": " + name.toStdString() + " on the campaign as made", true);
        shut(w);
    }
    afresh();
    // The steps a user takes before such a control: a button pressed, or an entry of a list box
    // chosen (a page of the window, a view).
    std::vector<Step> steps;
    std::map<QString, int> hiddenAtStart;
    {
        QPointer<QWidget> w = opened(make);
        if (!w) return;
        for (const QString& b : namesOf(w, "button")) steps.push_back({b});
        if (w)
            for (QComboBox* c : w->findChildren<QComboBox*>())
                if (!c->objectName().isEmpty() && c->isEnabled() && c->isVisibleTo(w))
                    for (int i = 0; i < std::min(c->count(), 10); ++i) steps.push_back({c->objectName(), i});
        for (const QString& c : unreachedIn(window)) hiddenAtStart[c] = w ? hiddenAbove(w, c) : 0;
        shut(w);
    }
    // Uses `name` after the steps of `path`, on the campaign as made.
    const auto tryAfter = [&](const std::vector<Step>& path, const QString& name) {
        afresh();
        QPointer<QWidget> w = opened(make);
        if (!w) return;
        for (const Step& st : path) take(w, st);
        useOnce(w, name, window + ": " + name.toStdString() + " after" + label(path), false);
        shut(w);
    };
    // The controls usable after the steps of `path` (one usable before too: a press may have set
    // the mode it acts in), and those it brought nearer to showing.
    const auto probe = [&](const std::vector<Step>& path, std::vector<QString>& usableNow, std::vector<QString>& nearer) {
        QPointer<QWidget> w = opened(make);
        if (!w) return;
        for (const Step& st : path) take(w, st);
        for (const QString& c : unreachedIn(window)) {
            if (!w) break;
            if (usable(w, c)) usableNow.push_back(c);
            else if (hiddenAbove(w, c) < hiddenAtStart[c]) nearer.push_back(c);
        }
        shut(w);
    };
    // Two steps are tried from the first few steps that bring a control nearer, which bounds the
    // walk on a window whose control stays out of reach.
    std::map<QString, int> twoStepSearches;
    for (const Step& first : steps) {
        if (unreachedIn(window).empty()) break;
        std::vector<QString> usableNow, nearer;
        probe({first}, usableNow, nearer);
        for (const QString& name : usableNow)
            if (unreachedIn(window).count(name)) tryAfter({first}, name);
        // A control behind two steps (a page, then an option group on it).
        for (const QString& name : nearer) {
            if (++twoStepSearches[name] > 3) continue;
            for (const Step& second : steps) {
                if (!unreachedIn(window).count(name)) break;
                std::vector<QString> now, closer;
                probe({first, second}, now, closer);
                if (std::find(now.begin(), now.end(), name) != now.end()) tryAfter({first, second}, name);
            }
        }
    }
}

class ControlsOfTheWindow : public EveryControlWalk, public testing::WithParamInterface<std::string> {};

TEST_P(ControlsOfTheWindow, StoreThroughACommand) {
    const std::string window = GetParam();
    const auto make = maker(window);
    useEveryControl(window, make);
    if (HasFatalFailure()) return;
    // A frame or dialog of the window's own: its controls are reached here.
    const Wanted ofFrames = [](const std::string& cls, const std::string&) { return frameOf(cls); };
    reachHiddenControls(window, make, ofFrames);
    for (const std::string& cls : classes)
        if (frameOf(cls)) expectReached(cls, ofFrames);
}

INSTANTIATE_TEST_SUITE_P(Window, ControlsOfTheWindow, testing::ValuesIn(walkedWindows()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

// The writing controls of each window of the walk, read from the code, a few to a test: those of
// one test share the steps tried before them.
struct WritingControls {
    std::string window;
    std::vector<std::string> controls;
};
void PrintTo(const WritingControls& c, std::ostream* os) {
    *os << c.window;
    for (const std::string& control : c.controls) *os << " " << control;
}
// The windows whose controls each take a search of their own through the steps before them, where
// three controls make a test of most of a minute on a loaded machine: one control a test. (Where
// the search of one control is most of the time, frmAltMap's, three of them cost no more than one.)
const std::set<std::string>& windowsOfOneControlATest() {
    static const std::set<std::string> w = {"frmSC", "frmSystem1024"};
    return w;
}
std::vector<WritingControls> writingControls() {
    std::vector<WritingControls> out;
    for (const std::string& window : walkedWindows())
        if (const auto it = writingHandlers().find(window); it != writingHandlers().end())
            for (const std::string& c : it->second) {
                const std::size_t perTest = windowsOfOneControlATest().count(window) ? 1 : 3;
                if (out.empty() || out.back().window != window || out.back().controls.size() == perTest) out.push_back({window, {}});
                out.back().controls.push_back(c);
            }
    return out;
}

class WritingControlsOfTheWindow : public EveryControlWalk, public testing::WithParamInterface<WritingControls> {};

// A window named for a test a control is one the walk opens, with writing controls: a name left
// behind by a renamed window would put its controls back three to a test unseen.
TEST(WritingControls, TheWindowsOfOneControlATestAreWalkedWithWritingControls) {
    const std::vector<std::string> walked = walkedWindows();
    for (const std::string& w : windowsOfOneControlATest()) {
        EXPECT_NE(std::find(walked.begin(), walked.end(), w), walked.end()) << w << " is not among the walked windows";
        EXPECT_TRUE(writingHandlers().count(w) && !writingHandlers().at(w).empty()) << w << " has no writing controls";
    }
}

// The reading kept for the next test's start is the sources' own: what a file holds is taken only
// under the key of the sources and program as they stand, and whole.
TEST(WritingControls, TheKeptReadingIsTheSourcesOwn) {
    const std::map<std::string, std::set<std::string>> fresh = readWritingHandlers();
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(writingHandlers(), fresh);
    const std::filesystem::path dir = vt::test::makeTempDir();
    const std::filesystem::path file = dir / "kept";
    EXPECT_EQ(writingHandlersKeptIn(file), fresh);  // none kept yet
    std::string key;
    std::getline(std::ifstream(file), key);
    ASSERT_EQ(key.rfind("key ", 0), 0u) << key;
    const auto write = [&](const std::string& text) { std::ofstream(file, std::ios::trunc) << text; };
    write(key + "\nfrmNoSuch cmdThat\nend\n");
    EXPECT_EQ(writingHandlersKeptIn(file), (std::map<std::string, std::set<std::string>>{{"frmNoSuch", {"cmdThat"}}}));
    for (const std::string& other : {std::string("key 0000000000000000\nfrmNoSuch cmdThat\nend\n"), key + "\nfrmNoSuch cmdThat\n", std::string()}) {
        write(other);
        EXPECT_EQ(writingHandlersKeptIn(file), fresh) << other;
    }
    std::filesystem::remove_all(dir);
}

// Each control used on a fresh window of the campaign as made (its lists chosen, its empty boxes
// filled); one from which no command is tried, after the steps a user takes before it (a button
// pressed, an entry chosen, one or two of them), until one is.
TEST_P(WritingControlsOfTheWindow, TryTheirCommands) {
    const auto& [window, controls] = GetParam();
    const auto make = maker(window);
    {
        QPointer<QWidget> w = opened(make);
        ASSERT_TRUE(w) << window << " does not open";
        for (const std::string& c : classesOf(w)) classes.insert(c);
        shut(w);
    }
    ASSERT_TRUE(classes.count(window)) << window << " opens no window of its own class";
    const Wanted these = [&](const std::string& cls, const std::string& c) {
        return cls == window && std::find(controls.begin(), controls.end(), c) != controls.end();
    };
    reachHiddenControls(window, make, these);
    expectReached(window, these);
}

INSTANTIATE_TEST_SUITE_P(Controls, WritingControlsOfTheWindow, testing::ValuesIn(writingControls()),
                         [](const testing::TestParamInfo<WritingControls>& i) {
                             std::string name = i.param.window;
                             for (const std::string& c : i.param.controls) name += "_" + c;
                             return name;
                         });

// What the walks above answer for between them: every class with a writing control is opened by
// one of them (or each of its controls is on the list of those not reached), the list names only
// controls that write, and the walks find the controls of every kind they use.
TEST_F(EveryControlWalk, EveryWritingControlHasAWalkThatReachesIt) {
    std::set<std::string> openedClasses;
    std::map<std::string, int> usable;
    for (const std::string& window : walkedWindows()) {
        QPointer<QWidget> w = opened(maker(window));
        ASSERT_TRUE(w) << window << " does not open";
        for (const std::string& c : classesOf(w)) openedClasses.insert(c);
        for (const Use& use : uses())
            for (const QString& name : namesOf(w, use.kind))
                if (w && use.usable(w, name)) ++usable[use.kind];
        shut(w);
    }
    int handlers = 0, waiting = 0;
    for (const auto& [cls, controls] : handlersOf) {
        std::string missed;
        for (const std::string& c : controls) {
            ++handlers;
            waiting += excused(cls, c);
            if (!excused(cls, c) && !openedClasses.count(cls)) missed += " " + c;
        }
        if (!missed.empty()) ADD_FAILURE() << cls << " (never opened): no command was tried from" << missed;
    }
    for (const auto& [cls, controls] : notYetReached())
        for (const auto& [c, why] : controls) {
            const auto it = handlersOf.find(cls);
            EXPECT_TRUE(it != handlersOf.end() && it->second.count(c)) << cls << ": " << c << " no longer writes: take it off the list";
        }
    EXPECT_GT(handlers, 100);
    EXPECT_GT(usable["button"], 100);
    EXPECT_GT(usable["menu entry"], 10);
    EXPECT_GT(usable["list box"], 20);
    // The importance filter, a spin box before, is a text box with arrows now.
    EXPECT_GT(usable["spin box"] + usable["step box"], 2);
    EXPECT_GT(usable["step box"], 0);
    std::cout << handlers << " writing controls, " << waiting << " not reached yet\n";
}

}  // namespace
}  // namespace vt::test
