#pragma once
// The process-wide state: the open databases, the dialogs in use and the installation settings.
#include <memory>

#include "core/databases.h"
#include "core/dialogs.h"
#include "core/installsettings.h"

namespace vt {

class Database;

struct Context {
    std::shared_ptr<Database> game;    // dbVeltrane
    std::shared_ptr<Database> report;  // the report database
    Dialogs* dialogs = nullptr;
    InstallSettings settings;
};

Context& ctx();

}  // namespace vt
