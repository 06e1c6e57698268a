#include "everywindow.h"

#include <functional>

#include <QAbstractItemView>
#include <QApplication>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWidget>

#include "app/installall.h"
#include "core/context.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/state.h"
#include "support/builders.h"
#include "core/db/database.h"
#include "support/currentgame.h"
#include "support/logon.h"

namespace vt::test {

void EveryWindow::SetUp() {
    DbTest::SetUp();
    ctx().dialogs = &answers;
    gameID = build::game(db()).name("Road").turn(1).insert();
    setCurrentGameId(GameId(gameID));
    raceID = build::race(db(), gameID).title("Terrans").name("Terran").insert();
    homeSystemID = build::system(db(), gameID).number(1).planet("T").surveyedBy(raceID, "Sol").chartedBy(raceID).insert().id;
    db().execute("update Race set SystemID = ? where RaceID = ?", {Variant(homeSystemID), Variant(raceID)});
    fleetID = build::fleet(db(), raceID).name("Home Fleet").insert().id;
    setLoggedOnRace(RaceId(raceID));
    setLoggedOnRaceTitle("Terrans");
    setSpaceMasterMode(true);
    setMasterPassword(HashPassword("master"));
    resetServices();
    ui::installAllWindows();  // as the program does at start-up, so a new domain is covered
}

void EveryWindow::TearDown() {
    ctx().dialogs = &dlg;
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetServices();
    DbTest::TearDown();
}

void EveryWindow::addBattle() {
    techSystem(db(), 9101, "Drive");
    const long long design = build::design(db(), raceID).name("Warden").hull(3).component(9101, 2).insert();
    shipClassID = build::shipClass(db(), design).name("Warden").insert();
    otherRaceID = build::race(db(), gameID).title("Kraal Hegemony").name("Kraal").hashedPassword("kraal").insert();
    otherSystemID =
        build::system(db(), gameID).number(2).planet("T").surveyedBy(otherRaceID, "Krall Prime").chartedBy(otherRaceID).insert().id;
    db().execute("update Race set SystemID = ? where RaceID = ?", {Variant(otherSystemID), Variant(otherRaceID)});
    // The home race has charted the raiders' system under a name of its own; the raiders know
    // the home system too: they came through to fight there.
    insertRow(db(), "RaceSysSurvey", {{"RaceID", Variant(raceID)}, {"SystemID", Variant(otherSystemID)}, {"Name", Variant("Frontier")}});
    insertRow(db(), "RaceSysSurvey", {{"RaceID", Variant(otherRaceID)}, {"SystemID", Variant(homeSystemID)}, {"Name", Variant("Target")}});
    const long long otherDesign = build::design(db(), otherRaceID).name("Talon").hull(3).component(9101, 1).insert();
    const long long otherClass = build::shipClass(db(), otherDesign).name("Talon").insert();
    const auto speed = [](int s) { return Columns{{"CrewGradeID", 4}, {"CurrentControl", "[2] AB [" + std::to_string(s) + "]"}}; };
    auto own = build::fleet(db(), raceID).name("Battle Fleet").at(homeSystemID);
    own.ship(shipClassID, "Warden One", speed(4)).ship(shipClassID, "Warden Two", speed(6)).ship(shipClassID, "Warden Three", speed(6));
    const BuiltFleet ownFleet = own.insert();
    ships = ownFleet.ships;
    db().execute("update Ship set FleetID = ? where FleetID = ?", {Variant(fleetID), Variant(ownFleet.id)});
    db().execute("delete from Fleet where FleetID = ?", {Variant(ownFleet.id)});
    const BuiltFleet raiders =
        build::fleet(db(), otherRaceID).name("Raider Fleet").at(homeSystemID).ship(otherClass, "Talon One", speed(5)).ship(otherClass, "Talon Two", speed(5)).insert();
    otherFleetID = raiders.id;
    otherShips = raiders.ships;
    db().execute("update Fleet set SystemID = ? where FleetID = ?", {Variant(homeSystemID), Variant(fleetID)});
    // The home fleet's primary group holds its ships; a second group waits beside it. The raiders
    // close in.
    const auto group = [&](long long fleet, const char* name, bool primary, int x, int speedOf) {
        return insertRow(db(), "MapGroup", {{"FleetID", Variant(fleet)}, {"SystemID", Variant(homeSystemID)}, {"MapGroupName", Variant(name)},
                                             {"MainGroup", Variant(primary ? 1 : 0)}, {"Xcor", Variant(x)}, {"Ycor", Variant(0)},
                                             {"Speed", Variant(speedOf)}, {"Course", Variant(90)}});
    };
    mapGroups = {group(fleetID, "Home Guard", true, 0, 4), group(fleetID, "Pickets", false, 500, 6),
                 group(otherFleetID, "Raiders", true, 3000, 5)};
    db().execute("update Ship set MapGroupID = ? where FleetID = ?", {Variant(mapGroups[0]), Variant(fleetID)});
    db().execute("update Ship set MapGroupID = ? where FleetID = ?", {Variant(mapGroups[2]), Variant(otherFleetID)});
    // The battle window's sides: the home fleet against the raiders, in the battle's first turn.
    db().execute("update App set BattleRace1 = ?, BattleFleet1 = ?, BattleRace2 = ?, BattleFleet2 = ?",
                 {Variant(raceID), Variant(fleetID), Variant(otherRaceID), Variant(otherFleetID)});
    insertRow(db(), "ShipWeapon", {{"ShipID", Variant(ships[0])}, {"Number", Variant(20)}, {"OrdnanceName", Variant("Trident Capital Missile")},
                                   {"LauncherType", Variant(1)}, {"CurrentType", Variant(true)}});
    windowValues().nTacViewRaceID = RaceId(static_cast<int32_t>(raceID));
    windowValues().nTacSystemID = SystemId(static_cast<int32_t>(homeSystemID));
}

std::vector<QString> EveryWindow::installedWindows() {
    std::vector<QString> names;
    for (const auto& [name, maker] : services().windows)
        if (maker) names.push_back(QString::fromStdString(name));
    return names;
}

const std::vector<std::string>& windowNames() {
    static const std::vector<std::string> names = [] {
        Services kept = std::move(services());
        resetServices();
        ui::installAllWindows();
        std::vector<std::string> out;
        for (const auto& [name, maker] : services().windows)
            if (maker) out.push_back(name);
        services() = std::move(kept);
        return out;
    }();
    return names;
}

// Boxes first, in the order they were built, as a user fills a window from the top.
void chooseEverything(QWidget* w) {
    for (int pass = 0; pass < 2 && w; ++pass) {
        for (QPointer<QComboBox> c : w->findChildren<QComboBox*>()) {
            if (!c || !c->isEnabled() || !c->isVisibleTo(w) || c->count() == 0) continue;
            const int i = std::max(0, c->currentIndex());
            c->setCurrentIndex(i);
            if (c) emit c->activated(i);
            QApplication::processEvents();
            if (!w) return;
        }
        for (QPointer<QAbstractItemView> v : w->findChildren<QAbstractItemView*>()) {
            if (!v || !v->isVisibleTo(w) || !v->model() || v->model()->rowCount() == 0 || !v->selectionModel()) continue;
            const QModelIndex first = v->model()->index(0, 0);
            v->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            if (v) emit v->clicked(first);
            QApplication::processEvents();
            if (!w) return;
        }
    }
}

QStringList shownTexts(QWidget* w) {
    QStringList texts;
    for (auto* e : w->findChildren<QLineEdit*>())
        if (e->isVisibleTo(w)) texts << e->text();
    for (auto* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w)) texts << l->text();
    for (auto* c : w->findChildren<QComboBox*>())
        if (c->isVisibleTo(w))
            for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    for (auto* v : w->findChildren<QAbstractItemView*>()) {
        if (!v->isVisibleTo(w) || !v->model()) continue;
        const QAbstractItemModel* m = v->model();
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < m->rowCount(parent) && r < 500; ++r)
                for (int c = 0; c < m->columnCount(parent); ++c) {
                    const QModelIndex i = m->index(r, c, parent);
                    texts << i.data().toString();
                    if (c == 0 && m->hasChildren(i)) walk(i);
                }
            for (int c = 0; c < m->columnCount(parent); ++c) texts << m->headerData(c, Qt::Horizontal).toString();
        };
        walk({});
    }
    for (auto* t : w->findChildren<QAbstractScrollArea*>())
        if (t->isVisibleTo(w) && t->metaObject()->indexOfProperty("plainText") >= 0) texts << t->property("plainText").toString();
    return texts;
}

}  // namespace vt::test
