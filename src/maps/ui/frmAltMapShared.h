#pragma once
// Small helpers the galactic map window's source files share.
#include <QComboBox>
#include <QString>
#include <cstdint>
#include <string>

namespace vt::ui::altmap {

inline QString qs(const std::string& s) { return QString::fromStdString(s); }

// The id held by a box's chosen entry; 0 when none is chosen.
inline int32_t intData(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); }

}  // namespace vt::ui::altmap
