#pragma once
// The campaign and the helpers of the walks that type into every number box and prompt of every
// window, and use every control of every window once.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWizard>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/changes.h"
#include "core/commandwrites.h"
#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/numbers.h"
#include "core/services.h"
#include "core/ui/boxes.h"
#include "core/ui/mainmenu.h"
#include "everywindow.h"
#include "support/builders.h"

namespace vt::test {

inline const std::vector<std::string>& typedValues() {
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
    // The number boxes of the window `make` builds, its lists chosen.
    static std::vector<QString> numberBoxesOf(const std::string& label, const std::function<QWidget*()>& make) {
        std::vector<QString> boxes;
        QPointer<QWidget> w = make();
        if (!w) return boxes;
        w->show();
        chooseEverything(w);
        if (!w) return boxes;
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
        return boxes;
    }

    // With `reachOnly`, each box is only reached (and counted), nothing typed.
    int typeIntoEveryBox(const std::string& label, const std::function<QWidget*()>& make, bool reachOnly = false) {
        const std::vector<QString> boxes = numberBoxesOf(label, make);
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
                if (reachOnly) {
                    shut(w);
                    break;
                }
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
                    EXPECT_TRUE(shown(refusalOf(value, field)))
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

public:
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

protected:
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
                    EXPECT_TRUE(shown(refusalOf(value, *p.number))) << where << ": no message naming the range";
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
                    // A stored figure is compared as the number it is: its text keeps only 15 digits.
                    const Variant f = r.field(c);
                    if (f.type() == Variant::Type::Real || f.type() == Variant::Type::Integer) {
                        if (f.toDouble() == value) return true;
                        continue;
                    }
                    double v = 0;
                    if (parseNumber(f.toTextOr(""), v) && v == value) return true;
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

}  // namespace vt::test
