// Every number box of every window, found on the windows of the window table (and on the dialogs
// other windows open), typed with what a box must refuse or keep exactly: each value is either
// refused with the message naming the box's range, with nothing written and the box showing again
// what it showed before, or stored as typed. The
// same for every prompt a window's button asks, found by pressing each button once.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QAbstractSpinBox>
#include <QSpinBox>
#include <QComboBox>
#include <QAction>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTimer>
#include <QWizard>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <iostream>
#include <string>
#include <map>
#include <set>

#include "core/changes.h"
#include "core/commandwrites.h"
#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/gamesettings.h"
#include "core/namelength.h"
#include "core/numbers.h"
#include "core/services.h"
#include "core/ui/boxes.h"
#include "core/ui/mainmenu.h"
#include "economy/ui/frmModifyPlanet.h"
#include "games/ui/frmGame.h"
#include "everywindow.h"
#include "writinghandlers.h"
#include "tactical/ui/frmBattleMap.h"
#include "tactical/ui/frmModifyTG.h"
#include "core/commandwrites.h"
#include "support/builders.h"

namespace vt::test {
namespace {

const std::vector<std::string>& typedValues() {
    static const std::vector<std::string> v{"-5", "3000000000", "1e309", "abc", "", "1,5", "12abc", std::string(300, '7')};
    return v;
}

class NumberBoxes : public EveryWindow {
protected:
    void SetUp() override {
        EveryWindow::SetUp();
        // Questions are answered Yes here, so a box that is accepted is also stored.
        answers.yes = true;
        designID = build::design(db(), raceID).name("Escort").insert();
        classID = build::shipClass(db(), designID).name("Kestrel").insert();
        insertRow(db(), "EconomicTurns", {{"RaceID", Variant(raceID)}});
        // The game's other boxes hold what its window saves, so each box is the one refused.
        db().execute("update Game set GrowthFreq = 1 where GameID = ?", {Variant(gameID)});
        insertRow(db(), "AdminCommand", {{"RaceID", Variant(raceID)}, {"ACDescription", Variant("Core")}, {"Sector", Variant(1)}});
        db().execute("update Planet set RaceID = ?, Population = 100, IU = 20 where PlanetID = ?",
                     {Variant(raceID), Variant(homePlanet())});
        // A world no race peoples, for a new race's home.
        build::system(db(), gameID).planet("T").insert();
        // The race knows the techs of the ordnance, so a loadout has missiles to list.
        db().execute("insert into RaceTech (RaceID, TechID, Researching) select distinct ?, TechID1, 0 from Ordnance where TechID1 > 0",
                     {Variant(raceID)});
        for (Recordset t = db().openRecordset("select name from sqlite_master where type = 'table'", {}, RecordsetType::Snapshot);
             !t.eof(); t.moveNext())
            tables.push_back(t.field(0).toText());
    }
    long long homePlanet() {
        return db().scalar("select PlanetID from Planet p join Star s on s.StarID = p.StarID where s.SystemID = ? order by PlanetID",
                           {Variant(homeSystemID)})
            .toLongOr(0);
    }
    OpenArgs campaignArgs() const {
        OpenArgs a;
        a.raceID = RaceId(raceID);
        a.systemID = SystemId(homeSystemID);
        a.fleetID = FleetId(fleetID);
        a.classID = ShipClassId(classID);
        a.designID = ShipDesignId(designID);
        return a;
    }

    // Types every value into each marked number box of the window `make` builds (a fresh window
    // for each value) and presses the box's button. Returns the boxes it could reach.
    int typeIntoEveryBox(const std::string& label, const std::function<QWidget*()>& make) {
        std::vector<QString> boxes;
        {
            QPointer<QWidget> w = make();
            if (!w) return 0;
            w->show();
            chooseEverything(w);
            if (!w) return 0;
            // A window that reads numbers from its boxes reads them all so: each box the user can
            // type into is a number box or a name box (held to its column's length).
            std::vector<QString> plain;
            for (QLineEdit* b : w->findChildren<QLineEdit*>()) {
                if (ui::numberFieldOf(b)) boxes.push_back(b->objectName());
                else if (!b->objectName().isEmpty() && !b->objectName().startsWith("qt_") && b->isVisibleTo(w) && b->isEnabled() &&
                         !b->isReadOnly() && b->echoMode() == QLineEdit::Normal && b->maxLength() == QLineEdit().maxLength())
                    plain.push_back(b->objectName());
            }
            if (!boxes.empty())
                for (const QString& b : plain)
                    ADD_FAILURE() << label << ": " << b.toStdString() << " is typed into but is neither a number box nor a name box";
            shut(w);
        }
        int reached = 0;
        for (const QString& name : boxes) {
            bool counted = false;
            // What every box must refuse, then the edges of its own range: its lowest and highest
            // value and one beyond each, and a fraction where it takes whole numbers only.
            std::vector<std::string> values = typedValues();
            {
                QPointer<QWidget> probe = make();
                if (probe) {
                    if (QLineEdit* b = probe->findChild<QLineEdit*>(name))
                        if (const auto f = ui::numberFieldOf(b)) {
                            for (double v : {f->low, f->high, f->low - 1, f->high + 1}) values.push_back(NumberText(v));
                            if (f->whole && f->high > f->low) values.push_back(NumberText(f->low + 0.5));
                        }
                    shut(probe);
                }
            }
            for (const std::string& value : values) {
                QPointer<QWidget> w = make();
                if (!w) break;
                w->show();
                QApplication::processEvents();
                QPointer<QLineEdit> box = w->findChild<QLineEdit*>(name);
                reach(w, box);
                const auto usable = [&] {
                    QAbstractButton* c = box ? ui::commitOf(box) : nullptr;
                    return w && box && box->isVisibleTo(w) && box->isEnabled() && c && c->isEnabled() && !box->isReadOnly();
                };
                // A box behind a choice (a row, a list entry) opens once the window's lists are chosen,
                // or once an entry of a list is taken (a double click adds it: a loadout's row).
                if (!usable()) chooseEverything(w);
                if (!usable() && w)
                    for (QPointer<QAbstractItemView> v : w->findChildren<QAbstractItemView*>()) {
                        if (!v || !v->isVisibleTo(w) || !v->model() || v->model()->rowCount() == 0) continue;
                        // As a double click does: the row is made current first.
                        v->setCurrentIndex(v->model()->index(0, 0));
                        closingDialogs([&] { emit v->doubleClicked(v->model()->index(0, 0)); });
                        if (!w || usable()) break;
                    }
                if (!w || !box) break;
                fillEmptyNumbers(w, box);
                QAbstractButton* commit = ui::commitOf(box);
                if (!usable()) {
                    // A box no button stores is read as it changes or is left (its own tests); one
                    // that a button stores is typed into, or the campaign lacks what it needs.
                    // Of a row of like boxes (txtMslType_0, _1 ...) one typed into stands for all.
                    const QString stem = name.section('_', 0, -2);
                    const bool likeTyped = !stem.isEmpty() && name.section('_', -1).toInt() > 0 &&
                                           reachedBoxes.find(label + ":" + stem.toStdString() + "_0 ") != std::string::npos;
                    if (!counted && commit && !likeTyped)
                        ADD_FAILURE() << label << ": " << name.toStdString() << " was never typed into ("
                                      << (!box->isVisibleTo(w) ? "hidden" : !box->isEnabled() ? "greyed" : box->isReadOnly() ? "read-only" : "its button greyed")
                                      << ")";
                    shut(w);
                    break;
                }
                if (!counted) ++reached, counted = true, reachedBoxes += label + ":" + name.toStdString() + " ";
                const NumberField field = *ui::numberFieldOf(box);
                const QString before = box->text();
                const Changes written = pressWriting([&] {
                    // Typed as the user types: over the whole text.
                    box->selectAll();
                    box->insert(QString::fromStdString(value));
                    // Left as the user leaves it: a rule run on leaving must not put it right silently.
                    QFocusEvent out(QEvent::FocusOut);
                    QApplication::sendEvent(box, &out);
                    commit->click();
                });
                const std::string where = label + ": " + name.toStdString() + " typed \"" + value.substr(0, 20) + "\"";
                const auto typed = readNumberBox(value, field);
                if (!typed) {
                    EXPECT_TRUE(shown(rangeMessage(field)))
                        << where << ": no message naming the range"
                        << (answers.messages.empty() ? std::string(" (none)") : " but \"" + answers.messages.back() + "\"");
                    EXPECT_TRUE(written.empty()) << where << ": wrote " << (written.empty() ? "" : written.tables().front());
                    // The refused text does not stay on screen as if it were stored.
                    if (box) {
                        EXPECT_EQ(box->text().toStdString(), before.toStdString()) << where << ": the refused text stays";
                    }
                } else if (!written.empty() && !ui::feedsFigure(box)) {
                    EXPECT_TRUE(storedExactly(written, *typed)) << where << ": not stored as typed";
                }
                shut(w);
            }
        }
        return reached;
    }

    // What a press wrote while `press` ran, and the messages it showed.
    Changes pressWriting(const std::function<void()>& press) {
        answers.messages.clear();
        Changes written;
        const int token = listenForChanges(tables, [&](const Changes& c) { written.merge(c); });
        press();
        QApplication::processEvents();
        stopListening(token);
        return written;
    }
    bool shown(const std::string& message) const {
        return std::find(answers.messages.begin(), answers.messages.end(), message) != answers.messages.end();
    }

    // A press whose window opens a dialog of its own (a picker, an editor) would wait on it: it is
    // closed as soon as it shows, so the walk goes on.
    static void pressClosingDialogs(QAbstractButton* b) {
        closingDialogs([b] { b->click(); });
    }
    static void closingDialogs(const std::function<void()>& use) {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            QWidget* m = QApplication::activeModalWidget();
            if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
            else if (m) m->close();
        });
        closer.start(5);
        use();
        QApplication::processEvents();
    }

    struct PromptButton {
        std::string window;
        QString button;
        std::optional<NumberField> number;
        std::optional<int> nameLimit;
    };
    // Presses each enabled button of the window `make` builds once (its lists chosen first, its
    // questions answered No, its prompts cancelled), and keeps those that asked for a number or a
    // name at a prompt.
    std::vector<PromptButton> promptButtons(const std::string& label, const std::function<QWidget*()>& make) {
        std::vector<PromptButton> out;
        const bool yes = answers.yes;
        answers.yes = false;
        answers.typed.reset();
        std::vector<QString> names;
        {
            QPointer<QWidget> w = make();
            if (!w) return out;
            w->show();
            chooseEverything(w);
            if (w)
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                    if (!b->objectName().isEmpty() && b->isEnabled() && b->isVisibleTo(w)) names.push_back(b->objectName());
            shut(w);
        }
        for (const QString& name : names) {
            QPointer<QWidget> w = make();
            if (!w) break;
            w->show();
            chooseEverything(w);
            QAbstractButton* b = w ? w->findChild<QAbstractButton*>(name) : nullptr;
            if (b && b->isEnabled()) {
                answers.askedNumber.reset();
                answers.askedName.reset();
                answers.askedWhileWriting.clear();
                answers.messages.clear();
                pressClosingDialogs(b);
                for (const std::string& text : answers.askedWhileWriting)
                    ADD_FAILURE() << label << ": " << name.toStdString() << " asked \"" << text << "\" before its action was stored";
                if (answers.askedNumber || answers.askedName) out.push_back({label, name, answers.askedNumber, answers.askedName});
            }
            shut(w);
        }
        answers.yes = yes;
        return out;
    }

    // Answers the prompt of each button with what a box must refuse or keep exactly, and the
    // edges of the prompt's range; a name prompt with a name over its limit.
    void typeIntoEveryPrompt(const PromptButton& p, const std::function<QWidget*()>& make) {
        std::vector<std::string> values;
        if (p.number) {
            // An empty answer is the prompt's OK with nothing typed: a prompt may take it as its
            // Cancel, so it is not among them.
            for (const std::string& v : typedValues())
                if (!v.empty()) values.push_back(v);
            const NumberField& f = *p.number;
            for (double v : {f.low, f.high, f.low - 1, f.high + 1}) values.push_back(NumberText(v));
            if (f.whole && f.high > f.low) values.push_back(NumberText(f.low + 0.5));
        } else {
            values = {std::string(static_cast<std::size_t>(*p.nameLimit) + 260, 'n')};
        }
        for (const std::string& value : values) {
            QPointer<QWidget> w = make();
            if (!w) return;
            w->show();
            chooseEverything(w);
            QAbstractButton* b = w ? w->findChild<QAbstractButton*>(p.button) : nullptr;
            if (!b) {
                shut(w);
                return;
            }
            answers.typed = value;
            const Changes written = pressWriting([&] { pressClosingDialogs(b); });
            answers.typed.reset();
            const std::string where = p.window + ": " + p.button.toStdString() + " answered \"" + value.substr(0, 20) + "\"";
            if (p.number) {
                const auto typed = readNumberBox(value, *p.number);
                if (!typed) {
                    EXPECT_TRUE(shown(rangeMessage(*p.number))) << where << ": no message naming the range";
                    EXPECT_TRUE(written.empty()) << where << ": wrote " << (written.empty() ? "" : written.tables().front());
                } else if (!written.empty()) {
                    EXPECT_TRUE(storedExactly(written, *typed)) << where << ": not stored as typed";
                }
            } else {
                EXPECT_FALSE(storedLongerThan(written, *p.nameLimit)) << where << ": stored a name over " << *p.nameLimit << " characters";
            }
            shut(w);
        }
    }

    // Some row the press wrote holds more than `limit` characters of the typed name (made of 'n'
    // only, so a longer text the row holds anyway, a control sheet, does not count).
    bool storedLongerThan(const Changes& written, int limit) {
        const std::string over(static_cast<std::size_t>(limit) + 1, 'n');
        for (const std::string& table : written.tables())
            for (int64_t id : written.ids(table)) {
                Recordset r = db().openRecordset("select * from \"" + table + "\" where rowid = ?", {Variant(static_cast<long long>(id))},
                                                 RecordsetType::Snapshot);
                if (r.eof()) continue;
                for (int c = 0; c < r.fieldCount(); ++c)
                    if (r.field(c).toTextOr("").find(over) != std::string::npos) return true;
            }
        return false;
    }

    // Some row the press wrote holds the value exactly.
    bool storedExactly(const Changes& written, double value) {
        for (const std::string& table : written.tables()) {
            for (int64_t id : written.ids(table)) {
                Recordset r = db().openRecordset("select * from \"" + table + "\" where rowid = ?", {Variant(static_cast<long long>(id))},
                                                 RecordsetType::Snapshot);
                if (r.eof()) continue;
                for (int c = 0; c < r.fieldCount(); ++c) {
                    double v = 0;
                    if (parseNumber(r.field(c).toTextOr(""), v) && v == value) return true;
                }
            }
        }
        return false;
    }

    // Each other empty number box holds its lowest value, so the box typed into is the one refused.
    static void fillEmptyNumbers(QWidget* scope, const QLineEdit* except) {
        for (QLineEdit* b : scope->findChildren<QLineEdit*>())
            if (b != except && b->text().isEmpty())
                // The lowest value that is some (a population of none is no home).
                if (const auto f = ui::numberFieldOf(b)) b->setText(QString::fromStdString(NumberText(std::min(std::max(f->low, 1.0), f->high))));
    }
    // A wizard's box is on one of its pages: go on until that page shows, naming what a page asks
    // to be named on the way.
    static void reach(QWidget* w, QLineEdit* box) {
        auto* wizard = qobject_cast<QWizard*>(w);
        int named = 0;
        while (wizard && !box->isVisibleTo(w)) {
            const int page = wizard->currentId();
            for (QLineEdit* b : wizard->currentPage()->findChildren<QLineEdit*>())
                if (b->isVisibleTo(w) && b->isEnabled() && !b->isReadOnly() && !ui::numberFieldOf(b) && b->text().isEmpty())
                    b->setText(b->echoMode() == QLineEdit::Normal ? QString("Name%1").arg(++named) : QString("pass"));
            fillEmptyNumbers(wizard->currentPage(), box);
            chooseEverything(wizard->currentPage());
            wizard->next();
            QApplication::processEvents();
            if (wizard->currentId() == page) return;
        }
    }
    static void shut(QPointer<QWidget>& w) {
        if (w) w->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (w) delete w.data();
    }

    long long designID = 0, classID = 0;
    std::vector<std::string> tables;
    std::string reachedBoxes;
};

TEST_F(NumberBoxes, EveryBoxRefusesWithItsRangeOrStoresExactly) {
    // The fleet at home with a ship, so the movement and unit windows have one to act on.
    db().execute("update Fleet set SystemID = ? where FleetID = ?", {Variant(homeSystemID), Variant(fleetID)});
    insertRow(db(), "Ship", {{"RaceID", Variant(raceID)}, {"FleetID", Variant(fleetID)}, {"ShipClassID", Variant(classID)},
                             {"ShipName", Variant("Kestrel One")}});
    int reached = 0;
    for (const QString& name : installedWindows())
        reached += typeIntoEveryBox(name.toStdString(), [&] { return ui::openWindow(name, campaignArgs()); });
    // The windows other windows open on what they show.
    reached += typeIntoEveryBox("frmModifyPlanet", [&]() -> QWidget* {
        return new ui::frmModifyPlanet({"P", static_cast<int32_t>(homePlanet()), "Sol I", RaceId(static_cast<int32_t>(raceID)), {}});
    });
    // The game window opens from the main menu as a dialog of its own.
    reached += typeIntoEveryBox("frmGame", [&]() -> QWidget* { return new ui::frmGame; });
    // The boxes this campaign reaches (others wait behind a choice: a loadout row, a wizard page
    // after the names).
    EXPECT_GE(reached, 26) << reachedBoxes;
}

TEST_F(NumberBoxes, EveryPromptRefusesWithItsRangeOrStoresExactly) {
    // The referee's password opens the prompts behind it.
    answers.password = "master";
    std::vector<PromptButton> prompts;
    std::map<std::string, std::function<QWidget*()>> makers;
    for (const QString& name : installedWindows()) {
        makers[name.toStdString()] = [this, name] { return ui::openWindow(name, campaignArgs()); };
        for (PromptButton& p : promptButtons(name.toStdString(), makers[name.toStdString()])) prompts.push_back(std::move(p));
    }
    std::string reached;
    for (const PromptButton& p : prompts) {
        reached += p.window + ":" + p.button.toStdString() + " ";
        typeIntoEveryPrompt(p, makers[p.window]);
    }
    // The prompts this campaign reaches (others wait behind a question or a row it lacks).
    EXPECT_GE(prompts.size(), 8u) << reached;
}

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

// Windows store through commands: every button, menu entry, list box and spin box of every window
// used once (its lists chosen first, its questions answered Yes, the referee's password given)
// stores no game row outside one. Every control whose handler runs a command (read from the
// windows' connections in the code) has run one at least once.
TEST_F(EveryControl, EveryControlStoresThroughACommand) {
    answers.password = "master";
    answers.typeInRange = true;
    clearActionsWritingOutsideCommands();
    const auto prepare = [](QWidget* w) {
        chooseEverything(w);
        fillEmptyBoxes(w);
    };
    const auto handlersOf = writingHandlers();
    // Class -> its controls whose use tried a command.
    std::map<std::string, std::set<std::string>> reached;
    std::set<std::string> opened;
    std::map<std::string, std::set<std::string>> classesOfWindow;
    std::map<std::string, std::vector<QString>> buttonsOf;
    // The windows of the table, and those other windows open over what they show.
    std::vector<std::pair<std::string, std::function<QWidget*()>>> windows;
    for (const QString& window : installedWindows())
        windows.emplace_back(window.toStdString(), [this, window] { return ui::openWindow(window, campaignArgs()); });
    windows.emplace_back("frmModifyTG", [this]() -> QWidget* {
        auto* map = new ui::frmBattleMap(campaignArgs());
        auto* editor = new ui::frmModifyTG(map->model(), map->access(), map);
        QObject::connect(editor, &QObject::destroyed, map, &QObject::deleteLater);
        return editor;
    });
    // How one control is used once on a fresh window; false when it cannot be used there.
    using Use = std::function<bool(QWidget*, const QString&)>;
    const std::vector<std::pair<const char*, Use>> uses = {
        {"button", [](QWidget* w, const QString& name) {
             QAbstractButton* b = w->findChild<QAbstractButton*>(name);
             if (!b || !b->isEnabled() || !b->isVisibleTo(w)) return false;
             pressClosingDialogs(b);
             return true;
         }},
        {"menu entry", [](QWidget* w, const QString& name) {
             QAction* a = w->findChild<QAction*>(name);
             if (!a || !a->isEnabled() || a->menu()) return false;
             closingDialogs([a] { a->trigger(); });
             return true;
         }},
        {"list box", [](QWidget* w, const QString& name) {
             QComboBox* c = w->findChild<QComboBox*>(name);
             if (!c || !c->isEnabled() || !c->isVisibleTo(w) || c->count() < 2) return false;
             const int i = c->currentIndex() == c->count() - 1 ? 0 : c->count() - 1;
             closingDialogs([c, i] {
                 c->setCurrentIndex(i);
                 emit c->activated(i);
             });
             return true;
         }},
        {"spin box", [](QWidget* w, const QString& name) {
             QSpinBox* b = w->findChild<QSpinBox*>(name);
             if (!b || !b->isEnabled() || !b->isVisibleTo(w) || b->isReadOnly()) return false;
             closingDialogs([b] { b->setValue(b->value() < b->maximum() ? b->value() + 1 : b->minimum()); });
             return true;
         }},
        // A text box with arrows: an arrow pressed (down when up goes no further).
        {"step box", [](QWidget* w, const QString& name) {
             auto* b = qobject_cast<QAbstractSpinBox*>(w->findChild<QWidget*>(name));
             if (!b || !b->inherits("vt::ui::StepTextBox") || !b->isEnabled() || !b->isVisibleTo(w) || b->isReadOnly()) return false;
             closingDialogs([b] {
                 const QString before = b->text();
                 b->stepUp();
                 if (b->text() == before) b->stepDown();
             });
             return true;
         }},
        // A text area typed into, as a user writes a log or a note.
        {"text area", [](QWidget* w, const QString& name) {
             QPlainTextEdit* t = w->findChild<QPlainTextEdit*>(name);
             if (!t || !t->isEnabled() || !t->isVisibleTo(w) || t->isReadOnly()) return false;
             closingDialogs([t] { t->insertPlainText("Noted."); });
             return true;
         }},
        // A list or grid: its last row chosen, clicked and double-clicked, as a user picks a row.
        {"list", [](QWidget* w, const QString& name) {
             QAbstractItemView* v = w->findChild<QAbstractItemView*>(name);
             if (!v || !v->isEnabled() || !v->isVisibleTo(w) || !v->model() || v->model()->rowCount() == 0) return false;
             const QModelIndex last = v->model()->index(v->model()->rowCount() - 1, 0);
             closingDialogs([v, last] {
                 if (v->selectionModel())
                     v->selectionModel()->setCurrentIndex(last, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                 emit v->pressed(last);
                 emit v->clicked(last);
             });
             QPointer<QAbstractItemView> still(v);
             if (still) closingDialogs([v, last] { emit v->doubleClicked(last); });
             return true;
         }},
    };
    auto namesOf = [](QWidget* w, const char* kind) {
        std::vector<QString> names;
        const std::string k = kind;
        auto add = [&](const QObject* o) {
            if (!o->objectName().isEmpty() && !o->objectName().startsWith("qt_")) names.push_back(o->objectName());
        };
        if (k == "button")
            for (auto* o : w->findChildren<QAbstractButton*>()) add(o);
        if (k == "menu entry")
            for (auto* o : w->findChildren<QAction*>()) add(o);
        if (k == "list box")
            for (auto* o : w->findChildren<QComboBox*>()) add(o);
        if (k == "spin box")
            for (auto* o : w->findChildren<QSpinBox*>()) add(o);
        if (k == "step box")
            for (auto* o : w->findChildren<QAbstractSpinBox*>())
                if (o->inherits("vt::ui::StepTextBox")) add(o);
        if (k == "text area")
            for (auto* o : w->findChildren<QPlainTextEdit*>()) add(o);
        if (k == "list")
            for (auto* o : w->findChildren<QAbstractItemView*>()) add(o);
        return names;
    };
    std::map<std::string, int> used;
    for (const auto& [window, make] : windows) {
        // A window that writes on the campaign as made: what the controls of others deleted or
        // moved is back.
        if (handlersOf.count(window)) {
            TearDown();
            SetUp();
            answers.password = "master";
            answers.typeInRange = true;
        }
        for (const auto& [kind, use] : uses) {
            std::vector<QString> names;
            {
                QPointer<QWidget> w = make();
                if (!w) break;
                w->show();
                prepare(w);
                if (w) names = namesOf(w, kind);
                if (w)
                    for (const std::string& c : classesOf(w)) opened.insert(c), classesOfWindow[window].insert(c);
                if (w && std::string(kind) == "button") buttonsOf[window] = names;
                shut(w);
            }
            for (const QString& name : names) {
                QPointer<QWidget> w = make();
                if (!w) break;
                w->show();
                prepare(w);
                const std::vector<std::string> classes = w ? classesOf(w) : std::vector<std::string>{};
                const auto before = actionsWritingOutsideCommands().size();
                const long long tried = commandsTried();
                if (w && use(w, name)) ++used[kind];
                if (commandsTried() > tried)
                    for (const std::string& c : classes) reached[c].insert(name.toStdString());
                const auto after = actionsWritingOutsideCommands();
                for (auto i = before; i < after.size(); ++i)
                    ADD_FAILURE() << window << ": " << kind << " " << name.toStdString()
                                  << " stored rows outside a command in \"" << after[i] << "\"";
                shut(w);
            }
        }
    }
    EXPECT_GT(used["button"], 100);
    EXPECT_GT(used["menu entry"], 10);
    EXPECT_GT(used["list box"], 20);
    // The importance filter, a spin box before, is a text box with arrows now.
    EXPECT_GT(used["spin box"] + used["step box"], 2);
    EXPECT_GT(used["step box"], 0);
    // A control that shows only once another is pressed (a panel, a page of the window): each
    // button of the window pressed first, then the control used, on a fresh window each time.
    auto unreachedIn = [&](const std::string& window) {
        std::set<QString> out;
        for (const std::string& cls : classesOfWindow[window])
            if (const auto it = handlersOf.find(cls); it != handlersOf.end())
                for (const std::string& c : it->second)
                    if (!reached[cls].count(c)) out.insert(QString::fromStdString(c));
        return out;
    };
    auto usable = [](QWidget* w, const QString& name) {
        auto* o = w->findChild<QWidget*>(name);
        return o && o->isEnabled() && o->isVisibleTo(w);
    };
    for (const auto& [window, make] : windows) {
        if (unreachedIn(window).empty()) continue;
        // The campaign as made again, with the walk's answers; and the window opened on it.
        const auto afresh = [&] {
            TearDown();
            SetUp();
            answers.password = "master";
            answers.typeInRange = true;
        };
        const auto opened = [&] {
            QPointer<QWidget> w = make();
            if (w) {
                w->show();
                prepare(w);
            }
            return w;
        };
        // Each control on the campaign as made, so what the controls used before it changed (a
        // repair, a deletion) is back; a button that shows its frame on the first press acts on
        // the second.
        for (const QString& name : unreachedIn(window)) {
            afresh();
            QPointer<QWidget> w = opened();
            if (!w) break;
            const std::vector<std::string> classes = w ? classesOf(w) : std::vector<std::string>{};
            const auto before = actionsWritingOutsideCommands().size();
            const long long tried = commandsTried();
            bool button = false;
            for (const auto& [kind, use] : uses)
                if (w && use(w, name)) {
                    button = std::string(kind) == "button";
                    break;
                }
            if (button && w && commandsTried() == tried) uses[0].second(w, name);
            if (commandsTried() > tried)
                for (const std::string& c : classes) reached[c].insert(name.toStdString());
            const auto after = actionsWritingOutsideCommands();
            for (auto i = before; i < after.size(); ++i)
                ADD_FAILURE() << window << ": " << name.toStdString() << " on the campaign as made stored rows outside a command in \"" << after[i] << "\"";
            shut(w);
        }
        afresh();
        // The steps a user takes before such a control: a button pressed, or an entry of a list
        // box chosen (a page of the window, a view).
        struct Step {
            QString name;
            int entry = -1;  // -1: the button `name`
        };
        std::vector<Step> steps;
        std::map<QString, int> hiddenAtStart;
        {
            QPointer<QWidget> w = opened();
            if (!w) continue;
            for (const QString& b : buttonsOf[window]) steps.push_back({b});
            if (w)
                for (QComboBox* c : w->findChildren<QComboBox*>())
                    if (!c->objectName().isEmpty() && c->isEnabled() && c->isVisibleTo(w))
                        for (int i = 0; i < std::min(c->count(), 10); ++i) steps.push_back({c->objectName(), i});
            for (const QString& c : unreachedIn(window)) hiddenAtStart[c] = w ? hiddenAbove(w, c) : 0;
            shut(w);
        }
        const auto take = [&](QPointer<QWidget>& w, const Step& step) {
            if (!w) return;
            if (step.entry < 0) uses[0].second(w, step.name);
            else if (QComboBox* c = w->findChild<QComboBox*>(step.name); c && c->isEnabled() && step.entry < c->count())
                closingDialogs([c, i = step.entry] {
                    c->setCurrentIndex(i);
                    emit c->activated(i);
                });
            if (w) prepare(w);
        };
        const auto label = [](const std::vector<Step>& path) {
            std::string out;
            for (const Step& st : path) out += " " + st.name.toStdString() + (st.entry < 0 ? "" : "[" + std::to_string(st.entry) + "]");
            return out;
        };
        // Uses `name` after the steps of `path`, on the campaign as made.
        const auto tryAfter = [&](const std::vector<Step>& path, const QString& name) {
            afresh();
            QPointer<QWidget> w = opened();
            if (!w) return;
            for (const Step& st : path) take(w, st);
            const std::vector<std::string> classes = w ? classesOf(w) : std::vector<std::string>{};
            const auto before = actionsWritingOutsideCommands().size();
            const long long tried = commandsTried();
            for (const auto& [kind, use] : uses)
                if (w && use(w, name)) break;
            if (commandsTried() > tried)
                for (const std::string& c : classes) reached[c].insert(name.toStdString());
            const auto after = actionsWritingOutsideCommands();
            for (auto i = before; i < after.size(); ++i)
                ADD_FAILURE() << window << ": " << name.toStdString() << " after" << label(path) << " stored rows outside a command in \""
                              << after[i] << "\"";
            shut(w);
        };
        // The controls usable after the steps of `path` (one usable before too: a press may have
        // set the mode it acts in), and those it brought nearer to showing.
        const auto probe = [&](const std::vector<Step>& path, std::vector<QString>& usableNow, std::vector<QString>& nearer) {
            QPointer<QWidget> w = make();
            if (!w) return;
            w->show();
            prepare(w);
            for (const Step& st : path) take(w, st);
            for (const QString& c : unreachedIn(window)) {
                if (!w) break;
                if (usable(w, c)) usableNow.push_back(c);
                else if (hiddenAbove(w, c) < hiddenAtStart[c]) nearer.push_back(c);
            }
            shut(w);
        };
        // Two steps are tried from the first few steps that bring a control nearer, which bounds
        // the walk on a window whose control stays out of reach.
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
    // Writing controls the walk does not reach on this campaign (class -> control -> why). One
    // reached since, or no longer writing, fails too: it comes off the list. Their commands are
    // each tried by the rights walk and by their windows' own tests.
    const std::string modal = "a modal window, opened over a row of another window; the walk closes modal windows";
    const std::string notYet = "not reached on the walk's campaign yet";
    const std::map<std::string, std::map<std::string, std::string>> notYetReached = {
        {"frmCreateOB", {{"txtNum", "Return in the number box; the walk presses the window's Save instead"}}},
        {"frmDesign", {{"cmdCreate", "the class's race and name are asked in a modal window, which the walk closes"}}},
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
    int handlers = 0, waiting = 0;
    for (const auto& [cls, controls] : handlersOf) {
        std::string missed;
        for (const std::string& c : controls) {
            ++handlers;
            const auto listed = notYetReached.find(cls);
            const bool excused = listed != notYetReached.end() && listed->second.count(c);
            if (!reached[cls].count(c) && !excused) missed += " " + c;
            if (reached[cls].count(c) && excused) ADD_FAILURE() << cls << ": " << c << " is reached now: take it off the list";
            waiting += excused;
        }
        if (!missed.empty())
            ADD_FAILURE() << cls << (opened.count(cls) ? "" : " (never opened)") << ": no command was tried from" << missed;
    }
    for (const auto& [cls, controls] : notYetReached)
        for (const auto& [c, why] : controls) {
            const auto it = handlersOf.find(cls);
            EXPECT_TRUE(it != handlersOf.end() && it->second.count(c)) << cls << ": " << c << " no longer writes: take it off the list";
        }
    EXPECT_GT(handlers, 100);
    std::cout << handlers << " writing controls, " << waiting << " not reached yet\n";
}

}  // namespace
}  // namespace vt::test
