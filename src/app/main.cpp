// Veltrane Assistant: the referee's and players' program for a Veltrane campaign.
#include <QApplication>
#include <QMainWindow>

#include "core/context.h"
#include "core/ui/qtdialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veltrane Assistant");
    vt::ui::QtDialogs dialogs;
    vt::ctx().dialogs = &dialogs;
    vt::ctx().settings = vt::InstallSettings::load(vt::InstallSettings::kFileName);
    QMainWindow mdi;
    mdi.setObjectName("MDI");
    mdi.setWindowTitle("Veltrane Assistant");
    mdi.resize(1024, 768);
    mdi.show();
    return app.exec();
}
