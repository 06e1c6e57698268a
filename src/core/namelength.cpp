#include "core/namelength.h"

#include "core/action.h"
#include "core/dialogs.h"
#include "core/text.h"

namespace vt {

std::string nameLengthMessage(const std::string& thing, int limit) {
    return "Maximum length of " + thing + " name is  " + std::to_string(limit) + " characters";
}

bool keepNameLength(std::string& name, int limit, const std::string& thing) {
    if (Utf8Length(name) <= static_cast<std::size_t>(limit)) return false;
    dialogs().message(nameLengthMessage(thing, limit));
    name = Utf8Left(name, static_cast<std::size_t>(limit));
    return true;
}

}  // namespace vt
