#pragma once
// Drives the race window's New with a generated home system through the real system window.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "support/widgets.h"
#include "universe/chooser.h"
#include "universe/ui/systemwindowbase.h"

namespace vt::test {

// Drives the modal system window as the referee would, once it shows: New System (the run's
// choices from the scripted chooser), then Save under each name in turn, or closes the window.
class WindowDriver {
public:
    std::vector<QString> names;  // typed before each Save; empty: close instead of saving
    bool closeInstead = false;
    bool sawEmptyView = false, sawSystem = false;
    GenerationChooser* chooser = nullptr;

    void start() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
        timer_.start();
    }

private:
    void step() {
        auto* w = qobject_cast<ui::SystemWindowBase*>(ui::findForm(win::frmSystem1024));
        if (!w || !w->isVisible()) return;
        timer_.stop();
        sawEmptyView = w->windowModality() == Qt::ApplicationModal && !w->model().state.nSystemID.real();
        w->model().gen.chooser = chooser;
        click(*w, "cmdGenerate");
        // The referee sees the generated system before saving it.
        auto* planets = child<QTableView>(*w, "grdPrimaryPlanets");
        sawSystem = w->model().gen.nNewSystemID.real() && child<QPushButton>(*w, "cmdSave")->isVisibleTo(w) &&
                    planets->isVisibleTo(w) && !cellText(planets, 0, 0).isEmpty();
        if (closeInstead) {
            w->close();
            return;
        }
        for (const QString& n : names) {
            if (!w->isVisible()) break;
            child<QLineEdit>(*w, "txtSystemName")->setText(n);
            click(*w, "cmdSave");
        }
    }
    QTimer timer_;
};

}  // namespace vt::test
