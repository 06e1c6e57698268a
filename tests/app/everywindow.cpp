#include "everywindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWidget>

#include "app/installall.h"
#include "core/context.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/state.h"
#include "support/builders.h"

namespace vt::test {

void EveryWindow::SetUp() {
    DbTest::SetUp();
    ctx().dialogs = &answers;
    gameID = build::game(db()).name("Road").turn(1).insert();
    game().nGameID = gameID;
    raceID = build::race(db(), gameID).title("Terrans").name("Terran").insert();
    homeSystemID = build::system(db(), gameID).number(1).planet("T").surveyedBy(raceID, "Sol").chartedBy(raceID).insert().id;
    db().execute("update Race set SystemID = ? where RaceID = ?", {Variant(homeSystemID), Variant(raceID)});
    fleetID = build::fleet(db(), raceID).name("Home Fleet").insert().id;
    logon().nDefaultRaceID = RaceId(raceID);
    logon().sDefaultRaceTitle = "Terrans";
    logon().bSM = true;
    logon().MasterPassword = HashPassword("master");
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

std::vector<QString> EveryWindow::installedWindows() {
    std::vector<QString> names;
    for (const auto& [name, maker] : services().windows)
        if (maker) names.push_back(QString::fromStdString(name));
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

}  // namespace vt::test
