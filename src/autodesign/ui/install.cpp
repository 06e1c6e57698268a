#include "autodesign/ui/install.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

#include "autodesign/designrun.h"
#include "autodesign/philosophy.h"
#include "autodesign/ui/frmAutoDesign.h"
#include "autodesign/ui/frmDesignPhil.h"
#include "autodesign/ui/frmRacialDesign.h"
#include "core/services.h"
#include "core/windowids.h"

namespace vt::ui {

void installAutoDesignWindows() {
    auto& s = services();
    s.rollDesignPhilosophy = [](RaceId raceID) { return autodesign::CreateDesignPhil(raceID); };
    // The design code in the font it is shown in, on the screen the windows are on.
    autodesign::setDesignCodeMeasure([](const std::string& text) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(15.75);
        font.setBold(true);
        font.setItalic(true);
        const QFontMetricsF fm(font);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
        return static_cast<int>(std::lround(fm.horizontalAdvance(QString::fromStdString(text)) * 1440.0 / dpi));
    });
    s.windows[win::frmAutoDesign] = [](const OpenArgs&) -> QWidget* { return new frmAutoDesign(); };
    s.windows[win::frmDesignPhil] = [](const OpenArgs&) -> QWidget* { return new frmDesignPhil(); };
    s.windows[win::frmRacialDesign] = [](const OpenArgs&) -> QWidget* { return new frmRacialDesign(); };
}

}  // namespace vt::ui
