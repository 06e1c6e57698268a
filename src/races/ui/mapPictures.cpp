#include "races/ui/mapPictures.h"

namespace vt::ui {

void PixmapSlots::create(int32_t index) {
    if (index > highestIndex()) pics_.resize(index + 1);
}

bool PixmapSlots::load(int32_t index, const std::string& path) {
    if (index < 0 || index > highestIndex()) return false;
    QPixmap p;
    if (!p.load(QString::fromStdString(path))) return false;
    pics_[index] = p;
    return true;
}

QPixmap PixmapSlots::picture(int32_t index) const {
    if (index < 0 || index > highestIndex()) return {};
    return pics_[index];
}

}  // namespace vt::ui
