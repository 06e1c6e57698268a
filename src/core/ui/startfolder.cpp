#include "core/ui/startfolder.h"

#include <QStandardPaths>

#include "core/gamefolder.h"

namespace fs = std::filesystem;

namespace vt::ui {

fs::path startFolder(const QString& named) {
    std::error_code ec;
    if (!named.isEmpty()) return fs::absolute(fs::path(named.toStdString()), ec);
    const fs::path here = fs::current_path(ec);
    if (!ec && holdsGameFolder(here)) return here;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? here : fs::path(data.toStdString());
}

}  // namespace vt::ui
