#pragma once
// The process-wide state: the open databases, the dialogs in use and the installation settings.
#include <memory>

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
// The game database connection; raises an error when no game database is open.
Database& dbVeltrane();
Database& dbReport();
// Whether each database is open now, and closing the game database (the program is ending).
bool gameDatabaseOpen();
bool reportDatabaseOpen();
void closeGameDatabase();

}  // namespace vt
