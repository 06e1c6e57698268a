#pragma once
// A picture array of the galactic map window (race flags or hull images), as the race collection
// fills it: slot 0 exists from the start, further slots are made on demand and never removed.
#include <QPixmap>
#include <QVector>

#include "races/collections.h"

namespace vt::ui {

class PixmapSlots : public PictureSlots {
public:
    PixmapSlots() : pics_(1) {}
    int32_t highestIndex() const override { return static_cast<int32_t>(pics_.size()) - 1; }
    void create(int32_t index) override;
    bool load(int32_t index, const std::string& path) override;
    // The picture in the slot; a null pixmap for a slot that is empty or does not exist.
    QPixmap picture(int32_t index) const;

private:
    QVector<QPixmap> pics_;
};

}  // namespace vt::ui
