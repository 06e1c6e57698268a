// A figure too wide for its box is shown whole: its sign and leading digits as a power of ten.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>

#include "core/ui/figurefit.h"

using namespace vt;

namespace {

TEST(FigureFit, AFigureTooWideIsShownAsAPowerOfTenWithItsSign) {
    const QFontMetrics m(QApplication::font());
    const auto room = [&](const char* text) { return m.horizontalAdvance(QString(text)); };
    struct Case {
        const char* whole;
        int room;
        const char* shown;
    };
    const Case cases[] = {
        {"212.50", room("212.50"), "212.50"},                                     // fits: as given
        {"-55432592293888.00", room("-5.54326e+13"), "-5.54326e+13"},           // the leading digits, not the last
        {"-51000000000000000000000000000000000000.00", room("-5.1e+37000"), "-5.1e+37"},
        {" 3.40282346638529e+38", room("3.4028e+38"), "3.4028e+38"},
        {"123456789", room("1e+08"), "1e+08"},                                   // at least one digit, rounded
        {"N/A", 1, "N/A"},                                                       // no figure: as given
    };
    for (const Case& c : cases) EXPECT_EQ(ui::fittedFigure(c.whole, m, c.room).toStdString(), c.shown) << c.whole;
}

TEST(FigureFit, AFigureBoxKeepsItsWholeFigureAndABoxBeingTypedIntoShowsTheTyping) {
    QWidget window;
    auto* shown = new QLineEdit(&window);
    auto* typed = new QLineEdit(&window);
    shown->setReadOnly(true);
    for (QLineEdit* box : {shown, typed}) box->setFixedWidth(60);
    ui::fitFigures(&window);
    window.show();
    const QString debt = "-51000000000000000000000000000000000000.00";
    shown->setText(debt);
    typed->setText(debt);
    EXPECT_TRUE(shown->text().startsWith("-5")) << shown->text().toStdString();
    EXPECT_TRUE(shown->text().contains("e+37")) << shown->text().toStdString();
    EXPECT_EQ(ui::wholeFigure(shown), debt);
    EXPECT_EQ(typed->text(), debt);
    // Wide enough again, the box shows the figure in its own form.
    shown->setFixedWidth(shown->fontMetrics().horizontalAdvance(debt) + 40);
    EXPECT_EQ(shown->text(), debt);
}

}  // namespace
