#pragma once
// The windows' shorthands between std::string and QString. Defined once here rather than in each
// file, since the files of a library compile together in unity batches.
#include <QString>
#include <string>

namespace vt::ui::shorthand {

inline QString q(const std::string& s) { return QString::fromStdString(s); }
inline std::string s(const QString& t) { return t.toStdString(); }

}  // namespace vt::ui::shorthand
